// The persistent sound record: the music and effect tags a load must restart.
#include "script/core/SoundRecord.h"

#include "save/Serializer.h"

void CSoundRecord::StartMusic(const CScriptBlock& block, bool loop)
{
    bgmActive = loop;
    if (loop) bgmTag = block;
}

void CSoundRecord::StartEffect(const std::string& id, const CScriptBlock& block, bool loop)
{
    seTags[id] = loop ? block : CScriptBlock();
}

void CSoundRecord::SetEffectAttribute(const std::string& id, const std::string& name, const std::string& value)
{
    auto tag = seTags.find(id);
    if (tag != seTags.end()) tag->second.Set(name, value);
}

void CSoundRecord::ForEachReplayTag(const std::function<void(const CScriptBlock&)>& run) const
{
    if (bgmActive) run(bgmTag);
    // A channel that played once has an empty tag: nothing of it comes back.
    for (const auto& [id, tag] : seTags)
        if (!tag.GetName().empty()) run(tag);
}

void CSoundRecord::Clear()
{
    bgmActive = false;
    bgmTag = CScriptBlock();
    seTags.clear();
}

void CSoundRecord::Serialize(CSerializer& serializer) const
{
    serializer.Write(KEY_SE_TAGS, seTags);
    serializer.WriteBool(KEY_BGM_ACTIVE, bgmActive);
    if (bgmActive) serializer.WriteObject(KEY_BGM_TAG, bgmTag);
}

void CSoundRecord::Deserialize(CSerializer& serializer)
{
    serializer.Read(KEY_SE_TAGS, seTags);
    serializer.ReadBool(KEY_BGM_ACTIVE, bgmActive);
    if (bgmActive) serializer.ReadObject(KEY_BGM_TAG, bgmTag);
}
