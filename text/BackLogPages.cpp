// CBackLog typesetting and page mode: a page's tags replayed into a text layer from the font
// stack it started with (voice tags becoming links that play their voice again), and paging
// through the stored pages in one message layer with the page-turn effects.
#include "text/BackLog.h"

namespace {
bool Excluded(const CBackLog::CTag& tag)
{
    const std::string& value = tag.Get("exclude_backlog");
    return tag.Has("exclude_backlog") && !value.empty() && value != "0";
}

// The layer's property with the tag's attributes applied (top kept at 0 in the stack view).
CFontProperty Styled(const CTextLayer& layer, const CBackLog::CTag& tag, bool stackMode)
{
    CFontProperty property(layer.GetProperty());
    ApplyTextAttributes(property, tag.attributes);
    if (stackMode) property.top = 0;
    return property;
}

void PopFont(CTextLayer& layer, CBackLog::CFontStack& stack)
{
    if (stack.size() < 2) return;
    stack.pop_back();
    layer.SetProperty(stack.back());
}
}

void CBackLog::RenderPage(CLinkableTextLayer& layer, size_t, const CFontStack& fonts, const CTags& tags, bool stackMode)
{
    CFontStack stack = fonts;
    if (stackMode)
        for (CFontProperty& entry : stack) entry.top = 0;
    if (!stack.empty()) layer.SetProperty(stack.back());
    bool inRuby = false;
    std::string base, ruby;
    for (const CTag& tag : tags) {
        const std::string& name = tag.name;
        if (name == "print") {
            if (inRuby) base += tag.Get("data");
            // A full page shows what fitted; the rest of it stays unshown.
            else if (layer.Print(tag.Get("data").c_str()) == CTextLayer::PRINT_FULL) break;
        } else if (name == "rt") {
            layer.NewLine();
        } else if (name == "font") {
            const CFontProperty property = Styled(layer, tag, stackMode);
            if (!Excluded(tag)) layer.SetProperty(property);
            stack.push_back(property);
        } else if (name == "/font") {
            PopFont(layer, stack);
        } else if (name == "ruby" && !inRuby) {
            inRuby = true;
            base.clear();
            ruby = tag.Get("text");
        } else if (name == "/ruby" && inRuby) {
            inRuby = false;
            if (layer.AddBlock(base, ruby) == CTextLayer::PRINT_FULL) break;
        } else if (name == "voice") {
            const CFontProperty property = Styled(layer, tag, stackMode);
            layer.SetProperty(property);
            stack.push_back(property);
            layer.BeginLink(voiceAction ? voiceAction(tag) : CLinkableTextLayer::CAction());
        } else if (name == "/voice") {
            layer.EndLink();
            PopFont(layer, stack);
        }
    }
    layer.FinishEffects();
}

bool CBackLog::Open(std::shared_ptr<CLinkableTextLayer> layer)
{
    if (!layer || pages.empty()) return true;
    pageLayer = std::move(layer);
    firstShown = static_cast<int32_t>(pages.size()) - 1;
    ShowCurrent(DOWN_IN);
    return false;
}

void CBackLog::ShowCurrent(EFFECT_LIST in)
{
    const size_t index = static_cast<size_t>(firstShown);
    RenderPage(*pageLayer, index, pageFonts[index], pageTags[index], false);
    pageLayer->StartEffects(effects[in], true);
}

bool CBackLog::Scroll(bool older, bool newer)
{
    if (!pageLayer) return false;
    if (older && firstShown > 0) {
        pageLayer->Clear(effects[DOWN_OUT]);
        --firstShown;
        ShowCurrent(DOWN_IN);
        return false;
    }
    if (!newer || older) return false;
    if (firstShown + 1 >= static_cast<int32_t>(pages.size())) return true;
    pageLayer->Clear(effects[UP_OUT]);
    ++firstShown;
    ShowCurrent(UP_IN);
    return false;
}

void CBackLog::Close()
{
    if (pageLayer) {
        pageLayer->Clear(effects[UP_OUT]);
        pageLayer.reset();
        firstShown = -1;
        return;
    }
    ReleaseShown();
}
