#pragma once

// Actions that do their work in one step: callbacks, showing, hiding, placing, removing.

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

#include <functional>

namespace engine {

// Calls a function once, when its turn comes. The function may stop actions, remove nodes or start
// new actions, including on its own target.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> function);

  void update(float t) override;

 private:
  CallFunc() = default;
  std::function<void()> _function;
};

// Calls a function with the action's target, once, when its turn comes.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> function);

  void update(float t) override;

 private:
  CallFuncN() = default;
  std::function<void(Node*)> _function;
};

// Makes the target visible.
class Show : public ActionInstant {
 public:
  static Show* create();

  void update(float t) override;

 private:
  Show() = default;
};

// Makes the target invisible.
class Hide : public ActionInstant {
 public:
  static Hide* create();

  void update(float t) override;

 private:
  Hide() = default;
};

// Puts the target at a position (parent space).
class Place : public ActionInstant {
 public:
  static Place* create(Vec2 position);

  void update(float t) override;

 private:
  Place() = default;
  Vec2 _position;
};

// Removes the target from its parent. With cleanup (the default) the target's actions and timers
// stop, the sequence that holds this action included: put it last and any callback before it.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);

  void update(float t) override;

 private:
  RemoveSelf() = default;
  bool _cleanup = true;
};

}  // namespace engine
