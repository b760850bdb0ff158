// The engine's message state: the message layer registry with the current layer and the stack
// of names chgmsg pushes, the default font property and the font stacks, the effect lists of
// scetween, the ruby being collected, the page records that saved games replay, and the
// click-wait glyph settings with the glyph shown now.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "script/ScriptBlock.h"
#include "script/core/GlyphInfo.h"
#include "text/FontProperty.h"
#include "text/LinkableTextLayer.h"

class CVelmoraLayer;
class ILayer;

struct CMessageState {
    // A message layer: its text and, when it stands in the layer tree, the general layer
    // there that holds it (otherwise the stage draws it above the tree).
    struct CLayer {
        std::shared_ptr<CLinkableTextLayer> text;
        std::shared_ptr<CVelmoraLayer> general;
    };
    // The tags that built the current page of a layer, and the last prohibit and indent tags
    // given to it (they outlive page ends).
    struct CPageRecord {
        std::vector<CScriptBlock> tags;
        CScriptBlock prohibit;
        CScriptBlock indent;
    };
    using CFontStack = std::deque<CFontProperty>;
    using CEffectList = std::vector<CTextLayer::CTweenInfo>;
    // The effect lists of a message layer, by EFFECT_LIST (the backlog keeps its own).
    enum EFFECT_LIST { IN, OUT, SHOW, HIDE, LAYER_LISTS };
    struct CEffectLists {
        CEffectList lists[LAYER_LISTS];
    };

    std::map<std::string, CLayer> layers;
    std::string currentName;
    std::shared_ptr<CLinkableTextLayer> current;
    std::vector<std::string> nameStack;

    CFontProperty defaultFont;
    std::map<std::string, CFontStack> fontStacks;
    // What the backlog keeps of each layer's font stack: the stack as it stood at the last
    // page end (the backlog typesets its pages with it).
    std::map<std::string, CFontStack> backlogFontStacks;

    std::map<std::string, CEffectLists> effects;

    bool inRuby = false;
    std::string rubyBase;
    std::string rubyText;

    std::map<std::string, CPageRecord> pages;

    std::map<std::string, CGlyphInfo> glyphs;
    // The glyph shown now ("" for none), whether it follows the text, the text layer that
    // holds it then, and the tree page(s) it was taken from.
    std::string shownGlyph;
    bool shownHoming = false;
    std::weak_ptr<CLinkableTextLayer> glyphHolder;
    std::shared_ptr<ILayer> glyphLayer;
    bool glyphInFore = false;

    // Whether page ends hand their page to the backlog when rp does not say, whether the
    // backlog keeps the page's font tags and fonts, and whether the player may open it.
    bool backlogWrite = true;
    bool backlogIncludeFont = true;
    bool backlogAllow = false;
    // The message layer the player's backlog shows its pages in, also the name the stack view
    // is bound under; per message layer, a tree layer shown while the backlog is open; the
    // tree layers hidden meanwhile.
    std::string backlogLayerName = "backlog";
    std::map<std::string, std::string> backlogShownLayers;
    std::set<std::string> backlogHidden;
    // The layers were made with the stage and nothing has used them yet: the first start keeps
    // them, so the first picture (drawn before the boot script) already holds them.
    bool fresh = false;
};
