/*
 * Overwrites the command line's seed, frame size and fullscreen flag with what the replay needs,
 * collecting a warning for each conflict. Each comparison must come before its assignment, or the
 * user's value would already be gone.
 */
#include "ReplayOptions.h"

std::vector<std::string> adoptReplaySettings(CommandLineOptions& options, const engine::Replay& replay) {
  std::vector<std::string> warnings;
  if (options.hasSeed && options.seed != replay.seed) {
    warnings.push_back("--seed " + std::to_string(options.seed) + " is ignored: the replay was recorded with seed " +
                       std::to_string(replay.seed));
  }
  // Set even when no --seed was given, so that later code treats the replay's seed as chosen and a
  // recording does not pick one from the clock.
  options.hasSeed = true;
  options.seed = replay.seed;

  if (options.hasWindowSize && (options.windowWidth != replay.width || options.windowHeight != replay.height)) {
    warnings.push_back("--window " + std::to_string(options.windowWidth) + "x" + std::to_string(options.windowHeight) +
                       " is ignored: the replay was recorded in a " + std::to_string(replay.width) + "x" +
                       std::to_string(replay.height) + " frame");
  }
  options.windowWidth = replay.width;
  options.windowHeight = replay.height;

  if (options.fullscreen) {
    warnings.push_back("--fullscreen is ignored: a replay plays in a window of the size it was recorded in");
    options.fullscreen = false;
  }
  return warnings;
}
