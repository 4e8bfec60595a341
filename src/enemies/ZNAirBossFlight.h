#pragma once

// The loop flight of the two air bosses: arcs of one circle flown by setting the body's velocity on
// every enemy step. It knows nothing of bodies or nodes, only the arc being flown and the choice of
// the next one, so the bosses share it and a test can fly it without a level.
//
// An arc from angle 0 to ±π is a half circle that carries the boss 2R to the left (over the top for
// a positive step, under the bottom for a negative one); continuing the same circle by another ±π
// carries it 2R back to the right; an arc from π to 3π or −π is a full loop back to where it was.
class ZNAirBossFlight {
 public:
  enum class Step { Idle, Flying, Arrived };

  ZNAirBossFlight() = default;
  // `angularStep` in radians per enemy step; `arcSpeed` in metres per second.
  ZNAirBossFlight(float angularStep, float arcSpeed);

  // The entry is over: the first arc, a half circle over (60 %) or under (40 %).
  void enterLoop();
  // Chooses the next arc and starts flying it.
  void move();
  // One enemy step: the velocity to give the body while Flying; Arrived once the arc is complete
  // (the boss must then stop and decide), Idle while not moving.
  Step step(float& velocityX, float& velocityY);
  // The boss stopped at the end of its arc: not moving, the next state becomes the current one.
  void stop();

  bool isMoving() const { return moving; }
  int getCurrentState() const { return currentState; }
  int getNextState() const { return nextState; }
  int getPreviousState() const { return previousState; }
  float getArcStep() const { return arcStep; }
  float getCurrentAngle() const { return currentAngle; }
  float getTargetAngle() const { return targetAngle; }

 private:
  void selectTrajectory();
  void continueSameCircle();

  float angularStep = 0;
  float arcSpeed = 0;
  int currentState = 0;
  int nextState = 0;
  int previousState = 0;
  float arcStep = 0;
  float targetAngle = 0;
  float currentAngle = 0;
  bool moving = false;
};
