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
    virtual ~CVariant() = default;
    CVariant(const CVariant&) = default;
    CVariant(CVariant&&) noexcept = default;
    CVariant& operator=(const CVariant&) = default;
    CVariant& operator=(CVariant&&) noexcept = default;

    // The text: an integer is formatted in decimal once and cached.
    virtual const std::string& ToString() const;
    // The integer: a string is converted once (see ParseInt) and cached.
    virtual int32_t ToInt() const;
    virtual void SetString(std::string value);
    virtual void SetInt(int32_t value);
    // Becomes the text of this value followed by `more`, in place (a chain of concatenations
    // grows one buffer instead of copying the whole text at each step).
    void Append(const std::string& more);
    virtual bool IsString() const { return isString; }
    // An integer always; a string when it spells a decimal or "0x" hexadecimal number.
    virtual bool IsNumeric() const;
    // Numeric and equal to `value`.
    virtual bool EqualsInt(int32_t value) const;

    // Text to integer the way scripts expect it: C strtoul with a 32-bit result (base 16 when the
    // text begins with "0x" or "0X", else base 10; a leading "-" negates; too large saturates at
    // all ones), taken as a signed value. "-5" gives -5, "12ab" gives 12.
    static int32_t ParseInt(const std::string& text);
    // Not empty and either "0x"/"0X" followed by hexadecimal digits only, or an optional "-"
    // followed by decimal digits only (at least one digit in both cases).
    static bool IsNumericText(const std::string& text);

private:
    bool isString = false;
    mutable bool cacheValid = false;
    mutable int32_t integer = 0;
    mutable std::string text;
};
