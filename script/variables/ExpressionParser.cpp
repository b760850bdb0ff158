// Compiling expressions: the scanner, sign folding and the plan of the precedence passes.
//
// Sections: entry and groups; the scanner; sign folding; the precedence plan.
#include "script/variables/ExpressionParser.h"

#include "base/Charset.h"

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

// Two's complement wrap-around without signed overflow in C++.
int32_t Wrap(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
}

// ---- Entry and groups ----

std::shared_ptr<const CExpressionProgram> CExpressionCompiler::Compile(std::string_view expression)
{
    // A fresh program is made on each call, so one compiler can compile many texts. The cursor is
    // shared by every nested CompileGroup call, and each one consumes the text up to its own ")".
    program = std::make_shared<CExpressionProgram>();
    cursor = expression.data();
    end = cursor + expression.size();
    // Group 0 is the whole expression. A ")" that closes it ends scanning, so in "1)2" the text
    // after the ")" is never read.
    CompileGroup(NewGroup(), 0);
    return std::move(program);
}

int32_t CExpressionCompiler::NewGroup()
{
    program->groups.emplace_back();
    return static_cast<int32_t>(program->groups.size() - 1);
}

// One (sub-)expression up to its ")" or the end of the text.
bool CExpressionCompiler::CompileGroup(int32_t group, int depth)
{
    if (depth > MAX_DEPTH) {
        program->groups[group].fails = true;
        return false;
    }
    std::vector<CToken> tokens;
    // When scanning fails, the operands already scanned stay in the group with no steps, so a run
    // still fetches them, creating missing variables, before it fails. An enclosing group sees
    // false and fails too.
    if (!Scan(group, tokens, depth)) {
        program->groups[group].fails = true;
        return false;
    }
    // Taken only after Scan, because compiling nested groups during the scan may reallocate the
    // groups vector.
    CExpressionProgram::CGroup& compiled = program->groups[group];
    FoldSigns(tokens, compiled.operands);
    if (!PlanSteps(tokens, compiled.steps)) {
        compiled.fails = true;
        return false;
    }
    return true;
}

// ---- The scanner ----

bool CExpressionCompiler::Scan(int32_t group, std::vector<CToken>& tokens, int depth)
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
        // A quote character is tested first, so a quote set that holds an operator byte makes that
        // byte open a string instead.
        if (!IsQuote(c) && MatchOperator(op)) {
            // Only a sign may stand where an operand is expected.
            if (expectOperand && op != CExpressionProgram::ADD && op != CExpressionProgram::SUB) return false;
            CToken& token = tokens.emplace_back();
            token.isOperator = true;
            token.op = op;
            cursor += (op == CExpressionProgram::AND || op == CExpressionProgram::OR || op == CExpressionProgram::NE ||
                       op == CExpressionProgram::LE || op == CExpressionProgram::EQ || op == CExpressionProgram::GE)
                ? 2 : 1;
            expectOperand = true;
            continue;
        }
        // Two operands in a row: a number, string, "(" or name right after an operand.
        if (!expectOperand) return false;
        if (!ScanOperand(group, tokens.emplace_back(), depth)) return false;
        expectOperand = false;
    }
    return true;
}

bool CExpressionCompiler::ScanOperand(int32_t group, CToken& token, int depth)
{
    auto& operands = program->groups[group].operands;
    token.operand = static_cast<uint32_t>(operands.size());
    char c = *cursor;
    if (c == '(') {
        ++cursor;
        const int32_t inner = NewGroup();
        // Indexed again rather than through `operands`, since NewGroup may have reallocated the
        // vector that reference points into. The GROUP operand is pushed before its inner group is
        // compiled, which keeps the operands in source order.
        COperand& operand = program->groups[group].operands.emplace_back();
        operand.kind = COperand::GROUP;
        operand.group = inner;
        return CompileGroup(inner, depth + 1);
    }
    if (IsQuote(c)) {
        ScanString(operands.emplace_back().value);
        return true;
    }
    if (IsDigit(c)) {
        ScanNumber(token, operands.emplace_back());
        return true;
    }
    return ScanName(group, depth);
}

// From the opening quote to the next quote character (or the end of the text).
void CExpressionCompiler::ScanString(CVariant& value)
{
    // Skips the opening quote. Any quote character closes the string, not only the one that opened
    // it, so with quotes ' and " the text 'a"b' ends at the ".
    ++cursor;
    std::string text;
    while (cursor < end && !IsQuote(*cursor)) {
        // A backslash is dropped and the character after it is kept, so \' puts a quote in the
        // text. A backslash at the very end is dropped.
        if (*cursor == '\\') {
            if (++cursor == end) break;
        }
        size_t length = CCharset::CharLength(charsetKind, cursor, end - cursor);
        text.append(cursor, length);
        cursor += length;
    }
    if (cursor < end) ++cursor;
    value = CVariant(std::move(text));
}

void CExpressionCompiler::ScanNumber(CToken& token, COperand& operand)
{
    const char* start = cursor;
    // "0x" counts as hex only with a hex digit after it. "0x" alone scans as 0 followed by the
    // name x, two operands in a row, which fails; "12ab" fails the same way.
    if (end - cursor > 2 && cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X') && HexValue(cursor[2]) >= 0) {
        cursor += 2;
        while (cursor < end && HexValue(*cursor) >= 0) ++cursor;
    } else {
        while (cursor < end && IsDigit(*cursor)) ++cursor;
    }
    token.isNumber = true;
    token.literal = std::string_view(start, cursor - start);
    operand.value = CVariant(ParseLiteral(token.literal, false));
}

bool CExpressionCompiler::ScanName(int32_t group, int depth)
{
    const size_t index = program->groups[group].operands.size();
    program->groups[group].operands.emplace_back().kind = COperand::NAME;
    // The operand is reached through its index: compiling a group inside the name may move it.
    auto operand = [&]() -> COperand& { return program->groups[group].operands[index]; };
    OPERATOR op;
    // A name ends at a separator, ")", an operator or the end. A lone "=" or "!" is not an
    // operator, so it belongs to the name, as in a=b.
    while (cursor < end && !IsSeparator(*cursor) && *cursor != ')' && !MatchOperator(op)) {
        if (IsQuote(*cursor)) {
            operand().failsAfter = true;
            return false;
        }
        if (*cursor == '(') {
            ++cursor;
            const int32_t inner = NewGroup();
            operand().parts.push_back({std::string(), inner});
            // Each inner group becomes its own part. With i = 3, item(i)x gives the parts "item",
            // a group and "x", joined at run time into item3x.
            if (!CompileGroup(inner, depth + 1)) return false;
            continue;
        }
        size_t length = CCharset::CharLength(charsetKind, cursor, end - cursor);
        auto& parts = operand().parts;
        if (parts.empty() || parts.back().group >= 0) parts.push_back({std::string(), -1});
        parts.back().text.append(cursor, length);
        cursor += length;
    }
    if (operand().parts.empty()) operand().parts.push_back({std::string(), -1});
    return true;
}

// The length of the operator at the cursor (0 when there is none); two-character ones first.
int CExpressionCompiler::MatchOperator(OPERATOR& op) const
{
    char c = cursor[0];
    char next = end - cursor > 1 ? cursor[1] : '\0';
    if (c == '&' && next == '&') return op = CExpressionProgram::AND, 2;
    if (c == '|' && next == '|') return op = CExpressionProgram::OR, 2;
    if (c == '!' && next == '=') return op = CExpressionProgram::NE, 2;
    if (c == '<' && next == '=') return op = CExpressionProgram::LE, 2;
    if (c == '=' && next == '=') return op = CExpressionProgram::EQ, 2;
    if (c == '>' && next == '=') return op = CExpressionProgram::GE, 2;
    switch (c) {
    case '%': return op = CExpressionProgram::MOD, 1;
    case '*': return op = CExpressionProgram::MUL, 1;
    case '+': return op = CExpressionProgram::ADD, 1;
    case '-': return op = CExpressionProgram::SUB, 1;
    case '/': return op = CExpressionProgram::DIV, 1;
    case '<': return op = CExpressionProgram::LT, 1;
    case '>': return op = CExpressionProgram::GT, 1;
    default: return 0;
    }
}

int32_t CExpressionCompiler::ParseLiteral(std::string_view digits, bool negative)
{
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    // The limit is 2147483647 for a positive literal and 2147483648 for a negative one:
    // "3000000000" gives 2147483647, "-3000000000" gives -2147483648, and "0xFFFFFFFF" gives
    // 2147483647.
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
void CExpressionCompiler::FoldSigns(std::vector<CToken>& tokens, std::vector<COperand>& operands)
{
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        CToken& sign = tokens[i];
        CToken& number = tokens[i + 1];
        if (!sign.isOperator || (sign.op != CExpressionProgram::ADD && sign.op != CExpressionProgram::SUB) ||
            !number.isNumber)
            continue;
        // A sign after an operand is a binary operator: in "5 -3" the "-" stays a subtraction,
        // while in "5 * -3" it folds into -3.
        if (i > 0 && !tokens[i - 1].isOperator) continue;
        // The literal is parsed again with the sign rather than negated, so "-2147483648" gives
        // -2147483648 instead of the negated saturated value -2147483647.
        operands[number.operand].value = CVariant(ParseLiteral(number.literal, sign.op == CExpressionProgram::SUB));
        number.isNumber = false;
        // The sign token is removed and the loop goes on after the number. In "- -5" only the
        // second "-" folds, leaving "-" and -5, an even count that PlanSteps rejects.
        tokens.erase(tokens.begin() + i);
    }
}

// ---- The precedence plan ----

// Operand (operator operand)*: the passes run level by level, each left to right, folding an
// operator's right operand into the operand kept on its left. The steps record those folds by
// operand index; the operand of the first token holds the result.
bool CExpressionCompiler::PlanSteps(const std::vector<CToken>& tokens, std::vector<CExpressionProgram::CStep>& steps)
{
    // An even count means a missing operand or a dangling operator. An empty group fails here, and
    // so do "-x" and "-(1)", since only a number literal takes a sign.
    if (tokens.size() % 2 == 0) return false;
    std::vector<uint32_t> values;
    std::vector<OPERATOR> ops;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].isOperator != (i % 2 == 1)) return false;
        if (tokens[i].isOperator) ops.push_back(tokens[i].op);
        else values.push_back(tokens[i].operand);
    }
    steps.reserve(ops.size());
    // For a + b * c - d with operands 0 to 3, level 0 records *(1,2) and keeps operands 0, 1 and 3
    // with + and -. Level 1 then records +(0,1) and -(0,3), so the run multiplies b by c, adds
    // that to a and subtracts d, leaving the result in operand 0.
    for (int level = 0; level < 5 && !ops.empty(); ++level) {
        size_t keptValues = 1, keptOps = 0;
        for (size_t j = 0; j < ops.size(); ++j) {
            if (Precedence(ops[j]) == level) {
                // values[keptValues - 1] is the operand kept to the left of this operator, and it
                // already holds the earlier folds of this level.
                steps.push_back({ops[j], values[keptValues - 1], values[j + 1]});
            } else {
                ops[keptOps++] = ops[j];
                values[keptValues++] = values[j + 1];
            }
        }
        ops.resize(keptOps);
        values.resize(keptValues);
    }
    return true;
}

int CExpressionCompiler::Precedence(OPERATOR op)
{
    switch (op) {
    case CExpressionProgram::MUL: case CExpressionProgram::DIV: case CExpressionProgram::MOD: return 0;
    case CExpressionProgram::ADD: case CExpressionProgram::SUB: return 1;
    case CExpressionProgram::LT: case CExpressionProgram::GT: case CExpressionProgram::LE: case CExpressionProgram::GE:
        return 2;
    case CExpressionProgram::EQ: case CExpressionProgram::NE: return 3;
    default: return 4;
    }
}
