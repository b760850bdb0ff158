// Expression entry points of the store; the work is done by CExpressionParser.
#include "script/variables/Compute.h"

#include "script/variables/ExpressionParser.h"

void CCompute::AddQuoteCharacter(char c)
{
    quotes.insert(c);
    quoteTable[static_cast<unsigned char>(c)] = true;
}

void CCompute::SetQuoteCharacters(const std::set<char>& characters)
{
    quotes = characters;
    quoteTable.fill(false);
    for (char c : quotes) quoteTable[static_cast<unsigned char>(c)] = true;
}

std::optional<CVariant> CCompute::Compute(std::string_view expression)
{
    CExpressionParser parser(*this, quoteTable.data(), charsetKind);
    return parser.Run(expression);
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
