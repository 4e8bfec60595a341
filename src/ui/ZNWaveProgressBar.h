#pragma once

#include "battle/ZNLevelObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// The HUD's wave bar: during a normal wave it fills with the share of the wave's robots launched,
// during a boss wave it shows the boss's remaining hit points. Its content size is the back
// picture's; the bar grows from the back's left edge.
class ZNWaveProgressBar : public engine::Node, public ZNLevelObject {
 public:
  static ZNWaveProgressBar* create();
  bool init() override;

  // A wave starts: number `waveNumber` on the label, or "boss" and a full boss bar.
  void reset(int waveNumber, bool isBoss);
  // Shows `fraction` (clamped to 0 … 1) of the bar: of the boss bar in boss mode, else of the
  // wave bar. Bosses call it with remaining ÷ starting hit points.
  void updateProgress(float fraction);

  void pause() override;
  void resume() override;

  bool isBossMode() const { return _bossMode; }
  engine::Sprite* getBossBar() const { return _bossBar; }
  engine::Sprite* getBack() const { return _back; }
  engine::Sprite* getFront() const { return _front; }
  engine::LabelBMFont* getLabel() const { return _label; }

 private:
  ZNWaveProgressBar() = default;

  engine::RefPtr<engine::Sprite> _bossBar;
  engine::RefPtr<engine::Sprite> _back;
  engine::RefPtr<engine::Sprite> _front;
  engine::RefPtr<engine::LabelBMFont> _label;
  bool _bossMode = false;
};
