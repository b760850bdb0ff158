// The tags that style the current message layer: the default font property, the font stack
// (font, /font, fontinit), line-break prohibition, indentation inside brackets, and the text
// effect lists of scetween.
#include "script/core/LayerAttributes.h"

#include "display/Easing.h"
#include "script/core/MessageAttributes.h"
#include "script/core/MessageState.h"
#include "script/core/Velmora.h"
#include "text/BackLog.h"

// Writes the block's font attributes into the default font only. The font stack and the current
// layer's property stay as they are, and this tag is not recorded, so the change shows only
// through a later fontinit or a font tag on an empty stack.
void CVelmora::TagFontDefault(CScriptBlock& block, bool)
{
    MessageAttributes::ApplyFont(messages->defaultFont, block);
}

void CVelmora::TagFontInit(CScriptBlock& block, bool restoring)
{
    CMessageState& state = *messages;
    // operator[] creates an empty stack the first time a layer name is used.
    CMessageState::CFontStack& stack = state.fontStacks[state.currentName];
    // The stack is left with exactly one entry, the default font. That base entry is the one /font
    // refuses to pop.
    stack.clear();
    stack.push_back(state.defaultFont);
    if (state.current) state.current->SetProperty(state.defaultFont);
    RecordMessageTag(block, restoring);
}

void CVelmora::TagFont(CScriptBlock& block, bool restoring)
{
    CMessageState& state = *messages;
    CMessageState::CFontStack& stack = state.fontStacks[state.currentName];
    // Starts from the top of the stack, or from the default font when the stack is empty.
    CFontProperty property = stack.empty() ? state.defaultFont : stack.back();
    // Only the CTextLayer::CProperty base part is overwritten from the live layer. Settings made
    // on the layer directly carry over, and the rest of the font comes from the stack.
    if (state.current) static_cast<CTextLayer::CProperty&>(property) = state.current->GetProperty();
    MessageAttributes::ApplyFont(property, block);
    if (state.current) state.current->SetProperty(property);
    // With stack="0" the top is replaced instead of pushed. For example, with [default, A], the
    // result is [default, A'], and a later /font returns to the default rather than to A. An empty
    // stack always pushes.
    if (!stack.empty() && block.Has("stack") && block.Get("stack") == "0") stack.back() = property;
    else stack.push_back(property);
    RecordMessageTag(block, restoring);
}

void CVelmora::TagFontEnd(CScriptBlock& block, bool restoring)
{
    CMessageState& state = *messages;
    CMessageState::CFontStack& stack = state.fontStacks[state.currentName];
    // Size 1 is only the base entry. The problem is logged at level 3 and the tag is not recorded.
    if (stack.size() <= 1) return LogMessageProblem(3, block, "対になるfontタグが見つかりません。");
    stack.pop_back();
    // Size was at least 2 before the pop, so back() exists.
    if (state.current) state.current->SetProperty(stack.back());
    RecordMessageTag(block, restoring);
}

void CVelmora::TagProhibit(CScriptBlock& block, bool restoring)
{
    CMessageState& state = *messages;
    if (state.current) {
        const std::vector<std::string> head = MessageAttributes::SplitCharacters(block.Get("head"), charset);
        const std::vector<std::string> foot = MessageAttributes::SplitCharacters(block.Get("foot"), charset);
        // The sets drop duplicate characters.
        state.current->SetProhibit(std::set<std::string>(head.begin(), head.end()),
                                   std::set<std::string>(foot.begin(), foot.end()));
    }
    // The block is kept for the page even when no layer is current.
    state.pages[state.currentName].prohibit = block;
    RecordMessageTag(block, restoring);
}

void CVelmora::TagIndent(CScriptBlock& block, bool restoring)
{
    CMessageState& state = *messages;
    if (state.current) {
        const std::vector<std::string> pair = MessageAttributes::SplitCharacters(block.Get("pair"), charset);
        std::map<std::string, std::string> brackets;
        // Consecutive characters pair as opener and closer: "「」（）" maps 「 to 」 and （ to ）. An odd
        // last character is ignored, and a repeated opener keeps its last closer.
        for (size_t k = 0; k + 1 < pair.size(); k += 2) brackets[pair[k]] = pair[k + 1];
        // Nesting is on unless the attribute is absent or exactly "0".
        const bool nest = block.Has("nest") && block.Get("nest") != "0";
        state.current->SetIndent(brackets, LayerAttributes::ToInt(block.Get("range")), nest);
    }
    state.pages[state.currentName].indent = block;
    RecordMessageTag(block, restoring);
}

void CVelmora::TagSceTween(CScriptBlock& block, bool)
{
    CMessageState& state = *messages;
    const std::string& type = block.Get("type");
    CMessageState::CEffectList* list = nullptr;
    // The layer lists are tried first, so a type both lookups know goes to the layer. An unknown
    // type returns without effect, and this tag is never recorded.
    int index = MessageAttributes::LayerListIndex(type);
    if (index >= 0) {
        list = &state.effects[state.currentName].lists[index];
    } else if ((index = MessageAttributes::BacklogListIndex(type)) >= 0) {
        list = &backlog->EffectList(static_cast<CBackLog::EFFECT_LIST>(index));
    }
    if (!list) return;
    const std::string& mode = block.Get("mode");
    if (mode == "init") list->clear();
    else if (mode == "add") list->push_back(MessageAttributes::ParseEffect(block));
}
