/*
 * Builds a window from the player's won achievements and answers taps on it. init() reads the
 * achievement manager once: the number won cuts the bar's front and fills the count label, and
 * each icon's own state sets its opacity, so an achievement won later does not show in a window
 * already built. The close button and the icons share one menu but call different handlers. An
 * icon carries its achievement id as its tag, and that tag is the key to the description shown
 * under the grid.
 */
#include "ui/ZNAchievementsWindow.h"

#include "app/ZNAppSettings.h"
#include "app/ZNSoundManager.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "ui/ZNAnimatedGearButton.h"

#include <cstdio>
#include <vector>

using engine::LabelBMFont;
using engine::Sprite;
using engine::Vec2;

namespace {

// labelOf() puts this scale on each label, and a label's content size does not include it, so
// layout code has to multiply widths by it.
constexpr float kLabelScale = 0.9f;
constexpr engine::Color3B kLabelColour(232, 216, 165);
constexpr float kBarScaleX = 0.85f;
constexpr float kFrameSeconds = 0.1f;
// createAnimatedButton() tags the item with its type, so this one constant both picks the pictures
// and is what btnOnPress() compares. Icon tags go to another handler, so an achievement id with
// the same number does no harm.
constexpr int TAG_CLOSE = ZNAnimatedGearButton::BTN_GO;

// These decide the count and the bar; kIcons decides what is drawn. ACHIEVEMENT_REGENERATION_1000
// and ACHIEVEMENT_UFOS_20 count here without having an icon.
constexpr ACHIEVEMENTS kCounted[] = {
    ACHIEVEMENT_GROUND_BOSS,     ACHIEVEMENT_AIR_BOSS,           ACHIEVEMENT_SPACE_BOSS,
    ACHIEVEMENT_WAVE_9,          ACHIEVEMENT_WAVE_18,            ACHIEVEMENT_WAVE_27,
    ACHIEVEMENT_KILLS_100,       ACHIEVEMENT_KILLS_1100,         ACHIEVEMENT_KILLS_11100,
    ACHIEVEMENT_SCORE_10000,     ACHIEVEMENT_SCORE_110000,       ACHIEVEMENT_SCORE_1110000,
    ACHIEVEMENT_ALL_GROUND_UPGRADES, ACHIEVEMENT_ALL_AIR_UPGRADES, ACHIEVEMENT_ALL_SPACE_UPGRADES,
    ACHIEVEMENT_ARMAGEDDONS_3,   ACHIEVEMENT_REGENERATION_1000,  ACHIEVEMENT_UFOS_20,
};
// The 18 is also spelled out in countText() and in the layout text of addCount(). When the table
// grows, change COUNTED_TOTAL and both texts together.
static_assert(sizeof kCounted / sizeof kCounted[0] == ZNAchievementsWindow::COUNTED_TOTAL,
              "the count label reads \"/18\"");

// x and y are window coordinates, because addButtons() puts the menu that holds the icons at (0,
// 0).
struct Icon {
  const char* file;
  ACHIEVEMENTS id;
  float x, y;
};

// Five columns of three tiers (upgrades, gold, bosses, kills, waves; tier 1 on top) and the
// annihilator alone at the right of the bottom row, each over its socket in the background.
constexpr Icon kIcons[] = {
    {"level/gui/achievements/achive_annihilator.png", ACHIEVEMENT_ARMAGEDDONS_3, 695, 206},
    {"level/gui/achievements/acive_gold_1.png", ACHIEVEMENT_SCORE_10000, 210, 450},
    {"level/gui/achievements/acive_gold_2.png", ACHIEVEMENT_SCORE_110000, 210, 331},
    {"level/gui/achievements/acive_gold_3.png", ACHIEVEMENT_SCORE_1110000, 210, 206},
    {"level/gui/achievements/acive_kill_1.png", ACHIEVEMENT_KILLS_100, 450, 450},
    {"level/gui/achievements/acive_kill_2.png", ACHIEVEMENT_KILLS_1100, 450, 331},
    {"level/gui/achievements/acive_kill_3.png", ACHIEVEMENT_KILLS_11100, 450, 206},
    {"level/gui/achievements/acive_boss_1.png", ACHIEVEMENT_GROUND_BOSS, 330, 450},
    {"level/gui/achievements/acive_boss_2.png", ACHIEVEMENT_AIR_BOSS, 330, 331},
    {"level/gui/achievements/acive_boss_3.png", ACHIEVEMENT_SPACE_BOSS, 330, 206},
    {"level/gui/achievements/acive_wave_1.png", ACHIEVEMENT_WAVE_9, 572, 450},
    {"level/gui/achievements/acive_wave_2.png", ACHIEVEMENT_WAVE_18, 572, 331},
    {"level/gui/achievements/acive_wave_3.png", ACHIEVEMENT_WAVE_27, 572, 206},
    {"level/gui/achievements/acive_upgrade_1.png", ACHIEVEMENT_ALL_GROUND_UPGRADES, 87, 450},
    {"level/gui/achievements/acive_upgrade_2.png", ACHIEVEMENT_ALL_AIR_UPGRADES, 87, 331},
    {"level/gui/achievements/acive_upgrade_3.png", ACHIEVEMENT_ALL_SPACE_UPGRADES, 87, 206},
};

// The engine has logged a missing picture; an empty sprite keeps the window whole.
Sprite* pictureOf(const char* path) {
  Sprite* sprite = Sprite::create(path);
  return sprite ? sprite : Sprite::create();
}

// Answers null when the label cannot be made; callers then leave that text out and build the rest
// of the window.
LabelBMFont* labelOf(const std::string& text, float width = 0,
                     engine::TextAlignment alignment = engine::TextAlignment::Left) {
  LabelBMFont* label = LabelBMFont::create(text, ZNAppSettings::instance()->smallFont, width, alignment);
  if (!label) return nullptr;
  label->setScale(kLabelScale);
  label->setColor(kLabelColour);
  return label;
}

std::string countText(int won) {
  // Ample room: even the longest int, 11 characters with its sign, gives 27 characters.
  char text[64];
  std::snprintf(text, sizeof text, "%d/18 ACHIEVEMENTS", won);
  return text;
}

}  // namespace

// onAchievemntPressed() looks these texts up by the tag of the icon, so an icon added to kIcons
// needs an entry here or its tap only blanks the label.
ZNAchievementsWindow::ZNAchievementsWindow()
    : ZNWindow(KIND_ANY),
      _descriptions{
          {ACHIEVEMENT_GROUND_BOSS, "kill 1 boss"},
          {ACHIEVEMENT_AIR_BOSS, "kill 2 boss"},
          {ACHIEVEMENT_SPACE_BOSS, "kill 3 boss"},
          {ACHIEVEMENT_WAVE_9, "survive 9 waves"},
          {ACHIEVEMENT_WAVE_18, "survive 18 waves"},
          {ACHIEVEMENT_WAVE_27, "survive 27 waves"},
          {ACHIEVEMENT_FIRST_KILL, "first blood"},
          {ACHIEVEMENT_KILLS_100, "kill 1 enemy"},
          {ACHIEVEMENT_KILLS_1100, "kill 10 enemies"},
          {ACHIEVEMENT_KILLS_11100, "kill 100 enemies"},
          {ACHIEVEMENT_SCORE_10000, "earn 1 money"},
          {ACHIEVEMENT_SCORE_110000, "earn 100 money"},
          {ACHIEVEMENT_SCORE_1110000, "earn 1000 money"},
          {ACHIEVEMENT_ALL_GROUND_UPGRADES, "upgrade all ground"},
          {ACHIEVEMENT_ALL_AIR_UPGRADES, "upgrade all air"},
          {ACHIEVEMENT_ALL_SPACE_UPGRADES, "upgrade all space"},
          {ACHIEVEMENT_ARMAGEDDONS_3, "annihilator"},
          {ACHIEVEMENT_REGENERATION_1000, "upgrade smth. 100 times"},
          {ACHIEVEMENT_UFOS_20, "kill 20 ufos"},
      } {}

ZNAchievementsWindow* ZNAchievementsWindow::create() {
  auto* window = new ZNAchievementsWindow();
  return engine::autoreleaseIfInit(window, window->init());
}

// The result lies between 0 and COUNTED_TOTAL, which keeps the bar's cut within its picture.
int ZNAchievementsWindow::wonCount(const ZNAchievementManager& manager) {
  int won = 0;
  for (ACHIEVEMENTS id : kCounted) {
    if (manager.isWon(id)) ++won;
  }
  return won;
}

bool ZNAchievementsWindow::init() {
  if (!ZNWindow::init()) return false;
  setBackground("level/gui/achievements/acivements_back.png");
  const engine::Size size = getContentSize();
  const ZNAchievementManager& manager = *ZNAchievementManager::instance();

  // Where the header ends, or the plain left margin if there is no header. A header 200 wide takes
  // 180 after scaling, so barLeft becomes 215 and the bar starts at 225.
  float barLeft = 35;
  if (LabelBMFont* header = labelOf("WIN PROGRESS")) {
    header->setAnchorPoint(Vec2(0, 1));
    addAt(header, 35, size.height - 28);
    barLeft += header->getContentSize().width * kLabelScale;
  }
  Sprite* back = addProgressBar(barLeft + 10, size.height - 45);
  const int won = wonCount(manager);
  // The uncut size has to be read before the cut. With a front 200 wide and 9 won, 200 * 9 / 18
  // leaves 100. Keep the multiplication first: won / COUNTED_TOTAL alone is an integer division
  // and gives 0 for anything below 18.
  const engine::Size full = _progressFront->getContentSize();
  _progressFront->setTextureRect(engine::Rect(0, 0, full.width * won / COUNTED_TOTAL, full.height));
  addCount(back, won);

  // Starts blank and spans the window's width, so whatever description is set later stays centred.
  _descriptionLabel = labelOf(" ", size.width, engine::TextAlignment::Center);
  if (_descriptionLabel) addAt(_descriptionLabel, size.width / 2, 135);
  addButtons(manager);
  return true;
}

// The back turns through its frames; the front, cut to the share won, starts at the back's left
// edge. Answers the back.
Sprite* ZNAchievementsWindow::addProgressBar(float left, float y) {
  Sprite* back = pictureOf("level/gui/achievements/timer_achive_back_1.png");
  back->setScaleX(kBarScaleX);
  // A back 200 wide covers 170 after scaling; with left at 225 its centre goes to 310.
  const float backWidth = back->getContentSize().width * kBarScaleX;
  addAt(back, left + backWidth / 2, y);
  // The sprite already shows picture 1, so the loop goes on with 2 and 3 and comes back to 1. One
  // turn takes 0.3 s.
  back->runAction(engine::RepeatForever::create(engine::Animate::create(engine::Animation::createWithFiles(
      {"level/gui/achievements/timer_achive_back_2.png", "level/gui/achievements/timer_achive_back_3.png",
       "level/gui/achievements/timer_achive_back_1.png"},
      kFrameSeconds))));

  _progressFront = pictureOf("level/gui/achievements/timer_achive_front.png");
  _progressFront->setScaleX(kBarScaleX);
  // Anchored at its left middle, the front loses its right end when init() cuts it, and its left
  // end stays put.
  _progressFront->setAnchorPoint(Vec2(0, 0.5f));
  // Taken from the uncut picture, so a full front is centred on the back: scaled widths of 170 and
  // 160 put it 5 points in. Measured after the cut, the start would move with the count.
  const float frontWidth = _progressFront->getContentSize().width * kBarScaleX;
  addAt(_progressFront, left + backWidth / 2 - frontWidth / 2, y);
  return back;
}

// Right of the bar, laid out on the widest count so the text never shifts.
void ZNAchievementsWindow::addCount(Sprite* back, int won) {
  _countLabel = labelOf("00/18 ACHIEVEMENTS", 0, engine::TextAlignment::Center);
  if (!_countLabel) return;
  _countLabel->setAnchorPoint(Vec2(0, 0.5f));
  // The back is placed by its centre, so half its scaled width leads to its right edge: centre 310
  // and width 200 give 310 + 85 = 395, and the text starts at 400.
  const float backRight = back->getPositionX() + back->getContentSize().width * back->getScaleX() / 2;
  _countLabel->setPosition(backRight + 5, back->getPositionY());
  addChild(_countLabel);
  _countLabel->setString(countText(won));
}

// The icons get their won state here, from the same manager that gave the count.
void ZNAchievementsWindow::addButtons(const ZNAchievementManager& manager) {
  const engine::Size size = getContentSize();
  engine::MenuItem* close =
      ZNAnimatedGearButton::createAnimatedButton(TAG_CLOSE, this, &ZNAchievementsWindow::btnOnPress);
  close->setPosition(size.width / 2, 62);
  std::vector<engine::MenuItem*> items = {close};
  for (const Icon& icon : kIcons) {
    items.push_back(createAchievement(icon.file, Vec2(icon.x, icon.y), manager.isWon(icon.id), icon.id));
  }
  addAt(engine::Menu::createWithItems(items), 0, 0);
}

engine::MenuItem* ZNAchievementsWindow::createAchievement(const char* file, Vec2 point, bool won,
                                                          ACHIEVEMENTS id) {
  // Each state gets a sprite of its own, as a node can have only one parent.
  engine::MenuItem* item = engine::MenuItemSprite::create(
      pictureOf(file), pictureOf(file), engine::MenuItem::bind(this, &ZNAchievementsWindow::onAchievemntPressed));
  item->setTag(id);
  item->setPosition(point);
  if (!won) item->setOpacity(0);
  return item;
}

// The tag set in createAchievement() is cast back to the achievement id. An id without a text
// blanks the label, so the previous description does not linger.
void ZNAchievementsWindow::onAchievemntPressed(engine::Ref* sender) {
  auto* icon = dynamic_cast<engine::Node*>(sender);
  if (!icon || !_descriptionLabel) return;
  const auto found = _descriptions.find(static_cast<ACHIEVEMENTS>(icon->getTag()));
  _descriptionLabel->setString(found != _descriptions.end() ? found->second : " ");
}

void ZNAchievementsWindow::btnOnPress(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (!button || !hasFocus()) return;
  // After close() only the sound manager is used, none of this window's members.
  if (button->getTag() == TAG_CLOSE) close();
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CLICK);
}
