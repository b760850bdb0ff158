// Problems the file layer finds in game data (an archive entry it cannot read whole) are told to
// whoever shows them: the engine's log while a game runs, standard error in the tools.
#pragma once

#include <functional>
#include <string>

// Receives one message (game charset, no newline).
using CFileReporter = std::function<void(const std::string& message)>;

// Installs `reporter` (an empty one drops messages, the default).
void SetFileReporter(CFileReporter reporter);
void ReportFileProblem(const std::string& message);
