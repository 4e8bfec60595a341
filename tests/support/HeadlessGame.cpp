/*
 * Runs the game in-process without a window, one director frame at a time. start() opens the
 * environment, creates the backend, seeds the random generators and attaches the director;
 * finish() undoes this in an order the objects depend on. Between the two, tests advance time with
 * frame() and steer through touches injected into the backend. The options are kept, because a
 * later attach() reads the draw interval and key setting again.
 */
#include "support/HeadlessGame.h"

#include "app/ZNApp.h"
#include "arsenal/ZNMoon.h"
#include "battle/ZNLevel.h"
#include "data/ZNStar.h"
#include "enemies/ZNEnemy.h"
#include "data/ZNPlayerInfo.h"
#include "engine/core/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "ui/ZNJoystick.h"
#include "ui/ZNKeyShortcuts.h"
#include "vq_game_services/game_services.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

namespace {

void deliverNumberKey(int code, bool down) {
  const auto key = static_cast<vq::game_services::KEYCODE>(code);
  if (down) {
    on_key_down(key);
  } else {
    on_key_up(key);
  }
}

}  // namespace

HeadlessGame::Options HeadlessGame::Options::startedAsTheProgram(int width, int height) {
  // Builds on the in-process options, so a default changed there applies here too.
  Options options = levelInProcess(width, height);
  options.desktopHost = true;
  options.assetsFolder = false;
  return options;
}

HeadlessGame::Options HeadlessGame::Options::levelInProcess(int width, int height) {
  Options options;
  options.width = width;
  options.height = height;
  return options;
}

void HeadlessGame::start(const Options& options) {
  _options = options;
  // The host learns its size before it is installed, so the game cannot ask it for a size too
  // early.
  if (_options.desktopHost) _host.setScreenSize(_options.width, _options.height);
  _environment.open(_options.desktopHost ? &_host : nullptr, _options.assetsFolder);
  engine::HeadlessConfig config;
  config.width = _options.width;
  config.height = _options.height;
  config.forceSoftwareRenderer = _options.softwareRenderer;
  _backend = std::make_unique<engine::HeadlessBackend>(config);
  // Two seeds are set: srand48 acts on draws made from now on, and the app applies the other at
  // its start-up.
  if (_options.seed) {
    srand48(*_options.seed);
    ZNApp::setRandomSeed(_options.seed);
  }
  attach();
}

// The backend goes after the director and before the texture cache: the device's textures die
// with it.
void HeadlessGame::finish() {
  _environment.shutDown();
  _backend.reset();
  engine::TextureCache::destroyInstance();
  // Calls shutDown() once more, which returns at once because the teardown above already ran.
  _environment.close();
}

void HeadlessGame::attach(engine::Backend& input) {
  engine::Director* director = engine::Director::getInstance();
  director->setBackend(&input);
  director->setDrawInterval(_options.drawEvery);
  if (_options.numberKeys) director->setKeyHandler(deliverNumberKey);
}

void HeadlessGame::frame(int count) {
  engine::Director* director = engine::Director::getInstance();
  for (int i = 0; i < count; ++i) {
    director->drawFrame();
    _backend->waitForNextFrame(director->getAnimationInterval());
  }
}

// Must run before the profile is loaded, since it changes the store and not a live ZNPlayerInfo.
void HeadlessGame::markTutorialDoneInStore() {
  engine::UserDefault* store = engine::UserDefault::getInstance();
  char key[32];
  for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) {
    std::snprintf(key, sizeof key, ZNPlayerInfo::kTutorialStepKeyFormat, step);
    store->setBoolForKey(key, true);
  }
  store->flush();
}

// The aiming finger is one the tests' other taps never use.
constexpr int kAimFinger = 1;

// Leads the target by the star's flight time. With the robot 300 pixels to the right, rising at 50
// pixels a second, and a star speed of 600, the lead is 0.5 s, so the aim goes to a point 25
// pixels higher: atan2(25, 300), about 4.8 degrees.
void HeadlessGame::holdAimAt(ZNLevel* level, ZNEnemy* robot) {
  using engine::Vec2;
  const Vec2 moon = level->moon()->getPosition();
  // The speed is in screen widths, so 0.5 on a screen 1024 wide gives 512 pixels.
  const float starSpeed = ZNStar::instance()->speed() * level->screenSize().width;
  const float distance = std::hypot(robot->getPositionX() - moon.x, robot->getPositionY() - moon.y);
  // Physics works in metres, hence the scale; a robot without a body counts as standing still.
  const b2Vec2 v = robot->getBody() ? ZNLevel::METERS_TO_PIXELS * robot->getBody()->GetLinearVelocity() : b2Vec2(0, 0);
  // A star speed of zero would divide by zero, so the aim then falls on the robot's present
  // position.
  const float lead = starSpeed > 0 ? distance / starSpeed : 0;
  const float angle =
      std::atan2(robot->getPositionY() + v.y * lead - moon.y, robot->getPositionX() + v.x * lead - moon.x);
  // The stick's position is relative to its parent, while touches are given in world space.
  const Vec2 centre = level->joystick()->getParent()->convertToWorldSpace(level->joystick()->getPosition());
  const Vec2 finger(centre.x + 100 * std::cos(angle), centre.y + 100 * std::sin(angle));
  // A finger must begin before it can move, so only the first call since the last lift sends
  // TouchBegan.
  _backend->injectTouch(_aimHeld ? engine::InputEvent::Type::TouchMoved : engine::InputEvent::Type::TouchBegan,
                        kAimFinger, finger);
  _aimHeld = true;
}

void HeadlessGame::liftAim() {
  // Without a held finger no end event is sent, so calling this twice is harmless.
  if (!_aimHeld) return;
  _backend->injectTouch(engine::InputEvent::Type::TouchEnded, kAimFinger, engine::Vec2(0, 0));
  _aimHeld = false;
}

}  // namespace testing_support
