#pragma once

#include <string>

namespace engine {

// The folder where the game keeps the player's data (the key-value store), created if needed:
// the platform's per-user application folder for "gearfall" / "GearfallSiege". Falls back to the
// working directory, with a log line, when the platform gives none.
std::string defaultUserDataDir();

}  // namespace engine
