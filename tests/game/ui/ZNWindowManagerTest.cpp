// The window stack over a running level: which window has focus, where the shade lies, how the
// windows slide, that the level stands still while any window is open, the back key, and that the
// manager forgets everything when the level is left.

#include "game/battle/LevelFixture.h"
#include "game/ui/UiTestSupport.h"

#include "engine/base/RefPtr.h"
#include "ui/ZNGameOverWindow.h"
#include "ui/ZNPauseWindow.h"
#include "ui/ZNRebuildBaseWindow.h"
#include "ui/ZNWindowManager.h"

#include <vector>

using engine::Node;
using engine::RefPtr;
using engine::Size;

namespace {

class ZNWindowManagerTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    level = buildLevel(Size(1024, 600));
    ASSERT_NE(level, nullptr);
    frame();  // the level's first update
    windows = ZNWindowManager::instance();
  }

  // Shows the window and lets it slide all the way in.
  template <class Window>
  Window* open(Window* window) {
    windows->showWindow(window);
    play(0.3f);
    return window;
  }

  // The window layer's children in drawing order.
  std::vector<Node*> drawingOrder() const {
    std::vector<Node*> order;
    for (const auto& child : level->windowLayer()->getChildren()) order.push_back(child.get());
    return order;
  }

  std::vector<ZNWindow*> stack() const {
    std::vector<ZNWindow*> s;
    for (const auto& w : windows->windows()) s.push_back(w.get());
    return s;
  }

  ZNLevel* level = nullptr;
  ZNWindowManager* windows = nullptr;
};

TEST_F(ZNWindowManagerTest, WindowsStackWithTheShadeBehindTheTopOneAndTheLevelPausedUntilTheLastCloses) {
  const Size W = level->screenSize();
  const float L = level->levelScale();
  const float timeBefore = level->levelTime();

  ZNPauseWindow* pause = ZNPauseWindow::create();
  windows->showWindow(pause);
  EXPECT_TRUE(level->isLevelPaused());
  EXPECT_TRUE(pause->hasFocus());
  EXPECT_EQ(windows->currentWindow(), pause);
  EXPECT_FLOAT_EQ(pause->getScale(), L);
  EXPECT_GT(pause->getPositionY(), W.height) << "it starts above the screen";
  EXPECT_EQ(drawingOrder(), (std::vector<Node*>{windows->shade(), pause}));
  EXPECT_EQ(windows->shade()->getOpacity(), 0);

  play(0.3f);
  EXPECT_EQ(windows->shade()->getOpacity(), ZNWindowManager::SHADE_OPACITY);
  EXPECT_NEAR(pause->getPositionX(), W.width / 2, 0.01f);
  EXPECT_NEAR(pause->getPositionY(), W.height / 2, 0.01f);
  const engine::Rect shadeRect = ui_test::screenRect(windows->shade());
  EXPECT_NEAR(shadeRect.size.width, W.width, 0.5f);
  EXPECT_NEAR(shadeRect.size.height, W.height, 0.5f);

  ZNRebuildBaseWindow* rebuild = open(ZNRebuildBaseWindow::create());
  EXPECT_EQ(stack(), (std::vector<ZNWindow*>{pause, rebuild}));
  EXPECT_FALSE(pause->hasFocus());
  EXPECT_TRUE(rebuild->hasFocus());
  EXPECT_EQ(drawingOrder(), (std::vector<Node*>{pause, windows->shade(), rebuild}));

  windows->closeWindow(rebuild);
  EXPECT_EQ(stack(), (std::vector<ZNWindow*>{pause}));
  EXPECT_TRUE(pause->hasFocus());
  EXPECT_FALSE(rebuild->hasFocus());
  EXPECT_TRUE(level->isLevelPaused());
  play(0.3f);
  EXPECT_EQ(drawingOrder(), (std::vector<Node*>{windows->shade(), pause})) << "the closed window is gone";
  EXPECT_NEAR(level->levelTime(), timeBefore, 1e-4f) << "the clock stood still while windows were open";

  pause->close();
  EXPECT_EQ(windows->currentWindow(), nullptr);
  EXPECT_FALSE(level->isLevelPaused());
  play(0.3f);
  EXPECT_TRUE(drawingOrder().empty()) << "the shade faded and left with the last window";
  play(1);
  EXPECT_GT(level->levelTime(), timeBefore + 0.9f);
}

struct RefusalCase {
  const char* name;
  ZNWindow* (*first)();
  ZNWindow* (*second)();
  bool secondShown;
};

ZNWindow* makePause() { return ZNPauseWindow::create(); }
ZNWindow* makeRebuild() { return ZNRebuildBaseWindow::create(); }
ZNWindow* makeGameOver() { return ZNGameOverWindow::create(); }

class WindowRefusalTest : public ZNWindowManagerTest, public testing::WithParamInterface<RefusalCase> {};

// A refused window is never put on screen and is freed (the fixture counts the live objects).
TEST_P(WindowRefusalTest, AWindowIsNotShownOverOneOfTheSameNonZeroKind) {
  const RefusalCase& c = GetParam();
  ZNWindow* first = open(c.first());
  const std::vector<Node*> orderBefore = drawingOrder();

  RefPtr<ZNWindow> second = c.second();
  windows->showWindow(second);
  play(0.3f);
  if (c.secondShown) {
    EXPECT_EQ(stack(), (std::vector<ZNWindow*>{first, second.get()}));
    EXPECT_EQ(windows->currentWindow(), second.get());
  } else {
    EXPECT_EQ(stack(), (std::vector<ZNWindow*>{first}));
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(drawingOrder(), orderBefore);
    EXPECT_EQ(second->getParent(), nullptr);
  }
  EXPECT_TRUE(level->isLevelPaused());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WindowRefusalTest,
    testing::Values(RefusalCase{"pauseOverPause", makePause, makePause, false},
                    RefusalCase{"rebuildOverRebuild", makeRebuild, makeRebuild, false},
                    RefusalCase{"gameOverOverGameOver", makeGameOver, makeGameOver, true},
                    RefusalCase{"rebuildOverPause", makePause, makeRebuild, true},
                    RefusalCase{"pauseOverGameOver", makeGameOver, makePause, true}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

// A window below the top is taken out of the stack and slides away; the top one keeps focus.
TEST_F(ZNWindowManagerTest, ClosingAWindowBelowTheTopLeavesFocusWhereItIs) {
  RefPtr<ZNPauseWindow> pause = open(ZNPauseWindow::create());
  ZNGameOverWindow* gameOver = open(ZNGameOverWindow::create());

  pause->close();
  EXPECT_EQ(stack(), (std::vector<ZNWindow*>{gameOver}));
  EXPECT_EQ(windows->currentWindow(), gameOver);
  EXPECT_TRUE(gameOver->hasFocus());
  EXPECT_TRUE(level->isLevelPaused());
  play(0.3f);
  EXPECT_EQ(pause->getParent(), nullptr);
  EXPECT_EQ(drawingOrder(), (std::vector<Node*>{windows->shade(), gameOver}));

  // A window that never was on the stack changes nothing either.
  RefPtr<ZNPauseWindow> stranger = ZNPauseWindow::create();
  windows->closeWindow(stranger);
  EXPECT_EQ(stack(), (std::vector<ZNWindow*>{gameOver}));
  EXPECT_TRUE(gameOver->hasFocus());
}

// A window closed a second time, after the stack emptied, must not resume a level that something
// else (the tutorial) has paused since.
TEST_F(ZNWindowManagerTest, ClosingAWindowTwiceLeavesTheLevelAsItIs) {
  RefPtr<ZNPauseWindow> pause = open(ZNPauseWindow::create());
  pause->close();
  ASSERT_FALSE(level->isLevelPaused());
  level->pause();
  pause->close();
  EXPECT_TRUE(level->isLevelPaused());
  EXPECT_TRUE(windows->windows().empty());
  play(0.3f);
  EXPECT_EQ(pause->getParent(), nullptr);
  EXPECT_TRUE(drawingOrder().empty());
}

TEST_F(ZNWindowManagerTest, TheBackKeyOpensThePauseWindowAndThenClosesTheTopWindow) {
  send(engine::InputEvent::Type::BackKey);
  ASSERT_NE(dynamic_cast<ZNPauseWindow*>(windows->currentWindow()), nullptr);
  EXPECT_TRUE(level->isLevelPaused());
  play(0.3f);

  send(engine::InputEvent::Type::BackKey);
  EXPECT_TRUE(windows->windows().empty());
  EXPECT_FALSE(level->isLevelPaused());

  // With two windows open it closes only the top one.
  open(ZNPauseWindow::create());
  ZNWindow* gameOver = open(ZNGameOverWindow::create());
  send(engine::InputEvent::Type::BackKey);
  ASSERT_EQ(windows->windows().size(), 1u);
  EXPECT_NE(windows->currentWindow(), gameOver);
  EXPECT_TRUE(level->isLevelPaused());
}

// Leaving the level: the manager lets go of the layer and the windows at once; a window shown
// afterwards has nowhere to go and is dropped.
TEST_F(ZNWindowManagerTest, DestroyForgetsTheLayerAndEveryWindowAtOnce) {
  ZNPauseWindow* pause = open(ZNPauseWindow::create());
  open(ZNRebuildBaseWindow::create());

  level->destroy();
  EXPECT_TRUE(windows->windows().empty());
  EXPECT_EQ(windows->currentWindow(), nullptr);
  EXPECT_EQ(windows->windowLayer(), nullptr);
  EXPECT_EQ(windows->shade()->getParent(), nullptr);
  EXPECT_EQ(pause->getParent(), level->windowLayer()) << "windows still on screen go with the scene";

  RefPtr<ZNPauseWindow> late = ZNPauseWindow::create();
  windows->showWindow(late);
  EXPECT_TRUE(windows->windows().empty());
  EXPECT_EQ(late->getParent(), nullptr);
}

}  // namespace
