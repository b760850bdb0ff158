// Sound costs. Mixing: one second of output from 32 playing buffers (mono and stereo, 8 and 16
// bits, resampled and not); the counter "audio_s_per_s" is seconds of sound mixed per second of
// processor time, so its inverse is the share of one core that real-time playback takes.
// Decoding: a 3-minute Ogg Vorbis file (encoded here with libvorbisenc) decoded to PCM by
// CVorbis and by plain libvorbisfile over the same bytes, in the player's one-second reads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include "sound/Mixer.h"
#include "sound/Vorbis.h"
#include "tests/support/MemoryFile.h"

namespace {
// 180 seconds at 44100 Hz gives 7,938,000 frames per channel to encode.
const int OGG_SECONDS = 180;
// 44100 frames times 2 channels times 2 bytes is 176400.
const int READ_SIZE = 176400;  // one second of 44100 Hz 16-bit stereo

// Every run mixes the same 32 voices. They cycle through four rates. Odd indices are stereo, and
// indices 3, 7, 11 and so on are 8-bit. Pan steps by 300, from -4800 for buffer 0 to 4500 for
// buffer 31.
void MixStreams(benchmark::State& state)
{
    CMixer mixer;
    std::vector<std::shared_ptr<CMixerBuffer>> buffers;
    std::mt19937 random(1);
    const uint32_t rates[] = {44100, 22050, 48000, 32000};
    for (int i = 0; i < 32; ++i) {
        uint16_t channels = i % 2 ? 2 : 1;
        uint16_t bits = i % 4 == 3 ? 8 : 16;
        auto buffer = mixer.CreateBuffer(rates[i % 4], bits, channels, 2 * 176400);
        // The buffers are filled with random bytes from a fixed seed, so the samples are noise but
        // the same in every run.
        for (uint32_t b = 0; b < buffer->GetSize(); ++b) buffer->GetData()[b] = static_cast<unsigned char>(random());
        buffer->SetVolume(-600);
        buffer->SetPan(i * 300 - 4800);
        buffer->Play(true);
        buffers.push_back(buffer);
    }
    // The 60 × 735 = 44100 stereo frames written below must fit here, which holds while outputRate
    // is at least 44100.
    std::vector<int16_t> out(CMixer::outputRate * 2);
    for (auto _ : state) {
        // One second in frames of 735, as the frame step mixes it.
        for (int frame = 0; frame < 60; ++frame) mixer.Mix(out.data() + frame * 735 * 2, 735);
        benchmark::DoNotOptimize(out.data());
    }
    // Each iteration is one second of output. As a rate counter, iterations divided by measured
    // time is seconds mixed per second.
    state.counters["audio_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK(MixStreams)->Unit(benchmark::kMillisecond);

// Three minutes of a gliding chord with some noise, stereo, encoded at quality 0.4.
const std::string& OggBytes()
{
    static std::string bytes;
    // The stream is built on the first call only, and every later call returns the cached bytes.
    if (!bytes.empty()) return bytes;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    ogg_page page;
    ogg_packet packet, commentPacket, codePacket;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 2, 44100, 0.4f);
    vorbis_comment_init(&comment);
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, 1);
    // The three header packets are flushed onto their own pages before any audio packet, as an Ogg
    // Vorbis stream begins with them.
    vorbis_analysis_headerout(&dsp, &comment, &packet, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &packet);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    // A page is written out as its header bytes followed by its body bytes.
    auto emit = [&] {
        bytes.append(reinterpret_cast<const char*>(page.header), page.header_len);
        bytes.append(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    while (ogg_stream_flush(&stream, &page)) emit();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    const int chunk = 4096;
    long t = 0;
    bool ended = false;
    while (!ended) {
        // Input goes in whole chunks of 4096 frames. The last chunk ends at frame 7,938,048, which
        // is 48 past the limit.
        if (t < 44100L * OGG_SECONDS) {
            float** in = vorbis_analysis_buffer(&dsp, chunk);
            for (int i = 0; i < chunk; ++i, ++t) {
                double s = t / 44100.0;
                // The left channel is a 220 Hz tone gliding by ±20 Hz, and the right channel is a
                // steady 330 Hz. Amplitude 0.3 plus noise of ±0.05 keeps peaks within 0.35.
                in[0][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * (220 + 20 * std::sin(s)) * s)) + noise(random);
                in[1][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 330 * s)) + noise(random);
            }
            vorbis_analysis_wrote(&dsp, chunk);
        } else {
            // Writing zero frames marks the end of input. Only after this does the encoder emit
            // the end-of-stream page that stops the loop.
            vorbis_analysis_wrote(&dsp, 0);
        }
        // Every finished block is analysed, passed through bitrate management, and turned into
        // packets and then pages, in that order.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    emit();
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

void DecodeOggEngine(benchmark::State& state)
{
    const std::string& bytes = OggBytes();
    std::vector<char> out(READ_SIZE);
    for (auto _ : state) {
        CVorbis vorbis;
        // Each iteration opens a new decoder over a new memory file of the same bytes, so every
        // decode starts from the beginning.
        if (vorbis.Open(std::make_shared<CMemoryFile>(bytes))) state.SkipWithError("the Ogg file does not open");
        int64_t total = 0;
        for (int got; (got = vorbis.Read(out.data(), READ_SIZE)) > 0;) total += got;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(DecodeOggEngine)->Unit(benchmark::kMillisecond);

// Read position into the shared encoded bytes, used by the callbacks below.
struct CPlainCursor {
    const std::string* bytes;
    size_t at;
};

void DecodeOggPlain(benchmark::State& state)
{
    const std::string& bytes = OggBytes();
    ov_callbacks callbacks = {
        [](void* out, size_t size, size_t count, void* source) -> size_t {
            auto* c = static_cast<CPlainCursor*>(source);
            // The request is clamped to the bytes left and rounded down to whole items, as fread
            // does. For example, size 1, count 4096 with 100 bytes left returns 100, and 0 at the
            // end.
            size_t take = std::min(size * count, c->bytes->size() - c->at) / size;
            std::memcpy(out, c->bytes->data() + c->at, take * size);
            c->at += take * size;
            return take;
        },
        [](void* source, ogg_int64_t offset, int origin) -> int {
            auto* c = static_cast<CPlainCursor*>(source);
            // SEEK_END counts from the end of the bytes, and every seek reports success.
            int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? c->at : c->bytes->size();
            c->at = static_cast<size_t>(base + offset);
            return 0;
        },
        nullptr,
        [](void* source) -> long { return static_cast<long>(static_cast<CPlainCursor*>(source)->at); },
    };
    std::vector<char> out(READ_SIZE);
    for (auto _ : state) {
        CPlainCursor cursor{&bytes, 0};
        OggVorbis_File file;
        if (ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks) != 0) state.SkipWithError("libvorbisfile refuses");
        int64_t total = 0;
        int section = 0;
        for (;;) {
            int done = 0;
            long got = 0;
            // The arguments ask for little-endian, 2-byte, signed samples. ov_read may return less
            // than asked, so the loop refills until a full one-second block is read or the stream
            // ends.
            while (done < READ_SIZE && (got = ov_read(&file, out.data() + done, READ_SIZE - done, 0, 2, 1, &section)) > 0)
                done += static_cast<int>(got);
            total += done;
            // A short block means ov_read returned 0 or less, so decoding stops there.
            if (done < READ_SIZE) break;
        }
        ov_clear(&file);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(DecodeOggPlain)->Unit(benchmark::kMillisecond);
}
