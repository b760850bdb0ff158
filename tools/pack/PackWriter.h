// CPackWriter: writes pack archives of version "pf0" to "pf3", the format the engine's
// CPackFile reads. Used by velmora-pack, and by tests and benchmarks to make fixtures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One entry to pack: its name inside the archive and where its bytes come from.
struct CPackSource {
    std::string name;      // "\" separated, in the game's charset
    std::string diskPath;  // a file to copy; when empty, `data` is the content
    std::string data;
};

class CPackWriter {
public:
    // Writes an archive of `version` holding `entries` to `out`. `base` is the file offset at
    // which the archive starts (non-zero behind an executable prefix; only "pf0" offsets are
    // counted from it). Returns true on failure with the reason in `error`.
    bool Write(FILE* out, const std::string& version, std::vector<CPackSource> entries, uint32_t base, std::string& error);

    // Writes the archive into a new file at the native path `path`; true on failure.
    bool WriteFile(const std::string& path, const std::string& version, std::vector<CPackSource> entries, std::string& error);

private:
    bool Prepare(const std::string& version, std::vector<CPackSource>& entries, std::string& error);
    std::string BuildIndex(const std::string& version, uint32_t dataStart);
    bool WriteData(FILE* out, const CPackSource& entry, uint32_t size, std::string& error);

    std::vector<uint32_t> sizes;
    std::vector<std::string> names;
};
