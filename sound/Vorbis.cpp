// Ogg Vorbis decoding through libvorbisfile, with read, seek, close and tell callbacks over
// the file's bytes in memory (the file may be an archive entry, so no stdio is involved).
#include "sound/Vorbis.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "sound/SoundContinuation.h"

// Wraps OggVorbis_File so that only this file needs the libvorbisfile header.
struct CVorbis::CDecoder {
    OggVorbis_File file;
};

namespace {
size_t ReadMemory(void* out, size_t size, size_t count, void* source)
{
    auto* cursor = static_cast<CVorbis::CCursor*>(source);
    size_t left = cursor->bytes->size() - cursor->readPointer;
    // Works like fread: only whole items are copied, and their count is returned. With size 4,
    // count 10 and 13 bytes left, take is 12 and the result is 3; size 0 returns 0 instead of
    // dividing.
    size_t take = size == 0 ? 0 : std::min(left, size * count) / size * size;
    std::memcpy(out, cursor->bytes->data() + cursor->readPointer, take);
    cursor->readPointer += take;
    return size == 0 ? 0 : take / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int origin)
{
    auto* cursor = static_cast<CVorbis::CCursor*>(source);
    int64_t base = origin == SEEK_SET ? 0
                 : origin == SEEK_CUR ? static_cast<int64_t>(cursor->readPointer)
                 : origin == SEEK_END ? static_cast<int64_t>(cursor->bytes->size())
                                      : -1;
    if (base < 0) return -1;
    int64_t target = base + offset;
    // Seeking exactly to the end is allowed; a target outside the bytes, or an unknown origin,
    // gives -1 and leaves the pointer where it was.
    if (target < 0 || target > static_cast<int64_t>(cursor->bytes->size())) return -1;
    cursor->readPointer = static_cast<size_t>(target);
    return 0;
}

// The bytes belong to CVorbis, so there is nothing to close.
int CloseMemory(void*)
{
    return 0;
}

long TellMemory(void* source)
{
    return static_cast<long>(static_cast<CVorbis::CCursor*>(source)->readPointer);
}

const ov_callbacks memoryCallbacks = {ReadMemory, SeekMemory, CloseMemory, TellMemory};
}

CVorbis::CVorbis() = default;

// Defined here, where CDecoder is complete, as the unique_ptr's deleter requires.
CVorbis::~CVorbis()
{
    Drop();
}

void CVorbis::Drop()
{
    // ov_clear runs only on a decoder that opened, because a decoder is kept only after
    // ov_open_callbacks succeeds.
    if (decoder) ov_clear(&decoder->file);
    decoder.reset();
}

bool CVorbis::StartDecoder()
{
    Drop();
    // The cursor goes back to byte 0, so each start decodes from the beginning.
    cursor.bytes = &bytes;
    cursor.readPointer = 0;
    auto fresh = std::make_unique<CDecoder>();
    if (ov_open_callbacks(&cursor, &fresh->file, nullptr, 0, memoryCallbacks) != 0) return true;
    decoder = std::move(fresh);
    return false;
}

bool CVorbis::Open(const CFilePtr& source)
{
    Drop();
    bytes.clear();
    int64_t size = source ? source->GetSize() : -1;
    if (size <= 0 || source->Seek(0, SEEK_SET) != 0) return true;
    // The whole file is read into memory, and a short read fails the open.
    bytes.resize(static_cast<size_t>(size));
    if (source->Read(bytes.data(), static_cast<uint32_t>(size)) != size || StartDecoder()) {
        bytes.clear();
        return true;
    }
    vorbis_info* info = ov_info(&decoder->file, -1);
    ogg_int64_t samples = ov_pcm_total(&decoder->file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
        Drop();
        bytes.clear();
        return true;
    }
    sampleRate = static_cast<uint32_t>(info->rate);
    channels = static_cast<uint16_t>(info->channels);
    // Output is 16-bit, so each sample frame takes channels * 2 bytes: 44100 stereo samples give
    // 176400 bytes. A negative total counts as 0, and the size is capped at INT32_MAX.
    int64_t total = std::max<int64_t>(0, samples) * channels * 2;
    dataSize = static_cast<uint32_t>(std::min<int64_t>(total, INT32_MAX));
    file = source;
    return false;
}

int CVorbis::Read(void* destination, int size)
{
    if (!decoder) return -1;
    char* out = static_cast<char*>(destination);
    int done = 0;
    int section = 0;
    while (done < size) {
        long got = ov_read(&decoder->file, out + done, size - done, 0, 2, 1, &section);
        if (got > 0) {
            done += static_cast<int>(got);
        } else if (got == OV_HOLE) {
            continue;  // a damaged page: skip it and go on with the next good one
        } else if (got == 0) {
            // At the end of the stream, the rest of the request goes to
            // SoundContinuation::ContinueWith with the file, and whatever it writes is added.
            return done + SoundContinuation::ContinueWith(*this, file, out + done, size - done);
        } else {
            break;  // any other decoding error ends delivery with what was decoded
        }
    }
    return done;
}

void CVorbis::Rewind()
{
    if (bytes.empty()) return;
    // Rewinding restarts the decoder from the first byte; if that fails, no decoder is left and
    // Read returns -1.
    StartDecoder();
}

uint32_t CVorbis::GetLoopPartSize()
{
    // -1 marks a size not yet measured, so it is measured once and then cached.
    if (loopPartSize < 0) loopPartSize = SoundContinuation::MeasureLoopPart<CVorbis>(file.get());
    return static_cast<uint32_t>(loopPartSize);
}
