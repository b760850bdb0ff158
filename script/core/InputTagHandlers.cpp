// The keyconfig and mouse tags, over the key configuration and input object the core holds.
#include "input/InputTags.h"
#include "input/VelmoraKeyConfig.h"
#include "script/core/Caret.h"
#include "script/core/Velmora.h"

namespace {
// The input tags read their attributes from a map of their own.
CTagAttributes ToTagAttributes(const CScriptBlock& block)
{
    return CTagAttributes(block.GetAttributes().begin(), block.GetAttributes().end());
}
}

void CVelmora::TagKeyConfig(CScriptBlock& block, bool)
{
    if (!keyConfig) return;   // no input in this run: nothing to configure
    std::string error;
    if (RunKeyConfigTag(*keyConfig, ToTagAttributes(block), error))
        Log(1, "%s(%d): %s", caret->file.c_str(), block.GetLine(), error.c_str());
}

void CVelmora::TagMouse(CScriptBlock& block, bool)
{
    if (rawInput) RunMouseTag(*rawInput, ToTagAttributes(block));
}
