// httpget and httppost against a real web server on loopback (tests/support/echo_server.py, which
// echoes each request as it saw it): the result variables, the continuation, headers, form
// bodies, downloads, redirects, cancelling, the window button and failing connections. The
// frames run on the virtual clock with a short real pause, since the server is real.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "tests/core/CoreHarness.h"
#include "tests/support/ServerProcess.h"

namespace {

using Files = std::map<std::string, std::string>;

class HttpTags : public testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<CServerProcess>(ECHO_SERVER); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override { ASSERT_NE(server->Port(), 0) << "the echo server did not start"; }

    static std::string Url(const std::string& target) { return server->Url(target); }

    // Runs frames until `done` holds, at most 4000 of them (a few seconds of real time).
    static bool RunUntil(CCoreHarness& game, const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 4000; ++frame) {
            if (done()) return true;
            game.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static bool RunToVariable(CCoreHarness& game, const std::string& name)
    {
        return RunUntil(game, [&] { return !game.Var(name).empty(); });
    }

    static std::unique_ptr<CServerProcess> server;
};
std::unique_ptr<CServerProcess> HttpTags::server;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(HttpTags, GetWaitsThenSetsTheVariablesAndContinuesAtTheLabel)
{
    CCoreHarness game(Files{{"main.iet",
        "[httpget url=\"" + Url("/echo?q=1") + "\" header_key0=X-Velmora header_value0=yes header_key1=X-Lonely"
        " varname_code=t.code varname_data=t.data label=done]\n"
        "[var name=t.skipped data=1]\n*done\n[var name=t.after data=1]\n"}});
    game.Step();
    // The request does not hold the frame: the script waits in the HTTP status.
    EXPECT_EQ(game.core.GetStatus(), CVelmora::HTTP);
    ASSERT_TRUE(RunToVariable(game, "t.after"));
    EXPECT_EQ(game.Var("t.code"), "200");
    const std::string seen = game.Var("t.data");
    EXPECT_EQ(seen.rfind("GET /echo?q=1\n", 0), 0u) << seen;
    EXPECT_NE(seen.find("\nx-velmora: yes\n"), std::string::npos) << seen;
    // A header key without its value is not sent.
    EXPECT_EQ(seen.find("x-lonely"), std::string::npos) << seen;
    EXPECT_EQ(game.Var("t.skipped"), "");
}

TEST_F(HttpTags, PostSendsUrlEncodedOrMultipartBodies)
{
    const std::string fileBytes = "line one\r\nline \x01\x02 two";
    struct Case {
        const char* fields;
        const char* contentType;
        std::vector<std::string> body;   // pieces the body holds, in order
        int logLines;                    // the two form messages
    } cases[] = {
        // Values go out as they stand, joined with "&".
        {"key0=a value0=1 key1=b value1=x%20y", "application/x-www-form-urlencoded", {"\n\na=1&b=x%20y"}, 0},
        // A missing file and a key without value or file are logged and left out.
        {"key0=a value0=1 key1=gone file1=none.bin key2=lonely", "application/x-www-form-urlencoded", {"\n\na=1"}, 2},
        // One file among the fields turns the whole body into parts.
        {"key0=a value0=1 key1=up file1=data/up.bin", "multipart/form-data; boundary=",
         {"Content-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n",
          "Content-Disposition: form-data; name=\"up\"; filename=\"up.bin\"\r\n\r\n" + fileBytes + "\r\n", "--\r\n"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        CCoreHarness game(Files{{"main.iet", "[httppost url=\"" + Url("/echo") + "\" " + c.fields +
                                                 " varname_code=t.code varname_data=t.data]\n"},
                                {"data/up.bin", fileBytes}});
        ASSERT_TRUE(RunToVariable(game, "t.code"));
        EXPECT_EQ(game.Var("t.code"), "200");
        const std::string seen = game.Var("t.data");
        EXPECT_EQ(seen.rfind("POST /echo\n", 0), 0u) << seen;
        EXPECT_NE(seen.find(std::string("\ncontent-type: ") + c.contentType), std::string::npos) << seen;
        size_t at = 0;
        for (const std::string& piece : c.body) {
            at = seen.find(piece, at);
            EXPECT_NE(at, std::string::npos) << piece << " in\n" << seen;
        }
        EXPECT_EQ(game.CountLog("httppostタグ file1パラメータで指定されたファイルが見つかりません。") +
                      game.CountLog("httppostタグ key2パラメータに対応する value2パラメータまたは file2パラメータがありません。"),
                  c.logLines);
    }
}

TEST_F(HttpTags, DownloadStaysInsideTheGameFolder)
{
    CCoreHarness game(Files{{"main.iet",
        "[httpget url=\"" + Url("/download") + "\" filename=dl/got.bin varname_code=t.code varname_data=t.data]\n"
        "[httpget url=\"" + Url("/download") + "\" filename=../out.bin varname_code=t.code2 varname_data=t.data2]\n"}});
    ASSERT_TRUE(RunToVariable(game, "t.code2"));
    std::string expected;
    for (int k = 0; k < 512; ++k) expected += static_cast<char>(k & 255);
    EXPECT_EQ(game.Var("t.code"), "200");
    EXPECT_EQ(game.Var("t.data"), "");
    EXPECT_EQ(ReadAll(game.game / "dl/got.bin"), expected);
    // A name leaving the game folder makes no request at all.
    EXPECT_EQ(game.Var("t.code2"), "-1");
    EXPECT_EQ(game.Var("t.data2"), "ドメインが見つからないか、不正なURLです(0,0)");
    EXPECT_EQ(game.CountLog("[httpget filename=\"../out.bin\"] 不正なパラメータです。"), 1);
    EXPECT_FALSE(std::filesystem::exists(game.game / "../out.bin"));
}

TEST_F(HttpTags, RedirectIsFollowedForGetOnly)
{
    CCoreHarness game(Files{{"main.iet",
        "[httpget url=\"" + Url("/redirect") + "\" varname_code=t.get varname_data=t.getdata]\n"
        "[httppost url=\"" + Url("/redirect") + "\" key0=a value0=1 varname_code=t.post varname_data=t.postdata]\n"}});
    ASSERT_TRUE(RunToVariable(game, "t.post"));
    EXPECT_EQ(game.Var("t.get"), "200");
    EXPECT_EQ(game.Var("t.getdata").rfind("GET /echo\n", 0), 0u) << game.Var("t.getdata");
    EXPECT_EQ(game.Var("t.post"), "302");
    EXPECT_EQ(game.Var("t.postdata"), "moved");
}

TEST_F(HttpTags, CancelEndsTheWaitWithoutResultsAndTheNextRequestRuns)
{
    CCoreHarness game(Files{{"main.iet",
        "[httpget url=\"" + Url("/slow") + "\" varname_code=t.code varname_data=t.data label=never]\n"
        "[var name=t.after data=1]\n"
        "[httpget url=\"" + Url("/echo") + "\" varname_code=t.code2 varname_data=t.data2]\n"
        "[stop]\n*never\n[var name=t.wrong data=1]\n"}});
    game.Step(5);
    ASSERT_EQ(game.core.GetStatus(), CVelmora::HTTP);
    game.core.GetVariables().SetInt("s.http.cancel", 1);
    ASSERT_TRUE(RunToVariable(game, "t.code2"));
    EXPECT_EQ(game.Var("t.code2"), "200");
    EXPECT_EQ(game.Var("t.after"), "1");
    EXPECT_EQ(game.Var("t.code"), "");
    EXPECT_EQ(game.Var("t.data"), "");
    EXPECT_EQ(game.Var("t.wrong"), "");
    EXPECT_EQ(game.Var("s.http.cancel"), "0");
}

// The window's close button drops the request; at the end the game goes with one still out
// (the sanitizers watch that).
TEST_F(HttpTags, TheWindowButtonDropsTheRequest)
{
    CCoreHarness game(Files{{"main.iet",
        "[httpget url=\"" + Url("/slow") + "\" varname_code=t.code label=never]\n"
        "[httpget url=\"" + Url("/echo") + "\" varname_code=t.code2]\n"
        "[httpget url=\"" + Url("/slow") + "\" label=never]\n*never\n[var name=t.wrong data=1]\n"}});
    game.Step(3);
    ASSERT_EQ(game.core.GetStatus(), CVelmora::HTTP);
    EXPECT_FALSE(game.core.OnWindowButton(0));
    // The script goes on, and the next request is not turned away by the dropped one.
    ASSERT_TRUE(RunToVariable(game, "t.code2"));
    EXPECT_EQ(game.Var("t.code2"), "200");
    EXPECT_EQ(game.Var("t.code"), "");
    game.Step(3);
    EXPECT_EQ(game.core.GetStatus(), CVelmora::HTTP);
    EXPECT_EQ(game.Var("t.wrong"), "");
}

TEST_F(HttpTags, FailedRequestsGiveTheirCodeAndMessageAndTheScriptGoesOn)
{
    const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/";
    struct Case {
        std::string url;
        const char* code;
        const char* text;   // the start of the data variable
    } cases[] = {
        {refused, "-2", "サーバとの通信に失敗しました(300,"},
        {"ftp://127.0.0.1/file", "-1", "ドメインが見つからないか、不正なURLです(0,0)"},
        {"http:///nohost", "-1", "ドメインが見つからないか、不正なURLです(0,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CCoreHarness game(Files{{"main.iet", "[httpget url=\"" + c.url + "\" varname_code=t.code varname_data=t.data]\n"
                                             "[var name=t.after data=1]\n"}});
        ASSERT_TRUE(RunToVariable(game, "t.after"));
        EXPECT_EQ(game.Var("t.code"), c.code);
        EXPECT_EQ(game.Var("t.data").rfind(c.text, 0), 0u) << game.Var("t.data");
    }
}

}
