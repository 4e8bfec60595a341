// The moon's three weapons as a player fires them, headless, through the backend's real touch path:
// a finger on the screen aims the stick, the moon fires, the number keys switch weapons. Each
// weapon leaves a picture in the test output (weapons_stars.png, weapons_ray.png,
// weapons_meteor_light.png, weapons_meteor_burst.png). The level is built directly, with every
// weapon at its last tier so that the fullest look of each is shown.

#include "support/HeadlessGame.h"
#include "support/TestPaths.h"

#include "app/ZNAppSettings.h"
#include "arsenal/ZNMeteorProjectile.h"
#include "arsenal/ZNMoon.h"
#include "arsenal/ZNProjectileManager.h"
#include "arsenal/ZNRayProjectile.h"
#include "arsenal/ZNStarProjectile.h"
#include "battle/ZNExplosion.h"
#include "battle/ZNLevel.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNWeapon.h"
#include "engine/core/Director.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/Screenshot.h"
#include "ui/ZNJoystick.h"
#include "ui/ZNKeyShortcuts.h"
#include "vq_game_services/game_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using engine::Director;
using engine::Image;
using engine::InputEvent;
using engine::Vec2;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFinger = 1;

// Mean distance between the colours of two pictures over a square around (x, y) in engine points
// (y up), 0 to about 441.
double regionDifference(const Image& a, const Image& b, float x, float y, int half) {
  double sum = 0;
  long count = 0;
  const int cx = static_cast<int>(x);
  const int cy = a.height - 1 - static_cast<int>(y);
  for (int row = std::max(0, cy - half); row < std::min(a.height, cy + half); ++row) {
    for (int col = std::max(0, cx - half); col < std::min(a.width, cx + half); ++col) {
      const uint8_t* p = &a.rgba[(static_cast<size_t>(row) * a.width + col) * 4];
      const uint8_t* q = &b.rgba[(static_cast<size_t>(row) * b.width + col) * 4];
      double d = 0;
      for (int c = 0; c < 3; ++c) d += (p[c] - q[c]) * (p[c] - q[c]);
      sum += std::sqrt(d);
      ++count;
    }
  }
  return count ? sum / count : 0;
}

class WeaponsScenarioTest : public testing::Test {
 protected:
  void SetUp() override {
    auto options = testing_support::HeadlessGame::Options::levelInProcess(kWidth, kHeight);
    options.seed = 20241225;
    game.start(options);
  }

  void TearDown() override { game.finish(); }

  // A built level whose weapons all stand at their last tier, past its intro words.
  ZNLevel* buildLevelPastIntro() {
    Director* director = Director::getInstance();
    ZNAppSettings::instance()->init();
    ZNPlayerInfo::instance()->init();
    ZNExternalSettings::instance()->init();
    // A fresh profile writes its tiers when it first loads them; the upgrades go over those.
    ZNPlayerInfo::instance()->loadWeaponUpgrades();
    for (int type = 0; type < 3; ++type) ZNPlayerInfo::instance()->setWeaponUpgrade(type, 5);
    // The tutorial has unlocked the ray and the meteor, and shown how they are used.
    for (int step : {7, 8, 9, 10}) ZNPlayerInfo::instance()->setTutorialStep(step, true);
    director->runWithScene(ZNLevel::scene());
    for (int i = 0; i < 60 && !(ZNLevel::_instance && ZNLevel::_instance->isBuilt()); ++i) frame();
    ZNLevel* level = ZNLevel::_instance;
    if (!level || !level->isBuilt()) return nullptr;
    play(6.5f);
    return level;
  }

  void frame(int count = 1) { game.frame(count); }
  void play(float seconds) { frame(static_cast<int>(seconds * 60 + 0.5f)); }

  // Frames until `done` holds, at most `seconds` of them; whether it came.
  bool playUntil(float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }

  // Where a finger must go for the stick to aim at `degrees`.
  static Vec2 aimPoint(ZNLevel* level, float degrees) {
    const Vec2 centre = level->joystick()->getPosition();
    const float radians = engine::degreesToRadians(degrees);
    return Vec2(centre.x + 400 * std::cos(radians), centre.y + 400 * std::sin(radians));
  }

  void touch(InputEvent::Type type, Vec2 at) { game.backend().injectTouch(type, kFinger, at); }

  Image shot(const std::string& name) {
    Image image;
    EXPECT_TRUE(engine::captureFrame(game.backend().renderDevice(), image));
    std::string error;
    EXPECT_TRUE(engine::savePng(image, testing_support::outputDir() + "/" + name, error)) << error;
    return image;
  }

  testing_support::HeadlessGame game;
};

TEST_F(WeaponsScenarioTest, AHeldTouchFiresFansOfStarsAtTheReloadRate) {
  ZNLevel* level = buildLevelPastIntro();
  ASSERT_NE(level, nullptr);
  ZNProjectileManager* manager = level->projectileManager();
  const Image before = shot("weapons_before.png");

  touch(InputEvent::Type::TouchBegan, aimPoint(level, 10));
  frame();
  // The moon was ready: the fan of six stars leaves in the frame the finger went down.
  EXPECT_TRUE(level->joystick()->active);
  EXPECT_NEAR(level->joystick()->angle, 10, 0.01);
  EXPECT_NEAR(level->moon()->getEyeAngle(), -10, 0.01);
  ASSERT_EQ(manager->stars().size(), 6u);

  // 0.75 s of reload: the second fan comes 45 frames after the first (46 when the summed frame
  // times fall a rounding short of the reload time).
  int frames = 0;
  while (manager->stars().size() == 6u && frames < 60) {
    frame();
    ++frames;
  }
  EXPECT_EQ(manager->stars().size(), 12u);
  EXPECT_GE(frames, 45);
  EXPECT_LE(frames, 46);

  frame(10);
  const Image stars = shot("weapons_stars.png");
  const ZNStarProjectile* star = manager->stars().front();
  ASSERT_GT(star->getPositionX(), level->moon()->getPositionX());
  EXPECT_GT(regionDifference(stars, before, star->getPositionX(), star->getPositionY(), 12), 20)
      << "no star is drawn where the first star flies";

  touch(InputEvent::Type::TouchEnded, aimPoint(level, 10));
  frame();
  EXPECT_FALSE(level->joystick()->active);
  EXPECT_EQ(level->moon()->getSatelliteSpeed(), 1.0f);
}

TEST_F(WeaponsScenarioTest, TheHeldRayFollowsTheAimAndTouchesTheGroundWithItsEffect) {
  ZNLevel* level = buildLevelPastIntro();
  ASSERT_NE(level, nullptr);
  ZNProjectileManager* manager = level->projectileManager();
  on_key_up(vq::game_services::KEYCODE_2);
  ASSERT_EQ(level->selectedWeapon()->getType(), ZNWeapon::TYPE_RAY);

  const float aim = -30;
  touch(InputEvent::Type::TouchBegan, aimPoint(level, aim));
  frame(30);
  ZNRayProjectile* ray = manager->currentRay();
  ASSERT_NE(ray, nullptr);
  EXPECT_NEAR(ray->getRotation(), -aim, 0.01);
  ASSERT_NE(manager->rayTouchEffect(), nullptr);
  const Vec2 moon = level->moon()->getPosition();
  const float groundX = moon.x + (moon.y - level->groundTop()) / std::tan(engine::degreesToRadians(-aim));
  EXPECT_NEAR(manager->rayTouchEffect()->getPositionY(), level->groundTop(), 1.0);
  EXPECT_NEAR(manager->rayTouchEffect()->getPositionX(), groundX, 1.0);
  shot("weapons_ray.png");

  // Later shots of the held ray add no second beam.
  frame(60);
  EXPECT_EQ(manager->currentRay(), ray);

  touch(InputEvent::Type::TouchEnded, aimPoint(level, aim));
  frame();
  EXPECT_EQ(manager->currentRay(), nullptr);
  EXPECT_NE(manager->rayTouchEffect(), nullptr) << "the touch effect lingers a moment";
  play(0.5f);
  EXPECT_EQ(manager->rayTouchEffect(), nullptr);
}

TEST_F(WeaponsScenarioTest, MeteorsFallUnderTheirWarningLightAndBurstOnTheGround) {
  ZNLevel* level = buildLevelPastIntro();
  ASSERT_NE(level, nullptr);
  on_key_up(vq::game_services::KEYCODE_3);
  ASSERT_EQ(level->selectedWeapon()->getType(), ZNWeapon::TYPE_METEOR);
  const Image before = shot("weapons_before_meteor.png");

  const float aim = -25;
  touch(InputEvent::Type::TouchBegan, aimPoint(level, aim));
  frame(2);
  touch(InputEvent::Type::TouchEnded, aimPoint(level, aim));
  const Vec2 moon = level->moon()->getPosition();
  const float targetX = ZNProjectileManager::meteorTargetX(moon, level->groundTop(), kWidth, aim);
  EXPECT_NEAR(level->meteorAimMarker()->getPositionX(), targetX, 0.01);
  EXPECT_EQ(level->projectileManager()->pendingMeteorShots(), 0u) << "the meteors are made at once";

  auto countMeteors = [&] {
    int meteors = 0;
    for (const auto& child : level->projectileLayer()->getChildren()) {
      if (dynamic_cast<ZNMeteorProjectile*>(child.get())) ++meteors;
    }
    return meteors;
  };
  EXPECT_EQ(countMeteors(), 3);

  // The light stands over the target at full strength between one and two light units.
  play(1.4f);
  const Image light = shot("weapons_meteor_light.png");
  EXPECT_GT(regionDifference(light, before, targetX, 0.6f * kHeight, 10), 20) << "no warning light";

  auto meteorBurst = [&] {
    for (const auto& child : level->effectsLayer()->getChildren()) {
      auto* explosion = dynamic_cast<ZNExplosion*>(child.get());
      if (explosion && explosion->getType() == ZNExplosion::METEOR) return true;
    }
    return false;
  };
  ASSERT_TRUE(playUntil(3, meteorBurst)) << "no meteor burst on the ground";
  frame(6);
  const Image burst = shot("weapons_meteor_burst.png");
  EXPECT_GT(regionDifference(burst, before, targetX, level->groundTop() + 20, 20), 20)
      << "nothing is drawn where the meteors land";
  ASSERT_TRUE(playUntil(2, [&] { return countMeteors() == 0; })) << "a meteor never reached the ground";
}

}  // namespace
