#pragma once

#include "engine/platform/Backend.h"
#include "engine/platform/sdl/SdlRenderDevice.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowConfig {
  std::string title = "Gearfall Siege";
  int width = 1280;   // window size in pixels (ignored when fullscreen)
  int height = 720;
  bool fullscreen = false;  // the desktop's resolution, borderless
  bool vsync = true;
  bool keepLastFrame = false;  // see SdlRenderDevice::setKeepLastFrame (screenshots of a window)
  // The window's icon as the bytes of a PNG file; none when null.
  const unsigned char* iconPng = nullptr;
  std::size_t iconPngSize = 0;
};

// The window's size when not fullscreen (in window units, as WindowConfig takes it) and whether
// it is fullscreen: what the desktop program keeps for the next run.
struct WindowPlacement {
  int width = 0;
  int height = 0;
  bool fullscreen = false;
};

// The desktop backend: a resizable window with an accelerated renderer. The mouse is touch 0 and
// each finger of a touch screen gets its own touch id from 1 up while it is down. Escape is the
// back key; the keys 1 to 4 are key codes 0 to 3.
// The frame keeps the size the window opened with; a resized or fullscreen window shows it
// letterboxed. F11 and Alt+Enter switch between window and fullscreen.
class SdlBackend : public Backend {
 public:
  // Null, with a log line, when no window or renderer can be made (no display).
  static std::unique_ptr<SdlBackend> create(const WindowConfig& config);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  Size frameSize() const override;
  RenderDevice& renderDevice() override { return *_device; }
  void pollEvents(std::vector<InputEvent>& out) override;
  double nowSeconds() override;
  void waitForNextFrame(double frameInterval) override;
  bool isHeadless() const override { return false; }

  SdlRenderDevice& sdlDevice() { return *_device; }

  void toggleFullscreen();
  WindowPlacement placement() const;

 private:
  SdlBackend(SDL_Window* window, std::unique_ptr<SdlRenderDevice> device, const WindowConfig& config);

  void translate(const SDL_Event& event, std::vector<InputEvent>& out);
  void translateKey(const SDL_Event& event, std::vector<InputEvent>& out);
  void translateWindowEvent(const SDL_Event& event, std::vector<InputEvent>& out);
  void translateFinger(const SDL_Event& event, std::vector<InputEvent>& out);
  void enterBackground(std::vector<InputEvent>& out);
  void enterForeground(std::vector<InputEvent>& out);
  // Window coordinates (origin top-left, y down, in window units) to engine points.
  Vec2 fromWindow(float x, float y) const;
  int fingerTouchId(int64_t finger, bool allocate);
  // A window pixel (origin top-left) as a frame point, through the letterbox.
  Vec2 fromWindowPixel(float x, float y) const;

  SDL_Window* _window;
  std::unique_ptr<SdlRenderDevice> _device;
  bool _mouseDown = false;
  bool _inBackground = false;
  std::map<int64_t, int> _fingerIds;
  double _nextFrameTime = 0;
  // The size to return to from fullscreen, and to remember.
  int _windowedWidth = 0;
  int _windowedHeight = 0;
};

}  // namespace engine
