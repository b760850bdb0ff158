// The layer command record: which tags built each layer path.
#include "script/core/LayerRecord.h"

void CLayerRecord::Start(const std::string& path, const CScriptBlock& block)
{
    // Assigning a new one-block list drops anything recorded for path before, and operator[]
    // creates the entry when path is new.
    paths[path] = CBlocks{block};
}

void CLayerRecord::Append(const std::string& path, const CScriptBlock& block)
{
    paths[path].push_back(block);
}

void CLayerRecord::MergeProperties(const std::string& path, const CScriptBlock& block)
{
    // operator[] creates an empty list for an unknown path, so the first property change on it is
    // appended as the block itself.
    CBlocks& blocks = paths[path];
    for (CScriptBlock& recorded : blocks) {
        if (recorded.GetName() != "lyprop") continue;
        // Attributes that the new block lacks keep their earlier values in the recorded block.
        for (const auto& [key, value] : block.GetAttributes()) recorded.Set(key, value);
        // Only the first lyprop block takes the merge; any later ones are left as they are.
        return;
    }
    blocks.push_back(block);
}

void CLayerRecord::RemoveTag(const std::string& path, const std::string& tag)
{
    auto entry = paths.find(path);
    // An unknown path is left absent instead of being created empty.
    if (entry == paths.end()) return;
    std::erase_if(entry->second, [&](const CScriptBlock& block) { return block.GetName() == tag; });
}

const CLayerRecord::CBlocks* CLayerRecord::Find(const std::string& path) const
{
    auto it = paths.find(path);
    return it == paths.end() ? nullptr : &it->second;
}
