// The var forms that convert text, read the clock and test files.
#include "tests/variables/VarFixture.h"

#include <cstdlib>
#include <filesystem>
#include <zlib.h>

#include "files/FileFactory.h"
#include "tests/support/TempFolder.h"


TEST_F(VarFixture, CharsetConversions)
{
    // This is the same character in three encodings.
    const std::string a_sjis = "\x82\xa0", a_utf8 = "\xe3\x81\x82", a_euc = "\xa4\xa2";
    const std::tuple<const char*, const char*, std::string, std::string> cases[] = {
        {"sjis", "utf8", "x" + a_sjis, "x" + a_utf8},
        {"utf8", "euc", a_utf8, a_euc},
        {"euc", "sjis", a_euc, a_sjis},
        {"sjis", "jis", a_sjis, "\x1b$B$\"\x1b(B"},
        {"utf8", "utf8", "plain", "plain"},
    };
    for (const auto& [from, to, source, expected] : cases) {
        Run({{"name", "c"}, {"system", "convert_encoding"}, {"from", from}, {"to", to}, {"source", source}});
        EXPECT_EQ(Text("c"), expected) << from << " -> " << to;
    }
    // These forms take no from or to attributes.
    Run({{"name", "c"}, {"system", "to_utf8"}, {"source", a_sjis}});
    EXPECT_EQ(Text("c"), a_utf8);
    Run({{"name", "c"}, {"system", "to_sjis"}, {"source", a_utf8}});
    EXPECT_EQ(Text("c"), a_sjis);
}

TEST_F(VarFixture, ConvertEncodingReportsMissingAndUnknownCharsets)
{
    store.SetCharsetKind(2);
    store.SetString("c", "kept");
    const std::string prefix = "1 main.iet(12): [var system=\"convert_encoding\"] ";
    // A missing from or to gives one shared message. The "latin1" to "latin1" case reports only
    // the to side, so to is checked first. On every error, c keeps "kept".
    const std::tuple<const char*, const char*, std::string> cases[] = {
        {nullptr, "utf8", "変換元文字コード(from)または変換先文字コード(to)の指定がありません。"},
        {"sjis", nullptr, "変換元文字コード(from)または変換先文字コード(to)の指定がありません。"},
        {"sjis", "latin1", "変換先文字コード(to)に未知の文字コードが指定されています。"},
        {"latin1", "utf8", "変換元文字コード(from)に未知の文字コードが指定されています。"},
        {"latin1", "latin1", "変換先文字コード(to)に未知の文字コードが指定されています。"},
    };
    for (const auto& [from, to, message] : cases) {
        log.clear();
        CVarCommand::Attributes attributes{{"name", "c"}, {"system", "convert_encoding"}, {"source", "x"}};
        if (from) attributes["from"] = from;
        if (to) attributes["to"] = to;
        Run(attributes);
        EXPECT_EQ(log, std::vector<std::string>{prefix + message});
        EXPECT_EQ(Text("c"), "kept");
    }
}

TEST_F(VarFixture, EncodingForms)
{
    const std::tuple<const char*, CVarCommand::Attributes, std::string> cases[] = {
        {"url_encode", {{"source", "a b/~\xe3"}}, "a%20b%2F~%E3"},
        {"url_decode", {{"source", "a+b%41%4a%zz%4"}}, "a bAJ%zz%4"},
        {"character_reference_to_utf8", {{"source", "&#12354;&#x41;b"}}, "\xe3\x81\x82" "Ab"},
        {"base64_encode", {{"source", "foobar"}}, "Zm9vYmFy"},
        {"hmac_sha1_base64", {{"key", "Jefe"}, {"message", "what do ya want for nothing?"}},
            "7/zfauXrL6LSdBbV8YTfnCWafHk="},
    };
    for (const auto& [form, attributes, expected] : cases) {
        CVarCommand::Attributes all = attributes;
        all["name"] = "r";
        all["system"] = form;
        Run(all);
        EXPECT_EQ(Text("r"), expected) << form;
    }
}

TEST_F(VarFixture, ClockAndPlatform)
{
    // With TZ set to UTC, the fixed clock value 1700000000 breaks down to day 19675 plus 80000
    // seconds, which is 2023-11-14 22:13:20.
    setenv("TZ", "UTC", 1);
    tzset();
    Run({{"name", "d"}, {"system", "date"}});
    const std::pair<const char*, int> fields[] = {
        {"d.year", 2023}, {"d.month", 11}, {"d.day", 14}, {"d.hour", 22}, {"d.minute", 13}, {"d.second", 20},
    };
    for (const auto& [name, value] : fields) EXPECT_EQ(store.GetInt(name), value) << name;
    Run({{"name", "t"}, {"system", "unixtime"}});
    EXPECT_EQ(store.GetInt("t"), 1700000000);
    Run({{"name", "o"}, {"system", "os"}});
    // The os form yields "windows" here.
    EXPECT_EQ(Text("o"), "windows");
}

TEST_F(VarFixture, FileExistLooksInTheGameOrTheSaveFolder)
{
    CTempFolder game;
    game.Write("data/a.txt", "x");
    game.Write("save/s.dat", "x");
    CCurrentFolder current(game.Path());
    CFileFactory files;
    CVarCommand::CEnvironment& environment = command.GetEnvironment();
    environment.files = &files;
    environment.gameFolder = game.Path();
    environment.saveFolder = game / "save";
    // Backslashes and forward slashes both work, and "A.TXT" finds a.txt. Save set to 1 looks only
    // in the save folder. Save set to 0 behaves like no save attribute.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"data\\a.txt", nullptr, 1}, {"data/A.TXT", nullptr, 1}, {"missing.txt", nullptr, 0},
        {"s.dat", nullptr, 0}, {"s.dat", "1", 1}, {"data\\a.txt", "1", 0}, {"data\\a.txt", "0", 1},
    };
    for (const auto& [file, save, expected] : cases) {
        CVarCommand::Attributes attributes{{"name", "r"}, {"system", "file_exist"}, {"file", file}};
        if (save) attributes["save"] = save;
        Run(attributes);
        EXPECT_EQ(store.GetInt("r"), expected) << file << " save=" << (save ? save : "-");
        // Each run must leave the current folder as it was.
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(game.Path()));
    }
}

TEST_F(VarFixture, FileCrcFormatsTheChecksum)
{
    CTempFolder game;
    game.Write("check.txt", "123456789");
    std::string big(1536 * 1024, '\0');
    // This 1.5 MiB file is filled with a byte pattern that varies along its length. Its expected
    // CRC comes from zlib's crc32 over the same bytes.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
    game.Write("big.bin", big);
    CCurrentFolder current(game.Path());
    char expectedBig[16];
    // %lx prints lowercase hex with no padding, as the form does by default.
    std::snprintf(expectedBig, sizeof expectedBig, "%lx",
        crc32(0, reinterpret_cast<const Bytef*>(big.data()), static_cast<uInt>(big.size())));

    const std::tuple<CVarCommand::Attributes, std::string> cases[] = {
        {{{"file", "check.txt"}}, "cbf43926"},
        {{{"file", "check.txt"}, {"zerox", "1"}}, "0xcbf43926"},
        {{{"file", "check.txt"}, {"caps", "1"}}, "CBF43926"},
        {{{"file", "check.txt"}, {"caps", "1"}, {"zerox", "1"}}, "0xCBF43926"},
        {{{"file", "check.txt"}, {"caps", "0"}, {"zerox", "0"}}, "cbf43926"},
        {{{"file", "big.bin"}}, expectedBig},
        {{{"file", "missing"}}, ""},
    };
    for (const auto& [attributes, expected] : cases) {
        CVarCommand::Attributes all = attributes;
        all["name"] = "r";
        all["system"] = "file_crc";
        // Setting r to "stale" first proves that each run writes r, and that a missing file leaves
        // it empty.
        store.SetString("r", "stale");
        Run(all);
        EXPECT_EQ(Text("r"), expected) << attributes.at("file");
    }
}
