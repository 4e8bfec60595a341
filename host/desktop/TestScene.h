#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <vector>

// What `gearfall --test-scene` shows to check the engine by eye: a few sprites running actions
// (turning, moving, fading, tinting, a rotated parent with a scaled child, a hit flash), a touch
// pad that lights up under the mouse or a finger, four lights that show the keys 1 to 4 held down
// (key codes 0 to 3, heard through the Director's key handler while the scene runs), a menu button
// that freezes them, and a title label when the fonts are there.
// Draws from assets/ when the pictures exist and from textures made in code otherwise.
class TestScene : public engine::Scene {
 public:
  static TestScene* create();
  bool init() override;

  void update(float dt) override;
  void onEnter() override;
  void onExit() override;

 private:
  TestScene() = default;

  void addBackdrop();
  void addActionSprites();
  void addTouchPad();
  void addKeyLights();
  void showKey(int keyCode, bool down);
  void addTitle();
  void addMenu();
  // The menu's button: freezes the action sprites, or lets them go on.
  void toggleActors();

  engine::RefPtr<engine::Node> _actors;  // holds the sprites that run actions
  engine::RefPtr<engine::Sprite> _touchPad;
  std::vector<engine::RefPtr<engine::Sprite>> _keyLights;  // by key code
};
