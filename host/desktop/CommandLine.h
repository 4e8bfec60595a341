#pragma once

#include <string>
#include <vector>

// What the `gearfall` program was asked to do.
struct CommandLineOptions {
  bool headless = false;         // --headless: no window, offscreen drawing, fixed frame time
  long frames = -1;              // --frames N: stop after N frames; -1 runs until the window closes
  bool hasSeed = false;          // --seed N: the random seed instead of the time
  long seed = 0;
  int windowWidth = 1280;        // --window WxH (else the size the window had last time)
  int windowHeight = 720;
  bool windowGiven = false;
  bool fullscreen = false;       // --fullscreen
  std::string screenshotPath;    // --screenshot FILE: the last frame as PNG
  std::string profileDir;        // --profile-dir DIR: where the key-value store lives
  std::string dataDir;           // --data-dir DIR: the pictures, fonts and sounds
  bool verbose = false;          // --verbose: every log line on the terminal, not only problems
  bool mute = false;             // --mute
  int bannerHeight = 0;          // --banner-height N: pixels kept free for a banner strip
  bool testScene = false;        // --test-scene: the engine's test scene instead of the game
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
