// The huge-page hint through madvise. Only the aligned interior of a range is advised: the
// advice applies to whole pages, and the memory around the range belongs to others.
#include "platform/HugePages.h"

#include <sys/mman.h>

namespace {
const uintptr_t HUGE_PAGE = uintptr_t(2) << 20;
}

SHugePageSpan HugePageSpanOf(const void* data, size_t bytes)
{
    const uintptr_t begin = reinterpret_cast<uintptr_t>(data);
    if (bytes > UINTPTR_MAX - begin) bytes = UINTPTR_MAX - begin;
    const uintptr_t first = (begin + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const uintptr_t last = (begin + bytes) & ~(HUGE_PAGE - 1);
    SHugePageSpan span;
    if (first < begin || last <= first) return span;   // `first < begin`: rounding wrapped
    span.first = first;
    span.bytes = last - first;
    return span;
}

size_t AdviseHugePages(const void* data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const SHugePageSpan span = HugePageSpanOf(data, bytes);
    if (span.bytes == 0) return 0;
    if (madvise(reinterpret_cast<void*>(span.first), span.bytes, MADV_HUGEPAGE) != 0) return 0;
    return span.bytes;
#else
    (void)data;
    (void)bytes;
    return 0;
#endif
}
