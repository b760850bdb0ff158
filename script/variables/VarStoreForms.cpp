// var forms over the store and plain text: var_exist, delete, array, random, length, find,
// substr, implode, explode.
#include <algorithm>
#include <ctime>
#include <random>

#include "script/variables/ListSplit.h"
#include "script/variables/VarCommand.h"
#include "script/variables/VelmoraVariables.h"

namespace {
// More elements than any script joins: a bound on a size variable a bad script set huge.
constexpr int32_t MAX_IMPLODE_ITEMS = 1 << 20;

// Used only when the engine passed no generator of its own.
int32_t FallbackDraw()
{
    static std::mt19937 generator(static_cast<uint32_t>(std::time(nullptr)));
    return static_cast<int32_t>(generator() % 65536);
}
}

void CVarCommand::VarExist(const CCall& call)
{
    const std::string& target = call.Get("target");
    bool exists;
    if (call.Flag("local")) {
        const CVelmoraVariables* scope = variables.TopScope();
        exists = scope && scope->CVariables::Find(target);
    } else {
        exists = variables.Find(target) != nullptr;
    }
    variables.SetInt(call.target, exists ? 1 : 0);
}

void CVarCommand::Delete(const CCall& call)
{
    variables.Erase(call.target);
}

void CVarCommand::Array(const CCall& call)
{
    variables.SetInt(call.target + ".size", 0);
}

// Without min and max the raw draw; with them draw mod (max - min + 1) + min. One of the two
// alone counts the other as 0, and bounds given the wrong way round are swapped, so the result
// always lies between them.
void CVarCommand::Random(const CCall& call)
{
    int64_t draw = environment.random ? environment.random() : FallbackDraw();
    if (!call.Has("min") && !call.Has("max")) {
        variables.SetInt(call.target, static_cast<int32_t>(draw));
        return;
    }
    int64_t low = call.Int("min"), high = call.Int("max");
    if (high < low) std::swap(low, high);
    variables.SetInt(call.target, static_cast<int32_t>(draw % (high - low + 1) + low));
}

void CVarCommand::Length(const CCall& call)
{
    variables.SetInt(call.target, static_cast<int32_t>(call.Get("source").size()));
}

void CVarCommand::Find(const CCall& call)
{
    size_t position = call.Get("source").find(call.Get("string"));
    variables.SetInt(call.target, position == std::string::npos ? -1 : static_cast<int32_t>(position));
}

void CVarCommand::Substr(const CCall& call)
{
    const std::string& source = call.Get("source");
    int64_t position = call.Int("position"), length = call.Int("length");
    if (position < 0 || length < 0) {
        LogError(call, "positionパラメータまたはlengthパラメータに負の値が設定されています。");
        return;
    }
    if (position + length > static_cast<int64_t>(source.size())) {
        LogError(call, "positionパラメータとlengthパラメータの合計が、sourceパラメータの長さを超えています。");
        return;
    }
    variables.SetString(call.target, source.substr(position, length));
}

void CVarCommand::Implode(const CCall& call)
{
    if (!call.Has("source")) return;
    const std::string& source = call.Get("source");
    std::string delimiter = call.Get("delimiter", ",");
    int32_t count = std::min(variables.GetInt(source + ".size"), MAX_IMPLODE_ITEMS);
    std::string joined;
    for (int32_t i = 0; i < count; ++i) {
        if (i) joined += delimiter;
        joined += variables.GetString(source + "." + std::to_string(i));
    }
    variables.SetString(call.target, joined);
}

void CVarCommand::Explode(const CCall& call)
{
    std::vector<std::string> items = SplitList(call.Get("source"), call.Get("delimiter", ","),
        call.Get("escape", "\\"), variables.GetCharsetKind());
    variables.SetInt(call.target + ".size", static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) variables.SetString(call.target + "." + std::to_string(i), items[i]);
}
