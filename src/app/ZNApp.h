#pragma once

#include "engine/core/Application.h"

#include <optional>

namespace vq::game_services {
struct init_info;
}

// The game's application object: the start sequence, and what happens when the app leaves the
// foreground, returns to it, and ends.
class ZNApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override;
  // Pauses the game unless the host covers it with a page of its own, and opens the pause window
  // over a running level.
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // The seed of the random generator, for reproducible runs; without one the start-up seeds it
  // with the time. Set before run().
  static void setRandomSeed(std::optional<long> seed) { _randomSeed = seed; }
  static std::optional<long> randomSeed() { return _randomSeed; }

  // The store link and the store ids of the leaderboard and the 20 achievements.
  static vq::game_services::init_info servicesInitInfo();

  // Releases the singletons and the engine services that must go before the director: called
  // once by the director on teardown.
  static void beforeShutdown();

 private:
  static void pauseGame();
  static void resumeGame();

  static std::optional<long> _randomSeed;
};
