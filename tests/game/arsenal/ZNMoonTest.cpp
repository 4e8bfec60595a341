// The moon in a built level, driven the way the level drives it: the aiming stick held or lifted,
// one level frame at a time. Shots are counted by the stars the projectile manager holds.

#include "../battle/LevelFixture.h"

#include "arsenal/ZNMoon.h"
#include "arsenal/ZNProjectileManager.h"
#include "arsenal/ZNStarProjectile.h"
#include "data/ZNMeteor.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"
#include "ui/ZNJoystick.h"

#include <cmath>
#include <vector>

namespace {

class MoonTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    level = buildLevel();
    ASSERT_NE(level, nullptr);
    moon = level->moon();
    ASSERT_NE(moon, nullptr);
  }

  void hold(bool down) { level->joystick()->active = down; }
  std::size_t shots() const { return level->projectileManager()->stars().size(); }

  // Frames until the shot count changes, at most `limit`; the number of frames it took.
  int framesUntilNextShot(int limit = 200) {
    const std::size_t before = shots();
    for (int i = 1; i <= limit; ++i) {
      frame();
      if (shots() != before) return i;
    }
    return -1;
  }

  ZNLevel* level = nullptr;
  ZNMoon* moon = nullptr;
};

TEST_F(MoonTest, StandsAboveTheBaseAtTier0WithOneSetOfSatellites) {
  const engine::Size screen = level->screenSize();
  const float scaledWidth = moon->getContentSize().width * level->levelScale();
  EXPECT_NEAR(moon->getPositionX(), 0.19f * screen.width + 0.5f * scaledWidth, 1e-3);
  EXPECT_NEAR(moon->getPositionY(), 0.575f * screen.height, 1e-3);
  EXPECT_EQ(moon->getTier(), ZNMoon::TIER_0);

  moon->setTier(ZNMoon::TIER_2);
  moon->setTier(ZNMoon::TIER_2);
  int satellites = 0;
  for (const auto& child : moon->getChildren()) {
    auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
    if (sprite && sprite->getTexture() == moon->getSatellites()->getTexture()) ++satellites;
  }
  EXPECT_EQ(satellites, 1);
  EXPECT_EQ(moon->getChildren().back().get(), moon->getSatellites());
}

TEST_F(MoonTest, FiresInTheFrameTheTouchBeginsAndThenWhenEachReloadEnds) {
  hold(true);
  frame();
  EXPECT_EQ(shots(), 1u) << "a ready moon fires at once";
  const int reloadFrames = static_cast<int>(std::ceil(ZNStar::instance()->reloadDuration() / kFrame));
  const int next = framesUntilNextShot();
  EXPECT_GE(next, reloadFrames);
  EXPECT_LE(next, reloadFrames + 1);
}

TEST_F(MoonTest, ATouchDuringTheReloadFiresInTheFrameTheReloadEnds) {
  hold(true);
  frame();
  hold(false);
  frame(10);
  hold(true);
  frame();
  EXPECT_EQ(shots(), 1u) << "still reloading";
  // The reload counts from the first shot: 45 frames of 0.75 s (46 when the summed frame times fall
  // a rounding short), 11 of them gone.
  const int next = framesUntilNextShot();
  EXPECT_GE(next, 45 - 11);
  EXPECT_LE(next, 46 - 11);
}

TEST_F(MoonTest, TappingFasterThanTheReloadFiresNoFaster) {
  // Straight up, the stars stay in the air (and in the count) for the whole run.
  level->joystick()->angle = 90;
  const float seconds = 3;
  const int frames = static_cast<int>(seconds / kFrame);
  for (int i = 0; i < frames; ++i) {
    hold(i % 4 < 2);  // a tap every four frames
    frame();
  }
  const float reload = ZNStar::instance()->reloadDuration();
  EXPECT_LE(static_cast<float>(shots()), std::floor(seconds / reload) + 1);
  EXPECT_GE(static_cast<float>(shots()), std::floor(seconds / reload));
}

TEST_F(MoonTest, SatellitesSpeedUpByATenthEachFrameUpToSevenAndDropBackOnRelease) {
  hold(true);
  std::vector<float> speeds;
  for (int i = 0; i < 24; ++i) {
    frame();
    speeds.push_back(moon->getSatelliteSpeed());
  }
  // The moon steps before it hears the finger, so the growth shows from the second frame on.
  float expected = 1;
  int firstAtCap = -1;
  for (int i = 0; i < 24 && firstAtCap < 0; ++i) {
    EXPECT_FLOAT_EQ(speeds[i], expected) << "frame " << i;
    if (expected >= 7) firstAtCap = i;
    expected *= 1.1f;
  }
  ASSERT_EQ(firstAtCap, 21) << "21 growths to pass 7";
  EXPECT_NEAR(speeds[21], 7.40f, 0.01f);
  EXPECT_EQ(speeds[22], 7.0f);
  EXPECT_EQ(speeds[23], 7.0f);

  hold(false);
  frame();
  EXPECT_EQ(moon->getSatelliteSpeed(), 1.0f) << "back at rest in the frame the finger lifts";
  const float rotation = moon->getSatellites()->getRotation();
  frame();
  EXPECT_FLOAT_EQ(moon->getSatellites()->getRotation(), rotation + 1.0f);
}

TEST_F(MoonTest, SwitchingWeaponsDuringAReloadKeepsTheTimerAndComparesWithTheNewReloadTime) {
  hold(true);
  frame();  // a star shot: 0.75 s of reload
  hold(false);
  frame(10);
  const float timer = moon->getReloadTimer();
  level->setSelectedWeapon(ZNRay::instance());  // 0.3 s
  EXPECT_EQ(moon->getReloadTimer(), timer);
  const int rayReloadFrames = static_cast<int>(std::ceil(ZNRay::instance()->reloadDuration() / kFrame));
  int frames = 0;
  while (moon->isReloading() && frames < 100) {
    frame();
    ++frames;
  }
  EXPECT_NEAR(frames + 10, rayReloadFrames, 1);
}

TEST_F(MoonTest, TheEyeLooksAlongTheStickAndNothingMovesWhilePaused) {
  level->joystick()->angle = 35;
  hold(true);
  frame();
  EXPECT_FLOAT_EQ(moon->getEyeAngle(), -35);
  EXPECT_FLOAT_EQ(moon->getEyePivot()->getRotation(), -35);

  level->pause();
  const float timer = moon->getReloadTimer();
  const float rotation = moon->getSatellites()->getRotation();
  frame(60);
  EXPECT_EQ(moon->getReloadTimer(), timer);
  EXPECT_EQ(moon->getSatellites()->getRotation(), rotation);
  EXPECT_EQ(shots(), 1u);
  level->resume();
}

// Without the tutorial manager the moon keeps only the profile's part of its tutorial steps.
TEST_F(MoonTest, TheFirstRayAndMeteorShotsMarkTheirTutorialSteps) {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  profile->setTutorialStep(7, true);
  level->setSelectedWeapon(ZNRay::instance());
  moon->fire();
  EXPECT_TRUE(profile->tutorialStep(8));
  EXPECT_FALSE(profile->tutorialStep(10));

  level->setSelectedWeapon(ZNMeteor::instance());
  moon->fire();
  EXPECT_FALSE(profile->tutorialStep(10)) << "step 9 is not done";
  profile->setTutorialStep(9, true);
  moon->fire();
  EXPECT_TRUE(profile->tutorialStep(10));
}

TEST_F(MoonTest, TheAimingDisplayFollowsTheSelectedWeapon) {
  hold(true);
  frame();
  play(0.4f);
  EXPECT_EQ(moon->getAimingRay()->getOpacity(), 255);
  EXPECT_EQ(level->meteorAimMarker()->getOpacity(), 0);

  level->setSelectedWeapon(ZNMeteor::instance());
  play(0.4f);
  EXPECT_EQ(moon->getAimingRay()->getOpacity(), 0);
  EXPECT_EQ(level->meteorAimMarker()->getOpacity(), 255);

  hold(false);
  play(0.4f);
  EXPECT_EQ(moon->getAimingRay()->getOpacity(), 0);
  EXPECT_EQ(level->meteorAimMarker()->getOpacity(), 0);
}

}  // namespace
