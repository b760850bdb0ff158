// Fuzz target for the scenario text parser. The first byte picks the charset and whether a
// tag.ini is present; the rest is the script. Besides the sanitizers' checks, every jump
// target and label must lie within the block list.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "files/Ini.h"
#include "script/VelmoraParser.h"

namespace {
std::shared_ptr<const CIni> TagIni()
{
    static std::shared_ptr<CIni> ini = [] {
        auto table = std::make_shared<CIni>();
        table->Parse("[bg]\n0=file\n1=time\n[ch]\n0=name\n[if]\n0=exp\n[lua]\n0=x\n");
        return table;
    }();
    return ini;
}

void Check(bool condition)
{
    if (!condition) std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int charset = data[0] % 3;
    const bool withIni = (data[0] & 4) != 0;
    CVelmoraParser parser(withIni ? TagIni() : nullptr);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    parser.Init(text, charset);
    parser.Parse();
    const CScriptContent& result = parser.GetResult();
    const long count = static_cast<long>(result.blocks.size());
    for (const CScriptBlock& block : result.blocks) {
        if (!block.Has(ScriptNames::INDEX)) continue;
        long target = std::strtol(block.Get(ScriptNames::INDEX).c_str(), nullptr, 10);
        Check(target >= 0 && target <= count);
    }
    for (const auto& label : result.labels) Check(label.second >= 0 && label.second <= count);
    return 0;
}
