#pragma once

#include "engine/base/Math.h"
#include "engine/platform/RenderDevice.h"

#include <vector>

namespace engine {

class Texture2D;

// Collects the quads of one frame and hands them to the RenderDevice in as few calls as possible:
// consecutive quads with the same texture and blend mode go out in one drawGeometry call. Vertices
// arrive in engine coordinates (points, origin bottom-left, y up) and leave in the device's window
// pixels (origin top-left, y down). Buffers are kept between frames, so a steady scene allocates
// nothing per frame.
class Renderer {
 public:
  // A quad's corners in the order bottom-left, bottom-right, top-left, top-right.
  using Quad = Vertex[4];

  // Starts a frame on `device`; `viewSize` is the engine's window size in points.
  void beginFrame(RenderDevice& device, Size viewSize);
  // Queues one quad (engine coordinates, colour already final).
  void addQuad(Texture2D* texture, BlendMode blend, const Quad& quad);
  // Sends what is queued; also called on a texture or blend change and at the end of the frame.
  void flush();
  void endFrame();

  // Fills `quad` with the rectangle `rect` (node space) under `transform`, the texture coordinates
  // of `uv` (0..1, v down; u0,v0 the top-left corner) and one colour.
  static void makeQuad(Quad& quad, const AffineTransform& transform, const Rect& rect, float u0,
                       float v0, float u1, float v1, Color4B color);

  // Quads queued in the current frame, and drawGeometry calls made, since beginFrame.
  int quadsThisFrame() const { return _quadsThisFrame; }
  int drawCallsThisFrame() const { return _drawCallsThisFrame; }

 private:
  void growIndices(std::size_t quadCount);

  RenderDevice* _device = nullptr;
  float _scaleX = 1;
  float _scaleY = 1;
  float _viewHeight = 0;
  Texture2D* _batchTexture = nullptr;
  BlendMode _batchBlend = BlendMode::Alpha;
  std::vector<Vertex> _vertices;
  std::vector<int> _indices;
  int _quadsThisFrame = 0;
  int _drawCallsThisFrame = 0;
};

}  // namespace engine
