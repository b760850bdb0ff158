// URL encoding and character references.
#include "script/variables/TextCodec.h"

#include <cstdint>

namespace {
// The value of one hexadecimal digit in either case, or -1 for any other byte; ReadCode also uses
// it for decimal numbers by rejecting digits at or above the base.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

// Reads the digits of a reference at `i` in `base`; the code keeps its low 16 bits. Returns
// false when no digit follows.
bool ReadCode(std::string_view source, size_t& i, int base, unsigned& code)
{
    size_t start = i;
    uint32_t value = 0;
    // The loop stops at the first byte that is not a digit of `base`: in "&#65;" it reads "65" and
    // leaves `i` on the ";".
    for (int digit; i < source.size() && (digit = HexValue(source[i])) >= 0 && digit < base; ++i)
        value = value * base + digit;
    // A larger code loses its high bits: "&#x1F600;" reads 0x1F600 and keeps 0xF600.
    code = value & 0xFFFF;
    return i != start;
}
}

std::string UrlEncode(std::string_view source)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    // The worst case turns every byte into three characters.
    out.reserve(source.size() * 3);
    for (unsigned char c : source) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high nibble, then the low one: a space (0x20) becomes "%20".
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string UrlDecode(std::string_view source)
{
    std::string out;
    out.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        char c = source[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < source.size() && HexValue(source[i + 1]) >= 0
                   && HexValue(source[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, an "A"; `i += 2` together with the loop's `++i` steps
            // past both digits.
            out += static_cast<char>(HexValue(source[i + 1]) * 16 + HexValue(source[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

void AppendUtf8(std::string& out, unsigned code)
{
    // One byte below 0x80, two below 0x800, three otherwise: 0xE9 gives 0xC3 0xA9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string CharacterReferencesToUtf8(std::string_view source)
{
    std::string out;
    size_t i = 0;
    while (i < source.size()) {
        // Near the end of the input the compare sees fewer than two bytes and does not match, so a
        // lone trailing "&" is simply copied.
        if (source.compare(i, 2, "&#") == 0) {
            size_t cursor = i + 2;
            int base = 10;
            if (cursor < source.size() && (source[cursor] == 'x' || source[cursor] == 'X')) {
                base = 16;
                ++cursor;
            }
            unsigned code;
            if (ReadCode(source, cursor, base, code)) {
                if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
                if (code != 0) AppendUtf8(out, code);
                // The byte after the digits is dropped whatever it is, so "&#65x" loses its "x";
                // at the very end of the input nothing is dropped.
                i = cursor < source.size() ? cursor + 1 : cursor;
                continue;
            }
        }
        // A "&#" with no digits after it is copied byte by byte.
        out += source[i++];
    }
    return out;
}
