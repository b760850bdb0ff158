// Base64: three bytes to four characters, padded with "=".
#include "script/variables/Base64.h"

#include <cstdint>

std::string Base64Encode(std::string_view bytes)
{
    static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Output size is exact, because each started group of three bytes yields four characters: 4
    // bytes reserve 8, and an empty input gives an empty string.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t group = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8 | uint8_t(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += ALPHABET[(group >> shift) & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest) {
        // A missing second byte counts as zero. One byte "M" becomes "TQ==", and two bytes give
        // three characters and one "=".
        uint32_t group = uint8_t(bytes[i]) << 16 | (rest > 1 ? uint8_t(bytes[i + 1]) << 8 : 0);
        out += ALPHABET[group >> 18];
        out += ALPHABET[(group >> 12) & 63];
        out += rest > 1 ? ALPHABET[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}
