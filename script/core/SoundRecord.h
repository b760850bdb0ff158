// CSoundRecord: what a saved game keeps of its sound: the looping music and its tag and the
// tags of the effect channels (voice tags travel with the message layers' page records). The
// sound tags keep it up to date unless they run for a load.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "save/ISerializable.h"
#include "script/ScriptBlock.h"

class CSoundRecord : public ISerializable {
public:
    // Serializer keys. A snapshot holds them among its own values, so Serialize can write
    // straight into the snapshot's block as well as into a nested one.
    enum KEY { KEY_BGM_ACTIVE = 28, KEY_BGM_TAG = 29, KEY_SE_TAGS = 53 };

    // Music: a looping track is recorded with its tag, a track played once clears the record.
    void StartMusic(const CScriptBlock& block, bool loop);
    void StopMusic() { bgmActive = false; }
    // A later gain or pan of the music replaces the value its tag started with.
    void SetMusicAttribute(const std::string& name, const std::string& value) { bgmTag.Set(name, value); }
    bool IsMusicActive() const { return bgmActive; }
    const CScriptBlock& GetMusicTag() const { return bgmTag; }

    // Effects: a looping effect is recorded with its tag, one played once as an empty tag
    // (nothing to restart, but the channel is known).
    void StartEffect(const std::string& id, const CScriptBlock& block, bool loop);
    void StopEffect(const std::string& id) { seTags.erase(id); }
    // Changes the recorded tag of a channel, when the channel has one.
    void SetEffectAttribute(const std::string& id, const std::string& name, const std::string& value);
    const std::map<std::string, CScriptBlock>& GetEffectTags() const { return seTags; }

    // The tags that bring the sound back after a load, in the order they run: the looping
    // music, then every effect channel.
    void ForEachReplayTag(const std::function<void(const CScriptBlock&)>& run) const;
    void Clear();

    // Effect tags (53), then whether music loops (28) and, only when it does, its tag (29).
    void Serialize(CSerializer& serializer) const override;
    void Deserialize(CSerializer& serializer) override;

private:
    bool bgmActive = false;
    CScriptBlock bgmTag;
    std::map<std::string, CScriptBlock> seTags;
};
