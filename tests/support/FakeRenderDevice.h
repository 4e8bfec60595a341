/*
 * Stands in for a real renderer in tests that care about what was submitted rather than about
 * pixels. The recorded calls stay readable after endFrame and go only at the next beginFrame.
 */
#pragma once

#include "engine/platform/RenderDevice.h"

#include <vector>

namespace testing_support {

// A RenderDevice that draws nothing and records every drawGeometry call of the current frame.
class FakeRenderDevice : public engine::RenderDevice {
 public:
  struct DrawCall {
    // A bare pointer that the record does not own: compare it freely, but dereference it only
    // while the texture lives.
    engine::Texture2D* texture = nullptr;
    engine::BlendMode blend = engine::BlendMode::Alpha;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
  };

  explicit FakeRenderDevice(engine::Size size = engine::Size(480, 320)) : _size(size) {}

  engine::Size outputSize() const override { return _size; }
  void setOutputSize(engine::Size size) { _size = size; }
  void beginFrame(engine::Color4B clearColor) override;
  void drawGeometry(engine::Texture2D* texture, engine::BlendMode blend, const engine::Vertex* vertices,
                    int vertexCount, const int* indices, int indexCount) override;
  void endFrame() override { ++_framesEnded; }
  // Reports failure and leaves the buffer and both sizes untouched, since no pixels exist here.
  bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  int drawCallsThisFrame() const override { return static_cast<int>(_calls.size()); }

  const std::vector<DrawCall>& calls() const { return _calls; }
  int framesEnded() const { return _framesEnded; }

 private:
  engine::Size _size;
  std::vector<DrawCall> _calls;
  int _framesEnded = 0;
};

}  // namespace testing_support
