// Role queries of CKeyConfig over the input's key states.
#include "input/KeyConfig.h"

#include "input/Input.h"

// Indexing with operator[] inserts an empty set and false flags when the role is absent, so a
// cleared role stays in the maps. A later keyconfig tag can then refill it with AddKey.
void CKeyConfig::ClearRole(int role)
{
    roles[role].clear();
    wheelUp[role] = false;
    wheelDown[role] = false;
}

void CKeyConfig::AddKey(int role, int key)
{
    // The wheel pseudo codes go only to the flags and never into the set, so AnyKey reaches them
    // only through the flags. A duplicate code collapses in the set.
    if (key == CInput::KEY_WHEEL_UP) wheelUp[role] = true;
    else if (key == CInput::KEY_WHEEL_DOWN) wheelDown[role] = true;
    else roles[role].insert(key);
}

bool CKeyConfig::IsRoleDown(int role)
{
    return AnyKey(role, &CInput::IsDown);
}

bool CKeyConfig::IsRoleDownEdge(int role)
{
    return AnyKey(role, &CInput::IsDownEdge);
}

bool CKeyConfig::IsRoleTriggered(int role)
{
    // Checked first, so that a wheel notch is not consumed by a query that then answers false.
    auto found = roles.find(role);
    // Only roles that hold Return are blocked. Other roles still see Alt+Return as their own keys.
    if (found != roles.end() && found->second.count(CInput::KEY_RETURN) && input.IsDown(CInput::KEY_ALT)
        && input.IsDownEdge(CInput::KEY_RETURN))
        return false;
    return IsRoleDownEdge(role);
}

bool CKeyConfig::AnyKey(int role, bool (CInput::*query)(int))
{
    // A notch is queried only for a role whose flag is set, so a role without the wheel never
    // consumes a notch. The first key that answers true ends the search.
    if (Flag(wheelUp, role) && (input.*query)(CInput::KEY_WHEEL_UP)) return true;
    if (Flag(wheelDown, role) && (input.*query)(CInput::KEY_WHEEL_DOWN)) return true;
    auto found = roles.find(role);
    if (found == roles.end()) return false;
    for (int key : found->second)
        if ((input.*query)(key)) return true;
    return false;
}

bool CKeyConfig::Flag(const std::map<int, bool>& flags, int role)
{
    // find, not operator[], so reading an absent role gives false without inserting it into the
    // map.
    auto found = flags.find(role);
    return found != flags.end() && found->second;
}
