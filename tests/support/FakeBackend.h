#pragma once

#include "FakeRenderDevice.h"

#include "engine/platform/Backend.h"

#include <vector>

namespace testing_support {

// A Backend for logic tests: a FakeRenderDevice, events the test queues, and a clock that advances
// by exactly the frame interval on every waitForNextFrame() (or by hand with advance()).
class FakeBackend : public engine::Backend {
 public:
  explicit FakeBackend(engine::Size size = engine::Size(480, 320)) : _size(size), _device(size) {}

  engine::Size frameSize() const override { return _size; }
  engine::RenderDevice& renderDevice() override { return _device; }
  void pollEvents(std::vector<engine::InputEvent>& out) override;
  double nowSeconds() override { return _now; }
  void waitForNextFrame(double frameInterval) override { _now += frameInterval; }
  bool isHeadless() const override { return true; }

  // Delivered by the next pollEvents().
  void push(const engine::InputEvent& event) { _queued.push_back(event); }
  void pushTouch(engine::InputEvent::Type type, int id, engine::Vec2 location);
  void push(engine::InputEvent::Type type);
  void advance(double seconds) { _now += seconds; }

  FakeRenderDevice& device() { return _device; }

 private:
  engine::Size _size;
  FakeRenderDevice _device;
  std::vector<engine::InputEvent> _queued;
  double _now = 0;
};

}  // namespace testing_support
