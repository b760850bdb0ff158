// The SDL2 desktop backend.
#pragma once

#include <memory>

#include "platform/IPlatform.h"

// Null when SDL cannot start (no display, for example).
std::unique_ptr<IPlatform> CreateSdlPlatform();
