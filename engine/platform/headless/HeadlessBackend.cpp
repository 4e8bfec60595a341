/*
 * Runs the engine without a visible window, on an offscreen GPU renderer or, failing that, a
 * software one. Time and input are simulated: waitForNextFrame() advances a clock and a frame
 * counter, and pollEvents() hands out the events filed under frame numbers already reached. While
 * it lives, message boxes are switched to their headless mode.
 */
#include "engine/platform/headless/HeadlessBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/GlDriverPin.h"
#include "engine/platform/MessageBox.h"
#include "engine/resources/TextureCache.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

HeadlessBackend::HeadlessBackend(const HeadlessConfig& config) {
  // Forcing software skips the GPU attempt altogether; otherwise software is used only when that
  // attempt returns false. Either way _device is set from here on.
  if (config.forceSoftwareRenderer || !openGpuRenderer(config)) openSoftwareRenderer(config);
  log("HeadlessBackend: %dx%d frame, renderer %s", config.width, config.height,
      _device->rendererName().c_str());
  setMessageBoxesHeadless(true, config.messageBoxAnswer);
  TextureCache::setRenderDevice(_device.get());
}

HeadlessBackend::~HeadlessBackend() {
  setMessageBoxesHeadless(false, false);
  // The device goes before the window its renderer was made for, and the window before the video
  // subsystem.
  _device.reset();
  if (_window) SDL_DestroyWindow(_window);
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool HeadlessBackend::openGpuRenderer(const HeadlessConfig& config) {
  // Overrides SDL_VIDEODRIVER too: a headless run must never open a real window.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logWarning("HeadlessBackend: no offscreen video driver (%s)", SDL_GetError());
    return false;
  }
  // Recorded at once, so the destructor shuts video down even if the renderer fails and software
  // takes over.
  _videoStarted = true;
  _window = SDL_CreateWindow("Gearfall Siege", 0, 0, config.width, config.height, SDL_WINDOW_OPENGL);
  SDL_Renderer* renderer = _window ? SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_RendererInfo info;
  // A renderer that does not report itself as accelerated is turned down, so _gpu is set only for
  // a real GPU renderer.
  if (renderer && (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED))) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (!renderer) {
    logWarning("HeadlessBackend: no offscreen GPU renderer (%s); falling back to software", SDL_GetError());
    if (_window) SDL_DestroyWindow(_window);
    // Cleared so that the destructor does not destroy the window a second time.
    _window = nullptr;
    return false;
  }
  pinGlDriver();
  // An offscreen buffer keeps its pixels after presenting.
  _device = std::make_unique<SdlRenderDevice>(renderer, nullptr, true);
  _device->setFinishInterval(config.finishInterval);
  _gpu = true;
  return true;
}

void HeadlessBackend::openSoftwareRenderer(const HeadlessConfig& config) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    // Without even a surface to draw on nothing can run; this is memory exhaustion.
    logError("HeadlessBackend: cannot make a software renderer: %s", SDL_GetError());
    std::abort();
  }
  // Unlike the GPU path, the device is also given the surface that the renderer draws into.
  _device = std::make_unique<SdlRenderDevice>(renderer, surface, true);
}

Size HeadlessBackend::frameSize() const { return _device->outputSize(); }

void HeadlessBackend::pollEvents(std::vector<InputEvent>& out) {
  // Takes everything up to and including the current frame: at frame 5, events filed under 3 and 5
  // go out and one for 7 stays.
  auto due = _scheduled.upper_bound(_frame);
  for (auto it = _scheduled.begin(); it != due; ++it) out.push_back(it->second);
  _scheduled.erase(_scheduled.begin(), due);
}

void HeadlessBackend::waitForNextFrame(double frameInterval) {
  // No real waiting, so a run goes as fast as it can compute; three calls with 0.02 move the clock
  // by 0.06.
  _now += frameInterval;
  ++_frame;
}

void HeadlessBackend::injectEvent(const InputEvent& event) { _scheduled.emplace(_frame, event); }

// A frame number that has already passed is not lost; the next pollEvents() delivers the event.
void HeadlessBackend::scheduleEvent(long frame, const InputEvent& event) {
  _scheduled.emplace(frame, event);
}

void HeadlessBackend::injectTouch(InputEvent::Type type, int touchId, Vec2 location) {
  InputEvent event;
  event.type = type;
  event.touchId = touchId;
  event.location = location;
  injectEvent(event);
}

// Both halves are filed under the same frame number, so the tap spans no simulated time.
void HeadlessBackend::injectTap(int touchId, Vec2 location) {
  injectTouch(InputEvent::Type::TouchBegan, touchId, location);
  injectTouch(InputEvent::Type::TouchEnded, touchId, location);
}

}  // namespace engine
