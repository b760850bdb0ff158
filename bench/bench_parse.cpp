// Parse throughput of the scenario parser on a large generated Shift_JIS scenario: message
// lines, tags with quoted and plain values, labels, comments, if/elseif/else and loops.
// BM_LineScanReference reads the same bytes with memchr, line by line, as the reference the
// parser's MB/s is compared with (parse MB/s divided by scan MB/s, from the same run).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/Charset.h"
#include "script/VelmoraParser.h"

namespace {
// About `targetBytes` of scenario text, built from repeated scenes.
std::string MakeScenario(size_t targetBytes)
{
    const std::string scene = CCharset::ConvertLenient(
        "*scene\n"
        "[cm]\n"
        "[bg file=\"bg\\room_evening\" time=500 method=crossfade]\n"
        "[ch name=yuki pos=left face=smile]\n"
        "【雪】「今日はいい天気だね。少し散歩に行かない？」[l][r]\n"
        "　そう言って彼女は窓の外を眺めた。夕焼けが街を赤く染めている。@\n"
        "; 分岐: 好感度で台詞が変わる\n"
        "[if exp=\"f.love > 10\"]\n"
        "  【雪】「ずっと一緒にいられたらいいのに……」[p]\n"
        "[elseif exp=\"f.love > 5\"]\n"
        "  【雪】「また明日も会えるよね？」[p]\n"
        "[else]\n"
        "  【雪】「じゃあ、またね」[p]\n"
        "[/if]\n"
        "[loop exp=\"t.i < 3\"]\n"
        "[eval exp=\"t.i = t.i + 1\"] // 三回繰り返す\n"
        "足音が廊下に響く。[w time=200]\n"
        "[/loop]\n"
        "/* 演出メモ: ここで BGM を切り替える\n"
        "   フェードは二秒 */\n"
        "[bgm file=\"music\\evening\" loop=1 fade=2000]\n"
        "\\ 静かな夜が訪れた。\n\n",
        "UTF-8", "CP932");
    std::string text;
    text.reserve(targetBytes + scene.size());
    while (text.size() < targetBytes) text += scene;
    return text;
}

const std::string& Scenario()
{
    static const std::string scenario = MakeScenario(8 << 20);
    return scenario;
}

void BM_LineScanReference(benchmark::State& state)
{
    const std::string& scenario = Scenario();
    size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        const char* p = scenario.data();
        const char* end = p + scenario.size();
        while (const void* found = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
            p = static_cast<const char*>(found) + 1;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(scenario.size()));
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_LineScanReference)->Unit(benchmark::kMillisecond);

void BM_ParseScenario(benchmark::State& state)
{
    const std::string& scenario = Scenario();
    size_t blocks = 0;
    for (auto _ : state) {
        auto parser = std::make_unique<CVelmoraParser>(nullptr);
        parser->Init(scenario, CCharset::SHIFT_JIS);
        parser->Parse();
        blocks = parser->GetResult().blocks.size();
        benchmark::DoNotOptimize(blocks);
        // The engine keeps what it parsed; freeing it is not part of parsing.
        state.PauseTiming();
        parser.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(scenario.size()));
    state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_ParseScenario)->Unit(benchmark::kMillisecond);
}
