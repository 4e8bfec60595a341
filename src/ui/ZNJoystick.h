#pragma once

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <vector>

// The aiming stick. It hears every touch on the screen that no button claims: only the direction
// from the stick's centre (the node's position) to the finger matters, not the distance, so a
// touch anywhere aims. The level reads `active` and `angle` every frame. With several fingers down
// the latest one that began or moved aims, and the stick rests once all of them have lifted.
class ZNJoystick : public engine::Layer {
 public:
  static constexpr uint8_t IDLE_OPACITY = 88;
  // The knob's travel from the centre, as a share of the base picture's size.
  static constexpr float KNOB_REACH = 0.3f;

  static ZNJoystick* create();
  bool init() override;

  // Scales the stick so that its base is `size` points wide.
  void setSize(float size);
  // At rest: angle 0, knob centred, the stick dimmed.
  void reset();
  void updatePosition(engine::Touch* touch);

  void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
  void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override;

  engine::Sprite* getBase() const { return _base; }
  engine::Sprite* getKnob() const { return _knob; }
  engine::Vec2 getTouchPoint() const { return _touchPoint; }

  // A finger is down.
  bool active = false;
  // Degrees counter-clockwise from the positive x axis, −180 to 180; 0 at rest.
  float angle = 0;

 protected:
  // The dispatcher lets the stick go (it left the scene): the finger it followed is gone for it.
  void onTouchUnregistered() override;

 private:
  ZNJoystick() = default;

  engine::RefPtr<engine::Sprite> _base;
  engine::RefPtr<engine::Sprite> _knob;
  engine::Vec2 _touchPoint;
  // The fingers down on the stick: it stays active until the last one lifts.
  std::vector<int> _fingers;
};
