#pragma once

#include "battle/ZNLevelObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// The armageddon's white flash. At its brightest every robot on the screen dies; then the flash
// fades while the battle shakes, and the node takes itself out of the level. One node serves every
// level of the process: the level adds it to its effects layer for each use.
class ZNArmageddon : public engine::Node, public ZNLevelObject {
 public:
  static constexpr int SHAKE_COUNT = 60;
  static constexpr float FLASH_IN_SECONDS = 0.3f;
  static constexpr float HOLD_SECONDS = 0.4f;
  static constexpr float FLASH_OUT_SECONDS = 2.0f;
  static constexpr uint8_t FLASH_OPACITY = 230;

  static ZNArmageddon* instance();
  static bool hasInstance();
  // Drops the process's node; at shutdown.
  static void releaseInstance();

  // Ends a flash that is running: stops the level's shake and the node's actions, no light.
  void reset();
  // Flashes, kills every active robot at the peak, fades out and leaves its parent.
  void launch();

  void pause() override;
  void resume() override;

  int getShakeCount() const { return _shakeCount; }
  engine::Sprite* getFlash() const { return _flash; }

 private:
  ZNArmageddon() = default;
  bool init() override;
  void killAll();

  int _shakeCount = SHAKE_COUNT;
  engine::RefPtr<engine::Sprite> _flash;
};
