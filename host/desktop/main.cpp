// The `gearfall` program: reads its flags, opens a window (or draws offscreen with --headless)
// and runs the game (or, with --test-scene, the engine's test scene) until the window closes or
// the requested frames are drawn.

#include "CommandLine.h"
#include "DesktopHost.h"
#include "DesktopSetup.h"
#include "TestApplication.h"
#include "WindowIcon.h"

#include "app/ZNApp.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "vq_game_services/game_services.h"

#include <cstdio>
#include <memory>
#include <optional>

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

int runProgram(const CommandLineOptions& options) {
  const std::string profileDir = profileDirectory(options);
  startLogging(options, profileDir);
  if (!useDataDirectory(options)) return 1;
  if (!options.profileDir.empty()) engine::UserDefault::setStorageDirectory(options.profileDir);
  ZNApp::setRandomSeed(options.hasSeed ? std::optional<long>(options.seed) : std::nullopt);

  std::unique_ptr<engine::Backend> backend = openBackend(options, windowToOpen(options, profileDir));
  if (!backend) return 1;

  DesktopHost host(options.headless);
  engine::Size frame = backend->frameSize();
  host.setScreenSize(static_cast<int>(frame.width), static_cast<int>(frame.height));
  host.setBannerHeight(options.bannerHeight);
  vq::game_services::set_host(&host);

  engine::AudioEngine::getInstance()->setMuted(options.mute);
  const int maxFrames = options.frames > 0 ? static_cast<int>(options.frames) : -1;
  int status = 0;
  if (options.testScene) {
    TestApplication application;
    status = application.run(*backend, maxFrames);
  } else {
    ZNApp application;
    status = application.run(*backend, maxFrames);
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
