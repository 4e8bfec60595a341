#pragma once

#include <string>
#include <vector>

// What the `gearfall` program was asked to do.
struct CommandLineOptions {
  bool headless = false;         // --headless: no window, offscreen drawing, fixed frame time
  long frames = -1;              // --frames N: stop after N frames; -1 runs until the window closes
  bool hasSeed = false;          // --seed N: the random seed instead of the time
  long seed = 0;
  bool hasWindowSize = false;    // --window WxH (else the size the window had last time)
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;       // --fullscreen
  std::string screenshotPath;    // --screenshot FILE: the last frame as PNG
  std::string profileDir;        // --profile-dir DIR: where the key-value store lives
  std::string dataDir;           // --data-dir DIR: the pictures, fonts and sounds
  bool verbose = false;          // --verbose: every log line on the terminal, not only problems
  bool mute = false;             // --mute
  int bannerHeight = 0;          // --banner-height N: pixels kept free for a banner strip
  bool testScene = false;        // --test-scene: the engine's test scene instead of the game
  int drawEvery = 1;             // --draw-every N: draw one frame in N (and always the last)
  bool printState = false;       // --print-state: the end-of-run line as the last line on stdout
  std::string recordPath;        // --record FILE: write the run's input to FILE as a replay
  std::string replayPath;        // --replay FILE: play FILE's input instead of the live input
  bool skipTutorial = false;     // --skip-tutorial: the profile counts the tutorial as done
  bool autoplay = false;         // --autoplay: the game plays itself (implies --skip-tutorial)
  std::string autoplayStrategy = "balanced";  // --autoplay-strategy NAME: what its money buys first
  std::string statsPath;         // --stats FILE: the game's figures, one line per event
  bool showHelp = false;         // --help
  bool showVersion = false;      // --version
};

struct CommandLineResult {
  CommandLineOptions options;
  std::string error;  // empty when the arguments were understood
  bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name. Flags take their value as the next argument or
// after '=' ("--frames 120", "--frames=120"); a flag given twice keeps the last value.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);

std::string usageText(const std::string& programName);
std::string versionText();
