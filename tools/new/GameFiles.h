// The text files of a new game: its configuration and its first scenario.
#pragma once

// Size of the new game's screen, which its background picture fills.
inline constexpr int NEW_GAME_WIDTH = 640;
inline constexpr int NEW_GAME_HEIGHT = 480;

extern const char* const NEW_GAME_SYSTEM_INI;
extern const char* const NEW_GAME_MAIN_IET;
