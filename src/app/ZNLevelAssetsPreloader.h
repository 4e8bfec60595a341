#pragma once

#include "engine/scene/Node.h"

#include <string>
#include <vector>

// The loading picture and the loader of the battle's textures in one. The level adds it over
// itself and calls load(); the first time in the app's run it waits a moment so the loading picture
// reaches the screen, then decodes every battle texture into the texture cache (blocking the main
// thread) and preloads the sound effects. The textures stay cached for the rest of the run, so every
// later level is built at once. Either way it ends in the current level's delayedInit(), which takes
// the preloader out of the level again.
class ZNLevelAssetsPreloader : public engine::Node {
 public:
  // Seconds the loading picture is up before the loading blocks the main thread.
  static constexpr float LOADING_PICTURE_DELAY = 0.1f;

  // The singleton, made on first use and retained for the whole run (never released).
  static ZNLevelAssetsPreloader* instance();
  // A new preloader (autoreleased); the game uses instance().
  static ZNLevelAssetsPreloader* create();
  // A black backdrop over the usable screen and the loading picture across its width. A picture
  // that cannot be loaded is left out.
  bool init() override;

  // Builds the current level: at once when the textures are loaded, else after loading them. A
  // second call while the loading is pending changes nothing.
  void load();
  // Loads every battle texture, in textureFiles() order, then the sound effects unless the device is
  // a Galaxy S2, then calls onTexturesLoaded(). A file that cannot be loaded is logged and skipped.
  void loadTextures();
  // Marks the textures loaded and calls delayedInit() on the current level, if there is one that is
  // not built yet.
  void onTexturesLoaded();
  bool isLoaded() const { return _loaded; }

  // The battle textures, in load order.
  static const std::vector<std::string>& textureFiles();

 private:
  ZNLevelAssetsPreloader() = default;

  void addBackdrop(engine::Size screen);
  void addLoadingPicture(engine::Size screen);

  bool _loaded = false;

  static ZNLevelAssetsPreloader* _instance;
};
