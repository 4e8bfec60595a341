// The level's frame: its parts in their fixed order, the level clock, pausing over the registered
// level objects, and the intro words.

#include "LevelFixture.h"

#include "battle/ZNClouds.h"
#include "battle/ZNLevelObject.h"
#include "battle/ZNSky.h"
#include "engine/resources/Texture2D.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Step = ZNLevel::UpdateStep;
using engine::Size;
using engine::Vec2;

namespace {

// The tests run a level frame by frame and watch it through its update observer, its clock, its
// registered objects and its intro words. recordSteps installs an observer, lets the caller's
// function run the frames and returns the steps in the order they were reported. Most tests follow
// one pattern: build a level, let it play, pause it, let time pass and check what stood still.
// Objects that may leave the level meanwhile are held in a RefPtr.
std::vector<Step> recordSteps(ZNLevel* level, const std::function<void()>& run) {
  std::vector<Step> steps;
  level->setUpdateObserver([&](Step step) { steps.push_back(step); });
  run();
  // The observer writes into the local vector by reference, so it must be removed before the
  // function returns; a later frame would otherwise write to a dead object.
  level->setUpdateObserver(nullptr);
  return steps;
}

TEST_F(LevelFixture, UpdateRunsItsPartsInTheFixedOrder) {
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  // Physics runs before the copy from bodies to nodes, so nodes show this frame's positions.
  // Fragments are created and removed last, when the step and the copy are done with the list of
  // bodies.
  const std::vector<Step> every = {Step::Clock,       Step::Physics, Step::LoseTimer,
                                   Step::BodiesToNodes, Step::Actors,  Step::Aiming,
                                   Step::Projectiles,   Step::CreateFragments, Step::RemoveFragments};
  std::vector<Step> first = every;
  // The intro comes before the other parts, and in the first frame alone.
  first.insert(first.begin(), Step::Intro);
  EXPECT_EQ(recordSteps(level, [&] { frame(); }), first);
  EXPECT_EQ(recordSteps(level, [&] { frame(); }), every);
}

TEST_F(LevelFixture, APausedLevelStartsOnlyItsIntro) {
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  // The pause comes before the first frame, so the intro has not started yet.
  level->pause();
  EXPECT_EQ(recordSteps(level, [&] { frame(); }), std::vector<Step>{Step::Intro});
  EXPECT_NE(level->introWord1(), nullptr);
  // The intro has started once and everything else is held back, so the second paused frame
  // reports no step at all.
  EXPECT_TRUE(recordSteps(level, [&] { frame(); }).empty());
}

// Fragments get their bodies after the step and the node copy, so a new fragment does not move in
// the frame it was given a body; from the next frame on its node follows its body.
TEST_F(LevelFixture, NewFragmentsGetBodiesAtTheEndOfTheUpdateAndFollowThemAfterwards) {
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  const Vec2 at(400, 300);
  level->addExplosion(ZNExplosion::MEDIUM, at, true, 1);
  // addExplosion queues the four fragments; their bodies come with the frame below.
  ASSERT_EQ(level->fragmentsWaitingForBodies(), 4u);
  frame();
  EXPECT_EQ(level->fragmentsWaitingForBodies(), 0u);
  EXPECT_EQ(level->world()->GetBodyCount(), kStandingBodies + 4);
  for (b2Body* body = level->world()->GetBodyList(); body; body = body->GetNext()) {
    auto* node = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
    // The level's own static bodies carry a null pointer. The others store a Node pointer, which
    // is what the cast above expects.
    if (!node) continue;
    EXPECT_EQ(node->getPosition(), at);
  }
  frame();
  for (b2Body* body = level->world()->GetBodyList(); body; body = body->GetNext()) {
    auto* node = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
    if (!node) continue;
    // The second frame is the first whose step and copy both include the new bodies.
    EXPECT_NE(node->getPosition(), at);
    EXPECT_NEAR(node->getPositionX(), body->GetPosition().x * 32, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), body->GetPosition().y * 32, 1e-3f);
  }
}

// Frames last 1/60 s and seconds are cut down, not rounded: 150 frames are 2.5 s and read as 2.
// The paused frames may be any number, here up to a full minute, and must add nothing.
struct ClockCase {
  const char* name;
  int playedFrames;
  int pausedFrames;
  int seconds;
};

class LevelClockTest : public LevelFixture, public testing::WithParamInterface<ClockCase> {};

TEST_P(LevelClockTest, CountsOnlyUnpausedPlay) {
  const ClockCase& c = GetParam();
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  frame();  // the director's first frame may have no time of its own
  const float start = level->levelTime();
  // A small start matters for the whole-second check below: 90 frames plus one or two more are
  // still about 1.5 s, far from the next second.
  ASSERT_LT(start, 2 * kFrame);
  // The play is split around the pause, so time before and after it has to add up.
  frame(c.playedFrames / 2);
  level->pause();
  frame(c.pausedFrames);
  level->resume();
  // Subtracting the first half instead of halving again keeps the total right for an odd number of
  // frames.
  frame(c.playedFrames - c.playedFrames / 2);
  EXPECT_EQ(level->levelClockSeconds(), c.seconds);
  EXPECT_NEAR(level->levelTime() - start, c.playedFrames * kFrame, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Clock, LevelClockTest,
                         testing::Values(ClockCase{"halfSecond", 30, 0, 0},
                                         ClockCase{"twoAndAHalf", 150, 0, 2},
                                         ClockCase{"pausedMinuteIgnored", 90, 3600, 1}),
                         [](const testing::TestParamInfo<ClockCase>& p) { return p.param.name; });

// A pausable object that counts how often the level reached it; it can take another object down
// while it pauses.
class CountingObject : public ZNLevelObject {
 public:
  void pause() override {
    // The base class sets the paused flag that the test reads, so it runs before the counting and
    // before the victim is destroyed.
    ZNLevelObject::pause();
    ++pauses;
    // Goes through a pointer to the test's own unique_ptr, so that variable becomes null and the
    // test can see that the object is gone.
    if (victim) victim->reset();
  }
  void resume() override {
    ZNLevelObject::resume();
    ++resumes;
  }
  int pauses = 0;
  int resumes = 0;
  std::unique_ptr<CountingObject>* victim = nullptr;
};

TEST_F(LevelFixture, PauseAndResumeReachEveryRegisteredObject) {
  startGame(Size(1024, 600));
  // No level exists yet when this object is made, so it must never be reached by the level built
  // afterwards.
  CountingObject madeBeforeTheLevel;
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  // Objects register by being constructed while the level exists; no call here adds them to it.
  CountingObject first;
  auto second = std::make_unique<CountingObject>();
  auto third = std::make_unique<CountingObject>();
  // The first object destroys the third during the walk. The level must neither call the dead
  // object nor lose its place in the list.
  first.victim = &third;  // destroyed while the level walks its list

  level->pause();
  EXPECT_TRUE(level->isLevelPaused());
  EXPECT_TRUE(first.isLevelObjectPaused());
  EXPECT_TRUE(second->isLevelObjectPaused());
  EXPECT_EQ(third, nullptr);
  EXPECT_EQ(madeBeforeTheLevel.pauses, 0);

  // Destroying a paused object must take it off the list too, or the resume below would call freed
  // memory.
  second.reset();
  level->resume();
  EXPECT_FALSE(level->isLevelPaused());
  EXPECT_FALSE(first.isLevelObjectPaused());
  // Exactly one call: changing the list during the pause must not leave a second entry for this
  // object.
  EXPECT_EQ(first.resumes, 1);
  EXPECT_EQ(madeBeforeTheLevel.resumes, 0);
}

TEST_F(LevelFixture, PausingStopsTheSkyAndTheClouds) {
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  frame();
  const float L = level->levelScale();
  const float skyY = level->sky()->getTiles().at(0)->getPositionY();
  const float cloudX = level->clouds()->getClouds().at(0)->getPositionX();
  frame();
  // One frame moves the sky tile down and the cloud to the right by one point at level scale,
  // hence L.
  EXPECT_NEAR(level->sky()->getTiles().at(0)->getPositionY(), skyY - L, 1e-3f);
  EXPECT_NEAR(level->clouds()->getClouds().at(0)->getPositionX(), cloudX + L, 1e-3f);
  level->pause();
  // Ten frames pass and the expected positions below are the same as before the pause.
  frame(10);
  EXPECT_NEAR(level->sky()->getTiles().at(0)->getPositionY(), skyY - L, 1e-3f);
  EXPECT_NEAR(level->clouds()->getClouds().at(0)->getPositionX(), cloudX + L, 1e-3f);
}

struct IntroCase {
  const char* name;
  bool returningPlayer;  // tutorial step 0 done
  const char* first;
  const char* second;
};

class LevelIntroTest : public LevelFixture, public testing::WithParamInterface<IntroCase> {};

// Needs a sprite with a texture; the test asserts that both words exist before calling it.
std::string picture(const engine::Sprite* sprite) { return sprite->getTexture()->path(); }

TEST_P(LevelIntroTest, WordsGrowInAndLeaveOnTime) {
  const IntroCase& c = GetParam();
  startGame(Size(1000, 600));
  // The choice of words depends on this flag, so it is set after the game starts and before the
  // level is built.
  ZNPlayerInfo::instance()->setTutorialStep(0, c.returningPlayer);
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  const float L = level->levelScale();
  frame();
  // The level gives up each word when its time is over, and these references keep the sprites
  // readable after that.
  engine::RefPtr<engine::Sprite> first = level->introWord1();
  engine::RefPtr<engine::Sprite> second = level->introWord2();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(picture(first), c.first);
  EXPECT_EQ(picture(second), c.second);
  EXPECT_EQ(first->getParent(), level->projectileLayer());
  // Centred across the width and at 0.7 of the height: 0.7 * 600 = 420.
  EXPECT_EQ(first->getPosition(), Vec2(500, 420));
  EXPECT_EQ(first->getOpacity(), 0);
  // The word starts at a tenth of its final size, which is the level scale, and fully transparent.
  EXPECT_NEAR(first->getScale(), 0.1f * L, 1e-5f);

  play(1.5f);
  EXPECT_EQ(first->getOpacity(), 255);
  EXPECT_NEAR(first->getScale(), L, 1e-4f);
  // The second word exists from the first frame on but must stay invisible while the first one is
  // shown.
  EXPECT_EQ(second->getOpacity(), 0);
  play(2.4f);  // 3.9 s: word 1 left at 3.6 s, word 2 is in since 3.8 s
  EXPECT_EQ(level->introWord1(), nullptr);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getOpacity(), 255);
  EXPECT_NEAR(second->getScale(), L, 1e-4f);
  play(2.3f);  // 6.2 s
  EXPECT_EQ(level->introWord2(), nullptr);
  EXPECT_EQ(second->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Intro, LevelIntroTest,
                         testing::Values(IntroCase{"returning", true, "intro/ready.png", "intro/go.png"},
                                         IntroCase{"newPlayer", false, "intro/survive_as_long.png",
                                                   "intro/as_you_can.png"}),
                         [](const testing::TestParamInfo<IntroCase>& p) { return p.param.name; });

TEST_F(LevelFixture, PausingDuringTheIntroFreezesTheWords) {
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  play(1.1f);
  engine::RefPtr<engine::Sprite> first = level->introWord1();
  ASSERT_TRUE(first);
  level->pause();
  const float scale = first->getScale();
  const int opacity = first->getOpacity();
  // Five paused seconds would carry the first word past its end at 3.6 s if the pause did not hold
  // its animation.
  play(5);
  EXPECT_EQ(level->introWord1(), first.get());
  EXPECT_EQ(first->getScale(), scale);
  EXPECT_EQ(first->getOpacity(), opacity);
  level->resume();
  // Played time is now 1.1 + 2.6 = 3.7 s, just past 3.6 s. An animation that started over on
  // resume would still be showing the word.
  play(2.6f);
  EXPECT_EQ(level->introWord1(), nullptr);
}

}  // namespace
