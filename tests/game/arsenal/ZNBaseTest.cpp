// The base of a built level: hits and the shield, the hit-point bounds, regeneration by tier, the
// loss and the rebuild; the stocked shield at the level's start; and the armageddon.

#include "game/battle/LevelFixture.h"
#include "game/ui/UiTestSupport.h"
#include "support/ProfileDescription.h"

#include "arsenal/ZNArmageddon.h"
#include "arsenal/ZNBase.h"
#include "battle/ZNContactListener.h"
#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/storage/UserDefault.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNPauseWindow.h"
#include "ui/ZNRebuildBaseWindow.h"
#include "ui/ZNWindowManager.h"

#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <vector>

using engine::Size;

namespace {

// Builds a real level on a 1024 by 600 screen and drives it by simulated time. Tests call
// startLevel first, then act on the base or the level and advance with frame or play before
// checking what physics or animations have changed.
class BaseTest : public LevelFixture {
 protected:
  // The profile is filled before buildLevel because a stocked shield is used up as the level
  // starts. Whatever stock the profile already holds is removed first, so the counts are exact. It
  // returns void because the ASSERT macros require that.
  void startLevel(int shields = 0, int armageddons = 0) {
    startGame(Size(1024, 600));
    ZNPlayerInfo* profile = ZNPlayerInfo::instance();
    // Robots can be killed; no wave starts by itself (that waits for the tutorial's first steps).
    profile->setTutorialStep(2, true);
    profile->removeShields(profile->shields());
    profile->addShields(shields);
    profile->removeArmageddons(profile->armageddons());
    profile->addArmageddons(armageddons);
    level = buildLevel();
    ASSERT_NE(level, nullptr);
    base = level->base();
    ASSERT_NE(base, nullptr);
    frame();
  }

  // Both stay null until a test builds its level. The checkpoint test builds one without
  // startLevel, so it leaves `base` null and asks the level instead.
  ZNLevel* level = nullptr;
  ZNBase* base = nullptr;
};

TEST_F(BaseTest, StandsAtTheLeftEdgeOnTheGroundWithItsFivePointSensor) {
  startLevel();
  const Size size = base->scaledSize();
  EXPECT_NEAR(size.width, 0.9f * ZNLevel::BASE_WIDTH_RATIO * 1024, 0.01f);
  EXPECT_NEAR(base->getPositionX(), 0.1f * size.width, 0.01f);
  EXPECT_NEAR(base->getPositionY(), level->groundTop(), 0.01f);
  EXPECT_EQ(base->getHpLabel()->getString(), "100");

  b2Body* body = base->getBody();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->GetMass(), 1);
  EXPECT_EQ(body->GetGravityScale(), 0);
  const b2Fixture* fixture = body->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  EXPECT_TRUE(fixture->IsSensor());
  EXPECT_EQ(fixture->GetFilterData().categoryBits, ZNContactListener::CATEGORY_BASE);
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0x051A);
  const auto* outline = static_cast<const b2PolygonShape*>(fixture->GetShape());
  EXPECT_EQ(outline->m_count, 5);
  // The position is already 0.1 of the width from the screen's edge, so the front stands at 0.1 +
  // 0.7 = 0.8 of the width.
  EXPECT_NEAR(level->baseFrontX(), base->getPositionX() + 0.7f * size.width, 0.01f);
}

// A robot put on the base is hit by the physics step: the base takes its damage, the bar shrinks.
TEST_F(BaseTest, ARobotReachingTheBaseTakesItsDamageAndTheHealthBarShrinks) {
  startLevel();
  ZNEnemy* robot = level->enemyManager()->addEnemyWithModel(ZNEnemyInfo::GROUND1);
  ASSERT_NE(robot, nullptr);
  frame();
  ASSERT_NE(robot->getBody(), nullptr);
  const float damage = robot->getDamage();
  ASSERT_GT(damage, 0);
  // Bodies live in metres while the base is measured in pixels, so the point is converted. It lies
  // 30% across and 30% up the base, well inside the sensor.
  const b2Vec2 onBase = ZNLevel::PIXELS_TO_METERS * b2Vec2(base->getPositionX() + 0.3f * base->scaledSize().width,
                                                          base->getPositionY() + 0.3f * base->scaledSize().height);
  // Moving the body only places it. The contact is found by the physics step in the next frame.
  robot->getBody()->SetTransform(onBase, 0);
  frame();
  EXPECT_FALSE(robot->alive);
  EXPECT_FLOAT_EQ(base->getHp(), 100 - damage);
  // The bar shrinks by scaling, so its visible width is the content width times the scale. A
  // damage of 10 would leave 90 / 100 * 1024 = 921.6 pixels.
  const float barWidth = level->baseHealthBar()->getContentSize().width * level->baseHealthBar()->getScaleX();
  EXPECT_NEAR(barWidth, (100 - damage) / 100 * 1024, 0.5f);
  EXPECT_TRUE(level->baseHealthBar()->isColorTransformEnabled()) << "the bar flashes";
  play(0.3f);
  EXPECT_FALSE(level->baseHealthBar()->isColorTransformEnabled());
}

// A hit is taken from the shield first and only the rest reaches the hit points: 30 on a shield of
// 20 leaves 10, so the base drops to 90. In the second case the first hit spends the shield
// exactly, and the next 10 land in full.
TEST_F(BaseTest, TheShieldSoaksHitsFirstAndStacks) {
  struct Case {
    const char* name;
    float shields[2];
    float hits[2];
    float shieldLeft;
    float hpLeft;
  };
  const Case cases[] = {
      {"30 on a 20-point shield", {20, 0}, {30, 0}, 0, 90},
      {"a spent shield passes the hit in full", {20, 0}, {20, 10}, 0, 90},
      {"a hit smaller than the shield", {100, 0}, {30, 0}, 70, 100},
      {"two shields stack", {100, 100}, {150, 0}, 50, 100},
  };
  startLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base->rebuild();
    // The small extra keeps the amount above zero when no shield is left, since a hit of 0 is
    // ignored. It also passes a trace of damage to the base, which the second rebuild restores.
    base->onHit(base->getShieldHp() + 0.0001f);  // spends any shield left from the case before
    base->rebuild();
    // A zero in either array marks an unused slot and is skipped.
    for (float amount : c.shields) {
      if (amount > 0) base->addShield(amount);
    }
    for (float hit : c.hits) {
      if (hit > 0) base->onHit(hit);
    }
    EXPECT_FLOAT_EQ(base->getShieldHp(), c.shieldLeft);
    EXPECT_FLOAT_EQ(base->getHp(), c.hpLeft);
    // The shield node stays visible while it shrinks, so visibility is checked only after the
    // animation has had time to end.
    play(0.8f);
    EXPECT_EQ(base->getShieldNode()->isVisible(), c.shieldLeft > 0) << "a spent shield shrinks away";
  }
  // The last case left 50 points, and a hit of exactly that size spends them. The shrink then ends
  // with the node hidden, so the full scale checked below must have been restored by addShield.
  base->onHit(base->getShieldHp());
  play(0.8f);
  ASSERT_FALSE(base->getShieldNode()->isVisible());
  base->addShield(100);
  EXPECT_TRUE(base->getShieldNode()->isVisible());
  EXPECT_FLOAT_EQ(base->getShieldNode()->getScale(), 1) << "a new shield after a spent one shows at full size";
  EXPECT_EQ(base->getShieldLabel()->getString(), "100");
}

// The label drops the fraction: 100 - 0.4 = 99.6 shows as 99. Negative, zero, NaN and infinite
// hits change nothing. Regeneration is capped, so 99.6 + 1 becomes 100, and a hit of 250 stops at
// 0 instead of going to -150.
TEST_F(BaseTest, HitPointsStayWithinZeroAndTheMaximumAndTheLabelTruncates) {
  startLevel();
  base->onHit(0.4f);
  EXPECT_EQ(base->getHpLabel()->getString(), "99");
  for (float bad : {-5.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    base->onHit(bad);
    EXPECT_FLOAT_EQ(base->getHp(), 99.6f) << bad;
  }
  base->regenerateHp();
  EXPECT_FLOAT_EQ(base->getHp(), 100);
  base->regenerateHp();
  EXPECT_FLOAT_EQ(base->getHp(), 100);
  base->onHit(250);
  EXPECT_FLOAT_EQ(base->getHp(), 0);
  EXPECT_EQ(base->getHpLabel()->getString(), "0");
  EXPECT_TRUE(base->isLost());
}

TEST_F(BaseTest, RegenerationAddsOnePointPerIntervalOfItsTier) {
  startLevel();
  struct Case {
    ZNBase::Tier tier;
    float interval;
  };
  // Tier 0 is the state a new base starts in, so setTier is skipped for it.
  for (const Case& c : {Case{ZNBase::TIER_0, 9}, Case{ZNBase::TIER_1, 6}, Case{ZNBase::TIER_2, 3}}) {
    if (c.tier != ZNBase::TIER_0) base->setTier(c.tier);
    EXPECT_FLOAT_EQ(base->getRegenerationInterval(), c.interval);
    // Makes room below the maximum, without which a regenerated point would be cut off and go
    // unseen.
    base->onHit(10);
    const float hit = base->getHp();
    // The two plays bracket the interval. On tier 0 nothing is gained after 8.9 seconds, and
    // exactly one point after 9.1.
    play(c.interval - 0.1f);
    EXPECT_FLOAT_EQ(base->getHp(), hit);
    play(0.2f);
    EXPECT_FLOAT_EQ(base->getHp(), hit + 1) << "tier " << c.tier;
  }
}

// Comparing the pointers shows that the antenna is the same sprite after the second upgrade and
// was not built anew.
TEST_F(BaseTest, TiersBuildOnlyWhatIsMissing) {
  startLevel();
  base->setTier(ZNBase::TIER_1);
  engine::Sprite* antenna = base->getAntenna();
  ASSERT_NE(antenna, nullptr);
  EXPECT_EQ(base->getMiniTower(), nullptr);
  base->setTier(ZNBase::TIER_2);
  EXPECT_EQ(base->getAntenna(), antenna) << "one to two builds only the mini tower";
  EXPECT_NE(base->getMiniTower(), nullptr);
}

TEST_F(BaseTest, FromTierZeroStraightToTwoBuildsBoth) {
  startLevel();
  base->setTier(ZNBase::TIER_2);
  EXPECT_NE(base->getAntenna(), nullptr);
  EXPECT_NE(base->getMiniTower(), nullptr);
  EXPECT_EQ(base->getTier(), ZNBase::TIER_2);
}

TEST_F(BaseTest, ALostBaseBlowsUpIgnoresHitsAndOffersTheRebuildAfterThreeSeconds) {
  startLevel();
  // Gives the profile a saved level above 0. Without it, finding 0 after the loss would prove
  // nothing.
  ZNPlayerInfo::instance()->saveGameOnLevelComplete();
  ASSERT_GT(ZNPlayerInfo::instance()->getCurrentLevel(), 0);
  base->onHit(100);
  ASSERT_TRUE(base->isLost());
  EXPECT_EQ(ZNPlayerInfo::instance()->getCurrentLevel(), 0) << "the saved game is reset at once";
  // Once lost, the base ignores both further damage and regeneration, so it cannot creep back
  // above zero and only rebuild revives it.
  base->onHit(10);
  base->regenerateHp();
  EXPECT_FLOAT_EQ(base->getHp(), 0);
  level->onBackKey();
  EXPECT_EQ(ZNWindowManager::instance()->currentWindow(), nullptr) << "no pause during the loss";

  // Stops just short of three seconds, when the rubble is already shown but the window is not. The
  // next 0.2 seconds cross the mark.
  play(2.9f);
  ASSERT_NE(base->getRubble(), nullptr);
  EXPECT_TRUE(base->getRubble()->isVisible());
  EXPECT_FALSE(base->getMainTower()->isVisible());
  EXPECT_NEAR(level->levelGui()->getPositionY(), -level->groundTop(), 0.01f) << "the HUD is out of the way";
  EXPECT_EQ(ZNWindowManager::instance()->currentWindow(), nullptr);
  play(0.2f);
  EXPECT_NE(dynamic_cast<ZNRebuildBaseWindow*>(ZNWindowManager::instance()->currentWindow()), nullptr);

  // Called directly instead of through the window. It clears the lost state as well as refilling
  // the hit points, so the hit of 10 below counts again.
  base->rebuild();
  EXPECT_FALSE(base->isLost());
  EXPECT_FLOAT_EQ(base->getHp(), 100);
  EXPECT_FALSE(base->getRubble()->isVisible());
  EXPECT_TRUE(base->getMainTower()->isVisible());
  base->onHit(10);
  EXPECT_FLOAT_EQ(base->getHp(), 90);
}

TEST_F(BaseTest, AShieldInStockGoesUpAtTheStartAndNotWhileTheBaseIsLost) {
  startLevel(1);
  EXPECT_FLOAT_EQ(base->getShieldHp(), 100);
  EXPECT_EQ(ZNPlayerInfo::instance()->shields(), 0);
  ZNPlayerInfo::instance()->addShields(1);
  // The shield takes 100 of the 300 and the remaining 200 exceed the base's 100 points, so it is
  // lost. useShield must then leave the stock alone, or the player would pay for a shield that
  // never goes up.
  base->onHit(300);
  level->useShield();
  EXPECT_EQ(ZNPlayerInfo::instance()->shields(), 1);
  EXPECT_FLOAT_EQ(base->getShieldHp(), 0);
}

// Nobody aims: wave 1's robots walk into the base, which outlasts them, so the wave ends and is
// checkpointed; leaving through the pause window keeps the checkpoint in the store on disk.
TEST_F(BaseTest, AWaveEndedAtTheBaseIsCheckpointedAndQuittingFromThePauseKeepsIt) {
  startGame(Size(1024, 600));
  // The fixture's startLevel is bypassed because it holds the waves back, and this test needs wave
  // 1 to run.
  ZNPlayerInfo::instance()->setTutorialStep(0, true);
  level = buildLevel();
  ASSERT_NE(level, nullptr);
  // Advances a second at a time until the checkpoint raises the level from 0, and gives up after
  // 120 simulated seconds so a wave that never ends fails the test instead of hanging it.
  for (int second = 0; second < 120 && ZNPlayerInfo::instance()->getCurrentLevel() == 0; ++second) play(1);
  ASSERT_EQ(ZNPlayerInfo::instance()->getCurrentLevel(), 1) << "wave 1 did not end";
  EXPECT_LT(level->base()->getHp(), ZNBase::MAX_HP) << "the robots reached the base";
  EXPECT_FALSE(level->base()->isLost());

  ZNWindowManager::instance()->showWindow(ZNPauseWindow::create());
  play(0.3f);
  engine::MenuItem* mainMenu =
      ui_test::findButton(ZNWindowManager::instance()->currentWindow(), ZNAnimatedGearButton::BTN_MAIN_MENU);
  ASSERT_NE(mainMenu, nullptr);
  tap(ui_test::screenCentre(mainMenu));
  ASSERT_EQ(ZNLevel::_instance, nullptr) << "the level was left";
  // Drops the store object first, so the check that follows does not rest on values it held in
  // memory. The level has been left by now, so `level` is not used again.
  engine::UserDefault::destroyInstance();
  EXPECT_EQ(testing_support::sealedValueInStore(ZNPlayerInfo::kCurrentLevelKey), "1");
}

// Adds helpers that place robots and count the living, so the tests can find when the flash kills
// by checking just before and just after its peak.
class ArmageddonTest : public BaseTest {
 protected:
  // Counts the alive flags and not the list's size, since a killed robot may still be listed.
  int aliveRobots() const {
    int alive = 0;
    for (const auto& robot : level->enemyManager()->getActiveEnemies()) alive += robot->alive ? 1 : 0;
    return alive;
  }
  // Walkers in the middle of the screen, where the flash reaches them.
  void addRobots(int count) {
    std::vector<ZNEnemy*> robots;
    for (int i = 0; i < count; ++i) robots.push_back(level->enemyManager()->addEnemyWithModel(ZNEnemyInfo::GROUND1));
    // The bodies are expected only after a frame, so this must come before they are moved.
    frame();
    for (std::size_t i = 0; i < robots.size(); ++i) {
      ASSERT_NE(robots[i], nullptr);
      ASSERT_NE(robots[i]->getBody(), nullptr);
      // Spaces the robots 40 pixels apart, at x = 500, 540, 580 and so on.
      const float x = 500 + 40 * static_cast<float>(i);
      robots[i]->getBody()->SetTransform(ZNLevel::PIXELS_TO_METERS * b2Vec2(x, level->groundTop() + 30), 0);
    }
    frame();
  }
};

TEST_F(ArmageddonTest, AnEmptyStockDoesNothing) {
  startLevel(0, 0);
  addRobots(2);
  level->makeArmageddon();
  play(1);
  EXPECT_EQ(aliveRobots(), 2);
  // hasInstance is asked first so that instance() is not called when no armageddon exists.
  EXPECT_FALSE(ZNArmageddon::hasInstance() && ZNArmageddon::instance()->getParent());
}

// All three robots live at 0.6 seconds and none at 0.8, so the kill falls between. It happens
// once: a robot added while the flash fades survives until the node has left its parent.
TEST_F(ArmageddonTest, TheFlashKillsAtItsPeakSparesLaterRobotsAndLeaves) {
  startLevel(0, 2);
  addRobots(3);
  level->makeArmageddon();
  EXPECT_EQ(ZNPlayerInfo::instance()->armageddons(), 1);
  ZNArmageddon* armageddon = ZNArmageddon::instance();
  EXPECT_EQ(armageddon->getParent(), level->effectsLayer());
  play(0.6f);
  EXPECT_EQ(aliveRobots(), 3);
  play(0.2f);
  EXPECT_EQ(aliveRobots(), 0);
  addRobots(1);
  play(2.1f);
  EXPECT_EQ(aliveRobots(), 1) << "robots after the kill are spared";
  EXPECT_EQ(armageddon->getParent(), nullptr);
  EXPECT_EQ(armageddon->getFlash()->getOpacity(), 0);
}

// By the first use's clock the kill was due before 0.8 seconds, yet at 1.0 both robots live
// because the second use restarted it. Only 0.5 seconds have then passed since the restart, and
// the paused second does not count. The last 0.3 bring it to 0.8, past the peak. Each use still
// takes one from the stock.
TEST_F(ArmageddonTest, ASecondUseRestartsTheFlashAndPausingDelaysTheKill) {
  startLevel(0, 2);
  addRobots(2);
  level->makeArmageddon();
  play(0.5f);
  level->makeArmageddon();
  EXPECT_EQ(ZNArmageddon::instance()->getFlash()->getOpacity(), 0) << "restarted from dark";
  EXPECT_EQ(ZNPlayerInfo::instance()->armageddons(), 0);
  play(0.5f);
  level->pause();
  play(1);
  EXPECT_EQ(aliveRobots(), 2) << "frozen before its new peak";
  level->resume();
  play(0.3f);
  EXPECT_EQ(aliveRobots(), 0);
}

}  // namespace
