// A monkey plays the whole program headless for 20,000 frames with a fixed seed, through the
// headless backend's event queue as a player's input arrives: up to five fingers come down at
// random places or on the buttons on screen, wander (also off the screen), lift or are cancelled;
// the back key, the number keys, trips to the background and window resizes come now and then.
// It starts on the main menu as a returning player with savings; when the back key quits the program, the
// program starts again on the same profile. After every frame the battle's invariants hold
// (BattleInvariants), the monkey has been through levels and windows, and once the program is
// gone nothing of it is left alive.
//
// GEARFALL_MONKEY_FRAMES and GEARFALL_MONKEY_SEED set another length and seed (see the README).

#include "support/BattleInvariants.h"
#include "support/HeadlessGame.h"

#include "app/ZNApp.h"
#include "app/ZNAppSettings.h"
#include "battle/ZNLevel.h"
#include "data/ZNPlayerInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "ui/ZNWindowManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

using engine::Director;
using engine::InputEvent;
using engine::Vec2;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr int kFingers = 5;
// Frames between drawn frames: the run is about the game's state, not its pictures.
constexpr int kDrawEvery = 600;
constexpr int kSavings = 200000;

long fromEnvironment(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

bool shownOnScreen(const engine::Node* node) {
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

void collectButtons(engine::Node* node, std::vector<engine::MenuItem*>& out) {
  for (const auto& child : node->getChildren()) {
    auto* item = dynamic_cast<engine::MenuItem*>(child.get());
    if (item && item->isEnabled() && shownOnScreen(item)) out.push_back(item);
    collectButtons(child, out);
  }
}

Vec2 screenCentre(const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// The random player. Everything it does goes into the backend's queue for the next frame.
class Monkey {
 public:
  Monkey(engine::HeadlessBackend& backend, unsigned seed) : _backend(backend), _random(seed) {}

  void act(long frame) {
    settleLater(frame);
    const int roll = pick(0, 999);
    if (roll < 45) {
      touchDown();
    } else if (roll < 200) {
      moveFinger();
    } else if (roll < 250) {
      liftFinger(InputEvent::Type::TouchEnded);
    } else if (roll < 258) {
      liftFinger(InputEvent::Type::TouchCancelled);
    } else if (roll < 259) {
      send(InputEvent::Type::BackKey);
      ++backKeys;
    } else if (roll < 265) {
      pressKey();
    } else if (roll < 266 && !_inBackground) {
      send(InputEvent::Type::WillEnterBackground);
      _inBackground = true;
      _foregroundAt = frame + pick(1, 120);
      ++backgrounds;
    } else if (roll < 267 && _restoreSizeAt < 0) {
      resize(engine::Size(static_cast<float>(pick(0, 1920)), static_cast<float>(pick(0, 1200))));
      _restoreSizeAt = frame + pick(1, 300);
      ++resizes;
    }
  }

  // The program is gone: its fingers with it.
  void forget() {
    _down.clear();
    _inBackground = false;
    _restoreSizeAt = -1;
  }

  int backKeys = 0, backgrounds = 0, resizes = 0, buttonPresses = 0, touches = 0;

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }

  void send(InputEvent::Type type) {
    InputEvent event;
    event.type = type;
    _backend.injectEvent(event);
  }

  void resize(engine::Size size) {
    InputEvent event;
    event.type = InputEvent::Type::Resized;
    event.size = size;
    _backend.injectEvent(event);
  }

  // What was started is finished in time: the app comes back, the window its size.
  void settleLater(long frame) {
    if (_inBackground && frame >= _foregroundAt) {
      send(InputEvent::Type::DidEnterForeground);
      _inBackground = false;
    }
    if (_restoreSizeAt >= 0 && frame >= _restoreSizeAt) {
      resize(engine::Size(kWidth, kHeight));
      _restoreSizeAt = -1;
    }
  }

  // Half the new fingers land on a button that is on screen, the rest anywhere.
  void touchDown() {
    if (static_cast<int>(_down.size()) >= kFingers) return;
    int id = pick(0, 9);
    while (_down.count(id)) id = (id + 1) % 10;
    Vec2 at(static_cast<float>(pick(0, kWidth)), static_cast<float>(pick(0, kHeight)));
    std::vector<engine::MenuItem*> buttons;
    if (engine::Scene* scene = Director::getInstance()->getRunningScene()) collectButtons(scene, buttons);
    if (!buttons.empty() && pick(0, 1) == 0) {
      at = screenCentre(buttons[static_cast<size_t>(pick(0, static_cast<int>(buttons.size()) - 1))]);
      ++buttonPresses;
    }
    _down[id] = at;
    _backend.injectTouch(InputEvent::Type::TouchBegan, id, at);
    ++touches;
  }

  // Small steps mostly; now and then a jump off the screen, as a mouse dragged out of the window.
  void moveFinger() {
    if (_down.empty()) return;
    auto finger = std::next(_down.begin(), pick(0, static_cast<int>(_down.size()) - 1));
    Vec2& at = finger->second;
    if (pick(0, 9) == 0) {
      at = Vec2(static_cast<float>(pick(-400, kWidth + 400)), static_cast<float>(pick(-400, kHeight + 400)));
    } else {
      at = Vec2(at.x + static_cast<float>(pick(-60, 60)), at.y + static_cast<float>(pick(-60, 60)));
    }
    _backend.injectTouch(InputEvent::Type::TouchMoved, finger->first, at);
  }

  void liftFinger(InputEvent::Type how) {
    if (_down.empty()) return;
    auto finger = std::next(_down.begin(), pick(0, static_cast<int>(_down.size()) - 1));
    _backend.injectTouch(how, finger->first, finger->second);
    _down.erase(finger);
  }

  // The number keys 1 to 4 (codes 0 to 3) and one the game does not know.
  void pressKey() {
    InputEvent event;
    event.keyCode = pick(0, 4);
    event.type = InputEvent::Type::KeyDown;
    _backend.injectEvent(event);
    event.type = InputEvent::Type::KeyUp;
    _backend.injectEvent(event);
  }

  engine::HeadlessBackend& _backend;
  std::mt19937 _random;
  std::map<int, Vec2> _down;
  bool _inBackground = false;
  long _foregroundAt = 0;
  long _restoreSizeAt = -1;
};

class MonkeyScenarioTest : public testing::Test {
 protected:
  void SetUp() override {
    auto options = testing_support::HeadlessGame::Options::startedAsTheProgram(kWidth, kHeight);
    options.drawEvery = kDrawEvery;
    options.numberKeys = true;
    options.assetsFolder = true;
    game.start(options);
    testing_support::HeadlessGame::markTutorialDoneInStore();
    engine::AudioEngine::setSilentOutput(true);
  }

  void TearDown() override { game.finish(); }

  void launch(ZNApp& app) {
    game.attach();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ++launches;
  }

  testing_support::HeadlessGame game;
  int launches = 0;
};

TEST_F(MonkeyScenarioTest, RandomInputThroughMenusLevelsAndWindowsKeepsTheBattleSound) {
  const long frames = fromEnvironment("GEARFALL_MONKEY_FRAMES", 20000);
  const long seed = fromEnvironment("GEARFALL_MONKEY_SEED", 20261225);
  ZNApp::setRandomSeed(seed);
  // Made once for the whole process, as the program's preloader is; left out of the count below.
  ZNAppSettings::instance()->init();
  game.countObjectsFromHere();

  Monkey monkey(game.backend(), static_cast<unsigned>(seed));
  BattleInvariants invariants;
  ZNApp app;
  launch(app);
  // A rich player, so that presses in the upgrade window buy; the money stays in the profile.
  ZNPlayerInfo::instance()->addPermanentMoney(kSavings);
  long framesInLevels = 0, framesUnderWindows = 0, mostWindows = 0;
  int faultsShown = 0, faults = 0;
  for (long i = 0; i < frames; ++i) {
    monkey.act(i);
    game.frame();
    if (Director::getInstance()->hasEnded()) {
      // The back key quit from the main menu: the player starts the program again.
      invariants.startOver();
      Director::destroyInstance();
      monkey.forget();
      launch(app);
      continue;
    }
    for (const std::string& fault : invariants.afterFrame()) {
      ++faults;
      if (++faultsShown <= 20) ADD_FAILURE() << "frame " << i << ": " << fault;
    }
    if (ZNLevel::_instance && ZNLevel::_instance->isBuilt()) {
      ++framesInLevels;
      const long windows = static_cast<long>(ZNWindowManager::instance()->windows().size());
      if (windows > 0) ++framesUnderWindows;
      mostWindows = std::max(mostWindows, windows);
    }
  }
  std::printf("monkey: %ld frames, %d launches, %ld levels, %ld frames in levels, %ld under windows (at most %ld), "
              "%ld kills, %ld purchases, %d touches (%d on buttons), %d back keys, %d trips to the background, "
              "%d resizes, %d broken rules\n",
              frames, launches, invariants.levelsBuilt(), framesInLevels, framesUnderWindows, mostWindows,
              invariants.kills(), invariants.purchases(), monkey.touches, monkey.buttonPresses, monkey.backKeys,
              monkey.backgrounds, monkey.resizes, faults);
  EXPECT_EQ(faults, 0);
  // The run went where it had to: into levels, under windows and through the battle.
  EXPECT_GE(invariants.levelsBuilt(), 2);
  EXPECT_GT(framesUnderWindows, 0);
  EXPECT_GT(framesInLevels - framesUnderWindows, 0);
  EXPECT_GT(invariants.kills(), 0);
  EXPECT_GT(invariants.purchases(), 0);

  // Nothing of the program may outlive its end.
  invariants = BattleInvariants();
  game.shutDown();
}

}  // namespace
