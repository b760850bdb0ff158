// Decoding a 1920 x 1080 PNG and JPEG through the engine's decoders (registry, file object,
// rows straight into the surface) beside plain libpng and libjpeg-turbo decoding the same files
// into a buffer with the same output format, alternately in one loop. "x_plain" is the
// decoders' best processor time over the plain decode's (the target is at most 1.05). BM_CacheHit is a surface
// manager Get and Release of a cached picture, also over the plain PNG decode. BM_PeakMemory
// decodes once in a child process and reports the growth of its peak resident memory over the
// picture's own bytes ("x_picture"; 1 means nothing but the picture was held), beside the same
// for the plain decoders.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>
// jpeglib.h needs FILE declared first.
#include <jpeglib.h>
#include <png.h>

#include "files/FileFactory.h"
#include "graphics/GdiRenderer.h"
#include "graphics/MemorySurface.h"
#include "graphics/image/ImageLoaders.h"
#include "graphics/image/Jpg.h"
#include "graphics/image/Png.h"
#include "graphics/image/SurfaceManager.h"

namespace {

const int WIDTH = 1920;
const int HEIGHT = 1080;

// A picture with smooth gradients, hard edges and fine detail, like a game's backgrounds.
std::shared_ptr<CSurface> MakePicture()
{
    auto surface = std::make_shared<CSurface>();
    surface->Create(WIDTH, HEIGHT, ISurface::BITS_24, 0);
    for (int y = 0; y < HEIGHT; ++y) {
        uint8_t* p = surface->GetLine(y);
        for (int x = 0; x < WIDTH; ++x, p += 4) {
            const bool box = (x / 240 + y / 180) % 3 == 0;
            p[0] = static_cast<uint8_t>(box ? 40 : x * 255 / WIDTH);
            p[1] = static_cast<uint8_t>(box ? 200 : y * 255 / HEIGHT);
            p[2] = static_cast<uint8_t>(128 + 100 * std::sin(x * 0.05) * std::cos(y * 0.03));
            p[3] = 255;
        }
    }
    return surface;
}

std::string Folder()
{
    static std::string folder = [] {
        std::string path = (std::filesystem::temp_directory_path() / "velmora-bench-image").string();
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The test files, written once: a PNG by libpng's default filters and a 4:2:0 JPEG at quality 90.
const std::string& PngPath()
{
    static std::string path = [] {
        std::string file = Folder() + "/picture.png";
        std::shared_ptr<CSurface> picture = MakePicture();
        FILE* out = std::fopen(file.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, out);
        png_set_IHDR(png, info, WIDTH, HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        png_set_bgr(png);
        png_write_info(png, info);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        for (int y = 0; y < HEIGHT; ++y) png_write_row(png, picture->GetLine(y));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return file;
    }();
    return path;
}

const std::string& JpgPath()
{
    static std::string path = [] {
        std::string file = Folder() + "/picture.jpg";
        std::shared_ptr<CSurface> picture = MakePicture();
        FILE* out = std::fopen(file.c_str(), "wb");
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, out);
        info.image_width = WIDTH;
        info.image_height = HEIGHT;
        info.input_components = 4;
        info.in_color_space = JCS_EXT_BGRX;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        for (int y = 0; y < HEIGHT; ++y) {
            JSAMPROW row = picture->GetLine(y);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(out);
        return file;
    }();
    return path;
}

// Plain libpng: the same output (blue, green, red, filler) into a new buffer, as each decode
// of the engine fills a new surface.
void PlainPng()
{
    FILE* in = std::fopen(PngPath().c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, in);
    png_read_info(png, info);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_read_update_info(png, info);
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t(WIDTH) * HEIGHT * 4]);
    std::vector<png_bytep> rows(HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) rows[y] = pixels.get() + size_t(y) * WIDTH * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    benchmark::DoNotOptimize(pixels.get());
}

// Plain libjpeg-turbo from the file with the engine's settings, into a new buffer.
void PlainJpg()
{
    FILE* in = std::fopen(JpgPath().c_str(), "rb");
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t(WIDTH) * HEIGHT * 4]);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.get() + size_t(info.output_scanline) * WIDTH * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    benchmark::DoNotOptimize(pixels.get());
}

std::shared_ptr<CImageLoaders> Loaders()
{
    auto loaders = std::make_shared<CImageLoaders>(std::make_shared<CFileFactory>());
    loaders->AddLoader(std::make_shared<CPng>());
    loaders->AddLoader(std::make_shared<CJpg>());
    return loaders;
}

// Processor time of this thread: decoding is single-threaded, and on a shared machine the
// wall clock mostly measures the other processes.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// Best processor time of `run` over a few rounds.
double BestSeconds(const std::function<void()>& run, int rounds)
{
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const double start = ThreadSeconds();
        run();
        best = std::min(best, ThreadSeconds() - start);
    }
    return best;
}

double PlainPngSeconds()
{
    static double seconds = BestSeconds(PlainPng, 15);
    return seconds;
}

// Each iteration decodes the file once plainly and once through the decoders, alternating so
// that both see the same load on a shared machine; "x_plain" is the ratio of their best times.
void RunSideBySide(benchmark::State& state, const std::string& path, void (*plain)())
{
    std::shared_ptr<CImageLoaders> loaders = Loaders();
    auto surface = std::make_shared<CSurface>();
    double bestPlain = 1e9, bestLoader = 1e9;
    for (auto _ : state) {
        bestPlain = std::min(bestPlain, BestSeconds(plain, 1));
        bestLoader = std::min(bestLoader, BestSeconds([&] { benchmark::DoNotOptimize(loaders->LoadNamed(surface, path)); }, 1));
    }
    state.counters["plain_ms"] = bestPlain * 1e3;
    state.counters["loader_ms"] = bestLoader * 1e3;
    state.counters["x_plain"] = bestLoader / bestPlain;
}

void BM_PngDecode(benchmark::State& state)
{
    RunSideBySide(state, PngPath(), PlainPng);
}

void BM_JpgDecode(benchmark::State& state)
{
    RunSideBySide(state, JpgPath(), PlainJpg);
}

// Runs `step` once per iteration and reports its best time over the plain PNG decode's.
void RunAgainst(benchmark::State& state, double reference, const std::function<void()>& step)
{
    double best = 1e9;
    for (auto _ : state) best = std::min(best, BestSeconds(step, 1));
    state.counters["x_plain"] = best / reference;
}

void BM_CacheHit(benchmark::State& state)
{
    CSurfaceManager manager(std::make_shared<CGdiRenderer>(), Loaders(), 64 << 20);
    manager.Release(manager.Get(PngPath()));
    const double reference = PlainPngSeconds();
    RunAgainst(state, reference, [&] {
        std::shared_ptr<ISurface> surface = manager.Get(PngPath());
        benchmark::DoNotOptimize(surface.get());
        manager.Release(surface);
    });
}

// The process's peak resident memory in bytes (VmHWM), or -1.
double PeakResidentBytes()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    double bytes = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %lf kB", &bytes) == 1) {
            bytes *= 1024;
            break;
        }
    std::fclose(status);
    return bytes;
}

// Growth of the peak resident memory while `decode` runs in a child process, in bytes. The
// child first hands freed memory back and resets its peak, and big blocks come straight from
// the system, so every page the decode touches counts.
double PeakGrowth(const std::function<void()>& decode)
{
    int pipe_[2];
    if (pipe(pipe_) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        mallopt(M_MMAP_THRESHOLD, 64 * 1024);
        malloc_trim(0);
        if (FILE* reset = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", reset);
            std::fclose(reset);
        }
        const double before = PeakResidentBytes();
        decode();
        const double growth = PeakResidentBytes() - before;
        (void)!write(pipe_[1], &growth, sizeof growth);
        _exit(0);
    }
    double growth = -1;
    (void)!read(pipe_[0], &growth, sizeof growth);
    waitpid(child, nullptr, 0);
    close(pipe_[0]);
    close(pipe_[1]);
    return growth;
}

void BM_PeakMemory(benchmark::State& state)
{
    const bool jpeg = state.range(0) == 1, plain = state.range(1) == 1;
    const std::string& path = jpeg ? JpgPath() : PngPath();
    double growth = 0;
    for (auto _ : state) {
        growth = PeakGrowth([&] {
            auto surface = std::make_shared<CSurface>();
            if (plain) jpeg ? PlainJpg() : PlainPng();
            else Loaders()->LoadNamed(surface, path);
        });
    }
    state.SetLabel(std::string(plain ? "plain " : "loader ") + (jpeg ? "jpg" : "png"));
    state.counters["x_picture"] = growth / (double(WIDTH) * HEIGHT * 4);
}
}

BENCHMARK(BM_PngDecode)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpgDecode)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheHit);
BENCHMARK(BM_PeakMemory)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"jpg", "plain"})->Iterations(1)->Unit(benchmark::kMillisecond);
