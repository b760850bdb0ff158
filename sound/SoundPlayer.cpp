// Playing a decoded sound: whole-buffer and double-buffered streaming, end detection (two
// half-buffers of silence after the end of a stream played once) and the finish callback.
#include "sound/SoundPlayer.h"

#include <cstring>

#include "sound/Decibel.h"

bool CSoundPlayer::Open(const CSoundPtr& source, bool whole)
{
    return OpenWithBufferLength(source, whole, 1000);
}

bool CSoundPlayer::OpenWithBufferLength(const CSoundPtr& source, bool whole, int milliseconds)
{
    // The previous buffer and sound are released first, so a failed open leaves the player closed.
    Close();
    if (!source || !mixer || milliseconds <= 0) return true;
    uint32_t frameBytes = source->GetChannels() * (source->GetBitsPerSample() / 8);
    uint64_t bytesPerSecond = static_cast<uint64_t>(frameBytes) * source->GetSampleRate();
    // Each half holds `milliseconds` of sound, cut down to whole frames. For 22050 Hz mono 16-bit
    // at 333 ms: 44100 * 333 / 1000 = 14685, then 14685 - 14685 % 2 = 14684.
    uint64_t half = bytesPerSecond * static_cast<uint64_t>(milliseconds) / 1000;
    if (frameBytes) half -= half % frameBytes;
    // A whole buffer holds the data plus the loop part, and a stream holds two halves; the size
    // must fit the uint32_t the mixer takes.
    uint64_t size = whole ? static_cast<uint64_t>(source->GetDataSize()) + source->GetLoopPartSize() : 2 * half;
    if (size == 0 || size > UINT32_MAX) return true;
    buffer = mixer->CreateBuffer(source->GetSampleRate(), source->GetBitsPerSample(), source->GetChannels(),
                                 static_cast<uint32_t>(size));
    if (!buffer) return true;
    halfSize = static_cast<uint32_t>(half);
    sound = source;
    wholeInBuffer = whole;
    // A volume and pan set before the open are applied to the new buffer.
    buffer->SetVolume(Decibel::FromVolume(volume));
    buffer->SetPan(Decibel::FromPan(pan));
    return false;
}

void CSoundPlayer::Close()
{
    Stop();
    buffer.reset();
    sound.reset();
    halfSize = 0;
    endCountdown = 0;
}

void CSoundPlayer::FillSilence(unsigned char* area, uint32_t size)
{
    // 8-bit PCM is unsigned, with silence at 128; 16-bit PCM is signed, with silence at 0.
    std::memset(area, buffer->GetBitsPerSample() == 8 ? 128 : 0, size);
}

bool CSoundPlayer::FillFromStart(unsigned char* area, uint32_t size, bool loop)
{
    uint32_t filled = 0;
    for (;;) {
        sound->Rewind();
        int got = sound->Read(area + filled, static_cast<int>(size - filled));
        // A read that gives nothing ends the fill with failure, which also keeps a loop over an
        // empty sound from spinning forever.
        if (got < 1) return true;
        filled += static_cast<uint32_t>(got);
        if (filled >= size) return false;
        if (!loop) {
            FillSilence(area + filled, size - filled);
            // A sound played once that fits into this first fill starts the end countdown here,
            // just as a short read does in UpdateStream.
            endCountdown = 2;
            return false;
        }
    }
}

bool CSoundPlayer::Play(bool loop)
{
    if (!buffer) return true;
    if (state != STOPPED) return false;
    endCountdown = 0;
    uint32_t size = wholeInBuffer ? buffer->GetSize() : halfSize;
    if (FillFromStart(buffer->GetData(), size, loop)) return true;
    buffer->SetCurrentPosition(0);
    // A stream always cycles through its two halves; a whole buffer loops only for a loop.
    buffer->Play(!wholeInBuffer || loop);
    state = loop ? LOOPING : PLAYING_ONCE;
    // The first half has just been filled, so the stream next waits to fill the second.
    fillSecondHalf = true;
    return false;
}

void CSoundPlayer::Update()
{
    if (state == STOPPED || !buffer) return;
    if (!wholeInBuffer) {
        UpdateStream();
    } else if (state == PLAYING_ONCE && !buffer->IsPlaying()) {
        Finish();
    }
}

void CSoundPlayer::UpdateStream()
{
    bool cursorInFirstHalf = buffer->GetCurrentPosition() < halfSize;
    // Wait until the cursor has left the half that is to be filled next.
    if (fillSecondHalf == !cursorInFirstHalf) return;
    unsigned char* area = buffer->GetData() + (fillSecondHalf ? halfSize : 0);
    int got = sound->Read(area, static_cast<int>(halfSize));
    if (got < 0) {
        // A read error stops the player without calling the finish callback.
        Stop();
        return;
    }
    uint32_t filled = static_cast<uint32_t>(got);
    if (filled < halfSize && state == PLAYING_ONCE) {
        FillSilence(area + filled, halfSize - filled);
        // For example, the half with the short read sets 2 and the next fill lowers it to 1. The
        // fill after that reaches 0 and finishes, once the cursor has left the last half that held
        // sound.
        if (endCountdown == 0) {
            endCountdown = 2;
        } else if (--endCountdown == 0) {
            Finish();
            return;
        }
    }
    // A looping stream rewinds and reads until the half is full; if a rewound sound gives nothing,
    // the rest of the half is filled with silence.
    while (filled < halfSize && state == LOOPING) {
        sound->Rewind();
        int more = sound->Read(area + filled, static_cast<int>(halfSize - filled));
        if (more < 1) {
            FillSilence(area + filled, halfSize - filled);
            break;
        }
        filled += static_cast<uint32_t>(more);
    }
    fillSecondHalf = !fillSecondHalf;
}

void CSoundPlayer::Finish()
{
    Stop();
    // The callback is copied before the call, because it may replace or clear finishCallback or
    // destroy this player.
    std::function<void()> callback = finishCallback;
    if (callback) callback();
}

void CSoundPlayer::Stop()
{
    if (state == STOPPED) return;
    state = STOPPED;
    if (buffer) {
        buffer->Stop();
        buffer->SetCurrentPosition(0);
    }
}

void CSoundPlayer::SetVolume(int value)
{
    volume = value;
    if (buffer) buffer->SetVolume(Decibel::FromVolume(value));
}

void CSoundPlayer::SetPan(int value)
{
    pan = value;
    if (buffer) buffer->SetPan(Decibel::FromPan(value));
}
