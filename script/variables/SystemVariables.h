// Names of the "s." variables the engine publishes and reads, and the publication of the fixed
// ones at every start and after a saved game is loaded.
#pragma once

#include <string>

class CVariables;

namespace SystemVariables {
inline constexpr const char* ENGINE_VERSION = "s.engineversion";
inline constexpr const char* MINIMUM_SUPPORT_VERSION = "s.minimumsupportversion";
inline constexpr const char* SAVE_DATA_VERSION = "s.savedataversion";
inline constexpr const char* DATA_PATH = "s.datapath";
inline constexpr const char* SAVE_PATH = "s.savepath";
inline constexpr const char* COPYRIGHT = "s.copyright";
inline constexpr const char* BUILD_DATE = "s.builddate";
inline constexpr const char* AUTOMODE = "s.status.automode";
inline constexpr const char* COMMAND_SKIP = "s.status.commandskip";
inline constexpr const char* CONTROL_SKIP = "s.status.controlskip";
inline constexpr const char* ALREADY_READ = "s.status.alreadyread";
inline constexpr const char* WINDOW_BUTTON = "s.status.windowbutton";
inline constexpr const char* SCREEN_DIRECTION = "s.status.screendirection";
inline constexpr const char* SCREEN_DIRECTION_PREVIOUS = "s.status.screendirectionprevious";
inline constexpr const char* CLICK_SKIP = "s.clickskip";
inline constexpr const char* BGM_VOLUME = "s.bgmvol";
inline constexpr const char* SE_VOLUME = "s.sevol";
inline constexpr const char* SE_GAIN_PREFIX = "s.segain.";
inline constexpr const char* AUTOMODE_WAIT = "s.automodewait";

inline constexpr int ENGINE_VERSION_VALUE = 1846;
inline constexpr int MINIMUM_SUPPORT_VERSION_VALUE = 1103;
inline constexpr int SAVE_DATA_VERSION_VALUE = 1000;
inline constexpr const char* COPYRIGHT_TEXT = "Velmora engine. Copyright (C) The Velmora developers.";
inline constexpr const char* BUILD_DATE_TEXT = "Sat Oct 11 06:47:29 2014";
// Default of the volumes and of the automode delay (milliseconds) after an engine start.
inline constexpr int DEFAULT_VOLUME = 1000;
inline constexpr int DEFAULT_AUTOMODE_WAIT = 1000;

// Sets the versions, the folders (game data and save folder, as the start-up recorded them),
// the notice and the build date, and the four mode statuses to 0.
void Publish(CVariables& store, const std::string& dataPath, const std::string& savePath);
}
