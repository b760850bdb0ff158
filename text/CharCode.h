// Character codes of game text: decoding the character at a position of a byte string into
// its 16-bit code, and turning a code of a charset mode into a Unicode character.
#pragma once

#include <cstdint>

class CCharCode {
public:
    // The 16-bit code of the character starting at `text` (NUL-terminated): in Shift_JIS and
    // EUC-JP a lead byte and its follower as lead x 256 + trail, other bytes as themselves; in
    // UTF-8 the first UTF-16 unit of the character. 0 for another mode or an invalid sequence.
    static int Decode(const char* text, int mode);
    // The Unicode character that `code` stands for in `mode`; 0 when it stands for none.
    static uint32_t ToUnicode(int code, int mode);
};
