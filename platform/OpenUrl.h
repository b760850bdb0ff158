// Hands a URL (or file) to the desktop's default program for it, the way a player expects a
// link in a game to open in the browser.
#pragma once

#include <string>

// Starts "xdg-open" found on PATH with `utf8` as its one argument (no shell ever sees it), and
// reaps it in the background; true when it could not be started. A target starting with "-"
// is refused, since the opener would read it as an option.
bool OpenWithDefaultProgram(const std::string& utf8);
