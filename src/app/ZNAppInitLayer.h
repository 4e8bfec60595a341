#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The first scene's layer: initialises the game's singletons when it is made and leaves for the
// main menu as soon as it is entered. It draws nothing.
class ZNAppInitLayer : public engine::Layer {
 public:
  static engine::Scene* scene();
  static ZNAppInitLayer* create();
  // Seeds the random generator (ZNApp::randomSeed, else the time), then the settings, the profile
  // and the balance data.
  bool init() override;
  void onEnter() override;

 protected:
  ZNAppInitLayer() = default;
};
