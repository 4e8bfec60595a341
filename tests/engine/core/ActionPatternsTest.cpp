// Action compositions as game objects build them: walk loops whose check replaces the loop, deaths
// that remove the dying node from a child's callback, countdowns, frame animations that restore the
// still picture, and pausing that stays on the node it was asked of.

#include "support/EngineTest.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class ActionPatternsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    still = makeTexture(8, 8);
    walk1 = makeTexture(8, 8);
    walk2 = makeTexture(8, 8);
    sprite = Sprite::createWithTexture(still);
    scene->addChild(sprite);
  }
  void TearDown() override {
    still = walk1 = walk2 = nullptr;
    EngineTest::TearDown();
  }
  Animation* walk(bool restore = false) {
    Animation* animation = Animation::createWithSpriteFrames({SpriteFrame::create(walk1), SpriteFrame::create(walk2)}, 0.1f);
    animation->setRestoreOriginalFrame(restore);
    return animation;
  }

  RefPtr<Texture2D> still, walk1, walk2;
  Sprite* sprite = nullptr;
};

// A walker runs forever (walk animation, distance check); the check that finds the target stops the
// sprite's actions and starts the attack on the same sprite, from inside the loop's own callback.
TEST_F(ActionPatternsTest, ALoopsCheckMayStopTheLoopAndStartTheNextStateOnTheSameSprite) {
  int checks = 0, attacks = 0;
  sprite->runAction(RepeatForever::create(Sequence::create(Animate::create(walk()), CallFunc::create([&] {
    if (++checks < 3) return;
    sprite->stopAllActions();
    sprite->runAction(Sequence::create(DelayTime::create(0.1f), Animate::create(walk(true)),
                                       CallFunc::create([&] { ++attacks; })));
  }))));
  tick(36);  // three walk cycles of 0.2 s
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(sprite->numberOfRunningActions(), 1) << "the loop is gone, the attack runs";
  tick(36);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(attacks, 1);
  EXPECT_EQ(sprite->getTexture(), walk2.get()) << "the attack restored the last walk frame it found";
  EXPECT_EQ(sprite->numberOfRunningActions(), 0);
}

// "Stop that repeating check": the check stops its own loop by tag; the animation beside it goes on.
TEST_F(ActionPatternsTest, ALoopMayStopItselfByTagWhileAnotherLoopOnTheSpriteGoesOn) {
  constexpr int kCheckTag = 5;
  int checks = 0;
  sprite->runAction(RepeatForever::create(Animate::create(walk())));
  Action* check = sprite->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] {
    if (++checks == 2) sprite->stopActionByTag(kCheckTag);
  }))));
  check->setTag(kCheckTag);
  tick(60);
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(sprite->getActionByTag(kCheckTag), nullptr);
  EXPECT_EQ(sprite->numberOfRunningActions(), 1);
  tick(6);
  EXPECT_EQ(sprite->getTexture(), walk2.get()) << "the walk loop still turns";
}

// A robot dies: its node shakes while its picture (a child) tints, and the picture's sequence ends
// by removing the robot from the scene. Nothing else owns the robot, so it dies inside that callback.
TEST_F(ActionPatternsTest, AChildsCallbackMayRemoveItsDyingParent) {
  struct Robot : Node {
    ~Robot() override { *destroyed = true; }
    bool* destroyed = nullptr;
  };
  bool destroyed = false;
  auto* robot = new Robot();
  robot->destroyed = &destroyed;
  robot->autorelease();
  scene->addChild(robot);
  Sprite* picture = Sprite::createWithTexture(still);
  robot->addChild(picture);
  robot->scheduleUpdate();
  std::vector<FiniteTimeAction*> shake;
  for (int i = 0; i < 10; ++i) shake.push_back(MoveTo::create(0.025f, Vec2(float(i % 2), 0)));
  robot->runAction(Sequence::create(shake));
  picture->runAction(Sequence::create(TintTo::create(0.1f, 224, 215, 186),
                                      CallFunc::create([robot] { robot->removeFromParent(); }),
                                      CallFunc::create([&destroyed] { destroyed = false; })));
  tick(6);
  EXPECT_TRUE(destroyed) << "the calls after the removal did not run: removal stopped the sequence";
  EXPECT_EQ(scene->getChildrenCount(), 1u) << "only the fixture's sprite is left";
}

// The rebuild offer: five one-second ticks; the last one slides the window out and removes it.
TEST_F(ActionPatternsTest, ACountdownOfRepeatedSecondsTicksOnTheSecondAndMayEndItsNode) {
  RefPtr<Node> window = Node::create();
  scene->addChild(window);
  std::vector<int> tickFrames;
  int frameNumber = 0;
  window->runAction(Repeat::create(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] {
    tickFrames.push_back(frameNumber);
    if (tickFrames.size() == 5) {
      window->runAction(Sequence::create(EaseIn::create(MoveTo::create(0.25f, Vec2(0, 500)), 3), RemoveSelf::create()));
    }
  })), 5));
  for (frameNumber = 1; frameNumber <= 320; ++frameNumber) tick();
  EXPECT_EQ(tickFrames, (std::vector<int>{60, 120, 180, 240, 300}));
  EXPECT_EQ(window->getParent(), nullptr) << "the window slid out and removed itself";
  EXPECT_EQ(window->getPositionY(), 500);
}

// A window that is refused never enters the scene, but its init already started its countdown and
// its buttons' animations; cleanup() lets the action manager go of it.
TEST_F(ActionPatternsTest, ARefusedNodeThatStartedActionsIsFreedByCleanup) {
  long before = Ref::liveCount();
  {
    RefPtr<Node> window = Node::create();
    Sprite* button = Sprite::createWithTexture(still);
    window->addChild(button);
    button->runAction(RepeatForever::create(Animate::create(walk())));
    window->runAction(Repeat::create(Sequence::create(DelayTime::create(1.0f), CallFunc::create([] {})), 5));
    tick();
    EXPECT_GT(Ref::liveCount(), before);
    window->cleanup();
  }
  tick();
  EXPECT_EQ(Ref::liveCount(), before);
}

// A warning light fades in, waits and fades out, and in parallel calls at once into the game.
TEST_F(ActionPatternsTest, ACallbackBesideALongBranchOfASpawnRunsOnTheFirstStep) {
  int calls = 0;
  sprite->setOpacity(0);
  sprite->runAction(Spawn::create(Sequence::create(FadeIn::create(0.5f), DelayTime::create(0.5f), FadeOut::create(0.5f), RemoveSelf::create()),
                                  CallFunc::create([&] { ++calls; })));
  tick();
  EXPECT_EQ(calls, 1);
  tick(29);
  EXPECT_EQ(sprite->getOpacity(), 255);
  tick(60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u) << "the light removed itself";
}

TEST_F(ActionPatternsTest, AnAnimationThatRestoresShowsTheStillPictureBetweenRoundsOfALoop) {
  std::vector<Texture2D*> seenByCheck;
  sprite->runAction(RepeatForever::create(Sequence::create(Animate::create(walk(true)), DelayTime::create(0.1f),
                                                           CallFunc::create([&] { seenByCheck.push_back(sprite->getTexture()); }))));
  tick(6);
  EXPECT_EQ(sprite->getTexture(), walk2.get());
  tick(6);
  EXPECT_EQ(sprite->getTexture(), still.get()) << "restored as soon as the animation ended";
  tick(6);
  EXPECT_EQ(sprite->getTexture(), walk1.get()) << "the next round started";
  EXPECT_EQ(seenByCheck, std::vector<Texture2D*>{still.get()});
}

// Objects pause the nodes they name; children keep running unless paused themselves. A node moved to
// another layer (taken out and added back) loses its actions but keeps its pause.
TEST_F(ActionPatternsTest, PauseStaysOnTheNodeItWasAskedOfAndSurvivesAMoveToAnotherLayer) {
  Node* panel = Node::create();
  scene->addChild(panel);
  RefPtr<Sprite> button = Sprite::createWithTexture(still);
  panel->addChild(button);
  panel->runAction(MoveBy::create(0.5f, Vec2(0, -30)));
  button->runAction(RepeatForever::create(Animate::create(walk())));
  button->pause();
  tick(30);
  EXPECT_EQ(panel->getPositionY(), -30) << "the panel slides while its button is paused";
  EXPECT_EQ(button->getTexture(), walk1.get());

  panel->pause();
  Sprite* late = Sprite::createWithTexture(still);
  panel->addChild(late);
  late->runAction(Animate::create(walk()));
  tick(6);
  EXPECT_EQ(late->getTexture(), walk2.get()) << "a child added to a paused node runs";

  Node* overlay = Node::create();
  scene->addChild(overlay);
  button->removeFromParent();
  overlay->addChild(button);
  EXPECT_EQ(button->numberOfRunningActions(), 0) << "taking a node out stops its actions";
  EXPECT_TRUE(button->isPaused());
  button->runAction(Animate::create(walk()));
  tick(6);
  EXPECT_EQ(button->getTexture(), walk1.get());
  button->resume();
  tick(6);
  EXPECT_EQ(button->getTexture(), walk2.get());
}

}  // namespace
