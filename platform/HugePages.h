// Huge pages for large arrays that are filled once, front to back. Each first touch of a
// 4 KB page costs a trip into the kernel; a 2 MB page costs one trip for 512 of them, which is
// a large share of the time spent filling an array of some megabytes.
#pragma once

#include <cstddef>
#include <cstdint>

// The whole 2 MB pages that lie inside [data, data + bytes): the start of the first and the
// length of the run (0 when none fits).
struct SHugePageSpan {
    uintptr_t first = 0;
    size_t bytes = 0;
};
SHugePageSpan HugePageSpanOf(const void* data, size_t bytes);

// Asks the kernel to back the whole 2 MB pages inside the range with huge pages where it
// first touches them. A hint only: nothing changes for smaller ranges, on systems without
// huge pages, or for pages already touched. Returns the number of bytes so advised.
size_t AdviseHugePages(const void* data, size_t bytes);
