/*
 * Turns quads into batched draw calls. A frame runs beginFrame, then addQuad for each quad, then
 * endFrame; addQuad converts corners to pixels and appends them, and flush draws the pending batch
 * through a shared index buffer. Without a device, flush returns and leaves the vertices queued
 * until the next beginFrame clears them. makeQuad is static and touches no frame state.
 */
#include "engine/core/Renderer.h"

namespace engine {

void Renderer::beginFrame(RenderDevice& device, Size viewSize) {
  _device = &device;
  Size output = device.outputSize();
  // The device may have more pixels than the engine has points (a scaled window).
  _scaleX = viewSize.width > 0 ? output.width / viewSize.width : 1;
  _scaleY = viewSize.height > 0 ? output.height / viewSize.height : 1;
  _viewHeight = viewSize.height;
  _vertices.clear();
  _batchTexture = nullptr;
  _quadsThisFrame = 0;
  _drawCallsThisFrame = 0;
}

void Renderer::addQuad(Texture2D* texture, BlendMode blend, const Quad& quad) {
  // Must run before the batch fields change, since flush draws with the old texture and blend
  // mode.
  if (!_vertices.empty() && (texture != _batchTexture || blend != _batchBlend)) flush();
  _batchTexture = texture;
  _batchBlend = blend;
  std::size_t first = _vertices.size();
  _vertices.resize(first + 4);
  Vertex* out = &_vertices[first];
  for (int i = 0; i < 4; ++i) {
    out[i] = quad[i];
    out[i].x = quad[i].x * _scaleX;
    // Flips y: with a view height of 320 and a scale of 2, y = 300 becomes (320 - 300) * 2 = 40
    // pixels from the top.
    out[i].y = (_viewHeight - quad[i].y) * _scaleY;
  }
  ++_quadsThisFrame;
}

void Renderer::flush() {
  if (_vertices.empty() || !_device) return;
  std::size_t quads = _vertices.size() / 4;
  growIndices(quads);
  // The index buffer may cover a larger earlier batch, so the index count comes from this batch's
  // quads.
  _device->drawGeometry(_batchTexture, _batchBlend, _vertices.data(), static_cast<int>(_vertices.size()),
                        _indices.data(), static_cast<int>(quads * 6));
  ++_drawCallsThisFrame;
  _vertices.clear();
}

void Renderer::endFrame() {
  flush();
  _device = nullptr;
}

// The index pattern is the same for every batch, so one growing buffer serves them all.
void Renderer::growIndices(std::size_t quadCount) {
  // Extends from the quads already covered: going from 2 to 3 quads appends 8, 9, 10, 10, 9, 11.
  std::size_t have = _indices.size() / 6;
  if (have >= quadCount) return;
  _indices.reserve(quadCount * 6);
  for (std::size_t q = have; q < quadCount; ++q) {
    int base = static_cast<int>(q * 4);
    // Corners bottom-left 0, bottom-right 1, top-left 2, top-right 3.
    for (int corner : {0, 1, 2, 2, 1, 3}) _indices.push_back(base + corner);
  }
}

void Renderer::makeQuad(Quad& quad, const AffineTransform& transform, const Rect& rect, float u0, float v0,
                        float u1, float v1, Color4B color) {
  const AffineTransform& m = transform;
  float x0 = rect.minX(), x1 = rect.maxX(), y0 = rect.minY(), y1 = rect.maxY();
  auto corner = [&](Vertex& v, float x, float y, float u, float tv) {
    v.x = m.a * x + m.c * y + m.tx;
    v.y = m.b * x + m.d * y + m.ty;
    v.color = color;
    v.u = u;
    v.v = tv;
  };
  // Texture v runs down while y runs up, so the bottom corners take v1.
  corner(quad[0], x0, y0, u0, v1);
  corner(quad[1], x1, y0, u1, v1);
  corner(quad[2], x0, y1, u0, v0);
  corner(quad[3], x1, y1, u1, v0);
}

}  // namespace engine
