// The `gearfall` program: reads its flags, opens a window (or draws offscreen with --headless)
// and runs the game (or, with --test-scene, the engine's test scene) until the window closes or
// the requested frames are drawn. --replay feeds a recorded run's input in place of the live one,
// --autoplay adds the touches of a player that plays by itself, --record writes the run's input
// (the autoplay's included) as a replay, --stats the game's figures.

#include "CommandLine.h"
#include "DesktopHost.h"
#include "DesktopSetup.h"
#include "ReplayOptions.h"
#include "TestApplication.h"
#include "WindowIcon.h"

#include "app/ZNApp.h"
#include "app/ZNAutoplay.h"
#include "app/ZNPlayStats.h"
#include "app/ZNStateReport.h"
#include "ui/ZNKeyShortcuts.h"
#include "data/ZNPlayerInfo.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/replay/InjectingBackend.h"
#include "engine/platform/replay/RecordingBackend.h"
#include "engine/platform/replay/ReplayBackend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneDigest.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/UserDefault.h"
#include "vq_game_services/game_services.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

std::unique_ptr<engine::Backend> openBackend(const CommandLineOptions& options, const WindowState& window) {
  if (options.headless) {
    engine::HeadlessConfig config;
    config.width = window.width;
    config.height = window.height;
    return std::make_unique<engine::HeadlessBackend>(config);
  }
  engine::WindowConfig config;
  config.width = window.width;
  config.height = window.height;
  config.fullscreen = window.fullscreen;
  config.keepLastFrame = !options.screenshotPath.empty();
  config.iconPng = kWindowIconPng;
  config.iconPngSize = kWindowIconPngSize;
  return engine::SdlBackend::create(config);
}

// The end-of-run line: the frame, the game's fields (none in the test scene) and the digest of
// where every node of the running scene stands.
std::string stateLine(bool withGame) {
  engine::Director* director = engine::Director::getInstance();
  std::string line = "state frame=" + std::to_string(director->getFrameCount());
  if (withGame) line += " " + ZNStateReport::gameFields();
  return line + " nodes=" + engine::positionDigest(director->getRunningScene());
}

// The keys 1 to 4 reach the game as the host app's key presses would.
void deliverGameKey(int keyCode, bool down) {
  auto key = static_cast<vq::game_services::KEYCODE>(keyCode);
  if (down) {
    on_key_down(key);
  } else {
    on_key_up(key);
  }
}

// A second program on the same profile would overwrite the first one's saves with its own. A
// folder nobody may write needs no lock: no program can change it, and the player can still play
// (without saving) instead of being sent after a copy of the game that is not running.
bool lockProfile(const CommandLineOptions& options, const std::string& profileDir, engine::FolderLock& lock) {
  std::string error;
  if (lock.acquire(profileDir, error)) return true;
  if (::access(profileDir.c_str(), W_OK) != 0 && errno != ENOENT) {
    std::fprintf(stderr, "gearfall: the profile folder %s cannot be written (%s); playing on, but nothing of "
                 "this run is saved\n", profileDir.c_str(), std::strerror(errno));
    return true;
  }
  const std::string text = error + "; close that one first, or start this one with another --profile-dir";
  std::fprintf(stderr, "gearfall: %s\n", text.c_str());
  if (!options.headless) engine::showMessageBox("Gearfall Siege", text);
  return false;
}

// The replay of --replay, its seed and frame size taken into the options; false (with the message
// printed) when the file cannot be played.
bool loadReplay(CommandLineOptions& options, std::optional<engine::Replay>& replay) {
  if (options.replayPath.empty()) return true;
  engine::ReplayParseResult loaded = engine::readReplayFile(options.replayPath);
  if (!loaded.ok()) {
    std::fprintf(stderr, "gearfall: %s\n", loaded.describe(options.replayPath).c_str());
    return false;
  }
  for (const std::string& warning : adoptReplaySettings(options, loaded.replay)) {
    std::fprintf(stderr, "gearfall: %s\n", warning.c_str());
  }
  replay = std::move(loaded.replay);
  return true;
}

// A recording must know its seed to be replayed, so a run without --seed picks one it can write.
bool openRecording(CommandLineOptions& options, std::ofstream& file) {
  if (options.recordPath.empty()) return true;
  if (!options.hasSeed) {
    options.hasSeed = true;
    options.seed = static_cast<long>(std::time(nullptr));
  }
  file.open(options.recordPath, std::ios::binary | std::ios::trunc);
  if (!file) {
    std::fprintf(stderr, "gearfall: cannot write the recording %s: %s\n", options.recordPath.c_str(),
                 std::strerror(errno));
    return false;
  }
  return true;
}

// The profile of a player who has been through the tutorial once: every step is stored as done,
// so this and every later start goes from the intro straight into the waves.
void markTutorialDone() {
  engine::UserDefault* store = engine::UserDefault::getInstance();
  char key[32];
  for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) {
    std::snprintf(key, sizeof key, ZNPlayerInfo::kTutorialStepKeyFormat, step);
    store->setBoolForKey(key, true);
  }
  store->flush();
}

bool openStats(const CommandLineOptions& options, std::ofstream& file) {
  if (options.statsPath.empty()) return true;
  file.open(options.statsPath, std::ios::binary | std::ios::trunc);
  if (!file) {
    std::fprintf(stderr, "gearfall: cannot write the figures to %s: %s\n", options.statsPath.c_str(),
                 std::strerror(errno));
    return false;
  }
  return true;
}

// The figures' first line: what was played.
std::string statsDescription(const CommandLineOptions& options) {
  std::string text = "gearfall stats seed=" + (options.hasSeed ? std::to_string(options.seed) : std::string("-"));
  if (options.autoplay) text += " autoplay=" + options.autoplayStrategy;
  return text;
}

int runProgram(CommandLineOptions options) {
  std::optional<engine::Replay> replay;
  std::ofstream recordFile;
  std::ofstream statsFile;
  if (!loadReplay(options, replay) || !openRecording(options, recordFile) || !openStats(options, statsFile)) return 2;
  const std::string profileDir = profileDirectory(options);
  if (!options.profileDir.empty()) engine::UserDefault::setStorageDirectory(options.profileDir);
  // Before the log opens: a refused second program must not rotate the first one's log.
  engine::FolderLock profileLock;
  if (!lockProfile(options, profileDir, profileLock)) return 1;
  startLogging(options, profileDir);
  if (!useDataDirectory(options)) return 1;
  if (options.skipTutorial) markTutorialDone();
  ZNApp::setRandomSeed(options.hasSeed ? std::optional<long>(options.seed) : std::nullopt);

  std::unique_ptr<engine::Backend> backend = openBackend(options, windowToOpen(options, profileDir));
  if (!backend) return 1;
  // A replay without --frames lasts as long as its run did.
  int maxFrames = replay ? static_cast<int>(replay->endFrame) : -1;
  if (options.frames > 0) maxFrames = static_cast<int>(options.frames);
  // The run sees its input through the replay (if any) with the autoplay's touches added, and the
  // recorder writes what it saw. The figures are read at the same point, once per frame.
  engine::Backend* input = backend.get();
  std::unique_ptr<engine::ReplayBackend> replayer;
  std::unique_ptr<engine::InjectingBackend> injector;
  std::unique_ptr<engine::RecordingBackend> recorder;
  std::optional<ZNAutoplay> autoplay;
  std::optional<ZNPlayStats> stats;
  if (replay) {
    replayer = std::make_unique<engine::ReplayBackend>(*input, std::move(*replay));
    input = replayer.get();
  }
  if (options.autoplay) autoplay.emplace(*ZNAutoplay::strategyNamed(options.autoplayStrategy));
  if (statsFile.is_open()) stats.emplace(statsFile, statsDescription(options));
  if (autoplay || stats) {
    injector = std::make_unique<engine::InjectingBackend>(*input, [&](std::vector<engine::InputEvent>& out) {
      if (stats) stats->record(engine::Director::getInstance()->getFrameCount());
      if (autoplay) autoplay->play(out);
    });
    input = injector.get();
  }
  if (recordFile.is_open()) {
    recorder = std::make_unique<engine::RecordingBackend>(*input, recordFile, options.seed);
    input = recorder.get();
  }

  DesktopHost host(options.headless);
  engine::Size frame = backend->frameSize();
  host.setScreenSize(static_cast<int>(frame.width), static_cast<int>(frame.height));
  host.setBannerHeight(options.bannerHeight);
  vq::game_services::set_host(&host);
  if (!options.testScene) engine::Director::getInstance()->setKeyHandler(deliverGameKey);

  // Nobody listens to a headless or muted run: no sound card is probed.
  engine::AudioEngine::setSilentOutput(options.mute || options.headless);
  engine::AudioEngine::getInstance()->setMuted(options.mute);
  engine::Application::RunOptions run;
  run.maxFrames = maxFrames;
  run.drawEvery = options.drawEvery;
  std::string endState;
  run.afterLastFrame = [&] {
    // A game that played itself says how far it got.
    if (options.printState || options.autoplay) endState = stateLine(!options.testScene);
    if (stats) stats->finish(engine::Director::getInstance()->getFrameCount());
  };
  int status = 0;
  if (options.testScene) {
    TestApplication application;
    status = application.run(*input, run);
  } else {
    ZNApp application;
    status = application.run(*input, run);
  }
  if (recorder) {
    recorder->finish();
    recordFile.close();
    if (!recordFile) {
      std::fprintf(stderr, "gearfall: the recording %s could not be written whole\n", options.recordPath.c_str());
      status = 1;
    }
  }
  if (stats) {
    statsFile.close();
    if (!statsFile) {
      std::fprintf(stderr, "gearfall: the figures %s could not be written whole\n", options.statsPath.c_str());
      status = 1;
    }
  }
  if (status == 0 && !options.screenshotPath.empty() &&
      !engine::saveScreenshotPng(backend->renderDevice(), options.screenshotPath)) {
    status = 1;
  }
  if (!options.headless) rememberWindow(*backend, profileDir);

  vq::game_services::set_host(nullptr);
  engine::AudioEngine::end();
  engine::TextureCache::destroyInstance();
  engine::UserDefault::destroyInstance();
  engine::FileUtils::destroyInstance();
  stopLogging();
  // Last, so that nothing the teardown logs comes after it.
  if (!endState.empty()) std::printf("%s\n", endState.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLineResult parsed = parseCommandLine(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "gearfall: %s\n\n%s", parsed.error.c_str(), usageText("gearfall").c_str());
    return 2;
  }
  if (parsed.options.showHelp) {
    std::fputs(usageText("gearfall").c_str(), stdout);
    return 0;
  }
  if (parsed.options.showVersion) {
    std::fputs(versionText().c_str(), stdout);
    return 0;
  }
  return runProgram(parsed.options);
}
