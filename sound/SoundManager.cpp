// The sound manager: numbered sounds, their volume factors, fades and pans.
#include "sound/SoundManager.h"

#include <cmath>
#include <vector>

#include "display/Tween.h"
#include "display/TweenRegistry.h"

// Each entry in tweens maps a key to the id RegisterTween returned, and that id is what StopTween
// receives.
CSoundManager::CSoundObject::~CSoundObject()
{
    // A tween outliving its sound would drive a player that is gone.
    for (const auto& [key, id] : tweens) StopTween(id);
}

CSoundManager::CSoundManager(std::shared_ptr<ISoundPlayerFactory> playerFactory, std::shared_ptr<CSoundLoaders> loaders)
    : playerFactory(std::move(playerFactory)), loaders(std::move(loaders))
{
}

CSoundManager::~CSoundManager() = default;

// Returns a raw pointer into the map's unique_ptr; it stays valid until that number is erased, by
// Stop without a fade or by a later Create.
CSoundManager::CSoundObject* CSoundManager::Find(int n) const
{
    auto found = sounds.find(n);
    return found == sounds.end() ? nullptr : found->second.get();
}

int CSoundManager::Create(const std::string& name, bool wholeInBuffer)
{
    // Players that report STOPPED, such as one whose fade-out has ended, are freed here; erase
    // returns the next iterator, so the loop goes on without skipping any entry.
    for (auto it = sounds.begin(); it != sounds.end();) {
        if (it->second->player->GetState() == ISoundPlayer::STOPPED) it = sounds.erase(it);
        else ++it;
    }
    CSoundPtr sound;
    // Failure is either a true return or an empty sound pointer; 0 is never a valid number because
    // nextId starts at 1.
    if (!loaders || loaders->Load(sound, name) || !sound) return 0;
    auto object = std::make_unique<CSoundObject>();
    object->player = playerFactory->Create();
    if (!object->player || object->player->Open(sound, wholeInBuffer)) return 0;
    sounds[nextId] = std::move(object);
    return nextId++;
}

int CSoundManager::Factor(const CSoundObject& object, int key) const
{
    auto found = object.factors.find(key);
    // A key that was never set counts as 1000, the neutral factor, so an unset fade or gain leaves
    // the volume unchanged.
    return found == object.factors.end() ? 1000 : found->second;
}

void CSoundManager::Apply(CSoundObject& object) const
{
    double volume = masterVolume;
    // Each factor is in thousandths. For example, master 1000, GAIN 500 and FADE 250 give 1000 *
    // 500 / 1000 = 500, then 500 * 250 / 1000 = 125.
    for (const auto& [key, factor] : object.factors) volume = volume * factor / 1000.0;
    // Adding 0.5 before floor rounds to the nearest integer, so 124.6 becomes 125.
    object.player->SetVolume(static_cast<int>(std::floor(volume + 0.5)));
}

void CSoundManager::CancelTween(CSoundObject& object, int key)
{
    auto found = object.tweens.find(key);
    if (found == object.tweens.end()) return;
    StopTween(found->second);
    object.tweens.erase(found);
}

void CSoundManager::TweenFactor(CSoundObject& object, int key, int from, int to, int time,
                                std::function<void()> completion)
{
    // The object cancels its tweens when it goes, so the pointer is valid whenever they run.
    CSoundObject* target = &object;
    // Each step of the tween writes its factor and recomputes the whole product, so the other keys
    // and the master volume still apply during the tween.
    auto setter = [this, target, key](int32_t v) {
        target->factors[key] = v;
        Apply(*target);
    };
    auto tween = std::make_unique<TTween<int32_t>>(setter, from, to, time, 0);
    // On completion the key's id is removed from the map, so a later CancelTween for this key
    // finds nothing to stop.
    tween->SetCompletion([target, key, completion = std::move(completion)] {
        target->tweens.erase(key);
        if (completion) completion();
    });
    object.tweens[key] = RegisterTween(std::move(tween));
}

bool CSoundManager::Play(int n, int fadeInTime, bool loop)
{
    CSoundObject* object = Find(n);
    if (!object) return true;
    CancelTween(*object, FADE);
    if (fadeInTime > 0) {
        // The factor is set to 0 and applied before Play, so the first sound heard is already
        // silent; the tween then raises it from 0 to 1000.
        object->factors[FADE] = 0;
        Apply(*object);
        TweenFactor(*object, FADE, 0, 1000, fadeInTime, nullptr);
    } else {
        Apply(*object);
    }
    return object->player->Play(loop);
}

void CSoundManager::Stop(int n, int fadeOutTime)
{
    CSoundObject* object = Find(n);
    if (!object) return;
    CancelTween(*object, FADE);
    // Without a fade the object is erased at once, and its destructor cancels any tweens it still
    // has.
    if (fadeOutTime <= 0) {
        sounds.erase(n);
        return;
    }
    // The completion holds its own player pointer and only stops that player; the object stays in
    // the map until a later Create collects stopped players.
    CSoundPlayerPtr player = object->player;
    // The fade-out starts from the current fade factor, so a stop in the middle of a fade-in goes
    // down from where the fade-in had reached.
    TweenFactor(*object, FADE, Factor(*object, FADE), 0, fadeOutTime, [player] { player->Stop(); });
}

int CSoundManager::IsPlaying(int n) const
{
    const CSoundObject* object = Find(n);
    return object ? object->player->GetState() : 0;
}

bool CSoundManager::IsAnyPlaying() const
{
    for (const auto& [n, object] : sounds)
        if (object->player->GetState() != 0) return true;
    return false;
}

int CSoundManager::GetVolume(int n, int key) const
{
    const CSoundObject* object = Find(n);
    return object ? Factor(*object, key) : -1;
}

void CSoundManager::SetVolume(int n, int key, int value, int time)
{
    CSoundObject* object = Find(n);
    if (!object) return;
    CancelTween(*object, key);
    if (time <= 0) {
        object->factors[key] = value;
        Apply(*object);
    } else {
        TweenFactor(*object, key, Factor(*object, key), value, time, nullptr);
    }
}

int CSoundManager::GetPan(int n) const
{
    const CSoundObject* object = Find(n);
    return object ? object->player->GetPan() : 0;
}

void CSoundManager::SetPan(int n, int value, int time)
{
    CSoundObject* object = Find(n);
    if (!object) return;
    CancelTween(*object, PAN_TWEEN);
    if (time <= 0) {
        object->player->SetPan(value);
        return;
    }
    CSoundObject* target = object;
    CSoundPlayerPtr player = object->player;
    // The pan tween drives the player directly rather than a factor, and it starts from the
    // player's current pan.
    auto tween = std::make_unique<TTween<int32_t>>([player](int32_t v) { player->SetPan(v); }, player->GetPan(),
                                                   value, time, 0);
    tween->SetCompletion([target] { target->tweens.erase(PAN_TWEEN); });
    object->tweens[PAN_TWEEN] = RegisterTween(std::move(tween));
}

void CSoundManager::SetMasterVolume(int value)
{
    masterVolume = value;
    for (auto& [n, object] : sounds) Apply(*object);
}

void CSoundManager::SetFinishCallback(int n, std::function<void()> callback)
{
    if (CSoundObject* object = Find(n)) object->player->SetFinishCallback(std::move(callback));
}

void CSoundManager::ClearFinishCallback(int n)
{
    if (CSoundObject* object = Find(n)) object->player->ClearFinishCallback();
}

void CSoundManager::Update()
{
    // Finish callbacks may stop or create sounds: update a copy of the players.
    std::vector<CSoundPlayerPtr> players;
    for (const auto& [n, object] : sounds) players.push_back(object->player);
    for (const CSoundPlayerPtr& player : players) player->Update();
}
