// A new player's first game, played as the program plays it (the app's start-up, the main menu's
// New game) from the input kept in tests/replays/tutorial-first-game.replay: every tutorial screen
// comes in order, 0.1 to 14, each is photographed once its pictures have faded in and compared with
// its reference, the profile marks each step once and for good, and a second game shows none.
//
// The replay was recorded by the same test with GEARFALL_RECORD_TUTORIAL_REPLAY=FILE: a scripted
// player who aims at the nearest robot, presses what each screen asks through the real touch path,
// opens the upgrade window once it can pay for the auto-turret after the weapon screens, switches weapons with the number
// keys and sets off an armageddon when the base is in danger.
#include "support/GoldenImage.h"
#include "support/HeadlessGame.h"
#include "support/TestPaths.h"

#include "app/ZNApp.h"
#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "enemies/ZNTriangle.h"
#include "engine/core/Director.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/replay/RecordingBackend.h"
#include "engine/platform/replay/ReplayBackend.h"
#include "engine/platform/replay/ReplayFormat.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNJoystick.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNUpgradeWindow.h"
#include "ui/ZNWindowManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Director;
using engine::InputEvent;
using engine::Vec2;
using Screen = ZNTutorialManager::Screen;

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr long kSeed = 1;
constexpr int kMaxFrames = 60 * 60 * 20;
// Long runs skip drawing: only the photographed frames are drawn.
constexpr int kDrawEvery = 100000;
// A screen is photographed once its fog and pictures have faded in (0.3 s).
constexpr int kSettleFrames = 24;
// The scripted player presses a copy a moment after it is photographed.
constexpr int kPressAfterFrames = 40;
constexpr int kFinger = 0;
const char* const kReplay = GEARFALL_SOURCE_DIR "/tests/replays/tutorial-first-game.replay";

struct ScreenShot {
  Screen screen;
  const char* golden;
};

const std::vector<ScreenShot>& screensInOrder() {
  static const std::vector<ScreenShot> screens = {
      {Screen::S0_1, "tutorial_0_1_hold_to_shoot"},  {Screen::S0_2, "tutorial_0_2_move_to_aim"},
      {Screen::S2, "tutorial_2_destroy"},            {Screen::S3, "tutorial_3_protect"},
      {Screen::S4, "tutorial_4_upgrade_button"},     {Screen::S5, "tutorial_5_star_upgrade"},
      {Screen::S6, "tutorial_6_back_to_game"},       {Screen::S7, "tutorial_7_distance"},
      {Screen::S8, "tutorial_8_boss"},               {Screen::S9, "tutorial_9_laser_button"},
      {Screen::S9_1, "tutorial_9_1_laser_use"},      {Screen::S9_2, "tutorial_9_2_laser_use"},
      {Screen::S10, "tutorial_10_meteor_button"},    {Screen::S10_1, "tutorial_10_1_meteor_use"},
      {Screen::S10_2, "tutorial_10_2_meteor_use"},   {Screen::S11, "tutorial_11_weapon_switch"},
      {Screen::S12, "tutorial_12_auto_turret"},      {Screen::S12_2, "tutorial_12_2_base_upgrades"},
      {Screen::S12_3, "tutorial_12_3_weapon_upgrades"}, {Screen::S13, "tutorial_13_be_aware"},
      {Screen::S14, "tutorial_14_armageddon"},
  };
  return screens;
}

const char* goldenOf(Screen screen) {
  for (const ScreenShot& shot : screensInOrder()) {
    if (shot.screen == screen) return shot.golden;
  }
  return "tutorial_unknown";
}

ZNTutorialManager* tutorial() { return ZNTutorialManager::hasInstance() ? ZNTutorialManager::instance() : nullptr; }

Screen shownScreen() { return tutorial() ? tutorial()->currentScreen() : Screen::None; }

// The player of the recording: decides each frame what its one finger and the number keys do.
class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(engine::HeadlessBackend& backend) : _backend(backend) {}

  void beforeFrame(int frame, int screenAge) {
    if (frame == 60) touch(InputEvent::Type::TouchBegan, Vec2(727.5f, 300));  // New game
    if (frame == 64) touch(InputEvent::Type::TouchEnded, Vec2(727.5f, 300));
    ZNLevel* level = ZNLevel::_instance;
    if (!level || !level->isBuilt() || frame < 70) return;
    if (_tapPending) {
      touch(InputEvent::Type::TouchEnded, _at);
      _tapPending = false;
      return;
    }
    if (pressWhatTheScreenAsks(screenAge) || useTheWindow(level) || switchWeapons(level) || saveTheBase(level, frame)) {
      return;
    }
    aim(level);
  }

 private:
  bool pressWhatTheScreenAsks(int screenAge) {
    const ZNTutorialManager::PressRequest request = tutorial() ? tutorial()->pressRequest()
                                                               : ZNTutorialManager::PressRequest();
    if (request.kind != ZNTutorialManager::PressRequest::Kind::Target || screenAge < kPressAfterFrames) return false;
    tap(Vec2(request.worldRect.midX(), request.worldRect.midY()));
    return true;
  }

  // The upgrade window once the auto-turret is affordable; closed with its own button once the
  // tutorial has finished pointing into it.
  bool useTheWindow(ZNLevel* level) {
    ZNPlayerInfo* player = ZNPlayerInfo::instance();
    ZNWindowManager* windows = ZNWindowManager::instance();
    auto* window = dynamic_cast<ZNUpgradeWindow*>(windows->currentWindow());
    if (window && shownScreen() == Screen::None && !window->isDisabled() && window->numberOfRunningActions() == 0 &&
        !tutorial()->isWaiting()) {
      tap(worldCentre(window->getGoButton()));
      return true;
    }
    // After the weapon screens, so that the screens come in their numbers' order.
    if (shownScreen() == Screen::S11) _weaponSwitchSeen = true;
    const bool wantsTurret = _weaponSwitchSeen && !player->tutorialStep(11) && player->money() >= 3000;
    if (!window && wantsTurret && shownScreen() == Screen::None && !level->isLevelPaused()) {
      tap(worldCentre(level->levelGui()->getUpgradeButton()));
      return true;
    }
    return false;
  }

  bool switchWeapons(ZNLevel* level) {
    ZNPlayerInfo* player = ZNPlayerInfo::instance();
    if (shownScreen() != Screen::None || level->isLevelPaused()) return false;
    const ZNWeapon::Type weapon = level->levelGui()->getCurrentWeapon();
    ZNWeapon::Type wanted = ZNWeapon::TYPE_STAR;
    if (player->tutorialStep(7) && !player->tutorialStep(8)) wanted = ZNWeapon::TYPE_RAY;
    if (player->tutorialStep(9) && !player->tutorialStep(10)) wanted = ZNWeapon::TYPE_METEOR;
    if (weapon == wanted) return false;
    key(static_cast<int>(wanted));
    return true;
  }

  bool saveTheBase(ZNLevel* level, int frame) {
    if (!level->base() || level->base()->getHp() >= 40 || ZNPlayerInfo::instance()->armageddons() == 0 ||
        level->isLevelPaused() || frame - _lastArmageddon < 300) {
      return false;
    }
    _lastArmageddon = frame;
    key(3);
    return true;
  }

  void aim(ZNLevel* level) {
    ZNEnemy* target = nearestRobot(level);
    if (!target) {
      if (_down) touch(InputEvent::Type::TouchEnded, _at);
      return;
    }
    const Vec2 moon = level->moon()->getParent()->convertToWorldSpace(level->moon()->getPosition());
    const Vec2 robot = target->getParent()->convertToWorldSpace(target->getPosition());
    const float angle = std::atan2(robot.y - moon.y, robot.x - moon.x);
    ZNJoystick* stick = level->joystick();
    const Vec2 centre = stick->getParent()->convertToWorldSpace(stick->getPosition());
    const Vec2 finger(std::round(centre.x + 120 * std::cos(angle)), std::round(centre.y + 120 * std::sin(angle)));
    if (!_down) {
      touch(InputEvent::Type::TouchBegan, finger);
    } else if ((finger - _at).length() >= 3) {
      touch(InputEvent::Type::TouchMoved, finger);
    }
  }

  static ZNEnemy* nearestRobot(ZNLevel* level) {
    ZNEnemy* nearest = nullptr;
    for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
      const Vec2 p = robot->getPosition();
      if (!robot->alive || p.x > 0.95f * kWidth || p.y > kHeight) continue;
      if (auto* triangle = dynamic_cast<ZNTriangle*>(robot.get()); triangle && triangle->isInvulnerable()) continue;
      if (!nearest || p.x < nearest->getPositionX()) nearest = robot;
    }
    return nearest;
  }

  static Vec2 worldCentre(engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

  // Lifts the aiming finger first: one finger, as with a mouse.
  void tap(Vec2 at) {
    if (_down) {
      touch(InputEvent::Type::TouchEnded, _at);
      return;
    }
    touch(InputEvent::Type::TouchBegan, at);
    _tapPending = true;
  }

  void touch(InputEvent::Type type, Vec2 at) {
    _backend.injectTouch(type, kFinger, at);
    _at = at;
    _down = type == InputEvent::Type::TouchBegan || type == InputEvent::Type::TouchMoved;
  }

  void key(int code) {
    if (_down) {
      touch(InputEvent::Type::TouchEnded, _at);
      return;
    }
    for (InputEvent::Type type : {InputEvent::Type::KeyDown, InputEvent::Type::KeyUp}) {
      InputEvent event;
      event.type = type;
      event.keyCode = code;
      _backend.injectEvent(event);
    }
  }

  engine::HeadlessBackend& _backend;
  bool _down = false;
  Vec2 _at;
  bool _tapPending = false;
  bool _weaponSwitchSeen = false;
  int _lastArmageddon = -1000;
};

class TutorialFirstGameScenarioTest : public testing::Test {
 protected:
  void SetUp() override {
    auto options = testing_support::HeadlessGame::Options::startedAsTheProgram(kWidth, kHeight);
    options.drawEvery = kDrawEvery;
    options.numberKeys = true;
    options.softwareRenderer = std::getenv("GEARFALL_TEST_SOFTWARE_RENDERER") != nullptr;
    // No platform services, as when the replay was recorded.
    options.desktopHost = false;
    game.start(options);
  }

  // The app goes after the director it started.
  void TearDown() override {
    game.shutDown();
    app.reset();
    game.finish();
  }

  // The program's start-up and frame loop, reading input through `input`.
  void launch(engine::Backend& input, long seed) {
    ZNApp::setRandomSeed(seed);
    game.attach(input);
    app = std::make_unique<ZNApp>();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
  }

  void frame(bool draw = false) {
    if (draw) Director::getInstance()->drawNextFrame();
    game.frame();
  }

  std::string rendererSuffixed(const char* golden) {
    return testing_support::goldenNameFor(golden, !game.backend().usesGpuRenderer());
  }

  testing_support::HeadlessGame game;
  std::unique_ptr<ZNApp> app;
};

// Records the scripted first game into the file named by GEARFALL_RECORD_TUTORIAL_REPLAY.
TEST_F(TutorialFirstGameScenarioTest, RecordsTheScriptedFirstGameWhenAsked) {
  const char* out = std::getenv("GEARFALL_RECORD_TUTORIAL_REPLAY");
  if (!out) GTEST_SKIP() << "set GEARFALL_RECORD_TUTORIAL_REPLAY=FILE to record the first game";
  std::ofstream file(out);
  engine::RecordingBackend recorder(game.backend(), file, kSeed);
  launch(recorder, kSeed);
  ScriptedPlayer player(game.backend());
  Screen last = Screen::None;
  int shownAt = 0, endedAt = -1;
  for (int f = 0; f < kMaxFrames && (endedAt < 0 || f < endedAt + 120); ++f) {
    player.beforeFrame(f, f - shownAt);
    frame();
    const Screen now = shownScreen();
    if (now != last && now != Screen::None) shownAt = f;
    if (last == Screen::S14 && now == Screen::None) endedAt = f;
    last = now;
    ZNLevel* level = ZNLevel::_instance;
    if (level && level->base() && level->base()->isLost()) {
      ADD_FAILURE() << "the base fell at frame " << f << " in wave " << level->waveManager()->waveIndex();
      break;
    }
  }
  recorder.finish();
  EXPECT_GE(endedAt, 0) << "screen 14 was not reached";
}

TEST_F(TutorialFirstGameScenarioTest, ANewPlayerMeetsEveryScreenInOrderOnceAndASecondGameShowsNone) {
  engine::ReplayParseResult parsed = engine::readReplayFile(kReplay);
  ASSERT_TRUE(parsed.ok()) << parsed.describe(kReplay);
  const long seed = parsed.replay.seed;
  const int64_t endFrame = parsed.replay.endFrame;
  engine::ReplayBackend replay(game.backend(), std::move(parsed.replay));
  launch(replay, seed);

  std::vector<Screen> order;
  std::map<int, int> markedAt;  // step -> frame it was first seen done
  Screen last = Screen::None;
  int photographAt = -1;
  for (int f = 0; f < endFrame; ++f) {
    frame(f == photographAt);
    if (f == photographAt) {
      engine::Image shot;
      ASSERT_TRUE(engine::captureFrame(game.backend().renderDevice(), shot));
      const std::string name = goldenOf(order.back());
      std::string error;
      EXPECT_TRUE(engine::savePng(shot, testing_support::outputDir() + "/" + name + ".png", error)) << error;
      EXPECT_TRUE(testing_support::matchesGolden(shot, rendererSuffixed(name.c_str()),
                                                 testing_support::ImageTolerance{16, 0.03}));
    }
    const Screen now = shownScreen();
    if (now != last && now != Screen::None) {
      order.push_back(now);
      photographAt = f + kSettleFrames;
    }
    last = now;
    ZNPlayerInfo* player = ZNPlayerInfo::instance();
    for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) {
      if (player->tutorialStep(step)) {
        markedAt.emplace(step, f);
      } else {
        EXPECT_EQ(markedAt.count(step), 0u) << "step " << step << " was unmarked at frame " << f;
      }
    }
  }
  std::vector<Screen> expected;
  for (const ScreenShot& shot : screensInOrder()) expected.push_back(shot.screen);
  EXPECT_EQ(order, expected) << "the screens came in another order, or one came twice";
  EXPECT_EQ(markedAt.size(), static_cast<std::size_t>(ZNPlayerInfo::TUTORIAL_STEPS_COUNT));

  // A second game, started as the game-over window's restart starts one, from under a window.
  InputEvent back;
  back.type = InputEvent::Type::BackKey;
  game.backend().injectEvent(back);
  for (int f = 0; f < 30; ++f) frame();
  ZNLevel* level = ZNLevel::_instance;
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->isLevelPaused());
  level->destroy();
  ZNPlayerInfo::instance()->resetCurrentSavedGame();
  Director::getInstance()->replaceScene(ZNLevel::scene());
  bool anyScreen = false, wavesStarted = false;
  for (int f = 0; f < 60 * 30; ++f) {
    frame();
    anyScreen = anyScreen || shownScreen() != Screen::None || (tutorial() && tutorial()->isWaiting());
    if (ZNLevel* second = ZNLevel::_instance; second && second->isBuilt() && second->waveManager()->isRunning()) {
      wavesStarted = true;
    }
  }
  EXPECT_FALSE(anyScreen) << "the second game showed a tutorial screen";
  EXPECT_TRUE(wavesStarted) << "the second game's waves start from the intro";
}

}  // namespace
