/*
 * Copies each draw into a list that starts over at every beginFrame, so a test can examine a
 * frame's geometry after it was drawn.
 */
#include "FakeRenderDevice.h"

namespace testing_support {

void FakeRenderDevice::beginFrame(engine::Color4B) { _calls.clear(); }

void FakeRenderDevice::drawGeometry(engine::Texture2D* texture, engine::BlendMode blend,
                                    const engine::Vertex* vertices, int vertexCount, const int* indices,
                                    int indexCount) {
  DrawCall call;
  call.texture = texture;
  call.blend = blend;
  // Vertices and indices are copied, so the record outlives the caller's buffers.
  call.vertices.assign(vertices, vertices + vertexCount);
  call.indices.assign(indices, indices + indexCount);
  _calls.push_back(std::move(call));
}

}  // namespace testing_support
