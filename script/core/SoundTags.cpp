// The sound tags: music (splay, sxfade, sstop, sfade, span and their aliases) in the music
// manager, named effect channels (seplay, sestop, sefade, sepan ...) and voices in the effect
// manager, sound-finish events, the per-frame volume synchronisation with s.bgmvol, s.sevol
// and s.segain.<channel>, the wait on an effect and the "get_sound_info" var form.
#include <cstdlib>

#include "base/Charset.h"
#include "files/FileFactory.h"
#include "script/core/Caret.h"
#include "script/core/Velmora.h"
#include "script/variables/Variant.h"
#include "script/variables/VelmoraVariables.h"
#include "sound/SoundLoaders.h"
#include "sound/SoundManager.h"

namespace {

int Number(const CScriptBlock& block, const char* name)
{
    return std::atoi(block.Get(name).c_str());
}

const CVariant* ChannelGain(CVelmoraVariables& variables, const std::string& id)
{
    return variables.Find("s.segain." + id);
}

}

void CVelmora::CreateSound(std::shared_ptr<ISoundPlayerFactory> playerFactory)
{
    // The engine outlives neither its file factory nor the managers made here.
    std::shared_ptr<CFileFactory> fileFactory(const_cast<CFileFactory*>(&files), [](CFileFactory*) {});
    soundPlayerFactory = std::move(playerFactory);
    soundLoaders = CSoundLoaders::CreateDefault(fileFactory);
    ResetSound();
    RegisterSoundTags();
}

void CVelmora::ResetSound()
{
    currentBgm = previousBgm = 0;
    seChannels.clear();
    soundRecord.Clear();
    if (!soundPlayerFactory) return;
    // New managers: every sound of the old ones stops with them.
    bgmManager = std::make_unique<CSoundManager>(soundPlayerFactory, soundLoaders);
    seManager = std::make_unique<CSoundManager>(soundPlayerFactory, soundLoaders);
}

void CVelmora::RegisterSoundTags()
{
    RegisterTag("splay", &CVelmora::TagSPlay);
    RegisterTag("sfadein", &CVelmora::TagSPlay);
    RegisterTag("sstop", &CVelmora::TagSStop);
    RegisterTag("sfadeout", &CVelmora::TagSStop);
    RegisterTag("seplay", &CVelmora::TagSePlay);
    RegisterTag("sefadein", &CVelmora::TagSePlay);
    RegisterTag("sestop", &CVelmora::TagSeStop);
    RegisterTag("sefadeout", &CVelmora::TagSeStop);
    RegisterTag("sxfade", &CVelmora::TagSXFade);
    RegisterTag("sfade", &CVelmora::TagSFade);
    RegisterTag("span", &CVelmora::TagSPan);
    RegisterTag("sefade", &CVelmora::TagSeFade);
    RegisterTag("sepan", &CVelmora::TagSePan);
    RegisterTag("voice", &CVelmora::TagVoice);
    RegisterTag("/voice", &CVelmora::TagVoiceEnd);
    RegisterTag("setonsoundfinish", &CVelmora::TagSetOnSoundFinish);
    RegisterTag("delonsoundfinish", &CVelmora::TagDelOnSoundFinish);
}

void CVelmora::UpdateSound()
{
    if (!bgmManager) return;
    bgmManager->Update();
    seManager->Update();
    const int bgmVolume = GetIntVariable("s.bgmvol"), seVolume = GetIntVariable("s.sevol");
    if (bgmManager->GetMasterVolume() != bgmVolume) bgmManager->SetMasterVolume(bgmVolume);
    if (seManager->GetMasterVolume() != seVolume) seManager->SetMasterVolume(seVolume);
    for (auto it = seChannels.begin(); it != seChannels.end();) {
        if (!seManager->IsPlaying(it->second)) {
            it = seChannels.erase(it);
            continue;
        }
        if (const CVariant* gain = ChannelGain(*variables, it->first)) {
            const int value = gain->ToInt();
            if (seManager->GetVolume(it->second, CSoundManager::CHANNEL_GAIN) != value)
                seManager->SetVolume(it->second, CSoundManager::CHANNEL_GAIN, value);
        }
        ++it;
    }
}

bool CVelmora::StartSound(CSoundManager& manager, int n, const CScriptBlock& block, bool loop)
{
    if (n == 0) {
        Log(1, "%s(%d): [%s file=\"%s\"] %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(),
            block.Get("file").c_str(), CCharset::Literal("指定されたファイルは見つからないか、非対応形式です。", charset));
        return false;
    }
    if (block.Has("gain")) manager.SetVolume(n, CSoundManager::GAIN, Number(block, "gain"));
    if (block.Has("pan")) manager.SetPan(n, Number(block, "pan"));
    if (&manager == seManager.get())
        if (const CVariant* gain = ChannelGain(*variables, block.Get("id")))
            manager.SetVolume(n, CSoundManager::CHANNEL_GAIN, gain->ToInt());
    manager.Play(n, Number(block, "time"), loop);
    return true;
}

void CVelmora::TagSPlay(CScriptBlock& block, bool restoring)
{
    bgmManager->Stop(currentBgm, 0);
    bgmManager->Stop(previousBgm, 0);
    previousBgm = 0;
    currentBgm = bgmManager->Create(block.Get("file"), false);
    const bool loop = !block.Has("loop") || block.Get("loop") != "0";
    if (!StartSound(*bgmManager, currentBgm, block, loop) || restoring) return;
    soundRecord.StartMusic(block, loop);
}

void CVelmora::TagSXFade(CScriptBlock& block, bool restoring)
{
    bgmManager->Stop(previousBgm, 0);
    previousBgm = currentBgm;
    currentBgm = bgmManager->Create(block.Get("file"), false);
    // The old track fades out over the time the new one fades in.
    bgmManager->Stop(previousBgm, Number(block, "time"));
    const bool loop = !block.Has("loop") || block.Get("loop") != "0";
    if (!StartSound(*bgmManager, currentBgm, block, loop) || restoring) return;
    soundRecord.StartMusic(block, loop);
}

void CVelmora::TagSFade(CScriptBlock& block, bool restoring)
{
    bgmManager->SetVolume(currentBgm, CSoundManager::GAIN, Number(block, "gain"), Number(block, "time"));
    if (!restoring) soundRecord.SetMusicAttribute("gain", block.Get("gain"));
}

void CVelmora::TagSPan(CScriptBlock& block, bool restoring)
{
    bgmManager->SetPan(currentBgm, Number(block, "pan"), Number(block, "time"));
    if (!restoring) soundRecord.SetMusicAttribute("pan", block.Get("pan"));
}

void CVelmora::TagSStop(CScriptBlock& block, bool restoring)
{
    bgmManager->Stop(currentBgm, Number(block, "time"));
    if (!restoring) soundRecord.StopMusic();
}

int CVelmora::SeChannel(const std::string& id) const
{
    auto found = seChannels.find(id);
    return found == seChannels.end() ? 0 : found->second;
}

void CVelmora::TagSePlay(CScriptBlock& block, bool restoring)
{
    const std::string& id = block.Get("id");
    if (int old = SeChannel(id)) {
        seManager->Stop(old, 0);
        seChannels.erase(id);
    }
    if (Number(block, "skippable") != 0 && IsSkipping()) return;
    const bool loop = block.Has("loop") && block.Get("loop") != "0";
    // Effects played once are decoded whole; looping ones stream like music.
    const int n = seManager->Create(block.Get("file"), !loop);
    if (!StartSound(*seManager, n, block, loop)) return;
    seChannels[id] = n;
    if (!restoring) soundRecord.StartEffect(id, block, loop);
}

// A voice plays as an effect on its channel (a new voice stops the one before it there) and
// joins the current message layer's page record among its text, where the backlog and a saved
// game find it. A load brings voices back through that record, not here.
void CVelmora::TagVoice(CScriptBlock& block, bool restoring)
{
    if (restoring) return;
    TagSePlay(block, false);
    RecordMessageTag(block, false);
}

void CVelmora::TagVoiceEnd(CScriptBlock& block, bool restoring)
{
    RecordMessageTag(block, restoring);
}

void CVelmora::TagSeStop(CScriptBlock& block, bool restoring)
{
    const std::string& id = block.Get("id");
    const int n = SeChannel(id);
    if (n == 0) return;
    seManager->Stop(n, Number(block, "time"));
    if (!restoring) soundRecord.StopEffect(id);
}

void CVelmora::TagSeFade(CScriptBlock& block, bool restoring)
{
    const std::string& id = block.Get("id");
    const int n = SeChannel(id);
    if (n == 0) return;
    seManager->SetVolume(n, CSoundManager::GAIN, Number(block, "gain"), Number(block, "time"));
    if (!restoring) soundRecord.SetEffectAttribute(id, "gain", block.Get("gain"));
}

void CVelmora::TagSePan(CScriptBlock& block, bool restoring)
{
    const std::string& id = block.Get("id");
    const int n = SeChannel(id);
    if (n == 0) return;
    seManager->SetPan(n, Number(block, "pan"), Number(block, "time"));
    if (!restoring) soundRecord.SetEffectAttribute(id, "pan", block.Get("pan"));
}

// The music without an id, else the effect channel's sound; false when there is none.
bool CVelmora::FindFinishTarget(const CScriptBlock& block, CSoundManager*& manager, int& n)
{
    if (!block.Has("id")) {
        manager = bgmManager.get();
        n = currentBgm;
    } else {
        manager = seManager.get();
        n = SeChannel(block.Get("id"));
    }
    return n != 0;
}

void CVelmora::TagSetOnSoundFinish(CScriptBlock& block, bool)
{
    CSoundManager* manager = nullptr;
    int n = 0;
    if (!FindFinishTarget(block, manager, n)) return;
    CScriptBlock action = block;
    // A label alone stays in the script that set it.
    if (action.Has("label") && !action.Has("file")) action.Set("file", caret->file);
    manager->SetFinishCallback(n, [this, action] { DispatchEvent(0, true, action); });
}

void CVelmora::TagDelOnSoundFinish(CScriptBlock& block, bool)
{
    CSoundManager* manager = nullptr;
    int n = 0;
    if (FindFinishTarget(block, manager, n)) manager->ClearFinishCallback(n);
}

bool CVelmora::IsSoundWaitOver()
{
    return !seManager || seManager->IsPlaying(caret->soundHandle) == 0;
}

// "get_sound_info": with id, that channel's state; without, every channel in id order. Gain
// and pan are given only for a sound that plays.
bool CVelmora::RunSoundVarForm(const CScriptBlock::Attributes& attributes)
{
    auto form = attributes.find("system");
    if (form == attributes.end() || form->second != "get_sound_info") return false;
    auto target = attributes.find("name");
    const std::string name = target == attributes.end() ? std::string() : target->second;
    auto id = attributes.find("id");
    if (id != attributes.end()) {
        StoreSoundInfo(name, SeChannel(id->second));
        return true;
    }
    int count = 0;
    for (const auto& [channel, n] : seChannels) {
        const std::string prefix = name + "." + std::to_string(count++);
        variables->SetString(prefix, channel);
        StoreSoundInfo(prefix, n);
    }
    SetVariable(name + ".size", count);
    return true;
}

void CVelmora::StoreSoundInfo(const std::string& prefix, int n)
{
    const int playing = seManager ? seManager->IsPlaying(n) : 0;
    SetVariable(prefix + ".playing", playing);
    if (playing == 0) return;
    SetVariable(prefix + ".gain", seManager->GetVolume(n, CSoundManager::GAIN));
    SetVariable(prefix + ".pan", seManager->GetPan(n));
}
