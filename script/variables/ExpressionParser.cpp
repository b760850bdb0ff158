// Scanning, sign folding and precedence passes of the expression language.
//
// Sections: entry and groups; the scanner; sign folding; reduction and the operators.
#include "script/variables/ExpressionParser.h"

#include <limits>

#include "base/Charset.h"
#include "script/variables/Variables.h"

namespace {
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two's complement wrap-around, as the 32-bit arithmetic of scripts has always behaved,
// without signed overflow in C++.
int32_t Wrap(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
}

// ---- Entry and groups ----

std::optional<CVariant> CExpressionParser::Run(std::string_view expression)
{
    cursor = expression.data();
    end = cursor + expression.size();
    CVariant result;
    if (!Group(result, 0)) return std::nullopt;
    return result;
}

// One (sub-)expression up to its ")" or the end of the text, evaluated.
bool CExpressionParser::Group(CVariant& result, int depth)
{
    if (depth > MAX_DEPTH) return false;
    std::vector<CToken> tokens;
    if (!Scan(tokens, depth)) return false;
    FoldSigns(tokens);
    return Reduce(tokens, result);
}

// ---- The scanner ----

bool CExpressionParser::Scan(std::vector<CToken>& tokens, int depth)
{
    bool expectOperand = true;
    while (cursor < end) {
        char c = *cursor;
        if (IsSeparator(c)) {
            ++cursor;
            continue;
        }
        if (c == ')') {
            ++cursor;
            break;
        }
        OPERATOR op;
        if (!IsQuote(c) && MatchOperator(op)) {
            // Only a sign may stand where an operand is expected.
            if (expectOperand && op != ADD && op != SUB) return false;
            CToken& token = tokens.emplace_back();
            token.isOperator = true;
            token.op = op;
            cursor += (op == AND || op == OR || op == NE || op == LE || op == EQ || op == GE) ? 2 : 1;
            expectOperand = true;
            continue;
        }
        // Two operands in a row: a number, string, "(" or name right after an operand.
        if (!expectOperand) return false;
        if (!ScanOperand(tokens.emplace_back(), depth)) return false;
        expectOperand = false;
    }
    return true;
}

bool CExpressionParser::ScanOperand(CToken& token, int depth)
{
    char c = *cursor;
    if (c == '(') {
        ++cursor;
        return Group(token.value, depth + 1);
    }
    if (IsQuote(c)) return ScanString(token.value);
    if (IsDigit(c)) {
        ScanNumber(token);
        return true;
    }
    return ScanName(token.value, depth);
}

// From the opening quote to the next quote character (or the end of the text).
bool CExpressionParser::ScanString(CVariant& value)
{
    ++cursor;
    std::string text;
    while (cursor < end && !IsQuote(*cursor)) {
        if (*cursor == '\\') {
            if (++cursor == end) break;
        }
        size_t length = CCharset::CharLength(charsetKind, cursor, end - cursor);
        text.append(cursor, length);
        cursor += length;
    }
    if (cursor < end) ++cursor;
    value = CVariant(std::move(text));
    return true;
}

void CExpressionParser::ScanNumber(CToken& token)
{
    const char* start = cursor;
    if (end - cursor > 2 && cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X') && HexValue(cursor[2]) >= 0) {
        cursor += 2;
        while (cursor < end && HexValue(*cursor) >= 0) ++cursor;
    } else {
        while (cursor < end && IsDigit(*cursor)) ++cursor;
    }
    token.isNumber = true;
    token.literal = std::string_view(start, cursor - start);
    token.value = CVariant(ParseLiteral(token.literal, false));
}

bool CExpressionParser::ScanName(CVariant& value, int depth)
{
    std::string name;
    OPERATOR op;
    while (cursor < end && !IsSeparator(*cursor) && *cursor != ')' && !MatchOperator(op)) {
        if (IsQuote(*cursor)) return false;
        if (*cursor == '(') {
            ++cursor;
            CVariant inner;
            if (!Group(inner, depth + 1)) return false;
            name += inner.ToString();
            continue;
        }
        size_t length = CCharset::CharLength(charsetKind, cursor, end - cursor);
        name.append(cursor, length);
        cursor += length;
    }
    if (const CVariant* found = store.Find(name)) {
        value = *found;
    } else {
        store.SetInt(name, 0);
        value = CVariant(0);
    }
    return true;
}

// The length of the operator at the cursor (0 when there is none); two-character ones first.
int CExpressionParser::MatchOperator(OPERATOR& op) const
{
    char c = cursor[0];
    char next = end - cursor > 1 ? cursor[1] : '\0';
    if (c == '&' && next == '&') return op = AND, 2;
    if (c == '|' && next == '|') return op = OR, 2;
    if (c == '!' && next == '=') return op = NE, 2;
    if (c == '<' && next == '=') return op = LE, 2;
    if (c == '=' && next == '=') return op = EQ, 2;
    if (c == '>' && next == '=') return op = GE, 2;
    switch (c) {
    case '%': return op = MOD, 1;
    case '*': return op = MUL, 1;
    case '+': return op = ADD, 1;
    case '-': return op = SUB, 1;
    case '/': return op = DIV, 1;
    case '<': return op = LT, 1;
    case '>': return op = GT, 1;
    default: return 0;
    }
}

int32_t CExpressionParser::ParseLiteral(std::string_view digits, bool negative)
{
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    const uint64_t limit = negative ? uint64_t(1) << 31 : (uint64_t(1) << 31) - 1;
    uint64_t magnitude = 0;
    for (char c : digits) {
        magnitude = magnitude * base + HexValue(c);
        if (magnitude > limit) {
            magnitude = limit;
            break;
        }
    }
    return Wrap(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
}

// ---- Sign folding ----

// "-" or "+" first or after another operator, before a number literal, becomes its sign.
void CExpressionParser::FoldSigns(std::vector<CToken>& tokens)
{
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        CToken& sign = tokens[i];
        CToken& number = tokens[i + 1];
        if (!sign.isOperator || (sign.op != ADD && sign.op != SUB) || !number.isNumber) continue;
        if (i > 0 && !tokens[i - 1].isOperator) continue;
        number.value = CVariant(ParseLiteral(number.literal, sign.op == SUB));
        number.isNumber = false;
        tokens.erase(tokens.begin() + i);
    }
}

// ---- Reduction and the operators ----

// Operand (operator operand)*, reduced pass by pass in precedence order.
bool CExpressionParser::Reduce(std::vector<CToken>& tokens, CVariant& result)
{
    if (tokens.size() % 2 == 0) return false;
    unsigned levels = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].isOperator != (i % 2 == 1)) return false;
        if (tokens[i].isOperator) levels |= 1u << Precedence(tokens[i].op);
    }
    for (int level = 0; level < 5; ++level) {
        if (!(levels & (1u << level))) continue;
        size_t kept = 0;     // index of the last operand kept
        for (size_t i = 1; i < tokens.size(); i += 2) {
            if (Precedence(tokens[i].op) == level) {
                if (!Apply(tokens[i].op, tokens[kept].value, tokens[i + 1].value)) return false;
            } else {
                if (kept + 1 != i) {
                    tokens[kept + 1] = std::move(tokens[i]);
                    tokens[kept + 2] = std::move(tokens[i + 1]);
                }
                kept += 2;
            }
        }
        tokens.resize(kept + 1);
    }
    result = std::move(tokens[0].value);
    return true;
}

int CExpressionParser::Precedence(OPERATOR op)
{
    switch (op) {
    case MUL: case DIV: case MOD: return 0;
    case ADD: case SUB: return 1;
    case LT: case GT: case LE: case GE: return 2;
    case EQ: case NE: return 3;
    default: return 4;
    }
}

// left := left op right; false on a zero divisor.
bool CExpressionParser::Apply(OPERATOR op, CVariant& left, const CVariant& right)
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
        else left.SetString(left.ToString() + right.ToString());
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
