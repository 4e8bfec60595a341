// The aiming stick of a built level, handed touches the way the dispatcher hands them.

#include "../battle/LevelFixture.h"

#include "engine/core/Touch.h"
#include "ui/ZNJoystick.h"

#include <vector>

using engine::Touch;
using engine::Vec2;

namespace {

// Hands touches straight to the stick of a freshly built level and checks its active flag, its
// angle in degrees, and the place and opacity of its parts. Touches are placed relative to the
// stick's centre, so the expected angle is that of the offset: 90 above, -90 below, 45 up and to
// the right. A test moves one Touch object and passes it on from handler to handler, so the stick
// sees a single finger's path.
class JoystickTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    level = buildLevel();
    ASSERT_NE(level, nullptr);
    stick = level->joystick();
    ASSERT_NE(stick, nullptr);
  }

  // A touch at `offset` from the stick's centre, in screen points.
  engine::RefPtr<Touch> touchAt(int id, Vec2 offset) {
    // The handlers take raw pointers, so the test keeps this reference until the finger is lifted.
    return engine::RefPtr<Touch>(Touch::create(id, stick->getPosition() + offset));
  }

  ZNLevel* level = nullptr;
  ZNJoystick* stick = nullptr;
};

TEST_F(JoystickTest, StandsAtTheMoonsHeightAQuarterOfItsSizeFromTheLeftEdge) {
  const float H = level->screenSize().height;
  // On a screen 600 high the centre is at (75, 345) and the base is 300 wide, a quarter of which
  // is the 75.
  EXPECT_NEAR(stick->getPositionX(), 0.125f * H, 1e-3);
  EXPECT_NEAR(stick->getPositionY(), 0.575f * H, 1e-3);
  EXPECT_NEAR(stick->getBase()->getContentSize().width * stick->getBase()->getScale(), 0.5f * H, 1e-2);
  EXPECT_FALSE(stick->active);
  EXPECT_EQ(stick->getBase()->getOpacity(), ZNJoystick::IDLE_OPACITY);
}

TEST_F(JoystickTest, OnlyTheDirectionAimsAndLiftingTheFingerRestsTheStick) {
  auto below = touchAt(1, Vec2(0, -40));
  stick->onTouchesBegan({below.get()});
  EXPECT_TRUE(stick->active);
  EXPECT_FLOAT_EQ(stick->angle, -90);
  EXPECT_EQ(stick->getBase()->getOpacity(), 255);
  // The knob's distance comes from the height of the base and not from the 40 points of the touch.
  const float reach = ZNJoystick::KNOB_REACH * stick->getBase()->getContentSize().height;
  EXPECT_NEAR(stick->getKnob()->getPositionY(), -reach, 1e-3);
  EXPECT_NEAR(stick->getKnob()->getPositionX(), 0, 1e-3);

  below->moveTo(stick->getPosition() + Vec2(600, 600));
  stick->onTouchesMoved({below.get()});
  EXPECT_FLOAT_EQ(stick->angle, 45);
  // Even 1.4 points from the centre the direction counts, so there is no dead zone at this
  // distance.
  below->moveTo(stick->getPosition() + Vec2(1, 1));
  stick->onTouchesMoved({below.get()});
  EXPECT_FLOAT_EQ(stick->angle, 45);

  stick->onTouchesEnded({below.get()});
  EXPECT_FALSE(stick->active);
  // An angle of 0 is also a valid aim, so only the active flag tells a resting stick from an
  // aiming one.
  EXPECT_EQ(stick->angle, 0);
  EXPECT_EQ(stick->getKnob()->getPosition(), Vec2(0, 0));
  EXPECT_EQ(stick->getKnob()->getOpacity(), ZNJoystick::IDLE_OPACITY);
}

// A second finger (a weapon button) must not stop the aim of the first when it lifts.
TEST_F(JoystickTest, StaysActiveUntilTheLastFingerLifts) {
  auto first = touchAt(1, Vec2(100, 0));
  auto second = touchAt(2, Vec2(0, 100));
  stick->onTouchesBegan({first.get()});
  stick->onTouchesBegan({second.get()});
  // The newest touch steers: the first finger alone would give 0.
  EXPECT_FLOAT_EQ(stick->angle, 90);
  stick->onTouchesEnded({second.get()});
  EXPECT_TRUE(stick->active);
  first->moveTo(stick->getPosition() + Vec2(-100, 0));
  stick->onTouchesMoved({first.get()});
  EXPECT_FLOAT_EQ(stick->angle, 180);
  // A cancelled touch counts as a lifted one, and this was the last finger down.
  stick->onTouchesCancelled({first.get()});
  EXPECT_FALSE(stick->active);
  EXPECT_EQ(stick->angle, 0);
}

}  // namespace
