// Layout constants of the archive format shared by the engine's reader and velmora-pack's writer.
#pragma once

#include <cstdint>

// A "pf0" index record: a zero-terminated name in a fixed field, then offset and size.
inline constexpr uint32_t PF0_NAME_SIZE = 260;
inline constexpr uint32_t PF0_RECORD_SIZE = PF0_NAME_SIZE + 8;
