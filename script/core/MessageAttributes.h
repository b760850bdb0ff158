// Reading message tag attributes: strings cut into characters, the names of the effect lists,
// one effect description of scetween, and font attributes onto a property.
#pragma once

#include <string>
#include <vector>

#include "script/ScriptBlock.h"
#include "text/TextLayer.h"

namespace MessageAttributes {
// The characters of text, multi-byte characters whole; a lead byte cut off at the end stands
// alone.
std::vector<std::string> SplitCharacters(const std::string& text, int charset);
// The index of "in", "out", "show", "hide" among a layer's lists, or -1.
int LayerListIndex(const std::string& type);
// The index of "backlog_down_in", "backlog_down_out", "backlog_up_in", "backlog_up_out", or -1.
int BacklogListIndex(const std::string& type);
// The effect that scetween mode="add" describes.
CTextLayer::CTweenInfo ParseEffect(const CScriptBlock& block);
// The property attributes of the block applied to property.
void ApplyFont(CTextLayer::CProperty& property, const CScriptBlock& block);
}
