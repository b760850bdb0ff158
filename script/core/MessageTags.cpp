// The tags that write into the current message layer: print (and plain text lines), rt, rp,
// scein and sceout, ruby and /ruby, and the link tags. A full layer keeps what fitted and
// queues a click wait, a page end and the rest.
#include <cstring>

#include "base/Charset.h"
#include "script/core/Caret.h"
#include "script/core/MessageState.h"
#include "script/core/Velmora.h"

namespace {
const char* const TOO_WIDE = "このシナリオブロックは単体で一行に収まらないため無視されます。";
const char* const OVERFLOW = "メッセージレイヤーがあふれました。";
const int PRINT_TOO_WIDE = CTextLayer::PRINT_TOO_WIDE;
const int PRINT_FULL = CTextLayer::PRINT_FULL;
}

void CVelmora::RegisterMessageTags()
{
    static const std::pair<const char*, Handler> messageTags[] = {
        {"print", &CVelmora::TagPrint},         {"rt", &CVelmora::TagRt},
        {"rp", &CVelmora::TagRp},               {"scein", &CVelmora::TagSceInOut},
        {"sceout", &CVelmora::TagSceInOut},     {"fontdefault", &CVelmora::TagFontDefault},
        {"fontinit", &CVelmora::TagFontInit},   {"font", &CVelmora::TagFont},
        {"/font", &CVelmora::TagFontEnd},       {"scetween", &CVelmora::TagSceTween},
        {"prohibit", &CVelmora::TagProhibit},   {"indent", &CVelmora::TagIndent},
        {"ruby", &CVelmora::TagRuby},           {"/ruby", &CVelmora::TagRubyEnd},
        {"link", &CVelmora::TagLink},           {"/link", &CVelmora::TagLinkEnd},
        {"linkreset", &CVelmora::TagLinkEnable}, {"linkenable", &CVelmora::TagLinkEnable},
        {"linkdisable", &CVelmora::TagLinkDisable}, {"chgmsg", &CVelmora::TagChgMsg},
        {"/chgmsg", &CVelmora::TagChgMsgEnd},   {"glyph", &CVelmora::TagGlyph},
    };
    for (const auto& [name, handler] : messageTags) tags[name] = handler;
}

void CVelmora::TagPrint(CScriptBlock& block, bool restoring)
{
    const std::string& text = block.Get("data");
    CMessageState& state = *messages;
    if (state.inRuby) {
        // Kept in the page record too: a replayed /ruby needs its base text again.
        state.rubyBase += text;
        RecordMessageTag(block, restoring);
        return;
    }
    if (!state.current) return;
    const char* stopAt = text.c_str();
    const int result = state.current->Print(text.c_str(), stopAt);
    if (result != PRINT_TOO_WIDE && result != PRINT_FULL) return RecordMessageTag(block, restoring);
    const size_t stop = static_cast<size_t>(stopAt - text.c_str());
    const std::string rest = text.substr(stop);
    Log(2, "%s(%d): %s(%s)", caret->file.c_str(), block.GetLine(), CCharset::Literal(result == PRINT_FULL ? OVERFLOW : TOO_WIDE, charset),
        rest.c_str());
    // What did fit is on the page and goes into its record, so a loaded game shows it again.
    if (stop > 0) {
        CScriptBlock printed = block;
        printed.Set("data", text.substr(0, stop));
        RecordMessageTag(printed, restoring);
    }
    if (result != PRINT_FULL) return;
    CScriptBlock again("print", block.GetLine());
    again.Set("data", rest);
    QueueOverflow(again);
}

void CVelmora::TagRt(CScriptBlock& block, bool restoring)
{
    if (!messages->current) return;
    messages->current->NewLine();
    RecordMessageTag(block, restoring);
}

void CVelmora::TagRp(CScriptBlock& block, bool restoring)
{
    CMessageState& state = *messages;
    if (!restoring) {
        StoreBacklogPage(block);
        std::vector<CScriptBlock>& record = state.pages[state.currentName].tags;
        record.clear();
        state.backlogFontStacks[state.currentName] = state.fontStacks[state.currentName];
        if (state.inRuby) {
            // A ruby open across the page end goes on collecting: the new page's record opens
            // it again, so a loaded game finds the whole ruby on the page it ends on.
            record.emplace_back("ruby", CAttributes{{"text", state.rubyText}}, 0);
            if (!state.rubyBase.empty()) record.emplace_back("print", CAttributes{{"data", state.rubyBase}}, 0);
        }
    }
    if (!state.current) return;
    if (IsSkipping()) state.current->Clear();
    else state.current->Clear(state.effects[state.currentName].lists[CMessageState::OUT]);
}

void CVelmora::TagSceInOut(CScriptBlock& block, bool restoring)
{
    CMessageState& state = *messages;
    if (!state.current) return;
    const bool in = block.GetName() == "scein";
    state.current->FinishEffects();
    state.current->StartEffects(state.effects[state.currentName].lists[in ? CMessageState::SHOW : CMessageState::HIDE], false);
    RecordMessageTag(block, restoring);
}

void CVelmora::TagRuby(CScriptBlock& block, bool restoring)
{
    CMessageState& state = *messages;
    if (state.inRuby) return LogMessageProblem(1, block, "rubyタグは二重にできません。");
    state.inRuby = true;
    state.rubyBase.clear();
    state.rubyText = block.Get("text");
    RecordMessageTag(block, restoring);
}

void CVelmora::TagRubyEnd(CScriptBlock& block, bool restoring)
{
    CMessageState& state = *messages;
    if (!state.inRuby) return LogMessageProblem(1, block, "対になるrubyタグが見つかりません。");
    if (!state.current) return;
    const int result = state.current->AddBlock(state.rubyBase, state.rubyText);
    if (result == PRINT_FULL) {
        // Still inside ruby: the block goes onto the next page when this tag comes again.
        Log(2, "%s(%d): %s(%s)", caret->file.c_str(), block.GetLine(), CCharset::Literal(OVERFLOW, charset),
            state.rubyBase.c_str());
        QueueOverflow(block);
        return;
    }
    state.inRuby = false;
    if (result == PRINT_TOO_WIDE) {
        Log(2, "%s(%d): %s(%s)", caret->file.c_str(), block.GetLine(), CCharset::Literal(TOO_WIDE, charset),
            state.rubyBase.c_str());
        return;
    }
    RecordMessageTag(block, restoring);
}

void CVelmora::TagLink(CScriptBlock& original, bool restoring)
{
    if (!messages->current) return;
    CScriptBlock block = original;
    if (!block.Has("file")) block.Set("file", caret->file);
    const bool penetration = block.Has("penetration") && block.Get("penetration") != "0";
    messages->current->BeginLink(MakeEventAction(0, penetration, block));
    // Recorded with its file, so a loaded game's link goes where this one does.
    RecordMessageTag(block, restoring);
}

void CVelmora::TagLinkEnd(CScriptBlock& block, bool restoring)
{
    if (!messages->current) return;
    messages->current->EndLink();
    RecordMessageTag(block, restoring);
}

void CVelmora::TagLinkEnable(CScriptBlock&, bool)
{
    if (messages->current) messages->current->EnableLinks();
}

void CVelmora::TagLinkDisable(CScriptBlock&, bool)
{
    if (messages->current) messages->current->DisableLinks();
}
