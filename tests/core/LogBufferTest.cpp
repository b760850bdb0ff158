// The debugger's log buffer: bounded, oldest whole lines dropped first, a marker in their place.
#include <gtest/gtest.h>

#include "script/core/LogBuffer.h"
#include "tests/core/CoreHarness.h"

TEST(LogBuffer, DropsOldestWholeLinesAndSaysHowMuch)
{
    CLogBuffer buffer(20);
    for (int i = 0; i < 3; ++i) buffer.Append("line" + std::to_string(i) + "\n");
    EXPECT_EQ(buffer.GetText(), "line0\nline1\nline2\n");   // 18 bytes: within the capacity
    buffer.Append("line3\n");
    EXPECT_EQ(buffer.GetText(), "(18 bytes of older log dropped)\nline3\n");
    EXPECT_EQ(buffer.GetDropped(), 18u);
    EXPECT_EQ(buffer.Take(), "(18 bytes of older log dropped)\nline3\n");
    EXPECT_EQ(buffer.GetText(), "");
    buffer.Append(std::string(50, 'x') + "\n");   // one line larger than the buffer
    buffer.Append("next\n");
    EXPECT_EQ(buffer.GetText(), "(51 bytes of older log dropped)\nnext\n");
}

TEST(LogBuffer, EngineLogForTheDebuggerStaysBounded)
{
    // Debug mode 2 keeps the trace for a debugger; a long loop must not grow it without end.
    const std::string line(1000, 'x');
    CCoreHarness game(std::map<std::string, std::string>{{"main.iet", "[var name=t.line data=" + line + "]\n*l\n"
                                                          "[debugprint level=1 data=$t.line]\n[var name=n data=$n+1]\n"
                                                          "[if estimate=$n<1500][jump label=l][/if]\n"
                                                          "[debugprint data=last]"}},
                      3, 2);
    game.Step(1);
    const std::string text = game.core.GetLogBuffer();
    EXPECT_LE(text.size(), CLogBuffer::defaultCapacity + 64);
    EXPECT_EQ(text.rfind("(", 0), 0u);
    EXPECT_NE(text.find("bytes of older log dropped)\n"), std::string::npos);
    EXPECT_NE(text.find("debugprint last\n"), std::string::npos);
}
