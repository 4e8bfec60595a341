#include "engine/platform/sdl/SdlRenderDevice.h"

#include "engine/base/Log.h"
#include "engine/platform/Letterbox.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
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

// SDL 2.26's software renderer keeps a triangle's third texel coordinate times twice its area (in
// half points) in a 32-bit int. A large triangle whose third corner lies far into its picture
// overflows it and reads texels far outside the picture: stray pieces on screen and, where the
// picture has a mapping of its own as large allocations do on 32-bit systems, a crash. So each
// triangle is handed over with its corner nearest the picture's origin last, and turned quads are
// cut into pieces no longer than this on a side, which keeps the product small even for a piece
// taken from far into a large picture.
constexpr float kSoftwarePieceLength = 128;
constexpr int kMaxPiecesPerSide = 16;
// The Renderer's two triangles of a quad whose corners are top-left, top-right, bottom-left,
// bottom-right.
constexpr int kQuadCorners[6] = {0, 1, 2, 2, 1, 3};

bool isSoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

float distance(const Vertex& a, const Vertex& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// SDL blits a quad, rather than drawing its triangles, only when its corners lie exactly on the
// axes and it has one colour.
bool sdlBlitsWhole(const Vertex* c) {
  const bool upright = (c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x) ||
                       (c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[2].y && c[1].y == c[3].y);
  const bool oneColour = c[1].color == c[0].color && c[2].color == c[0].color && c[3].color == c[0].color;
  return upright && oneColour;
}

// Within a hundredth of a point of the axes (a quarter or half turn) a quad stays whole: its pieces
// could come out exactly upright, be blitted, and round apart from their neighbours, leaving seams.
bool nearlyUpright(const Vertex* c) {
  auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  return (same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[0].x, c[2].x) && same(c[1].x, c[3].x)) ||
         (same(c[0].x, c[1].x) && same(c[2].x, c[3].x) && same(c[0].y, c[2].y) && same(c[1].y, c[3].y));
}

// Appends the triangle a, b, c turned so that the corner nearest the picture's origin comes last;
// turning keeps the winding, so SDL fills the same pixels with the same texels.
void addTriangle(const Vertex* vertices, int a, int b, int c, std::vector<int>& indices) {
  auto reach = [&](int i) { return vertices[i].u + vertices[i].v; };
  if (reach(a) < reach(b) && reach(a) < reach(c)) {
    indices.insert(indices.end(), {b, c, a});
  } else if (reach(b) < reach(c)) {
    indices.insert(indices.end(), {c, a, b});
  } else {
    indices.insert(indices.end(), {a, b, c});
  }
}

void addTurnedQuad(const Vertex* vertices, const std::array<int, 4>& corners, std::vector<int>& indices) {
  for (int i = 0; i < 6; i += 3) {
    addTriangle(vertices, corners[kQuadCorners[i]], corners[kQuadCorners[i + 1]], corners[kQuadCorners[i + 2]],
                indices);
  }
}

uint8_t mix(uint8_t a, uint8_t b, float t) {
  return static_cast<uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}

Vertex mix(const Vertex& a, const Vertex& b, float t) {
  Vertex v;
  v.x = a.x + (b.x - a.x) * t;
  v.y = a.y + (b.y - a.y) * t;
  v.u = a.u + (b.u - a.u) * t;
  v.v = a.v + (b.v - a.v) * t;
  v.color = Color4B(mix(a.color.r, b.color.r, t), mix(a.color.g, b.color.g, t), mix(a.color.b, b.color.b, t),
                    mix(a.color.a, b.color.a, t));
  return v;
}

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
      _rendererName(describeRenderer(renderer)), _software(isSoftwareRenderer(renderer)) {
  if (_rendererName.rfind("opengl", 0) == 0) {
    _glFinish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
  }
}

SdlRenderDevice::~SdlRenderDevice() {
  if (TextureCache::renderDevice() == this) TextureCache::setRenderDevice(nullptr);
  Texture2D::releaseTexturesOf(this);
  if (_frame) SDL_DestroyTexture(_frame);
  SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
}

bool SdlRenderDevice::setFixedFrameSize(int width, int height) {
  if (_frame) SDL_DestroyTexture(_frame);
  _frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!_frame) {
    logWarning("SdlRenderDevice: no offscreen %dx%d frame (%s); the picture follows the window's size", width,
               height, SDL_GetError());
    return false;
  }
  _frameWidth = width;
  _frameHeight = height;
  // The frame replaces the window's pixels whole; smooth scaling keeps it readable at any size.
  SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(_frame, SDL_ScaleModeLinear);
  return true;
}

void SdlRenderDevice::restoreFixedFrame() {
  if (_frame) setFixedFrameSize(_frameWidth, _frameHeight);
}

Size SdlRenderDevice::outputSize() const {
  if (_frame) return Size(static_cast<float>(_frameWidth), static_cast<float>(_frameHeight));
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(_renderer, &width, &height);
  return Size(static_cast<float>(width), static_cast<float>(height));
}

void SdlRenderDevice::beginFrame(Color4B clearColor) {
  _drawCalls = 0;
  if (_frame) SDL_SetRenderTarget(_renderer, _frame);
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
  if (_software && cutLargeQuads(vertices, vertexCount, indices, indexCount, _pieces, _pieceIndices)) {
    vertices = _pieces.data();
    vertexCount = static_cast<int>(_pieces.size());
    indices = _pieceIndices.data();
    indexCount = static_cast<int>(_pieceIndices.size());
  }
  if (SDL_RenderGeometry(_renderer, sdlTexture, reinterpret_cast<const SDL_Vertex*>(vertices),
                         vertexCount, indices, indexCount) != 0) {
    log("SdlRenderDevice: SDL_RenderGeometry failed: %s", SDL_GetError());
  }
}

bool SdlRenderDevice::cutLargeQuads(const Vertex* vertices, int vertexCount, const int* indices,
                                    int indexCount, std::vector<Vertex>& pieces,
                                    std::vector<int>& pieceIndices) {
  if (vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6) return false;
  for (int i = 0; i < indexCount; ++i) {
    if (indices[i] != i / 6 * 4 + kQuadCorners[i % 6]) return false;
  }
  pieces.clear();
  pieceIndices.clear();
  for (int quad = 0; quad < vertexCount / 4; ++quad) {
    const Vertex* c = vertices + quad * 4;
    const int base = static_cast<int>(pieces.size());
    const float longest = std::max(std::max(distance(c[0], c[1]), distance(c[2], c[3])),
                                   std::max(distance(c[0], c[2]), distance(c[1], c[3])));
    const int n = nearlyUpright(c) ? 1
                                   : std::clamp(static_cast<int>(std::ceil(longest / kSoftwarePieceLength)), 1,
                                                kMaxPiecesPerSide);
    if (n == 1) {
      // The corners as they came: SDL truncates them to whole pixels, so no rounding may move them.
      pieces.insert(pieces.end(), c, c + 4);
      if (sdlBlitsWhole(c)) {
        for (int corner : kQuadCorners) pieceIndices.push_back(base + corner);
      } else {
        addTurnedQuad(pieces.data(), {base, base + 1, base + 2, base + 3}, pieceIndices);
      }
      continue;
    }
    for (int row = 0; row <= n; ++row) {
      const float t = static_cast<float>(row) / static_cast<float>(n);
      const Vertex left = mix(c[0], c[2], t);
      const Vertex right = mix(c[1], c[3], t);
      for (int column = 0; column <= n; ++column) {
        pieces.push_back(mix(left, right, static_cast<float>(column) / static_cast<float>(n)));
      }
    }
    for (int row = 0; row < n; ++row) {
      for (int column = 0; column < n; ++column) {
        const int topLeft = base + row * (n + 1) + column;
        addTurnedQuad(pieces.data(), {topLeft, topLeft + 1, topLeft + n + 1, topLeft + n + 2}, pieceIndices);
      }
    }
  }
  return true;
}

void SdlRenderDevice::endFrame() {
  if (_keepLastFrame) readTarget(_lastFrame, _lastFrameWidth, _lastFrameHeight);
  if (_frame) showFixedFrame();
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

void SdlRenderDevice::showFixedFrame() {
  SDL_SetRenderTarget(_renderer, nullptr);
  int windowWidth = 0, windowHeight = 0;
  SDL_GetRendererOutputSize(_renderer, &windowWidth, &windowHeight);
  const Letterbox box(Size(static_cast<float>(_frameWidth), static_cast<float>(_frameHeight)),
                      Size(static_cast<float>(windowWidth), static_cast<float>(windowHeight)));
  const Rect& area = box.area();
  const SDL_Rect target = {static_cast<int>(area.origin.x), static_cast<int>(area.origin.y),
                           static_cast<int>(area.size.width), static_cast<int>(area.size.height)};
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  SDL_RenderCopy(_renderer, _frame, nullptr, &target);
}

bool SdlRenderDevice::readTarget(std::vector<uint8_t>& rgba, int& width, int& height) const {
  SDL_GetRendererOutputSize(_renderer, &width, &height);
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (width <= 0 || height <= 0 ||
      SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
    logWarning("SdlRenderDevice: cannot read the frame back: %s", SDL_GetError());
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
    logWarning("SdlRenderDevice: cannot make a %dx%d texture: %s", width, height, SDL_GetError());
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
