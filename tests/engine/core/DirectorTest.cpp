// The director's frame, scene changes, time, the application hooks and the scheduler.

#include "support/EngineTest.h"

#include "engine/actions/Actions.h"
#include "engine/core/Application.h"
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

// A node whose update and lifecycle run test code.
class Hooked : public Layer {
 public:
  // The hooks start empty, so a node without them behaves like a plain layer that counts touches.
  static Hooked* create() {
    auto* node = new Hooked();
    return autoreleaseIfInit(node, node->init());
  }
  // The test for an empty hook is needed because calling an empty std::function throws.
  void update(float dt) override {
    if (onUpdate) onUpdate(dt);
  }
  // The base class goes first, so the hook runs on a node that has already entered.
  void onEnter() override {
    Layer::onEnter();
    if (onEntered) onEntered();
  }
  void onTouchesBegan(const std::vector<Touch*>&) override { ++touches; }
  ~Hooked() override {
    // The flag belongs to the test and has to outlive the node, since it is written at the very
    // end of the node's life.
    if (destroyed) *destroyed = true;
  }

  std::function<void(float)> onUpdate;
  std::function<void()> onEntered;
  bool* destroyed = nullptr;
  int touches = 0;
};

// Keeps no reference of its own to the scene, so callers hand the result to the director straight
// away.
Scene* sceneWith(Node* child) {
  Scene* scene = Scene::create();
  scene->addChild(child);
  return scene;
}

class DirectorTest : public testing_support::EngineTest {
 protected:
  // getInstance makes a director when there is none, so a test that expects none has to ask
  // existingInstance instead.
  Director* director() { return Director::getInstance(); }
};

TEST_F(DirectorTest, ReplacementHappensAtTheEndOfTheFrameAndTheOldSceneDies) {
  bool oldDestroyed = false;
  Hooked* old = Hooked::create();
  old->destroyed = &oldDestroyed;
  old->setTouchEnabled(true);
  // An endless action, a timer, a touch listener and a tracked child sprite are each a possible
  // leftover hold on the old scene.
  old->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  old->schedule([](float) {}, 0.5f, "timer");
  Sprite* child = Sprite::createWithTexture(makeTexture(4, 4));
  child->setTouchTrackingEnabled(true);
  old->addChild(child);
  scene->addChild(old);
  frame();

  Scene* next = Scene::create();
  Scene* runningDuringRequest = nullptr;
  // The request is made in the middle of a frame. Reading the running scene right after it shows
  // whether the change was put off.
  old->onUpdate = [&](float) {
    director()->replaceScene(next);
    runningDuringRequest = director()->getRunningScene();
  };
  old->scheduleUpdate();
  // The update in this frame asks for the change, and the end of the same frame carries it out and
  // frees the old layer.
  frame();
  EXPECT_EQ(runningDuringRequest, scene);
  EXPECT_EQ(director()->getRunningScene(), next);
  EXPECT_TRUE(oldDestroyed) << "actions, timers and listeners must not keep the old scene alive";
}

TEST_F(DirectorTest, ASceneThatReplacesItselfOnEnterLeavesOnTheNextFrame) {
  // Held by the test, because the scene has to survive a whole frame before anything asks the
  // director for it.
  RefPtr<Scene> menu = Scene::create();
  Hooked* init = Hooked::create();
  // This request arrives while the director is still busy entering the first scene. It has to wait
  // for the next frame and not start a change inside a change.
  init->onEntered = [&] { director()->replaceScene(menu); };
  director()->replaceScene(sceneWith(init));
  frame();
  EXPECT_EQ(director()->getRunningScene(), init->getParent());
  frame();
  EXPECT_EQ(director()->getRunningScene(), menu.get());
}

TEST_F(DirectorTest, PushAndPopKeepTheSceneBelow) {
  Scene* over = Scene::create();
  director()->pushScene(over);
  frame();
  EXPECT_EQ(director()->getRunningScene(), over);
  // The scene below has left the running state but is still kept, and the pop brings it back.
  EXPECT_FALSE(scene->isRunning());
  director()->popScene();
  frame();
  EXPECT_EQ(director()->getRunningScene(), scene);
  EXPECT_TRUE(scene->isRunning());
  // Only the first scene is left now, so this pop leaves the director with nothing to run.
  director()->popScene();
  frame();
  EXPECT_TRUE(director()->hasEnded()) << "popping the last scene ends the run";
}

TEST_F(DirectorTest, OneFrameFeedsEventsThenUpdatesThenDraws) {
  Hooked* layer = Hooked::create();
  layer->setTouchEnabled(true);
  Sprite* sprite = Sprite::createWithTexture(makeTexture(2, 2));
  // With the anchor in the corner, the x of the first vertex equals the x of the sprite.
  sprite->setAnchorPoint(Vec2());
  layer->addChild(sprite);
  scene->addChild(layer);
  // Starts at -1 to tell an update that never ran from one that saw no touch.
  int touchesSeenByUpdate = -1;
  layer->onUpdate = [&](float) {
    touchesSeenByUpdate = layer->touches;
    sprite->setPositionX(sprite->getPositionX() + 5);
  };
  layer->scheduleUpdate();
  // Queued before the frame, so the update sees it only if events are fed first.
  backend.pushTouch(Type::TouchBegan, 0, Vec2(1, 1));
  frame();
  EXPECT_EQ(touchesSeenByUpdate, 1);
  ASSERT_EQ(backend.device().calls().size(), 1u);
  // The sprite starts at 0 and the update moves it by 5. A frame that drew before updating would
  // show 0.
  EXPECT_FLOAT_EQ(backend.device().calls()[0].vertices[0].x, 5) << "the frame draws what its update did";
}

TEST_F(DirectorTest, PausedDirectorDrawsWithoutTickingAndStoppedOneOnlyListens) {
  Node* node = Sprite::createWithTexture(makeTexture(2, 2));
  node->runAction(MoveBy::create(1, Vec2(60, 0)));
  scene->addChild(node);
  frame(2);
  float x = node->getPositionX();
  director()->pause();
  frame(10);
  EXPECT_EQ(node->getPositionX(), x);
  // The list holds the draw calls of the latest frame and not a running total, so one call means
  // that the paused frame was drawn too.
  EXPECT_EQ(backend.device().calls().size(), 1u);
  director()->resume();
  frame();
  EXPECT_EQ(director()->getDeltaTime(), 0) << "the first frame after a resume does not replay the pause";
  // The frame before had a delta of 0 and moved nothing, so movement can be seen only from this
  // one on.
  frame();
  EXPECT_GT(node->getPositionX(), x);

  // Unlike the list of calls, this count grows over the whole test, so it is compared with a saved
  // value.
  int drawn = backend.device().framesEnded();
  director()->stopAnimation();
  // An event waits while the director is stopped; taking it in must not make the director draw
  // again.
  backend.push(Type::DidEnterForeground);
  frame(3);
  EXPECT_EQ(backend.device().framesEnded(), drawn);
  director()->startAnimation();
  frame();
  EXPECT_EQ(backend.device().framesEnded(), drawn + 1);
}

TEST_F(DirectorTest, DeltaTimeFollowsTheClockAndIsClamped) {
  frame();
  backend.advance(0.05);
  director()->drawFrame();
  // When frame returns, the clock already stands a sixtieth of a second past the time last
  // measured. With the extra 0.05 s the delta is about 0.0667.
  EXPECT_NEAR(director()->getDeltaTime(), 1.0 / 60 + 0.05, 1e-5);
  // A five second gap is cut to the limit, so one long stall does not become one huge step.
  backend.advance(5);
  director()->drawFrame();
  EXPECT_EQ(director()->getDeltaTime(), Director::kMaxDeltaTime);
}

TEST_F(DirectorTest, ResizeUpdatesTheWindowSizeAndTheRunningScene) {
  // The new size comes in as an event, so it takes effect only when a frame handles the queue.
  InputEvent resize;
  resize.type = Type::Resized;
  resize.size = Size(1024, 600);
  backend.push(resize);
  frame();
  EXPECT_EQ(director()->getWinSize(), Size(1024, 600));
  EXPECT_EQ(director()->getVisibleSize(), Size(1024, 600));
  EXPECT_EQ(scene->getContentSize(), Size(1024, 600));
}

class RecordingApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    calls.push_back("launch");
    // The entry depends on whether a scene is still running at that moment. The plain one expected
    // later means the scene is gone before the hook is called.
    Director::getInstance()->setBeforeShutdownHook([this] {
      calls.push_back(Director::getInstance()->getRunningScene() ? "hook with a scene" : "hook");
    });
    return launchSucceeds;
  }
  void applicationDidEnterBackground() override { calls.push_back("background"); }
  void applicationWillEnterForeground() override { calls.push_back("foreground"); }

  std::vector<std::string> calls;
  bool launchSucceeds = true;
};

TEST_F(DirectorTest, ApplicationRunsFramesHearsLifecycleAndShutsDownOnce) {
  RecordingApp app;
  // Both events are queued before the run, so they reach the application after its launch and in
  // this order.
  backend.push(Type::WillEnterBackground);
  backend.push(Type::DidEnterForeground);
  // The run is limited to three frames and ends by itself with result 0. The single hook entry in
  // the list shows one shutdown.
  EXPECT_EQ(app.run(backend, 3), 0);
  EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground", "hook"}));
  EXPECT_EQ(Director::existingInstance(), nullptr);
}

TEST_F(DirectorTest, ApplicationStopsOnQuitAndReportsAFailedLaunch) {
  RecordingApp app;
  backend.push(Type::Quit);
  EXPECT_EQ(app.run(backend), 0);
  EXPECT_EQ(Director::existingInstance(), nullptr);

  // The first run took its director down, so this makes a new one, which has to be given the
  // backend.
  Director::getInstance()->setBackend(&backend);
  app.launchSucceeds = false;
  EXPECT_EQ(app.run(backend), 1);
}

// A node that counts its updates and moves a little each frame, standing for the game's logic.
class Walker : public Node {
 public:
  static Walker* create() {
    auto* node = new Walker();
    return autoreleaseIfInit(node, node->init());
  }
  // Updates are scheduled on entering, so the count starts only once the scene is running.
  void onEnter() override {
    Node::onEnter();
    scheduleUpdate();
  }
  void update(float dt) override {
    ++updates;
    // One unit for a step of 1/60 s, so at the normal rate the position equals the number of
    // updates.
    setPositionX(getPositionX() + 60 * dt);
  }
  int updates = 0;
};

class LaunchWith : public Application {
 public:
  explicit LaunchWith(Node* node) : _node(node) {}
  bool applicationDidFinishLaunching() override {
    // The scene is made at launch, when a director is there to take it. The change is carried out
    // at the end of the first frame.
    Director::getInstance()->replaceScene(sceneWith(_node));
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

 private:
  // Keeps the node alive between construction and launch, while no scene holds it.
  RefPtr<Node> _node;
};

TEST_F(DirectorTest, ADrawIntervalSkipsOnlyTheDrawingAndAlwaysDrawsTheLastFrame) {
  struct Run {
    int drawEvery;
    int framesDrawn;
  };
  // Ten frames in each run. An interval of 30 is longer than the run and still gives two drawn
  // frames, the last one among them.
  for (Run run : {Run{1, 10}, Run{4, 4}, Run{30, 2}}) {
    SCOPED_TRACE(run.drawEvery);
    RefPtr<Walker> walker = Walker::create();
    LaunchWith app(walker);
    // The device counts over all three runs, so only the difference belongs to this one.
    int drawsBefore = backend.device().framesEnded();
    uint64_t framesAtEnd = 0;
    bool sceneAtEnd = false;
    Application::RunOptions options;
    options.maxFrames = 10;
    options.drawEvery = run.drawEvery;
    // The run destroys the director before it returns, so its state has to be copied out here.
    options.afterLastFrame = [&] {
      framesAtEnd = Director::getInstance()->getFrameCount();
      sceneAtEnd = Director::getInstance()->getRunningScene() != nullptr;
    };
    ASSERT_EQ(app.run(backend, options), 0);
    EXPECT_EQ(backend.device().framesEnded() - drawsBefore, run.framesDrawn);
    EXPECT_EQ(framesAtEnd, 10u);
    EXPECT_TRUE(sceneAtEnd);
    EXPECT_EQ(walker->updates, 9) << "entered at the end of the first frame, updated on every later one";
    EXPECT_NEAR(walker->getPositionX(), 9.0, 1e-4);
    // The run left no director behind; the next round needs one with the backend set.
    Director::getInstance()->setBackend(&backend);
  }
}

// Game nodes undo their scheduling in their destructors (a level unschedules its update). One
// that dies after teardown, held by a singleton that outlived the director, must not bring a new
// director to life.
TEST_F(DirectorTest, ANodeDyingAfterTeardownCreatesNoDirector) {
  struct Tidy : Node {
    ~Tidy() override {
      unscheduleUpdate();
      unschedule("blink");
      unscheduleAllCallbacks();
      stopActionByTag(3);
      stopAllActions();
    }
  };
  // Takes over the reference from new without adding another, so the node lives on after the scene
  // and dies when this pointer is cleared.
  RefPtr<Node> survivor = RefPtr<Node>::adopt(new Tidy());
  scene->addChild(survivor);
  survivor->scheduleUpdate();
  survivor->schedule([](float) {}, 0.5f, "blink");
  // One update, one timer and one tagged action are registered, so the calls in the destructor
  // name things that really existed.
  survivor->runAction(RepeatForever::create(RotateBy::create(1, 90)))->setTag(3);
  tick();
  Director::destroyInstance();
  // Taking the director down has already dropped the action and the timer, while the node itself
  // is still alive.
  EXPECT_EQ(survivor->numberOfRunningActions(), 0);
  EXPECT_FALSE(survivor->isScheduled("blink"));
  // The last reference goes and the destructor runs its five calls. Any of them that went through
  // getInstance would leave a new director behind.
  survivor = nullptr;
  EXPECT_EQ(Director::existingInstance(), nullptr);
}

// --- scheduler ---

TEST_F(DirectorTest, UpdatesRunByPriorityAndBeforeTheActions) {
  std::vector<std::string> order;
  // Captures the name by value, because the parameter is gone by the time the update runs.
  auto add = [&](const char* name, int priority) {
    Hooked* node = Hooked::create();
    node->onUpdate = [&order, name](float) { order.push_back(name); };
    scene->addChild(node);
    node->scheduleUpdate(priority);
    return node;
  };
  // Added in the order b, a, c. The lower priority runs first, and b and c with equal priority
  // keep the order in which they were added.
  add("b", 5);
  Hooked* a = add("a", -1);
  add("c", 5);
  a->runAction(CallFunc::create([&] { order.push_back("action"); }));
  tick();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "action"}));
}

TEST_F(DirectorTest, TimersHonourIntervalDelayAndRepeat) {
  Node* node = Node::create();
  scene->addChild(node);
  std::vector<int> every, once, limited;
  int frameNumber = 0;
  node->schedule([&](float) { every.push_back(frameNumber); }, 0.25f, "every");
  node->scheduleOnce([&](float) { once.push_back(frameNumber); }, 0.1f, "once");
  // Here 1 is the number of repeats after the first firing and 0.05 s the delay before it: frame
  // 3, then 30 frames later frame 33, then no more.
  node->schedule([&](float) { limited.push_back(frameNumber); }, 0.5f, 1, 0.05f, "limited");
  for (frameNumber = 1; frameNumber <= 60; ++frameNumber) tick();
  EXPECT_EQ(every, (std::vector<int>{15, 30, 45, 60}));
  EXPECT_EQ(once, (std::vector<int>{6}));
  EXPECT_EQ(limited, (std::vector<int>{3, 33}));
  // A timer that has used up its firings is removed from the list; an endless one stays.
  EXPECT_FALSE(node->isScheduled("once"));
  EXPECT_TRUE(node->isScheduled("every"));

  // 0.1 s frames: firings at 0.3 (0.05 over), 0.5, 0.8, 1.0, each told the time since the last.
  std::vector<float> gaps;
  node->schedule([&](float dt) { gaps.push_back(dt); }, 0.25f, "coarse");
  tick(10, 0.1f);
  ASSERT_EQ(gaps.size(), 4u);
  // The callback is told the real time since the last firing: 0.3 s for the first, then 0.2 s
  // because the overshoot was carried over. A fixed 0.25 s would be wrong for both.
  EXPECT_NEAR(gaps[0], 0.3f, 1e-5);
  EXPECT_NEAR(gaps[1], 0.2f, 1e-5);
}

TEST_F(DirectorTest, TimersMayChangeTheListWhileItIsWalked) {
  Node* node = Node::create();
  scene->addChild(node);
  int selfStopping = 0, added = 0, victim = 0;
  // Scheduled first, so in the first tick it runs before the timer that removes it.
  node->schedule([&](float) { ++victim; }, 0, "victim");
  node->schedule(
      [&](float) {
        // The counter is 1 in the first tick, which swaps the victim for the new timer. In the
        // second tick the timer removes itself from inside its own callback.
        if (++selfStopping == 2) {
          node->unschedule("self");
          return;
        }
        node->unschedule("victim");
        node->schedule([&](float) { ++added; }, 0, "added");
      },
      0, "self");
  tick();
  EXPECT_EQ(victim, 1) << "scheduled before the remover, it ran this frame";
  EXPECT_EQ(added, 0) << "a timer added during the walk starts next frame";
  // Ticks 2 to 4: the added timer fires in all three, the self-removing one only in the first of
  // them.
  tick(3);
  EXPECT_EQ(selfStopping, 2);
  EXPECT_EQ(added, 3);
}

TEST_F(DirectorTest, TimeScaleSlowsEverything) {
  Node* node = Node::create();
  scene->addChild(node);
  node->runAction(MoveBy::create(1, Vec2(100, 0)));
  director()->getScheduler().setTimeScale(0.5f);
  // At half speed 60 ticks are worth 0.5 s of a one second move.
  tick(60);
  EXPECT_NEAR(node->getPositionX(), 50, 0.01);
}

TEST_F(DirectorTest, KeyEventsReachTheKeyHandlerWithTheirCodeAndDirection) {
  auto key = [](Type type, int code) {
    InputEvent event;
    event.type = type;
    event.keyCode = code;
    return event;
  };
  backend.push(key(Type::KeyDown, 2));  // nobody listens yet: dropped
  frame();
  std::vector<std::pair<int, bool>> heard;
  director()->setKeyHandler([&heard](int code, bool down) { heard.emplace_back(code, down); });
  // Code 0 is an ordinary key and must not be taken for no key. Its press and release fall in the
  // same frame, and both have to arrive in order.
  backend.push(key(Type::KeyDown, 0));
  backend.push(key(Type::KeyUp, 0));
  backend.push(key(Type::KeyDown, 3));
  frame();
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {3, true}}));
}

}  // namespace
