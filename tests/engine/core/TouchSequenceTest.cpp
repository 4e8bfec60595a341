// Random touch sequences, fixed seed: began/moved/ended/cancelled with ids that repeat, end without
// beginning or move while up, over a scene of an aiming stick, a non-swallowing HUD layer, a menu
// and a tracking sprite, while the handlers' own callbacks remove, add, disable and re-prioritise
// each other and replace the scene. Nothing may crash or leak, no handler may hear of a touch it
// never saw begin, and once every finger is up nothing may stay pressed or claimed.

#include "support/EngineTest.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using Type = InputEvent::Type;

namespace {

constexpr int kTouchIds = 5;
const Vec2 kItemPositions[] = {Vec2(100, 100), Vec2(200, 100), Vec2(360, 200)};

// Something a handler's callback may do to the scene it is part of.
class Mischief {
 public:
  virtual ~Mischief() = default;
  virtual void strike() = 0;
  virtual void complain(const std::string& what) = 0;
};

// Keeps the ids a handler was told are down, and complains about a touch it hears of without
// having seen it begin, or hears begin twice.
class DownIds {
 public:
  DownIds(Mischief& mischief, const char* who) : _mischief(mischief), _who(who) {}

  void began(Touch* touch) {
    if (!_down.insert(touch->getId()).second) complain("began twice", touch);
  }
  void moved(Touch* touch) {
    if (!_down.count(touch->getId())) complain("moved without beginning", touch);
  }
  void finished(Touch* touch) {
    if (!_down.erase(touch->getId())) complain("ended without beginning", touch);
  }
  void forget() { _down.clear(); }
  bool empty() const { return _down.empty(); }

 private:
  void complain(const char* what, Touch* touch) {
    _mischief.complain(std::string(_who) + ": touch " + std::to_string(touch->getId()) + " " + what);
  }

  Mischief& _mischief;
  const char* _who;
  std::set<int> _down;
};

// The aiming stick: a standard handler that hears every touch no menu swallowed.
class Stick : public Layer {
 public:
  static Stick* create(Mischief& mischief) {
    auto* stick = new Stick(mischief);
    if (!stick->init()) {
      delete stick;
      return nullptr;
    }
    stick->autorelease();
    stick->setTouchEnabled(true);
    return stick;
  }
  void onTouchesBegan(const std::vector<Touch*>& touches) override { each(touches, &DownIds::began); }
  void onTouchesMoved(const std::vector<Touch*>& touches) override { each(touches, &DownIds::moved); }
  void onTouchesEnded(const std::vector<Touch*>& touches) override { each(touches, &DownIds::finished); }
  void onTouchesCancelled(const std::vector<Touch*>& touches) override { each(touches, &DownIds::finished); }

  DownIds down;

 private:
  explicit Stick(Mischief& mischief) : down(mischief, "stick"), _mischief(mischief) {}
  void each(const std::vector<Touch*>& touches, void (DownIds::*step)(Touch*)) {
    for (Touch* touch : touches) (down.*step)(touch);
    _mischief.strike();
  }

  Mischief& _mischief;
};

// A HUD strip over the left half: it hears touches before the menu, claims those on its half and
// lets them through to the menu too.
class Hud : public Layer {
 public:
  static constexpr int kPriority = Menu::kTouchPriority - 10;

  static Hud* create(Mischief& mischief) {
    auto* hud = new Hud(mischief);
    if (!hud->init()) {
      delete hud;
      return nullptr;
    }
    hud->autorelease();
    hud->setTouchMode(TouchMode::OneByOne);
    hud->setTouchPriority(kPriority);
    hud->setSwallowsTouches(false);
    hud->setTouchEnabled(true);
    return hud;
  }
  bool onTouchBegan(Touch* touch) override {
    const bool claim = touch->getLocation().x < 240;
    if (claim) claimed.began(touch);
    _mischief.strike();
    return claim;
  }
  void onTouchMoved(Touch* touch) override {
    claimed.moved(touch);
    _mischief.strike();
  }
  void onTouchEnded(Touch* touch) override {
    claimed.finished(touch);
    _mischief.strike();
  }
  void onTouchCancelled(Touch* touch) override {
    claimed.finished(touch);
    _mischief.strike();
  }

  DownIds claimed;

 protected:
  void onTouchUnregistered() override { claimed.forget(); }  // its claims end with it

 private:
  explicit Hud(Mischief& mischief) : claimed(mischief, "hud"), _mischief(mischief) {}

  Mischief& _mischief;
};

class TouchSequenceTest : public testing_support::EngineTest, public Mischief {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    _previousSink = setLogSink([](const std::string&) {});
    build(scene);
  }
  void TearDown() override {
    setLogSink(_previousSink);
    EngineTest::TearDown();
  }

  // The objects of the newest scene. Mischief removes them only through these pointers (and
  // clears them), and a replaced scene takes its own with it.
  struct World {
    Scene* scene = nullptr;
    Stick* stick = nullptr;
    Hud* hud = nullptr;
    Menu* menu = nullptr;
    Sprite* sprite = nullptr;
  };

  void build(Scene* into) {
    _world = World();
    _world.scene = into;
    _world.stick = Stick::create(*this);
    into->addChild(_world.stick);
    addHud();
    addMenu();
    addSprite();
  }
  void addHud() {
    _world.hud = Hud::create(*this);
    _world.scene->addChild(_world.hud);
  }
  void addMenu() {
    _world.menu = Menu::create();
    for (Vec2 at : kItemPositions) addItem(at);
    _world.scene->addChild(_world.menu);
  }
  void addItem(Vec2 at) {
    auto image = [] {
      Node* node = Node::create();
      node->setContentSize(Size(60, 40));
      return node;
    };
    MenuItemSprite* item = MenuItemSprite::create(image(), image(), image(), [this](Ref*) {
      ++_activations;
      strike();
    });
    item->setPosition(at);
    _world.menu->addChild(item);
  }
  void removeItem(Menu& menu) {
    const unsigned index = pick(static_cast<unsigned>(menu.getChildrenCount()));
    menu.getChildren()[index]->removeFromParent();
  }
  void addSprite() {
    _world.sprite = Sprite::createWithTexture(makeTexture(50, 50));
    _world.sprite->setPosition(150, 250);
    _world.sprite->setTouchTrackingEnabled(true);
    _world.scene->addChild(_world.sprite);
  }

  unsigned pick(unsigned count) { return static_cast<unsigned>(_random() % count); }

  void strike() override {
    if (_calm || pick(100) >= 10) return;
    World& w = _world;
    switch (pick(14)) {
      case 0: if (w.menu) { w.menu->removeFromParent(); w.menu = nullptr; } break;
      case 1: if (!w.menu) addMenu(); break;
      case 2: if (w.menu) w.menu->setEnabled(!w.menu->isEnabled()); break;
      case 3: if (w.menu) w.menu->setTouchEnabled(!w.menu->isTouchEnabled()); break;
      case 4: if (w.menu) w.menu->setTouchPriority(Menu::kTouchPriority + static_cast<int>(pick(3)) - 1); break;
      case 5: if (w.menu && w.menu->getChildrenCount() > 0) removeItem(*w.menu); break;
      case 6: if (w.menu) addItem(kItemPositions[pick(3)]); break;
      case 7:
        if (w.hud) {
          w.hud->removeFromParent();
          w.hud = nullptr;
        } else {
          addHud();
        }
        break;
      case 8:
        if (w.hud) w.hud->setTouchEnabled(!w.hud->isTouchEnabled());
        break;
      case 9: if (w.sprite) w.sprite->setVisible(!w.sprite->isVisible()); break;
      case 10: if (w.sprite) w.sprite->setTouchTrackingEnabled(!w.sprite->isTouchTrackingEnabled()); break;
      case 11:
        if (w.sprite) {
          w.sprite->removeFromParent();
          w.sprite = nullptr;
        } else {
          addSprite();
        }
        break;
      case 12: {
        Scene* next = Scene::create();
        build(next);
        Director::getInstance()->replaceScene(next);
        break;
      }
      default: backend.push(Type::WillEnterBackground); break;
    }
  }
  void complain(const std::string& what) override {
    if (_complaints.size() < 20) _complaints.push_back(what);
  }

  void randomTouch() {
    static const Type kTypes[] = {Type::TouchBegan, Type::TouchBegan, Type::TouchBegan,
                                  Type::TouchMoved, Type::TouchMoved, Type::TouchMoved, Type::TouchMoved,
                                  Type::TouchEnded, Type::TouchEnded, Type::TouchCancelled};
    Vec2 at(static_cast<float>(pick(480)), static_cast<float>(pick(320)));
    if (pick(2) == 0) {  // near an item, so menus claim often
      at = kItemPositions[pick(3)] +
           Vec2(static_cast<float>(pick(80)) - 40, static_cast<float>(pick(60)) - 30);
    }
    backend.pushTouch(kTypes[pick(10)], static_cast<int>(pick(kTouchIds)), at);
  }

  // Lifts every finger, then checks that nothing stayed down, pressed or claimed and that the menu
  // still answers a tap.
  void liftEverythingAndCheck(int step) {
    _calm = true;
    frame();  // a scene replacement asked for during the last frame happens first
    for (int id = 0; id < kTouchIds; ++id) backend.pushTouch(Type::TouchEnded, id, Vec2(470, 5));
    frame();
    SCOPED_TRACE("after event " + std::to_string(step));
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher().activeTouchCount(), 0u);
    EXPECT_TRUE(!_world.stick || _world.stick->down.empty());
    EXPECT_TRUE(!_world.hud || _world.hud->claimed.empty());
    EXPECT_TRUE(!_world.sprite || !_world.sprite->isTouched());
    if (_world.menu) checkMenuIsFree(*_world.menu);
    _calm = false;
  }

  void checkMenuIsFree(Menu& menu) {
    EXPECT_EQ(menu.getSelectedItem(), nullptr) << "an item stays pressed with every finger up";
    if (!menu.isEnabled() || !menu.isTouchEnabled() || menu.getChildren().empty()) return;
    Vec2 at = menu.getChildren().back()->getPosition();
    const int before = _activations;
    backend.pushTouch(Type::TouchBegan, 0, at);
    backend.pushTouch(Type::TouchEnded, 0, at);
    frame();
    EXPECT_EQ(_activations, before + 1) << "the menu no longer answers a tap";
  }

  std::mt19937 _random{20240611u};
  World _world;
  bool _calm = false;
  int _activations = 0;
  std::vector<std::string> _complaints;
  LogSink _previousSink;
};

TEST_F(TouchSequenceTest, RandomSequencesNeverLeaveATouchStuck) {
  constexpr int kEvents = 20000;
  for (int step = 1; step <= kEvents; ++step) {
    randomTouch();
    if (pick(3) == 0) frame();
    if (step % 150 == 0) liftEverythingAndCheck(step);
    if (HasFailure()) break;
  }
  std::string complaints;
  for (const std::string& line : _complaints) complaints += line + "\n";
  EXPECT_EQ(complaints, "");
}

}  // namespace
