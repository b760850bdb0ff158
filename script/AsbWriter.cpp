// Serialises blocks and labels as ASB entries.
#include "script/AsbWriter.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {
void PutU32(std::string& out, uint32_t value)
{
    // Little-endian: 1 becomes the bytes 01 00 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutString(std::string& out, const std::string& value)
{
    // The length leaves out the trailing zero byte, which the reader skips.
    PutU32(out, static_cast<uint32_t>(value.size()));
    out += value;
    out += '\0';
}
}

std::string WriteAsb(const CScriptContent& content)
{
    // Labels ordered by the block they point at, so each can precede its block.
    std::vector<std::pair<int, const std::string*>> labels;
    for (const auto& [name, index] : content.labels) labels.emplace_back(index, &name);
    // Stable, so labels on the same block keep the map's name order.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::string body;
    uint32_t entries = 0;
    size_t nextLabel = 0;
    // Writes a kind 1 entry for every waiting label whose block index is at most `index`, counting
    // each in `entries`.
    auto putLabelsUpTo = [&](int index) {
        for (; nextLabel < labels.size() && labels[nextLabel].first <= index; ++nextLabel, ++entries) {
            PutU32(body, 1);
            PutString(body, *labels[nextLabel].second);
        }
    };
    for (size_t i = 0; i < content.blocks.size(); ++i) {
        putLabelsUpTo(static_cast<int>(i));
        const CScriptBlock& block = content.blocks[i];
        PutU32(body, 0);
        PutString(body, block.GetName());
        PutU32(body, static_cast<uint32_t>(block.GetLine()));
        PutU32(body, static_cast<uint32_t>(block.GetAttributes().size()));
        for (const auto& [key, value] : block.GetAttributes()) {
            PutString(body, key);
            PutString(body, value);
        }
        ++entries;
    }
    // Labels whose index is past the last block, for example equal to the block count, are written
    // after all blocks.
    putLabelsUpTo(INT32_MAX);

    // The header is "ASB", version byte 1 and a zero byte, then the entry count; the body is built
    // first because that count comes before it.
    std::string out("ASB\x01", 4);
    out += '\0';
    PutU32(out, entries);
    return out + body;
}
