#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture2D;

enum class BlendMode { Alpha, Additive };

// One vertex as the GPU gets it: window pixels with the origin at the TOP-left and y down, colour
// already multiplied (opacity, tint, colour-transform multipliers), texture coordinates 0..1.
// The layout matches SDL_Vertex so the SDL device hands batches over without copying.
struct Vertex {
  float x, y;
  Color4B color;
  float u, v;
};

// What the drawing code needs from the graphics backend. Implemented in platform/ (SDL renderer on a
// window or offscreen). All calls happen on the main thread between beginFrame() and endFrame().
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Size of the drawable area in pixels.
  virtual Size outputSize() const = 0;
  virtual void beginFrame(Color4B clearColor) = 0;
  // Draws indexed triangles with one texture (null: untextured) and one blend mode.
  virtual void drawGeometry(Texture2D* texture, BlendMode blend, const Vertex* vertices,
                            int vertexCount, const int* indices, int indexCount) = 0;
  virtual void endFrame() = 0;
  // RGBA pixels (top row first) of the frame last drawn; false if the backend cannot read back.
  virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  // Number of drawGeometry calls since the last beginFrame (batching diagnostics and tests).
  virtual int drawCallsThisFrame() const = 0;

  // Uploads RGBA pixels (top row first) and returns the device's texture handle, or null when the
  // device keeps no textures (a recording device in tests). Texture2D owns the handle and gives it
  // back through destroyTexture().
  virtual void* createTexture(const uint8_t* /*rgba*/, int /*width*/, int /*height*/) { return nullptr; }
  virtual void destroyTexture(void* /*handle*/) {}
};

}  // namespace engine
