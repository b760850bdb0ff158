// Lead-byte tests and iconv-based conversion for game text.
#include "base/Charset.h"

#include <cerrno>
#include <map>
#include <utility>
#include <iconv.h>

namespace {
// Shift_JIS until SetGameMode changes it; the conversions and scanners read this value.
int gameMode = CCharset::SHIFT_JIS;

// Owns one iconv descriptor for the duration of a conversion.
class CIconv {
public:
    // iconv_open takes the target encoding first, so the arguments are swapped here.
    CIconv(const char* from, const char* to) : cd(iconv_open(to, from)) {}
    ~CIconv() { if (Valid()) iconv_close(cd); }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;
    bool Valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd; }
private:
    iconv_t cd;
};

// Runs iconv over `in`; `lenient` replaces each undecodable byte by "?" and carries on.
bool RunIconv(const std::string& in, const char* from, const char* to, std::string& out, bool lenient)
{
    out.clear();
    CIconv conv(from, to);
    // An unknown encoding fails even when lenient; ConvertLenient then gives an empty string.
    if (!conv.Valid()) return true;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[1024];
    bool failed = false;
    for (;;) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        // Once all input is consumed, calls with null input flush any pending shift state; the
        // loop ends when a flush writes nothing.
        size_t r = srcLeft ? iconv(conv.Get(), &src, &srcLeft, &dst, &dstLeft)
                           : iconv(conv.Get(), nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (r != static_cast<size_t>(-1)) {
            if (srcLeft == 0) {
                if (dst == buffer) break;   // flushed and nothing more came out
                continue;
            }
            continue;
        }
        // E2BIG only means the buffer filled; its bytes are already appended, so the loop goes on
        // with an empty buffer.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: an invalid or truncated sequence.
        failed = true;
        // Lenient mode writes "?" for the bad byte and steps one byte forward, so a two-byte fault
        // gives one "?" per byte iconv rejects.
        if (!lenient || srcLeft == 0) break;
        out += '?';
        ++src;
        --srcLeft;
    }
    // Lenient conversion reports success whatever was replaced.
    return failed && !lenient;
}
}

bool CCharset::IsLeadByte(int mode, unsigned char b)
{
    switch (mode) {
    case SHIFT_JIS: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case EUC_JP: return (b >= 0xA1 && b <= 0xF4) || b == 0x8E;
    case UTF_8: return (b & 0x80) != 0;
    default: return false;
    }
}

int CCharset::TrailByteCount(int mode, unsigned char b)
{
    if (!IsLeadByte(mode, b)) return 0;
    if (mode != UTF_8) return 1;
    int ones = 0;
    while (ones < 8 && (b & (0x80 >> ones))) ++ones;
    return ones - 1;
}

size_t CCharset::CharLength(int mode, const char* p, size_t remaining)
{
    if (remaining == 0) return 0;
    size_t length = 1 + TrailByteCount(mode, static_cast<unsigned char>(*p));
    // Clamped to what is left, so a lead byte as the last byte counts as length 1.
    return length < remaining ? length : remaining;
}

bool CCharset::Convert(const std::string& in, const char* from, const char* to, std::string& out)
{
    return RunIconv(in, from, to, out, false);
}

std::string CCharset::ConvertLenient(const std::string& in, const char* from, const char* to)
{
    std::string out;
    RunIconv(in, from, to, out, true);
    return out;
}

const char* CCharset::EncodingName(int mode)
{
    switch (mode) {
    case EUC_JP: return "EUC-JP";
    case UTF_8: return "UTF-8";
    default: return "CP932";
    }
}

const char* CCharset::Literal(const char* utf8, int mode)
{
    if (mode == UTF_8) return utf8;
    // Keyed by the pointer's address, not its text; entries are never erased and map nodes never
    // move, so returned pointers stay valid.
    static std::map<std::pair<const char*, int>, std::string> converted;
    auto found = converted.find({utf8, mode});
    if (found == converted.end())
        found = converted.emplace(std::make_pair(utf8, mode), ConvertLenient(utf8, "UTF-8", EncodingName(mode))).first;
    return found->second.c_str();
}

void CCharset::SetGameMode(int mode) { gameMode = mode; }
int CCharset::GetGameMode() { return gameMode; }

std::string CCharset::GameToUtf8(const std::string& s)
{
    // UTF-8 game text is returned as it is, without validation.
    if (gameMode == UTF_8) return s;
    return ConvertLenient(s, EncodingName(gameMode), "UTF-8");
}

std::string CCharset::Utf8ToGame(const std::string& s)
{
    if (gameMode == UTF_8) return s;
    return ConvertLenient(s, "UTF-8", EncodingName(gameMode));
}
