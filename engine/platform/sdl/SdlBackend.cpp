/*
 * Runs the game in an SDL window: it opens the window and renderer, turns SDL's events into the
 * engine's and paces the frames. pollEvents() empties SDL's queue, keeps the fullscreen keys for
 * itself and sends the rest through translate(). Mouse and fingers both end up as touches in frame
 * coordinates, with id 0 for the mouse and ids from 1 for fingers. Small pieces of state, such as
 * the mouse button, the finger ids and the background flag, keep the events paired, so a press or
 * a change to the background is reported once.
 */
#include "engine/platform/sdl/SdlBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/GlDriverPin.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/Letterbox.h"
#include "engine/resources/TextureCache.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

InputEvent makeEvent(InputEvent::Type type) {
  InputEvent event;
  event.type = type;
  return event;
}

InputEvent makeTouch(InputEvent::Type type, int touchId, Vec2 location) {
  InputEvent event = makeEvent(type);
  event.touchId = touchId;
  event.location = location;
  return event;
}

// The keys the game has shortcuts for: 1, 2, 3 and 4 of the main keyboard are codes 0 to 3.
int keyCodeOf(SDL_Keycode key) {
  // Relies on the key codes of 1 to 4 being consecutive: SDLK_3 gives 2. Other keys give -1, which
  // translateKey() drops.
  if (key >= SDLK_1 && key <= SDLK_4) return static_cast<int>(key - SDLK_1);
  return -1;
}

// The icon is optional: without data, or when a step fails, the window simply opens without it.
void setWindowIcon(SDL_Window* window, const unsigned char* png, std::size_t size) {
  if (!png || size == 0) return;
  Image icon;
  std::string error;
  if (!decodeImage(std::vector<uint8_t>(png, png + size), icon, error)) {
    logWarning("SdlBackend: the window icon does not decode: %s", error.c_str());
    return;
  }
  // The surface borrows the pixels and does not copy them, so the icon must stay alive until the
  // surface is freed. A row is four bytes per pixel: 32 pixels take 128 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

bool isFullscreenToggle(const SDL_Event& event) {
  // Repeats are ignored, or holding the key down would flip the window back and forth.
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

}  // namespace

// Returns null on failure, after undoing the steps that had succeeded in reverse order. A missing
// accelerated renderer is not a failure, since the software one is tried next.
std::unique_ptr<SdlBackend> SdlBackend::create(const WindowConfig& config) {
  // Touches arrive as finger events; SDL's mouse copies of them would be a second touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Mouse input must not come as fingers either, or one click would be two touches.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logError("SdlBackend: cannot start SDL video: %s", SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // The desktop kind of fullscreen covers the screen at its current resolution and does not switch
  // the display mode.
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  if (!window) {
    logError("SdlBackend: cannot open a window: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
  if (config.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
  if (!renderer) {
    logWarning("SdlBackend: no accelerated renderer (%s); using the software one", SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    logError("SdlBackend: cannot make a renderer: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  pinGlDriver();
  setWindowIcon(window, config.iconPng, config.iconPngSize);
  auto device = std::make_unique<SdlRenderDevice>(renderer, nullptr, false);
  device->setKeepLastFrame(config.keepLastFrame);
  // The frame is the window's first size in pixels (more than its size on a high-density screen).
  Size pixels = device->outputSize();
  device->setFixedFrameSize(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
  log("SdlBackend: window %dx%d, renderer %s", config.width, config.height, device->rendererName().c_str());
  return std::unique_ptr<SdlBackend>(new SdlBackend(window, std::move(device), config));
}

SdlBackend::SdlBackend(SDL_Window* window, std::unique_ptr<SdlRenderDevice> device, const WindowConfig& config)
    : _window(window), _device(std::move(device)), _windowedWidth(config.width), _windowedHeight(config.height) {
  // The texture cache gets a bare pointer; the backend goes on owning the device.
  TextureCache::setRenderDevice(_device.get());
  // Pacing counts from here, so the first wait aims at one interval after construction.
  _nextFrameTime = nowSeconds();
}

SdlBackend::~SdlBackend() {
  // The device was made on this window's renderer, so it goes before the window, and the video
  // subsystem goes last.
  _device.reset();
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Size SdlBackend::frameSize() const { return _device->outputSize(); }

void SdlBackend::pollEvents(std::vector<InputEvent>& out) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // The window's own business: the game never hears these keys.
    if (isFullscreenToggle(event)) {
      toggleFullscreen();
      continue;
    }
    translate(event, out);
  }
}

void SdlBackend::toggleFullscreen() {
  // Asked of SDL each time and not kept in a flag. The desktop kind of fullscreen includes this
  // bit, so the test holds for it too.
  const bool fullscreen = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
  // Saved before the switch, because afterwards the window's size is the screen's.
  if (!fullscreen) SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
  if (SDL_SetWindowFullscreen(_window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    logWarning("SdlBackend: cannot switch fullscreen %s: %s", fullscreen ? "off" : "on", SDL_GetError());
    return;
  }
  // Not every window system gives the old size back, and a window opened fullscreen never had one.
  if (fullscreen) SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
}

// In fullscreen this reports the size last saved for the window, so that a later run can go back
// to it; otherwise it asks for the current size.
WindowPlacement SdlBackend::placement() const {
  WindowPlacement placement;
  placement.fullscreen = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
  placement.width = _windowedWidth;
  placement.height = _windowedHeight;
  if (!placement.fullscreen) SDL_GetWindowSize(_window, &placement.width, &placement.height);
  return placement;
}

Vec2 SdlBackend::fromWindow(float x, float y) const {
  // Mouse positions are in window units, which are fewer than pixels on a high-density screen.
  int units = 1, unitsHigh = 1, pixels = 1, pixelsHigh = 1;
  SDL_GetWindowSize(_window, &units, &unitsHigh);
  SDL_GetWindowSizeInPixels(_window, &pixels, &pixelsHigh);
  // With 800 units across 1600 pixels the scale is 2, and an x of 100 becomes 200. A window of no
  // size would divide by zero, so it gets a scale of 1.
  float scaleX = units > 0 ? pixels / static_cast<float>(units) : 1.0f;
  float scaleY = unitsHigh > 0 ? pixelsHigh / static_cast<float>(unitsHigh) : 1.0f;
  return fromWindowPixel(x * scaleX, y * scaleY);
}

Vec2 SdlBackend::fromWindowPixel(float x, float y) const {
  Size frame = _device->outputSize();
  // Without a fixed frame only the direction of y changes: in a frame 720 high, a y of 20 from the
  // top becomes 700 from the bottom. With one, the letterbox does the whole mapping from window to
  // frame.
  if (!_device->hasFixedFrame()) return Vec2(x, frame.height - y);
  int pixels = 0, pixelsHigh = 0;
  SDL_GetWindowSizeInPixels(_window, &pixels, &pixelsHigh);
  return Letterbox(frame, Size(static_cast<float>(pixels), static_cast<float>(pixelsHigh))).toFrame(Vec2(x, y));
}

// Maps SDL's 64-bit finger ids to small ones that are used again: with fingers on 1 and 2, lifting
// the first gives 1 to the next finger down. Returns -1 for an unknown finger unless asked to
// allocate.
int SdlBackend::fingerTouchId(int64_t finger, bool allocate) {
  auto found = _fingerIds.find(finger);
  if (found != _fingerIds.end()) return found->second;
  if (!allocate) return -1;
  // The smallest id from 1 that no finger holds; 0 belongs to the mouse.
  int id = 1;
  // Captures id by reference, so each step of the loop below tests the new value.
  auto held = [&id](const std::pair<const int64_t, int>& entry) { return entry.second == id; };
  while (std::any_of(_fingerIds.begin(), _fingerIds.end(), held)) ++id;
  _fingerIds[finger] = id;
  return id;
}

void SdlBackend::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_QUIT:
      out.push_back(makeEvent(InputEvent::Type::Quit));
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      enterBackground(out);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      enterForeground(out);
      break;
    case SDL_WINDOWEVENT:
      translateWindowEvent(event, out);
      break;
    // Both resets reload the textures, but only the loss of the whole device also restores the
    // fixed frame.
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET:
      // Reloaded here, before anyone hears of it, so the next frame draws with textures again.
      if (event.type == SDL_RENDER_DEVICE_RESET) _device->restoreFixedFrame();
      TextureCache::getInstance()->reloadAllTextures();
      out.push_back(makeEvent(InputEvent::Type::RenderDeviceReset));
      break;
    case SDL_KEYDOWN:
      // A repeated Escape goes on to translateKey(), which drops it, so holding the key gives one
      // BackKey. Its release has no key code and is dropped there too.
      if (!event.key.repeat &&
          (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
        out.push_back(makeEvent(InputEvent::Type::BackKey));
      } else {
        translateKey(event, out);
      }
      break;
    case SDL_KEYUP:
      translateKey(event, out);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL makes from touches are skipped, as the fingers report those
      // themselves. The flag allows one press at a time under touch id 0.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !_mouseDown) {
        _mouseDown = true;
        out.push_back(makeTouch(InputEvent::Type::TouchBegan, 0,
                                fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y))));
      }
      break;
    case SDL_MOUSEMOTION:
      // A pointer moving with no button held is not a touch.
      if (event.motion.which != SDL_TOUCH_MOUSEID && _mouseDown) {
        out.push_back(makeTouch(InputEvent::Type::TouchMoved, 0,
                                fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only after a press seen here, so no touch ends without having begun.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
        _mouseDown = false;
        out.push_back(makeTouch(InputEvent::Type::TouchEnded, 0,
                                fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y))));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      translateFinger(event, out);
      break;
    default:
      break;
  }
}

// A held key repeats its down event; the game hears one press.
void SdlBackend::translateKey(const SDL_Event& event, std::vector<InputEvent>& out) {
  int code = keyCodeOf(event.key.keysym.sym);
  if (code < 0 || event.key.repeat) return;
  InputEvent key = makeEvent(event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
  key.keyCode = code;
  out.push_back(key);
}

void SdlBackend::translateWindowEvent(const SDL_Event& event, std::vector<InputEvent>& out) {
  switch (event.window.event) {
    // Minimizing a window can also take its focus; enterBackground() lets only the first of the
    // two through.
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      enterBackground(out);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      enterForeground(out);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      if (_device->hasFixedFrame()) break;  // the letterbox absorbs it
      InputEvent resized = makeEvent(InputEvent::Type::Resized);
      // Taken from the device, in pixels, since the event itself carries window units.
      resized.size = _device->outputSize();
      out.push_back(resized);
      break;
    }
    default:
      break;
  }
}

void SdlBackend::translateFinger(const SDL_Event& event, std::vector<InputEvent>& out) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  // Finger positions are fractions of the window.
  int pixels = 0, pixelsHigh = 0;
  SDL_GetWindowSizeInPixels(_window, &pixels, &pixelsHigh);
  // Halfway across a window 1600 pixels wide, 0.5 becomes 800.
  Vec2 location = fromWindowPixel(finger.x * pixels, finger.y * pixelsHigh);
  // Only a finger going down may get a new id; moves and lifts must find the one it has.
  int id = fingerTouchId(finger.fingerId, event.type == SDL_FINGERDOWN);
  if (id < 0) return;  // a finger that was down before the window saw it
  InputEvent::Type type = InputEvent::Type::TouchMoved;
  if (event.type == SDL_FINGERDOWN) type = InputEvent::Type::TouchBegan;
  if (event.type == SDL_FINGERUP) {
    type = InputEvent::Type::TouchEnded;
    // The id was looked up above, so the end event still carries it while the next finger can have
    // it.
    _fingerIds.erase(finger.fingerId);
  }
  out.push_back(makeTouch(type, id, location));
}

// The flag turns several causes into one event, and enterForeground() clears it. The two events
// therefore alternate, starting with the background one.
void SdlBackend::enterBackground(std::vector<InputEvent>& out) {
  if (_inBackground) return;
  _inBackground = true;
  out.push_back(makeEvent(InputEvent::Type::WillEnterBackground));
}

void SdlBackend::enterForeground(std::vector<InputEvent>& out) {
  // Gaining focus when the window first opens ends here, since nothing had sent the game to the
  // background.
  if (!_inBackground) return;
  _inBackground = false;
  out.push_back(makeEvent(InputEvent::Type::DidEnterForeground));
}

// The counter's starting point is arbitrary, so only differences between two readings mean
// anything.
double SdlBackend::nowSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::waitForNextFrame(double frameInterval) {
  // Vsync already paces presenting; this keeps the frame rate when the display runs faster or
  // vsync is off. A loop that fell behind starts counting afresh instead of racing to catch up.
  _nextFrameTime += frameInterval;
  double now = nowSeconds();
  // At 60 frames a second, a frame 5 ms late keeps its deadline, so the next wait is shorter and
  // the average rate holds. After a stall of half a second the deadline moves to now and the
  // missed frames are dropped.
  if (_nextFrameTime < now - frameInterval) _nextFrameTime = now;
  double wait = _nextFrameTime - now;
  // SDL_Delay() takes whole milliseconds, so 12.7 ms waits for 12; the deadline does not depend on
  // the actual wait, so the lost fraction does not add up. A negative wait fails this test and
  // does not reach the unsigned cast.
  if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

}  // namespace engine
