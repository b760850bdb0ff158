// Conversions between the integer and the text form of a scenario value.
#include "script/variables/Variant.h"

#include <charconv>

namespace {
// Gives the digit's value when it is valid in `base`, else -1: for example 'a' is 10, which is not
// below 10, so in base 10 it ends the number.
int DigitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The six characters C isspace accepts in the "C" locale: space and '\t' through '\r'.
bool IsCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads p[1] only after p[0] matched '0', so a one-character string is read no further than its
// terminator.
bool BeginsWithHexPrefix(const char* p)
{
    return p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
}
}

void CVariant::FormatText() const
{
    // The same text std::to_string gives, written into the kept buffer.
    char digits[16];
    // 16 bytes hold the longest int32 text, "-2147483648" (11 characters), so to_chars cannot run
    // out of room here.
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, integer);
    text.assign(digits, written.ptr);
    cacheValid = true;
}

void CVariant::ParseText() const
{
    integer = ParseInt(text);
    cacheValid = true;
}

void CVariant::SetString(std::string value)
{
    isString = true;
    cacheValid = false;
    // The text changes, so both the cached integer and the cached "spells a number" answer are
    // dropped.
    numericText = UNKNOWN;
    text = std::move(value);
}

void CVariant::Append(const std::string& more)
{
    // An integer is first formatted into `text`, so appending "5" to 12 gives "125".
    if (!isString) {
        ToString();
        isString = true;
    }
    cacheValid = false;
    numericText = UNKNOWN;
    text += more;
}

int32_t CVariant::ParseInt(const std::string& source)
{
    const char* p = source.c_str();
    // The base is chosen from the raw text, before any space or sign is skipped, so " 0x10" and
    // "-0x10" are read in base 10 and give 0.
    const int base = BeginsWithHexPrefix(p) ? 16 : 10;
    while (IsCSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // The prefix is skipped only when a hex digit follows, so "0x" alone parses the "0", stops at
    // 'x' and gives 0.
    if (base == 16 && BeginsWithHexPrefix(p) && DigitValue(p[2], 16) >= 0) p += 2;
    uint64_t value = 0;
    bool overflow = false;
    for (int digit; (digit = DigitValue(*p, base)) >= 0; ++p) {
        value = value * base + digit;
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            // Once capped, the next step is at most 0xFFFFFFFF x 16 + 15, which still fits in 64
            // bits; overflow gives -1 whatever the sign.
            value = 0xFFFFFFFFu;
        }
    }
    if (overflow) return -1;
    uint32_t magnitude = static_cast<uint32_t>(value);
    // Negation is done in unsigned arithmetic: "-5" becomes 0xFFFFFFFB, read as -5, and
    // "4294967295" becomes -1 without overflowing.
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

bool CVariant::IsNumericText(const std::string& source)
{
    const char* p = source.c_str();
    int base = 10;
    if (BeginsWithHexPrefix(p)) {
        base = 16;
        p += 2;
    } else if (*p == '-') {
        ++p;
    }
    const char* digits = p;
    while (DigitValue(*p, base) >= 0) ++p;
    // Unlike ParseInt, no space, '+' or trailing character is allowed: "", "-", "0x" and "-0x1"
    // are all false.
    return p != digits && p == source.c_str() + source.size();
}
