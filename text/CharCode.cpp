// Character code decoding over the engine's charset conversion.
#include "text/CharCode.h"

#include <cstring>
#include <string>

#include "base/Charset.h"

namespace {
// The first UTF-16 unit of `bytes` converted from `encoding`; 0 when it does not convert.
uint32_t FirstUnit(const std::string& bytes, const char* encoding)
{
    std::string utf16;
    CCharset::Convert(bytes, encoding, "UTF-16LE", utf16);
    if (utf16.size() < 2) return 0;
    return static_cast<uint8_t>(utf16[0]) | static_cast<uint32_t>(static_cast<uint8_t>(utf16[1])) << 8;
}
}

int CCharCode::Decode(const char* text, int mode)
{
    const auto first = static_cast<unsigned char>(text[0]);
    if (mode == CCharset::SHIFT_JIS || mode == CCharset::EUC_JP) {
        if (CCharset::IsLeadByte(mode, first) && text[1] != '\0') return first * 256 + static_cast<unsigned char>(text[1]);
        return first;
    }
    if (mode != CCharset::UTF_8) return 0;
    if (first < 0x80) return first;
    // Only the bytes of this one character are converted, never past the terminator.
    const size_t length = CCharset::CharLength(mode, text, strnlen(text, 4));
    return static_cast<int>(FirstUnit(std::string(text, length), "UTF-8"));
}

uint32_t CCharCode::ToUnicode(int code, int mode)
{
    if (code < 0 || code > 0xFFFF) return 0;
    if (mode == CCharset::UTF_8 || code < 0x80) return static_cast<uint32_t>(code);
    if (mode != CCharset::SHIFT_JIS && mode != CCharset::EUC_JP) return static_cast<uint32_t>(code);
    std::string bytes;
    if (code > 0xFF) bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
    return FirstUnit(bytes, CCharset::EncodingName(mode));
}
