#pragma once

namespace vq::game_services {
class Host;
}

namespace testing_support {

// What every in-process game test sets up around the game, and takes down again in the order the
// game's objects need: the dummy audio driver, a fresh store for the test, the assets folder and
// the platform-services host; at the end the director, every game singleton, the audio and the
// caches, then a check that nothing created since the count began is still alive.
class GameEnvironment {
 public:
  // `assetsFolder` false leaves the search paths to the app's start-up, which adds its own
  // folders only to an empty list.
  void open(vq::game_services::Host* host, bool assetsFolder);
  // The (process-wide) level preloader is made first so that it stays out of the count.
  void countObjectsFromHere();
  // The director with its scenes, then the singletons, the audio, the font cache and the textures
  // nothing uses; checks that the level went with the director and, once counting, that no object
  // outlived the game. Safe to call again.
  void shutDown();
  // The file and store services, the seed and the host, after the backend is gone.
  void close();

  // The game's singletons, released as the program's end releases them, and those it keeps.
  static void releaseGameSingletons();

 private:
  long _liveAtStart = -1;
  bool _shutDown = false;
};

}  // namespace testing_support
