// SDL audio queue output. The queue is kept short: a frame that would pile up more than a
// quarter second is dropped, and an empty queue is primed with a little silence so the
// uneven frame timing of a desktop does not make it run dry.
#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <vector>

bool CSdlAudioOutput::Open(int frameRate)
{
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return true;
    SDL_AudioSpec want{};
    want.freq = frameRate;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (opened == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return true;
    }
    device = opened;
    rate = frameRate;
    SDL_PauseAudioDevice(device, 0);
    return false;
}

void CSdlAudioOutput::Queue(const int16_t* samples, int frames, int64_t)
{
    if (!device || frames <= 0) return;
    Uint32 queued = GetQueuedBytes();
    if (queued > static_cast<Uint32>(rate)) return;  // a quarter second of 4-byte frames
    if (queued == 0) {
        std::vector<int16_t> silence(static_cast<size_t>(rate / 20) * 2, 0);
        SDL_QueueAudio(device, silence.data(), static_cast<Uint32>(silence.size() * 2));
    }
    SDL_QueueAudio(device, samples, static_cast<Uint32>(frames) * 4);
}

uint32_t CSdlAudioOutput::GetQueuedBytes() const
{
    return device ? SDL_GetQueuedAudioSize(device) : 0;
}

void CSdlAudioOutput::Close()
{
    if (!device) return;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = 0;
}
