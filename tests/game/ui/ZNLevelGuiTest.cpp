// The HUD of a built level: its row of controls, the tutorial locks, weapon selection by finger and
// by key, the armageddon button following the stock, the wave bar, the banner and the sliding.

#include "game/battle/LevelFixture.h"
#include "game/ui/UiTestSupport.h"

#include "data/ZNMeteor.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"
#include "engine/scene/MenuItem.h"
#include "engine/resources/Texture2D.h"
#include "ui/ZNJoystick.h"
#include "ui/ZNKeyShortcuts.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNPauseWindow.h"
#include "ui/ZNWaveProgressBar.h"
#include "ui/ZNWeaponButton.h"
#include "ui/ZNWindowManager.h"

#include <cmath>
#include <limits>
#include <vector>

using engine::Size;
using engine::Vec2;
using ui_test::screenCentre;
using ui_test::screenRect;

namespace {

// What the player sees of a control: the weapon buttons and the wave bar draw their pictures centred
// on their position.
engine::Rect drawnRect(engine::Node* node) {
  // A null cast means another kind of control, and one that matches neither type is measured by
  // its own rectangle.
  if (auto* button = dynamic_cast<ZNWeaponButton*>(node)) return screenRect(button->firstPicture());
  if (auto* bar = dynamic_cast<ZNWaveProgressBar*>(node)) return screenRect(bar->getBack());
  return screenRect(node);
}

class LevelGuiTest : public LevelFixture {
 protected:
  // A level whose player has (or has not) reached every tutorial step that unlocks a control.
  void startLevel(bool tutorialDone, int armageddons = 0) {
    // Starts the game before touching the profile and builds the level afterwards, so the HUD is
    // created with the locks and the stock already set.
    startGame(Size(1024, 600));
    ZNPlayerInfo* profile = ZNPlayerInfo::instance();
    for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) profile->setTutorialStep(step, tutorialDone);
    // Emptied first, so the stock is exactly the number asked for, whatever the profile began
    // with.
    profile->removeArmageddons(profile->armageddons());
    profile->addArmageddons(armageddons);
    level = buildLevel();
    ASSERT_NE(level, nullptr);
    hud = level->levelGui();
    ASSERT_NE(hud, nullptr);
    frame();
  }

  ZNLevel* level = nullptr;
  ZNLevelGui* hud = nullptr;
};

TEST_F(LevelGuiTest, TheRowRunsStarMeteorRayArmageddonThenBarUpgradePauseWithoutOverlaps) {
  startLevel(true, 2);
  // The controls are centred at 40 percent of the ground's height, which the loop below checks to
  // within one point.
  const float G = level->groundTop();
  std::vector<engine::Node*> leftGroup = {hud->weaponBtn(ZNWeapon::TYPE_STAR), hud->weaponBtn(ZNWeapon::TYPE_METEOR),
                                          hud->weaponBtn(ZNWeapon::TYPE_RAY), hud->getArmageddonItem()};
  std::vector<engine::Node*> rightGroup = {hud->getMoneyLabel(), hud->getWaveBar(), hud->getUpgradeButton(),
                                           hud->getPauseButton()};
  // The groups are checked apart because the stock counters stand before the second one; the check
  // on the shields label further down covers that border.
  for (const auto* group : {&leftGroup, &rightGroup}) {
    for (std::size_t i = 0; i < group->size(); ++i) {
      engine::Node* node = (*group)[i];
      ASSERT_NE(node, nullptr);
      EXPECT_TRUE(node->isVisible());
      EXPECT_NEAR(drawnRect(node).midY(), 0.4f * G, 1.0f) << "on the ground strip, item " << i;
      if (i == 0) continue;
      // Compares each item with its left neighbour and allows half a point for rounding.
      EXPECT_LE(drawnRect((*group)[i - 1]).maxX(), drawnRect(node).minX() + 0.5f) << "item " << i;
    }
  }
  EXPECT_GE(drawnRect(hud->weaponBtn(ZNWeapon::TYPE_STAR)).minX(), 0);
  EXPECT_LE(screenRect(hud->getPauseButton()).maxX(), 1024);
  EXPECT_LT(screenRect(hud->getShieldsLabel()).maxX(), screenRect(hud->getMoneyLabel()).minX())
      << "the stock counters end before the money";
  EXPECT_EQ(hud->getJoystick(), level->joystick());
  EXPECT_EQ(hud->getJoystick()->getParent(), hud) << "the stick lives in the HUD";
}

TEST_F(LevelGuiTest, ANewPlayerSeesOnlyTheStarsAndCannotSelectTheLockedWeapons) {
  // One armageddon is in stock, so its button can be hidden only because of the tutorial and not
  // because the stock is empty.
  startLevel(false, 1);
  EXPECT_FALSE(hud->weaponBtn(ZNWeapon::TYPE_RAY)->isVisible());
  EXPECT_TRUE(hud->weaponBtn(ZNWeapon::TYPE_RAY)->isDisabled());
  EXPECT_FALSE(hud->weaponBtn(ZNWeapon::TYPE_METEOR)->isVisible());
  EXPECT_FALSE(hud->getArmageddonItem()->isVisible());
  EXPECT_FALSE(hud->getUpgradeButton()->isVisible());
  EXPECT_TRUE(hud->getPauseButton()->isVisible());

  // A locked weapon is refused without an error and the selection stays where it was, on the star.
  hud->currWeapon(ZNWeapon::TYPE_RAY);
  hud->currWeapon(ZNWeapon::TYPE_METEOR);
  EXPECT_EQ(hud->getCurrentWeapon(), ZNWeapon::TYPE_STAR);
  EXPECT_EQ(level->selectedWeapon(), ZNStar::instance());
  EXPECT_TRUE(hud->weaponBtn(ZNWeapon::TYPE_STAR)->isActive());
}

TEST_F(LevelGuiTest, AFingerOnAWeaponButtonSelectsItAtOnceAndAlsoAims) {
  startLevel(true);
  ZNWeaponButton* meteor = hud->weaponBtn(ZNWeapon::TYPE_METEOR);
  const Vec2 at = screenCentre(meteor->firstPicture());
  // The touch is pushed in two halves and not as a tap, so the state can be checked between the
  // press and the lift.
  backend().pushTouch(engine::InputEvent::Type::TouchBegan, 0, at);
  frame(2);
  EXPECT_EQ(level->selectedWeapon(), ZNMeteor::instance()) << "selected while the finger is still down";
  EXPECT_TRUE(meteor->isActive());
  EXPECT_FALSE(hud->weaponBtn(ZNWeapon::TYPE_STAR)->isActive());
  EXPECT_TRUE(level->joystick()->active) << "the button does not claim the touch";
  backend().pushTouch(engine::InputEvent::Type::TouchEnded, 0, at);
  frame(2);
  EXPECT_TRUE(meteor->isActive()) << "a weapon button does not toggle back on the lift";
  EXPECT_EQ(level->selectedWeapon(), ZNMeteor::instance());
}

// Pairs a raw key code with the weapon that must be selected once the key is released.
struct KeyCase {
  int code;
  ZNWeapon::Type selected;
};

// The parameter says whether the tutorial is done, and so which list of cases applies.
class NumberKeysTest : public LevelGuiTest, public testing::WithParamInterface<bool> {};

// Keys select as the buttons do: a locked weapon stays locked.
TEST_P(NumberKeysTest, SelectThroughTheHudWithItsLocks) {
  const bool done = GetParam();
  startLevel(done);
  // The cases share one level and run in order, each from the selection the last one left: 1 gives
  // the ray, 2 the meteor, 0 goes back to the star, and 9 must end on the star as well.
  const std::vector<KeyCase> unlocked = {{1, ZNWeapon::TYPE_RAY}, {2, ZNWeapon::TYPE_METEOR},
                                         {0, ZNWeapon::TYPE_STAR}, {9, ZNWeapon::TYPE_STAR}};
  const std::vector<KeyCase> locked = {{1, ZNWeapon::TYPE_STAR}, {2, ZNWeapon::TYPE_STAR}};
  for (const KeyCase& c : done ? unlocked : locked) {
    // Taken anew for each case, because the key press alone must not move the selection that the
    // case before it made.
    const ZNWeapon::Type before = hud->getCurrentWeapon();
    on_key_down(static_cast<vq::game_services::KEYCODE>(c.code));
    EXPECT_EQ(hud->getCurrentWeapon(), before) << "keys act on release";
    on_key_up(static_cast<vq::game_services::KEYCODE>(c.code));
    EXPECT_EQ(hud->getCurrentWeapon(), c.selected) << "key code " << c.code;
    EXPECT_EQ(level->selectedWeapon()->getType(), c.selected) << "key code " << c.code;
    EXPECT_TRUE(hud->weaponBtn(c.selected)->isActive()) << "key code " << c.code;
  }
}

INSTANTIATE_TEST_SUITE_P(Tutorial, NumberKeysTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "done" : "new_player"; });

TEST_F(LevelGuiTest, TheArmageddonKeyAndButtonSpendOneFromTheStockAndTheButtonFollowsIt) {
  startLevel(true, 1);
  engine::MenuItem* item = hud->getArmageddonItem();
  EXPECT_TRUE(item->isEnabled());
  EXPECT_EQ(hud->getArmageddonLabel()->getString(), "1");
  // Takes the only armageddon, so the stock falls from 1 to 0 and the button must go off with no
  // frame in between.
  on_key_up(vq::game_services::KEYCODE_4);
  EXPECT_EQ(ZNPlayerInfo::instance()->armageddons(), 0);
  EXPECT_FALSE(item->isEnabled()) << "an empty stock switches the button off";
  // The button has a label for each of its looks. The pressed one is checked here and the normal
  // one after the refill, so both are shown to follow the stock.
  EXPECT_EQ(hud->getArmageddonPressedLabel()->getString(), "0");
  // A tap on the disabled button must leave the stock at 0.
  tap(screenCentre(item));
  EXPECT_EQ(ZNPlayerInfo::instance()->armageddons(), 0);

  ZNPlayerInfo::instance()->addArmageddons(2);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_EQ(hud->getArmageddonLabel()->getString(), "2");
  play(3);
  // The refill brought the stock to 2, so this tap leaves 1.
  tap(screenCentre(item));
  EXPECT_EQ(ZNPlayerInfo::instance()->armageddons(), 1);
}

TEST_F(LevelGuiTest, CountersFollowTheProfilesEvents) {
  startLevel(true);
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  // No frame runs between a change and its check, so each counter has to be updated by the
  // profile's event itself.
  profile->addMoney(250);
  EXPECT_EQ(hud->getMoneyLabel()->getString(), profile->moneyStr());
  profile->addBases(3);
  EXPECT_EQ(hud->getBasesLabel()->getString(), std::to_string(profile->bases()));
  profile->addShields(4);
  EXPECT_EQ(hud->getShieldsLabel()->getString(), std::to_string(profile->shields()));
}

TEST_F(LevelGuiTest, ThePauseButtonOpensOnePauseWindowAndTheHudSlidesAwayAndBack) {
  startLevel(true);
  tap(screenCentre(hud->getPauseButton()));
  ZNWindowManager* windows = ZNWindowManager::instance();
  ASSERT_NE(dynamic_cast<ZNPauseWindow*>(windows->currentWindow()), nullptr);
  EXPECT_TRUE(level->isLevelPaused());
  // Long enough for the HUD to slide down by the full height of the ground, which takes its row of
  // controls off the screen.
  play(0.3f);
  EXPECT_NEAR(hud->getPositionY(), -level->groundTop(), 0.01f);
  // The button has slid away with the HUD, so a tap could not reach it and the handler is called
  // directly.
  hud->btnOnPress(hud->getPauseButton());
  EXPECT_EQ(windows->windows().size(), 1u) << "presses are ignored while a window is open";
  // Closing the window is enough to resume the level and bring the HUD back to height 0; the test
  // does neither itself.
  windows->currentWindow()->close();
  play(0.3f);
  EXPECT_FALSE(level->isLevelPaused());
  EXPECT_NEAR(hud->getPositionY(), 0, 0.01f);
}

TEST_F(LevelGuiTest, TheBannerMarksTheScriptsTurningPointsWhateverTheWave) {
  struct Case {
    int finished;
    bool boss;
    const char* picture;
  };
  // Some counts outrank the boss flag: 11 gives now_harder with or without a boss, while 3 with a
  // boss gives well_done. The counts 0 and 24 without a boss give the plain clear picture.
  const Case cases[] = {{0, false, "level/gui/clear.png"},        {3, true, "level/gui/well_done.png"},
                        {11, false, "level/gui/now_harder.png"}, {11, true, "level/gui/now_harder.png"},
                        {23, true, "level/gui/now_insane.png"},  {24, false, "level/gui/clear.png"}};
  for (const Case& c : cases) {
    // The function is static, so the pictures can be checked before a level exists.
    EXPECT_STREQ(ZNLevelGui::levelClearPicture(c.finished, c.boss), c.picture) << c.finished;
  }
  startLevel(true);
  // The banner is a child of the HUD and removes itself, so counting children shows it come and
  // go. The 3.8 s played below leave 0.2 s to spare.
  const std::size_t before = hud->getChildrenCount();
  hud->showLevelClearMessage(false);
  EXPECT_EQ(hud->getChildrenCount(), before + 1);
  play(3.8f);
  EXPECT_EQ(hud->getChildrenCount(), before) << "the banner goes after 3.6 s";
}

TEST_F(LevelGuiTest, TheWaveBarClampsShowsTheBossAndFreezesWithTheLevel) {
  startLevel(true);
  ZNWaveProgressBar* bar = hud->getWaveBar();
  // Progress is shown by cutting the texture's rectangle, so the full texture width stands for 1
  // and half of it for 0.5.
  const float width = bar->getFront()->getTexture()->contentSize().width;
  struct Case {
    float fraction;
    float shown;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Values outside 0 to 1 are clamped: 1.5 shows as 1 and -1 as 0. NaN fails every ordered
  // comparison, so it needs a case of its own and must show as empty. Ending on 1 leaves the front
  // full, the width it is compared with in the boss part.
  const Case cases[] = {{0.5f, 0.5f}, {1.5f, 1}, {-1, 0}, {nan, 0}, {1, 1}};
  bar->reset(3, false);
  EXPECT_EQ(bar->getLabel()->getString(), "wave 3");
  for (const Case& c : cases) {
    bar->updateProgress(c.fraction);
    EXPECT_FLOAT_EQ(bar->getFront()->getTextureRect().size.width, c.shown * width) << c.fraction;
  }
  bar->reset(4, true);
  EXPECT_EQ(bar->getLabel()->getString(), "boss");
  EXPECT_TRUE(bar->getBossBar()->isVisible());
  EXPECT_FALSE(bar->getFront()->isVisible());
  // The boss bar has a texture of its own, starts full after reset and is then cut by the same
  // rule, to a quarter at 0.25.
  const float bossWidth = bar->getBossBar()->getTexture()->contentSize().width;
  EXPECT_FLOAT_EQ(bar->getBossBar()->getTextureRect().size.width, bossWidth);
  bar->updateProgress(0.25f);
  EXPECT_FLOAT_EQ(bar->getBossBar()->getTextureRect().size.width, 0.25f * bossWidth);
  EXPECT_FLOAT_EQ(bar->getFront()->getTextureRect().size.width, width) << "the wave bar is left alone";

  level->pause();
  // The back turns by changing its texture, so finding the same pointer after 0.35 s means it has
  // not moved on. It is read after the pause so that no step can fall in between.
  engine::Texture2D* frozen = bar->getBack()->getTexture();
  play(0.35f);
  EXPECT_EQ(bar->getBack()->getTexture(), frozen) << "the turning back stands still while paused";
  level->resume();
}

}  // namespace
