// The "get_font" var form: installed Japanese faces in the game's charset, the fixed-pitch
// filter and the empty vertical list.
#include <gtest/gtest.h>

#include "base/Charset.h"
#include "script/core/FontVarForm.h"
#include "script/variables/VelmoraVariables.h"

namespace {
// Each list is stored as "<name>.size" and the entries "<name>.0", "<name>.1" and so on.
std::vector<std::string> Faces(CVelmoraVariables& variables, const std::string& name)
{
    std::vector<std::string> out;
    for (int i = 0; i < variables.GetInt(name + ".size"); ++i) out.push_back(variables.GetString(name + "." + std::to_string(i)));
    return out;
}

TEST(FontVarFormTest, ListsInstalledJapaneseFaces)
{
    CVelmoraVariables variables;
    // Face names are stored in the game's charset; the ASCII names checked below read the same in
    // it.
    variables.SetCharsetKind(CCharset::SHIFT_JIS);
    // A form whose "system" is not "get_font" is not handled and returns false.
    EXPECT_FALSE(RunFontVarForm({{"system", "date"}, {"name", "d"}}, variables));
    ASSERT_TRUE(RunFontVarForm({{"system", "get_font"}, {"name", "all"}}, variables));
    ASSERT_TRUE(RunFontVarForm({{"system", "get_font"}, {"name", "mono"}, {"monospace", "1"}}, variables));
    ASSERT_TRUE(RunFontVarForm({{"system", "get_font"}, {"name", "up"}, {"vertical", "1"}}, variables));
    const auto all = Faces(variables, "all"), mono = Faces(variables, "mono");
    auto has = [](const std::vector<std::string>& list, const char* face) {
        return std::find(list.begin(), list.end(), face) != list.end();
    };
    EXPECT_TRUE(has(all, "IPAGothic") && has(all, "IPAPGothic") && has(all, "IPAMincho"));
    EXPECT_FALSE(has(all, "DejaVu Sans")) << "draws no Japanese";
    EXPECT_TRUE(has(mono, "IPAGothic"));
    EXPECT_FALSE(has(mono, "IPAPGothic")) << "proportional";
    // Vertical faces are never listed, yet the empty list still defines its size variable as 0.
    EXPECT_EQ(variables.GetInt("up.size"), 0);
    EXPECT_TRUE(variables.Find("up.size"));
}
}
