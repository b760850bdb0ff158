// Expression entry points of the store: compiling (with a small cache of recent texts) and
// running programs.
#include "script/variables/Compute.h"

#include <atomic>

#include "script/variables/ExpressionParser.h"

namespace {
// Texts longer than this are compiled for one use and not kept.
const size_t RECENT_TEXT_LIMIT = 256;
const size_t RECENT_COUNT_LIMIT = 512;

uint64_t NextSyntaxStamp()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}
}

void CCompute::AddQuoteCharacter(char c)
{
    quotes.insert(c);
    quoteTable[static_cast<unsigned char>(c)] = true;
    SyntaxChanged();
}

void CCompute::SetQuoteCharacters(const std::set<char>& characters)
{
    quotes = characters;
    quoteTable.fill(false);
    for (char c : quotes) quoteTable[static_cast<unsigned char>(c)] = true;
    SyntaxChanged();
}

void CCompute::SetCharsetKind(int kind)
{
    charsetKind = kind;
    SyntaxChanged();
}

void CCompute::SyntaxChanged()
{
    syntaxStamp = NextSyntaxStamp();
    recent.clear();
}

std::shared_ptr<const CExpressionProgram> CCompute::Compile(std::string_view expression)
{
    if (syntaxStamp == 0) syntaxStamp = NextSyntaxStamp();
    return CExpressionCompiler(quoteTable.data(), charsetKind).Compile(expression);
}

std::optional<CVariant> CCompute::Run(const CExpressionProgram& program)
{
    int32_t integer = 0;
    if (program.RunInteger(*this, integer)) return CVariant(integer);
    return RunGeneral(program);
}

std::optional<CVariant> CCompute::Compute(std::string_view expression)
{
    if (expression.size() > RECENT_TEXT_LIMIT) return Run(*Compile(expression));
    auto found = recent.find(expression);
    if (found == recent.end()) {
        if (recent.size() >= RECENT_COUNT_LIMIT) recent.clear();
        found = recent.emplace(std::string(expression), Compile(expression)).first;
    }
    // A run may add variables but never touches the cache, so the program stays in place.
    return Run(*found->second);
}

std::string CCompute::Evaluate(std::string_view expression)
{
    std::optional<CVariant> value = Compute(expression);
    return value ? value->ToString() : std::string();
}

bool CCompute::EvaluateAttribute(std::string& value)
{
    size_t count = value.find_first_not_of('$');
    if (count == 0) return false;
    if (count == std::string::npos) count = value.size();
    value.erase(0, count);
    for (size_t i = 0; i < count; ++i) value = Evaluate(value);
    return true;
}
