#pragma once

#include "engine/platform/Backend.h"
#include "engine/platform/sdl/SdlRenderDevice.h"

#include <map>
#include <memory>
#include <vector>

struct SDL_Window;

namespace engine {

struct HeadlessConfig {
  int width = 1280;  // frame size in pixels
  int height = 720;
  // Skip the offscreen GPU renderer and draw with SDL's software renderer on a surface.
  bool forceSoftwareRenderer = false;
  // The answer of yes/no message boxes, which are never shown headless.
  bool messageBoxAnswer = false;
  // Drawn frames between waits for the GPU renderer to finish (0: never); without them
  // llvmpipe's memory grows with every frame (323 MB peak after 600 frames of a level, 711 MB
  // after 2,400). Measured over 2,400 frames: every 8 frames keeps the peak flat at 160 MB and
  // runs as fast as not waiting; every frame or every 2 costs 1.9x or 1.3x the time, every 32
  // holds 8 MB more.
  int finishInterval = kDefaultFinishInterval;
  static constexpr int kDefaultFinishInterval = 8;
};

// The backend for tests, benchmarks and `gearfall --headless`: no display, no window system.
// Draws with SDL's "offscreen" video driver and its GPU renderer (Mesa's software GL, llvmpipe),
// or SDL's software renderer on a surface when no GL context can be had. Time is a fixed-step
// clock: it advances exactly one frame interval per waitForNextFrame(), so runs repeat frame by
// frame. Input comes only from injected events.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(const HeadlessConfig& config = HeadlessConfig());
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  Size frameSize() const override;
  RenderDevice& renderDevice() override { return *_device; }
  void pollEvents(std::vector<InputEvent>& out) override;
  double nowSeconds() override { return _now; }
  void waitForNextFrame(double frameInterval) override;
  bool isHeadless() const override { return true; }

  // Delivered by the next pollEvents().
  void injectEvent(const InputEvent& event);
  // Delivered by the pollEvents() of frame `frame` (frames count the waitForNextFrame() calls,
  // from 0); a frame already past delivers it at the next poll.
  void scheduleEvent(long frame, const InputEvent& event);
  // Shorthands for touches: began, moved and ended at points in engine coordinates.
  void injectTouch(InputEvent::Type type, int touchId, Vec2 location);
  void injectTap(int touchId, Vec2 location);

  long frameIndex() const { return _frame; }
  // "opengl (llvmpipe ...)" or "software": which renderer the backend got.
  const std::string& rendererName() const { return _device->rendererName(); }
  bool usesGpuRenderer() const { return _gpu; }
  SdlRenderDevice& sdlDevice() { return *_device; }

 private:
  bool openGpuRenderer(const HeadlessConfig& config);
  void openSoftwareRenderer(const HeadlessConfig& config);

  SDL_Window* _window = nullptr;
  std::unique_ptr<SdlRenderDevice> _device;
  bool _videoStarted = false;
  bool _gpu = false;
  double _now = 0;
  long _frame = 0;
  std::multimap<long, InputEvent> _scheduled;
};

}  // namespace engine
