// SHA-1 over 64-byte blocks, and the HMAC construction on top of it.
#include "script/variables/Sha1.h"

#include <string>

namespace {
uint32_t Rotate(uint32_t value, int bits)
{
    // Called only with 1, 5 and 30, so both shifts stay below 32.
    return (value << bits) | (value >> (32 - bits));
}

class CSha1 {
public:
    void Update(std::string_view data)
    {
        for (char c : data) {
            block[filled++] = static_cast<uint8_t>(c);
            if (filled == 64) Compress();
        }
        // Counts bytes; Finish turns the count into the bit length.
        length += data.size();
    }

    CSha1Digest Finish()
    {
        uint64_t bits = length * 8;
        // Padding is 0x80, then zeros up to byte 56 of a block, then the 64-bit big-endian bit
        // length. A 55-byte message fits in one final block; a 56-byte one needs a second, because
        // after the 0x80 there is no room for the length.
        block[filled++] = 0x80;
        if (filled > 56) {
            while (filled < 64) block[filled++] = 0;
            Compress();
        }
        while (filled < 56) block[filled++] = 0;
        for (int i = 7; i >= 0; --i) block[filled++] = static_cast<uint8_t>(bits >> (8 * i));
        Compress();
        CSha1Digest digest;
        // Each state word is written big-endian, most significant byte first.
        for (int i = 0; i < 20; ++i) digest[i] = static_cast<uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
        return digest;
    }

private:
    void Compress()
    {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8
                | block[4 * i + 3];
        // The message schedule expands the 16 big-endian words of the block to 80.
        for (int i = 16; i < 80; ++i) w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
            else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
            else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            else f = b ^ c ^ d, k = 0xCA62C1D6;
            uint32_t t = Rotate(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = Rotate(b, 30);
            b = a;
            a = t;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        // Emptied so that Update and Finish refill the block from its start.
        filled = 0;
    }

    uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    uint8_t block[64] = {};
    size_t filled = 0;
    uint64_t length = 0;
};
}

CSha1Digest Sha1(std::string_view message)
{
    CSha1 hash;
    hash.Update(message);
    return hash.Finish();
}

CSha1Digest HmacSha1(std::string_view key, std::string_view message)
{
    std::string padded(64, '\0');
    // A key over 64 bytes is replaced by its 20-byte digest. Shorter keys, and 64-byte ones, are
    // used as they are, zero-padded to 64 bytes.
    if (key.size() > 64) {
        CSha1Digest hashed = Sha1(key);
        padded.replace(0, hashed.size(), reinterpret_cast<const char*>(hashed.data()), hashed.size());
    } else {
        padded.replace(0, key.size(), key);
    }
    padded.resize(64);
    std::string inner(padded), outer(padded);
    for (int i = 0; i < 64; ++i) {
        inner[i] ^= 0x36;
        outer[i] ^= 0x5C;
    }
    // The result is SHA-1(outer pad, SHA-1(inner pad, message)), the HMAC construction.
    CSha1 first;
    first.Update(inner);
    first.Update(message);
    CSha1Digest innerDigest = first.Finish();
    CSha1 second;
    second.Update(outer);
    second.Update(std::string_view(reinterpret_cast<const char*>(innerDigest.data()), innerDigest.size()));
    return second.Finish();
}
