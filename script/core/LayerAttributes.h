// Reading layer tag attributes: numbers, colours, the display properties shared by lyprop
// and message layers, and the names of the pointer events.
#pragma once

#include <cstdint>
#include <string>

#include "script/ScriptBlock.h"

class IDisplayObject;

namespace LayerAttributes {
// The suffixes of the setonX / delonX tags; the first six are the pointer events in
// ILayer::EVENT_TYPE order.
inline const char* const EVENT_SUFFIXES[] = {
    "click", "rollover", "rollout", "dragin", "drag", "dragout", "push", "soundfinish",
    "automodein", "automodeout", "commandskipin", "commandskipout", "controlskipin", "controlskipout",
    "hidein", "hideout", "backlogin", "backlogout", "windowbutton", "dirchg",
};
constexpr int POINTER_EVENTS = 6;
// The index of name among EVENT_SUFFIXES, or -1.
int EventIndex(const std::string& name);

// A decimal number as atoi reads it, held within the 32-bit range.
int32_t ToInt(const std::string& text);
// Hexadecimal digits (at most eight, an optional "#" or "0x" first); true when malformed.
bool ParseColor(const std::string& text, uint32_t& color);
// Percent to 16.16 fixed point: 150 gives 1.5.
int32_t PercentToFixed(int32_t percent);
// The attributes present among left, top, alpha, anchorx, anchory, rotate, xscale, yscale,
// reversex, reversey, visible, clip and layermode, in that order, through the setters.
void ApplyDisplayProperties(IDisplayObject& object, const CScriptBlock& block);
}
