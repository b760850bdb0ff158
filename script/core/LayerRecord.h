// CLayerRecord: per layer path, the tag blocks that made and changed the layer, in order, so
// that a saved game can rebuild its layers by running them again.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "script/ScriptBlock.h"

class CLayerRecord {
public:
    using CBlocks = std::vector<CScriptBlock>;

    // The block becomes the only entry of path (a layer made anew).
    void Start(const std::string& path, const CScriptBlock& block);
    void Append(const std::string& path, const CScriptBlock& block);
    // Property changes fold into the first "lyprop" block of path (a later value of an
    // attribute replaces the earlier one), so repeated moves do not grow the record.
    void MergeProperties(const std::string& path, const CScriptBlock& block);
    void Remove(const std::string& path) { paths.erase(path); }
    // Drops the blocks of one tag from path (the tweens of a layer whose tweens were deleted).
    void RemoveTag(const std::string& path, const std::string& tag);
    void Clear() { paths.clear(); }
    // Null when nothing is recorded for path.
    const CBlocks* Find(const std::string& path) const;
    const std::map<std::string, CBlocks>& GetPaths() const { return paths; }

private:
    std::map<std::string, CBlocks> paths;
};
