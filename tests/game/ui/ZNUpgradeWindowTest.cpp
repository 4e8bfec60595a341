// The upgrade window in a running level, pressed through the director's input path as a player
// presses it. Prices are the shipped balance data's: dish, auto-turret and satellite 3000, tower,
// antiair-turret and dead star 6000; weapon tiers 1500, 4500, 12000, 25000, 40000.

#include "../battle/LevelFixture.h"
#include "UiTestSupport.h"

#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "arsenal/ZNTurret.h"
#include "data/ZNAchievementManager.h"
#include "data/ZNMeteor.h"
#include "data/ZNStar.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNSingleUpgrade.h"
#include "ui/ZNUpgradeWindow.h"
#include "ui/ZNWeaponUpgrade.h"
#include "ui/ZNWindowManager.h"

#include <string>

using engine::Vec2;

namespace {

using State = ZNSingleUpgrade::State;

std::string pictureOf(const engine::Sprite* sprite) {
  const engine::SpriteFrame* frame = sprite ? sprite->getSpriteFrame() : nullptr;
  return frame && frame->getTexture() ? frame->getTexture()->path() : "";
}

class UpgradeWindowTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    startGame(engine::Size(1024, 600));
    // The first level start of a store marks the upgrade texts as set up; the tests' purchases
    // made before their level starts then survive that start.
    profile()->reset();
    // The tutorial's screens in the window are tested with the tutorial.
    profile()->setTutorialStep(ZNTutorialManager::STEP_UPGRADE, true);
    profile()->setTutorialStep(ZNTutorialManager::STEP_TURRET, true);
  }

  void TearDown() override {
    window = nullptr;
    LevelFixture::TearDown();
  }

  ZNPlayerInfo* profile() { return ZNPlayerInfo::instance(); }

  // A level with `money` to spend, the upgrade window opened over it and slid in.
  void open(int money) {
    level = buildLevel();
    ASSERT_NE(level, nullptr);
    profile()->addMoney(money);
    window = ZNUpgradeWindow::create();
    ZNWindowManager::instance()->showWindow(window);
    play(0.4f);
  }

  ZNSingleUpgrade* single(int n) { return window->singleUpgrade(n); }
  ZNWeaponUpgrade* weapon(int type) { return window->weaponUpgrade(type); }

  void press(engine::Node* item) { tap(ui_test::screenCentre(item)); }
  void pressGood(int n) { press(single(n)->getItem()); }

  bool boxShown() { return window->getDescriptionBox()->isVisible(); }

  ZNLevel* level = nullptr;
  engine::RefPtr<ZNUpgradeWindow> window;
};

// Bought, buyable and unbuyable goods side by side, as a profile holds them at the window's opening.
TEST_F(UpgradeWindowTest, GoodsOpenInTheStateTheProfileAndTheMoneyGiveThem) {
  profile()->setUpgrade(ZNPlayerInfo::BASE_UPGRADE_1, true);
  profile()->setWeaponUpgrade(ZNWeapon::TYPE_STAR, 5);
  profile()->setWeaponUpgrade(ZNWeapon::TYPE_METEOR, 2);
  open(4000);
  const State expected[] = {ZNSingleUpgrade::STATE_BOUGHT,     ZNSingleUpgrade::STATE_CANNOT_BUY,
                            ZNSingleUpgrade::STATE_CAN_BUY,    ZNSingleUpgrade::STATE_CANNOT_BUY,
                            ZNSingleUpgrade::STATE_CAN_BUY,    ZNSingleUpgrade::STATE_CANNOT_BUY};
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(single(n)->getState(), expected[n]) << n;
    EXPECT_EQ(single(n)->getCannotBuyPicture()->isVisible(), expected[n] == ZNSingleUpgrade::STATE_CANNOT_BUY) << n;
  }
  EXPECT_EQ(window->bracket(0)->getOpacity(), 128);
  EXPECT_EQ(window->getMoneyLabel()->getString(), "4000");

  // A weapon at tier 5: its full icon, five filled marks, a plus that cannot be pressed.
  ZNWeaponUpgrade* star = weapon(ZNWeapon::TYPE_STAR);
  EXPECT_EQ(pictureOf(star->getIcon()), "level/gui/upgrade/weapon_star_full.png");
  for (const auto& mark : star->getMarks()) EXPECT_EQ(pictureOf(mark), "level/gui/upgrade/weapon_lewel_4.png");
  EXPECT_FALSE(star->getPlusItem()->isEnabled());

  // Tier 0 with 4000: tier 1 (1500) is for sale, the marks beyond it are dimmed.
  ZNWeaponUpgrade* ray = weapon(ZNWeapon::TYPE_RAY);
  EXPECT_TRUE(ray->getPlusItem()->isEnabled());
  EXPECT_EQ(ray->getMarks()[0]->getOpacity(), 255);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(ray->getMarks()[i]->getOpacity(), 128) << i;
  // Tier 2 with 4000: tier 3 costs 12000.
  ZNWeaponUpgrade* meteor = weapon(ZNWeapon::TYPE_METEOR);
  EXPECT_FALSE(meteor->getPlusItem()->isEnabled());
  EXPECT_EQ(meteor->getCostText(), "cost: 12000$");
  EXPECT_EQ(pictureOf(meteor->getMarks()[1]), "level/gui/upgrade/weapon_lewel_4.png");
  EXPECT_EQ(meteor->getMarks()[2]->getOpacity(), 128);
}

TEST_F(UpgradeWindowTest, PressingAGoodShowsItsDescriptionAndTheBuyIconOnlyWhenItCanBeBought) {
  open(4000);
  struct Case {
    int good;
    const char* cost;
    bool buyIcon;
  };
  for (const Case& c : {Case{3, "cost: 6000$", false}, Case{2, "cost: 3000$", true}, Case{1, "cost: 6000$", false}}) {
    pressGood(c.good);
    EXPECT_TRUE(boxShown()) << c.good;
    EXPECT_TRUE(window->getSelectionFrame()->isVisible());
    EXPECT_EQ(window->getSelectionFrame()->getPosition(), single(c.good)->getPosition());
    EXPECT_EQ(window->getCostLabel()->getString(), c.cost);
    EXPECT_EQ(window->getDescriptionLabel()->getString(), single(c.good)->getDescription());
    EXPECT_EQ(window->getBuyIcon()->isVisible(), c.buyIcon) << c.good;
  }
  press(weapon(ZNWeapon::TYPE_STAR)->getIconItem());
  EXPECT_EQ(window->getCostLabel()->getString(), "cost: 1500$");
  EXPECT_FALSE(window->getBuyIcon()->isVisible());
  EXPECT_EQ(single(2)->getDescription(),
            "Auto-turret." + std::string(52, ' ') + "Automatically attack ground enemies.");
}

// The box stays 2 s and fades out in 1 s. The same good again keeps that timer; another restarts it.
TEST_F(UpgradeWindowTest, PressingTheSameGoodAgainKeepsTheBoxTimerAndAnotherRestartsIt) {
  open(4000);
  struct Case {
    int second;
    bool shownAfter;
  };
  for (const Case& c : {Case{2, false}, Case{4, true}}) {
    pressGood(2);
    play(1.5f);
    pressGood(c.second);
    play(1.6f);
    EXPECT_EQ(boxShown(), c.shownAfter) << c.second;
    if (c.shownAfter) {
      EXPECT_EQ(window->getDescriptionBox()->getOpacity(), 255);
    }
    play(3.0f);
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(window->getSelectedUpgrade(), nullptr);
  }
}

TEST_F(UpgradeWindowTest, BuyingTheRadioDishOpensTheTowerAndSpeedsUpTheBaseAtOnce) {
  open(9500);
  ASSERT_NE(level->base(), nullptr);
  const float slowRegeneration = level->base()->getRegenerationInterval();
  pressGood(0);
  press(window->getBuyIcon());
  EXPECT_EQ(profile()->money(), 6500);
  EXPECT_TRUE(profile()->getUpgrade(ZNPlayerInfo::BASE_UPGRADE_1));
  EXPECT_EQ(single(0)->getState(), ZNSingleUpgrade::STATE_BOUGHT);
  EXPECT_EQ(single(1)->getState(), ZNSingleUpgrade::STATE_CAN_BUY);
  EXPECT_EQ(level->base()->getTier(), ZNBase::TIER_1);
  EXPECT_LT(level->base()->getRegenerationInterval(), slowRegeneration);
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(window->getMoneyLabel()->getString(), "6500");

  pressGood(1);
  press(window->getBuyIcon());
  EXPECT_EQ(level->base()->getTier(), ZNBase::TIER_2);
  EXPECT_EQ(window->bracket(0)->getOpacity(), 255);
}

TEST_F(UpgradeWindowTest, BuyingEachTurretPutsItInFrontOfTheBaseAtOnce) {
  open(9000);
  EXPECT_EQ(level->turret(), nullptr);
  pressGood(2);
  press(window->getBuyIcon());
  ASSERT_NE(level->turret(), nullptr);
  EXPECT_EQ(level->turret()->getTier(), ZNTurret::TIER_GROUND);
  EXPECT_TRUE(level->turret()->isLevelObjectPaused()) << "a turret bought in the window waits for the level";
  pressGood(3);
  press(window->getBuyIcon());
  EXPECT_EQ(level->turret()->getTier(), ZNTurret::TIER_GROUND_AND_AIR);
  EXPECT_NE(level->turret()->getRocketStand(), nullptr);
  EXPECT_EQ(profile()->money(), 0);
}

TEST_F(UpgradeWindowTest, AfterAPurchaseEveryGoodNowTooDearIsShownUnbuyable) {
  open(4000);
  pressGood(4);
  press(window->getBuyIcon());
  EXPECT_EQ(level->moon()->getTier(), ZNMoon::TIER_1);
  ASSERT_EQ(profile()->money(), 1000);
  for (int n = 0; n < 6; ++n) {
    if (n != 4) {
      EXPECT_EQ(single(n)->getState(), ZNSingleUpgrade::STATE_CANNOT_BUY) << n;
    }
  }
  for (int type = 0; type < 3; ++type) {
    EXPECT_FALSE(weapon(type)->getPlusItem()->isEnabled()) << type;
    EXPECT_EQ(weapon(type)->getMarks()[0]->getOpacity(), 128) << type;
  }
}

TEST_F(UpgradeWindowTest, AWeaponTierMakesTheWeaponStrongerAtOnceAndTheLastTierFillsTheGood) {
  profile()->setWeaponUpgrade(ZNWeapon::TYPE_STAR, 3);
  ZNStar::instance()->setTier(3);
  open(25000 + 40000);
  ZNWeaponUpgrade* star = weapon(ZNWeapon::TYPE_STAR);
  const int starsBefore = ZNStar::instance()->starsNum();
  press(star->getPlusItem());
  EXPECT_EQ(ZNStar::instance()->getTier(), 4);
  EXPECT_EQ(profile()->getWeaponUpgrade(ZNWeapon::TYPE_STAR), 4);
  EXPECT_GT(ZNStar::instance()->starsNum(), starsBefore);
  EXPECT_EQ(star->getCostText(), "cost: 40000$");
  EXPECT_EQ(profile()->money(), 40000);

  press(star->getPlusItem());
  EXPECT_EQ(ZNStar::instance()->getTier(), 5);
  EXPECT_EQ(profile()->money(), 0);
  ASSERT_NE(star->getFullIcon(), nullptr);
  EXPECT_EQ(pictureOf(star->getFullIcon()), "level/gui/upgrade/weapon_star_full.png");
  EXPECT_FALSE(star->getPlusItem()->isEnabled());
  play(0.5f);
  for (const auto& mark : star->getMarks()) EXPECT_EQ(pictureOf(mark), "level/gui/upgrade/weapon_lewel_4.png");
  // A tier beyond the last is never sold, whatever its (missing) price.
  profile()->addMoney(100000);
  window->weaponUpgradeOnPress(star);
  EXPECT_EQ(profile()->getWeaponUpgrade(ZNWeapon::TYPE_STAR), 5);
  EXPECT_EQ(profile()->money(), 100000);
}

// Money is never lost or created: a purchase the money does not cover, a good that is not for
// sale, and a second press in the frame of a purchase change nothing.
TEST_F(UpgradeWindowTest, ARefusedPurchaseChangesNothingAndTwoPressesInOneFrameBuyOnce) {
  open(4500);
  ZNWeaponUpgrade* ray = weapon(ZNWeapon::TYPE_RAY);
  window->weaponUpgradeOnPress(ray);
  window->weaponUpgradeOnPress(ray);
  EXPECT_EQ(profile()->getWeaponUpgrade(ZNWeapon::TYPE_RAY), 1);
  EXPECT_EQ(profile()->money(), 3000);
  frame();
  window->upgradeOnPress(single(2));
  window->upgradeOnPress(single(2));
  EXPECT_EQ(profile()->money(), 0);
  frame();

  // With the money gone, nothing more is sold: not the next ray tier, not the bought turret again,
  // not the second turret.
  profile()->addMoney(1000);
  window->weaponUpgradeOnPress(ray);
  single(4)->setState(ZNSingleUpgrade::STATE_CAN_BUY, false);
  window->upgradeOnPress(single(4));
  profile()->addMoney(10000);
  window->upgradeOnPress(single(2));
  EXPECT_EQ(profile()->money(), 11000);
  EXPECT_EQ(profile()->getWeaponUpgrade(ZNWeapon::TYPE_RAY), 1);
  EXPECT_FALSE(profile()->getUpgrade(ZNPlayerInfo::MOON_UPGRADE_1));
  EXPECT_EQ(level->turret()->getTier(), ZNTurret::TIER_GROUND);
}

// Every purchase reports one upgrade (19); with all of a branch bought, its achievement too.
TEST_F(UpgradeWindowTest, APurchaseReportsTheUpgradeCountAndEveryCompletedBranch) {
  for (int n = 0; n < 6; ++n) profile()->setUpgrade(static_cast<ZNPlayerInfo::SingleUpgrade>(n), true);
  profile()->setWeaponUpgrade(ZNWeapon::TYPE_STAR, 5);
  profile()->setWeaponUpgrade(ZNWeapon::TYPE_RAY, 5);
  profile()->setWeaponUpgrade(ZNWeapon::TYPE_METEOR, 4);
  open(40000);
  ZNAchievementManager* achievements = ZNAchievementManager::instance();
  const int countBefore = achievements->progress(ACHIEVEMENT_UPGRADES_100);
  press(weapon(ZNWeapon::TYPE_METEOR)->getPlusItem());
  EXPECT_EQ(ZNMeteor::instance()->getTier(), 5);
  EXPECT_EQ(achievements->progress(ACHIEVEMENT_UPGRADES_100), countBefore + 1);
  for (ACHIEVEMENTS id : {ACHIEVEMENT_ALL_GROUND_UPGRADES, ACHIEVEMENT_ALL_AIR_UPGRADES, ACHIEVEMENT_ALL_SPACE_UPGRADES}) {
    EXPECT_TRUE(achievements->isWon(id)) << id;
  }
}

TEST_F(UpgradeWindowTest, ADisabledWindowIgnoresItsButtonsButNotTheBuyIcon) {
  open(4000);
  pressGood(2);
  window->setDisabled(true);
  press(window->getGoButton());
  press(weapon(ZNWeapon::TYPE_STAR)->getPlusItem());
  pressGood(4);
  EXPECT_EQ(ZNWindowManager::instance()->currentWindow(), window.get());
  EXPECT_EQ(profile()->getWeaponUpgrade(ZNWeapon::TYPE_STAR), 0);
  EXPECT_EQ(window->getSelectedUpgrade(), single(2));
  press(window->getBuyIcon());
  EXPECT_TRUE(profile()->getUpgrade(ZNPlayerInfo::GROUND_TURRET));
  window->setDisabled(false);
  press(window->getGoButton());
  play(0.5f);
  EXPECT_EQ(ZNWindowManager::instance()->currentWindow(), nullptr);
  EXPECT_FALSE(level->isLevelPaused());
}

}  // namespace
