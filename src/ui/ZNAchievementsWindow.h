#pragma once

#include "data/ZNAchievementManager.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "ui/ZNWindow.h"

#include <map>
#include <string>

namespace engine {
class MenuItem;
class Ref;
}

// The player's achievements: a grid of icons under a "WIN PROGRESS" bar with a count, and the
// description of the last icon tapped. What is won comes from ZNAchievementManager: an
// achievement is won once its flag is set or its counter or total has reached its mark. An icon
// not yet won is fully transparent over its empty socket in the background, yet still tappable,
// so its description can be read.
//
// The count and the bar cover the COUNTED_TOTAL achievements the window speaks of: all but the
// first kill (the opening step of the kill chain, not a goal of its own) and the hundred
// upgrades (which has no description here).
class ZNAchievementsWindow : public ZNWindow {
 public:
  static constexpr int COUNTED_TOTAL = 18;

  static ZNAchievementsWindow* create();
  bool init() override;

  // An icon button tagged `id` at `point`, showing `file` in both states; transparent unless won.
  engine::MenuItem* createAchievement(const char* file, engine::Vec2 point, bool won, ACHIEVEMENTS id);
  // Shows the description of the icon pressed. Icons make no sound.
  void onAchievemntPressed(engine::Ref* sender);
  // Tag 0, the close button, closes the window; every press clicks. A window without focus (one
  // already closing) answers nothing.
  void btnOnPress(engine::Ref* sender);

  // How many of the counted achievements `manager` holds as won.
  static int wonCount(const ZNAchievementManager& manager);

  engine::Sprite* progressFront() const { return _progressFront; }
  engine::LabelBMFont* countLabel() const { return _countLabel; }
  engine::LabelBMFont* descriptionLabel() const { return _descriptionLabel; }

 protected:
  ZNAchievementsWindow();

 private:
  engine::Sprite* addProgressBar(float left, float y);
  void addCount(engine::Sprite* back, int won);
  void addButtons(const ZNAchievementManager& manager);

  engine::RefPtr<engine::Sprite> _progressFront;
  engine::RefPtr<engine::LabelBMFont> _countLabel;
  engine::RefPtr<engine::LabelBMFont> _descriptionLabel;
  std::map<ACHIEVEMENTS, std::string> _descriptions;
};
