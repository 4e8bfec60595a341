#pragma once

#include "CommandLine.h"

#include "engine/platform/replay/ReplayFormat.h"

#include <string>
#include <vector>

// A replay repeats its run only with the seed and frame size it was recorded with, so those win
// over the command line: the options take the replay's seed and window size, and play in a window
// rather than full screen. Returns a warning for each flag given that was overruled.
std::vector<std::string> adoptReplaySettings(CommandLineOptions& options, const engine::Replay& replay);
