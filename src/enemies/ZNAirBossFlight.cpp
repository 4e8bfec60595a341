#include "enemies/ZNAirBossFlight.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>

ZNAirBossFlight::ZNAirBossFlight(float angularStep_, float arcSpeed_) : angularStep(angularStep_), arcSpeed(arcSpeed_) {}

void ZNAirBossFlight::enterLoop() {
  currentState = 2;
  nextState = 1;
  previousState = 1;
  currentAngle = 0;
  if (lrand48() % 10 > 3) {
    arcStep = angularStep;
    targetAngle = b2_pi;
  } else {
    arcStep = -angularStep;
    targetAngle = -b2_pi;
  }
  moving = true;
}

void ZNAirBossFlight::move() {
  selectTrajectory();
  previousState = currentState;
  moving = true;
}

void ZNAirBossFlight::continueSameCircle() { targetAngle += arcStep >= 0 ? b2_pi : -b2_pi; }

// After a half circle (state 0) the boss always flies the same circle on, back the way it came.
// After a loop or a return (state 1) it loops again (40 %) or flies a half circle to the left.
void ZNAirBossFlight::selectTrajectory() {
  if (currentState != 1) {
    nextState = 1;
    continueSameCircle();
    return;
  }
  if (lrand48() % 10 > 5) {
    nextState = 1;
    currentAngle = b2_pi;
    if (previousState != 1) arcStep = -arcStep;
    targetAngle = arcStep < 0 ? -b2_pi : 3 * b2_pi;
    return;
  }
  nextState = 0;
  if (previousState == 0) {
    continueSameCircle();
    return;
  }
  targetAngle = arcStep < 0 ? b2_pi : -b2_pi;
  arcStep = -arcStep;
  currentAngle = 0;
}

// The last step of an arc is as long as the angle it has left to turn. The steps rarely divide an
// arc exactly, and rounding can leave a last step with almost nothing to turn: at full speed it
// would still carry the boss a whole step off its circle, always up or down at the ends of the
// arcs, and over a long fight those steps add up until the boss drifts off the screen.
ZNAirBossFlight::Step ZNAirBossFlight::step(float& velocityX, float& velocityY) {
  if (!moving) return Step::Idle;
  if (currentAngle == targetAngle) return Step::Arrived;
  float share = 1;
  if (std::fabs(arcStep) > std::fabs(targetAngle - currentAngle)) {
    share = std::fabs(targetAngle - currentAngle) / std::fabs(arcStep);
    currentAngle = targetAngle;
  } else {
    currentAngle += arcStep;
  }
  const float heading = currentAngle + (arcStep > 0 ? 0.5f * b2_pi : -0.5f * b2_pi);
  velocityX = share * arcSpeed * std::cos(heading);
  velocityY = share * arcSpeed * std::sin(heading);
  return Step::Flying;
}

void ZNAirBossFlight::stop() {
  moving = false;
  currentState = nextState;
}
