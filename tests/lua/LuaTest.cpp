// The Lua host inside the engine core: the argument checks of every method, the standard
// libraries in the embedded state, include (loose, from an archive, runaway recursion) and
// Lua errors that must leave the engine running; what a restart keeps and forgets.
#include <gtest/gtest.h>

#include "files/pack/PackCache.h"
#include "files/pack/VelmoraPackFile.h"
#include "tools/pack/PackWriter.h"
#include "script/core/SaveData.h"
#include "tests/lua/LuaHarness.h"

namespace {
struct CArgumentCase {
    const char* call;
    const char* message;          // the last error afterwards
    const char* result = "nil";   // what the call returns, as Lua's type()
};

const CArgumentCase argumentCases[] = {
    {"o:include(1)", "includeの引数が不正です"},
    {"o:include('nosuch.lua')", "includeで対象のファイルが見つかりません"},
    {"o:debug({})", "debugの引数が不正です"},
    {"o:file()", "fileの引数が不正です"},
    {"o:file('nosuch.txt')", "指定されたファイルが見つかりません"},
    {"o:tag(5)", "tagの引数が不正です"},
    {"o:tag({x = 'no name'})", "tagの引数が不正です"},
    {"o:enqueueTag(true)", "tagの引数が不正です"},
    {"o:var(3)", "varの引数が不正です"},
    {"o:setScriptStatus('1')", "setScriptStatusの引数が不正です"},
    {"o:setScriptStack(1)", "setScriptStackの引数が不正です"},
    {"o:setScriptStack({file = 1})", "setScriptStackの引数が不正です"},
    {"o:setScriptStack({index = 'x'})", "setScriptStackの引数が不正です"},
    {"o:setScriptStack({file = 'nosuch.iet'})", "setScriptStackの引数が不正です"},
    {"o:getScriptBlock(1)", "getScriptBlockの引数が不正です", "table"},
    {"o:getScriptBlock({index = 'x'})", "getScriptBlockの引数が不正です", "table"},
    {"o:getScriptBlock({file = 'main.iet', index = 1})", "getScriptBlockの引数が不正です。指定されたブロックは見つかりません",
     "table"},
    {"o:getScriptBlock({file = 'other.iet'})", "getScriptBlockの引数が不正です。指定されたブロックは見つかりません", "table"},
    {"o:setEventHandler('onEnterFrame')", "setEventHandlerの引数が不正です"},
    {"o:isPush('a')", "isPushの引数が不正です"},
    {"o:isDown()", "isDownの引数が不正です"},
    {"o:isDownEdge('13')", "isDownEdgeの引数が不正です"},
    {"o:isUpEdge({})", "isUpEdgeの引数が不正です"},
    {"o:isDecide(nil)", "isDecideの引数が不正です"},
};

TEST(LuaApiTest, BadArgumentsRecordTheirMessageAndRaiseNothing)
{
    CLuaHarness game;
    ASSERT_TRUE(game.started);
    game.Step();
    for (const CArgumentCase& c : argumentCases) {
        SCOPED_TRACE(c.call);
        game.Host().SetLastError("");
        ASSERT_FALSE(game.Run(std::string("result = ") + c.call + "\nassert(type(result) == '" + c.result +
                              "' and (result == nil or next(result) == nil))"))
            << game.Host().GetLastError();
        EXPECT_EQ(game.Host().GetLastError(), c.message);
    }
    // A bad status or an empty table changed nothing.
    EXPECT_EQ(game.core.GetStatus(), CVelmora::STOP);
}

TEST(LuaApiTest, MessagesFollowTheGameCharset)
{
    // A Shift_JIS game reads its messages in Shift_JIS.
    CLuaHarness game;
    CDynamicVariables::GetInstance().SetString("ini.Charset", "Shift_JIS");
    ASSERT_FALSE(game.core.Start());
    ASSERT_FALSE(game.Run("o:var(1)"));
    EXPECT_EQ(game.Host().GetLastError(), "var\x82\xcc\x88\xf8\x90\x94\x82\xaa\x95\x73\x90\xb3\x82\xc5\x82\xb7");
    CDynamicVariables::GetInstance().SetString("ini.Charset", "utf-8");
}

TEST(LuaApiTest, CallingAMethodWithoutTheObjectRaises)
{
    CLuaHarness game;
    EXPECT_TRUE(game.Run("o.debug('text')"));
    EXPECT_NE(game.Host().GetLastError().find("CLua expected"), std::string::npos) << game.Host().GetLastError();
    EXPECT_TRUE(game.Run("CLua.now(nil)"));
    EXPECT_FALSE(game.Run("assert(CLua.now(o) == o:now())"));
}

TEST(LuaApiTest, NowIsTheSystemTimerMaskedTo31Bits)
{
    CLuaHarness game;
    game.clock = 0x80000005u;
    EXPECT_FALSE(game.Run("assert(o:now() == 5)")) << game.Host().GetLastError();
}

// One snippet per standard library, run in the engine's own state.
const std::pair<const char*, const char*> libraryCases[] = {
    {"base", "assert(select('#', pcall(error, 'x')) == 2 and tostring(12) == '12' and tonumber('0x10') == 16)"},
    {"package", "assert(package.loaded.string == string and require('pluto') == pluto and type(package.path) == 'string')"},
    {"table", "local t = {3, 1, 2} table.sort(t) assert(table.concat(t, ',') == '1,2,3')"},
    {"io", "local f = assert(io.open('io.txt', 'w')) f:write('line') f:close()\n"
           "f = assert(io.open('io.txt')) assert(f:read('*a') == 'line') f:close() os.remove('io.txt')"},
    {"os", "assert(type(os.time()) == 'number' and os.date('%Y', 0):match('^19') and os.getenv('NO_SUCH_VAR_X') == nil)"},
    {"string", "assert(string.format('%03d', 7) == '007' and ('a,b'):gsub(',', ';') == 'a;b' and ('x'):rep(3) == 'xxx')"},
    {"math", "assert(math.floor(2.7) == 2 and math.max(1, 5) == 5 and math.abs(math.sin(math.pi)) < 1e-12)"},
    {"debug", "assert(debug.traceback('t'):match('^t\\nstack traceback') and debug.getinfo(print).what == 'C')"},
};

TEST(LuaStateTest, EveryStandardLibraryWorks)
{
    CLuaHarness game;
    for (const auto& [library, code] : libraryCases) {
        SCOPED_TRACE(library);
        EXPECT_FALSE(game.Host().RunString(code)) << game.Host().GetLastError();
    }
}

TEST(LuaHostTest, ErrorsBecomeTheLastErrorAndTheStateGoesOn)
{
    CLuaHarness game;
    EXPECT_TRUE(game.Host().RunString("x = "));
    EXPECT_NE(game.Host().GetLastError().find("unexpected symbol"), std::string::npos);
    EXPECT_TRUE(game.Host().RunString("error({})"));
    EXPECT_EQ(game.Host().GetLastError(), "(error object is a table value)");
    EXPECT_TRUE(game.Host().CallFunction("no.such.path", {}));
    EXPECT_EQ(game.Host().GetLastError(), "指定されたfunctionが見つかりません");
    // Indexing through a number would raise in Lua; the walk just finds nothing.
    EXPECT_FALSE(game.Host().RunString("n = 5 s = {t = {}}"));
    EXPECT_TRUE(game.Host().CallFunction("n.x", {}));
    EXPECT_EQ(game.Host().GetLastError(), "指定されたfunctionが見つかりません");
    EXPECT_TRUE(game.Host().CallFunction("s.t", {}));
    EXPECT_FALSE(game.Host().RunString("s.t.f = function(o, a) got = a.k end"));
    EXPECT_FALSE(game.Host().CallFunction("s.t.f", {{"k", "v"}}));
    EXPECT_FALSE(game.Run("assert(got == 'v')")) << game.Host().GetLastError();
}

TEST(LuaHostTest, RunawayCallsFailDeepInsteadOfOverflowing)
{
    CLuaHarness game({{"main.iet", "[stop]"}, {"self.lua", "depth = depth + 1 o:include('self.lua')"}});
    // The included file needs the object: keep it in a global first.
    EXPECT_FALSE(game.Run("_G.o = o depth = 0 o:include('self.lua')")) << game.Host().GetLastError();
    EXPECT_EQ(game.Host().GetLastError(), "Lua calls nested too deeply");
    EXPECT_FALSE(game.Run("assert(depth == " + std::to_string(CLua::maxNesting - 1) + ", depth)"))
        << game.Host().GetLastError();
    // Tags that call back into Lua stop at the same depth; the engine goes on.
    EXPECT_FALSE(game.Host().RunString("function again(o) o:tag({'calllua', ['function'] = 'again'}) end"));
    EXPECT_FALSE(game.Host().CallFunction("again", {}));
    EXPECT_EQ(game.CountLog("[Lua] Lua calls nested too deeply"), 1) << ::testing::PrintToString(game.log);
    EXPECT_FALSE(game.Run("o:debug('alive')"));
    EXPECT_EQ(game.CountLog("Lua: alive"), 1);
}

TEST(LuaHostTest, LooseFileFailingAtRunTimeRunsOnce)
{
    CLuaHarness game({{"main.iet", "[stop]"}, {"fail.lua", "runs = (runs or 0) + 1 error('boom')"}});
    EXPECT_FALSE(game.Run("o:include('fail.lua')"));
    EXPECT_NE(game.Host().GetLastError().find("boom"), std::string::npos);
    EXPECT_FALSE(game.Run("assert(runs == 1, runs)")) << game.Host().GetLastError();
}

// include goes to the archives when the disk has no such file; a loose file still wins.
TEST(LuaHostTest, IncludeReadsFromTheArchive)
{
    CTempFolder folder;
    CCurrentFolder here(folder.Path());
    ClearFileCache();
    folder.Write("main.iet", "[stop]");
    folder.Write("loose.lua", "from = 'disk'");
    std::string error;
    ASSERT_FALSE(CPackWriter().WriteFile(folder.Path() + "/root.pfs", "pf3",
                                         {{"lib\\packed.lua", "", "from = 'archive' size = #o:file('lib\\\\packed.lua')"},
                                          {"loose.lua", "", "from = 'archive copy'"}},
                                         error))
        << error;
    CDynamicVariables::GetInstance().SetString("ini.Boot", "main.iet");
    CVelmoraPackFileFactory files;
    CVelmora engine(files, nullptr);
    engine.SetScriptHost(std::make_unique<CLua>(engine, [] { return 0u; }));
    ASSERT_FALSE(engine.Start());
    CLua& host = static_cast<CLua&>(*engine.GetScriptHost());
    ASSERT_FALSE(host.RunString("function f(o) _G.o = o o:include('lib\\\\packed.lua') a = from o:include('loose.lua') "
                                "b = from end"));
    ASSERT_FALSE(host.CallFunction("f", {}));
    EXPECT_FALSE(host.RunString("assert(a == 'archive' and size > 0, a) assert(b == 'disk', b)")) << host.GetLastError();
    ClearFileCache();
}

// A restart forgets the hook names (engine state) but keeps Lua's globals and the tag filter.
TEST(LuaHostTest, RestartClearsHookNamesAndKeepsTheState)
{
    CLuaHarness game;
    ASSERT_FALSE(game.Run("frames = 0 function frame() frames = frames + 1 end o:setEventHandler({onEnterFrame = 'frame'})\n"
                          "o:setTagFilter({debugprint = function() return 'skip' end})"));
    game.Step(2);
    ASSERT_FALSE(game.core.Start());
    EXPECT_EQ(game.core.GetLuaHook(CVelmora::ON_ENTER_FRAME), "");
    game.Step(2);
    EXPECT_FALSE(game.Run("assert(frames == 2, frames)")) << game.Host().GetLastError();
    CScriptBlock block("debugprint", 1);
    block.Set("data", "filtered");
    game.core.ExecuteTag(block, false);
    EXPECT_EQ(game.CountLog("filtered"), 0);
    // A restoring run replays tags past the filter.
    game.core.ExecuteTag(block, true);
    EXPECT_EQ(game.CountLog("filtered"), 1);
}

// onSave runs before a save is written; onLoad, restored with the snapshot, runs for the global
// file, the system file and the snapshot, in that order. A hook that fails is logged and dropped.
TEST(LuaHostTest, SaveAndLoadHooks)
{
    CDynamicVariables::GetInstance().SetString("SaveDataPath", "");
    CLuaHarness game;
    ASSERT_FALSE(game.Run("calls = '' function saved(o, t) calls = calls .. 'save ' .. t.file .. ';' end\n"
                          "function loaded(o, t) calls = calls .. 'load ' .. t.file .. ';' end\n"
                          "function broken(o, t) error('load hook broke') end\n"
                          "o:setEventHandler({onSave = 'saved', onLoad = 'loaded'})"));
    CSaveData& data = game.core.GetSaveData();
    data.WriteGlobalData(true);
    ASSERT_FALSE(data.Save("a.dat", false));
    ASSERT_FALSE(data.Load("a.dat"));
    EXPECT_FALSE(game.Run("assert(calls == 'save a.dat;load saveg.dat;load system.dat;load a.dat;', calls)"))
        << game.Host().GetLastError();
    EXPECT_EQ(game.core.GetLuaHook(CVelmora::ON_LOAD), "loaded");
    game.core.SetLuaHook(CVelmora::ON_LOAD, "broken");
    ASSERT_FALSE(data.Load("system.dat"));
    ASSERT_FALSE(data.Load("system.dat"));
    EXPECT_EQ(game.CountLog("[Lua] onLoad broken: "), 1);
    EXPECT_EQ(game.core.GetLuaHook(CVelmora::ON_LOAD), "");
}
}
