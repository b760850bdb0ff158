// CExpressionParser: one evaluation of an expression over a variable store.
//
// Tokens, left to right, separated by spaces, tabs, CR and LF: numbers (decimal digits, or
// "0x" and hex digits), strings between quote characters (a backslash makes the next character
// literal), the operators && || != <= == >= % * + - / < > (a lone "=" or "!" is not one),
// "(" sub-expressions up to ")", and variable names for anything else. A name runs up to a
// separator, an operator, ")" or the end; "(" inside a name inserts the text of a
// sub-expression (item(i) with i = 3 names item3). A missing variable is created with 0.
// A "+" or "-" standing first or after another operator and followed by a number literal is
// that number's sign. The list is then reduced in passes by precedence: * / %, then + -, then
// < > <= >=, then == !=, then && ||. Any malformed input, or a zero divisor, fails the whole
// expression.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "script/variables/Variant.h"

class CVariables;

class CExpressionParser {
public:
    // `quoteTable` has one flag per byte value: true for quote characters.
    CExpressionParser(CVariables& store, const bool* quoteTable, int charsetKind)
        : store(store), quoteTable(quoteTable), charsetKind(charsetKind) {}

    std::optional<CVariant> Run(std::string_view expression);

    // A number literal (decimal or "0x" hex), with the given sign, as C strtol reads it into a
    // 32-bit long: out-of-range values saturate.
    static int32_t ParseLiteral(std::string_view digits, bool negative);

private:
    enum OPERATOR : uint8_t { MUL, DIV, MOD, ADD, SUB, LT, GT, LE, GE, EQ, NE, AND, OR };
    struct CToken {
        bool isOperator = false;
        bool isNumber = false;          // an unsigned number literal, still open to a sign
        OPERATOR op = ADD;
        std::string_view literal;
        CVariant value;
    };

    // Nesting limit of parentheses, so hostile input cannot exhaust the stack.
    static constexpr int MAX_DEPTH = 200;

    bool Group(CVariant& result, int depth);
    bool Scan(std::vector<CToken>& tokens, int depth);
    bool ScanOperand(CToken& token, int depth);
    bool ScanString(CVariant& value);
    void ScanNumber(CToken& token);
    bool ScanName(CVariant& value, int depth);
    int MatchOperator(OPERATOR& op) const;
    bool IsQuote(char c) const { return quoteTable[static_cast<unsigned char>(c)]; }

    static void FoldSigns(std::vector<CToken>& tokens);
    static bool Reduce(std::vector<CToken>& tokens, CVariant& result);
    static int Precedence(OPERATOR op);
    static bool Apply(OPERATOR op, CVariant& left, const CVariant& right);

    CVariables& store;
    const bool* quoteTable;
    int charsetKind;
    const char* cursor = nullptr;
    const char* end = nullptr;
};
