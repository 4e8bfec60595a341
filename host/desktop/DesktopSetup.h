#pragma once

#include "CommandLine.h"
#include "WindowState.h"

#include <string>

namespace engine {
class Backend;
}

// The desktop program's surroundings, set up before the game starts and kept after it ends:
// where the profile, the log and the data are, and the window's size from the last run.

// --profile-dir, else the platform's per-user folder (created if needed).
std::string profileDirectory(const CommandLineOptions& options);

// Every line into "gearfall.log" in the profile folder (rotated); the terminal shows warnings and
// errors only, unless --verbose.
void startLogging(const CommandLineOptions& options, const std::string& profileDir);
void stopLogging();

// Finds the data folder (see DataDirectory) and makes it the first place files are looked up.
// When it is nowhere, says where it looked on standard error and, with a window, in a message
// box, and returns false: the program must stop rather than show a black screen.
bool useDataDirectory(const CommandLineOptions& options);

// The window the program opens: the flags' size and fullscreen when given, else the last run's.
// Headless runs keep the flags' values alone, so a test never depends on an earlier run.
WindowState windowToOpen(const CommandLineOptions& options, const std::string& profileDir);
// Keeps the window's size and fullscreen state for the next run (nothing when headless).
void rememberWindow(engine::Backend& backend, const std::string& profileDir);
