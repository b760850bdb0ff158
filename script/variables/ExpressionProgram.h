// CExpressionProgram: an expression in compiled form, so that a "$" value written once in a
// script is scanned once and then only run. Running it has exactly the effects of evaluating
// the text: operands are fetched left to right (a missing variable is created with 0), a
// parenthesised group is evaluated where it stands, and the operators are then applied by
// precedence, each level left to right. It is made by CExpressionCompiler.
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
    struct COperand {
        enum KIND : uint8_t { VALUE, GROUP, NAME };
        KIND kind = VALUE;
        bool failsAfter = false;        // a name with a quote in it: its parts run, then it fails
        int32_t group = -1;             // GROUP: index into the groups
        CVariant value;                 // VALUE: a literal, signs folded
        std::vector<CNamePart> parts;   // NAME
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

    // left := left op right; false on a zero divisor.
    static bool Apply(OPERATOR op, CVariant& left, const CVariant& right);

    std::vector<CGroup> groups;   // the whole expression is group 0

private:
    bool RunGroup(const CGroup& group, CVariables& store, std::vector<CVariant>& stack, CVariant& result) const;
    bool FetchName(const COperand& operand, CVariables& store, std::vector<CVariant>& stack, CVariant& value) const;
};
