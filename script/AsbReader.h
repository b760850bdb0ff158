// The compiled script form (ASB): "ASB", a version byte, a zero byte, an entry count and the
// entries (blocks and labels), all integers 32-bit little-endian. Reading never goes past the
// data: a count or length that runs past it makes the whole file rejected.
#pragma once

#include <cstddef>

#include "script/ScriptContent.h"

// Whether a loaded script is in the ASB form: bytes 0 to 2 are "ASB" and byte 4 is 0. Bytes
// past `size` count as the zero that the loader appends to every script.
bool IsAsb(const char* data, size_t size);

// Reads the entries of an ASB file into `out` (blocks and labels; no messages). Returns true
// on failure (truncated or inconsistent data); `out` is then left empty.
bool ReadAsb(const char* data, size_t size, CScriptContent& out);
