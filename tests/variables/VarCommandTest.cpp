// The var tag's dispatch and its forms over the store: assignment, var_exist, delete, array,
// random, length, find, substr, implode and explode.
#include "tests/variables/VarFixture.h"

#include <climits>

TEST_F(VarFixture, AssignmentWinsAndUnknownFormsAreLeftToTheCaller)
{
    // When both name and data are given, data is stored as literal text (not evaluated), the
    // system form is ignored, and Execute returns false.
    EXPECT_FALSE(Run({{"name", "a"}, {"data", "$x"}, {"system", "length"}, {"source", "xyz"}}));
    EXPECT_EQ(Text("a"), "$x");
    EXPECT_TRUE(store.Find("a")->IsString());
    size_t before = store.GetAll().size();
    for (const char* form : {"screen_width", "get_font", "nonsense", ""}) EXPECT_TRUE(Run({{"name", "b"}, {"system", form}}));
    EXPECT_TRUE(Run({{"name", "b"}}));
    EXPECT_EQ(store.GetAll().size(), before);
    EXPECT_TRUE(log.empty());
}

TEST_F(VarFixture, VarExistLooksInTheScopeOrEverywhere)
{
    store.SetInt("main", 1);
    store.PushScope();
    store.TopScope()->SetString("arg", "1");
    // Without local, the lookup searches every scope. With local set to 1 it searches only the top
    // scope, so "main" in the outer scope gives 0. Local set to 0 behaves like no local at all.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"main", nullptr, 1}, {"arg", nullptr, 1}, {"none", nullptr, 0},
        {"arg", "1", 1}, {"main", "1", 0}, {"main", "0", 1},
    };
    for (const auto& [target, local, expected] : cases) {
        CVarCommand::Attributes attributes{{"name", "r"}, {"system", "var_exist"}, {"target", target}};
        if (local) attributes["local"] = local;
        Run(attributes);
        EXPECT_EQ(store.GetInt("r"), expected) << target << " local=" << (local ? local : "-");
    }
    store.PopScope();
    // Once its scope is popped, "arg" no longer exists.
    Run({{"name", "r"}, {"system", "var_exist"}, {"target", "arg"}, {"local", "1"}});
    EXPECT_EQ(store.GetInt("r"), 0);
}

TEST_F(VarFixture, DeleteAndArray)
{
    store.SetInt("list.0", 4);
    store.SetInt("list.size", 1);
    store.SetInt("lists", 2);
    // Deleting "list" removes "list.0" but keeps "lists", so matching requires the dot after the
    // name.
    Run({{"name", "list"}, {"system", "delete"}});
    EXPECT_EQ(store.Find("list.0"), nullptr);
    EXPECT_EQ(store.GetInt("lists"), 2);
    // After "array", list.size exists and holds 0.
    Run({{"name", "list"}, {"system", "array"}});
    ASSERT_NE(store.Find("list.size"), nullptr);
    EXPECT_EQ(store.GetInt("list.size"), 0);
}

TEST_F(VarFixture, RandomMapsTheDrawIntoTheRange)
{
    struct Case { const char* min; const char* max; int32_t draw; int32_t expected; };
    // The result is draw % (max - min + 1) + min, with the bounds swapped when they are reversed.
    // For example, 65535 % 6 is 3, which gives 4 for the range 1..6. For the full int range the
    // span is 2^32, which does not fit in 32 bits, and the result is min + draw.
    const Case cases[] = {
        {nullptr, nullptr, 65535, 65535},
        {"1", "6", 65535, 65535 % 6 + 1},
        {"-3", "3", 10, 10 % 7 - 3},
        {"5", "5", 1234, 5},
        {"6", "1", 65535, 65535 % 6 + 1},           // swapped bounds
        {"4", "3", 7, 7 % 2 + 3},                   // an empty range in the other order
        {nullptr, "9", 25, 25 % 10},                // the missing bound counts as 0
        {"-2147483648", "2147483647", 100, INT_MIN + 100},
    };
    for (const Case& c : cases) {
        draw = c.draw;
        CVarCommand::Attributes attributes{{"name", "r"}, {"system", "random"}};
        if (c.min) attributes["min"] = c.min;
        if (c.max) attributes["max"] = c.max;
        Run(attributes);
        EXPECT_EQ(store.GetInt("r"), c.expected) << (c.min ? c.min : "-") << ".." << (c.max ? c.max : "-");
    }
}

TEST_F(VarFixture, LengthAndFindCountBytes)
{
    // The length counts bytes: the last two bytes form one Shift_JIS character but count as 2.
    Run({{"name", "n"}, {"system", "length"}, {"source", "ab\x82\xa0"}});
    EXPECT_EQ(store.GetInt("n"), 4);
    const std::tuple<const char*, const char*, int> cases[] = {
        {"abcabc", "ca", 2}, {"abc", "x", -1}, {"abc", "", 0}, {"", "a", -1},
    };
    for (const auto& [source, string, expected] : cases) {
        Run({{"name", "n"}, {"system", "find"}, {"source", source}, {"string", string}});
        EXPECT_EQ(store.GetInt("n"), expected) << source << " / " << string;
    }
}

TEST_F(VarFixture, SubstrChecksItsBoundsBeforeStoring)
{
    store.SetCharsetKind(2);    // log lines in UTF-8, to compare them as written here
    Run({{"name", "s"}, {"system", "substr"}, {"source", "abcdef"}, {"position", "2"}, {"length", "3"}});
    EXPECT_EQ(Text("s"), "cde");
    const std::string sum = "1 main.iet(12): positionパラメータとlengthパラメータの合計が、sourceパラメータの長さを超えています。";
    const std::string negative = "1 main.iet(12): positionパラメータまたはlengthパラメータに負の値が設定されています。";
    const std::tuple<const char*, const char*, std::string> errors[] = {
        {"2", "3", sum}, {"1", "2147483647", sum}, {"2147483647", "2147483647", sum}, {"-1", "2", negative},
        {"0", "-2", negative},
    };
    for (const auto& [position, length, message] : errors) {
        log.clear();
        Run({{"name", "s"}, {"system", "substr"}, {"source", "abcd"}, {"position", position}, {"length", length}});
        EXPECT_EQ(log, std::vector<std::string>{message}) << position << "+" << length;
        EXPECT_EQ(Text("s"), "cde");
    }
}

TEST_F(VarFixture, MessagesAreInTheGameCharset)
{
    // Only a negative position is given here.
    Run({{"name", "s"}, {"system", "substr"}, {"source", ""}, {"position", "-1"}});
    ASSERT_EQ(log.size(), 1u);
    // "position" followed by the Shift_JIS bytes of パ.
    EXPECT_EQ(log[0].substr(0, 25), "1 main.iet(12): position\x83");
}

TEST_F(VarFixture, ImplodeJoinsTheElements)
{
    store.SetInt("a.size", 3);
    store.SetString("a.0", "x");
    store.SetInt("a.2", 7);
    Run({{"name", "j"}, {"system", "implode"}, {"source", "a"}});
    // The elements a.0 through a.(size - 1) are joined with "," by default. The missing a.1 counts
    // as empty, which gives two commas.
    EXPECT_EQ(Text("j"), "x,,7");
    Run({{"name", "j"}, {"system", "implode"}, {"source", "a"}, {"delimiter", " / "}});
    EXPECT_EQ(Text("j"), "x /  / 7");
    Run({{"name", "j"}, {"system", "implode"}});
    // Without source, j keeps the text it already had.
    EXPECT_EQ(Text("j"), "x /  / 7");
    Run({{"name", "j"}, {"system", "implode"}, {"source", "none"}});
    EXPECT_EQ(Text("j"), "");
}

TEST_F(VarFixture, ImplodeOfAHugeSizeStaysBounded)
{
    store.SetInt("a.size", INT_MAX);
    Run({{"name", "j"}, {"system", "implode"}, {"source", "a"}});
    // 2u << 20 is 2,097,152 bytes, so a size of INT_MAX must not produce a join of that many
    // elements.
    EXPECT_LT(Text("j").size(), 2u << 20);
}

TEST_F(VarFixture, ExplodeStoresTheItemsAsAnArray)
{
    struct Case { CVarCommand::Attributes attributes; std::vector<std::string> items; };
    const Case cases[] = {
        {{{"source", "a,b\\,c,"}}, {"a", "b,c", ""}},
        {{{"source", ""}}, {""}},
        {{{"source", "1::2:3"}, {"delimiter", "::"}}, {"1", "2:3"}},
        {{{"source", "a|b,c"}, {"delimiter", "|"}, {"escape", ""}}, {"a", "b,c"}},
        {{{"source", "a\\,b"}, {"escape", ""}}, {"a\\", "b"}},
        {{{"source", "a,b"}, {"delimiter", ""}}, {"a,b"}},
        {{{"source", "\x83\x5C,x"}}, {"\x83\x5C", "x"}},     // trail byte is a backslash
    };
    for (const Case& c : cases) {
        CVarCommand::Attributes attributes = c.attributes;
        attributes["name"] = "e";
        attributes["system"] = "explode";
        Run(attributes);
        std::vector<std::string> items;
        for (int i = 0; i < store.GetInt("e.size"); ++i) items.push_back(Text("e." + std::to_string(i)));
        EXPECT_EQ(items, c.items) << c.attributes.at("source");
    }
}

TEST_F(VarFixture, ExplodeKeepsUtf8CharactersWholeInUtf8Games)
{
    store.SetCharsetKind(2);
    // In a UTF-8 game the bytes of "あ" and "い" are not split, so there are exactly 2 items.
    Run({{"name", "e"}, {"system", "explode"}, {"source", "あ,い"}});
    EXPECT_EQ(store.GetInt("e.size"), 2);
    EXPECT_EQ(Text("e.1"), "い");
}
