// CCompute: the variable store with the expression language that "$" attribute values and
// scripts use: integers, quoted strings, variables, parentheses and the operators
// * / % + - < > <= >= == != && || (see ExpressionParser.h for the rules).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/variables/ExpressionProgram.h"
#include "script/variables/Variables.h"

class CCompute : public CVariables {
public:
    // Makes `c` start and end string literals. A new store has none; the engine adds the
    // apostrophe when it is built.
    void AddQuoteCharacter(char c);
    const std::set<char>& GetQuoteCharacters() const { return quotes; }
    void SetQuoteCharacters(const std::set<char>& characters);

    // Charset kind of the script text (0 Shift_JIS, 2 UTF-8): multi-byte characters pass
    // whole through string literals and names.
    void SetCharsetKind(int kind);
    int GetCharsetKind() const { return charsetKind; }

    // The value of `expression`, or nothing when it is malformed or divides by zero. Variables
    // it names that do not exist are created with 0.
    std::optional<CVariant> Compute(std::string_view expression);
    // The text of Compute's value, or "" when it fails.
    std::string Evaluate(std::string_view expression);
    // A tag attribute value: when it begins with "$", the leading "$" characters are dropped
    // and the rest is evaluated once per "$" ("$$x" is the value of the variable named by x).
    // Returns true when the value was evaluated.
    bool EvaluateAttribute(std::string& value);

    // `expression` compiled under the current quote characters and charset; a program stays
    // right for as long as GetSyntaxStamp does not change.
    std::shared_ptr<const CExpressionProgram> Compile(std::string_view expression);
    // Compute with a compiled program.
    std::optional<CVariant> Run(const CExpressionProgram& program);
    // Run without the integer attempt, for a caller that made it already.
    std::optional<CVariant> RunGeneral(const CExpressionProgram& program) { return program.Run(*this, stack); }
    // The program's value when it is an integer had without text (CExpressionProgram::RunInteger);
    // false when Run must give it.
    bool RunInteger(const CExpressionProgram& program, int32_t& value) const { return program.RunInteger(*this, value); }
    // Changes whenever the quote characters or the charset change (for every store its own values).
    uint64_t GetSyntaxStamp() const { return syntaxStamp; }

private:
    void SyntaxChanged();

    std::set<char> quotes;
    std::array<bool, 256> quoteTable{};     // the same set, for one lookup per byte
    int charsetKind = 0;
    uint64_t syntaxStamp = 0;
    // Programs of recently evaluated short texts, so that a text evaluated again (a "$$"
    // value, a condition run each time round) is not compiled again.
    struct CHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, std::shared_ptr<const CExpressionProgram>, CHash, std::equal_to<>> recent;
    std::vector<CVariant> stack;            // working space of runs
};
