// CKeyConfig: numbered roles, each answered by a set of key codes and, apart from the set, by
// the wheel's up and down notches.
#pragma once

#include <map>
#include <set>

class CInput;

class CKeyConfig {
public:
    explicit CKeyConfig(CInput& input) : input(input) {}
    virtual ~CKeyConfig() = default;

    // Removes every key of the role, the wheel included.
    void ClearRole(int role);
    // Adds a key code to the role; the wheel pseudo keys (136, 137) set the role's wheel flags.
    void AddKey(int role, int key);
    // Any of the role's keys held (IsDown) / went down this frame (IsDownEdge). A wheel notch
    // that answers is consumed.
    bool IsRoleDown(int role);
    bool IsRoleDownEdge(int role);
    // IsRoleDownEdge, but never for a role holding Return when Return went down with Alt held:
    // Alt+Return switches full screen and must not act as a role key as well.
    bool IsRoleTriggered(int role);

protected:
    using KeySet = std::set<int>;
    // Absent roles have no keys.
    std::map<int, KeySet> roles;
    std::map<int, bool> wheelUp, wheelDown;
    CInput& input;

private:
    bool AnyKey(int role, bool (CInput::*query)(int));
    static bool Flag(const std::map<int, bool>& flags, int role);
};
