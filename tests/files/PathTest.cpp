// Path splitting of CFileName and URL splitting and normalisation of CUrl.
#include <gtest/gtest.h>

#include "files/FileName.h"
#include "files/Url.h"

// Each row gives a path and what every accessor should return for it, with backslash as the
// default separator. The last two rows check that the trail byte 0x5C of a Shift_JIS character is
// not taken as a separator.
TEST(FileName, SplitsIntoParts)
{
    struct Case { const char* path; const char* directory; const char* file; const char* base; const char* extension; const char* withoutExtension; };
    const Case cases[] = {
        {"a\\b\\c.d.e", "a\\b", "c.d.e", "c.d", "e", "a\\b\\c.d"},
        {"bare", "", "bare", "bare", "", "bare"},
        {"dir.x\\name", "dir.x", "name", "name", "", "dir.x\\name"},
        {"\\root.png", "", "root.png", "root", "png", "root"},
        // 0x95 0x5C is one Shift_JIS character whose trail byte looks like a separator.
        {"\x95\x5C.png", "", "\x95\x5C.png", "\x95\x5C", "png", "\x95\x5C"},
        {"x\\\x95\x5C\\y.z", "x\\\x95\x5C", "y.z", "y", "z", "x\\\x95\x5C\\y"},
    };
    // SCOPED_TRACE tags any failure inside the loop with the path being checked, since every row
    // shares the same assertions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CFileName name(c.path);
        EXPECT_EQ(name.GetDirectory(), c.directory);
        EXPECT_EQ(name.GetFileName(), c.file);
        EXPECT_EQ(name.GetBaseName(), c.base);
        EXPECT_EQ(name.GetExtension(), c.extension);
        EXPECT_EQ(name.GetPathWithoutExtension(), c.withoutExtension);
    }
    // The second constructor argument sets the separator. GetDirectoryWithSeparator keeps the
    // trailing one, so "a/b/c.txt" gives "a/b/".
    EXPECT_EQ(CFileName("a/b/c.txt", '/').GetDirectoryWithSeparator(), "a/b/");
}

TEST(Url, SplitsAndNormalises)
{
    // The scheme keeps its "://". The port reads 0 when none is given. "." and ".." segments are
    // resolved, so "/a//b/../../c" gives "/a/c", and ".." past the root stops at "/".
    struct Case { const char* url; const char* scheme; const char* host; int port; const char* path; const char* query; const char* fragment; };
    const Case cases[] = {
        {"http://example.test:8080/a/./b/../c?x=1#top", "http://", "example.test", 8080, "/a/c", "?x=1", "#top"},
        {"http://h", "http://", "h", 0, "", "", ""},
        {"https://h/dir/", "https://", "h", 0, "/dir/", "", ""},
        {"h/a/b#frag", "", "h", 0, "/a/b", "", "#frag"},
        {"http://h/a//b/../../c", "http://", "h", 0, "/a/c", "", ""},
        {"http://h/../..", "http://", "h", 0, "/", "", ""},
        {"http://h/p?q=a#b#c", "http://", "h", 0, "/p", "?q=a#b", "#c"},
        {"http://h/p#f?notquery", "http://", "h", 0, "/p", "", "#f?notquery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CUrl url(c.url);
        EXPECT_EQ(url.GetScheme(), c.scheme);
        EXPECT_EQ(url.GetHost(), c.host);
        EXPECT_EQ(url.GetPort(), c.port);
        EXPECT_EQ(url.GetPath(), c.path);
        EXPECT_EQ(url.GetQuery(), c.query);
        EXPECT_EQ(url.GetFragment(), c.fragment);
    }
    CUrl url("http://h:81/a?x=1#t");
    // Passing true drops the leading '?'. The request target is path, query and fragment joined,
    // and GetFileName gives the last path segment.
    EXPECT_EQ(url.GetQuery(true), "x=1");
    EXPECT_EQ(url.GetRequestTarget(), "/a?x=1#t");
    EXPECT_EQ(url.GetFileName(), "a");
}
