// The text input tags: ime types into the current message layer or into an edit field drawn
// over the game (the script waits in WAIT), dialog opens the engine's dialog box (the script
// waits in DIALOG); the results go into scenario variables. Also where the window's typing
// goes, and the slots emptied after an input ends.
#include <cstdlib>

#include "display/Stage.h"
#include "script/core/Caret.h"
#include "script/core/MessageState.h"
#include "script/core/TextInputState.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"
#include "text/Dialog.h"
#include "text/Ime.h"
#include "text/TextEdit.h"
#include "text/TextField.h"

namespace {
// Overlay names of the widgets: 0xFF starts no character of any game charset, so they sort
// after every slider and are drawn over them, and no uidel can name them.
const std::string FIELD_OVERLAY = "\xff" "field";
const std::string DIALOG_OVERLAY = "\xff" "dialog";

// The message layer input and the field go (their overlay with them).
void EmptyInputs(CTextInputState& state, CStage* stage)
{
    state.emptyNext = false;
    if (state.ime) state.ime->Stop();
    state.ime.reset();
    state.field.reset();
    if (stage) stage->GetOverlays().erase(FIELD_OVERLAY);
}
}

void CVelmora::RegisterTextInputTags()
{
    tags["ime"] = &CVelmora::TagIme;
    tags["dialog"] = &CVelmora::TagDialog;
}

CTextInputState& CVelmora::TextInput()
{
    if (!textInput) textInput = std::make_shared<CTextInputState>();
    return *textInput;
}

// The widgets draw with the default message layer's font renderer (each sets its own face).
std::shared_ptr<CFontRenderer> CVelmora::WidgetFonts() const
{
    auto entry = messages->layers.find("");
    if (entry != messages->layers.end() && entry->second.text) return entry->second.text->GetFontRenderer();
    return messages->current ? messages->current->GetFontRenderer() : nullptr;
}

void CVelmora::TagIme(CScriptBlock& block, bool)
{
    CTextInputState& state = TextInput();
    // An input that finished in this frame goes now: the new one must not be emptied with it.
    if (state.emptyNext) EmptyInputs(state, stage.get());
    const std::string name = block.Get("varname");
    auto changed = [this, name](const std::string& text) {
        if (!name.empty()) variables->SetString(name, text);
    };
    auto finished = [this] { TextInput().finished = true; };
    if (block.Get("type") == "field") {
        if (!stage) return;
        if (!state.field) {
            state.field = std::make_shared<CTextField>(stage->GetRenderer(), WidgetFonts(), charset, [this] { return now; });
            stage->GetOverlays()[FIELD_OVERLAY] = state.field;
        }
        state.field->SetChangeCallback(changed);
        state.field->SetFinishCallback(finished);
        auto number = [&block](const char* key) { return static_cast<int32_t>(std::atoi(block.Get(key).c_str())); };
        state.field->Show(number("left"), number("top"), number("width"), number("height"), block.Get("default"));
        changed(state.field->GetText());
    } else {
        if (!state.ime) state.ime = std::make_shared<CIme>();
        state.ime->SetChangeCallback(changed);
        state.ime->SetFinishCallback(finished);
        state.ime->Start(messages->current, block.Get("default"));
    }
    state.finished = false;
    SetStatus(WAIT);
}

void CVelmora::TagDialog(CScriptBlock& block, bool)
{
    CTextInputState& state = TextInput();
    if (!stage || (state.dialog && state.dialog->IsOpen())) return;
    state.dialog = std::make_shared<CDialog>(stage->GetRenderer(), WidgetFonts(), charset, [this] { return now; });
    state.resultName = block.Get("varname");
    state.textName = block.Get("textfield");
    const int limit = std::atoi(block.Get("textfieldsize").c_str());
    state.textLimit = limit > 0 ? static_cast<size_t>(limit) : 0;
    state.dialog->SetResultCallback([this](int result, const std::string& text) {
        CTextInputState& open = TextInput();
        if (!open.resultName.empty()) SetVariable(open.resultName, result);
        if (!open.textName.empty())
            variables->SetString(open.textName, open.textLimit ? CTextEdit(charset).Cut(text, open.textLimit) : text);
        if (caret->status == DIALOG) RestoreStatus();
    });
    state.dialog->Open(block.Get("title"), block.Get("message"), !state.resultName.empty(), !state.textName.empty(),
                       state.textLimit, stage->GetGameWidth(), stage->GetGameHeight());
    stage->GetOverlays()[DIALOG_OVERLAY] = state.dialog;
    SetStatus(DIALOG);
}

ITextInput* CVelmora::GetTextInput()
{
    if (!textInput) return nullptr;
    if (textInput->dialog && textInput->dialog->IsOpen()) return textInput->dialog.get();
    if (textInput->field) return textInput->field.get();
    return textInput->ime.get();
}

bool CVelmora::IsTextInputFinished()
{
    if (!textInput || !textInput->finished) return false;
    textInput->finished = false;
    textInput->emptyNext = true;
    return true;
}

// At the start of a frame: inputs that finished in an earlier frame, and a closed dialog, go.
void CVelmora::UpdateTextInput()
{
    if (!textInput) return;
    CTextInputState& state = *textInput;
    if (state.emptyNext) EmptyInputs(state, stage.get());
    if (state.dialog && !state.dialog->IsOpen()) {
        state.dialog.reset();
        if (stage) stage->GetOverlays().erase(DIALOG_OVERLAY);
    }
}

void CVelmora::CloseDialog()
{
    if (textInput && textInput->dialog) textInput->dialog->Close();
}

// Every input goes, and every overlay object with them.
void CVelmora::ResetTextInput()
{
    if (textInput && textInput->ime) textInput->ime->Stop();
    textInput.reset();
    if (stage) stage->GetOverlays().clear();
}
