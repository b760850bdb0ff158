// The headless backend: no window or sound device, a virtual clock, boxes on standard error.
#pragma once

#include <memory>

#include "platform/IPlatform.h"

std::unique_ptr<IPlatform> CreateHeadlessPlatform();
