#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

// What `gearfall --test-scene` shows to check the engine by eye: a few sprites running actions
// (turning, moving, fading, tinting, a rotated parent with a scaled child, a hit flash), a touch
// pad that lights up under the mouse or a finger, a menu button that freezes them, and a title label
// when the fonts are there.
// Draws from assets/ when the pictures exist and from textures made in code otherwise.
class TestScene : public engine::Scene {
 public:
  static TestScene* create();
  bool init() override;

  void update(float dt) override;

 private:
  TestScene() = default;

  void addBackdrop();
  void addActionSprites();
  void addTouchPad();
  void addTitle();
  void addMenu();
  // The menu's button: freezes the action sprites, or lets them go on.
  void toggleActors();

  engine::RefPtr<engine::Node> _actors;  // holds the sprites that run actions
  engine::RefPtr<engine::Sprite> _touchPad;
};
