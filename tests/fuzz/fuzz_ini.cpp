// Fuzz target: any bytes as INI text, then a few lookups.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/Ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CIni ini;
    ini.Parse(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& [section, keys] : ini.GetSections())
        for (const auto& [key, value] : keys)
            if (ini.GetString(section, key) != value) __builtin_trap();
    ini.GetInt("WINDOWS", "WIDTH", 800);
    return 0;
}
