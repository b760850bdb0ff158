// 2,000 distinct Japanese glyphs at 24 px: plain FreeType rendering (load and render, the
// reference), the font renderer drawing them the first time with outline and shadow into the
// atlas, and fetching them again from the cache, all in the same iteration, in processor
// time. Counters: "first_x_plain" is first rendering over plain FreeType; "bare_x_plain" the same first
// rendering without outline and shadow; "cached_ns" the cached fetch per glyph in nanoseconds
// and "cached_x_plain" that over the plain rendering of one glyph.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "files/FileFactory.h"
#include "graphics/GdiRenderer.h"
#include "text/FontRenderer.h"
#include "text/FreeTypeFont.h"

namespace {
const char* const fontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const int glyphCount = 2000;
// The thread's own processor time, so other processes on the machine do not count.
double Now()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Ideographs the face has, from U+4E00 on.
std::vector<int> Ideographs(FT_Face face)
{
    std::vector<int> codes;
    for (int code = 0x4E00; codes.size() < glyphCount && code < 0xA000; ++code)
        if (FT_Get_Char_Index(face, code)) codes.push_back(code);
    return codes;
}

void BM_JapaneseGlyphs(benchmark::State& state)
{
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, fontFile, 0, &face)) {
        state.SkipWithError("no font");
        return;
    }
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, 24 * 64, 0, 0};
    FT_Request_Size(face, &request);
    const std::vector<int> codes = Ideographs(face);
    auto gdi = std::make_shared<CGdiRenderer>();
    double plain = 0, first = 0, cached = 0, bare = 0;
    int round = 0;
    for (auto _ : state) {
        double start = Now();
        for (int code : codes) {
            FT_Load_Char(face, code, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
        plain += Now() - start;

        // A face name of its own each round ("/./" inserted), so the cache starts empty for it.
        std::string name = fontFile;
        for (int i = 0; i <= round; ++i) name.insert(name.rfind('/'), "/.");
        ++round;
        auto font = std::make_shared<CFreeTypeFont>(std::make_shared<CFileFactory>());
        CFontRenderer renderer({font}, gdi);
        renderer.SetCharset(2);
        renderer.SetFont(name, 128, 24, false, false, false, false);
        renderer.SetShadow(true);
        renderer.SetOutline(true);
        start = Now();
        for (int code : codes) benchmark::DoNotOptimize(renderer.RenderGlyph(code, 0xFFFFFF, 0x000000, 0x402000));
        first += Now() - start;
        start = Now();
        for (int code : codes) benchmark::DoNotOptimize(renderer.RenderGlyph(code, 0xFFFFFF, 0x000000, 0x402000));
        cached += Now() - start;

        // The same glyphs once more without outline and shadow (another cache key): the
        // renderer's own cost apart from the effects.
        renderer.SetShadow(false);
        renderer.SetOutline(false);
        start = Now();
        for (int code : codes) benchmark::DoNotOptimize(renderer.RenderGlyph(code, 0xFFFFFF, 0x000000, 0x402000));
        bare += Now() - start;
    }
    const double n = static_cast<double>(codes.size());
    state.counters["first_x_plain"] = first / plain;
    state.counters["bare_x_plain"] = bare / plain;
    state.counters["cached_ns"] = cached / state.iterations() / n * 1e9;
    state.counters["cached_x_plain"] = cached / plain;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_JapaneseGlyphs)->Iterations(4)->Unit(benchmark::kMillisecond);
}
