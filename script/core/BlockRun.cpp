// Running a block without redoing work: its handler is looked up and its "$" values are
// compiled on its first run, and the values are evaluated into a working copy that is reused,
// so that a block whose values are plain runs as it is stored.
#include "script/core/BlockRun.h"

#include <atomic>
#include <charconv>
#include <cstring>

#include "script/core/Caret.h"
#include "script/variables/VelmoraVariables.h"

namespace {
// Expression texts longer than this are compiled at each run instead of being kept.
const size_t KEPT_EXPRESSION_LIMIT = 4096;

// Written straight into the kept buffer: no text is made for the value itself. A value
// mostly keeps its number of digits from one run to the next: then it is overwritten in place.
void WriteDecimal(std::string& value, int32_t integer)
{
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, integer);
    const size_t length = static_cast<size_t>(written.ptr - digits);
    if (value.size() == length) std::memcpy(value.data(), digits, length);
    else value.assign(digits, length);
}

uint64_t NextTableStamp()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}
}

void CVelmora::RegisterTag(const std::string& name, Handler handler)
{
    tags[name] = handler;
    tableStamp = NextTableStamp();
}

const std::shared_ptr<const CScriptBlock::CRunCache>& CVelmora::PrepareRun(const CScriptBlock& block)
{
    // Only the core stores run caches in blocks.
    const auto* cached = static_cast<const CBlockRun*>(block.GetRunCache().get());
    if (cached && cached->tableStamp == tableStamp && cached->syntaxStamp == variables->GetSyntaxStamp())
        return block.GetRunCache();
    if (tableStamp == 0) tableStamp = NextTableStamp();
    auto run = std::make_shared<CBlockRun>();
    run->tableStamp = tableStamp;
    run->syntaxStamp = variables->GetSyntaxStamp();
    auto handler = tags.find(block.GetName());
    if (handler != tags.end()) run->handler = handler->second;
    size_t position = 0;
    for (const auto& [name, value] : block.GetAttributes()) {
        if (!value.empty() && value[0] == '$') {
            size_t dollars = value.find_first_not_of('$');
            if (dollars == std::string::npos) dollars = value.size();
            std::shared_ptr<const CExpressionProgram> program;
            if (value.size() - dollars <= KEPT_EXPRESSION_LIMIT)
                program = variables->Compile(std::string_view(value).substr(dollars));
            if (name == ScriptNames::DATA) run->dataExpression = static_cast<int>(run->expressions.size());
            run->expressions.push_back({position, dollars, std::move(program)});
        }
        ++position;
    }
    block.SetRunCache(std::move(run));
    return block.GetRunCache();
}

CScriptBlock& CVelmora::EvaluateAttributes(const CScriptBlock& block, const CBlockRun& run, CIntegerData& data)
{
    // A working copy carries this marker as its run cache; changing the copy drops the marker,
    // and the copy is then filled again.
    static const std::shared_ptr<const CScriptBlock::CRunCache> intact = std::make_shared<CScriptBlock::CRunCache>();
    CScriptBlock* working;
    if (!run.busy) {
        if (!run.working) run.working = std::make_unique<CScriptBlock>();
        working = run.working.get();
    } else {
        const size_t level = static_cast<size_t>(tagNesting);
        while (workingBlocks.size() <= level) workingBlocks.push_back(std::make_unique<CScriptBlock>());
        working = workingBlocks[level].get();
        working->SetRunCache(nullptr);
    }
    if (working->GetRunCache() != intact) {
        working->AssignContent(block);
        working->SetRunCache(intact);
    }
    for (size_t n = 0; n < run.expressions.size(); ++n) {
        const CBlockRun::CExpression& expression = run.expressions[n];
        std::string& value = working->WorkingValue(expression.attribute);
        int32_t integer = 0;
        const bool integerTried = expression.dollars == 1 && expression.program;
        if (integerTried && variables->RunInteger(*expression.program, integer)) {
            WriteDecimal(value, integer);
            if (static_cast<int>(n) == run.dataExpression) data = {working, integer};
            continue;
        }
        std::optional<CVariant> result;
        if (expression.program) {
            result = integerTried ? variables->RunGeneral(*expression.program) : variables->Run(*expression.program);
        } else {
            const std::string& source = block.GetAttributes().begin()[static_cast<ptrdiff_t>(expression.attribute)].second;
            result = variables->Compute(std::string_view(source).substr(expression.dollars));
        }
        if (!result) value.clear();
        else if (result->IsString()) value = result->ToString();
        else WriteDecimal(value, result->ToInt());
        for (size_t k = 1; k < expression.dollars; ++k) value = Evaluate(value);
    }
    return *working;
}

void CVelmora::TraceTag(const CScriptBlock& block, const CScriptBlock& evaluated)
{
    std::string text;
    auto value = evaluated.GetAttributes().begin();
    for (const auto& [name, raw] : block.GetAttributes()) {
        if (name == "pass" && block.GetName() == "unison") {
            // A password stays out of the log.
            text += " pass=\"***\"";
        } else if (name[0] != '\v') {
            text += " " + name + "=\"" + raw + "\"";
            if (!raw.empty() && raw[0] == '$') text += "(" + value->second + ")";
        }
        ++value;
    }
    if (block.GetLine() < 1) Log(3, "%s%s", block.GetName().c_str(), text.c_str());
    else Log(3, "%s(%d): %s%s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(), text.c_str());
}
