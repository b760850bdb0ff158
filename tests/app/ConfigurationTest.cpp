// The configuration table: defaults, reading order, empty keys and the start-up store.
#include <gtest/gtest.h>

#include "app/Configuration.h"
#include "base/DynamicVariables.h"
#include "files/FileFactory.h"
#include "files/Ini.h"
#include "tests/support/TempFolder.h"

namespace {
// Empties the shared store and stores the defaults again, so each test starts from the same values
// whatever an earlier test wrote.
CDynamicVariables& FreshStore()
{
    CDynamicVariables::Release();
    CDynamicVariables& store = CDynamicVariables::GetInstance();
    StoreConfigurationDefaults(store);
    return store;
}
}

TEST(Configuration, DefaultsWithoutSystemIni)
{
    CTempFolder game;
    // The temporary folder is empty and becomes the current folder, so LoadSystemIni finds no
    // system.ini there.
    CCurrentFolder here(game.Path());
    CDynamicVariables& store = FreshStore();
    EXPECT_EQ(LoadSystemIni(store, CFileFactory()), "system.ini not found; using the default configuration");
    EXPECT_EQ(store.GetInt("ini.Width"), 800);
    EXPECT_EQ(store.GetInt("ini.Height"), 600);
    EXPECT_EQ(store.GetString("ini.Boot"), "main.iet");
    EXPECT_EQ(store.GetString("ini.Charset"), "Shift_JIS");
    EXPECT_EQ(store.GetInt("ini.SavePathCSIDL"), -1);
    EXPECT_FALSE(store.GetBool("ini.Frameless"));
    EXPECT_FALSE(store.Exists("ini.FontCacheSize"));   // no stored default
}

TEST(Configuration, ReadsKeysAndKeepsDefaultsForEmptyOnes)
{
    CDynamicVariables& store = FreshStore();
    CIni ini;
    ini.Parse("[WINDOWS]\nWIDTH=1280px\nHEIGHT=\nBOOT= start.iet \nFRAMELESS=2\nRESIZABLE=0\n"
              "SAVEPATH_CSIDL=0x1a\nFONT_CACHE_SIZE=9\n[OTHER]\nDEBUG_MODE=1\n");
    ReadConfiguration(store, ini);
    EXPECT_EQ(store.GetInt("ini.Width"), 1280);      // leading digits
    EXPECT_EQ(store.GetInt("ini.Height"), 600);      // empty keeps the default
    // The spaces around " start.iet " are dropped from the stored value.
    EXPECT_EQ(store.GetString("ini.Boot"), "start.iet");
    // FRAMELESS=2 shows that a nonzero value other than 1 still reads as true.
    EXPECT_TRUE(store.GetBool("ini.Frameless"));
    EXPECT_FALSE(store.GetBool("ini.Resizable"));
    EXPECT_EQ(store.GetInt("ini.SavePathCSIDL"), 0);  // decimal only
    EXPECT_EQ(store.GetInt("ini.FontCacheSize"), 9);
    EXPECT_EQ(store.GetInt("ini.DebugMode"), 0);      // other sections are not read
}

TEST(Configuration, GarbageAndEmptyFilesKeepDefaults)
{
    struct Case { std::string bytes; std::string notice; };
    const Case cases[] = {
        {"", "system.ini is empty; using the default configuration"},
        {std::string("\0\x01\x02[WINDOWS]\nWIDTH=1", 15), "system.ini is empty; using the default configuration"},
        {"\xFF\xFE\x01garbage\x80\n==\n[", "system.ini has no [WINDOWS] section; using the default configuration"},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder and a fresh store, so one file's outcome cannot carry into
        // the next.
        CTempFolder game;
        game.Write("system.ini", c.bytes);
        CCurrentFolder here(game.Path());
        CDynamicVariables& store = FreshStore();
        EXPECT_EQ(LoadSystemIni(store, CFileFactory()), c.notice);
        // 800 is the stored Width default, so an unchanged width shows nothing was read from the
        // file.
        EXPECT_EQ(store.GetInt("ini.Width"), 800);
    }
}

TEST(DynamicVariables, TypedReadsOfAbsentAndMismatchedValues)
{
    CDynamicVariables& store = FreshStore();
    store.SetString("s", "text");
    store.SetInt("i", 5);
    store.SetBool("b", true);
    // Reads across types: a string read as an int gives 0 and an int read as a string gives "",
    // while ints and bools convert both ways (5 reads true, true reads 1).
    EXPECT_EQ(store.GetInt("s"), 0);
    EXPECT_EQ(store.GetString("i"), "");
    EXPECT_TRUE(store.GetBool("i"));
    EXPECT_EQ(store.GetInt("b"), 1);
    EXPECT_TRUE(store.GetStringMap("nothing").empty());
    EXPECT_FALSE(store.Exists("nothing"));
    // After Release the same reference no longer finds "s".
    CDynamicVariables::Release();
    EXPECT_FALSE(store.Exists("s"));
}
