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

ZNAirBossFlight::Step ZNAirBossFlight::step(float& velocityX, float& velocityY) {
  if (!moving) return Step::Idle;
  if (currentAngle == targetAngle) return Step::Arrived;
  if (std::fabs(arcStep) > std::fabs(targetAngle - currentAngle)) {
    currentAngle = targetAngle;
  } else {
    currentAngle += arcStep;
  }
  const float heading = currentAngle + (arcStep > 0 ? 0.5f * b2_pi : -0.5f * b2_pi);
  velocityX = arcSpeed * std::cos(heading);
  velocityY = arcSpeed * std::sin(heading);
  return Step::Flying;
}

void ZNAirBossFlight::stop() {
  moving = false;
  currentState = nextState;
}
