// CVariant: one scenario value, an integer or a byte string. Either form can stand in for the
// other; the other form is computed on first use and cached.
#pragma once

#include <cstdint>
#include <string>

class CVariant {
public:
    CVariant() = default;
    explicit CVariant(int32_t value) : integer(value) {}
    explicit CVariant(std::string value) : isString(true), text(std::move(value)) {}

    // The text: an integer is formatted in decimal once and cached.
    const std::string& ToString() const
    {
        if (!isString && !cacheValid) FormatText();
        return text;
    }
    // The integer: a string is converted once (see ParseInt) and cached.
    int32_t ToInt() const
    {
        if (isString && !cacheValid) ParseText();
        return integer;
    }
    void SetString(std::string value);
    void SetInt(int32_t value)
    {
        isString = false;
        cacheValid = false;
        integer = value;
    }
    // Becomes the text of this value followed by `more`, in place (a chain of concatenations
    // grows one buffer instead of copying the whole text at each step).
    void Append(const std::string& more);
    bool IsString() const { return isString; }
    // An integer always; a string when it spells a decimal or "0x" hexadecimal number.
    bool IsNumeric() const
    {
        if (!isString) return true;
        if (numericText == UNKNOWN) numericText = IsNumericText(text) ? YES : NO;
        return numericText == YES;
    }
    // Numeric and equal to `value`.
    bool EqualsInt(int32_t value) const { return IsNumeric() && ToInt() == value; }

    // Text to integer the way scripts expect it: C strtoul with a 32-bit result (base 16 when the
    // text begins with "0x" or "0X", else base 10; a leading "-" negates; too large saturates at
    // all ones), taken as a signed value. "-5" gives -5, "12ab" gives 12.
    static int32_t ParseInt(const std::string& text);
    // Not empty and either "0x"/"0X" followed by hexadecimal digits only, or an optional "-"
    // followed by decimal digits only (at least one digit in both cases).
    static bool IsNumericText(const std::string& text);

private:
    enum TRISTATE : uint8_t { UNKNOWN, YES, NO };
    void FormatText() const;
    void ParseText() const;

    bool isString = false;
    mutable bool cacheValid = false;
    // For a string, whether it spells a number, once asked (values are read far more often
    // than they are written).
    mutable TRISTATE numericText = UNKNOWN;
    mutable int32_t integer = 0;
    mutable std::string text;
};
