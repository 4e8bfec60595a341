#include "engine/platform/sdl/SdlBackend.h"

#include "engine/base/Log.h"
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
  if (key >= SDLK_1 && key <= SDLK_4) return static_cast<int>(key - SDLK_1);
  return -1;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const WindowConfig& config) {
  // Touches arrive as finger events; SDL's mouse copies of them would be a second touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log("SdlBackend: cannot start SDL video: %s", SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  if (!window) {
    log("SdlBackend: cannot open a window: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
  if (config.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
  if (!renderer) {
    log("SdlBackend: no accelerated renderer (%s); using the software one", SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    log("SdlBackend: cannot make a renderer: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  auto device = std::make_unique<SdlRenderDevice>(renderer, nullptr, false);
  device->setKeepLastFrame(config.keepLastFrame);
  log("SdlBackend: window %dx%d, renderer %s", config.width, config.height, device->rendererName().c_str());
  return std::unique_ptr<SdlBackend>(new SdlBackend(window, std::move(device)));
}

SdlBackend::SdlBackend(SDL_Window* window, std::unique_ptr<SdlRenderDevice> device)
    : _window(window), _device(std::move(device)) {
  TextureCache::setRenderDevice(_device.get());
  _nextFrameTime = nowSeconds();
}

SdlBackend::~SdlBackend() {
  _device.reset();
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Size SdlBackend::frameSize() const { return _device->outputSize(); }

void SdlBackend::pollEvents(std::vector<InputEvent>& out) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) translate(event, out);
}

Vec2 SdlBackend::fromWindow(float x, float y) const {
  int windowWidth = 1, windowHeight = 1;
  SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
  Size output = _device->outputSize();
  float scaleX = windowWidth > 0 ? output.width / static_cast<float>(windowWidth) : 1.0f;
  float scaleY = windowHeight > 0 ? output.height / static_cast<float>(windowHeight) : 1.0f;
  return Vec2(x * scaleX, output.height - y * scaleY);
}

int SdlBackend::fingerTouchId(int64_t finger, bool allocate) {
  auto found = _fingerIds.find(finger);
  if (found != _fingerIds.end()) return found->second;
  if (!allocate) return -1;
  // The smallest id from 1 that no finger holds; 0 belongs to the mouse.
  int id = 1;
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
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET:
      // Reloaded here, before anyone hears of it, so the next frame draws with textures again.
      TextureCache::getInstance()->reloadAllTextures();
      out.push_back(makeEvent(InputEvent::Type::RenderDeviceReset));
      break;
    case SDL_KEYDOWN:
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
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !_mouseDown) {
        _mouseDown = true;
        out.push_back(makeTouch(InputEvent::Type::TouchBegan, 0,
                                fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y))));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && _mouseDown) {
        out.push_back(makeTouch(InputEvent::Type::TouchMoved, 0,
                                fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
      }
      break;
    case SDL_MOUSEBUTTONUP:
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
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      enterBackground(out);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      enterForeground(out);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      InputEvent resized = makeEvent(InputEvent::Type::Resized);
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
  Size output = _device->outputSize();
  Vec2 location(finger.x * output.width, output.height - finger.y * output.height);
  int id = fingerTouchId(finger.fingerId, event.type == SDL_FINGERDOWN);
  if (id < 0) return;  // a finger that was down before the window saw it
  InputEvent::Type type = InputEvent::Type::TouchMoved;
  if (event.type == SDL_FINGERDOWN) type = InputEvent::Type::TouchBegan;
  if (event.type == SDL_FINGERUP) {
    type = InputEvent::Type::TouchEnded;
    _fingerIds.erase(finger.fingerId);
  }
  out.push_back(makeTouch(type, id, location));
}

void SdlBackend::enterBackground(std::vector<InputEvent>& out) {
  if (_inBackground) return;
  _inBackground = true;
  out.push_back(makeEvent(InputEvent::Type::WillEnterBackground));
}

void SdlBackend::enterForeground(std::vector<InputEvent>& out) {
  if (!_inBackground) return;
  _inBackground = false;
  out.push_back(makeEvent(InputEvent::Type::DidEnterForeground));
}

double SdlBackend::nowSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::waitForNextFrame(double frameInterval) {
  // Vsync already paces presenting; this keeps the frame rate when the display runs faster or
  // vsync is off. A loop that fell behind starts counting afresh instead of racing to catch up.
  _nextFrameTime += frameInterval;
  double now = nowSeconds();
  if (_nextFrameTime < now - frameInterval) _nextFrameTime = now;
  double wait = _nextFrameTime - now;
  if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

}  // namespace engine
