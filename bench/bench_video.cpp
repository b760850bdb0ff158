// Video at 1280 x 720 on the software renderer. BM_MjaLayerFrame decodes and shows one new MJA
// frame per engine frame (the stage's update and render); BM_PlainJpegDecode decodes the same
// frames with plain libjpeg-turbo into a buffer; "x_memcpy" is each one's time over a memcpy of
// the frame measured in this run. Times are the thread's processor time, so the ratios hold on
// a loaded machine. BM_MovieSecond plays one second of a 1280 x 720 movie at 30
// pictures a second (60 engine frames: picture, sound mixed, the stage rendered);
// "core_share" is its processor time over the second it lasts (below 0.25: under a quarter of
// one core).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "bench/FrameCopy.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "files/FileFactory.h"
#include "graphics/GdiRenderer.h"
#include "graphics/image/Mja.h"
#include "platform/headless/HeadlessWindow.h"
#include "sound/Mixer.h"
#include "sound/SoundPlayer.h"
#include "sound/movie/Video.h"
#include "tests/support/MemoryFile.h"

namespace {

const int WIDTH = 1280;
const int HEIGHT = 720;
const size_t FRAME_BYTES = size_t(WIDTH) * HEIGHT * 4;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

double CopySeconds()
{
    static const double seconds = MeasureFrameCopy(FRAME_BYTES, ThreadSeconds);
    return seconds;
}

void ReportAgainstCopy(benchmark::State& state, double seconds)
{
    state.counters["x_memcpy"] = seconds / state.iterations() / CopySeconds();
}

// A picture with gradients, stripes and a moving box, as a JPEG of quality 85.
std::string EncodeFrame(int k)
{
    std::vector<uint8_t> rgb(size_t(WIDTH) * HEIGHT * 3);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            uint8_t* p = &rgb[(size_t(y) * WIDTH + x) * 3];
            const bool box = x >= 100 + 40 * k && x < 400 + 40 * k && y >= 200 && y < 500;
            p[0] = box ? 20 : uint8_t(x * 255 / WIDTH);
            p[1] = box ? 200 : uint8_t(y * 255 / HEIGHT);
            p[2] = uint8_t(((x / 16 + y / 16 + k) % 2) * 128 + 64);
        }
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = WIDTH;
    info.image_height = HEIGHT;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[size_t(info.next_scanline) * WIDTH * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string jpeg(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&info);
    free(out);
    return jpeg;
}

const std::vector<std::string>& Frames()
{
    static std::vector<std::string> frames = [] {
        std::vector<std::string> out;
        for (int k = 0; k < 4; ++k) out.push_back(EncodeFrame(k));
        return out;
    }();
    return frames;
}

// 30 frames a second, the four pictures over and over.
std::string MjaFile()
{
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    std::string out = "MJA" + std::string(1, '\0') + le32(30);
    for (int k = 0; k < 64; ++k) out += le32(uint32_t(Frames()[k % 4].size())) + Frames()[k % 4];
    return out;
}

struct CScreen {
    CHeadlessWindow window;
    std::shared_ptr<CGdiRenderer> renderer = std::make_shared<CGdiRenderer>();
    std::unique_ptr<CStage> stage;

    bool Start()
    {
        window.Create(0, 0, WIDTH, HEIGHT, {}, "");
        if (renderer->Init(window)) return true;
        stage = std::make_unique<CStage>(renderer, true, CStage::CSettings(WIDTH, HEIGHT, false));
        return false;
    }
};

void BM_MemcpyFrame(benchmark::State& state)
{
    RunFrameCopies(state, FRAME_BYTES);
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

void BM_MjaLayerFrame(benchmark::State& state)
{
    CScreen screen;
    if (screen.Start()) {
        state.SkipWithError("the software renderer did not start");
        return;
    }
    uint32_t now = 0;
    std::shared_ptr<IGraphicsRenderer> renderer = screen.renderer;
    auto mja = std::make_shared<CMja>([&now] { return now; }, [renderer] { return renderer->CreateSurface(); });
    if (mja->Open(renderer->CreateSurface(), std::make_shared<CMemoryFile>(MjaFile()), true)) {
        state.SkipWithError("the MJA file did not open");
        return;
    }
    std::shared_ptr<ILayer> content = renderer->CreateLayer();
    content->SetSurface(mja->GetSurface());
    auto layer = std::make_shared<CVelmoraLayer>(renderer, CLayerSet::KIND_LAYER, content);
    layer->SetAttachment(mja);
    screen.stage->GetRoot()->Set("movie", layer);
    screen.stage->Flip();
    screen.stage->Update();   // starts the clock
    double seconds = 0;
    for (auto _ : state) {
        now += 34;   // a new frame every engine frame
        const double start = ThreadSeconds();
        screen.stage->Update();
        screen.stage->Render();
        seconds += ThreadSeconds() - start;
    }
    ReportAgainstCopy(state, seconds);
}
BENCHMARK(BM_MjaLayerFrame)->Unit(benchmark::kMillisecond);

void BM_PlainJpegDecode(benchmark::State& state)
{
    std::vector<uint8_t> pixels(FRAME_BYTES);
    size_t k = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::string& jpeg = Frames()[k++ % 4];
        const double start = ThreadSeconds();
        jpeg_decompress_struct info{};
        jpeg_error_mgr error{};
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = &pixels[size_t(info.output_scanline) * WIDTH * 4];
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
        seconds += ThreadSeconds() - start;
    }
    ReportAgainstCopy(state, seconds);
}
BENCHMARK(BM_PlainJpegDecode)->Unit(benchmark::kMillisecond);

void BM_MovieSecond(benchmark::State& state)
{
    CScreen screen;
    if (screen.Start()) {
        state.SkipWithError("the software renderer did not start");
        return;
    }
    CFileFactory files;
    auto mixer = std::make_shared<CMixer>();
    CVideo video(*screen.stage, files, std::make_shared<CSoundPlayerFactory>(mixer));
    const std::string movie = std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/video/pattern720.mp4";
    std::vector<int16_t> sound(2 * 735);
    for (auto _ : state) {
        if (video.Play(movie, 0) != CVideo::PLAYING) {
            state.SkipWithError("the movie did not play");
            return;
        }
        for (int frame = 1; video.IsPlaying() && frame < 120; ++frame) {
            video.Update(static_cast<uint32_t>(frame * 1000 / 60));
            mixer->Mix(sound.data(), 735);
            screen.stage->Render();
        }
    }
    // Processor time per iteration over the one second of movie it plays.
    state.counters["core_share"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MovieSecond)->Unit(benchmark::kMillisecond);

}
