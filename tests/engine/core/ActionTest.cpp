// Action timing with a fixed frame step, compound actions, eases, stopping and pausing.

#include "support/EngineTest.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Animation.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Time is counted in ticks: 60 default ticks make one second, so an action of 0.5 s takes 30 of
// them. A second argument to tick sets a coarser step in seconds, used where a frame has to
// overshoot the end of an action.
class ActionTest : public testing_support::EngineTest {
 protected:
  // The node joins the running scene before any action starts, because actions advance only there.
  // The caller gets a borrowed pointer that is good until the node leaves the scene.
  Node* addNode() {
    Node* node = Node::create();
    scene->addChild(node);
    return node;
  }
};

TEST_F(ActionTest, SequenceOfDelayMoveAndCallbackFiresOnTheRightFrames) {
  Node* node = addNode();
  int firedOnFrame = 0;
  int frameNumber = 0;
  // The callback reads the loop counter by reference, so it stores the frame being ticked when it
  // fires; 0 keeps the meaning of not fired yet.
  node->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2(100, 0)),
                                   CallFunc::create([&] { firedOnFrame = frameNumber; })));
  // The counter leaves this loop at 31, and the later loops carry on from there without setting it
  // again.
  for (frameNumber = 1; frameNumber <= 30; ++frameNumber) tick();
  EXPECT_NEAR(node->getPositionX(), 0, 0.01) << "the move starts only when the delay is over";
  // Frames 31 to 45 give the move 15 of its 30 frames, hence half of the distance.
  for (; frameNumber <= 45; ++frameNumber) tick();
  EXPECT_NEAR(node->getPositionX(), 50, 0.01);
  for (; frameNumber <= 59; ++frameNumber) tick();
  EXPECT_EQ(firedOnFrame, 0);
  // The last loop left the counter at 60, so this single tick is frame 60, where 0.5 s of delay
  // and 0.5 s of move are both used up and the callback follows in the same tick.
  tick();
  EXPECT_EQ(firedOnFrame, 60);
  // Compared exactly: a finished move has to land on its target and not merely close to it.
  EXPECT_EQ(node->getPositionX(), 100);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, SequencePassesLeftoverTimeToTheNextAction) {
  Node* node = addNode();
  node->runAction(Sequence::create(DelayTime::create(0.3f), MoveBy::create(0.5f, Vec2(100, 0))));
  tick(2, 0.2f);  // 0.4 s: the move has had 0.1 s of its 0.5 s
  EXPECT_NEAR(node->getPositionX(), 20, 0.01);
  // The total is now 0.8 s, just what the delay and the move need. Had the 0.1 s left over from
  // the delay been dropped, the move would have had only 0.4 s and stand at 80.
  tick(2, 0.2f);
  EXPECT_EQ(node->getPositionX(), 100);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, LongChainOfShortActionsDoesNotDrift) {
  Node* node = addNode();
  std::vector<FiniteTimeAction*> steps;
  // Each delay is six frames long. If each one lost a frame to rounding, ten of them would push
  // the callback from frame 60 towards frame 70.
  for (int i = 0; i < 10; ++i) steps.push_back(DelayTime::create(0.1f));
  int frameNumber = 0, firedOnFrame = 0;
  steps.push_back(CallFunc::create([&] { firedOnFrame = frameNumber; }));
  node->runAction(Sequence::create(steps));
  // One frame more than needed is run, so a callback that comes one frame late is recorded as 61.
  for (frameNumber = 1; frameNumber <= 61; ++frameNumber) tick();
  EXPECT_EQ(firedOnFrame, 60);
}

TEST_F(ActionTest, OneLongFrameRunsEveryInstantActionWhoseTurnHasCome) {
  Node* node = addNode();
  std::vector<int> order;
  node->runAction(Sequence::create(CallFunc::create([&] { order.push_back(1); }), DelayTime::create(0.1f),
                                   CallFunc::create([&] { order.push_back(2); }), DelayTime::create(0.1f),
                                   CallFunc::create([&] { order.push_back(3); }), DelayTime::create(1.0f),
                                   CallFunc::create([&] { order.push_back(4); })));
  // The delays end at 0.1 s and 0.2 s, so one tick of 0.25 s makes three callbacks due, in order.
  // The fourth waits until 1.2 s.
  tick(1, 0.25f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
  Node* node = addNode();
  node->runAction(Spawn::create(MoveTo::create(1.0f, Vec2(60, 0)), FadeTo::create(0.5f, 0)));
  // After 0.5 s the fade is over and the move is half way. The spawn counts as one running action
  // and stays until its longest child ends.
  tick(30);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_NEAR(node->getPositionX(), 30, 0.01);
  EXPECT_EQ(node->numberOfRunningActions(), 1);
  tick(30);
  EXPECT_EQ(node->getPositionX(), 60);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, RepeatForeverCarriesOvershootIntoTheNextRound) {
  Node* node = addNode();
  int count = 0;
  node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++count; }))));
  // 0.1 s frames: rounds end at 0.3 (0.05 over), 0.5, 0.8 (0.05 over), 1.0. Without the carried
  // overshoot the fourth round would end only at 1.2 s.
  tick(10, 0.1f);
  EXPECT_EQ(count, 4);
  // The fourth round ended exactly at 1.0 s with nothing to carry, so another second adds four
  // rounds of 0.25 s.
  tick(60);
  EXPECT_EQ(count, 8);
}

TEST_F(ActionTest, RepeatRunsTheGivenNumberOfRounds) {
  Node* node = addNode();
  int count = 0;
  // MoveBy is relative, so each round starts where the one before it ended: 10, 20, 30. A round
  // takes six ticks, and the callback closes it in the same tick as the move.
  node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++count; })), 3));
  tick(12);
  EXPECT_EQ(count, 2);
  EXPECT_NEAR(node->getPositionX(), 20, 0.01);
  // Far more time than the third round needs, to show that the count and the position stop at
  // three rounds.
  tick(60);
  EXPECT_EQ(count, 3);
  EXPECT_NEAR(node->getPositionX(), 30, 0.01);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

// One row of the ease table. The factories differ in their arguments, so each is wrapped in a
// function that takes just the inner action.
struct EaseCase {
  const char* name;
  std::function<ActionInterval*(ActionInterval*)> wrap;
  // Eased progress when half of the time has passed, as a fraction of the distance. Back eases
  // leave the range 0 to 1.
  float valueAtHalf;
};

TEST_F(ActionTest, EaseCurvesAtKnownPoints) {
  // With rate 2 the ease-in gives 0.5 squared, 0.25, and the ease-out the square root of 0.5,
  // 0.70711. The two back curves mirror each other: 1 - (-0.08770) = 1.08770.
  const EaseCase cases[] = {
      {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.25f},
      {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.70711f},
      {"EaseInOut 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.5f},
      {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.08770f},
      {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.08770f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh node for each row, so every move starts from x = 0.
    Node* node = addNode();
    node->runAction(c.wrap(MoveTo::create(1.0f, Vec2(100, 0))));
    tick(1, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 100 * c.valueAtHalf, 0.01);
    tick(1, 0.5f);
    // Whatever the curve did on the way, it has to settle on the target.
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
  }
  Node* node = addNode();
  // At half time an ease-in-out gives 0.5 just as a straight line does, so the quarter points are
  // needed to see its shape: 0.5 * (2 * 0.25)^2 = 0.125, and by symmetry 0.875 at three quarters.
  node->runAction(EaseInOut::create(MoveTo::create(1.0f, Vec2(100, 0)), 2));
  tick(1, 0.25f);
  EXPECT_NEAR(node->getPositionX(), 12.5, 0.01);
  tick(2, 0.25f);
  EXPECT_NEAR(node->getPositionX(), 87.5, 0.01);
}

TEST_F(ActionTest, EasedSpawnOvershootsWithItsLongestChild) {
  Node* node = addNode();
  node->runAction(EaseBackOut::create(Spawn::create(ScaleTo::create(1.0f, 2), FadeTo::create(0.5f, 0))));
  tick(1, 0.5f);
  // The scale goes from 1 to 2, so an eased progress of 1.0877 gives 1 + 1.0877. The fade is past
  // its own end by then and has to hold 0.
  EXPECT_NEAR(node->getScale(), 2.0877f, 1e-3);
  EXPECT_EQ(node->getOpacity(), 0);
  tick(1, 0.5f);
  EXPECT_NEAR(node->getScale(), 2, 1e-4);
}

// Back eases hand their inner action times below 0 (back-in) and above 1 (back-out). A compound
// inside must still run each zero-length child exactly once, when its turn comes, and must not
// finish early on an overshoot; the tweens inside still see the overshoot.
struct EasedCompoundCase {
  const char* name;
  // Builds the whole action around the given call, so the test loop can pass in a callback that
  // records frames.
  std::function<ActionInterval*(FiniteTimeAction* call)> make;
  // How often the call has to run over the whole action, one for each round in the repeats.
  int calls;
  int firstCallFrame;  // 0: not checked
  int lastCallFrame;   // 0: not checked
  // Expected x after 30 of 60 frames, outside the range 0 to 100 for both kinds of ease.
  float xAtHalf;
};

TEST_F(ActionTest, EasedCompoundsRunZeroLengthChildrenOnceAndKeepTheOvershoot) {
  // The back curves at half time, -0.08770 and 1.08770, applied to a distance of 100. The repeats
  // cover the same distance as two moves of 50.
  const float backInAtHalf = -8.770f, backOutAtHalf = 108.770f;
  const EasedCompoundCase cases[] = {
      {"back-in sequence, call first",
       [](FiniteTimeAction* call) { return EaseBackIn::create(Sequence::create(call, MoveBy::create(1, Vec2(100, 0)))); },
       1, 1, 1, backInAtHalf},
      {"back-out sequence, call last",
       [](FiniteTimeAction* call) { return EaseBackOut::create(Sequence::create(MoveBy::create(1, Vec2(100, 0)), call)); },
       1, 60, 60, backOutAtHalf},
      {"back-in repeat of call and move",
       [](FiniteTimeAction* call) {
         // The first call is due on frame 1 although the eased time is negative there. The second
         // comes when the eased progress passes one half, a frame that depends on the curve and is
         // left unchecked.
         return EaseBackIn::create(Repeat::create(Sequence::create(call, MoveBy::create(0.5f, Vec2(50, 0))), 2));
       },
       2, 1, 0, backInAtHalf},
      {"back-out repeat of move and call",
       [](FiniteTimeAction* call) {
         // The other way round: the first call falls somewhere on the curve, the second on frame
         // 60. The eased time passes 1 well before that, and the repeat must not take this for its
         // end.
         return EaseBackOut::create(Repeat::create(Sequence::create(MoveBy::create(0.5f, Vec2(50, 0)), call), 2));
       },
       2, 0, 60, backOutAtHalf},
      {"back-in spawn of call and move",
       [](FiniteTimeAction* call) { return EaseBackIn::create(Spawn::create(call, MoveBy::create(1, Vec2(100, 0)))); },
       1, 1, 1, backInAtHalf},
  };
  for (const EasedCompoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = addNode();
    std::vector<int> callFrames;
    int frameNumber = 0;
    // The callback refers to locals of this loop round, so the action has to be over before the
    // round ends; the check for zero running actions confirms it.
    node->runAction(c.make(CallFunc::create([&] { callFrames.push_back(frameNumber); })));
    for (frameNumber = 1; frameNumber <= 30; ++frameNumber) tick();
    EXPECT_NEAR(node->getPositionX(), c.xAtHalf, 0.05);
    for (; frameNumber <= 60; ++frameNumber) tick();
    // This has to stop the test on a mismatch, because front and back below may not be called on
    // an empty vector.
    ASSERT_EQ(static_cast<int>(callFrames.size()), c.calls);
    if (c.firstCallFrame) {
      EXPECT_EQ(callFrames.front(), c.firstCallFrame);
    }
    if (c.lastCallFrame) {
      EXPECT_EQ(callFrames.back(), c.lastCallFrame);
    }
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    node->removeFromParent();
  }
}

TEST_F(ActionTest, StoppingFromInsideACallbackIsImmediate) {
  Node* node = addNode();
  bool laterFired = false;
  // Both callbacks are due in the same tick. The first stops the sequence while it is being
  // stepped, so the sequence must notice this before it moves on to the second.
  node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                   CallFunc::create([&] { laterFired = true; })));
  tick();
  EXPECT_FALSE(laterFired);
  EXPECT_EQ(node->numberOfRunningActions(), 0);

  int rounds = 0;
  Action* forever = nullptr;
  // The callback captures the variable by reference because the action pointer is known only when
  // runAction returns. The 0.1 s delay makes sure that the first call comes after that.
  forever = node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
    if (++rounds == 2) node->stopAction(forever);
  }))));
  // The tag allows a lookup at the end without using the action pointer, which may be dangling
  // once the action has been stopped.
  forever->setTag(7);
  // Time enough for ten rounds, so a count of 2 shows that the stop took hold.
  tick(60);
  EXPECT_EQ(rounds, 2);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
}

TEST_F(ActionTest, CallbackThatRemovesItsOwnNodeIsSafe) {
  Node* node = addNode();
  bool after = false;
  node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { after = true; }), RemoveSelf::create()));
  // An endless second action is still running when the sequence removes the node, so the removal
  // has to drop it as well.
  node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
  // The delay ends on the sixth tick, and the callback and the removal both run in it. From here
  // on the node pointer must not be used; the checks read only the flag and the scene.
  tick(6);
  EXPECT_TRUE(after);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  // The node died with its actions; the fixture's live count proves nothing kept it.
}

TEST_F(ActionTest, PausingFreezesActionsUpdatesAndTimersAndResumeContinues) {
  struct Counter : Node {
    int updates = 0;
    void update(float) override { ++updates; }
  };
  auto* node = new Counter();
  // Gives up the reference that new created, so the scene becomes the one that keeps the node
  // alive.
  node->autorelease();
  scene->addChild(node);
  int timerCalls = 0;
  node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  node->scheduleUpdate();
  // An interval of 0 fires on every frame, so this timer can be compared with the update count one
  // to one.
  node->schedule([&](float) { ++timerCalls; }, 0, "every frame");
  tick(30);
  node->pause();
  // Longer than the rest of the move, so an action that kept running through the pause would be
  // finished by now.
  tick(100);
  EXPECT_NEAR(node->getPositionX(), 30, 0.01);
  EXPECT_EQ(node->updates, 30);
  EXPECT_EQ(timerCalls, 30);
  node->resume();
  // These bring the move to 59 of its 60 frames, so it must still be running; one more tick ends
  // it. Any time counted during the pause would end it earlier.
  tick(29);
  EXPECT_EQ(node->numberOfRunningActions(), 1);
  tick();
  EXPECT_EQ(node->getPositionX(), 60);
  EXPECT_EQ(node->updates, 60);
  EXPECT_EQ(timerCalls, 60);
}

TEST_F(ActionTest, ANodeRunsItsActionsOnlyWhileInTheRunningSceneAndUnpaused) {
  Node* node = Node::create();
  node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
  tick(10);
  EXPECT_EQ(node->getPositionX(), 0) << "not in the running scene yet";
  // Paused before it enters, so that entering the scene has a pause to respect.
  node->pause();
  scene->addChild(node);
  tick(10);
  EXPECT_EQ(node->getPositionX(), 0) << "entering keeps a paused node paused";
  node->resume();
  // Ten of the 30 frames of the move give 10 units. The 20 earlier ticks left no trace, neither as
  // movement nor as saved-up time.
  tick(10);
  EXPECT_NEAR(node->getPositionX(), 10, 0.01);
}

TEST_F(ActionTest, ActionStartedDuringTheActionStepBeginsOnTheNextFrame) {
  Node* node = addNode();
  Node* other = addNode();
  // The move covers one unit a tick, so if it were stepped in the tick that starts it, the other
  // node would already be at 1.
  node->runAction(CallFunc::create([&] { other->runAction(MoveBy::create(0.5f, Vec2(30, 0))); }));
  tick();
  EXPECT_EQ(other->getPositionX(), 0);
  tick(30);
  EXPECT_EQ(other->getPositionX(), 30);
}

TEST_F(ActionTest, AnimateShowsEachFrameForItsDelayAndCanRestoreTheOriginal) {
  // The references keep the textures alive for the whole test, so comparing raw pointers tells
  // reliably which picture is shown.
  RefPtr<Texture2D> a = makeTexture(4, 4), b = makeTexture(4, 4), c = makeTexture(4, 4), still = makeTexture(4, 4);
  Sprite* sprite = Sprite::createWithTexture(still);
  scene->addChild(sprite);
  Animation* animation = Animation::createWithSpriteFrames(
      {SpriteFrame::create(a), SpriteFrame::create(b), SpriteFrame::create(c)}, 0.1f);
  animation->setRestoreOriginalFrame(true);
  sprite->runAction(Animate::create(animation));
  EXPECT_EQ(sprite->getTexture(), a.get()) << "the first frame shows at once";
  // Each picture lasts 0.1 s, six ticks: the second shows from tick 6, the third from tick 12, and
  // tick 18 ends the animation and brings back the original.
  tick(5);
  EXPECT_EQ(sprite->getTexture(), a.get());
  tick(1);
  EXPECT_EQ(sprite->getTexture(), b.get());
  tick(6);
  EXPECT_EQ(sprite->getTexture(), c.get());
  tick(6);
  EXPECT_EQ(sprite->getTexture(), still.get());

  Animation* loop = Animation::createWithSpriteFrames({SpriteFrame::create(a), SpriteFrame::create(b)}, 0.1f);
  // A round lasts 12 ticks, so tick 12 shows the first picture again and tick 18 the second.
  sprite->runAction(RepeatForever::create(Animate::create(loop)));
  tick(12);  // 0.2 s: the second round has begun
  EXPECT_EQ(sprite->getTexture(), a.get());
  tick(6);
  EXPECT_EQ(sprite->getTexture(), b.get());
}

TEST_F(ActionTest, InstantAndTweenActionsSetTheirProperty) {
  Node* node = addNode();
  node->runAction(Sequence::create(Hide::create(), Place::create(Vec2(5, 6)),
                                   Spawn::create(ScaleTo::create(0.5f, 2, 3), RotateTo::create(0.5f, 270),
                                                 TintTo::create(0.5f, 0, 100, 200)),
                                   ScaleBy::create(0.5f, 2), FadeOut::create(0.5f), FadeIn::create(0.5f), Show::create()));
  // The first tick runs both instant actions and still begins the spawn, which is why 29 more
  // ticks complete its 0.5 s.
  tick();
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vec2(5, 6));
  tick(29);
  EXPECT_NEAR(node->getScaleX(), 2, 1e-4);
  EXPECT_NEAR(node->getScaleY(), 3, 1e-4);
  // From 0, a turn to 270 is either 270 one way or 90 the other; the result keeps the sign of the
  // shorter turn.
  EXPECT_NEAR(node->getRotation(), -90, 1e-3) << "RotateTo turns the short way";
  EXPECT_EQ(node->getColor(), Color3B(0, 100, 200));
  tick(30);
  // ScaleBy multiplies the current values on each axis: 2 * 2 and 3 * 2.
  EXPECT_EQ(node->getScaleX(), 4);
  EXPECT_EQ(node->getScaleY(), 6);
  tick(30);
  EXPECT_EQ(node->getOpacity(), 0);
  // Show takes no time and runs in the tick that ends the fade-in, so the node is visible again at
  // once.
  tick(30);
  EXPECT_EQ(node->getOpacity(), 255);
  EXPECT_TRUE(node->isVisible());
}

// The way game code writes its own tween (the colour-transform flash).
class ColorTween : public ActionInterval {
 public:
  // Only the end value is fixed here. The start value is taken from the target when the tween
  // begins.
  static ColorTween* create(float duration, const ColorTransform& to) {
    auto* tween = new ColorTween();
    tween->_to = to;
    return autoreleaseIfInit(tween, tween->initWithDuration(duration));
  }
  // Reading the start value here lets a tween late in a sequence begin from what earlier steps
  // left behind. The cast is unchecked, so the target has to be a Sprite.
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    _from = static_cast<Sprite*>(target)->getColorTransform();
  }
  void update(float t) override { static_cast<Sprite*>(_target)->setColorTransform(ColorTransform::lerp(_from, _to, t)); }

 private:
  ColorTransform _from, _to;
};

TEST_F(ActionTest, GameDefinedIntervalActionComposesWithSequences) {
  RefPtr<Texture2D> texture = makeTexture(4, 4);
  Sprite* sprite = Sprite::createWithTexture(texture);
  scene->addChild(sprite);
  sprite->setColorTransform(ColorTransform::make(1, 1, 1, 1, 0.3f, 0.3f, 0.3f, 0));
  sprite->runAction(Sequence::create(ColorTween::create(0.15f, ColorTransform::identity()),
                                     CallFunc::create([sprite] { sprite->setColorTransformEnabled(false); })));
  tick(4);
  // The tween lasts nine ticks. After four of them 5/9 of the offset of 0.3 is left, about 0.1667.
  EXPECT_NEAR(sprite->getColorTransform().redOffset, 0.3f * 5 / 9, 1e-4);
  tick(5);
  // At progress 1 the blend has to give exactly the end value, and the callback switches the
  // transform off in the same tick.
  EXPECT_EQ(sprite->getColorTransform(), ColorTransform::identity());
  EXPECT_FALSE(sprite->isColorTransformEnabled());
}

}  // namespace
