// CSnapshot: everything a save slot holds, read whole from a file before any of it touches the
// running game (a damaged file is refused without a trace), and written in one fixed order.
// The save data object fills it from the engine and gives it back on load (SaveData.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "save/ISerializable.h"
#include "script/ScriptBlock.h"
#include "script/core/Caret.h"
#include "script/core/GlyphInfo.h"
#include "script/core/SoundRecord.h"
#include "text/BackLog.h"
#include "text/FontProperty.h"
#include "text/TextLayer.h"

class CVelmoraVariables;

// One text effect, written and read through the serializer extensions (as a std::any holding a
// pointer to it), so it is stored exactly as the extension lays it out.
class CTweenInfoValue : public ISerializable {
public:
    CTweenInfoValue() = default;
    CTweenInfoValue(const CTextLayer::CTweenInfo& info) : info(info) {}
    CTextLayer::CTweenInfo info;

    void Serialize(CSerializer& serializer) const override;
    void Deserialize(CSerializer& serializer) override;
};

// An optional layer reference: whether it is set, and the layer's id path.
class CIconInfo : public ISerializable {
public:
    CIconInfo() = default;
    explicit CIconInfo(const std::string& path) : set(true), path(path) {}
    bool set = false;
    std::string path;

    void Serialize(CSerializer& serializer) const override;
    void Deserialize(CSerializer& serializer) override;
};

struct CSnapshot {
    using CBlocks = std::vector<CScriptBlock>;
    using CEffectLists = std::map<std::string, std::vector<CTweenInfoValue>>;
    // The effect lists in the order the file keeps them: in, out, show, hide.
    enum EFFECT_LIST { IN, OUT, SHOW, HIDE, EFFECT_LISTS };

    CSnapshot();
    ~CSnapshot();

    bool automodeAllowed = false, automode = false;
    // Per message layer, the tree layer shown while automode is on.
    std::map<std::string, CIconInfo> automodeIndicators;
    bool skipAllowed = true, commandSkip = false, controlSkip = false;
    // Offered to the serializer extensions as it stands; none of them takes it.
    const void* keyConfig = nullptr;
    std::vector<std::string> macroFiles;
    bool alreadyReadTracking = true;
    CVelmora::CCaret caret;
    std::vector<CVelmora::CCaret> callStack;
    bool rightClickEnabled = false;
    std::string rightClickFile;
    bool rightClickMode = false;
    int32_t rightClickDepth = 0;
    int32_t autosaveMode = 0;
    int32_t debugMode = 0, debugLevel = 0;
    bool automodeStopByClick = true, automodeStopByStop = true;
    std::vector<std::string> automodeSounds;
    bool skipUnread = false;
    std::string currentMessageLayer;
    std::vector<std::string> messageLayerStack;
    CFontProperty defaultFont;
    CEffectLists effects[EFFECT_LISTS];
    bool hideAllowed = false;
    std::set<std::string> hideLayers;
    std::string backlogLayerName = "backlog";
    bool backlogWrite = true, backlogIncludeFont = true, backlogAllow = false;
    std::set<std::string> backlogHidden;
    // Per message layer, the tree layer shown while the player's backlog is open.
    std::map<std::string, CIconInfo> backlogShownLayers;
    std::map<std::string, CGlyphInfo> glyphs;
    std::map<int32_t, CScriptBlock> keyEvents;
    // Automode in/out, command skip in/out, control skip in/out, hide in/out, backlog in/out,
    // window button, direction change.
    std::array<CScriptBlock, 12> systemEvents;
    // onEnterFrame, onClickWaitIn, onClickWaitOut, onSave, onLoad.
    std::array<std::string, 5> luaHooks;
    std::map<std::string, CBlocks> pageTags;
    std::map<std::string, std::deque<CFontProperty>> pageFontStacks;
    std::map<std::string, CScriptBlock> committedProhibit, pendingProhibit, committedIndent, pendingIndent;
    std::map<std::string, CBlocks> layerTags;
    CSoundRecord sound;
    // Read into `variables`; written from `liveVariables` when set (the engine's own store,
    // which need not be copied for a save).
    std::unique_ptr<CVelmoraVariables> variables;
    const CVelmoraVariables* liveVariables = nullptr;
    std::vector<std::string> messageLayers;
    // Read into `backlog` (empty when the file has none); written from `liveBacklog` only when
    // it is set (a save that keeps the backlog).
    std::shared_ptr<CBackLog> backlog;
    const CBackLog* liveBacklog = nullptr;

    // Writes the values in their fixed order.
    void Write(CSerializer& serializer) const;
    // Reads every value; true when the block ran out before a value was whole (damaged data).
    bool Read(CSerializer& serializer);
};
