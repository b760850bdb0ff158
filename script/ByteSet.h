// CByteSet: a set of byte values as a 256-bit table, for the scanner's character classes
// (delimiters, tag characters, bytes that interrupt a text run). One bit test per byte.
#pragma once

#include <cstdint>

class CByteSet {
public:
    CByteSet() = default;
    // The set of every byte of the zero-terminated `bytes`.
    explicit CByteSet(const char* bytes)
    {
        for (; *bytes; ++bytes) Add(static_cast<unsigned char>(*bytes));
    }

    void Add(unsigned char b) { bits[b >> 6] |= uint64_t(1) << (b & 63); }
    void Remove(unsigned char b) { bits[b >> 6] &= ~(uint64_t(1) << (b & 63)); }
    void Clear() { bits[0] = bits[1] = bits[2] = bits[3] = 0; }
    bool Has(unsigned char b) const { return (bits[b >> 6] >> (b & 63)) & 1; }
    bool Has(char c) const { return Has(static_cast<unsigned char>(c)); }

    CByteSet operator|(const CByteSet& other) const
    {
        CByteSet result;
        for (int i = 0; i < 4; ++i) result.bits[i] = bits[i] | other.bits[i];
        return result;
    }

private:
    uint64_t bits[4] = {0, 0, 0, 0};
};
