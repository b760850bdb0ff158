// The debug server and the debug channel of a running headless engine, from the outside: curl
// on every endpoint and Lua, a foreign Host refused, malformed and endless requests and clients
// that flood or never read while others are served, velmora-debugger printing the live log,
// and the debugger's web page in a headless browser.
#include <gtest/gtest.h>

#include "base/Charset.h"
#include "tests/net/BackgroundRun.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/RunEngine.h"
#include "tests/support/TempFolder.h"

namespace {

// main.iet stops inside a call: the trace has two lines (main.iet 6, then the return to line 3).
const char* const script =
    "[var name=t.greeting data=\"hello from the scenario\"]\n"
    "[call label=sub]\n"
    "[stop]\n"
    "*sub\n"
    "[stop]\n"
    "[stop]\n";

// Sends `request` on a new connection; the connection stays open for the caller.
int Request(int port, const std::string& request)
{
    int s = Connect(port);
    SendText(s, request);
    return s;
}

// Reads one answer (head and Content-Length bytes of body) from a blocking socket.
std::string ReadAnswer(int s)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        size_t head = text.find("\r\n\r\n");
        if (head != std::string::npos) {
            size_t at = text.find("Content-Length: ");
            if (at != std::string::npos && text.size() >= head + 4 + std::stoul(text.substr(at + 16))) return text;
        }
        ssize_t n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// A headless engine with the debug server on a free port, running until a Lua request ends it.
struct CServedGame {
    CTempFolder folder;
    int port = FreePort();
    std::unique_ptr<CBackgroundRun> engine;

    CServedGame()
    {
        folder.Write("system.ini", "[WINDOWS]\nWIDTH=160\nHEIGHT=120\nCHARSET=utf-8\nDEBUG_SERVER=" +
                                       std::to_string(port) + "\n");
        folder.Write("main.iet", script);
        // Frame 1 comes after the first frame's update, which opened the listener.
        folder.Write("drive.txt", "1 var t.greeting\n");
        engine = std::make_unique<CBackgroundRun>(BuiltProgram("velmora"),
                                                  std::vector<std::string>{folder.Path(), "-headless", "-drive",
                                                                           folder / "drive.txt"},
                                                  folder.Path(), "engine");
    }
    bool Ready() { return engine->WaitForText("t.greeting=hello from the scenario\n"); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // curl's standard output for `arguments` before the URL.
    std::string Curl(const std::string& path, std::vector<std::string> arguments = {})
    {
        std::vector<std::string> all{"-s", "-S", "--max-time", "30"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        all.push_back(Url(path));
        CRunResult run = RunProgram("/usr/bin/curl", all);
        EXPECT_EQ(run.status, 0) << path << ": " << run.err;
        return run.out;
    }
    std::string Post(const std::string& path, const std::string& body)
    {
        folder.Write("body.lua", body);
        return Curl(path, {"--data-binary", "@" + folder / "body.lua"});
    }
    // Ends the engine through Lua; its exit status.
    int End()
    {
        Post("/lua/finish", "function finish(o) o:tag({'exit'}) end");
        return engine->Wait();
    }
};

TEST(DebugServerScenario, EndpointsAnswerCurl)
{
    CServedGame game;
    ASSERT_TRUE(game.Ready()) << game.engine->Err();
    EXPECT_EQ(game.Curl("/var/t.greeting"), "hello from the scenario");
    EXPECT_EQ(game.Curl("/var/s.bgmvol"), "1000");
    EXPECT_EQ(game.Curl("/var/t.nobody"), "undefined");
    EXPECT_EQ(game.Curl("/trace"), "main.iet(6): \nmain.iet(3): \n");

    // Lua from a POST body: defined and called; then values the dump must escape.
    EXPECT_EQ(game.Post("/lua/setup",
                        "function setup(o) o:tag({'var', name='t.lines', data='a\\nb\\\\c'})"
                        " o:tag({'var', name='t.quote', data='say \"hi\"'}) end"),
              "");
    EXPECT_EQ(game.Curl("/var/t.lines"), "a\nb\\c");
    std::string dump = game.Curl("/");
    EXPECT_EQ(dump.substr(0, 2), "{\n");
    EXPECT_EQ(dump.substr(dump.size() - 3), "\n}\n");
    EXPECT_NE(dump.find("\t\"t.greeting\": \"hello from the scenario\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\t\"t.lines\": \"a\\nb\\\\c\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\t\"t.quote\": \"say \"hi\"\""), std::string::npos) << dump;
    EXPECT_EQ(game.Curl("/anything/else"), dump);

    // An empty body runs an empty chunk and calls the function defined before.
    EXPECT_EQ(game.Curl("/lua/setup", {"-d", ""}), "");
    EXPECT_NE(game.Post("/lua/f", "function f(o").find("expected"), std::string::npos);
    EXPECT_EQ(game.Post("/lua/nothing", "x = 1"), "指定されたfunctionが見つかりません");
    EXPECT_EQ(game.Post("/other", "function g() end"), "");

    std::string memory = game.Curl("/memory_layer");
    EXPECT_EQ(std::count(memory.begin(), memory.end(), '\n'), 3) << memory;

    // Every answer says "close", yet the connection stays open for the next request.
    int s = Connect(game.port);
    for (const char* name : {"t.greeting", "s.bgmvol"}) {
        SendText(s, std::string("GET /var/") + name + " HTTP/1.1\r\n\r\n");
        std::string answer = ReadAnswer(s);
        EXPECT_EQ(answer.find("HTTP/1.1 200\r\n"), 0u) << answer;
        EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << answer;
    }
    close(s);

    // The command-line debugger asks the same server.
    CRunResult asked = RunProgram(BuiltProgram("velmora-debugger"),
                                  {"-port", std::to_string(game.port), "var", "t.greeting"});
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(asked.out, "hello from the scenario");

    EXPECT_EQ(game.End(), 0);
}

TEST(DebugServerScenario, ForeignHostIsRefusedAndItsLuaNeverRuns)
{
    CServedGame game;
    ASSERT_TRUE(game.Ready()) << game.engine->Err();
    std::string refused = game.Curl("/lua/grab", {"-i", "-H", "Host: attacker.example", "--data-binary",
                                                  "function grab(o) o:tag({'var', name='t.grabbed', data='1'}) end"});
    EXPECT_EQ(refused.find("HTTP/1.1 403 Forbidden\r\n"), 0u) << refused;
    std::string page = game.Curl("/var/t.greeting", {"-i", "-H", "Origin: http://attacker.example"});
    EXPECT_EQ(page.find("HTTP/1.1 403 Forbidden\r\n"), 0u) << page;
    EXPECT_EQ(game.Curl("/var/t.grabbed"), "undefined");
    EXPECT_EQ(game.Curl("/var/t.greeting", {"-H", "Host: localhost"}), "hello from the scenario");
    EXPECT_EQ(game.End(), 0);
}

TEST(DebugServerScenario, BadAndGreedyClientsLeaveOthersServed)
{
    CServedGame game;
    ASSERT_TRUE(game.Ready()) << game.engine->Err();
    // Unanswered: a POST without a length, and what follows it on that connection.
    int noLength = Request(game.port, "POST /lua/x HTTP/1.1\r\n\r\nGET /var/t.greeting HTTP/1.1\r\n\r\n");
    // Endless headers: the server closes the connection.
    int endless = Request(game.port, "GET / HTTP/1.1\r\n");
    std::string filler;
    for (int k = 0; k < 2000; ++k) filler += "X-Filler-" + std::to_string(k) + ": 0123456789abcdef\r\n";
    SendText(endless, filler);
    char byte;
    EXPECT_LE(recv(endless, &byte, 1, 0), 0);
    // A client that asks and asks and never reads.
    std::string asks;
    for (int k = 0; k < 500; ++k) asks += "GET / HTTP/1.1\r\n\r\n";
    int greedy = Connect(game.port);
    fcntl(greedy, F_SETFL, O_NONBLOCK);
    for (int k = 0; k < 100; ++k) send(greedy, asks.data(), asks.size(), MSG_NOSIGNAL);
    // Many at once, each answered.
    std::vector<int> many;
    for (int k = 0; k < 40; ++k) many.push_back(Request(game.port, "GET /var/t.greeting HTTP/1.1\r\n\r\n"));
    for (int s : many) {
        EXPECT_NE(ReadAnswer(s).find("\r\n\r\nhello from the scenario"), std::string::npos);
        close(s);
    }
    EXPECT_EQ(game.Curl("/var/t.greeting"), "hello from the scenario");
    EXPECT_EQ(recv(noLength, &byte, 1, MSG_DONTWAIT), -1);
    for (int s : {noLength, endless, greedy}) close(s);
    EXPECT_EQ(game.End(), 0);
}

TEST(DebugServerScenario, WebPageShowsTheScenarioVariableInAHeadlessBrowser)
{
    CServedGame game;
    ASSERT_TRUE(game.Ready()) << game.engine->Err();
    CTempFolder profile;
    CRunResult browser = RunProgram("/usr/bin/chromium",
                                    {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                     "--user-data-dir=" + profile.Path(), "--virtual-time-budget=10000",
                                     "--dump-dom", game.Url("/")},
                                    {"", nullptr, 120});
    EXPECT_EQ(browser.status, 0) << browser.err;
    EXPECT_NE(browser.out.find("<td>t.greeting</td><td class=\"value\">hello from the scenario</td>"),
              std::string::npos)
        << browser.out;
    EXPECT_NE(browser.out.find("main.iet(6): "), std::string::npos);
    EXPECT_EQ(game.End(), 0);
}

// One test for everything on the channel, whose name is shared by every engine on the machine.
TEST(DebugChannelScenario, DebuggerPrintsTheLiveLogInUtf8)
{
    CTempFolder game;
    game.Write("system.ini", "[WINDOWS]\nWIDTH=160\nHEIGHT=120\n");
    // A Shift_JIS game: the debugger prints its log in UTF-8.
    std::string script;
    ASSERT_FALSE(CCharset::Convert("[debug mode=2 level=1]\n[debugprint level=1 data=こんにちは]\n"
                                   "[debugprint level=1 data=second]\n[wait time=100]\n[debugprint level=1 data=later]\n",
                                   "UTF-8", "CP932", script));
    game.Write("main.iet", script);

    // Without a debugger the log goes nowhere, and the game runs on.
    CRunResult alone = RunVelmora({game.Path(), "-headless"});
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(alone.out, "");

    CBackgroundRun debugger(BuiltProgram("velmora-debugger"), {}, game.Path(), "debugger");
    ASSERT_TRUE(debugger.WaitForText("listening", true)) << debugger.Err();
    CRunResult run = RunVelmora({game.Path(), "-headless"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(debugger.Wait(), 0);
    EXPECT_EQ(debugger.Out(), "main.iet(2): debugprint こんにちは\nmain.iet(3): debugprint second\n"
                              "main.iet(5): debugprint later\n");
    EXPECT_NE(debugger.Err().find("the game has ended"), std::string::npos);
}

}  // namespace
