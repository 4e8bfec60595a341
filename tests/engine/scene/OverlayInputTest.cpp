// Input and looks of things laid over other things: a button drawn over another button, menus that
// fade, an aiming layer inside a panel that slides.

#include "support/EngineTest.h"

#include "engine/actions/Actions.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Type = InputEvent::Type;

namespace {

class OverlayInputTest : public testing_support::EngineTest {
 protected:
  // A 60 × 40 item at `at` in a menu of its own, added to `parent`; a press logs `name`.
  Menu* addMenuWithItem(Node* parent, Vec2 at, const std::string& name) {
    Node* picture = Node::create();
    picture->setContentSize(Size(60, 40));
    auto* item = MenuItemSprite::create(picture, nullptr, [this, name](Ref*) { pressed.push_back(name); });
    item->setPosition(at);
    Menu* menu = Menu::createWithItems({item});
    parent->addChild(menu);
    return menu;
  }
  void tap(Vec2 at) {
    backend.pushTouch(Type::TouchBegan, 0, at);
    backend.pushTouch(Type::TouchEnded, 0, at);
    frame();
  }

  std::vector<std::string> pressed;
};

TEST_F(OverlayInputTest, AMenuAddedLaterOverAnotherHearsTheTouchFirst) {
  addMenuWithItem(scene, Vec2(100, 100), "hud button");
  tap(Vec2(100, 100));
  // A copy of the button laid over it later (a window's buy icon over its goods, a highlighted copy
  // above a dimming layer) is what the finger presses.
  Menu* copy = addMenuWithItem(scene, Vec2(100, 100), "copy");
  tap(Vec2(100, 100));
  copy->removeFromParent();
  tap(Vec2(100, 100));
  EXPECT_EQ(pressed, (std::vector<std::string>{"hud button", "copy", "hud button"}));
}

TEST_F(OverlayInputTest, FadingAMenuFadesItsItemsImages) {
  RefPtr<Texture2D> texture = makeTexture(20, 20);
  Sprite* picture = Sprite::createWithTexture(texture);
  auto* item = MenuItemSprite::create(picture, nullptr);
  Menu* menu = Menu::createWithItems({item});
  scene->addChild(menu);
  menu->runAction(FadeTo::create(0.5f, 0));
  tick(15);
  EXPECT_NEAR(picture->getDisplayedOpacity(), 128, 1);
  menu->setColor(Color3B(255, 0, 0));
  EXPECT_EQ(picture->getDisplayedColor(), Color3B(255, 0, 0));
}

// An aiming layer inside a panel that has slid down and is scaled: the touch, in layer space, is
// relative to the layer's position, whatever its parents do.
TEST_F(OverlayInputTest, TouchInALayerOfAMovedAndScaledPanelIsRelativeToTheLayersPosition) {
  struct Stick : Layer {
    void onTouchesBegan(const std::vector<Touch*>& touches) override { at = convertTouchToNodeSpace(touches[0]); }
    Vec2 at;
  };
  auto* stick = new Stick();
  ASSERT_TRUE(stick->init());
  stick->autorelease();
  stick->setTouchEnabled(true);
  stick->setPosition(40, 150);
  Node* panel = Node::create();
  panel->setPosition(0, -30);
  panel->setScale(2);
  panel->addChild(stick);
  scene->addChild(panel);

  backend.pushTouch(Type::TouchBegan, 0, Vec2(80 + 10, 270 - 40));
  frame();
  EXPECT_NEAR(stick->at.x, 5, 1e-3);
  EXPECT_NEAR(stick->at.y, -20, 1e-3);
}

}  // namespace
