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

// Groups with more operands than this take the general run.
const size_t INTEGER_OPERANDS = 16;
}

std::optional<CVariant> CExpressionProgram::Run(CVariables& store, std::vector<CVariant>& stack) const
{
    // The stack is restored to its size on entry even after a failure, since a failing RunGroup
    // returns without trimming what it pushed.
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
    // Operands are fetched in source order, each group and name fully evaluated before the next,
    // so variables are created and read in the order the text names them.
    for (const COperand& operand : group.operands) {
        switch (operand.kind) {
        case COperand::VALUE:
            stack.push_back(operand.value);
            break;
        case COperand::GROUP: {
            CVariant value;
            if (!RunGroup(groups[operand.group], store, stack, value)) return false;
            // The inner run trimmed its own pushes, so operand k of this group always lands at
            // base + k.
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
    // Taken after all pushes, since a push may reallocate the stack and move the values.
    CVariant* values = stack.data() + base;
    for (const CStep& step : group.steps)
        if (!Apply(step.op, values[step.left], values[step.right])) return false;
    // Steps fold leftward into the first operand of each chain, so operand 0 holds the value.
    result = std::move(values[0]);
    stack.resize(base);
    return true;
}

bool CExpressionProgram::FetchName(const COperand& operand, CVariables& store, std::vector<CVariant>& stack,
                                   CVariant& value) const
{
    std::string built;
    const std::string* name = &built;
    // A single literal part is used in place, without building a copy of the name.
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

bool CExpressionProgram::ApplyNumbers(OPERATOR op, int64_t a, int64_t b, int32_t& result)
{
    switch (op) {
    // The operands are widened from 32 bits, so the product is exact and Wrap gives the 32-bit
    // result: 65536 * 65536 gives 0, and 2147483647 + 1 gives -2147483648.
    case MUL: result = Wrap(a * b); break;
    case DIV:
        if (b == 0) return false;
        result = Wrap(a / b);           // INT_MIN / -1 wraps to INT_MIN
        break;
    case MOD:
        if (b == 0) return false;
        result = Wrap(a % b);
        break;
    case ADD: result = Wrap(a + b); break;
    case SUB: result = Wrap(a - b); break;
    // Comparisons and logic give 1 or 0. && and || see both operands, which are already fetched,
    // so neither side is skipped.
    case LT: result = a < b; break;
    case GT: result = a > b; break;
    case LE: result = a <= b; break;
    case GE: result = a >= b; break;
    case EQ: result = a == b; break;
    case NE: result = a != b; break;
    case AND: result = a != 0 && b != 0; break;
    case OR: result = a != 0 || b != 0; break;
    }
    return true;
}

bool CExpressionProgram::Apply(OPERATOR op, CVariant& left, const CVariant& right)
{
    const bool numbers = left.IsNumeric() && right.IsNumeric();
    // If either side is not numeric, + joins the texts: "a" + 1 gives "a1", and 1 + "a" gives
    // "1a".
    if (op == ADD && !numbers) {
        left.Append(right.ToString());
        return true;
    }
    // == and != compare the texts when either side is not numeric.
    if ((op == EQ || op == NE) && !numbers) {
        left.SetInt((left.ToString() == right.ToString()) == (op == EQ));
        return true;
    }
    int32_t result = 0;
    // Every other case, including a text with - or <, goes through ToInt.
    if (!ApplyNumbers(op, left.ToInt(), right.ToInt(), result)) return false;
    left.SetInt(result);
    return true;
}

bool CExpressionProgram::RunInteger(const CVariables& store, int32_t& result) const
{
    uint8_t flags = 0;
    // INTEGER must be set on the result, so a lone string literal such as '5', which Run returns
    // as text, is left to Run.
    return !groups.empty() && RunIntegerGroup(groups[0], store, result, flags) && (flags & INTEGER);
}

bool CExpressionProgram::RunIntegerGroup(const CGroup& group, const CVariables& store, int32_t& result,
                                         uint8_t& flags) const
{
    const size_t count = group.operands.size();
    // A group with more than 16 operands goes to Run, as the fixed arrays below hold 16; so does
    // an empty or failing group.
    if (group.fails || count == 0 || count > INTEGER_OPERANDS) return false;
    // Numbers and flags apart: a value is never copied as a whole, which costs a stall on
    // reading back a record just written in parts.
    int32_t numbers[INTEGER_OPERANDS];
    uint8_t kinds[INTEGER_OPERANDS];
    for (size_t k = 0; k < count; ++k) {
        const COperand& operand = group.operands[k];
        const CVariant* variant = &operand.value;
        if (operand.kind == COperand::GROUP) {
            if (!RunIntegerGroup(groups[operand.group], store, numbers[k], kinds[k])) return false;
            continue;
        }
        if (operand.kind == COperand::NAME && !(variant = FindPlainName(operand, store))) return false;
        numbers[k] = variant->ToInt();
        kinds[k] = static_cast<uint8_t>((variant->IsNumeric() ? NUMERIC : 0) | (variant->IsString() ? 0 : INTEGER));
    }
    for (const CStep& step : group.steps) {
        // For +, == and != a text side would make Apply join or compare texts, so the integer run
        // gives up. Other operators read text through ToInt, exactly as Apply does.
        if ((step.op == ADD || step.op == EQ || step.op == NE) && !(kinds[step.left] & kinds[step.right] & NUMERIC))
            return false;
        // ApplyNumbers takes its inputs by value, so writing the result over numbers[step.left]
        // does not disturb them. A zero divisor returns false, and Run then reports the failure.
        if (!ApplyNumbers(step.op, numbers[step.left], numbers[step.right], numbers[step.left])) return false;
        kinds[step.left] = NUMERIC | INTEGER;
    }
    result = numbers[0];
    flags = kinds[0];
    return true;
}

const CVariant* CExpressionProgram::FindPlainName(const COperand& operand, const CVariables& store)
{
    if (operand.failsAfter || operand.parts.size() != 1 || operand.parts[0].group >= 0) return nullptr;
    const uint64_t stamp = store.GetLayoutStamp();
    // A changed layout stamp drops the cached entry and the name is looked up again, so an entry
    // found under an older stamp is never used.
    if (operand.found.stamp != stamp) {
        // A missing name is left to the general run, which creates it.
        const CVariant* value = store.Find(operand.parts[0].text);
        if (!value) return nullptr;
        operand.found = {stamp, value};
    }
    return operand.found.value;
}
