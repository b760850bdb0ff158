// Running a compiled expression: operand fetches, groups, and the operators.
#include "script/variables/ExpressionProgram.h"

#include "script/variables/Variables.h"

namespace {
// Two's complement wrap-around, as the 32-bit arithmetic of scripts has always behaved,
// without signed overflow in C++.
int32_t Wrap(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
}

std::optional<CVariant> CExpressionProgram::Run(CVariables& store, std::vector<CVariant>& stack) const
{
    const size_t base = stack.size();
    CVariant result;
    bool ok = !groups.empty() && RunGroup(groups[0], store, stack, result);
    stack.resize(base);
    if (!ok) return std::nullopt;
    return result;
}

bool CExpressionProgram::RunGroup(const CGroup& group, CVariables& store, std::vector<CVariant>& stack,
                                  CVariant& result) const
{
    const size_t base = stack.size();
    for (const COperand& operand : group.operands) {
        switch (operand.kind) {
        case COperand::VALUE:
            stack.push_back(operand.value);
            break;
        case COperand::GROUP: {
            CVariant value;
            if (!RunGroup(groups[operand.group], store, stack, value)) return false;
            stack.push_back(std::move(value));
            break;
        }
        case COperand::NAME: {
            CVariant value;
            if (!FetchName(operand, store, stack, value)) return false;
            stack.push_back(std::move(value));
            break;
        }
        }
    }
    if (group.fails) return false;
    CVariant* values = stack.data() + base;
    for (const CStep& step : group.steps)
        if (!Apply(step.op, values[step.left], values[step.right])) return false;
    result = std::move(values[0]);
    stack.resize(base);
    return true;
}

bool CExpressionProgram::FetchName(const COperand& operand, CVariables& store, std::vector<CVariant>& stack,
                                   CVariant& value) const
{
    std::string built;
    const std::string* name = &built;
    if (operand.parts.size() == 1 && operand.parts[0].group < 0) {
        name = &operand.parts[0].text;
    } else {
        for (const CNamePart& part : operand.parts) {
            if (part.group < 0) {
                built += part.text;
                continue;
            }
            CVariant inner;
            if (!RunGroup(groups[part.group], store, stack, inner)) return false;
            built += inner.ToString();
        }
    }
    if (operand.failsAfter) return false;
    if (const CVariant* found = store.Find(*name)) {
        // Worked out on the stored value, so that its later reads (and this copy) have them.
        found->ToInt();
        found->IsNumeric();
        value = *found;
    } else {
        store.SetInt(*name, 0);
        value = CVariant(0);
    }
    return true;
}

bool CExpressionProgram::Apply(OPERATOR op, CVariant& left, const CVariant& right)
{
    const int64_t a = left.ToInt();
    const int64_t b = right.ToInt();
    switch (op) {
    case MUL: left.SetInt(Wrap(a * b)); break;
    case DIV:
        if (b == 0) return false;
        left.SetInt(Wrap(a / b));           // INT_MIN / -1 wraps to INT_MIN
        break;
    case MOD:
        if (b == 0) return false;
        left.SetInt(Wrap(a % b));
        break;
    case ADD:
        if (left.IsNumeric() && right.IsNumeric()) left.SetInt(Wrap(a + b));
        else left.Append(right.ToString());
        break;
    case SUB: left.SetInt(Wrap(a - b)); break;
    case LT: left.SetInt(a < b); break;
    case GT: left.SetInt(a > b); break;
    case LE: left.SetInt(a <= b); break;
    case GE: left.SetInt(a >= b); break;
    case EQ: case NE: {
        bool equal = left.IsNumeric() && right.IsNumeric() ? a == b : left.ToString() == right.ToString();
        left.SetInt(equal == (op == EQ));
        break;
    }
    case AND: left.SetInt(a != 0 && b != 0); break;
    case OR: left.SetInt(a != 0 || b != 0); break;
    }
    return true;
}
