#include "engine/platform/sdl/SdlRenderDevice.h"

#include "engine/base/Log.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"

#include <SDL.h>

#include <cstddef>

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position.x), "Vertex::x");
static_assert(offsetof(Vertex, y) == offsetof(SDL_Vertex, position.y), "Vertex::y");
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color), "Vertex::color");
static_assert(sizeof(Color4B) == sizeof(SDL_Color), "Color4B must match SDL_Color");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord.x), "Vertex::u");
static_assert(offsetof(Vertex, v) == offsetof(SDL_Vertex, tex_coord.y), "Vertex::v");

namespace {

SDL_BlendMode sdlBlendMode(BlendMode blend) {
  return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

std::string describeRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return "unknown";
  std::string name = info.name;
  if (name.rfind("opengl", 0) == 0) {
    // The GL context of the renderer is current right after it was made.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const unsigned char* gl = getString ? getString(kGlRenderer) : nullptr;
    if (gl) name += std::string(" (") + reinterpret_cast<const char*>(gl) + ")";
  }
  return name;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, bool framesOutlivePresent)
    : _renderer(renderer), _surface(surface), _framesOutlivePresent(framesOutlivePresent),
      _rendererName(describeRenderer(renderer)) {
  if (_rendererName.rfind("opengl", 0) == 0) {
    _glFinish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
  }
}

SdlRenderDevice::~SdlRenderDevice() {
  if (TextureCache::renderDevice() == this) TextureCache::setRenderDevice(nullptr);
  Texture2D::releaseTexturesOf(this);
  SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
}

Size SdlRenderDevice::outputSize() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(_renderer, &width, &height);
  return Size(static_cast<float>(width), static_cast<float>(height));
}

void SdlRenderDevice::beginFrame(Color4B clearColor) {
  _drawCalls = 0;
  SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  SDL_RenderClear(_renderer);
}

void SdlRenderDevice::drawGeometry(Texture2D* texture, BlendMode blend, const Vertex* vertices,
                                   int vertexCount, const int* indices, int indexCount) {
  if (vertexCount <= 0) return;
  auto* sdlTexture = texture ? static_cast<SDL_Texture*>(texture->handle()) : nullptr;
  // A texture that has no device copy (its file vanished) draws nothing rather than a white quad.
  if (texture && !sdlTexture) return;
  if (sdlTexture) {
    SDL_SetTextureBlendMode(sdlTexture, sdlBlendMode(blend));
  } else {
    SDL_SetRenderDrawBlendMode(_renderer, sdlBlendMode(blend));
  }
  ++_drawCalls;
  if (SDL_RenderGeometry(_renderer, sdlTexture, reinterpret_cast<const SDL_Vertex*>(vertices),
                         vertexCount, indices, indexCount) != 0) {
    log("SdlRenderDevice: SDL_RenderGeometry failed: %s", SDL_GetError());
  }
}

void SdlRenderDevice::endFrame() {
  if (_keepLastFrame) readTarget(_lastFrame, _lastFrameWidth, _lastFrameHeight);
  SDL_RenderPresent(_renderer);
  if (_finishInterval > 0 && ++_framesSinceFinish >= _finishInterval) {
    _framesSinceFinish = 0;
    finishGpu();
  }
}

// The renderer's GL context is the current one: it is the only context of the process.
void SdlRenderDevice::finishGpu() {
  SDL_RenderFlush(_renderer);
  if (_glFinish) _glFinish();
}

bool SdlRenderDevice::readTarget(std::vector<uint8_t>& rgba, int& width, int& height) const {
  SDL_GetRendererOutputSize(_renderer, &width, &height);
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (width <= 0 || height <= 0 ||
      SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
    log("SdlRenderDevice: cannot read the frame back: %s", SDL_GetError());
    rgba.clear();
    return false;
  }
  return true;
}

bool SdlRenderDevice::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (_framesOutlivePresent) return readTarget(rgba, width, height);
  if (_lastFrame.empty()) {
    log("SdlRenderDevice: no frame kept to read back (setKeepLastFrame)");
    return false;
  }
  rgba = _lastFrame;
  width = _lastFrameWidth;
  height = _lastFrameHeight;
  return true;
}

void* SdlRenderDevice::createTexture(const uint8_t* rgba, int width, int height) {
  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           width, height);
  if (!texture) {
    log("SdlRenderDevice: cannot make a %dx%d texture: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

void SdlRenderDevice::destroyTexture(void* handle) {
  SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
}

}  // namespace engine
