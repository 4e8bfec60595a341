// The air bosses' loop flight on its own, flown step by step over thousands of random arcs: where
// each arc ends and which arc comes next.

#include "enemies/ZNAirBossFlight.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>

namespace {

// The shipped values on a 1024-point screen: 3 degrees a step on a circle of 0.1 W.
constexpr float kStep = 3 * b2_pi / 180;
constexpr float kRadius = 102.4f;
constexpr float kStepSeconds = 1.0f / 30;

// Flies one arc as the enemy steps do, moving by the velocity (metres per second, 32 points to the
// metre) for a step's time; returns the steps it took.
int flyArc(ZNAirBossFlight& flight, float& x, float& y) {
  int steps = 0;
  float vx = 0, vy = 0;
  while (flight.step(vx, vy) == ZNAirBossFlight::Step::Flying) {
    x += vx * 32 * kStepSeconds;
    y += vy * 32 * kStepSeconds;
    ++steps;
  }
  flight.stop();
  return steps;
}

// Half circles carry the boss 2R sideways and back again, loops bring it back where they began:
// however the arcs follow each other, it stays near the line its entry ended on and between that
// place and two half circles to the left. Rounding must not add up over a long fight.
TEST(ZNAirBossFlightTest, OverThousandsOfArcsTheBossStaysNearItsLoopLine) {
  for (long seed : {1L, 7L, 20261225L}) {
    srand48(seed);
    ZNAirBossFlight flight(kStep, std::sin(kStep) * kRadius);
    flight.enterLoop();
    float x = 0, y = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    int halves = 0, loops = 0;
    for (int arc = 0; arc < 5000; ++arc) {
      const int steps = flyArc(flight, x, y);
      // 60 steps of 3 degrees a half circle, 120 a loop, and a short last one where rounding leaves it.
      ASSERT_TRUE((steps >= 60 && steps <= 61) || (steps >= 120 && steps <= 121)) << "arc " << arc << ": " << steps;
      (steps <= 61 ? halves : loops) += 1;
      minY = std::min(minY, y), maxY = std::max(maxY, y), minX = std::min(minX, x), maxX = std::max(maxX, x);
      flight.move();
    }
    // Within about a step's length (5.7 points) of the line; left of the entry by at most two half
    // circles of 2R each (a little more: the velocity is set once a step).
    const float stepLength = std::sin(kStep) * kRadius * 32 * kStepSeconds;
    EXPECT_GT(minY, -1.5f * stepLength) << "seed " << seed;
    EXPECT_LT(maxY, 1.5f * stepLength) << "seed " << seed;
    EXPECT_LT(maxX, 0.5f) << "seed " << seed;
    EXPECT_GT(minX, -4.4f * kRadius) << "seed " << seed;
    EXPECT_LT(minX, -4 * kRadius) << "seed " << seed;
    EXPECT_GT(halves, 1000);
    EXPECT_GT(loops, 1000);
  }
}

// The entry's first arc is a half circle over the top six times in ten; a half circle is followed
// by the return on the same circle; after a return or a loop comes a loop four times in ten.
TEST(ZNAirBossFlightTest, TheChoicesFollowTheirChances) {
  srand48(42);
  ZNAirBossFlight flight(kStep, 1);
  int over = 0;
  for (int i = 0; i < 2000; ++i) {
    flight.enterLoop();
    EXPECT_EQ(flight.getCurrentState(), 2);
    EXPECT_FLOAT_EQ(flight.getCurrentAngle(), 0);
    if (flight.getArcStep() > 0) {
      ++over;
      EXPECT_FLOAT_EQ(flight.getTargetAngle(), b2_pi);
    } else {
      EXPECT_FLOAT_EQ(flight.getTargetAngle(), -b2_pi);
    }
  }
  EXPECT_NEAR(over / 2000.0, 0.6, 0.04);

  int loopsAfterState1 = 0, state1 = 0;
  float x = 0, y = 0;
  for (int arc = 0; arc < 4000; ++arc) {
    flyArc(flight, x, y);
    const int state = flight.getCurrentState();
    const float step = flight.getArcStep();
    const float target = flight.getTargetAngle();
    flight.move();
    if (state == 0) {
      EXPECT_EQ(flight.getNextState(), 1) << "a half circle is followed by the return";
      EXPECT_FLOAT_EQ(flight.getArcStep(), step);
      EXPECT_FLOAT_EQ(flight.getTargetAngle(), target + (step > 0 ? b2_pi : -b2_pi));
    } else if (state == 1) {
      ++state1;
      if (flight.getNextState() == 1) ++loopsAfterState1;
    }
  }
  EXPECT_NEAR(static_cast<double>(loopsAfterState1) / state1, 0.4, 0.04);
}

}  // namespace
