// Evaluates arbitrary text as an expression, in both charset kinds, over a store with a few
// variables and a local scope; then splits the same text as a list.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "script/variables/ListSplit.h"
#include "script/variables/VelmoraVariables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int kind : {0, 2}) {
        CVelmoraVariables store;
        store.AddQuoteCharacter('\'');
        store.SetCharsetKind(kind);
        store.SetInt("i", 3);
        store.SetString("s", "abc");
        store.SetString("item3", "0x10");
        store.PushScope();
        store.TopScope()->SetString("arg", "-7");
        // Evaluation is repeatable: the variables a first pass creates hold 0, as missing ones read.
        std::optional<CVariant> first = store.Compute(text);
        std::optional<CVariant> second = store.Compute(text);
        if (first.has_value() != second.has_value()) __builtin_trap();
        if (first && (first->ToString() != second->ToString() || first->ToInt() != second->ToInt())) __builtin_trap();
        SplitList(text, ",", "\\", kind);
    }
    return 0;
}
