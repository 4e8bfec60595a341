/*
 * Drives menus with touches pushed into the test backend and handled frame by frame, then checks
 * which callbacks ran, which image an item shows and what got past the menu. The scene holds a
 * TouchRecorder and a menu with two enabled items and a disabled one. A touch the menu claims must
 * not reach the recorder, so the recorder's counts tell claimed touches from unclaimed ones. Item
 * callbacks log their tag in `activated` and then run onActivate, through which a test can act
 * from inside a callback, for instance by removing the menu.
 */
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"
#include "engine/resources/TextureCache.h"
#include "support/EngineTest.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::Node;
using engine::Ref;
using engine::Size;
using engine::Vec2;

namespace {

// A standard touch handler, as the aiming stick is: it hears every touch no menu claimed.
class TouchRecorder : public engine::Layer {
 public:
  // Built in two steps: a recorder whose init() fails is deleted at once, while a good one is
  // handed to the autorelease pool, so the caller must add it to a parent to keep it.
  static TouchRecorder* create() {
    auto* recorder = new TouchRecorder();
    if (!recorder->init()) {
      delete recorder;
      return nullptr;
    }
    recorder->setTouchEnabled(true);
    recorder->autorelease();
    return recorder;
  }
  void onTouchesBegan(const std::vector<engine::Touch*>& touches) override { began += touches.size(); }
  void onTouchesEnded(const std::vector<engine::Touch*>& touches) override { ended += touches.size(); }

  std::size_t began = 0;
  std::size_t ended = 0;
};

// A node with a size and no picture is enough here, since hit areas and visibility do not need a
// texture.
Node* image(Size size) {
  Node* node = Node::create();
  node->setContentSize(size);
  return node;
}

class MenuTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the scene used below belongs to it.
    EngineTest::SetUp();
    _recorder = TouchRecorder::create();
    scene->addChild(_recorder);
    _menu = Menu::create();
    scene->addChild(_menu);
    _a = addItem(1, Vec2(100, 100));
    _b = addItem(2, Vec2(200, 100));
    _disabled = addItem(3, Vec2(300, 100));
    _disabled->setEnabled(false);
  }

  // A 60 × 40 item whose images are plain nodes; its callback logs the sender's tag.
  MenuItemSprite* addItem(int tag, Vec2 position, Menu* menu = nullptr) {
    // Each state gets a node of its own; look() tells the states apart by which one is visible.
    auto* item = MenuItemSprite::create(image(Size(60, 40)), image(Size(60, 40)), image(Size(60, 40)),
                                        [this](Ref* sender) {
                                          activated.push_back(static_cast<Node*>(sender)->getTag());
                                          // Runs after the tag is logged, so an activation is
                                          // counted even when onActivate removes the sender.
                                          if (onActivate) onActivate(sender);
                                        });
    item->setTag(tag);
    item->setPosition(position);
    (menu ? menu : _menu)->addChild(item);
    return item;
  }

  // Each touch event arrives from the platform and is handled in a frame of its own.
  void touch(engine::InputEvent::Type type, Vec2 at, int id = 0) {
    // Different ids stand for different fingers; the events of one touch must share an id.
    backend.pushTouch(type, id, at);
    frame();
  }
  void began(Vec2 at, int id = 0) { touch(engine::InputEvent::Type::TouchBegan, at, id); }
  void moved(Vec2 at, int id = 0) { touch(engine::InputEvent::Type::TouchMoved, at, id); }
  void ended(Vec2 at, int id = 0) { touch(engine::InputEvent::Type::TouchEnded, at, id); }
  void tap(Vec2 at) {
    began(at);
    ended(at);
  }
  // Which of the item's images shows: "normal", "selected" or "disabled".
  static std::string look(MenuItemSprite* item) {
    if (item->getSelectedImage()->isVisible()) return "selected";
    if (item->getDisabledImage()->isVisible()) return "disabled";
    return item->getNormalImage()->isVisible() ? "normal" : "none";
  }

  TouchRecorder* _recorder = nullptr;
  Menu* _menu = nullptr;
  MenuItemSprite* _a = nullptr;
  MenuItemSprite* _b = nullptr;
  MenuItemSprite* _disabled = nullptr;
  std::vector<int> activated;
  std::function<void(Ref*)> onActivate;
};

TEST_F(MenuTest, ATapOnAnItemIsClaimedAndActivatesItWithItselfAsSender) {
  Ref* sender = nullptr;
  onActivate = [&](Ref* s) { sender = s; };
  // The 60 × 40 item is centred on (100, 100) and so covers x 70 to 130 and y 80 to 120.
  tap(Vec2(129, 119));  // inside the item's top-right corner
  EXPECT_EQ(activated, std::vector<int>{1});
  EXPECT_EQ(sender, _a);
  EXPECT_EQ(_recorder->began, 0u) << "a claimed touch does not aim";

  tap(Vec2(131, 100));  // just outside
  EXPECT_EQ(activated.size(), 1u);
  EXPECT_EQ(_recorder->began, 1u);
  EXPECT_EQ(_recorder->ended, 1u);
}

TEST_F(MenuTest, TheItemLooksPressedWhileTheFingerIsOverIt) {
  EXPECT_EQ(look(_a), "normal");
  EXPECT_EQ(look(_disabled), "disabled");
  began(Vec2(100, 100));
  EXPECT_EQ(look(_a), "selected");
  EXPECT_EQ(_menu->getSelectedItem(), _a);
  // The item's upper edge is at y 120, so this point is 40 above it.
  moved(Vec2(100, 160));
  EXPECT_EQ(look(_a), "normal");
  EXPECT_EQ(_menu->getSelectedItem(), nullptr);
  moved(Vec2(110, 105));
  EXPECT_EQ(look(_a), "selected");
  moved(Vec2(100, 160));
  ended(Vec2(100, 160));
  EXPECT_TRUE(activated.empty()) << "lifted away from the item";
  EXPECT_EQ(look(_a), "normal");
  EXPECT_EQ(_recorder->began, 0u) << "the touch stayed claimed after leaving the item";

  began(Vec2(100, 100));
  // The point of release has to be tested by itself: going by the last known selection would
  // activate the item here.
  ended(Vec2(400, 250));  // a quick flick: no move event before the finger lifts
  EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, SlidingOntoAnotherItemPressesAndActivatesThatOne) {
  // The claim belongs to the menu and not to the item first touched, so the press can pass from
  // one item to another within a single touch.
  began(Vec2(100, 100));
  moved(Vec2(200, 100));
  EXPECT_EQ(look(_a), "normal");
  EXPECT_EQ(look(_b), "selected");
  ended(Vec2(200, 100));
  EXPECT_EQ(activated, std::vector<int>{2});
}

TEST_F(MenuTest, CancelledTouchesAndDisabledItemsNeverActivate) {
  began(Vec2(100, 100));
  touch(engine::InputEvent::Type::TouchCancelled, Vec2(100, 100));
  EXPECT_EQ(look(_a), "normal");

  tap(Vec2(300, 100));
  EXPECT_EQ(_recorder->began, 1u) << "a disabled item claims nothing";
  // Being disabled must also stop a direct call, not only touches.
  _disabled->activate();
  EXPECT_TRUE(activated.empty());

  _a->setEnabled(false);
  EXPECT_EQ(look(_a), "disabled");
  tap(Vec2(100, 100));
  _a->setEnabled(true);
  EXPECT_EQ(look(_a), "normal");
  _menu->setEnabled(false);
  tap(Vec2(100, 100));
  EXPECT_TRUE(activated.empty());
  // One for each unclaimed tap: on the disabled item, on the first item while it was disabled, and
  // on the disabled menu. The cancelled touch was claimed and adds nothing.
  EXPECT_EQ(_recorder->began, 3u);
}

TEST_F(MenuTest, HiddenItemsAreNotPressableButTransparentOnesAre) {
  _a->setVisible(false);
  tap(Vec2(100, 100));
  _a->setVisible(true);
  _menu->setVisible(false);
  tap(Vec2(100, 100));
  _menu->setVisible(true);
  EXPECT_TRUE(activated.empty());

  // Opacity, unlike visibility, plays no part in hit testing.
  _a->setOpacity(0);  // an achievement not yet won: invisible, still tappable
  EXPECT_EQ(_a->getNormalImage()->getDisplayedOpacity(), 0);
  tap(Vec2(100, 100));
  EXPECT_EQ(activated, std::vector<int>{1});
}

TEST_F(MenuTest, HitsAreTestedInWorldSpaceAndTheTopmostItemWins) {
  Node* window = Node::create();
  window->setPosition(Vec2(400, 300));
  window->setScale(2);
  Menu* inner = Menu::create();
  window->addChild(inner);
  addItem(7, Vec2(10, 10), inner);
  scene->addChild(window);
  addItem(8, Vec2(10, 10), inner);  // added later, drawn on top of item 7

  // Item centres lie at 400 + 2 × 10 = 420 and 300 + 2 × 10 = 320, so the box covers x 360 to 480
  // and y 280 to 360. This tap at (475, 285) is inside, and the next at (485, 320) is outside.
  tap(Vec2(400 + 2 * 10 + 55, 300 + 2 * 10 - 35));  // inside the scaled 120 × 80 box
  tap(Vec2(400 + 2 * 10 + 65, 300 + 2 * 10));
  EXPECT_EQ(activated, std::vector<int>{8});
}

TEST_F(MenuTest, OneTouchAtATimeASecondFingerReachesTheStandardHandlers) {
  began(Vec2(100, 100));
  // The second finger lands on an enabled item, yet the menu is already tracking a touch and lets
  // this one through to the recorder.
  began(Vec2(200, 100), 1);
  EXPECT_EQ(look(_b), "normal");
  EXPECT_EQ(_recorder->began, 1u);
  ended(Vec2(200, 100), 1);
  ended(Vec2(100, 100));
  EXPECT_EQ(activated, std::vector<int>{1});
}

// Leaving the touch dispatcher drops the menu's claim, so the touch it tracks will never end
// there; the menu used to keep the item pressed and refuse every later touch.
TEST_F(MenuTest, TouchInputTurnedOffOrReRegisteredMidTouchLeavesNothingPressed) {
  // Each entry takes the menu out of touch handling or changes its registration while a finger is
  // down.
  const std::function<void()> interruptions[] = {
      [&] { _menu->setTouchEnabled(false); _menu->setTouchEnabled(true); },
      [&] { _menu->setTouchPriority(Menu::kTouchPriority + 1); },
      [&] { _menu->setSwallowsTouches(false); _menu->setSwallowsTouches(true); },
  };
  for (const auto& interrupt : interruptions) {
    began(Vec2(100, 100));
    interrupt();
    EXPECT_EQ(look(_a), "normal");
    EXPECT_EQ(_menu->getSelectedItem(), nullptr);
    // The end of the interrupted touch must activate nothing; the tap after it shows that the menu
    // accepts a new touch. Hence one 2 for each round and no 1.
    ended(Vec2(100, 100));
    tap(Vec2(200, 100));
  }
  EXPECT_EQ(activated, (std::vector<int>{2, 2, 2}));
}

TEST_F(MenuTest, CallbacksMayRemoveItemsOrTheWholeMenu) {
  onActivate = [&](Ref* sender) {
    // The item leaves its menu while its own callback is still running, and a new item takes its
    // place at once. The menu must therefore not rely on the item, or on an unchanged list of
    // children, after the callback.
    static_cast<Node*>(sender)->removeFromParent();
    addItem(4, Vec2(100, 100));
  };
  tap(Vec2(100, 100));
  onActivate = [&](Ref*) { _menu->removeFromParent(); };
  tap(Vec2(100, 100));
  EXPECT_EQ(activated, (std::vector<int>{1, 4}));

  onActivate = nullptr;
  tap(Vec2(200, 100));
  EXPECT_EQ(activated.size(), 2u) << "a removed menu hears nothing";
  EXPECT_EQ(_recorder->began, 1u);
}

TEST_F(MenuTest, ACallbackMayReplaceTheScene) {
  onActivate = [&](Ref*) {
    // The replacement is asked for in the middle of touch handling, while the old scene's menu is
    // still at work.
    engine::Scene* next = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(next);
  };
  tap(Vec2(100, 100));
  EXPECT_NE(engine::Director::getInstance()->getRunningScene(), scene);
  onActivate = nullptr;
  tap(Vec2(100, 100));
  EXPECT_EQ(activated.size(), 1u) << "the old scene's menu left with its scene";
}

TEST_F(MenuTest, OnePictureMayServeAsNormalAndPressedImage) {
  Node* picture = image(Size(40, 40));
  auto* item = MenuItemSprite::create(picture, picture);
  item->setPosition(Vec2(400, 250));
  _menu->addChild(item);
  // The shared node must be added only once, and pressing must not hide it: showing it as the
  // pressed image and then hiding it as the normal one would leave the item blank.
  EXPECT_EQ(item->getChildrenCount(), 1u);
  began(Vec2(400, 250));
  EXPECT_TRUE(item->isSelected());
  EXPECT_TRUE(picture->isVisible());
  ended(Vec2(400, 250));
  EXPECT_TRUE(picture->isVisible());
}

TEST_F(MenuTest, ImageItemsLoadTheirPicturesAndNeedTheNormalOne) {
  const std::string dir = testing_support::freshDirForCurrentTest();
  engine::Image picture;
  picture.width = 30;
  picture.height = 20;
  picture.rgba.assign(30 * 20 * 4, 255);
  std::string error;
  ASSERT_TRUE(engine::savePng(picture, dir + "/share.png", error)) << error;

  auto* item = engine::MenuItemImage::create(dir + "/share.png", dir + "/share.png", [this](Ref*) {
    activated.push_back(0);
  });
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getContentSize(), Size(30, 20));
  // The same file given twice still makes two nodes, unlike one node passed twice.
  EXPECT_NE(item->getSelectedImage(), item->getNormalImage());
  item->setPosition(Vec2(400, 250));
  _menu->addChild(item);
  // The 30 × 20 picture makes the item reach (415, 260), so this is just inside its corner.
  tap(Vec2(414, 259));
  EXPECT_EQ(activated, std::vector<int>{0});

  std::vector<std::string> log;
  engine::LogSink previous = engine::setLogSink([&](const std::string& line) { log.push_back(line); });
  EXPECT_EQ(engine::MenuItemImage::create(dir + "/missing.png", dir + "/share.png"), nullptr);
  // The sink refers to the local `log`, so it must be replaced before that goes out of scope.
  engine::setLogSink(previous);
  EXPECT_FALSE(log.empty());
  item->removeFromParent();
  engine::TextureCache::getInstance()->removeAllTextures();
}

TEST_F(MenuTest, BoundCallbacksCallTheTargetsMethod) {
  struct Window {
    void btnOnPress(Ref* sender) { tags.push_back(static_cast<Node*>(sender)->getTag()); }
    std::vector<int> tags;
  } window;
  // Replaces the callback set in addItem(), so the tag goes to window.tags. The binding points at
  // a local object and may run only while this test does.
  _a->setCallback(MenuItem::bind(&window, &Window::btnOnPress));
  tap(Vec2(100, 100));
  EXPECT_EQ(window.tags, std::vector<int>{1});
}

}  // namespace
