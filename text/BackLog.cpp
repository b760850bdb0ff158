// CBackLog's store: taking a page from a message layer at its page end (its extent, fonts,
// tags and annotation), dropping the oldest beyond the limit, and saving and loading pages
// with their fonts, tags and the page-turn effect lists.
#include "text/BackLog.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "display/ILayer.h"
#include "display/Quad.h"
#include "save/Serializer.h"

namespace {
enum TAG_KEY { TAG_LINE = 2, TAG_NAME = 3, TAG_ATTRIBUTES = 4 };
enum PAGE_KEY { PAGE_LEFT = 0, PAGE_TOP = 1, PAGE_RIGHT = 2, PAGE_BOTTOM = 3, PAGE_ANNOTATION = 4 };
enum KEY { KEY_FONTS = 1, KEY_TAGS = 2, KEY_EFFECTS = 3, KEY_PAGES = 7 };

bool IsFontTag(const std::string& name)
{
    return name == "font" || name == "/font" || name == "fontinit";
}

// How many entries of the stack before the page its tags pop: the /font tags that close no
// font of the page itself.
size_t PoppedBeforePage(const CBackLog::CTags& tags)
{
    size_t popped = 0, open = 0;
    for (const CBackLog::CTag& tag : tags) {
        if (tag.name == "font") ++open;
        else if (tag.name == "/font" && open > 0) --open;
        else if (tag.name == "/font") ++popped;
    }
    return popped;
}

// The box around every glyph the layer shows, through the layer's own transformation.
CBoundingBox ShownBounds(CTextLayer& layer, bool& empty)
{
    layer.UpdateLayout();
    std::vector<CQuad> quads;
    CMatrix2D m;
    layer.ApplyLocalTransform(m);
    for (const auto& line : layer.GetLines()) {
        CMatrix2D lm(m);
        line->ApplyLocalTransform(lm);
        for (const auto& block : line->blocks) {
            CMatrix2D bm(lm);
            block->ApplyLocalTransform(bm);
            for (const auto* row : {&block->rubyChars, &block->baseChars}) {
                for (const auto& c : *row) {
                    if (!c->sprite) continue;
                    CMatrix2D cm(bm);
                    c->ApplyLocalTransform(cm);
                    c->sprite->CollectBounds(quads, cm, false);
                }
            }
        }
    }
    CBoundingBox box;
    empty = box.Enclose(quads);
    return box;
}
}

const std::string& CBackLog::CTag::Get(std::string_view key) const
{
    static const std::string none;
    auto found = attributes.find(key);
    return found == attributes.end() ? none : found->second;
}

void CBackLog::CTag::Serialize(CSerializer& serializer) const
{
    serializer.WriteInt(TAG_LINE, line);
    serializer.WriteString(TAG_NAME, name);
    serializer.Write(TAG_ATTRIBUTES, attributes);
}

void CBackLog::CTag::Deserialize(CSerializer& serializer)
{
    serializer.ReadInt(TAG_LINE, line);
    serializer.ReadString(TAG_NAME, name);
    serializer.Read(TAG_ATTRIBUTES, attributes);
}

void CBackLog::CPage::Serialize(CSerializer& serializer) const
{
    // Key 0 is positional: left comes first, the keyed values after it.
    serializer.WriteInt(PAGE_LEFT, left);
    serializer.WriteInt(PAGE_TOP, top);
    serializer.WriteInt(PAGE_RIGHT, right);
    serializer.WriteInt(PAGE_BOTTOM, bottom);
    serializer.WriteString(PAGE_ANNOTATION, annotation);
}

void CBackLog::CPage::Deserialize(CSerializer& serializer)
{
    serializer.ReadInt(PAGE_LEFT, left);
    serializer.ReadInt(PAGE_TOP, top);
    serializer.ReadInt(PAGE_RIGHT, right);
    serializer.ReadInt(PAGE_BOTTOM, bottom);
    serializer.ReadString(PAGE_ANNOTATION, annotation);
}

CBackLog::~CBackLog() = default;

void CBackLog::AddPage(CTextLayer& layer, const CFontStack& fonts, const CTags& tags, bool includeFont,
                       const std::string& annotation)
{
    bool printed = false;
    for (const CTag& tag : tags) printed = printed || tag.name == "print";
    if (!printed) return;
    if (pages.size() >= maxPages) {
        pages.pop_front();
        pageFonts.pop_front();
        pageTags.pop_front();
        if (pageLayer && firstShown > 0) --firstShown;   // page mode stays on its page
    }
    // A bound stack view lays itself out again with the new page in view.
    if (!pageLayer && firstShown >= 0) ReleaseShown();
    CPage page;
    bool empty = true;
    const CBoundingBox box = ShownBounds(layer, empty);
    if (!empty) {
        page.right = static_cast<int32_t>(std::lround(box.maxX - box.minX)) + 1;
        page.bottom = static_cast<int32_t>(std::lround(box.maxY - box.minY)) + 1;
    }
    page.annotation = annotation;
    CFontStack pageFont;
    CTags stored;
    bool annotate = true;
    if (includeFont) {
        stored = tags;
        if (fonts.empty()) {
            annotate = false;
        } else {
            const size_t count = std::min(fonts.size(), PoppedBeforePage(tags) + 1);
            pageFont.assign(fonts.end() - static_cast<std::ptrdiff_t>(count), fonts.end());
        }
    } else {
        for (const CTag& tag : tags)
            if (!IsFontTag(tag.name)) stored.push_back(tag);
    }
    if (annotate && !annotation.empty()) {
        for (CTag& tag : stored)
            if (tag.name == "print") tag.attributes["annotation"] = annotation;
    }
    pages.push_back(std::move(page));
    pageFonts.push_back(std::move(pageFont));
    pageTags.push_back(std::move(stored));
}

void CBackLog::ClearPages()
{
    pages.clear();
    pageFonts.clear();
    pageTags.clear();
}

void CBackLog::Serialize(CSerializer& serializer) const
{
    serializer.Write(KEY_PAGES, pages);
    serializer.Write(KEY_FONTS, pageFonts);
    serializer.Write(KEY_TAGS, pageTags);
    // Effects go through the serializer's extensions (the save data registers the one that
    // writes them), each a pointer to the effect.
    for (int k = 0; k < EFFECT_LISTS; ++k) {
        std::vector<std::any> list;
        for (const CTextLayer::CTweenInfo& effect : effects[k])
            list.emplace_back(const_cast<CTextLayer::CTweenInfo*>(&effect));
        serializer.Write(KEY_EFFECTS + k, list);
    }
}

void CBackLog::Deserialize(CSerializer& serializer)
{
    Close();
    serializer.Read(KEY_PAGES, pages);
    serializer.Read(KEY_FONTS, pageFonts);
    serializer.Read(KEY_TAGS, pageTags);
    // The three lists go together: a short or damaged block keeps only the pages they share.
    const size_t count = std::min({pages.size(), pageFonts.size(), pageTags.size()});
    pages.resize(count);
    pageFonts.resize(count);
    pageTags.resize(count);
    for (int k = 0; k < EFFECT_LISTS; ++k) {
        // A list the block lacks keeps what it holds.
        const uint32_t absent = UINT32_MAX;
        uint32_t size = absent;
        serializer.Read(KEY_EFFECTS + k, size);
        if (size == absent) continue;
        effects[k].clear();
        for (uint32_t i = 0; i < size && !serializer.IsTruncated(); ++i) {
            CTextLayer::CTweenInfo effect;
            serializer.ReadExtension(0, std::any(&effect));
            effects[k].push_back(effect);
        }
    }
}
