// The keyconfig and mouse tags and the tag text of their messages.
#include <set>
#include <string>

#include "input/InputTags.h"
#include "base/Charset.h"
#include "tests/input/InputFixture.h"

namespace {
using InputTags = InputFixture;
using R = CVelmoraKeyConfig;

// Each case runs keyconfig on a fresh configuration and then checks, probe by probe, which keys
// trigger the role. With no keys attribute the role is left answering nothing. Spaces around items
// are tolerated, a non-number item becomes code 0, and codes outside the key table (300, -1, 392)
// are dropped.
TEST_F(InputTags, KeyConfigReplacesTheRolesKeys)
{
    struct Case { CTagAttributes attributes; int role; std::set<int> answering; };
    const Case cases[] = {
        {{{"role", "0"}, {"keys", "13"}}, R::ROLE_DECIDE, {13}},
        {{{"role", "3"}}, R::ROLE_HIDE, {}},
        {{{"role", "3"}, {"keys", ""}}, R::ROLE_HIDE, {0}},               // an empty item is code 0
        {{{"role", "20"}, {"keys", "136,65"}}, 20, {136, 65}},
        {{{"role", "0"}, {"keys", "13, 27,x"}}, R::ROLE_DECIDE, {13, 27, 0}},
        {{{"role", "0"}, {"keys", "300,-1,13,392"}}, R::ROLE_DECIDE, {13}},
    };
    // Codes 136 and 137 are the wheel pseudo keys, so the loop turns the wheel for them instead of
    // holding a device key.
    const int probes[] = {0, 1, 2, 13, 27, 32, 65, 136, 137};
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatTagText("keyconfig", c.attributes));
        for (int key : probes) {
            // A new device, input and configuration for every probe keep earlier presses and
            // notches from carrying over, and each probe starts from the default roles.
            CHeadlessInput dev;
            CInput in(dev);
            CVelmoraKeyConfig config(in);
            std::string error;
            // False means the tag was accepted; the missing-role test below gets true along with a
            // message.
            EXPECT_FALSE(RunKeyConfigTag(config, c.attributes, error));
            if (key == 136 || key == 137) in.Wheel(key == 136);
            else dev.SetKeyDown(key, true);
            // This is the first sample, so the held key or pending notch shows as a down edge.
            in.Update(16);
            EXPECT_EQ(config.IsRoleDownEdge(c.role), c.answering.count(key) != 0) << "key " << key;
        }
    }
}

TEST_F(InputTags, KeyConfigWithoutRoleComplainsAndChangesNothing)
{
    struct Case { CTagAttributes attributes; const char* tagText; };
    const Case cases[] = {
        {{}, "[keyconfig]"},
        {{{"keys", "13"}, {"x", "a b"}}, "[keyconfig keys=\"13\" x=\"a b\"]"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The message starts with the tag text as FormatTagText renders it, with attribute values
        // in double quotes.
        EXPECT_TRUE(RunKeyConfigTag(keys, c.attributes, error));
        // The message is in the game's charset (Shift_JIS here).
        EXPECT_EQ(CCharset::GameToUtf8(error), std::string(c.tagText) + " roleパラメータが必要です。");
    }
    // The left button still decides, so the rejected tag left the default roles in place.
    Press(CInput::KEY_LBUTTON);
    EXPECT_TRUE(keys.IsRoleDownEdge(R::ROLE_DECIDE));
}

TEST_F(InputTags, MouseMovesTheCursorOnlyWithLeftAndTop)
{
    input.SetViewScale(0.5f);
    input.SetViewOffsetX(40);
    input.SetViewOffsetY(20);
    device.WarpCursor(1, 2);
    int x = 0, y = 0;
    // With only one of left or top, the tag leaves the cursor at the (1, 2) it was warped to.
    for (const CTagAttributes& partial : {CTagAttributes{{"left", "100"}}, CTagAttributes{{"top", "50"}}}) {
        RunMouseTag(input, partial);
        device.GetCursor(x, y);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 2);
    }
    RunMouseTag(input, {{"left", "100"}, {"top", "50"}});
    device.GetCursor(x, y);
    // Game to window is logical / scale + offset: 100 / 0.5 + 40 = 240 and 50 / 0.5 + 20 = 120.
    EXPECT_EQ(x, 240);
    EXPECT_EQ(y, 120);
}
}
