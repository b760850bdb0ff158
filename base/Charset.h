// Character sets of game text: the lead-byte test that every byte scanner shares, and
// conversion between the game's charset and UTF-8 (and the other Japanese encodings) over iconv.
#pragma once

#include <cstddef>
#include <string>

class CCharset {
public:
    // Charset modes as scripts, fonts and text layers number them.
    enum MODE { SHIFT_JIS = 0, EUC_JP = 1, UTF_8 = 2 };

    // Whether `b` starts a multi-byte character in `mode`.
    static bool IsLeadByte(int mode, unsigned char b);
    // How many bytes follow `b` in its character (0 when it is not a lead byte).
    static int TrailByteCount(int mode, unsigned char b);
    // Byte length of the character at `p`, never more than `remaining` (and at least 1 when
    // `remaining` is not 0), so scanners never step past the end of their text.
    static size_t CharLength(int mode, const char* p, size_t remaining);

    // Converts between two iconv encoding names ("CP932", "EUC-JP", "ISO-2022-JP", "UTF-8",
    // "UTF-16LE"). Returns true on failure (unknown encoding or an invalid sequence); `out`
    // then holds what was converted before the fault.
    static bool Convert(const std::string& in, const char* from, const char* to, std::string& out);
    // Lenient conversion: an invalid byte becomes "?" and conversion goes on.
    static std::string ConvertLenient(const std::string& in, const char* from, const char* to);

    // The iconv name of a charset mode.
    static const char* EncodingName(int mode);

    // An engine message written in UTF-8 in the source, in charset `mode`; converted once and
    // kept, so messages can be formatted together with game text in the game's charset.
    static const char* Literal(const char* utf8, int mode);

    // The game's charset: Shift_JIS unless system.ini says "utf-8". Set once at start-up.
    static void SetGameMode(int mode);
    static int GetGameMode();
    // Game text to UTF-8 and back (lenient), for the file system, the console and boxes.
    static std::string GameToUtf8(const std::string& s);
    static std::string Utf8ToGame(const std::string& s);
};
