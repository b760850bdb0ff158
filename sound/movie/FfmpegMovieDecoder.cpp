// The movie decoder on FFmpeg, built as the movie module (loaded at the first movie): the movie
// is read through a custom I/O context over the engine's file object; packets are sorted into one queue per stream, so pictures and sound can each be
// decoded as far as they are needed; pictures are converted by swscale, sound resampled by
// swresample. This is the only file that includes FFmpeg.
#include "sound/movie/IMovieDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "graphics/Surface.h"

namespace {

constexpr int ioBufferSize = 32768;
// Packets one stream may hold back while the other is looked for; a file that interleaves
// worse than this is damaged, and its surplus is dropped rather than kept without bound.
constexpr size_t maxQueuedPackets = 4096;
// Pictures larger than this are refused: they cannot be shown and would only take memory.
constexpr int maxSide = 16384;

int ReadFromFile(void* opaque, uint8_t* buffer, int size)
{
    uint32_t got = static_cast<CFile*>(opaque)->Read(buffer, static_cast<uint32_t>(size));
    return got ? static_cast<int>(got) : AVERROR_EOF;
}

int64_t SeekInFile(void* opaque, int64_t offset, int whence)
{
    auto* file = static_cast<CFile*>(opaque);
    if (whence == AVSEEK_SIZE) return file->GetSize();
    whence &= ~AVSEEK_FORCE;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    if (file->Seek(offset, whence) != 0) return -1;
    return file->Tell();
}

// A movie is one file: a container that names other files or addresses (playlists, references)
// must not make the engine open them.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

AVCodecContext* OpenCodec(AVStream* stream, const AVCodec* codec)
{
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return nullptr;
    // The engine runs on one thread, and a decoder on one thread gives the same pictures on
    // every run.
    context->thread_count = 1;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0 || avcodec_open2(context, codec, nullptr) < 0)
        avcodec_free_context(&context);
    return context;
}

}

class CFfmpegMovieDecoder final : public IMovieDecoder {
public:
    CFfmpegMovieDecoder() = default;
    ~CFfmpegMovieDecoder() override;
    CFfmpegMovieDecoder(const CFfmpegMovieDecoder&) = delete;
    CFfmpegMovieDecoder& operator=(const CFfmpegMovieDecoder&) = delete;

    bool Open(const CFilePtr& file) override;
    int GetWidth() const override;
    int GetHeight() const override;
    double GetAspect() const override;
    bool HasAudio() const override;
    bool AdvanceVideo(double milliseconds) override;
    bool ConvertPicture(ISurface& target) override;
    bool IsVideoOver(double milliseconds) const override;
    int ReadAudio(uint8_t* out, int size) override;
    bool IsAudioOver(double milliseconds) const override;

private:
    struct CState;
    std::unique_ptr<CState> state;
};

struct CFfmpegMovieDecoder::CState {
    CFilePtr file;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    bool demuxEnded = false;

    struct CStream {
        int index = -1;
        AVCodecContext* codec = nullptr;
        std::deque<AVPacket*> packets;
        bool flushed = false;   // the end was sent to the decoder
        bool ended = false;     // the decoder has given everything
    };
    CStream video, audio;

    // Pictures: the one due (on show) and the next one, decoded ahead to learn its time.
    AVFrame* current = nullptr;
    AVFrame* next = nullptr;
    bool nextReady = false;
    double nextStart = 0, lastStart = 0;
    int64_t firstTimestamp = AV_NOPTS_VALUE;
    double frameDuration = 40;
    bool hasPicture = false;
    SwsContext* scaler = nullptr;

    // Sound: PCM decoded but not yet read.
    AVFrame* audioFrame = nullptr;
    SwrContext* resampler = nullptr;
    std::vector<uint8_t> pcm;
    size_t pcmRead = 0;
    uint64_t bytesDelivered = 0;
    bool resamplerDrained = false;

    ~CState();
    bool ReadPacket();
    AVPacket* NextPacket(CStream& stream);
    bool Decode(CStream& stream, AVFrame* frame);
    bool DecodeNextPicture();
    double StartOf(const AVFrame& frame);
    bool OpenAudio();
    bool DecodeAudio();
};

CFfmpegMovieDecoder::CState::~CState()
{
    for (CStream* stream : {&video, &audio}) {
        for (AVPacket* packet : stream->packets) av_packet_free(&packet);
        avcodec_free_context(&stream->codec);
    }
    av_frame_free(&current);
    av_frame_free(&next);
    av_frame_free(&audioFrame);
    sws_freeContext(scaler);
    swr_free(&resampler);
    avformat_close_input(&format);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
}

// Sorts one packet of the file into its stream's queue; false at the end of the file.
bool CFfmpegMovieDecoder::CState::ReadPacket()
{
    if (demuxEnded) return false;
    AVPacket* packet = av_packet_alloc();
    if (!packet || av_read_frame(format, packet) < 0) {
        av_packet_free(&packet);
        demuxEnded = true;
        return false;
    }
    CStream* stream = packet->stream_index == video.index ? &video : packet->stream_index == audio.index ? &audio : nullptr;
    if (stream && stream->codec && stream->packets.size() < maxQueuedPackets) stream->packets.push_back(packet);
    else av_packet_free(&packet);
    return true;
}

AVPacket* CFfmpegMovieDecoder::CState::NextPacket(CStream& stream)
{
    while (stream.packets.empty())
        if (!ReadPacket()) return nullptr;
    AVPacket* packet = stream.packets.front();
    stream.packets.pop_front();
    return packet;
}

// The next frame of the stream's decoder; false once it has given its last one.
bool CFfmpegMovieDecoder::CState::Decode(CStream& stream, AVFrame* frame)
{
    while (!stream.ended) {
        const int received = avcodec_receive_frame(stream.codec, frame);
        if (received == 0) return true;
        if (received != AVERROR(EAGAIN) || stream.flushed) {
            stream.ended = true;
            break;
        }
        AVPacket* packet = NextPacket(stream);
        // A damaged packet is passed over; the decoder goes on with the next one.
        avcodec_send_packet(stream.codec, packet);
        if (packet) av_packet_free(&packet);
        else stream.flushed = true;
    }
    return false;
}

double CFfmpegMovieDecoder::CState::StartOf(const AVFrame& frame)
{
    const int64_t stamp = frame.best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) return hasPicture || nextReady ? lastStart + frameDuration : 0;
    if (firstTimestamp == AV_NOPTS_VALUE) firstTimestamp = stamp;
    const double start = (stamp - firstTimestamp) * av_q2d(format->streams[video.index]->time_base) * 1000.0;
    // Time never runs backwards: a picture stamped earlier than the one before follows it.
    return std::max(start, lastStart);
}

bool CFfmpegMovieDecoder::CState::DecodeNextPicture()
{
    if (!Decode(video, next)) return false;
    nextStart = StartOf(*next);
    lastStart = nextStart;
    nextReady = true;
    return true;
}

bool CFfmpegMovieDecoder::CState::OpenAudio()
{
    const AVCodec* codec = nullptr;
    audio.index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, video.index, &codec, 0);
    if (audio.index < 0) return true;
    audio.codec = OpenCodec(format->streams[audio.index], codec);
    if (!audio.codec) return true;
    AVChannelLayout input{};
    if (audio.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&input, audio.codec->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&input, &audio.codec->ch_layout) < 0)
        return true;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const int failed = swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, audioRate, &input,
                                           audio.codec->sample_fmt, audio.codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    audioFrame = av_frame_alloc();
    if (failed < 0 || !audioFrame || swr_init(resampler) < 0) {
        avcodec_free_context(&audio.codec);
        return true;
    }
    return false;
}

// Refills the PCM from the next frame of sound (or what the resampler still holds at the end);
// false when nothing is left.
bool CFfmpegMovieDecoder::CState::DecodeAudio()
{
    pcm.clear();
    pcmRead = 0;
    while (pcm.empty()) {
        const bool got = Decode(audio, audioFrame);
        if (!got && resamplerDrained) return false;
        const int input = got ? audioFrame->nb_samples : 0;
        const int room = swr_get_out_samples(resampler, input);
        if (room <= 0) {
            if (!got) resamplerDrained = true;
            continue;
        }
        pcm.resize(static_cast<size_t>(room) * audioFrameBytes);
        uint8_t* out = pcm.data();
        const int made = swr_convert(resampler, &out, room, got ? const_cast<const uint8_t**>(audioFrame->extended_data) : nullptr,
                                     input);
        pcm.resize(made > 0 ? static_cast<size_t>(made) * audioFrameBytes : 0);
        if (!got) resamplerDrained = true;
    }
    return true;
}

CFfmpegMovieDecoder::~CFfmpegMovieDecoder() = default;

bool CFfmpegMovieDecoder::Open(const CFilePtr& file)
{
    // Problems with game data are the engine's to report, not FFmpeg's on standard error.
    av_log_set_level(AV_LOG_QUIET);
    state = std::make_unique<CState>();
    CState& s = *state;
    s.file = file;
    if (!file) return true;
    auto* buffer = static_cast<uint8_t*>(av_malloc(ioBufferSize));
    s.io = buffer ? avio_alloc_context(buffer, ioBufferSize, 0, file.get(), ReadFromFile, nullptr, SeekInFile) : nullptr;
    s.format = avformat_alloc_context();
    if (!s.io || !s.format) {
        if (!s.io) av_free(buffer);
        return true;
    }
    s.format->pb = s.io;
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s.format->io_open = RefuseNestedOpen;
    // On failure the context is freed and the pointer cleared.
    if (avformat_open_input(&s.format, nullptr, nullptr, nullptr) < 0) return true;
    if (avformat_find_stream_info(s.format, nullptr) < 0) return true;
    const AVCodec* codec = nullptr;
    s.video.index = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (s.video.index < 0) return true;
    AVStream* stream = s.format->streams[s.video.index];
    if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0 || stream->codecpar->width > maxSide ||
        stream->codecpar->height > maxSide)
        return true;
    s.video.codec = OpenCodec(stream, codec);
    s.current = av_frame_alloc();
    s.next = av_frame_alloc();
    if (!s.video.codec || !s.current || !s.next) return true;
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) s.frameDuration = 1000.0 / av_q2d(rate);
    s.OpenAudio();
    // A movie without a single picture is no movie.
    if (!s.DecodeNextPicture()) return true;
    return false;
}

int CFfmpegMovieDecoder::GetWidth() const
{
    return state && state->video.codec ? state->video.codec->width : 0;
}

int CFfmpegMovieDecoder::GetHeight() const
{
    return state && state->video.codec ? state->video.codec->height : 0;
}

double CFfmpegMovieDecoder::GetAspect() const
{
    if (!state || !state->video.codec || GetHeight() <= 0) return 1.0;
    AVRational pixel = av_guess_sample_aspect_ratio(state->format, state->format->streams[state->video.index], nullptr);
    const double shape = pixel.num > 0 && pixel.den > 0 ? av_q2d(pixel) : 1.0;
    return GetWidth() * shape / GetHeight();
}

bool CFfmpegMovieDecoder::HasAudio() const
{
    return state && state->audio.codec;
}

bool CFfmpegMovieDecoder::AdvanceVideo(double milliseconds)
{
    if (!state || !state->video.codec) return false;
    CState& s = *state;
    bool changed = false;
    while (s.nextReady && s.nextStart <= milliseconds) {
        std::swap(s.current, s.next);
        s.nextReady = false;
        s.hasPicture = true;
        changed = true;
        s.DecodeNextPicture();
    }
    return changed;
}

bool CFfmpegMovieDecoder::ConvertPicture(ISurface& target)
{
    if (!state || !state->hasPicture) return true;
    CState& s = *state;
    const AVFrame& frame = *s.current;
    const int width = target.GetWidth(), height = target.GetHeight();
    if (frame.width <= 0 || frame.height <= 0 || width <= 0 || height <= 0 || target.GetBytesPerPixel() != 4) return true;
    s.scaler = sws_getCachedContext(s.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width,
                                    height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) return true;
    CSurfaceLock lock(target);
    uint8_t* rows[4] = {target.GetLine(0), nullptr, nullptr, nullptr};
    int pitches[4] = {target.GetPitch(), 0, 0, 0};
    if (!rows[0]) return true;
    sws_scale(s.scaler, frame.data, frame.linesize, 0, frame.height, rows, pitches);
    target.Commit();
    return false;
}

bool CFfmpegMovieDecoder::IsVideoOver(double milliseconds) const
{
    if (!state) return true;
    return !state->nextReady && state->video.ended && milliseconds >= state->lastStart + state->frameDuration;
}

int CFfmpegMovieDecoder::ReadAudio(uint8_t* out, int size)
{
    if (!state || !state->audio.codec || size <= 0) return 0;
    CState& s = *state;
    int given = 0;
    while (given < size) {
        if (s.pcmRead >= s.pcm.size() && !s.DecodeAudio()) break;
        const size_t count = std::min(s.pcm.size() - s.pcmRead, static_cast<size_t>(size - given));
        std::memcpy(out + given, s.pcm.data() + s.pcmRead, count);
        s.pcmRead += count;
        given += static_cast<int>(count);
    }
    s.bytesDelivered += static_cast<uint64_t>(given);
    return given;
}

bool CFfmpegMovieDecoder::IsAudioOver(double milliseconds) const
{
    if (!state || !state->audio.codec) return true;
    if (!state->resamplerDrained || state->pcmRead < state->pcm.size()) return false;
    return milliseconds >= state->bytesDelivered / audioFrameBytes * 1000.0 / audioRate;
}

// The module's one exported symbol (its name is VELMORA_MOVIE_ENTRY).
extern "C" __attribute__((visibility("default"))) IMovieDecoder* VelmoraCreateMovieDecoder1()
{
    return new (std::nothrow) CFfmpegMovieDecoder();
}
