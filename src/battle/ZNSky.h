#pragma once

#include "battle/ZNLevelObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <vector>

// The sky behind the battle: a column of tiles, each as wide as the screen, that drifts down by a
// fixed distance every frame (the level scale L, in points, so the drift follows the frame rate, not
// the clock) and wraps round to the top. During a boss wave a darker sky closes in from above and
// below, jolts the screen when in place, and withdraws again after the wave.
//
// Built by the level into its back layer and moved by the level's update. Screen sizes come from
// ZNAppSettings, the level scale and the ground top from the running level (1 and 0 without one).
class ZNSky : public engine::Node, public ZNLevelObject {
 public:
  static constexpr const char* SKY_PICTURE = "level/sky.jpg";
  static constexpr const char* UPPER_BOSS_SKY_PICTURE = "level/bso_sky_up.png";
  static constexpr const char* LOWER_BOSS_SKY_PICTURE = "level/bso_sky_down.png";
  static constexpr float BOSS_SKY_IN_SECONDS = 1.0f;
  static constexpr float BOSS_SKY_OUT_SECONDS = 3.0f;

  static ZNSky* create();
  // Enough tiles to fill the full screen height with one tile to spare for the wrap.
  bool init() override;
  ~ZNSky() override;

  // Moves every tile down by skySpeed(); a tile that has left the screen at the bottom goes on top
  // of the highest one. `dt` is ignored; nothing moves while the sky is paused.
  void update(float dt) override;
  // Points per frame: the level scale.
  float skySpeed() const;
  // Where a tile joins the column on top: the top edge of the highest tile; 0 without tiles.
  float getLastSkyY() const;

  // Brings in the boss sky (once: a second call while it is shown does nothing). When it is in
  // place the screen shakes and the ordinary tiles are hidden.
  void showBossSky();
  // Shows the tiles again and sends the boss sky away if it was shown.
  void showDefaultSky();
  void hideSkies();
  void showSkies();
  void onBossSkyShown();
  bool isBossSkyShown() const { return _bossSkyShown; }

  // Paused, the tiles stand still and the boss sky stops where it is, so it neither jolts the
  // screen nor hides the tiles behind an open window.
  void pause() override;
  void resume() override;

  const std::vector<engine::RefPtr<engine::Sprite>>& getTiles() const { return _tiles; }
  // Null until the first showBossSky().
  engine::Sprite* getUpperBossSky() const { return _upperBossSky; }
  engine::Sprite* getLowerBossSky() const { return _lowerBossSky; }

 private:
  ZNSky() = default;

  void addTiles();
  bool createBossSkies();
  void setTilesVisible(bool visible);
  void setBossSkiesPaused(bool frozen);

  std::vector<engine::RefPtr<engine::Sprite>> _tiles;
  bool _bossSkyShown = false;
  engine::RefPtr<engine::Sprite> _upperBossSky;
  engine::RefPtr<engine::Sprite> _lowerBossSky;
};
