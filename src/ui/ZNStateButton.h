#pragma once

#include "battle/ZNLevelObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

// A two-picture switch: the first picture shows while inactive, the second while active. The
// finger is tracked on the first picture without claiming the touch, so whatever lies under the
// button (the aiming stick) still gets it. A press shows the active picture at once; the button
// toggles when the finger lifts or slides off it.
//
// Both pictures sit centred on the button's origin; its content size is the first picture's.
// The button is stepped by whoever owns it (update) and stands still while paused with the level.
class ZNStateButton : public engine::Node, public ZNLevelObject {
 public:
  using engine::Node::init;
  // Takes both pictures; false when either is missing.
  virtual bool init(engine::Sprite* firstPicture, engine::Sprite* secondPicture);

  // Shows the state `active`; on a change, calls onStateChange().
  void setIsActive(bool active);
  bool isActive() const { return _active; }
  bool isPressed() const { return _pressed; }

  void update(float dt) override;
  // Called after every change of the state.
  virtual void onStateChange();

  void pause() override;
  void resume() override;

  engine::Sprite* firstPicture() const { return _firstPicture; }
  engine::Sprite* secondPicture() const { return _secondPicture; }

 protected:
  ZNStateButton() = default;

  // The picture, or an empty sprite when it is missing (the engine logged the file), so a switch
  // can always be made.
  static engine::Sprite* pictureOf(const std::string& picture);
  // A sprite looping the pictures at 0.1 s each.
  static engine::Sprite* loopOf(const std::vector<std::string>& pictures);

 private:
  void showPictures(bool active);

  bool _pressed = false;
  bool _active = false;
  engine::RefPtr<engine::Sprite> _firstPicture;
  engine::RefPtr<engine::Sprite> _secondPicture;
};
