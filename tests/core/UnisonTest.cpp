// unison against a storage server written from the protocol (tests/support/storage_server.py):
// a save file goes up when the local copy is newer and comes back down when it is older or gone,
// equal times transfer nothing; NG answers, unreachable and silent servers and names outside
// the save folder give their messages in s.result and the log, never the password.
#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/core/CoreHarness.h"
#include "tests/support/ServerProcess.h"

namespace {

using Files = std::map<std::string, std::string>;
const char* const PASSWORD = "hunter2-secret";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SetFileTime(const std::string& path, time_t time)
{
    utimbuf times{time, time};
    ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
}

// A game whose save folder is "save" inside the game folder.
class CUnisonGame {
public:
    CUnisonGame() : game(Start()) { game.core.SetUnisonTimeLimit(2000); }
    ~CUnisonGame() { CDynamicVariables::GetInstance().SetString("SaveDataPath", ""); }

    // Runs the unison tag and gives s.result.
    std::string Unison(const std::string& server, const std::string& file, const std::string& pass = PASSWORD,
                       const std::string& appname = "my game&1", const std::string& id = "p+1")
    {
        CScriptBlock block("unison", {{"file", file}, {"server", server}, {"appname", appname}, {"id", id}, {"pass", pass}}, 7);
        game.core.ExecuteTag(block, false);
        return game.Var("s.result");
    }
    std::string SavePath(const std::string& name) const { return game.game / ("save/" + name); }

    CCoreHarness game;

private:
    static Files Start()
    {
        CDynamicVariables::GetInstance().SetString("SaveDataPath", "save");
        return {{"main.iet", "[stop]\n"}, {"save/keep", ""}};
    }
};

class UnisonTag : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(storage.Port(), 0) << "the storage server did not start"; }

    std::string Requests() const { return ReadAll(folder / "requests.log"); }
    std::string Stored(const std::string& name) const { return ReadAll(folder / ("my game&1/p+1/" + name)); }

    CTempFolder folder;
    CServerProcess storage{STORAGE_SERVER, {folder.Path(), PASSWORD}};
};

TEST_F(UnisonTag, ASaveFileRoundTripsThroughTheServer)
{
    CUnisonGame unison;
    const std::string url = storage.Url("/store.cgi");
    const std::string bytes("BOW\0\r\n\xff save", 11);
    unison.game.game.Write("save/slot1.dat", bytes);
    SetFileTime(unison.SavePath("slot1.dat"), 1000000);

    // Newer here: it goes up with its time.
    EXPECT_EQ(unison.Unison(url, "slot1.dat"), "");
    EXPECT_EQ(Stored("slot1.dat"), bytes);
    EXPECT_EQ(Stored("slot1.dat.time"), "1000000");
    EXPECT_EQ(Requests(), "info\nup\n");

    // The same time on both sides: nothing moves.
    EXPECT_EQ(unison.Unison(url, "slot1.dat"), "");
    EXPECT_EQ(Requests(), "info\nup\ninfo\n");

    // Gone here, then older here: the server's copy comes down in place.
    std::filesystem::remove(unison.SavePath("slot1.dat"));
    EXPECT_EQ(unison.Unison(url, "slot1.dat"), "");
    EXPECT_EQ(ReadAll(unison.SavePath("slot1.dat")), bytes);
    unison.game.game.Write("save/slot1.dat", "an older game");
    SetFileTime(unison.SavePath("slot1.dat"), 500);
    EXPECT_EQ(unison.Unison(url, "slot1.dat"), "");
    EXPECT_EQ(ReadAll(unison.SavePath("slot1.dat")), bytes);
    EXPECT_EQ(Requests(), "info\nup\ninfo\ninfo\ndown\ninfo\ndown\n");
    EXPECT_EQ(unison.game.CountLog("[unison]"), 0);
}

TEST_F(UnisonTag, FailuresReachTheResultAndTheLogWithoutThePassword)
{
    CServerProcess silent(ECHO_SERVER);
    ASSERT_NE(silent.Port(), 0);
    const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/";
    struct Case {
        std::string server, file, pass, result;
    } cases[] = {
        {storage.Url("/"), "slot1.dat", "not-it", "wrong password"},
        {refused, "slot1.dat", PASSWORD, "サーバへの接続に失敗しました"},
        // A server that never answers is given up at the time limit.
        {silent.Url("/slow"), "slot1.dat", PASSWORD, "サーバとの通信中に問題が発生しました"},
        // Anything but OK or NG with a field.
        {silent.Url("/echo"), "slot1.dat", PASSWORD, "情報取得中にサーバが不正な応答を返しました"},
        // Save files live in the save folder only; nothing is asked of the server then.
        {storage.Url("/"), "../main.iet", PASSWORD, "指定されたファイルが開けません"},
        {storage.Url("/"), "/etc/passwd", PASSWORD, "指定されたファイルが開けません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server + " " + c.file);
        CUnisonGame unison;
        unison.game.core.SetUnisonTimeLimit(300);
        unison.game.game.Write("save/slot1.dat", "local");
        EXPECT_EQ(unison.Unison(c.server, c.file, c.pass), c.result);
        EXPECT_EQ(unison.game.CountLog("main.iet(7): [unison] " + c.result), 1);
        EXPECT_EQ(unison.game.CountLog(c.pass), 0);
        EXPECT_EQ(ReadAll(unison.SavePath("slot1.dat")), "local");
    }
    EXPECT_EQ(Requests(), "info\n");
}

}
