// The engine's default roles and the key configuration's keyed block.
#include "input/VelmoraKeyConfig.h"

#include <vector>

#include "input/Input.h"
#include "save/Serializer.h"

namespace {
using K = CInput;
// Everything that shows hidden message layers again, and also ends automode and skipping.
const std::vector<int> anyKey = {K::KEY_LBUTTON, K::KEY_WHEEL_DOWN, K::KEY_RETURN, K::KEY_RBUTTON,
    K::KEY_ESCAPE, K::KEY_SPACE, K::KEY_WHEEL_UP, K::KEY_UP, K::KEY_DOWN, K::KEY_A, K::KEY_SHIFT, K::KEY_CONTROL};
// Shared by menu open, menu close and backlog close.
const std::vector<int> cancel = {K::KEY_RBUTTON, K::KEY_ESCAPE};
// Both page-back roles use this. AddKey turns the wheel-up code into the role's wheelUp flag.
const std::vector<int> pageBack = {K::KEY_WHEEL_UP, K::KEY_UP};

// A role number with its default key codes, the wheel pseudo codes included.
struct CDefaultRole {
    int role;
    std::vector<int> keys;
};

// One entry for each ROLE from 0 to 14. ROLE_AUTO_OFF_NO_CLICK is anyKey minus ROLE_DECIDE's three
// keys (left button, wheel down, Return), so a click or decide never ends automode through it.
const CDefaultRole defaults[] = {
    {CVelmoraKeyConfig::ROLE_DECIDE, {K::KEY_LBUTTON, K::KEY_WHEEL_DOWN, K::KEY_RETURN}},
    {CVelmoraKeyConfig::ROLE_MENU_OPEN, cancel},
    {CVelmoraKeyConfig::ROLE_MENU_CLOSE, cancel},
    {CVelmoraKeyConfig::ROLE_HIDE, {K::KEY_SPACE}},
    {CVelmoraKeyConfig::ROLE_SHOW, anyKey},
    {CVelmoraKeyConfig::ROLE_BACKLOG_OPEN, pageBack},
    {CVelmoraKeyConfig::ROLE_BACKLOG_CLOSE, cancel},
    {CVelmoraKeyConfig::ROLE_BACKLOG_BACK, pageBack},
    {CVelmoraKeyConfig::ROLE_BACKLOG_FORWARD, {K::KEY_WHEEL_DOWN, K::KEY_DOWN}},
    {CVelmoraKeyConfig::ROLE_AUTO_ON, {K::KEY_A}},
    {CVelmoraKeyConfig::ROLE_AUTO_OFF, anyKey},
    {CVelmoraKeyConfig::ROLE_AUTO_OFF_NO_CLICK, {K::KEY_RBUTTON, K::KEY_ESCAPE, K::KEY_SPACE, K::KEY_WHEEL_UP,
        K::KEY_UP, K::KEY_DOWN, K::KEY_A, K::KEY_SHIFT, K::KEY_CONTROL}},
    {CVelmoraKeyConfig::ROLE_SKIP_ON, {K::KEY_SHIFT}},
    {CVelmoraKeyConfig::ROLE_SKIP_OFF, anyKey},
    {CVelmoraKeyConfig::ROLE_CONTROL_SKIP, {K::KEY_CONTROL}},
};
}

CVelmoraKeyConfig::CVelmoraKeyConfig(CInput& input) : CKeyConfig(input)
{
    // The base constructor stores the input first, so every role query works once construction
    // ends.
    SetDefaultRoles();
}

void CVelmoraKeyConfig::SetDefaultRoles()
{
    // All three maps are cleared, not each role in turn, so roles that keyconfig tags added beyond
    // the defaults vanish too.
    roles.clear();
    wheelUp.clear();
    wheelDown.clear();
    // Each key goes through AddKey, so the wheel codes become flags exactly as a keyconfig tag
    // would set them.
    for (const CDefaultRole& entry : defaults)
        for (int key : entry.keys) AddKey(entry.role, key);
}

void CVelmoraKeyConfig::Serialize(CSerializer& serializer) const
{
    // Deserialize reads these same keys, 1 to 3, so the numbers must stay in step.
    serializer.Write(1, roles);
    serializer.Write(2, wheelUp);
    serializer.Write(3, wheelDown);
}

void CVelmoraKeyConfig::Deserialize(CSerializer& serializer)
{
    // Sets restored here skip AddKey and keep whatever codes the block holds.
    serializer.Read(1, roles);
    serializer.Read(2, wheelUp);
    serializer.Read(3, wheelDown);
}
