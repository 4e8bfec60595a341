/*
 * Sets up the game inside a throwaway first scene: init() runs while the layer is being created,
 * and onEnter() later replaces the scene, so the main menu is built only after the settings,
 * profile and balance data have been initialised.
 */
#include "app/ZNAppInitLayer.h"

#include "app/ZNApp.h"
#include "app/ZNAppSettings.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "ui/ZNMainMenu.h"

#include <cstdlib>
#include <ctime>

engine::Scene* ZNAppInitLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  // A null layer leaves the scene empty, and then nothing here moves on to the menu.
  if (ZNAppInitLayer* layer = ZNAppInitLayer::create()) scene->addChild(layer);
  return scene;
}

ZNAppInitLayer* ZNAppInitLayer::create() {
  auto* layer = new ZNAppInitLayer();
  return engine::autoreleaseIfInit(layer, layer->init());
}

// Every later lrand48() of the game comes from this one seed.
bool ZNAppInitLayer::init() {
  if (!Layer::init()) return false;
  srand48(ZNApp::randomSeed().value_or(static_cast<long>(std::time(nullptr))));
  ZNAppSettings::instance()->init();
  ZNPlayerInfo::instance()->init();
  ZNExternalSettings::instance()->init();
  return true;
}

void ZNAppInitLayer::onEnter() {
  Layer::onEnter();
  engine::Director::getInstance()->replaceScene(ZNMainMenu::scene());
}
