// The message layer registry: layers made by name on first use (with their font chain), placed
// into the layer tree or drawn by the stage above it; the current layer and the name stack of
// chgmsg; the page records; what waits hand to the current layer's text; and the var forms
// that measure it.
#include <memory>

#include "base/Charset.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/image/ImageLoaders.h"
#include "graphics/image/SurfaceManager.h"
#include "script/core/Caret.h"
#include "script/core/MessageState.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"
#include "text/FontRenderer.h"
#include "text/FreeTypeFont.h"
#include "text/RenderedFont.h"
#include "text/SystemFont.h"

namespace {
const char* const BACKLOG_LAYER = "backlog";
}

CLinkableTextLayer* CVelmora::GetOrCreateMessageLayer(const std::string& name, GENERAL_LAYER general)
{
    if (!stage) return nullptr;
    // operator[] makes an empty entry for a new name, and the text layer is made only once per
    // entry and then reused.
    CMessageState::CLayer& entry = messages->layers[name];
    if (!entry.text) entry.text = NewTextLayer();
    // Both GENERAL_REMOVE and GENERAL_PLACE first take out an existing general layer, so PLACE
    // always builds a new one.
    if (general != GENERAL_KEEP && entry.general) {
        // Only the layer this registry put there is taken out; a layer made over it stays.
        if (stage->GetRoot()->Find(name) == entry.general) stage->GetRoot()->Set(name, nullptr);
        entry.general.reset();
    }
    if (general == GENERAL_PLACE) {
        entry.general = std::make_shared<CVelmoraLayer>(stage->GetRenderer(), CLayerSet::KIND_OBJECT, entry.text,
                                                        stage->GetSurfaceManager());
        // The text cannot be copied to a back page: both pages show the one text layer.
        entry.general->SetSinglePage(true);
        stage->GetRoot()->Set(name, entry.general);
        // When Set did not put it at that path, the general layer is dropped and the text is left
        // to the stage to draw above the tree.
        if (stage->GetRoot()->Find(name) != entry.general) entry.general.reset();   // no place for it there
    }
    // The stage's entry is rewritten on every call, GENERAL_KEEP included, with the text and
    // whether it now stands in the tree.
    stage->GetMessageLayers()[name] = {entry.text, entry.general != nullptr};
    // Null only when there is no stage, since NewTextLayer then always yields a layer.
    return entry.text.get();
}

std::shared_ptr<CLinkableTextLayer> CVelmora::NewTextLayer()
{
    if (!stage) return nullptr;
    // The factory belongs to whoever made the engine and outlives it: the fonts only borrow it.
    std::shared_ptr<const CFileFactory> borrowed(&files, [](const CFileFactory*) {});
    std::vector<std::shared_ptr<CFont>> chain = {
        std::make_shared<CFreeTypeFont>(borrowed),
        std::make_shared<CRenderedFont>(borrowed, stage->GetImageLoaders()),
        std::make_shared<CSystemFont>(),
    };
    // Each text layer gets its own font renderer over its own three fonts.
    auto fonts = std::make_shared<CFontRenderer>(std::move(chain), stage->GetRenderer());
    return std::make_shared<CLinkableTextLayer>(fonts, stage->GetRenderer(), charset);
}

void CVelmora::CreateMessageLayers()
{
    GetOrCreateMessageLayer(BACKLOG_LAYER, GENERAL_KEEP);
    GetOrCreateMessageLayer("", GENERAL_KEEP);
    // Marks these layers for ResetMessageLayers, whose first run keeps them.
    messages->fresh = true;
}

// Every message layer goes (with its tweens); the backlog's layer and the default one come back.
void CVelmora::ResetMessageLayers()
{
    TakeDownClickGlyph();
    CMessageState& state = *messages;
    std::map<std::string, CMessageState::CLayer> kept;
    // When fresh, the layers are moved out to be kept and only their charset is renewed; otherwise
    // their tweens stop, each general layer still at its name leaves the tree, the stage registry
    // empties, and kept stays empty so every layer goes.
    if (state.fresh) {
        kept = std::move(state.layers);
        for (auto& [name, entry] : kept) entry.text->SetCharset(charset);
    } else if (stage) {
        stage->StopMessageLayerTweens();
        for (const auto& [name, entry] : state.layers) {
            if (entry.general && stage->GetRoot()->Find(name) == entry.general) stage->GetRoot()->Set(name, nullptr);
        }
        stage->GetMessageLayers().clear();
    }
    // The whole state is replaced, which also clears fresh, so only the first reset keeps the
    // layers.
    state = CMessageState();
    state.layers = std::move(kept);
    state.defaultFont = CTextLayer::CProperty::MakeDefault(charset);
    // The backlog and default layers get a stack holding the default font, the backlog copy
    // matches it, and GetOrCreateMessageLayer makes them again when they were dropped.
    for (const char* name : {BACKLOG_LAYER, ""}) {
        state.fontStacks[name].push_back(state.defaultFont);
        state.backlogFontStacks[name] = state.fontStacks[name];
        if (CLinkableTextLayer* layer = GetOrCreateMessageLayer(name, GENERAL_KEEP)) layer->SetProperty(state.defaultFont);
    }
    // Selecting "" also sets s.current_message_layer.
    SelectMessageLayer("");
}

// Makes the layer current (made when new) and tells the scripts its name.
void CVelmora::SelectMessageLayer(const std::string& name)
{
    messages->currentName = name;
    GetOrCreateMessageLayer(name, GENERAL_KEEP);
    auto entry = messages->layers.find(name);
    // current stays null only when no entry could be made, that is, without a stage.
    messages->current = entry == messages->layers.end() ? nullptr : entry->second.text;
    variables->SetString("s.current_message_layer", name);
}

void CVelmora::RecordMessageTag(const CScriptBlock& block, bool restoring)
{
    // Replays while restoring add nothing, so a loaded page's record is not doubled.
    if (!restoring) messages->pages[messages->currentName].tags.push_back(block);
}

void CVelmora::LogMessageProblem(int level, const CScriptBlock& block, const char* text)
{
    Log(level, "%s(%d): [%s] %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(),
        CCharset::Literal(text, charset));
}

void CVelmora::StartPrintedText()
{
    if (!messages->current) return;
    // A static empty list, so a skip starts no in effects.
    static const CMessageState::CEffectList none;
    const CMessageState::CEffectList& in = messages->effects[messages->currentName].lists[CMessageState::IN];
    messages->current->StartEffects(IsSkipping() ? none : in, true);
}

bool CVelmora::AreInEffectsDone() const
{
    // Having no current layer counts as done.
    return !messages->current || messages->current->IsInEffectDone();
}

bool CVelmora::AreOutEffectsDone() const
{
    return !messages->current || messages->current->IsOutEffectDone();
}

void CVelmora::FinishInEffects()
{
    if (messages->current) messages->current->FinishInEffects();
}

void CVelmora::QueueOverflow(const CScriptBlock& again)
{
    SetVariable("s.overflowed", 1);
    // Queued as @, then rp, then the block again, so the rest is printed after the page end clears
    // the layer.
    EnqueueBlock(CScriptBlock("@", again.GetLine()));
    EnqueueBlock(CScriptBlock("rp", again.GetLine()));
    EnqueueBlock(again);
}

bool CVelmora::RunMessageVarForm(const CScriptBlock::Attributes& attributes)
{
    auto form = attributes.find("system");
    if (form == attributes.end()) return false;
    const bool width = form->second == "get_message_layer_width";
    // false means the form is not one of the two handled here.
    if (!width && form->second != "get_message_layer_height") return false;
    auto name = attributes.find("name");
    // A missing name gives an empty target name.
    const std::string target = name == attributes.end() ? std::string() : name->second;
    CLinkableTextLayer* layer = messages->current.get();
    // Without a current layer the variable is set to 0.
    SetVariable(target, !layer ? 0 : width ? layer->GetTextWidth() : layer->GetTextHeight());
    return true;
}

void CVelmora::TagChgMsg(CScriptBlock& block, bool)
{
    CMessageState& state = *messages;
    // Any stack value other than "0" pushes the current name.
    if (block.Get("stack") != "0") state.nameStack.push_back(state.currentName);
    // Without an id the name is a random number, so a new layer is made.
    const std::string name = block.Has("id") ? block.Get("id") : std::to_string(Random());
    GENERAL_LAYER general = GENERAL_KEEP;
    // Without layered the placement is kept as it is; "0" removes the general layer and any other
    // value places one.
    if (block.Has("layered")) general = block.Get("layered") != "0" ? GENERAL_PLACE : GENERAL_REMOVE;
    GetOrCreateMessageLayer(name, general);
    SelectMessageLayer(name);
    // Only a layer seen for the first time gets the default font stack; a known layer keeps its
    // own.
    if (!state.fontStacks.count(name)) {
        state.fontStacks[name].push_back(state.defaultFont);
        state.backlogFontStacks[name] = state.fontStacks[name];
        if (state.current) state.current->SetProperty(state.defaultFont);
    }
    LogLayerChange(block, name);
    TakeDownClickGlyph();
}

void CVelmora::TagChgMsgEnd(CScriptBlock& block, bool)
{
    CMessageState& state = *messages;
    // An unmatched /chgmsg only logs, and the current layer stays.
    if (state.nameStack.empty()) {
        Log(3, "%s(%d): [%s] %s %s %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(),
            CCharset::Literal("対になるchgmsgタグが見つかりません。現在のメッセージレイヤーは", charset),
            state.currentName.c_str(), CCharset::Literal("です。", charset));
        return;
    }
    // Copied before pop_back, which would invalidate a reference to back().
    const std::string name = state.nameStack.back();
    state.nameStack.pop_back();
    SelectMessageLayer(name);
    LogLayerChange(block, name);
    TakeDownClickGlyph();
}

void CVelmora::LogLayerChange(const CScriptBlock& block, const std::string& name)
{
    Log(3, "%s(%d): [%s] %s %s %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(),
        CCharset::Literal("メッセージレイヤーが", charset), name.c_str(), CCharset::Literal("に変更されました。", charset));
}
