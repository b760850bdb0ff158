// The engine's default roles, wheel notches and Alt+Return in role queries, CEngineInput, and
// the key configuration's keyed block.
#include <map>
#include <set>
#include <string>

#include "input/EngineInput.h"
#include "save/Serializer.h"
#include "tests/input/InputFixture.h"

namespace {
using KeyConfig = InputFixture;
using R = CVelmoraKeyConfig;
enum { LB = 1, RB = 2, RET = 13, SHIFT = 16, CTRL = 17, ALT = 18, ESC = 27, SPACE = 32, UP = 38, DOWN = 40,
    A = 65, B = 66, WUP = 136, WDOWN = 137 };

// Press `key` (or turn the wheel) in a fresh input and ask the role.
bool RoleAnswers(int role, int key)
{
    CHeadlessInput device;
    CInput input(device);
    CVelmoraKeyConfig keys(input);
    if (key == WUP || key == WDOWN) input.Wheel(key == WUP);
    else device.SetKeyDown(key, true);
    input.Update(16);
    return keys.IsRoleDownEdge(role);
}

TEST_F(KeyConfig, DefaultRolesAnswerTheirKeys)
{
    const std::set<int> all = {LB, WDOWN, RET, RB, ESC, SPACE, WUP, UP, DOWN, A, SHIFT, CTRL};
    const std::map<int, std::set<int>> expected = {
        {R::ROLE_DECIDE, {LB, WDOWN, RET}},
        {R::ROLE_MENU_OPEN, {RB, ESC}},
        {R::ROLE_MENU_CLOSE, {RB, ESC}},
        {R::ROLE_HIDE, {SPACE}},
        {R::ROLE_SHOW, all},
        {R::ROLE_BACKLOG_OPEN, {WUP, UP}},
        {R::ROLE_BACKLOG_CLOSE, {RB, ESC}},
        {R::ROLE_BACKLOG_BACK, {WUP, UP}},
        {R::ROLE_BACKLOG_FORWARD, {WDOWN, DOWN}},
        {R::ROLE_AUTO_ON, {A}},
        {R::ROLE_AUTO_OFF, all},
        {R::ROLE_AUTO_OFF_NO_CLICK, {RB, ESC, SPACE, WUP, UP, DOWN, A, SHIFT, CTRL}},
        {R::ROLE_SKIP_ON, {SHIFT}},
        {R::ROLE_SKIP_OFF, all},
        {R::ROLE_CONTROL_SKIP, {CTRL}},
        {15, {}},
    };
    std::set<int> probes = all;
    probes.insert({ALT, B});
    for (const auto& [role, roleKeys] : expected)
        for (int key : probes) EXPECT_EQ(RoleAnswers(role, key), roleKeys.count(key) != 0) << "role " << role << " key " << key;
}

TEST_F(KeyConfig, OneWheelNotchEndsOneWait)
{
    input.Wheel(false);
    Frame();
    EXPECT_TRUE(keys.IsRoleTriggered(R::ROLE_DECIDE));
    EXPECT_FALSE(keys.IsRoleTriggered(R::ROLE_DECIDE));
    EXPECT_FALSE(keys.IsRoleDown(R::ROLE_SHOW));   // also consumed for every other role
}

TEST_F(KeyConfig, AltReturnNeverTriggersARoleWithReturn)
{
    struct Case { bool alt, returnEdge, click; int role; bool triggered; };
    const Case cases[] = {
        {false, true, false, R::ROLE_DECIDE, true},
        {true, true, false, R::ROLE_DECIDE, false},
        {true, true, true, R::ROLE_DECIDE, false},     // not even by another of its keys
        {true, false, true, R::ROLE_DECIDE, true},     // Return held from before: a click still decides
        {true, true, false, R::ROLE_SHOW, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        CHeadlessInput dev;
        CInput in(dev);
        CVelmoraKeyConfig config(in);
        dev.SetKeyDown(RET, true);
        if (!c.returnEdge) in.Update(0);
        dev.SetKeyDown(ALT, c.alt);
        dev.SetKeyDown(LB, c.click);
        in.Update(16);
        EXPECT_EQ(config.IsRoleTriggered(c.role), c.triggered);
        EXPECT_TRUE(config.IsRoleDown(R::ROLE_SHOW));   // held queries are not affected
    }

    // Space with Alt+Return still hides: the role has no Return.
    device.SetKeyDown(ALT, true);
    device.SetKeyDown(RET, true);
    Press(SPACE);
    EXPECT_TRUE(keys.IsRoleTriggered(R::ROLE_HIDE));
    // An excluded query leaves a pending wheel notch alone.
    input.Wheel(false);
    EXPECT_FALSE(keys.IsRoleTriggered(R::ROLE_DECIDE));
    EXPECT_TRUE(input.IsDown(WDOWN));
}

TEST_F(KeyConfig, EngineInputAnswersThroughTheConfiguration)
{
    CEngineInput engine(input, keys);
    Press(CTRL);
    EXPECT_TRUE(engine.IsRoleTriggered(R::ROLE_CONTROL_SKIP));
    EXPECT_TRUE(engine.IsRoleHeld(R::ROLE_CONTROL_SKIP));
    EXPECT_TRUE(engine.IsKeyPressed(CTRL));
    Frame();
    EXPECT_FALSE(engine.IsRoleTriggered(R::ROLE_CONTROL_SKIP));
    EXPECT_TRUE(engine.IsRoleHeld(R::ROLE_CONTROL_SKIP));
    EXPECT_FALSE(engine.IsKeyPressed(CTRL));
}

CMemoryPtr Save(const CVelmoraKeyConfig& config)
{
    CSerializer writer;
    config.Serialize(writer);
    return writer.GetBlock();
}

void Load(CVelmoraKeyConfig& config, CMemoryPtr block)
{
    CSerializer reader;
    reader.SetBlock(block);
    config.Deserialize(reader);
}

TEST_F(KeyConfig, BlockRoundTripKeepsKeysAndWheel)
{
    keys.ClearRole(R::ROLE_DECIDE);
    keys.AddKey(R::ROLE_DECIDE, RET);
    keys.AddKey(20, WUP);
    keys.AddKey(20, B);
    CMemoryPtr block = Save(keys);

    // Key 1 holds the role map, the wheel kept out of the key sets.
    CSerializer raw;
    raw.SetBlock(block);
    std::map<int32_t, std::set<int32_t>> roles;
    raw.Read(1, roles);
    EXPECT_EQ(roles[R::ROLE_DECIDE], (std::set<int32_t>{RET}));
    EXPECT_EQ(roles[20], (std::set<int32_t>{B}));
    EXPECT_EQ(roles[R::ROLE_SHOW].size(), 10u);

    CVelmoraKeyConfig loaded(input);
    Load(loaded, block);
    CMemoryPtr again = Save(loaded);
    EXPECT_EQ(std::string(again->GetData(), again->GetData() + again->GetSize()),
        std::string(block->GetData(), block->GetData() + block->GetSize()));
    input.Wheel(false);
    input.Wheel(true);
    EXPECT_FALSE(loaded.IsRoleDownEdge(R::ROLE_DECIDE));   // the wheel stays off role 0
    EXPECT_TRUE(loaded.IsRoleDownEdge(20));
    Press(B);
    EXPECT_TRUE(loaded.IsRoleDownEdge(20));
}

TEST_F(KeyConfig, BlockWithRolesOnlyKeepsWheelFlags)
{
    // A block with the role map alone.
    CSerializer writer;
    writer.Write(1, std::map<int32_t, std::set<int32_t>>{{R::ROLE_DECIDE, {SPACE}}});
    Load(keys, writer.GetBlock());
    input.Wheel(false);
    EXPECT_TRUE(keys.IsRoleDownEdge(R::ROLE_DECIDE));
    EXPECT_FALSE(keys.IsRoleDownEdge(R::ROLE_HIDE));   // role 3 is gone with the rest of the map
    Press(SPACE);
    EXPECT_TRUE(keys.IsRoleDownEdge(R::ROLE_DECIDE));
}
}
