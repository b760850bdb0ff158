// CExpressionCompiler: turns expression text into a CExpressionProgram.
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
//
// Malformed input compiles too: the program then fetches what the text names up to the fault
// and fails there, exactly as evaluating the text would.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "script/variables/ExpressionProgram.h"

class CExpressionCompiler {
public:
    // `quoteTable` has one flag per byte value: true for quote characters.
    CExpressionCompiler(const bool* quoteTable, int charsetKind) : quoteTable(quoteTable), charsetKind(charsetKind) {}

    std::shared_ptr<const CExpressionProgram> Compile(std::string_view expression);

    // A number literal (decimal or "0x" hex), with the given sign, as C strtol reads it into a
    // 32-bit long: out-of-range values saturate.
    static int32_t ParseLiteral(std::string_view digits, bool negative);

private:
    using OPERATOR = CExpressionProgram::OPERATOR;
    using COperand = CExpressionProgram::COperand;
    struct CToken {
        bool isOperator = false;
        bool isNumber = false;          // an unsigned number literal, still open to a sign
        OPERATOR op = CExpressionProgram::ADD;
        std::string_view literal;
        uint32_t operand = 0;           // index of the operand in its group
    };

    // Nesting limit of parentheses, so hostile input cannot exhaust the stack.
    static constexpr int MAX_DEPTH = 200;

    // Each returns false where evaluation stops with a failure the text alone decides; the
    // group is then marked failing after what it has fetched so far.
    bool CompileGroup(int32_t group, int depth);
    bool Scan(int32_t group, std::vector<CToken>& tokens, int depth);
    bool ScanOperand(int32_t group, CToken& token, int depth);
    void ScanString(CVariant& value);
    void ScanNumber(CToken& token, COperand& operand);
    bool ScanName(int32_t group, int depth);
    int MatchOperator(OPERATOR& op) const;
    bool IsQuote(char c) const { return quoteTable[static_cast<unsigned char>(c)]; }
    int32_t NewGroup();

    static void FoldSigns(std::vector<CToken>& tokens, std::vector<COperand>& operands);
    // The operator steps of a well-formed token list; false when the list is malformed.
    static bool PlanSteps(const std::vector<CToken>& tokens, std::vector<CExpressionProgram::CStep>& steps);
    static int Precedence(OPERATOR op);

    const bool* quoteTable;
    int charsetKind;
    std::shared_ptr<CExpressionProgram> program;
    const char* cursor = nullptr;
    const char* end = nullptr;
};
