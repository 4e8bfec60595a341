// Touch dispatch (claiming, swallowing, multi-touch, changes during dispatch) and sprite tracking.

#include "support/EngineTest.h"

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;
using Type = InputEvent::Type;

namespace {

// Records what it hears as "began 1" / "moved 1" ...; in targeted mode it claims touches whose x is
// below `claimBelowX`.
class RecordingLayer : public Layer {
 public:
  // A failed init() is answered with a plain delete, since the layer joins the autorelease pool
  // only after it succeeds. The caller gets an autoreleased layer it doesn't own: adding it to a
  // scene keeps it alive, and a test that reads `heard` after removing it holds a RefPtr as well.
  static RecordingLayer* create(Layer::TouchMode mode, int priority = 0) {
    auto* layer = new RecordingLayer();
    if (!layer->init()) {
      delete layer;
      return nullptr;
    }
    layer->autorelease();
    layer->setTouchMode(mode);
    layer->setTouchPriority(priority);
    layer->setTouchEnabled(true);
    return layer;
  }

  // The touch is recorded before the hook runs, so `heard` has it even when the hook removes this
  // layer. `claimBelowX` is read after the hook, so the layer has to outlive its own removal until
  // this call returns, and a hook that changes the limit decides the current touch.
  bool onTouchBegan(Touch* touch) override {
    record("began", touch);
    if (onBegan) onBegan();
    return touch->getLocation().x < claimBelowX;
  }
  void onTouchMoved(Touch* touch) override { record("moved", touch); }
  void onTouchEnded(Touch* touch) override {
    record("ended", touch);
    if (onFinished) onFinished();
  }
  void onTouchCancelled(Touch* touch) override {
    record("cancelled", touch);
    if (onFinished) onFinished();
  }
  // The all-at-once callbacks record only the first touch of a batch, so a test that puts several
  // touches of one type into the same frame could miss some of them. touch() avoids that by
  // running a frame after each event.
  void onTouchesBegan(const std::vector<Touch*>& touches) override { record("began", touches[0]); }
  void onTouchesMoved(const std::vector<Touch*>& touches) override { record("moved", touches[0]); }
  void onTouchesEnded(const std::vector<Touch*>& touches) override { record("ended", touches[0]); }
  void onTouchesCancelled(const std::vector<Touch*>& touches) override { record("cancelled", touches[0]); }
  void onBackKey() override { heard.push_back("back"); }

  std::vector<std::string> heard;
  // The comparison is strict: with 240 a touch at x = 10 is claimed and one at x = 300 is not.
  // Zero claims nothing at x >= 0, and 1000 claims every position used here.
  float claimBelowX = 240;
  std::function<void()> onBegan;
  std::function<void()> onFinished;  // targeted mode: after an ended or cancelled touch

 private:
  void record(const char* what, Touch* touch) { heard.push_back(std::string(what) + " " + std::to_string(touch->getId())); }
};

using Heard = std::vector<std::string>;

class TouchTest : public testing_support::EngineTest {
 protected:
  // Each event gets a frame of its own, so its callbacks have run by the time this returns and the
  // next line can check them.
  void touch(Type type, int id, Vec2 at) {
    backend.pushTouch(type, id, at);
    frame();
  }
};

TEST_F(TouchTest, ClaimedTouchGoesToItsClaimerAndUnclaimedOneToTheStandardLayer) {
  RecordingLayer* stick = RecordingLayer::create(Layer::TouchMode::AllAtOnce);
  RecordingLayer* menu = RecordingLayer::create(Layer::TouchMode::OneByOne, -128);
  scene->addChild(stick);
  scene->addChild(menu);

  touch(Type::TouchBegan, 1, Vec2(10, 10));   // claimed by the menu
  touch(Type::TouchBegan, 2, Vec2(300, 10));  // nobody claims it
  touch(Type::TouchMoved, 1, Vec2(12, 10));
  touch(Type::TouchMoved, 2, Vec2(310, 10));
  touch(Type::TouchEnded, 2, Vec2(310, 10));
  touch(Type::TouchEnded, 1, Vec2(12, 10));

  // The menu is asked about touch 2 and hears it begin, but refusing it at x = 300 means its move
  // and end go to the stick alone. Touch 1 was claimed and swallowed, so the stick hears none of
  // it.
  EXPECT_EQ(menu->heard, (Heard{"began 1", "began 2", "moved 1", "ended 1"}));
  EXPECT_EQ(stick->heard, (Heard{"began 2", "moved 2", "ended 2"}));
  EXPECT_EQ(Director::getInstance()->getTouchDispatcher().activeTouchCount(), 0u);
}

// Lower numbers are asked first, so -10 comes before 5 although the second layer is added earlier.
// Touch 1 is claimed and swallowed there, which leaves the other two with nothing.
TEST_F(TouchTest, PriorityDecidesWhoMayClaimAndOnlySwallowingHidesTheTouch) {
  RecordingLayer* first = RecordingLayer::create(Layer::TouchMode::OneByOne, -10);
  RecordingLayer* second = RecordingLayer::create(Layer::TouchMode::OneByOne, 5);
  RecordingLayer* stick = RecordingLayer::create(Layer::TouchMode::AllAtOnce);
  scene->addChild(second);  // registration order must not matter
  scene->addChild(first);
  scene->addChild(stick);

  touch(Type::TouchBegan, 1, Vec2(10, 10));
  EXPECT_EQ(first->heard, (Heard{"began 1"}));
  EXPECT_TRUE(second->heard.empty());
  EXPECT_TRUE(stick->heard.empty());
  touch(Type::TouchEnded, 1, Vec2(10, 10));

  // A claim without swallowing still lets later handlers see the touch.
  first->setSwallowsTouches(false);
  // With a limit of 0 the second layer is still asked but refuses, so it hears the beginning and
  // no end. That keeps it from swallowing touch 3 before the stick, which hears both events.
  second->claimBelowX = 0;
  first->heard.clear();
  touch(Type::TouchBegan, 3, Vec2(10, 10));
  touch(Type::TouchEnded, 3, Vec2(10, 10));
  EXPECT_EQ(first->heard, (Heard{"began 3", "ended 3"}));
  EXPECT_EQ(second->heard, (Heard{"began 3"}));
  EXPECT_EQ(stick->heard, (Heard{"began 3", "ended 3"}));
}

TEST_F(TouchTest, HandlersMayLeaveAndJoinWhileATouchIsDispatched) {
  RecordingLayer* menu = RecordingLayer::create(Layer::TouchMode::OneByOne, -1);
  RecordingLayer* stick = RecordingLayer::create(Layer::TouchMode::AllAtOnce);
  scene->addChild(menu);
  scene->addChild(stick);
  RecordingLayer* late = RecordingLayer::create(Layer::TouchMode::AllAtOnce);
  // The layer enters the scene only inside the callback, so this reference keeps it alive until
  // then.
  RefPtr<RecordingLayer> keepLate = late;
  menu->claimBelowX = 0;  // claims nothing
  // The menu removes itself while its own hook is running, so `menu` must not be used after the
  // first touch. The hook captures locals by reference, which holds because the touches are
  // dispatched within this test.
  menu->onBegan = [&] {
    menu->removeFromParent();  // the last owner lets go inside the callback
    scene->addChild(late);
  };
  touch(Type::TouchBegan, 1, Vec2(10, 10));
  touch(Type::TouchEnded, 1, Vec2(10, 10));
  EXPECT_EQ(stick->heard, (Heard{"began 1", "ended 1"}));
  EXPECT_EQ(late->heard, (Heard{"ended 1"})) << "a handler added during an event starts with the next one";
}

// Two handlers claim one touch, and the first removes the second as the touch ends. The finishing
// touch was no longer listed where removal drops claims, so the removed one was still called
// (after its deletion, when the scene had been its last owner).
TEST_F(TouchTest, AClaimerRemovedAsTheTouchEndsHearsNothingMore) {
  // Both ways of finishing go through the same steps, with a fresh pair of layers each time round.
  for (Type finish : {Type::TouchEnded, Type::TouchCancelled}) {
    RecordingLayer* hud = RecordingLayer::create(Layer::TouchMode::OneByOne, -20);
    hud->setSwallowsTouches(false);
    RecordingLayer* menu = RecordingLayer::create(Layer::TouchMode::OneByOne, -10);
    // Keeps the menu alive after its removal, so that what it heard can still be read.
    RefPtr<RecordingLayer> watchMenu = menu;
    scene->addChild(hud);
    scene->addChild(menu);
    // The hud has the lower number, -20 against -10, so it hears the end first and removes the
    // menu before the menu's turn. Not swallowing is what lets both claim the touch at x = 10.
    hud->onFinished = [&] { menu->removeFromParent(); };

    touch(Type::TouchBegan, 1, Vec2(10, 10));
    touch(finish, 1, Vec2(10, 10));
    EXPECT_EQ(menu->heard, (Heard{"began 1"}));
    // The scene is shared by both rounds, so the old hud has to go: left in place it would hear
    // the next touch too, and its hook refers to this round's `menu`.
    hud->removeFromParent();
  }
}

// A move or end for an id that never began is dropped. A second beginning for an id still down
// first cancels the old touch, so the handler sees each beginning matched by a finish.
TEST_F(TouchTest, OddSequencesAreHandledSafely) {
  RecordingLayer* stick = RecordingLayer::create(Layer::TouchMode::AllAtOnce);
  scene->addChild(stick);
  touch(Type::TouchMoved, 5, Vec2(1, 1));
  touch(Type::TouchEnded, 5, Vec2(1, 1));
  EXPECT_TRUE(stick->heard.empty());
  touch(Type::TouchBegan, 1, Vec2(300, 1));
  touch(Type::TouchBegan, 1, Vec2(310, 1));
  EXPECT_EQ(stick->heard, (Heard{"began 1", "cancelled 1", "began 1"}));
}

TEST_F(TouchTest, SceneChangeCancelsTouchesAndInputStopsWithTheScene) {
  RecordingLayer* stick = RecordingLayer::create(Layer::TouchMode::AllAtOnce);
  stick->setKeypadEnabled(true);
  RefPtr<RecordingLayer> keep = stick;
  scene->addChild(stick);
  touch(Type::TouchBegan, 1, Vec2(300, 1));
  backend.push(Type::BackKey);
  frame();
  // The replacement is carried out by the next frame, which cancels touch 1 for the old scene's
  // layer. The back key and touch 2 that follow must not reach it, even though `keep` still holds
  // it alive.
  Director::getInstance()->replaceScene(Scene::create());
  frame();
  backend.push(Type::BackKey);
  touch(Type::TouchBegan, 2, Vec2(300, 1));
  EXPECT_EQ(stick->heard, (Heard{"began 1", "back", "cancelled 1"}));
}

TEST_F(TouchTest, SpriteTrackingFollowsEachFingerAndSeesClaimedTouches) {
  RefPtr<Texture2D> texture = makeTexture(50, 50);
  Sprite* button = Sprite::createWithTexture(texture);
  button->setPosition(100, 100);  // covers 75..125
  button->setTouchTrackingEnabled(true);
  scene->addChild(button);
  RecordingLayer* menu = RecordingLayer::create(Layer::TouchMode::OneByOne, -128);
  menu->claimBelowX = 1000;  // swallows every touch
  scene->addChild(menu);

  touch(Type::TouchBegan, 1, Vec2(100, 100));
  EXPECT_TRUE(button->isTouched());
  touch(Type::TouchMoved, 1, Vec2(200, 100));
  EXPECT_FALSE(button->isTouched()) << "sliding off clears the flag";
  touch(Type::TouchMoved, 1, Vec2(110, 110));
  EXPECT_TRUE(button->isTouched());
  touch(Type::TouchBegan, 2, Vec2(90, 90));
  // Finger 1 lifts at (110, 110) while finger 2 rests at (90, 90), both inside 75..125, so the
  // flag has to follow the set of fingers and not the latest event.
  touch(Type::TouchEnded, 1, Vec2(110, 110));
  EXPECT_TRUE(button->isTouched()) << "the second finger is still on it";
  touch(Type::TouchCancelled, 2, Vec2(90, 90));
  EXPECT_FALSE(button->isTouched());

  button->setVisible(false);
  touch(Type::TouchBegan, 3, Vec2(100, 100));
  EXPECT_FALSE(button->isTouched()) << "a hidden sprite takes no new touches";
  touch(Type::TouchEnded, 3, Vec2(100, 100));
  // Made visible again so that the switched-off tracking alone explains why touch 4 is ignored.
  button->setVisible(true);
  button->setTouchTrackingEnabled(false);
  touch(Type::TouchBegan, 4, Vec2(100, 100));
  EXPECT_FALSE(button->isTouched());
}

TEST_F(TouchTest, BackKeyReachesTheEnabledLayersOfTheRunningScene) {
  RecordingLayer* on = RecordingLayer::create(Layer::TouchMode::AllAtOnce);
  on->setKeypadEnabled(true);
  RecordingLayer* off = RecordingLayer::create(Layer::TouchMode::AllAtOnce);
  // Has its keypad enabled but is never added to the scene, so only its absence there can keep the
  // key from it.
  RecordingLayer* outside = RecordingLayer::create(Layer::TouchMode::AllAtOnce);
  outside->setKeypadEnabled(true);
  RefPtr<RecordingLayer> keepOutside = outside;
  scene->addChild(on);
  scene->addChild(off);
  backend.push(Type::BackKey);
  frame();
  EXPECT_EQ(on->heard, (Heard{"back"}));
  EXPECT_TRUE(off->heard.empty());
  EXPECT_TRUE(outside->heard.empty());
}

}  // namespace
