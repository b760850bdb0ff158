// The engine's store: local scopes, the global-changed flag, the erase rules and persistence.
#include <gtest/gtest.h>

#include "save/Serializer.h"
#include "script/variables/SystemVariables.h"
#include "script/variables/VelmoraVariables.h"

// Checks CVelmoraVariables: local scopes that shadow the main store, the flag raised only by real
// changes to "g." globals, the two erase rules, lookups staying correct after removals, and saving
// and loading through CSerializer. The Save and Load helpers both use object key 1, so a block
// written by one is read by the other. Short blocks written by Save are also loaded to show that
// truncation never aborts a load.
TEST(VelmoraVariablesTest, ScopesHideOuterScopesAndWritesGoToTheMainStore)
{
    CVelmoraVariables store;
    store.SetString("x", "main");
    store.PushScope();
    // Writes through TopScope go into the scope, while SetString on the store itself always writes
    // the main store.
    store.TopScope()->SetString("x", "macro");
    store.TopScope()->SetString("y", "outer");
    EXPECT_EQ(store.GetString("x"), "macro");
    store.SetString("x", "written");               // main store, still shadowed
    EXPECT_EQ(store.GetString("x"), "macro");
    store.PushScope();                             // a plain call level: empty scope
    EXPECT_EQ(store.GetString("x"), "written");
    EXPECT_EQ(store.Find("y"), nullptr);
    store.PopScope();
    // Text that spells no number reads as integer 0.
    EXPECT_EQ(store.GetInt("y"), 0);
    EXPECT_EQ(store.GetString("y"), "outer");
    store.PopScope();
    EXPECT_EQ(store.Find("y"), nullptr);
    EXPECT_EQ(store.TopScope(), nullptr);
    store.PopScope();                              // more returns than calls: harmless
    EXPECT_EQ(store.GetString("x"), "written");
}

TEST(VelmoraVariablesTest, GlobalChangedFlagFollowsRealChangesOfGlobals)
{
    CVelmoraVariables store;
    store.SetInt("g.a", 1);
    EXPECT_TRUE(store.IsGlobalChanged());
    // Each step resets the flag first, so every expectation measures that step alone. Only names
    // under "g." are expected to raise it; rewriting the same value, or a number over the text
    // that spells it, is not.
    struct Step { const char* what; std::function<void()> action; bool raises; };
    const Step steps[] = {
        {"same integer", [&] { store.SetInt("g.a", 1); }, false},
        {"same text", [&] { store.SetString("g.a", "1"); }, false},
        {"other text", [&] { store.SetString("g.a", "01"); }, true},
        // a number stored as the text it spells changes what other spellings held
        {"number over another spelling", [&] { store.SetDecimal("g.a", 1); }, true},
        {"same number", [&] { store.SetDecimal("g.a", 1); }, false},
        {"its text", [&] { store.SetString("g.a", "1"); }, false},
        {"negative text", [&] { store.SetString("g.a", "-5"); }, true},
        {"the number it spells", [&] { store.SetDecimal("g.a", -5); }, false},
        {"other number", [&] { store.SetDecimal("g.a", 6); }, true},
        {"new global number", [&] { store.SetDecimal("g.n", 0); }, true},
        {"slot variable", [&] { store.SetInt("a", 5); }, false},
        {"system variable", [&] { store.SetInt("s.a", 5); }, false},
        {"new global", [&] { store.SetString("g.list.0", ""); }, true},
        {"erase other", [&] { store.Erase("a"); }, false},
        {"erase global array", [&] { store.Erase("g.list"); }, true},
        {"erase absent global", [&] { store.Erase("g.none"); }, false},
        {"erase all", [&] { store.Erase(""); }, false},
    };
    for (const Step& step : steps) {
        store.SetGlobalChanged(false);
        step.action();
        EXPECT_EQ(store.IsGlobalChanged(), step.raises) << step.what;
    }
}

TEST(VelmoraVariablesTest, EraseTakesAVariableOrTheElementsOfAnArray)
{
    CVelmoraVariables store;
    // "a.size", "a.0" and "a.1" are elements of the array "a". "ab" and "a-b" only share its first
    // letter, and "b.0" belongs to "b".
    for (const char* name : {"a.size", "a.0", "a.1", "ab", "a-b", "b", "b.0"}) store.SetInt(name, 1);
    // Only names that begin with "a." go, so "ab" and "a-b" survive.
    store.Erase("a");                // not itself a variable: its elements go
    store.Erase("b");                // a variable: only it goes
    std::vector<std::string> left;
    for (const auto& entry : store.GetAll()) left.push_back(entry.first);
    // The expected order is byte order of the names, so GetAll must list entries sorted by name
    // ('-' sorts before 'b').
    EXPECT_EQ(left, (std::vector<std::string>{"a-b", "ab", "b.0"}));
    store.Erase("");
    EXPECT_TRUE(store.GetAll().empty());
}

// Lookups are remembered between calls: whatever removes variables must not leave a lookup
// that still finds them (or, worse, reads the freed entry).
TEST(VelmoraVariablesTest, RemovedVariablesAreNotFoundByLaterLookups)
{
    CVelmoraVariables empty;
    // A block saved from an empty store; loading it is one of the removals below.
    CMemoryPtr emptySnapshot;
    {
        CSerializer writer;
        writer.WriteObject(1, empty);
        emptySnapshot = writer.GetBlock();
    }
    struct Removal { const char* what; std::function<void(CVelmoraVariables&)> remove; };
    const Removal removals[] = {
        {"by name", [](CVelmoraVariables& s) { s.Erase("a.0"); }},
        {"as array elements", [](CVelmoraVariables& s) { s.Erase("a"); }},
        {"all", [](CVelmoraVariables& s) { s.Erase(""); }},
        {"by a load", [&](CVelmoraVariables& s) {
            CSerializer reader;
            reader.SetBlock(emptySnapshot);
            reader.ReadObject(1, s);
        }},
    };
    for (const Removal& removal : removals) {
        SCOPED_TRACE(removal.what);
        CVelmoraVariables store;
        store.SetString("a.0", "text");
        // Find and GetString run first so that a lookup of "a.0" is remembered before the removal.
        ASSERT_NE(store.Find("a.0"), nullptr);
        EXPECT_EQ(store.GetString("a.0"), "text");
        removal.remove(store);
        EXPECT_EQ(store.Find("a.0"), nullptr);
        store.SetInt("a.0", 7);
        EXPECT_EQ(store.GetInt("a.0"), 7);
        // Exactly one entry proves that the new "a.0" did not revive or duplicate the removed one.
        EXPECT_EQ(store.GetAll().size(), 1u);
    }
}

namespace {
CMemoryPtr Save(const CVelmoraVariables& store)
{
    CSerializer writer;
    writer.WriteObject(1, store);
    return writer.GetBlock();
}

void Load(CVelmoraVariables& store, CMemoryPtr block)
{
    CSerializer reader;
    reader.SetBlock(std::move(block));
    reader.ReadObject(1, store);
}
}

TEST(VelmoraVariablesTest, SnapshotHoldsSlotVariablesAndScopes)
{
    CVelmoraVariables store;
    store.AddQuoteCharacter('\'');
    store.SetInt("count", 5);
    store.SetString("name", "abc");
    store.SetInt("g.clear", 1);
    store.SetInt("s.bgmvol", 800);
    store.SetInt("t.tmp", 2);
    store.PushScope();
    store.TopScope()->SetString("outer", "1");
    store.PushScope();
    store.TopScope()->SetString("inner", "2");

    CMemoryPtr block = Save(store);
    // The slot map is plain name-to-text under key 2 of the store's block.
    CSerializer outer;
    outer.SetBlock(block);
    struct CPeek : ISerializable {
        std::map<std::string, std::string> slot;
        void Serialize(CSerializer&) const override {}
        void Deserialize(CSerializer& s) override { s.Read(2, slot); }
    } peek;
    outer.ReadObject(1, peek);
    // Only unprefixed slot variables are in this map; the "g.", "s." and "t." names are left out.
    EXPECT_EQ(peek.slot, (std::map<std::string, std::string>{{"count", "5"}, {"name", "abc"}}));

    CVelmoraVariables loaded;
    // These entries exist before the load, to show that a load replaces the whole store rather
    // than merging into it.
    loaded.SetInt("g.clear", 1);
    loaded.SetInt("stale", 1);
    Load(loaded, block);
    EXPECT_EQ(loaded.Find("g.clear"), nullptr);    // the save data reloads globals itself
    EXPECT_EQ(loaded.Find("stale"), nullptr);
    EXPECT_EQ(loaded.Find("t.tmp"), nullptr);
    ASSERT_NE(loaded.Find("count"), nullptr);
    // Slot values come back as text; the integer is read by parsing it.
    EXPECT_TRUE(loaded.Find("count")->IsString());
    EXPECT_EQ(loaded.GetInt("count"), 5);
    EXPECT_EQ(loaded.GetQuoteCharacters(), std::set<char>{'\''});
    // Both scopes return, the innermost on top, so one pop reveals the outer one.
    ASSERT_EQ(loaded.GetScopeDepth(), 2u);
    EXPECT_EQ(loaded.GetString("inner"), "2");
    loaded.PopScope();
    EXPECT_EQ(loaded.GetString("outer"), "1");
}

TEST(VelmoraVariablesTest, ShortSnapshotsNeverFailHard)
{
    CVelmoraVariables store;
    store.SetString("name", "abc");
    for (int i = 0; i < 3; ++i) {
        store.PushScope();
        store.TopScope()->SetString("p", std::to_string(i));
    }
    CMemoryPtr block = Save(store);
    // Loads every prefix of the block, from empty up to one byte short of the full block.
    for (uint32_t size = 0; size < block->GetSize(); ++size) {
        auto cut = std::make_shared<CMemory>(block->GetData(), size);
        CVelmoraVariables loaded;
        Load(loaded, cut);
        // A cut block may restore fewer scopes, but never more than the three saved.
        EXPECT_LE(loaded.GetScopeDepth(), 3u);
    }
}

TEST(VelmoraVariablesTest, PublishSetsTheFixedSystemValues)
{
    CVelmoraVariables store;
    // Set to 1 first so the test shows that Publish resets it to 0.
    store.SetInt("s.status.automode", 1);
    SystemVariables::Publish(store, "/game", "/save");
    EXPECT_EQ(store.GetInt("s.engineversion"), 1846);
    EXPECT_EQ(store.GetInt("s.minimumsupportversion"), 1103);
    EXPECT_EQ(store.GetInt("s.savedataversion"), 1000);
    EXPECT_EQ(store.GetString("s.savepath"), "/save");
    EXPECT_EQ(store.GetString("s.builddate"), "Sat Oct 11 06:47:29 2014");
    EXPECT_EQ(store.GetInt("s.status.automode"), 0);
    // Publish writes only "s." names, so the global-changed flag stays down.
    EXPECT_FALSE(store.IsGlobalChanged());
}
