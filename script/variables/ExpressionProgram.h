// CExpressionProgram: an expression in compiled form, so that a "$" value written once in a
// script is scanned once and then only run. Running it has exactly the effects of evaluating
// the text: operands are fetched left to right (a missing variable is created with 0), a
// parenthesised group is evaluated where it stands, and the operators are then applied by
// precedence, each level left to right. It is made by CExpressionCompiler.
//
// Most expressions are integer arithmetic and comparisons on plain names: RunInteger does
// those without variants or texts, each plain name found once and then reached through the
// entry it found for as long as the store's layout stamp stays the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/variables/Variant.h"

class CVariables;

class CExpressionProgram {
public:
    enum OPERATOR : uint8_t { MUL, DIV, MOD, ADD, SUB, LT, GT, LE, GE, EQ, NE, AND, OR };

    // A piece of a variable name: literal text, or the text of a group's value.
    struct CNamePart {
        std::string text;
        int32_t group = -1;
    };
    // The entry a plain name was found at, under the store's layout stamp of then.
    struct CFoundName {
        uint64_t stamp = 0;
        const CVariant* value = nullptr;
    };
    struct COperand {
        enum KIND : uint8_t { VALUE, GROUP, NAME };
        KIND kind = VALUE;
        bool failsAfter = false;        // a name with a quote in it: its parts run, then it fails
        int32_t group = -1;             // GROUP: index into the groups
        CVariant value;                 // VALUE: a literal, signs folded
        std::vector<CNamePart> parts;   // NAME
        mutable CFoundName found;       // NAME of one literal part: where RunInteger last found it
    };
    // values[left] := values[left] op values[right], over the group's operand values.
    struct CStep {
        OPERATOR op;
        uint32_t left;
        uint32_t right;
    };
    // One (sub-)expression: its operands in source order and the operator steps in the order
    // the precedence passes apply them. A failing group runs its operands and then fails.
    struct CGroup {
        std::vector<COperand> operands;
        std::vector<CStep> steps;
        bool fails = false;
    };

    // The value, or nothing when the expression is malformed or divides by zero. `stack` is
    // working space (kept by the caller so that runs allocate nothing).
    std::optional<CVariant> Run(CVariables& store, std::vector<CVariant>& stack) const;

    // The value when it is an integer that needs no text: every name is a plain one that
    // exists, + == and != meet numbers on both sides, nothing fails, and the result is no lone
    // text value. False otherwise, and Run then gives the value: this run only reads, so
    // running both has the effects of Run alone.
    bool RunInteger(const CVariables& store, int32_t& result) const;

    // left := left op right; false on a zero divisor.
    static bool Apply(OPERATOR op, CVariant& left, const CVariant& right);

    std::vector<CGroup> groups;   // the whole expression is group 0

private:
    bool RunGroup(const CGroup& group, CVariables& store, std::vector<CVariant>& stack, CVariant& result) const;
    bool FetchName(const COperand& operand, CVariables& store, std::vector<CVariant>& stack, CVariant& value) const;
    // What the integer run knows of a value besides its number: whether its text spells that
    // number (so that + and == treat it as one), and whether it is an integer, not a text.
    enum NUMBER_FLAGS : uint8_t { NUMERIC = 1, INTEGER = 2 };
    bool RunIntegerGroup(const CGroup& group, const CVariables& store, int32_t& result, uint8_t& flags) const;
    static const CVariant* FindPlainName(const COperand& operand, const CVariables& store);
    // a op b for two numbers; false on a zero divisor.
    static bool ApplyNumbers(OPERATOR op, int64_t a, int64_t b, int32_t& result);
};
