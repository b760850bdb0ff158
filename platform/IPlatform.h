// IPlatform: one backend's set of platform services. Backends are picked from one ordered table
// (CreatePlatform) instead of conditionals spread through the engine.
#pragma once

#include <memory>
#include <string>

#include "platform/IAudioOutput.h"
#include "platform/IClock.h"
#include "platform/IInputDevice.h"
#include "platform/IMessageBox.h"
#include "platform/IWindow.h"

class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual const char* GetName() const = 0;
    virtual IClock& GetClock() = 0;
    virtual IMessageBox& GetMessageBox() = 0;
    virtual IInputDevice& GetInputDevice() = 0;
    // The game window (one per process), created on first use.
    virtual IWindow& GetWindow() = 0;
    // The sound output; it opens only when something is to be heard.
    virtual IAudioOutput& GetAudioOutput() = 0;
};

// Starts the backend named `name` ("sdl" or "headless"); an empty name takes the first backend
// of the table that starts. Returns null when none starts.
std::unique_ptr<IPlatform> CreatePlatform(const std::string& name = {});
