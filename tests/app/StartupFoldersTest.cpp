// Whether a save folder's spelling leads out of its base folder.
#include <gtest/gtest.h>

#include "app/StartupFolders.h"

TEST(StartupFolders, LiesOutsideBySpelling)
{
    struct Case { const char* folder; bool outside; };
    const Case cases[] = {
        {"/games/g\\save", false},
        {"/games/g\\save\\..\\other", false},
        {"/games/g\\.", false},
        {"/games/g\\..\\outside", true},
        {"/games/g\\a\\..\\..\\..\\x", true},
        {"/games/g\\..\\g\\save", false},      // leaves and comes back
        {"/games/g\\..\\gx", true},            // a sibling that shares the name's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(LiesOutside(c.folder, "/games/g"), c.outside);
    }
}
