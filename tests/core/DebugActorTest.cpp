// The debug server's texts read from a core: the variable dump's escaping (also inside
// Shift_JIS text), the trace at a script's end, and the ports the server starts on.
#include <gtest/gtest.h>

#include "tests/core/CoreHarness.h"
#include "tests/net/NetTestSupport.h"

#include "script/core/DebugActor.h"

namespace {

TEST(DebugActor, DumpEscapesBackslashAndLineFeedButNotShiftJisTrailBytes)
{
    // 0x95 0x5C is one Shift_JIS character whose second byte is a backslash.
    const std::string table = "\x95\x5c";
    CCoreHarness harness({{"main.iet", "[stop]\n"}}, 3, 1, [](CVelmora&) {
        CDynamicVariables::GetInstance().SetString("ini.Charset", "");
    });
    ASSERT_TRUE(harness.started);
    CVelmoraVariables& variables = harness.core.GetVariables();
    variables.Erase("");
    EXPECT_EQ(CDebugActor::AllVariables(harness.core), "{\n}\n");
    variables.SetString("a", "x\\y\nz\"q\"\r\t");
    variables.SetString("b", table + "\n");
    EXPECT_EQ(CDebugActor::AllVariables(harness.core),
              "{\n\t\"a\": \"x\\\\y\\nz\"q\"\r\t\",\n\t\"b\": \"" + table + "\\n\"\n}\n");
    CDynamicVariables::GetInstance().SetString("ini.Charset", "utf-8");
}

TEST(DebugActor, TraceAndVariableLookups)
{
    CCoreHarness harness({{"main.iet", "[call file=sub.iet]\n[stop]\n"}, {"sub.iet", "[var name=x data=1]\n"}});
    harness.Step();
    // The called script ran to its end and returned; at the stop the position is past the end.
    EXPECT_EQ(CDebugActor::Trace(harness.core), "main.iet(0): \n");
    EXPECT_EQ(CDebugActor::Variable(harness.core, "x"), "1");
    EXPECT_EQ(CDebugActor::Variable(harness.core, ""), "undefined");
    EXPECT_EQ(CDebugActor::Split(""), std::vector<std::string>{""});
    EXPECT_EQ(CDebugActor::Split("/lua/a.b/c"), (std::vector<std::string>{"lua", "a.b", "c"}));
}

TEST(DebugActor, ServerStartsOnlyOnPortsFrom1024To49151)
{
    const struct {
        int port;
        bool listens;
    } cases[] = {{1023, false}, {49152, false}, {49151, true}, {FreePort(), true}};
    for (const auto& c : cases) {
        CDynamicVariables::GetInstance().SetInt("ini.DebugServer", c.port);
        CCoreHarness harness(std::map<std::string, std::string>{{"main.iet", "[stop]\n"}});
        harness.Step();
        int client = Connect(c.port);
        EXPECT_EQ(client >= 0, c.listens) << c.port;
        if (client >= 0) close(client);
    }
    CDynamicVariables::GetInstance().SetInt("ini.DebugServer", 0);
}

}  // namespace
