// The backlog in the engine: the tags writebacklog, backlog and backloglayer, the page end
// handing its page to the backlog, the var forms that list page tags, and the player's
// backlog (opened by its role or a request, paged by roles, left by its role or past the
// newest page).
#include <algorithm>
#include <cstdlib>

#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/image/SurfaceManager.h"
#include "input/IEngineInput.h"
#include "script/core/Caret.h"
#include "script/core/MessageState.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"
#include "sound/SoundManager.h"
#include "text/BackLog.h"

namespace {
// CheckBacklog asks the input about these role numbers. The first leaves the backlog, and the
// other two page it towards older and newer pages.
const int CLOSE_ROLE = 6;
const int OLDER_ROLE = 7;
const int NEWER_ROLE = 8;

// Any value other than an empty one or "0" counts as on, so "1", "yes" and "2" all turn the
// attribute on.
bool On(const CScriptBlock& block, const char* name)
{
    const std::string& value = block.Get(name);
    return !value.empty() && value != "0";
}

// The backlog's tag form keeps the block's name, its attributes in their order, and its script
// line.
CBackLog::CTag ToTag(const CScriptBlock& block)
{
    const CAttributes& attributes = block.GetAttributes();
    return CBackLog::CTag(block.GetName(), {attributes.begin(), attributes.end()}, block.GetLine());
}

// A tag as text: its name, then ",name,value" per attribute, commas in values escaped.
template <class TAttributes> std::string TagText(const std::string& name, const TAttributes& attributes)
{
    // For name "font" with attributes size=24 and face="a,b", the result is
    // "font,size,24,face,a\,b". Only commas inside values are escaped; keys and backslashes are
    // written as they are.
    std::string text = name;
    for (const auto& [key, value] : attributes) {
        text += "," + key + ",";
        for (char c : value) {
            if (c == ',') text += '\\';
            text += c;
        }
    }
    return text;
}

// Duplicates collapse and empty pieces are dropped, so "a,,b,a" gives {a, b} and "" gives an empty
// set.
std::set<std::string> SplitNames(const std::string& list)
{
    std::set<std::string> names;
    size_t start = 0;
    // The loop runs while start <= size so that the piece after the last comma is still taken. A
    // comma that is not found is clamped to size, which leaves start at size + 1 and ends the
    // loop.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) names.insert(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}
}

void CVelmora::RegisterBacklogTags()
{
    RegisterTag("writebacklog", &CVelmora::TagWriteBacklog);
    RegisterTag("backlog", &CVelmora::TagBacklog);
    RegisterTag("backloglayer", &CVelmora::TagBacklogLayer);
}

void CVelmora::ConnectBacklog()
{
    // Each call makes a new, empty backlog, and the three callbacks set below are bound to it.
    backlog = std::make_shared<CBackLog>();
    backlog->SetLayerFactory([this] { return NewTextLayer(); });
    // For each voice tag kept with a page, the backlog gets an action that rebuilds the block and
    // plays it through TagSePlay. When no sound manager exists at the moment the action runs,
    // nothing plays.
    backlog->SetVoiceAction([this](const CBackLog::CTag& tag) -> CLinkableTextLayer::CAction {
        CScriptBlock voice(tag.name, CAttributes(tag.attributes.begin(), tag.attributes.end()), tag.line);
        // Played as the voice tag plays it, without writing it into a page again.
        return [this, voice]() mutable {
            if (seManager) TagSePlay(voice, false);
        };
    });
    // The view area is the screen with the view offset cut from each side. Offsets are rounded to
    // the nearest pixel and clamped at zero. For example, 1280x720 with offsets 40.4 and 0 gives x
    // 40, width 1200 and the full height. Without a stage the area is an empty rect.
    backlog->SetViewArea([this] {
        if (!stage) return CRect();
        const int W = stage->GetRenderer()->GetWidth(), H = stage->GetRenderer()->GetHeight();
        const int x = std::max(0, static_cast<int>(stage->GetViewOffsetX() + 0.5f));
        const int y = std::max(0, static_cast<int>(stage->GetViewOffsetY() + 0.5f));
        return CRect(x, y, W - 2 * x, H - 2 * y);
    });
}

void CVelmora::TagWriteBacklog(CScriptBlock& block, bool)
{
    // Without mode the tag turns writing off.
    messages->backlogWrite = block.Has("mode") && block.Get("mode") != "0";
}

void CVelmora::TagBacklog(CScriptBlock& block, bool)
{
    CMessageState& state = *messages;
    // Any value of allow other than "0" allows the backlog.
    state.backlogAllow = block.Get("allow") != "0";
    if (block.Has("includefont")) state.backlogIncludeFont = block.Get("includefont") != "0";
    if (block.Has("messagelayer")) {
        const std::string& name = block.Get("messagelayer");
        state.backlogLayerName = name;
        // Made now when missing, with the default font like any new message layer; the
        // current layer stays current.
        CLinkableTextLayer* layer = GetOrCreateMessageLayer(name, GENERAL_KEEP);
        // Only a layer that has no font stack yet gets the default font, so naming an existing
        // layer keeps its fonts. The backlog's copy of the stack starts out equal to it.
        if (!state.fontStacks.count(name)) {
            state.fontStacks[name].push_back(state.defaultFont);
            state.backlogFontStacks[name] = state.fontStacks[name];
            if (layer) layer->SetProperty(state.defaultFont);
        }
    }
    // The shown layer is kept per current message layer. A tag without layer removes that entry,
    // so OpenBacklog then shows no extra layer for it.
    if (block.Has("layer")) state.backlogShownLayers[state.currentName] = block.Get("layer");
    else state.backlogShownLayers.erase(state.currentName);
    // hide replaces the whole set rather than adding to it.
    if (block.Has("hide")) state.backlogHidden = SplitNames(block.Get("hide"));
    // Unlike the clear of backloglayer, this clear empties the pages even while some are on show.
    if (On(block, "clear")) backlog->ClearPages();
}

void CVelmora::TagBacklogLayer(CScriptBlock& block, bool)
{
    CMessageState& state = *messages;
    if (block.Has("id")) state.backlogLayerName = block.Get("id");
    if (block.Has("write")) state.backlogWrite = On(block, "write");
    if (block.Has("includefont")) state.backlogIncludeFont = On(block, "includefont");
    // A margin that is not given keeps its current value, so set_margin_top alone changes only the
    // top. atoi reads text that is not a number as 0.
    if (block.Has("set_margin_top") || block.Has("set_margin_middle") || block.Has("set_margin_bottom")) {
        auto margin = [&](const char* name, int32_t now) {
            return block.Has(name) ? std::atoi(block.Get(name).c_str()) : now;
        };
        backlog->SetMargins(margin("set_margin_top", backlog->GetMarginTop()),
                            margin("set_margin_middle", backlog->GetMarginMiddle()),
                            margin("set_margin_bottom", backlog->GetMarginBottom()));
    }
    // bind uses the layer name after this tag's own id has been applied, because id is read first.
    if (block.Has("bind")) BindBacklog(state.backlogLayerName, block.Get("bind"));
    // Pages on show keep their indices: clearing waits until none is shown.
    if (block.Has("clear") && backlog->GetFirstShown() < 0) backlog->ClearPages();
    // Each get_ attribute names the variable that receives the value; only the values asked for
    // are written.
    auto store = [&](const char* name, int value) {
        if (block.Has(name)) SetVariable(block.Get(name), value);
    };
    store("get_page_size", static_cast<int>(backlog->GetPageCount()));
    store("get_displayed_page_min", backlog->GetFirstShown());
    store("get_displayed_page_max", backlog->GetLastShown());
    store("get_scroll_max", backlog->GetScrollLimit());
    // The page fields are read only for an index in range, so page="-1" or a page past the count
    // writes nothing. atoi reads page="x" as 0, the first page.
    if (!block.Has("page")) return;
    const int index = std::atoi(block.Get("page").c_str());
    if (index < 0 || index >= static_cast<int>(backlog->GetPageCount())) return;
    const CBackLog::CPage& page = backlog->GetPages()[static_cast<size_t>(index)];
    if (block.Has("get_page_annotation")) variables->SetString(block.Get("get_page_annotation"), page.annotation);
    store("get_page_offset", page.offset);
}

// Puts the stack view into the tree under `name`, or takes it out ("" or "0").
void CVelmora::BindBacklog(const std::string& name, const std::string& value)
{
    if (!stage) return;
    const std::shared_ptr<CVelmoraLayer>& root = stage->GetRoot();
    if (value.empty() || value == "0") {
        // The tree slot is cleared only while it still holds this holder, so a layer set at that
        // name since then stays. The view is closed either way.
        if (backlogHolder && root->Find(name) == backlogHolder) root->Set(name, nullptr);
        backlogHolder.reset();
        backlog->Close();
        return;
    }
    // A true result from PrepareBind ends the bind with the tree and backlogHolder unchanged.
    if (backlog->PrepareBind()) return;
    auto holder = std::make_shared<CVelmoraLayer>(stage->GetRenderer(), CLayerSet::KIND_OBJECT, backlog,
                                                  stage->GetSurfaceManager());
    // The backlog cannot be copied to a back page: both pages show the one object.
    holder->SetSinglePage(true);
    // Set replaces whatever the tree held at name.
    root->Set(name, holder);
    backlogHolder = holder;
}

void CVelmora::StoreBacklogPage(const CScriptBlock& rp)
{
    CMessageState& state = *messages;
    // The page end's own backlog attribute overrides the writebacklog state for this one page
    // only.
    const bool write = rp.Has("backlog") ? rp.Get("backlog") != "0" : state.backlogWrite;
    // Nothing is stored while no message layer is current.
    if (!write || !state.current) return;
    CBackLog::CTags tags;
    for (const CScriptBlock& block : state.pages[state.currentName].tags) tags.push_back(ToTag(block));
    backlog->AddPage(*state.current, state.backlogFontStacks[state.currentName], tags, state.backlogIncludeFont,
                     variables->GetString("s.backlog.annotation"));
}

bool CVelmora::RunBacklogVarForm(const CScriptBlock::Attributes& attributes)
{
    auto form = attributes.find("system");
    if (form == attributes.end()) return false;
    auto read = [&](const char* name) {
        auto found = attributes.find(name);
        return found == attributes.end() ? std::string() : found->second;
    };
    const std::string target = read("name");
    // allfont counts as on only when it is present and not "0".
    const bool allFont = attributes.find("allfont") != attributes.end() && read("allfont") != "0";
    std::vector<std::string> texts;
    if (form->second == "get_backlog_size") {
        SetVariable(target, static_cast<int>(backlog->GetPageCount()));
        return true;
    } else if (form->second == "get_message_tags") {
        const CMessageState& state = *messages;
        // With allfont, the font entries come first and the tags follow. For example, two fonts
        // and three tags give name.0 to name.4 and name.size 5.
        if (allFont) {
            auto fonts = state.backlogFontStacks.find(state.currentName);
            if (fonts != state.backlogFontStacks.end())
                for (const CFontProperty& font : fonts->second) texts.push_back(FormatTextProperty(font));
        }
        auto page = state.pages.find(state.currentName);
        if (page != state.pages.end())
            for (const CScriptBlock& block : page->second.tags) texts.push_back(TagText(block.GetName(), block.GetAttributes()));
    } else if (form->second == "get_backlog_tags") {
        const int index = std::atoi(read("page").c_str());
        // For a page out of range nothing is written, not even name.size.
        if (index < 0 || index >= static_cast<int>(backlog->GetPageCount())) return true;
        if (allFont)
            for (const CFontProperty& font : backlog->GetPageFonts()[static_cast<size_t>(index)])
                texts.push_back(FormatTextProperty(font));
        for (const CBackLog::CTag& tag : backlog->GetPageTags()[static_cast<size_t>(index)])
            texts.push_back(TagText(tag.name, tag.attributes));
    } else {
        return false;
    }
    // Entries left past the new count by an earlier, longer list stay as they were; name.size
    // tells how many are current.
    for (size_t k = 0; k < texts.size(); ++k) variables->SetString(target + "." + std::to_string(k), texts[k]);
    SetVariable(target + ".size", static_cast<int>(texts.size()));
    return true;
}

bool CVelmora::OpenBacklog()
{
    CMessageState& state = *messages;
    auto entry = state.layers.find(state.backlogLayerName);
    // The backlog does not open when the named message layer does not exist or Open returns true.
    // The status is then left as it was.
    if (entry == state.layers.end() || backlog->Open(entry->second.text)) return false;
    // Each step here is undone by LeaveBacklog: the status is restored, the hidden layers are
    // revealed and the shown layer is hidden again.
    SetStatus(BACKLOG);
    Conceal(state.backlogHidden);
    auto shown = state.backlogShownLayers.find(state.currentName);
    if (shown != state.backlogShownLayers.end() && !shown->second.empty()) SetTreeLayerVisible(shown->second, true);
    return true;
}

void CVelmora::CheckBacklog()
{
    // Each role is asked only when it counts: a query may take a wheel notch.
    bool leave = input && input->IsRoleTriggered(CLOSE_ROLE);
    // Both paging roles are asked only when the close role did not fire. A true result from Scroll
    // also leaves the backlog.
    if (!leave && input) leave = backlog->Scroll(input->IsRoleTriggered(OLDER_ROLE), input->IsRoleTriggered(NEWER_ROLE));
    if (leave) LeaveBacklog();
}

void CVelmora::LeaveBacklog()
{
    CMessageState& state = *messages;
    // The status is restored before the window comes back, which returns the interpreter to the
    // status it had before BACKLOG.
    RestoreStatus();
    Reveal(state.backlogHidden);
    auto shown = state.backlogShownLayers.find(state.currentName);
    if (shown != state.backlogShownLayers.end() && !shown->second.empty()) SetTreeLayerVisible(shown->second, false);
    backlog->Close();
}
