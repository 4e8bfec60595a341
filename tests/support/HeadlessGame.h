#pragma once

#include "support/GameEnvironment.h"

#include "DesktopHost.h"

#include "engine/platform/headless/HeadlessBackend.h"

#include <memory>
#include <optional>

class ZNEnemy;
class ZNLevel;

namespace testing_support {

// The game in-process on the headless backend, as the scenario tests play it: start() in SetUp,
// finish() in TearDown. The director is attached to the backend (or to an input wrapper around
// it) with the test's draw interval and, when asked, the desktop program's number keys.
class HeadlessGame {
 public:
  struct Options {
    int width = 1024;
    int height = 600;
    // The desktop program's headless platform services, told the screen size; none otherwise.
    bool desktopHost = false;
    // False for games started as the program starts: the app's start-up sets the search paths.
    bool assetsFolder = true;
    // Frames between drawn frames: long runs draw only the frames they look at.
    int drawEvery = 1;
    // The number keys reach the game as the desktop program delivers them.
    bool numberKeys = false;
    // Seeds the random generator now and for the app's start-up.
    std::optional<long> seed;
    bool softwareRenderer = false;

    // A game started as the program starts it (ZNApp), with the desktop program's host.
    static Options startedAsTheProgram(int width, int height);
    // A level built in-process from the assets folder, without a host.
    static Options levelInProcess(int width, int height);
  };

  void start(const Options& options);
  void finish();

  // The director reads its input from `input` (a wrapper around backend()), with the options'
  // draw interval and keys. start() attaches it to backend() itself; a new director needs it again.
  void attach(engine::Backend& input);
  void attach() { attach(*_backend); }

  // Whole director frames, one fixed interval apart.
  void frame(int count = 1);

  // Counting begins after the process-wide preloader is made; shutDown() checks the count.
  void countObjectsFromHere() { _environment.countObjectsFromHere(); }
  // Ends the game before the test does, to look at what is left (see GameEnvironment).
  void shutDown() { _environment.shutDown(); }

  engine::HeadlessBackend& backend() { return *_backend; }
  DesktopHost& host() { return _host; }

  // A finger held on the aiming stick, pointing from the moon at where `robot` will be when a star
  // gets there; moved there on later calls until liftAim().
  void holdAimAt(ZNLevel* level, ZNEnemy* robot);
  void liftAim();

  // The tutorial's steps marked done in the store, as the program's --skip-tutorial does: the
  // profile loaded from it starts with the waves.
  static void markTutorialDoneInStore();

 private:
  Options _options;
  GameEnvironment _environment;
  std::unique_ptr<engine::HeadlessBackend> _backend;
  DesktopHost _host{true};
  bool _aimHeld = false;
};

}  // namespace testing_support
