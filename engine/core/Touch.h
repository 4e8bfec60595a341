#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger (or the mouse) on the screen, from the moment it goes down until it lifts. Locations
// are in world points (origin bottom-left, y up). The dispatcher owns the object; handlers may
// retain it for as long as they like.
class Touch : public Ref {
 public:
  static Touch* create(int id, Vec2 location);

  int getId() const { return _id; }
  Vec2 getLocation() const { return _location; }
  Vec2 getPreviousLocation() const { return _previousLocation; }
  Vec2 getStartLocation() const { return _startLocation; }
  Vec2 getDelta() const { return _location - _previousLocation; }

  // Moves the touch; the old location becomes the previous one.
  void moveTo(Vec2 location);

 private:
  Touch() = default;

  int _id = 0;
  Vec2 _location;
  Vec2 _previousLocation;
  Vec2 _startLocation;
};

}  // namespace engine
