// CEngineInput: the interpreter's view of the player's input, answered by the key states and
// the engine's key configuration.
#pragma once

#include "input/Input.h"
#include "input/KeyConfig.h"
#include "input/IEngineInput.h"

class CEngineInput : public IEngineInput {
public:
    CEngineInput(CInput& input, CKeyConfig& keyConfig) : input(input), keyConfig(keyConfig) {}

    bool IsRoleTriggered(int role) override { return keyConfig.IsRoleTriggered(role); }
    bool IsRoleHeld(int role) override { return keyConfig.IsRoleDown(role); }
    bool IsKeyPressed(int code) override { return input.IsDownEdge(code); }

private:
    CInput& input;
    CKeyConfig& keyConfig;
};
