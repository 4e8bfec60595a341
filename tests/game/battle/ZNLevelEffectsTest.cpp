// The level's shared effects: explosions with their debris fans and words, the fragment removal
// queue, and the screen shake.

#include "LevelFixture.h"

#include "battle/ZNFragment.h"
#include "engine/resources/Texture2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

// LevelFixture builds a real level, and the tests then look at what lands in its effects and shake
// layers. addExplosion puts the explosion, its word and its fragments into the effects layer at
// once, but the fragments get their bodies during the next frame. The helpers sort that layer's
// children by their dynamic type. Removal is delayed too: a fragment waits in a queue until a
// frame takes it out together with its body.
constexpr float kPi = 3.14159265358979f;

// Degrees run counter-clockwise from the positive x axis, so 90 is straight up and larger angles
// lean left.
struct AngleCase {
  ZNExplosion::Type type;
  std::vector<float> degrees;
};

// fragmentAngles is static, so no level is needed. MEDIUM starts at 75 and goes up by 15 four
// times over; LARGE starts at 65 and goes up by 10 for ten fragments. Neither fan is symmetric:
// both reach further to the left.
TEST(ZNLevelFragments, AnglesFanOutAroundTheVertical) {
  const AngleCase cases[] = {
      {ZNExplosion::SMALL, {}},
      {ZNExplosion::MEDIUM, {75, 90, 105, 120}},
      {ZNExplosion::LARGE, {65, 75, 85, 95, 105, 115, 125, 135, 145, 155}},
      {ZNExplosion::STAR, {75, 90, 105, 120}},
      {ZNExplosion::BASE, {75, 90, 105, 120}},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(ZNLevel::fragmentAngles(c.type), c.degrees);
  }
}

// Returns the fragments in child order, which the angle check depends on. The pointers are
// borrowed, so a test that lets a fragment leave the layer takes a RefPtr first.
std::vector<ZNFragment*> fragmentsIn(Node* layer) {
  std::vector<ZNFragment*> found;
  for (const auto& child : layer->getChildren()) {
    if (auto* fragment = dynamic_cast<ZNFragment*>(child.get())) found.push_back(fragment);
  }
  return found;
}

std::vector<ZNExplosion*> explosionsIn(Node* layer) {
  std::vector<ZNExplosion*> found;
  for (const auto& child : layer->getChildren()) {
    if (auto* explosion = dynamic_cast<ZNExplosion*>(child.get())) found.push_back(explosion);
  }
  return found;
}

// The word sprites: plain sprites of the effects layer.
std::vector<std::string> wordsIn(Node* layer) {
  std::vector<std::string> found;
  for (const auto& child : layer->getChildren()) {
    if (dynamic_cast<ZNExplosion*>(child.get()) || dynamic_cast<ZNFragment*>(child.get())) continue;
    // Just the direct children are searched, so the picture sprite inside an explosion does not
    // count as a word.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get())) found.push_back(sprite->getTexture()->path());
  }
  return found;
}

// ZNExplosionTest.cpp has a struct of the same name; the unnamed namespaces keep the two apart
// when they are linked into one program.
struct ExplosionCase {
  const char* name;
  ZNExplosion::Type type;
  bool withFragments;
  std::size_t fragments;
  std::set<std::string> words;  // the word is one of these; empty: no word
  bool shakes;
};

class LevelExplosionTest : public LevelFixture, public testing::WithParamInterface<ExplosionCase> {};

TEST_P(LevelExplosionTest, ThrowsItsFanItsWordAndShakesWhenBig) {
  const ExplosionCase& c = GetParam();
  ZNLevel* level = buildLevel(Size(1200, 700));
  ASSERT_NE(level, nullptr);
  // Lets the level's first frame, which also starts the intro, pass before the explosion. The
  // intro words go to the projectile layer and so do not disturb the word count.
  frame();
  const Vec2 at(600, 300);
  level->addExplosion(c.type, at, c.withFragments, 0.5f);
  Node* effects = level->effectsLayer();

  const std::vector<ZNExplosion*> explosions = explosionsIn(effects);
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_EQ(explosions[0]->getType(), c.type);
  // The explosion takes both the scale asked for and the level scale. The fragments below take the
  // level scale alone.
  EXPECT_NEAR(explosions[0]->getScale(), 0.5f * level->levelScale(), 1e-5f);
  EXPECT_EQ(explosions[0]->getPosition(), at);

  const std::vector<std::string> words = wordsIn(effects);
  if (c.words.empty()) {
    EXPECT_TRUE(words.empty());
  } else {
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(c.words.count(words[0]), 1u) << words[0];
  }
  // Any shake counts as one running action on the layer, whatever its number of moves.
  EXPECT_EQ(level->shakeLayer()->numberOfRunningActions(), c.shakes ? 1 : 0);

  const std::vector<ZNFragment*> fragments = fragmentsIn(effects);
  ASSERT_EQ(fragments.size(), c.fragments);
  // The fragments are already children here, but their bodies are created in this frame.
  frame();
  const std::vector<float> angles = ZNLevel::fragmentAngles(c.type);
  const float H = 700;
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    ASSERT_NE(fragments[i]->getBody(), nullptr);
    EXPECT_NEAR(fragments[i]->getScale(), level->levelScale(), 1e-5f);
    // The body was made after this frame's step: its velocity is the speed it was given.
    const b2Vec2 v = (1 / ZNLevel::PIXELS_TO_METERS) * fragments[i]->getBody()->GetLinearVelocity();
    // Fragment i must fly along angle i, so the fragments have to be added in the order that
    // fragmentAngles lists them.
    EXPECT_NEAR(std::atan2(v.y, v.x) * 180 / kPi, angles[i], 1e-3f);
    // Speeds scale with the screen height: at 700 points they lie between 175 and 301 points per
    // second.
    EXPECT_GE(v.Length(), 0.25f * H - 1e-2f);
    EXPECT_LE(v.Length(), 0.43f * H + 1e-2f);
  }
}

const std::set<std::string> kMediumWords = {"level/explosion/word_boom.png", "level/explosion/crack.png",
                                            "level/explosion/smash.png"};
const std::set<std::string> kBigWord = {"level/explosion/word_badabum.png"};

// LARGE_AIR is run with debris switched off, which shows that the word and the shake do not depend
// on the fragments.
INSTANTIATE_TEST_SUITE_P(
    Types, LevelExplosionTest,
    testing::Values(ExplosionCase{"small", ZNExplosion::SMALL, true, 0, {}, false},
                    ExplosionCase{"medium", ZNExplosion::MEDIUM, true, 4, kMediumWords, false},
                    ExplosionCase{"large", ZNExplosion::LARGE, true, 10, kBigWord, true},
                    ExplosionCase{"largeAirNoDebris", ZNExplosion::LARGE_AIR, false, 0, kBigWord, true},
                    ExplosionCase{"star", ZNExplosion::STAR, true, 4, {}, false},
                    ExplosionCase{"base", ZNExplosion::BASE, true, 4, {}, false}),
    [](const testing::TestParamInfo<ExplosionCase>& p) { return p.param.name; });

TEST_F(LevelFixture, MediumExplosionsPickEachOfTheirWords) {
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  srand48(7);
  // No frame runs in between, so all thirty words are still in the layer when they are collected.
  // With the fixed seed the outcome is repeatable.
  for (int i = 0; i < 30; ++i) level->addExplosion(ZNExplosion::MEDIUM, Vec2(100, 100), false, 1);
  const std::vector<std::string> words = wordsIn(level->effectsLayer());
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()), kMediumWords);
}

TEST_F(LevelFixture, AFragmentQueuedTwiceIsRemovedOnce) {
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  level->addExplosion(ZNExplosion::MEDIUM, Vec2(300, 300), true, 1);
  // Gives the four fragments their bodies, so that the removal has something to destroy in the
  // world.
  frame();
  std::vector<ZNFragment*> fragments = fragmentsIn(level->effectsLayer());
  ASSERT_EQ(fragments.size(), 4u);
  // The reference keeps the fragment alive after the level drops it, so its parent and body can
  // still be checked.
  engine::RefPtr<ZNFragment> gone = fragments[1];

  level->removeFragment(gone);
  level->removeFragment(gone);
  // The second call must not add a second entry, or the frame would process the same fragment
  // twice.
  EXPECT_EQ(level->fragmentsWaitingForRemoval(), 1u);
  frame();
  EXPECT_EQ(level->fragmentsWaitingForRemoval(), 0u);
  EXPECT_EQ(gone->getParent(), nullptr);
  EXPECT_EQ(gone->getBody(), nullptr);
  EXPECT_EQ(fragmentsIn(level->effectsLayer()).size(), 3u);
  // One of the four debris bodies is gone and the other three remain beside the level's own.
  EXPECT_EQ(level->world()->GetBodyCount(), kStandingBodies + 3);
}

TEST_F(LevelFixture, DebrisFallsAndIsGoneWithItsBodiesAfterItsLife) {
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  level->addExplosion(ZNExplosion::LARGE, Vec2(500, 300), true, 1);
  // The first frame creates the bodies after its physics step; the second is the first one to move
  // them.
  frame(2);
  std::vector<ZNFragment*> fragments = fragmentsIn(level->effectsLayer());
  ASSERT_EQ(fragments.size(), 10u);
  engine::RefPtr<ZNFragment> watched = fragments[0];
  const float risingSpeed = watched->getBody()->GetLinearVelocity().y;
  play(0.5f);
  EXPECT_LT(watched->getBody()->GetLinearVelocity().y, risingSpeed);  // gravity bends the path
  // Together with the half second above this goes well past the lifetime, leaving room for the
  // frames that queue and remove the fragments.
  play(ZNFragment::LIFETIME);
  EXPECT_TRUE(fragmentsIn(level->effectsLayer()).empty());
  EXPECT_EQ(level->world()->GetBodyCount(), kStandingBodies);
}

// The reach is a fraction, so the limit differs per axis. On the 1000 by 500 screen the ordinary
// shake may go 10 points sideways and 5 up or down; armageddon may go 15 and 7.5.
struct ShakeCase {
  const char* name;
  ZNLevel::ShakeType type;
  float reach;  // of the screen's width and height
  int moves;
};

class LevelShakeTest : public LevelFixture, public testing::WithParamInterface<ShakeCase> {};

TEST_P(LevelShakeTest, MovesWithinItsReachAndComesBack) {
  const ShakeCase& c = GetParam();
  const float W = 1000, H = 500;
  ZNLevel* level = buildLevel(Size(W, H));
  ASSERT_NE(level, nullptr);
  Node* shaken = level->shakeLayer();
  level->shake(c.type);
  bool moved = false;
  // A move of 0.03 s takes two frames of 1/60 s.
  const int frames = 2 * (c.moves + 1) + 4;
  // For 10 moves this is 2 * 11 + 4 = 26 frames and for 60 moves 126: one extra move is allowed
  // for the return and four frames are spare. A shake that lasts longer fails the checks after the
  // loop.
  for (int i = 0; i < frames; ++i) {
    frame();
    const Vec2 p = shaken->getPosition();
    moved = moved || p != Vec2(0, 0);
    EXPECT_LE(std::fabs(p.x), c.reach * W + 1e-3f);
    EXPECT_LE(std::fabs(p.y), c.reach * H + 1e-3f);
  }
  EXPECT_TRUE(moved);
  // The comparison is exact, because a small leftover would shift the whole battle and add up over
  // many shakes.
  EXPECT_EQ(shaken->getPosition(), Vec2(0, 0));
  EXPECT_EQ(shaken->numberOfRunningActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Types, LevelShakeTest,
                         testing::Values(ShakeCase{"ordinary", ZNLevel::SHAKE_DEFAULT, 0.01f, 10},
                                         ShakeCase{"armageddon", ZNLevel::SHAKE_ARMAGEDDON, 0.015f, 60}),
                         [](const testing::TestParamInfo<ShakeCase>& p) { return p.param.name; });

TEST_F(LevelFixture, ShakesAddUpAndStopShakeEndsThemAll) {
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  level->shake(ZNLevel::SHAKE_DEFAULT);
  level->shake(ZNLevel::SHAKE_ARMAGEDDON);
  // Lets both shakes run for a few frames, so that stopShake has a displaced layer to deal with.
  frame(3);
  EXPECT_EQ(level->shakeLayer()->numberOfRunningActions(), 2);
  level->stopShake();
  EXPECT_EQ(level->shakeLayer()->numberOfRunningActions(), 0);
  // Ending the actions in the middle of a move would leave the layer where it was, so stopShake
  // must also put it back at the origin.
  EXPECT_EQ(level->shakeLayer()->getPosition(), Vec2(0, 0));
}

}  // namespace
