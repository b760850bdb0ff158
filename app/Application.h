// The process from start to end: picks the platform backend, runs start-up, starts the game
// and shuts everything down again. Returns the process exit status.
#pragma once

int RunApplication(int argc, const char* const* argv);
