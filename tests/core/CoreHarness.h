// A game folder laid out from a table of files, with the engine core started in it and stepped
// frame by frame under scripted input; the log lines and variables are there to check.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/DynamicVariables.h"
#include "display/TweenRegistry.h"
#include "files/FileFactory.h"
#include "input/IEngineInput.h"
#include "platform/headless/HeadlessWindow.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"
#include "tests/support/TempFolder.h"

// Input whose roles and keys the test presses for one frame at a time.
class CScriptedInput : public IEngineInput {
public:
    bool IsRoleTriggered(int role) override { return roles.count(role) != 0; }
    bool IsRoleHeld(int role) override { return held.count(role) != 0; }
    bool IsKeyPressed(int code) override { return keys.count(code) != 0; }
    void Clear() { roles.clear(); keys.clear(); }
    std::set<int> roles, held, keys;
};

// `TFactory` is the file class the core reads with (the archive-aware one for archive tests).
template <class TFactory = CFileFactory>
class TCoreHarness {
public:
    // `files` maps file names (UTF-8, "/" separated) to their contents; scripts are UTF-8.
    // `prepare` runs on the core before it starts (to give it a script host, say).
    explicit TCoreHarness(const std::map<std::string, std::string>& files, int debugLevel = 3, int debugMode = 1,
                          const std::function<void(CVelmora&)>& prepare = nullptr)
        : here(game.Path())
    {
        for (const auto& [name, text] : files) game.Write(name, text);
        CDynamicVariables& config = CDynamicVariables::GetInstance();
        config.SetString("ini.Boot", "main.iet");
        config.SetString("ini.Charset", "utf-8");
        config.SetInt("ini.DebugMode", debugMode);
        config.SetInt("ini.DebugLevel", debugLevel);
        core.SetEngineInput(&input);
        core.SetLogOutput([this](const std::string& line) { log.push_back(line.substr(0, line.size() - 1)); });
        if (prepare) prepare(core);
        started = !core.Start();
    }

    // Runs `frames` frames of 16 ms; the first one with `roles` triggered.
    void Step(int frames = 1, std::set<int> roles = {})
    {
        for (int k = 0; k < frames; ++k) {
            input.roles = k == 0 ? roles : std::set<int>();
            now += 16;
            core.Update(now);
            input.Clear();
        }
    }

    std::string Var(const std::string& name) { return core.GetVariables().GetString(name); }
    // Log lines that mention `text`.
    int CountLog(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : log) count += line.find(text) != std::string::npos;
        return count;
    }

    CTempFolder game;
    CCurrentFolder here;
    TFactory files;
    CScriptedInput input;
    CVelmora core{files, nullptr};
    std::vector<std::string> log;
    bool started = false;
    uint32_t now = 1000;
};

using CCoreHarness = TCoreHarness<>;

// A game on a software stage of the given size; each frame advances the tweens first, then
// the engine, as the frame loop does.
class CStageGame {
public:
    CStageGame(const std::string& script, int width, int height, int debugLevel = 3)
        : harness({{"main.iet", script}}, debugLevel, 1, [this, width, height](CVelmora& core) {
              window.Create(0, 0, width, height, {}, "");
              core.CreateStage(window, true);
          })
    {
    }
    ~CStageGame() { DeleteAllTweens(); }

    // Runs `count` frames of 16 ms; the first one with `roles` triggered.
    void Frame(int count = 1, std::set<int> roles = {})
    {
        for (int k = 0; k < count; ++k) {
            harness.input.roles = k == 0 ? roles : std::set<int>();
            harness.now += 16;
            UpdateTweens(harness.now);
            harness.core.Update(harness.now);
            harness.input.Clear();
        }
    }

    CHeadlessWindow window;
    CCoreHarness harness;
};
