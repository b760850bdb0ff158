// The span of whole 2 MB pages that the huge-page hint may touch: never a byte outside the
// range it was given.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/HugePages.h"

namespace {
const uintptr_t MB2 = uintptr_t(2) << 20;

TEST(HugePages, SpanIsTheAlignedInterior)
{
    struct SCase {
        uintptr_t begin;
        size_t bytes;
        uintptr_t first;
        size_t spanBytes;
    };
    const uintptr_t base = 64 * MB2;
    const SCase cases[] = {
        {base, 2 * MB2, base, 2 * MB2},                       // aligned both ends
        {base, 2 * MB2 - 1, base, MB2},                       // the last page is one byte short
        {base + 1, 3 * MB2, base + MB2, 2 * MB2},             // unaligned start rounds up
        {base + 1, 2 * MB2 - 1, base + MB2, MB2},             // ends exactly on a boundary
        {base + 1, MB2, 0, 0},                                // straddles one boundary, no whole page
        {base + 4096, MB2 - 4096, 0, 0},                      // ends on the boundary it starts after
        {base, 0, 0, 0},                                      // empty
        {base - 1, 1, 0, 0},                                  // one byte before a boundary
        {UINTPTR_MAX - MB2 / 2, MB2, 0, 0},                   // rounding up would wrap
        {base, SIZE_MAX, base, (UINTPTR_MAX & ~(MB2 - 1)) - base},   // a length past the end
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "begin " << c.begin << " bytes " << c.bytes);
        const SHugePageSpan span = HugePageSpanOf(reinterpret_cast<const void*>(c.begin), c.bytes);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.bytes, c.spanBytes);
    }
}
}
