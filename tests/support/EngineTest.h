#pragma once

#include "FakeBackend.h"

#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace testing_support {

// Fixture for engine logic tests: a Director on a FakeBackend with a running empty scene. tick()
// advances the scheduler by one fixed frame; frame() runs a whole Director frame. TearDown destroys
// the Director and checks that no Ref object outlived the test.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  // Scheduler::update(dt) `count` times, draining the autorelease pool after each, like a frame.
  void tick(int count = 1, float dt = kFrame);
  // Full Director frames (events, update, draw, drain, scene change), the clock one interval apart.
  void frame(int count = 1);

  // A texture without a device: it has a size, draws as a quad, has a silhouette. Autoreleased.
  static engine::Texture2D* makeTexture(int width, int height);

  FakeBackend backend;
  engine::Scene* scene = nullptr;

 private:
  long _liveAtStart = 0;
};

}  // namespace testing_support
