// The interpreter's own tags: jumps and calls, returns and exit, click waits and timed waits,
// conditions compiled into jumps, "tag", macro files, debug output; and the table of all tags
// built so far (every other tag name goes to the macro lookup).
#include <cstdlib>

#include "base/Charset.h"
#include "script/core/Caret.h"
#include "script/core/Velmora.h"
#include "script/variables/ListSplit.h"

namespace {
// Numbers the interpreter reads at every run (jump indexes, condition results) are nearly
// always a few plain digits: those are read here, the rest by the C library as before.
bool ReadPlainDigits(const std::string& text, int& value)
{
    // Only up to nine digits are read here, so the number always fits in an int (999999999 at
    // most); empty text, a sign or any other character returns false and leaves the reading to the
    // caller's fallback.
    if (text.empty() || text.size() > 9) return false;
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    value = number;
    return true;
}

int AttributeNumber(const CScriptBlock& block, const char* name)
{
    const std::string& text = block.Get(name);
    int value = 0;
    // "42" is read by the digit loop; "-3" or " 7" fail it and go through atoi, and an empty value
    // reads as 0 there.
    return ReadPlainDigits(text, value) ? value : std::atoi(text.c_str());
}

// "0" is false; anything else, including an empty value, is true.
bool NumberIsZeroOrText(const std::string& text)
{
    int plain = 0;
    if (ReadPlainDigits(text, plain)) return plain == 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // True for zero and for text strtol reads no number from, such as "" or "abc"; "12abc" reads
    // 12 and gives false.
    return end == text.c_str() || value == 0;
}
}

// The tag table: one line per tag name and its handler.
void CVelmora::RegisterTags()
{
    // The assignment replaces the whole table, so the module registrations below must come after
    // it to add their names.
    tags = {
        {ScriptNames::GOTO, &CVelmora::TagGoto},
        {"tag", &CVelmora::TagTag},
        {"stop", &CVelmora::TagStop},
        {"jump", &CVelmora::TagJump},
        {"call", &CVelmora::TagCall},
        {"return", &CVelmora::TagReturn},
        {"exit", &CVelmora::TagExit},
        {"lua", &CVelmora::TagLua},
        {"debug", &CVelmora::TagDebug},
        {"debugprint", &CVelmora::TagDebugPrint},
        {"@", &CVelmora::TagClickWait},
        {"wait", &CVelmora::TagWait},
        {"var", &CVelmora::TagVar},
        {"keyconfig", &CVelmora::TagKeyConfig},
        {"mouse", &CVelmora::TagMouse},
        {"if", &CVelmora::TagCondition},
        {"elseif", &CVelmora::TagCondition},
        {"loop", &CVelmora::TagCondition},
        {"macroadd", &CVelmora::TagMacroAdd},
        {"macrodel", &CVelmora::TagMacroDel},
        {"anime", &CVelmora::TagAnime},
        {"video", &CVelmora::TagVideo},
    };
    RegisterMessageTags();
    RegisterTweenTags();
    RegisterLayerTags();
    RegisterTransitionTags();
    RegisterServiceTags();
    RegisterSystemTags();
    RegisterSliderTags();
    RegisterTextInputTags();
    RegisterBacklogTags();
    RegisterSaveTags();
    RegisterHttpTags();
}

void CVelmora::TagGoto(CScriptBlock& block, bool)
{
    // RunNextBlock has already advanced the index before the handler runs, so this assignment
    // overrides that step and the next pass runs the block at the stored index.
    caret->index = AttributeNumber(block, ScriptNames::INDEX.c_str());
}

void CVelmora::TagCondition(CScriptBlock& block, bool)
{
    // Shared by if, elseif and loop: a zero or non-numeric estimate jumps to the stored index,
    // anything else falls through to the next block.
    if (NumberIsZeroOrText(block.Get("estimate"))) caret->index = AttributeNumber(block, ScriptNames::INDEX.c_str());
}

void CVelmora::TagJump(CScriptBlock& block, bool)
{
    // A true result from Jump means the place was not found; the script position is then only
    // logged.
    if (Jump(block.Get("file"), block.Get("label")))
        Log(1, "%s(%d): [%s file=\"%s\" label=\"%s\"] %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(),
            block.Get("file").c_str(), block.Get("label").c_str(), CCharset::Literal("指定された場所は見つかりません。", charset));
}

void CVelmora::TagCall(CScriptBlock& block, bool)
{
    if (Call(block.Get("file"), block.Get("label")))
        Log(1, "%s(%d): [%s file=\"%s\" label=\"%s\"] %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(),
            block.Get("file").c_str(), block.Get("label").c_str(), CCharset::Literal("指定された場所は見つかりません。", charset));
}

void CVelmora::TagReturn(CScriptBlock&, bool)
{
    // A true result means there is no caller left to return to, so the script ends.
    if (Return()) SetStatus(EXIT);
}

void CVelmora::TagExit(CScriptBlock&, bool)
{
    SetStatus(EXIT);
}

void CVelmora::TagStop(CScriptBlock&, bool)
{
    StartPrintedText();
    SetStatus(STOP);
    // Stop ends automode only where automodeStopByStop is set.
    if (automodeStopByStop) SetAutomode(false, false);
}

void CVelmora::TagClickWait(CScriptBlock&, bool)
{
    StartPrintedText();
    SetStatus(CLICK_WAIT);
}

void CVelmora::TagWait(CScriptBlock& block, bool)
{
    int inputMode = AttributeNumber(block, "input");
    // With input 2, skipping drops the wait entirely.
    if (inputMode == 2 && IsSkipping()) return;
    const int scenario = AttributeNumber(block, "scenario");
    // Only one kind of wait is armed, in this order of priority: sound, video, in effects, out
    // effects, time.
    if (block.Has("se")) {
        caret->waitSound = true;
        caret->soundHandle = SeChannel(block.Get("se"));
    } else if (block.Has("video")) {
        caret->waitVideo = true;
        caret->videoLayer = block.Get("video");
    } else if (scenario == 1) {
        StartPrintedText();
        caret->waitInEffects = true;
    } else if (scenario == 2) {
        caret->waitOutEffects = true;
    } else {
        caret->waitUntil = now + static_cast<uint32_t>(AttributeNumber(block, "time"));
        // The sum wraps: now 4294967000 with time 296 gives 0, moved to 1; CheckWaits compares
        // through a signed difference, so the wrapped time still expires.
        if (caret->waitUntil == 0) caret->waitUntil = 1;   // 0 means "no timed wait"
        StartPrintedText();
    }
    // In CLICK_WAIT the interface checks and a click end the wait, and clickEndsWait keeps the
    // click glyph from showing; WAIT skips CheckUserInterface.
    if (inputMode == 1) {
        caret->clickEndsWait = true;
        SetStatus(CLICK_WAIT);
    } else {
        SetStatus(WAIT);
    }
}

void CVelmora::TagTag(CScriptBlock& block, bool restoring)
{
    std::vector<std::string> items = SplitList(block.Get("data"), ",", "\\", charset);
    // The list must be a tag name followed by name/value pairs: "ch,text,A" gives three items and
    // runs ch with text=A; an even count is rejected.
    if (items.size() % 2 == 0) {
        Log(1, "%s(%d): %s", caret->file.c_str(), block.GetLine(), CCharset::Literal("パラメータが不正です。", charset));
        return;
    }
    CScriptBlock issued(items[0], 0);
    for (size_t k = 1; k + 1 < items.size(); k += 2) issued.Set(items[k], items[k + 1]);
    ExecuteTag(issued, restoring);
}

void CVelmora::TagMacroAdd(CScriptBlock& block, bool)
{
    const std::string& file = block.Get("file");
    // Duplicates are ignored, so the first file added keeps its place in the lookup order
    // RunUnknownTag follows.
    for (const std::string& existing : macroFiles)
        if (existing == file) return;
    macroFiles.push_back(file);
}

void CVelmora::TagMacroDel(CScriptBlock& block, bool)
{
    for (auto it = macroFiles.begin(); it != macroFiles.end(); ++it) {
        if (*it == block.Get("file")) {
            macroFiles.erase(it);
            return;
        }
    }
}

void CVelmora::TagLua(CScriptBlock&, bool)
{
    // The body ran when its script was loaded.
}

void CVelmora::TagDebug(CScriptBlock& block, bool)
{
    if (block.Has("mode")) debugMode = AttributeNumber(block, "mode");
    if (block.Has("level")) debugLevel = AttributeNumber(block, "level");
    // The channel is opened whenever the mode is 2 after this tag, even if only the level was
    // given.
    if (debugMode == 2) OpenDebugChannel();
}

void CVelmora::TagDebugPrint(CScriptBlock& block, bool)
{
    Log(AttributeNumber(block, "level"), "%s(%d): %s %s", caret->file.c_str(), block.GetLine(),
        block.GetName().c_str(), block.Get("data").c_str());
}
