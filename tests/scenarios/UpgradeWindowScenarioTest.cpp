// The upgrade window as a player meets it, drawn headless with the real renderer: a returning
// player with money opens it from the HUD, presses a good, buys the auto-turret, goes back to the
// battle and sees the turret fire at the next ground robots; the purchase is still there when the
// profile is loaded again from disk. The window's picture, with bought, buyable and unbuyable goods
// and a description shown, is compared with tests/golden/expected/upgrade_window(_software).png
// (default tolerance: each channel within 8, at most 1 % of the pixels off), and its goods are
// checked against the window's fixed offsets.

#include "game/ui/UiTestSupport.h"
#include "support/GoldenImage.h"
#include "support/HeadlessGame.h"
#include "support/TestPaths.h"

#include "app/ZNApp.h"
#include "arsenal/ZNGroundTurretProjectile.h"
#include "arsenal/ZNTurret.h"
#include "battle/ZNLevel.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNWeapon.h"
#include "engine/core/Director.h"
#include "engine/platform/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNSingleUpgrade.h"
#include "ui/ZNUpgradeWindow.h"
#include "ui/ZNWeaponUpgrade.h"
#include "ui/ZNWindowManager.h"

#include <gtest/gtest.h>


using engine::Director;
using engine::Vec2;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;

class UpgradeWindowScenarioTest : public testing::Test {
 protected:
  void SetUp() override {
    auto options = testing_support::HeadlessGame::Options::startedAsTheProgram(kWidth, kHeight);
    options.seed = 7;
    game.start(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    game.frame();
  }

  void TearDown() override { game.finish(); }

  void frame(int count = 1) { game.frame(count); }

  void press(engine::Node* item) {
    ASSERT_NE(item, nullptr);
    game.backend().injectTap(0, ui_test::screenCentre(item));
    frame();
  }

  // A player past the tutorial who bought the radio dish and the last star tier, with 4000 to
  // spend, continuing a game: the level built and its intro over.
  ZNLevel* continueGame() {
    ZNPlayerInfo* profile = ZNPlayerInfo::instance();
    profile->reset();
    for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) profile->setTutorialStep(step, true);
    profile->setUpgrade(ZNPlayerInfo::BASE_UPGRADE_1, true);
    profile->setWeaponUpgrade(ZNWeapon::TYPE_STAR, 5);
    profile->setWeaponUpgrade(ZNWeapon::TYPE_METEOR, 2);
    profile->addPermanentMoney(4000);
    Director::getInstance()->replaceScene(ZNLevel::scene());
    for (int i = 0; i < 60 && !(ZNLevel::_instance && ZNLevel::_instance->isBuilt()); ++i) frame();
    frame(60);
    return ZNLevel::_instance;
  }

  ::testing::AssertionResult screenMatches(const std::string& name) {
    engine::Image shot;
    if (!engine::captureFrame(game.backend().renderDevice(), shot)) return ::testing::AssertionFailure() << "no frame";
    return testing_support::matchesGolden(shot, testing_support::goldenNameFor(name, !game.backend().usesGpuRenderer()));
  }

  // Where a point (dx, dy) of the window's own layout, measured from its background's lower-left
  // corner, lies on the screen once the window has slid in, centred and scaled by the level scale.
  static Vec2 onScreen(const ZNUpgradeWindow* window, float dx, float dy) {
    const engine::Size back = window->getContentSize();
    const float L = window->getScale();
    return Vec2(kWidth / 2.0f + L * (dx - back.width / 2), kHeight / 2.0f + L * (dy - back.height / 2));
  }

  static Vec2 originOnScreen(const engine::Node* node) { return node->convertToWorldSpace(Vec2(0, 0)); }

  testing_support::HeadlessGame game;
  ZNApp app;
};

TEST_F(UpgradeWindowScenarioTest, ThePlayerBuysTheAutoTurretAndItFiresAtTheNextGroundRobots) {
  ZNLevel* level = continueGame();
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->levelGui(), nullptr);
  press(level->levelGui()->getUpgradeButton());
  frame(30);
  auto* window = dynamic_cast<ZNUpgradeWindow*>(ZNWindowManager::instance()->currentWindow());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(level->isLevelPaused());

  // The fixed offsets: the pairs' first goods at 0.11 of the width, the weapons at 0.45, the rows
  // at 0.82, 0.585 and 0.35 of the height; the second of a pair just right of its bracket; the go
  // button at (0.5, 0.12); the dollar at (35, 98).
  const engine::Size back = window->getContentSize();
  const float rows[] = {0.82f, 0.585f, 0.35f};
  for (int pair = 0; pair < 3; ++pair) {
    ZNSingleUpgrade* first = window->singleUpgrade(2 * pair);
    ZNSingleUpgrade* second = window->singleUpgrade(2 * pair + 1);
    const Vec2 firstAt = onScreen(window, 0.11f * back.width, rows[pair] * back.height);
    EXPECT_NEAR(originOnScreen(first).x, firstAt.x, 0.5f) << pair;
    EXPECT_NEAR(originOnScreen(first).y, firstAt.y, 0.5f) << pair;
    const float bracketX = 0.11f * back.width + first->getContentSize().width / 2;
    const float secondX = bracketX + window->bracket(pair)->getContentSize().width + second->getContentSize().width / 2;
    EXPECT_NEAR(originOnScreen(second).x, onScreen(window, secondX, 0).x, 0.5f) << pair;
    EXPECT_NEAR(originOnScreen(second).y, firstAt.y, 0.5f) << pair;
    ZNWeaponUpgrade* weapon = window->weaponUpgrade(pair);
    EXPECT_NEAR(originOnScreen(weapon).x, onScreen(window, 0.45f * back.width, 0).x, 0.5f) << pair;
    EXPECT_NEAR(originOnScreen(weapon).y, firstAt.y, 0.5f) << pair;
  }
  const Vec2 go = onScreen(window, 0.5f * back.width, 0.12f * back.height);
  EXPECT_NEAR(ui_test::screenCentre(window->getGoButton()).x, go.x, 0.5f);
  EXPECT_NEAR(ui_test::screenCentre(window->getGoButton()).y, go.y, 0.5f);

  // The auto-turret: its description at the frame's upper-right corner, its cost, the buy icon.
  ZNSingleUpgrade* turretGood = window->singleUpgrade(ZNPlayerInfo::GROUND_TURRET);
  press(turretGood->getItem());
  frame(10);
  ASSERT_TRUE(window->getDescriptionBox()->isVisible());
  EXPECT_EQ(window->getCostLabel()->getString(), "cost: 3000$");
  EXPECT_TRUE(window->getBuyIcon()->isVisible());
  const engine::Size frameSize = window->getSelectionFrame()->getContentSize();
  const Vec2 boxAt = originOnScreen(window->getDescriptionBox());
  const Vec2 goodAt = originOnScreen(turretGood);
  EXPECT_NEAR(boxAt.x, goodAt.x + window->getScale() * frameSize.width / 2, 0.5f);
  EXPECT_NEAR(boxAt.y, goodAt.y + window->getScale() * frameSize.height / 2, 0.5f);
  EXPECT_TRUE(screenMatches("upgrade_window"));

  press(window->getBuyIcon());
  ASSERT_NE(level->turret(), nullptr);
  EXPECT_EQ(ZNPlayerInfo::instance()->money(), 1000);
  press(window->getGoButton());
  frame(30);
  ASSERT_FALSE(level->isLevelPaused());

  // The waves go on; the turret fires at the first ground robots that come.
  bool fired = false;
  for (int i = 0; i < 60 * 30 && !fired; ++i) {
    frame();
    for (const auto& child : level->projectileLayer()->getChildren()) {
      fired = fired || dynamic_cast<ZNGroundTurretProjectile*>(child.get()) != nullptr;
    }
  }
  EXPECT_TRUE(fired) << "no shell in 30 s of waves";

  // The program ends; the next start loads the purchase and the money left from disk.
  Director::destroyInstance();
  ZNWindowManager::releaseInstance();
  ZNPlayerInfo::releaseInstance();
  engine::UserDefault::destroyInstance();
  ZNPlayerInfo* restarted = ZNPlayerInfo::instance();
  restarted->init();
  restarted->reset();
  EXPECT_TRUE(restarted->getUpgrade(ZNPlayerInfo::GROUND_TURRET));
  EXPECT_TRUE(restarted->getUpgrade(ZNPlayerInfo::BASE_UPGRADE_1));
  EXPECT_EQ(restarted->getWeaponUpgrade(ZNWeapon::TYPE_STAR), 5);
  EXPECT_EQ(restarted->permanentMoney(), 1000);
}

}  // namespace
