#pragma once

#include "FuzzCheck.h"

#include "engine/core/Renderer.h"
#include "engine/platform/RenderDevice.h"
#include "engine/scene/LabelBMFont.h"

#include <cmath>

// Lays out and draws a label without a window, counting what reaches the device, and checks what
// every label promises whatever its text, width and font: a finite, non-negative size, no lines
// for no text, and exactly its glyph quads drawn.
class NullRenderDevice : public engine::RenderDevice {
 public:
  engine::Size outputSize() const override { return engine::Size(480, 320); }
  void beginFrame(engine::Color4B) override { _drawCalls = 0; }
  void drawGeometry(engine::Texture2D*, engine::BlendMode, const engine::Vertex*, int, const int*,
                    int) override {
    ++_drawCalls;
  }
  void endFrame() override {}
  bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  int drawCallsThisFrame() const override { return _drawCalls; }

 private:
  int _drawCalls = 0;
};

inline void checkLabel(engine::LabelBMFont& label) {
  const engine::Size size = label.getContentSize();
  FUZZ_CHECK(std::isfinite(size.width) && size.width >= 0);
  FUZZ_CHECK(std::isfinite(size.height) && size.height >= 0);
  FUZZ_CHECK(!label.getString().empty() || label.getLineCount() == 0);

  static NullRenderDevice device;
  engine::Renderer renderer;
  device.beginFrame({});
  renderer.beginFrame(device, device.outputSize());
  label.visit(renderer, engine::AffineTransform::identity(), true);
  renderer.endFrame();
  FUZZ_CHECK(renderer.quadsThisFrame() == static_cast<int>(label.getQuadCount()));
}
