// Explosions: each type plays its own pictures at its own pace from its own anchor, with its own
// sound or none, and takes itself out of its parent when the last picture has shown; a paused
// explosion stays on the picture it had.

#include "battle/ZNExplosion.h"

#include "EffectsTest.h"

#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using engine::RefPtr;
using engine::Vec2;

namespace {

// A table of explosion types drives one parameterized test, and a separate test covers pausing.
// Each row goes through addExplosion into the scene. Time is then advanced by hand with tick, and
// framePath names the picture that must be showing at that moment. The tests hold the explosion in
// a RefPtr because it leaves the scene by itself and is still read afterwards.
struct ExplosionCase {
  int type;
  const char* stem;  // in level/explosion/
  int firstNumber;
  int frames;
  float secondsPerFrame;
  Vec2 anchor;
  // Empty means the explosion must have no sound handle and must load none of the four booms.
  std::optional<ZNSoundManager::SoundType> sound;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its type number
// instead of raw bytes.
void PrintTo(const ExplosionCase& c, std::ostream* out) { *out << "type " << c.type; }

// The index counts from 0 while the numbering on disk starts at firstNumber: index 0 of
// boom_small_ gives boom_small_1.png, index 8 of meteor_explosion_ gives meteor_explosion_8.png.
std::string framePath(const ExplosionCase& c, int index) {
  return "level/explosion/" + std::string(c.stem) + std::to_string(c.firstNumber + index) + ".png";
}

class ZNExplosionTest : public EffectsTest, public testing::WithParamInterface<ExplosionCase> {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    // The handle and loading checks expect sounds to play, so the setting is forced on after the
    // base set-up.
    ZNAppSettings::instance()->setSoundEnabled(true);
  }

  // Takes a plain int so that the table can use numbers such as 12 without naming an enumerator.
  ZNExplosion* addExplosion(int type) {
    ZNExplosion* explosion = ZNExplosion::create(static_cast<ZNExplosion::Type>(type));
    scene->addChild(explosion);
    return explosion;
  }
};

TEST_P(ZNExplosionTest, PlaysItsPicturesAndSoundOnceThenRemovesItself) {
  const ExplosionCase& c = GetParam();
  RefPtr<ZNExplosion> explosion = addExplosion(c.type);
  ASSERT_TRUE(explosion);
  engine::Sprite* sprite = explosion->getSprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getParent(), explosion.get());
  EXPECT_EQ(sprite->getAnchorPoint(), c.anchor);
  EXPECT_TRUE(shows(*sprite, framePath(c, 0))) << "the first picture before the first frame";

  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  ZNSoundManager* sound = ZNSoundManager::instance();
  for (auto boom : {ZNSoundManager::SOUND_SMALL_BOOM, ZNSoundManager::SOUND_MEDIUM_BOOM,
                    ZNSoundManager::SOUND_BIG_BOOM_1, ZNSoundManager::SOUND_BIG_BOOM_2}) {
    // An empty optional equals no sound type, so for silent types all four booms must be unloaded.
    // This needs an audio engine with no effects left over from an earlier case.
    EXPECT_EQ(audio->isEffectLoaded(sound->soundFile(boom)), c.sound == boom) << sound->soundFile(boom);
  }
  EXPECT_EQ(explosion->getSoundHandle() != 0, c.sound.has_value());

  // Half-picture steps: after 2i + 1 of them the middle of picture i shows.
  const float step = c.secondsPerFrame / 2;
  // Type 0 has steps of 0.03 s: picture 0 is checked at 0.03 s, picture 1 at 0.09 s, and the
  // explosion is gone at 0.24 s. Checking mid-picture keeps rounding at the boundaries from
  // deciding the result.
  for (int i = 0; i < c.frames; ++i) {
    tick(1, step);
    EXPECT_TRUE(shows(*sprite, framePath(c, i))) << "picture " << i;
    tick(1, step);
    // The last picture is left out here because its end is the moment of removal.
    if (i + 1 < c.frames) {
      EXPECT_EQ(explosion->getParent(), scene) << "after picture " << i;
    }
  }
  EXPECT_EQ(explosion->getParent(), nullptr) << "gone when the last picture has shown";
}

const Vec2 kCentre(0.5f, 0.5f);

// Types 7 and 12 expect the same pictures, pace and sound as type 1.
INSTANTIATE_TEST_SUITE_P(
    EveryType, ZNExplosionTest,
    testing::Values(
        ExplosionCase{0, "boom_small_", 1, 4, 0.06f, kCentre, ZNSoundManager::SOUND_SMALL_BOOM},
        ExplosionCase{1, "boom_medium_", 1, 5, 0.06f, kCentre, ZNSoundManager::SOUND_MEDIUM_BOOM},
        ExplosionCase{2, "boom_large_", 1, 6, 0.06f, Vec2(0.5f, 0), ZNSoundManager::SOUND_BIG_BOOM_1},
        ExplosionCase{3, "boom_large_air_", 1, 7, 0.06f, kCentre, ZNSoundManager::SOUND_BIG_BOOM_2},
        ExplosionCase{4, "weapon_star_death_", 1, 3, 0.05f, kCentre, std::nullopt},
        ExplosionCase{5, "weapon_laser_touch_", 1, 4, 0.06f, kCentre, std::nullopt},
        ExplosionCase{6, "meteor_explosion_", 0, 9, 0.06f, Vec2(0.5f, 0.4f), std::nullopt},
        ExplosionCase{7, "boom_medium_", 1, 5, 0.06f, kCentre, ZNSoundManager::SOUND_MEDIUM_BOOM},
        ExplosionCase{12, "boom_medium_", 1, 5, 0.06f, kCentre, ZNSoundManager::SOUND_MEDIUM_BOOM}));

class ZNExplosionPauseTest : public EffectsTest {};

TEST_F(ZNExplosionPauseTest, PausedExplosionKeepsItsPictureUntilResumed) {
  RefPtr<ZNExplosion> explosion = ZNExplosion::create(ZNExplosion::LARGE);
  scene->addChild(explosion);
  tick(1, 0.09f);  // the middle of the second picture
  explosion->pause();
  EXPECT_TRUE(explosion->isLevelObjectPaused());
  // Six seconds, far longer than the 0.36 s that the six pictures last.
  tick(100, 0.06f);
  EXPECT_TRUE(shows(*explosion->getSprite(), "level/explosion/boom_large_2.png"));
  EXPECT_EQ(explosion->getParent(), scene);

  explosion->resume();
  // Play continues from 0.09 s to 0.15 s, the middle of the third picture, so the paused time must
  // not count.
  tick(1, 0.06f);
  EXPECT_TRUE(shows(*explosion->getSprite(), "level/explosion/boom_large_3.png"));
  // This reaches 0.39 s, past the end at 0.36 s.
  tick(4, 0.06f);
  EXPECT_EQ(explosion->getParent(), nullptr);
}

}  // namespace
