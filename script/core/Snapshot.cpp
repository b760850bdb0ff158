// The save slot's values in their fixed order, with the key of each.
#include "script/core/Snapshot.h"

#include <any>

#include "save/ISerializerExtension.h"
#include "save/Serializer.h"
#include "script/variables/VelmoraVariables.h"

void CTweenInfoValue::Serialize(CSerializer& serializer) const
{
    // This is a const method, so the std::any holds a const CTextLayer::CTweenInfo pointer. The
    // first extension that returns true has written the value and ends the loop; when none
    // accepts, nothing is written for this effect.
    const std::any value = &info;
    for (const ISerializerExtensionPtr& extension : GetSerializerExtensions())
        if (extension->Serialize(serializer, value)) return;
}

void CTweenInfoValue::Deserialize(CSerializer& serializer)
{
    // Here the std::any holds a non-const pointer, so the extension fills `info` in place. The
    // first extension that accepts ends the loop; when none does, `info` keeps the value it had.
    const std::any destination = &info;
    for (const ISerializerExtensionPtr& extension : GetSerializerExtensions())
        if (extension->Deserialize(serializer, destination)) return;
}

namespace {
// Keys of the values. The order they are written in is the order of Write below.
enum KEY {
    // The enum and the three tables below use each number only once. The number is what ties a
    // value in the file to its field, so a new value needs a number none of them uses, and an
    // existing number must keep its meaning.
    AUTOMODE_ALLOWED = 1, AUTOMODE = 72, SKIP_ALLOWED = 2, COMMAND_SKIP = 73, CONTROL_SKIP = 74, KEY_CONFIG = 65,
    MACRO_FILES = 36, ALREADY_READ = 71, CARET = 3, CALL_STACK = 4, RCLICK_ENABLED = 6, RCLICK_FILE = 51,
    RCLICK_MODE = 7, RCLICK_DEPTH = 8, AUTOSAVE = 5, DEBUG_MODE = 9, DEBUG_LEVEL = 39, SKIP_UNREAD = 68,
    MESSAGE_LAYER = 11, MESSAGE_STACK = 12, DEFAULT_FONT = 63, BACKLOG_WRITE = 52, GLYPHS = 18, KEY_EVENTS = 56,
    PAGE_TAGS = 24, PAGE_FONTS = 25, COMMITTED_PROHIBIT = 66, PENDING_PROHIBIT = 67, COMMITTED_INDENT = 75,
    PENDING_INDENT = 76, LAYER_TAGS = 26, VARIABLES = 30, MESSAGE_LAYERS = 64, BACKLOG_LAYER = 62,
    BACKLOG_INCLUDE_FONT = 61, BACKLOG_ALLOW = 17, BACKLOG_HIDDEN = 37, BACKLOG_SHOWN = 20, BACKLOG = 31,
    AUTOMODE_INDICATORS = 19, AUTOMODE_STOP_BY_CLICK = 57, AUTOMODE_STOP_BY_STOP = 58, AUTOMODE_SOUNDS = 35,
    HIDE_ALLOWED = 15, HIDE_LAYERS = 16
};
// Indexed by EFFECT_LIST: in 13, out 14, show 59, hide 60.
const int32_t effectKeys[CSnapshot::EFFECT_LISTS] = {13, 14, 59, 60};
// One key per systemEvents slot, in the header's order: the ten in/out events take 40 to 49, the
// window button 77 and the direction change 33. Write and Read index this by systemEvents.size(),
// so its length must stay equal to that array's.
const int32_t systemEventKeys[12] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 77, 33};
// Keys of luaHooks: onEnterFrame 34, onClickWaitIn 38, onClickWaitOut 50, onSave 69, onLoad 70.
const int32_t luaHookKeys[5] = {34, 38, 50, 69, 70};
}

void CIconInfo::Serialize(CSerializer& s) const
{
    // The path is written even when `set` is false.
    s.WriteBool(1, set);
    s.WriteString(2, path);
}

void CIconInfo::Deserialize(CSerializer& s)
{
    s.ReadBool(1, set);
    s.ReadString(2, path);
}

// `variables` and `backlog` are allocated here because Read fills them through a dereference.
CSnapshot::CSnapshot() : variables(std::make_unique<CVelmoraVariables>()), backlog(std::make_shared<CBackLog>()) {}

CSnapshot::~CSnapshot() = default;

void CSnapshot::Write(CSerializer& s) const
{
    s.WriteBool(AUTOMODE_ALLOWED, automodeAllowed);
    s.WriteBool(AUTOMODE, automode);
    s.Write(AUTOMODE_INDICATORS, automodeIndicators);
    s.WriteBool(SKIP_ALLOWED, skipAllowed);
    s.WriteBool(COMMAND_SKIP, commandSkip);
    s.WriteBool(CONTROL_SKIP, controlSkip);
    // The std::any holds a const void*, which the tween extension declines because its any_cast
    // fails. Read has no step for this key.
    s.WriteExtension(KEY_CONFIG, std::any(keyConfig));
    s.Write(MACRO_FILES, macroFiles);
    s.WriteBool(ALREADY_READ, alreadyReadTracking);
    s.WriteObject(CARET, caret);
    s.Write(CALL_STACK, callStack);
    s.WriteBool(RCLICK_ENABLED, rightClickEnabled);
    s.WriteString(RCLICK_FILE, rightClickFile);
    s.WriteBool(RCLICK_MODE, rightClickMode);
    s.WriteInt(RCLICK_DEPTH, rightClickDepth);
    s.WriteInt(AUTOSAVE, autosaveMode);
    s.WriteInt(DEBUG_MODE, debugMode);
    s.WriteInt(DEBUG_LEVEL, debugLevel);
    s.WriteBool(AUTOMODE_STOP_BY_CLICK, automodeStopByClick);
    s.WriteBool(AUTOMODE_STOP_BY_STOP, automodeStopByStop);
    s.Write(AUTOMODE_SOUNDS, automodeSounds);
    s.WriteBool(SKIP_UNREAD, skipUnread);
    s.WriteString(MESSAGE_LAYER, currentMessageLayer);
    s.Write(MESSAGE_STACK, messageLayerStack);
    s.WriteObject(DEFAULT_FONT, defaultFont);
    for (int k = 0; k < EFFECT_LISTS; ++k) s.Write(effectKeys[k], effects[k]);
    s.WriteBool(HIDE_ALLOWED, hideAllowed);
    s.Write(HIDE_LAYERS, hideLayers);
    s.WriteString(BACKLOG_LAYER, backlogLayerName);
    s.WriteBool(BACKLOG_WRITE, backlogWrite);
    s.WriteBool(BACKLOG_INCLUDE_FONT, backlogIncludeFont);
    s.WriteBool(BACKLOG_ALLOW, backlogAllow);
    s.Write(BACKLOG_HIDDEN, backlogHidden);
    s.Write(BACKLOG_SHOWN, backlogShownLayers);
    s.Write(GLYPHS, glyphs);
    s.Write(KEY_EVENTS, keyEvents);
    for (size_t k = 0; k < systemEvents.size(); ++k) s.WriteObject(systemEventKeys[k], systemEvents[k]);
    for (size_t k = 0; k < luaHooks.size(); ++k) s.WriteString(luaHookKeys[k], luaHooks[k]);
    s.Write(PAGE_TAGS, pageTags);
    s.Write(PAGE_FONTS, pageFontStacks);
    s.Write(COMMITTED_PROHIBIT, committedProhibit);
    s.Write(PENDING_PROHIBIT, pendingProhibit);
    s.Write(COMMITTED_INDENT, committedIndent);
    s.Write(PENDING_INDENT, pendingIndent);
    s.Write(LAYER_TAGS, layerTags);
    sound.Serialize(s);
    // When liveVariables is set, the engine's own store is written, so a save need not copy every
    // variable into the snapshot; otherwise the snapshot's own variables are written.
    s.WriteObject(VARIABLES, liveVariables ? *liveVariables : *variables);
    s.Write(MESSAGE_LAYERS, messageLayers);
    // Without liveBacklog the file has no backlog entry.
    if (liveBacklog) s.WriteObject(BACKLOG, *liveBacklog);
}

bool CSnapshot::Read(CSerializer& s)
{
    // Same order as Write, apart from the key configuration, and only into this snapshot. Nothing
    // here touches the running game, so a block found truncated can still be refused whole.
    s.ReadBool(AUTOMODE_ALLOWED, automodeAllowed);
    s.ReadBool(AUTOMODE, automode);
    s.Read(AUTOMODE_INDICATORS, automodeIndicators);
    s.ReadBool(SKIP_ALLOWED, skipAllowed);
    s.ReadBool(COMMAND_SKIP, commandSkip);
    s.ReadBool(CONTROL_SKIP, controlSkip);
    s.Read(MACRO_FILES, macroFiles);
    s.ReadBool(ALREADY_READ, alreadyReadTracking);
    s.ReadObject(CARET, caret);
    s.Read(CALL_STACK, callStack);
    s.ReadBool(RCLICK_ENABLED, rightClickEnabled);
    s.ReadString(RCLICK_FILE, rightClickFile);
    s.ReadBool(RCLICK_MODE, rightClickMode);
    s.ReadInt(RCLICK_DEPTH, rightClickDepth);
    s.ReadInt(AUTOSAVE, autosaveMode);
    s.ReadInt(DEBUG_MODE, debugMode);
    s.ReadInt(DEBUG_LEVEL, debugLevel);
    s.ReadBool(AUTOMODE_STOP_BY_CLICK, automodeStopByClick);
    s.ReadBool(AUTOMODE_STOP_BY_STOP, automodeStopByStop);
    s.Read(AUTOMODE_SOUNDS, automodeSounds);
    s.ReadBool(SKIP_UNREAD, skipUnread);
    s.ReadString(MESSAGE_LAYER, currentMessageLayer);
    s.Read(MESSAGE_STACK, messageLayerStack);
    s.ReadObject(DEFAULT_FONT, defaultFont);
    for (int k = 0; k < EFFECT_LISTS; ++k) s.Read(effectKeys[k], effects[k]);
    s.ReadBool(HIDE_ALLOWED, hideAllowed);
    s.Read(HIDE_LAYERS, hideLayers);
    s.ReadString(BACKLOG_LAYER, backlogLayerName);
    s.ReadBool(BACKLOG_WRITE, backlogWrite);
    s.ReadBool(BACKLOG_INCLUDE_FONT, backlogIncludeFont);
    s.ReadBool(BACKLOG_ALLOW, backlogAllow);
    s.Read(BACKLOG_HIDDEN, backlogHidden);
    s.Read(BACKLOG_SHOWN, backlogShownLayers);
    s.Read(GLYPHS, glyphs);
    s.Read(KEY_EVENTS, keyEvents);
    for (size_t k = 0; k < systemEvents.size(); ++k) s.ReadObject(systemEventKeys[k], systemEvents[k]);
    for (size_t k = 0; k < luaHooks.size(); ++k) s.ReadString(luaHookKeys[k], luaHooks[k]);
    s.Read(PAGE_TAGS, pageTags);
    s.Read(PAGE_FONTS, pageFontStacks);
    s.Read(COMMITTED_PROHIBIT, committedProhibit);
    s.Read(PENDING_PROHIBIT, pendingProhibit);
    s.Read(COMMITTED_INDENT, committedIndent);
    s.Read(PENDING_INDENT, pendingIndent);
    s.Read(LAYER_TAGS, layerTags);
    sound.Deserialize(s);
    s.ReadObject(VARIABLES, *variables);
    s.Read(MESSAGE_LAYERS, messageLayers);
    s.ReadObject(BACKLOG, *backlog);
    // Truncation is checked once, after every value has been read.
    return s.IsTruncated();
}
