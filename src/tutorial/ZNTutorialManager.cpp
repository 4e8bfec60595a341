/*
 * Shows the tutorial's screens over the battle: fog, a picture and often a pressable copy of a
 * real button. checkTutorialStep() leads to a wait, the wait to a show method, and a timer or a
 * press to the method that closes the screen. _screen and _window tell whether one is under way;
 * screens queued through whenDue() retry until both are clear. Screens that freeze the battle use
 * holdLevel() and must give the pause back or hand it to a window. setLayers() has to come first,
 * since show methods do nothing without the three layers.
 */
#include "tutorial/ZNTutorialManager.h"

#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNPlayerInfo.h"
#include "enemies/ZNEnemy.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNUpgradeWindow.h"
#include "ui/ZNWaveProgressBar.h"
#include "ui/ZNWeaponButton.h"
#include "ui/ZNWindowManager.h"

#include <algorithm>
#include <string>
#include <vector>

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeTo;
using engine::MenuItem;
using engine::Node;
using engine::RemoveSelf;
using engine::Sequence;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// Holds the reference that came with new, until releaseInstance() gives it up.
ZNTutorialManager* gInstance = nullptr;

// Tags of the waits on the manager: one per step for the wait before its screen, one per screen
// for the timer that ends it.
constexpr int kPrepareTag = 100;
// Step waits count from 100, screen timers from 200 and retries add 1000, so one action can be
// stopped by tag without touching the others. A step number of 100 or more would run into the
// screen tags.
constexpr int kScreenTag = 200;
// Added to a screen's tag while it waits for the one on show to go.
constexpr int kRetryTag = 1000;

constexpr float kPrepareDelay = 3.0f;
constexpr float kLaserButtonDelay = 5.0f;
constexpr float kFirstShotDelay = 2.0f;
constexpr float kWindowScreenDelay = 0.5f;
constexpr float kArmageddonDelay = 4.0f;
constexpr float kScreenSeconds = 3.0f;
constexpr float kHoldToShootSeconds = 2.5f;
constexpr float kMoveToAimDelay = 2.0f;
constexpr float kMoveToAimSeconds = 2.0f;
constexpr float kWeaponSwitchDelay = 10.0f;
constexpr float kUpgradeAreaSeconds = 1.5f;
constexpr float kFingerFrameSeconds = 0.15f;
constexpr unsigned kFingerLoops = 3;
constexpr float kCopyRemoveDelay = 0.01f;
// How often a screen that is due looks again whether the one on show has gone.
constexpr float kRetrySeconds = 0.1f;
// The protect screen comes with the fourth robot of the first wave.
constexpr int kProtectWave = 0;
// Counted from zero, as the wave is.
constexpr int kProtectIndex = 3;

int screenTag(ZNTutorialManager::Screen screen) { return kScreenTag + static_cast<int>(screen); }

ZNLevel* level() { return ZNLevel::_instance; }

ZNLevelGui* hud() { return level() ? level()->levelGui() : nullptr; }

// Gives null when no window is open or the current one is of another kind. The hasInstance() test
// keeps a mere question from creating the window manager.
ZNUpgradeWindow* openUpgradeWindow() {
  if (!ZNWindowManager::hasInstance()) return nullptr;
  return dynamic_cast<ZNUpgradeWindow*>(ZNWindowManager::instance()->currentWindow());
}

float levelScale() { return level() ? level()->levelScale() : 1; }

}  // namespace

// --- life ----------------------------------------------------------------------------------------

ZNTutorialManager* ZNTutorialManager::instance() {
  if (!gInstance) {
    gInstance = new ZNTutorialManager();
    // A failed init() is logged, and the instance is kept and returned all the same.
    if (!gInstance->init()) engine::log("ZNTutorialManager: the node could not be initialised");
  }
  return gInstance;
}

bool ZNTutorialManager::hasInstance() { return gInstance != nullptr; }

// Leaves the level first, so that no wait or window outlives the manager's use of it, then
// detaches the node and gives up the reference. Clearing the pointer lets a later instance() build
// a new manager.
void ZNTutorialManager::releaseInstance() {
  if (!gInstance) return;
  gInstance->leaveLevel();
  gInstance->removeFromParent();
  gInstance->release();
  gInstance = nullptr;
}

bool ZNTutorialManager::init() { return Node::init(); }

void ZNTutorialManager::setLayers(Node* fog, Node* objects, Node* text) {
  _fogLayer = fog;
  _objectsLayer = objects;
  _textLayer = text;
}

// A wait left frozen by a window of the old level would freeze the next level's waits too.
void ZNTutorialManager::leaveLevel() {
  // Drops pending waits, retries and screen timers in one go, as they all run as actions on this
  // node. Waits placed on a window are not among them.
  stopAllActions();
  Node::resume();
  _fogLayer = nullptr;
  _objectsLayer = nullptr;
  _textLayer = nullptr;
  _window = nullptr;
  // Forgets the hold without resuming the level, which is being left.
  _holdsLevel = false;
  upgradeTapped = false;
  end();
}

// --- dispatch ------------------------------------------------------------------------------------

void ZNTutorialManager::checkTutorialStep(int step, int wave, int index, ZNEnemy* enemy, ZNUpgradeWindow* window) {
  // Steps without a delay go straight to whenDue(); the others pass through a prepare method that
  // adds a delay or a condition. Nothing here asks whether a step was done before, so that is for
  // the caller to know. Unknown steps are ignored.
  switch (step) {
    case STEP_HOLD_TO_SHOOT: prepareTotrial0_1(); break;
    case STEP_DESTROY: prepareTutorial2(enemy); break;
    case STEP_PROTECT: prepareTutorial3(wave, index); break;
    case STEP_UPGRADE: whenDue(0, kPrepareTag + step, [this] { showTutorial4(); }); break;
    case STEP_DISTANCE: whenDue(0, kPrepareTag + step, [this] { showTutorial7(); }); break;
    case STEP_BOSS: prepareTutorial8(); break;
    case STEP_LASER_BUTTON: prepareTutorial9(); break;
    case STEP_LASER_USE: prepareTutorial9_1(); break;
    case STEP_METEOR_BUTTON: whenDue(0, kPrepareTag + step, [this] { showTutorial10(); }); break;
    case STEP_METEOR_USE: prepareTutorial10_1(); break;
    case STEP_TURRET: prepareTutorial12(window ? window : openUpgradeWindow()); break;
    case STEP_AWARE: whenDue(0, kPrepareTag + step, [this] { showTutorial13(); }); break;
    case STEP_ARMAGEDDON: prepareTutorial14(); break;
    default: break;
  }
}

// The wait is an action on the manager, so it freezes while the manager is paused, and the tag
// lets cancel() find it.
void ZNTutorialManager::after(float seconds, int tag, std::function<void()> then) {
  auto* wait = Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(then)));
  wait->setTag(tag);
  runAction(wait);
}

void ZNTutorialManager::cancel(int tag) { stopActionByTag(tag); }

// A screen due while another is on show (or the upgrade window's screens are under way) waits its
// turn: two screens at once would clear each other's copies and leave the window disabled.
void ZNTutorialManager::whenDue(float seconds, int tag, std::function<void()> show) {
  if (seconds > 0) {
    // A screen asked for with a 3 s delay while another is up until 5 s finds the manager busy at
    // 3 s, then looks again every 0.1 s and opens shortly after 5 s.
    after(seconds, tag, [this, tag, show] { openWhenFree(tag, show); });
    return;
  }
  if (getActionByTag(kRetryTag + tag)) return;  // waiting its turn already
  openWhenFree(tag, show);
}

// Opens the screen or books another look under the retry tag. Once the manager is free, show()
// gets one chance: if it finds its button or layer missing, it returns and the request is gone.
void ZNTutorialManager::openWhenFree(int tag, std::function<void()> show) {
  if (!isBusy()) {
    show();
    return;
  }
  after(kRetrySeconds, kRetryTag + tag, [this, tag, show] { openWhenFree(tag, show); });
}

// The window counts by itself because there are gaps, such as the half second before screen 5,
// when a window is being used but no screen is up yet.
bool ZNTutorialManager::isBusy() const { return _screen != Screen::None || _window; }

// The window's own screens time themselves on the window, so that a wait frozen by a window
// (which pauses the manager) cannot leave the window disabled under them.
void ZNTutorialManager::afterOn(Node* host, float seconds, int tag, std::function<void()> then) {
  auto* wait = Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(then)));
  wait->setTag(tag);
  host->runAction(wait);
}

// Only a manager with a wait in progress stops; one with nothing pending lets later waits run.
void ZNTutorialManager::pause() {
  if (isWaiting()) Node::pause();
}

void ZNTutorialManager::resume() {
  // Resuming may come together with the level's own resume, so a screen that holds the battle
  // pauses it again.
  Node::resume();
  if (_holdsLevel && level()) level()->pause();
}

void ZNTutorialManager::windowClosed(ZNWindow* window) {
  // A window the tutorial is not using can close without disturbing the screen on show.
  if (!window || !pointsInto(window)) return;
  // These are the waits placed on the window itself. Several of their callbacks hold a plain
  // pointer to it, so they must not run once it has closed.
  for (int tag : {kPrepareTag + STEP_UPGRADE, kPrepareTag + STEP_TURRET, screenTag(Screen::S6),
                  screenTag(Screen::S12_2), screenTag(Screen::S12_3)}) {
    window->stopActionByTag(tag);
  }
  _window = nullptr;
  clearAll();
  end();
  nextStep(-1);
}

bool ZNTutorialManager::pointsInto(ZNWindow* window) const { return _window && _window.get() == window; }

// Tested at the start of the show methods, because a wait may end after the level or its layers
// are gone.
bool ZNTutorialManager::canShow() const { return level() && _fogLayer && _objectsLayer && _textLayer; }

// --- building blocks -----------------------------------------------------------------------------

Sprite* ZNTutorialManager::addFog() {
  if (!_fogLayer || !level()) return nullptr;
  Sprite* fog = Sprite::create("pixel.png");
  if (!fog) fog = Sprite::create();
  const Size W = level()->screenSize();
  const Size pixel = fog->getContentSize();
  fog->setColor(engine::Color3B(0, 0, 0));
  // Stretches the picture over the whole screen: a picture 2 pixels wide on a screen 800 wide gets
  // a scale of 400. An empty sprite has size zero, and the test avoids dividing by it.
  fog->setScale(pixel.width > 0 ? W.width / pixel.width : W.width, pixel.height > 0 ? W.height / pixel.height : W.height);
  fog->setPosition(W.width / 2, W.height / 2);
  fog->setOpacity(0);
  _fogLayer->addChild(fog);
  fog->runAction(FadeTo::create(FADE_SECONDS, FOG_OPACITY));
  return fog;
}

void ZNTutorialManager::clearLayer(Node* layer) {
  if (!layer) return;
  // Works on a copy of the list, which also holds a reference to each child, so changes to the
  // layer cannot upset the loop.
  for (const auto& child : std::vector<engine::RefPtr<Node>>(layer->getChildren())) {
    // Ends fades and timed removals still running on the child, which would otherwise work against
    // this fade. The child stays in the layer until the fade is over.
    child->stopAllActions();
    child->runAction(Sequence::create(FadeTo::create(FADE_SECONDS, 0), RemoveSelf::create()));
  }
}

// Leaves the objects layer alone. Screens that lifted the moon or a robot use this, since
// clearAll() would fade the real node out and remove it.
void ZNTutorialManager::clearFogAndText() {
  clearLayer(_fogLayer);
  clearLayer(_textLayer);
}

// A copy that is leaving takes no more presses: its menu goes off at once.
void ZNTutorialManager::clearObjects() {
  if (!_objectsLayer) return;
  for (const auto& child : _objectsLayer->getChildren()) {
    if (auto* menu = dynamic_cast<engine::Menu*>(child.get())) menu->setEnabled(false);
  }
  clearLayer(_objectsLayer);
}

void ZNTutorialManager::clearAll() {
  clearFogAndText();
  clearObjects();
}

// The argument is not used; the event carries no step, and its listeners work out what comes next.
void ZNTutorialManager::nextStep(int) { dispatchEvent(EVENT_CHANGE_TUTORIAL_STEP); }

void ZNTutorialManager::mark(int step) { ZNPlayerInfo::instance()->setTutorialStep(step, true); }

// Ends a screen that froze the battle: false when that screen is not the one on show.
bool ZNTutorialManager::closeHeldScreen(Screen screen) {
  if (_screen != screen) return false;
  // The screen is ended and its nodes are sent away before nextStep(), because a listener may ask
  // for another screen at once. Clearing afterwards would take the new screen's fog and picture
  // too.
  end();
  releaseLevel();
  clearAll();
  nextStep(-1);
  return true;
}

void ZNTutorialManager::holdLevel() {
  // Without a level the flag stays false, so a later release has nothing to undo.
  if (!level()) return;
  level()->pause();
  _holdsLevel = true;
}

// While a window is open the level stays paused: the window manager resumes it with the last one.
void ZNTutorialManager::releaseLevel() {
  // The flag is read and dropped before the tests below, so the hold is over even when an open
  // window keeps the level paused.
  const bool held = _holdsLevel;
  _holdsLevel = false;
  if (!held || !level()) return;
  if (ZNWindowManager::hasInstance() && ZNWindowManager::instance()->currentWindow()) return;
  level()->resume();
}

void ZNTutorialManager::setWindowButtons(bool enabled) {
  ZNLevelGui* gui = hud();
  if (!gui) return;
  if (enabled) {
    gui->enableWindowButtons();
  } else {
    gui->disableWindowButtons();
  }
}

// Takes in the node's own scale but not that of its parents.
Size ZNTutorialManager::scaledSize(const Node* node) const {
  const Size size = node->getContentSize();
  return Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

// Gives the size a picture will have on screen before its sprite exists, so that the screens can
// offset it by a share of its size. A missing picture counts as zero, and the offset falls away.
Size ZNTutorialManager::pictureSize(const char* path) const {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
  const Size size = texture ? texture->contentSize() : Size();
  return size * levelScale();
}

Sprite* ZNTutorialManager::addPicture(const char* path, Vec2 anchor, Vec2 at) {
  if (!_textLayer) return nullptr;
  Sprite* picture = Sprite::create(path);
  // A missing picture is replaced by an empty sprite, so callers get null just when there is no
  // text layer.
  if (!picture) picture = Sprite::create();
  picture->setAnchorPoint(anchor);
  picture->setScale(levelScale());
  picture->setPosition(at);
  picture->setOpacity(0);
  _textLayer->addChild(picture);
  picture->runAction(engine::FadeIn::create(FADE_SECONDS));
  return picture;
}

// Each copy gets a menu of its own at the origin, so the item's position is also its place in the
// objects layer. pressRequest() and clearObjects() rely on finding these menus there. A null copy
// is skipped, leaving the screen without a button.
void ZNTutorialManager::addCopy(MenuItem* copy, Vec2 at, float scale) {
  if (!copy || !_objectsLayer) return;
  copy->setScale(scale);
  copy->setPosition(at);
  engine::Menu* menu = engine::Menu::createWithItems({copy});
  menu->setPosition(0, 0);
  _objectsLayer->addChild(menu);
}

// Returns null, after a log line, when the pictures cannot be loaded; addCopy() accepts that.
MenuItem* ZNTutorialManager::pictureCopy(const char* normal, const char* pressed,
                                         std::function<void(engine::Ref*)> onPress) {
  MenuItem* copy = engine::MenuItemImage::create(normal, pressed, std::move(onPress));
  if (!copy) engine::log("ZNTutorialManager: no picture %s for a copy", normal);
  return copy;
}

// The node shows for the given seconds and then takes FADE_SECONDS more to go. It removes itself,
// so the screen's closing method need not wait for it. Null is accepted, which lets callers pass
// the result of addFog() or addPicture() directly.
void ZNTutorialManager::selfFade(Node* node, float seconds) {
  if (!node) return;
  node->runAction(Sequence::create(DelayTime::create(seconds), FadeTo::create(FADE_SECONDS, 0), RemoveSelf::create()));
}

// The moon keeps its effects running while it is lifted (no cleanup); a robot is restarted when it
// goes back, so its walk stops with the move.
void ZNTutorialManager::lift(Node* node, bool cleanup) {
  if (!node || !_objectsLayer) return;
  // Between the two layers the node has no parent, and this reference keeps it alive.
  engine::RefPtr<Node> keep(node);
  node->removeFromParent(cleanup);
  _objectsLayer->addChild(node);
}

// Acts just on a node that is still in the objects layer, so a node that was removed or already
// returned stays where it is.
void ZNTutorialManager::putBack(Node* node, Node* layer) {
  if (!node || !layer || !_objectsLayer || node->getParent() != _objectsLayer) return;
  engine::RefPtr<Node> keep(node);
  node->removeFromParent(false);
  layer->addChild(node);
}

// Turns the node's position in its parent into one in the objects layer. With a parent at (100,
// 50), a node at (20, 30) and an unscaled objects layer at the origin, the result is (120, 80). A
// node without a parent gives (0, 0).
Vec2 ZNTutorialManager::placeOf(const Node* node) const {
  if (!node || !node->getParent()) return Vec2();
  const Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
  return _objectsLayer ? _objectsLayer->convertToNodeSpace(world) : world;
}

// --- queries -------------------------------------------------------------------------------------

const char* ZNTutorialManager::screenName(Screen screen) {
  switch (screen) {
    case Screen::None: return "none";
    case Screen::S0_1: return "0.1";
    case Screen::S0_2: return "0.2";
    case Screen::S2: return "2";
    case Screen::S3: return "3";
    case Screen::S4: return "4";
    case Screen::S5: return "5";
    case Screen::S6: return "6";
    case Screen::S7: return "7";
    case Screen::S8: return "8";
    case Screen::S9: return "9";
    case Screen::S9_1: return "9.1";
    case Screen::S9_2: return "9.2";
    case Screen::S10: return "10";
    case Screen::S10_1: return "10.1";
    case Screen::S10_2: return "10.2";
    case Screen::S11: return "11";
    case Screen::S12: return "12";
    case Screen::S12_2: return "12.2";
    case Screen::S12_3: return "12.3";
    case Screen::S13: return "13";
    case Screen::S14: return "14";
  }
  return "none";
}

void ZNTutorialManager::begin(Screen screen) {
  _screen = screen;
  engine::log("ZNTutorialManager: screen %s", screenName(screen));
}

// The copy still taking presses is what the screen asks for.
ZNTutorialManager::PressRequest ZNTutorialManager::pressRequest() const {
  // A copy that takes presses overrides the wish for a press anywhere. If several do, the last one
  // found counts; during screen 12 the pressed turret copy is disabled, which leaves the buy icon
  // as the target.
  PressRequest request;
  if (_screen == Screen::S0_1 || _screen == Screen::S0_2) request.kind = PressRequest::Kind::Anywhere;
  if (!_objectsLayer) return request;
  for (const auto& child : _objectsLayer->getChildren()) {
    auto* menu = dynamic_cast<engine::Menu*>(child.get());
    if (!menu || !menu->isEnabled()) continue;
    for (const auto& item : menu->getChildren()) {
      auto* copy = dynamic_cast<MenuItem*>(item.get());
      if (!copy || !copy->isEnabled()) continue;
      request.kind = PressRequest::Kind::Target;
      request.worldRect = copy->worldRect();
    }
  }
  return request;
}

// --- screen 0.1: hold to shoot, and 0.2: move to aim ---------------------------------------------

void ZNTutorialManager::prepareTotrial0_1() {
  whenDue(kPrepareDelay, kPrepareTag + STEP_HOLD_TO_SHOOT, [this] { showTutorial0_1(); });
}

// Returns quietly when the layers or the moon are missing, and then marks nothing. The tests come
// before begin(), so a screen that cannot be built does not block the others.
void ZNTutorialManager::showTutorial0_1() {
  if (!canShow()) return;
  ZNMoon* moon = level() ? level()->moon() : nullptr;
  if (!moon) return;
  begin(Screen::S0_1);
  // Marked on opening, so a player who leaves during the screen has still been shown it.
  mark(STEP_HOLD_TO_SHOOT);
  setWindowButtons(false);
  addFog();
  const char* path = "tutorial/1_hold_to_shoot.png";
  const Vec2 at = placeOf(moon);
  // The picture's bottom left corner goes 62 percent of its height below the moon's position: with
  // the moon at y 300 and a picture 100 high, it lies at 238.
  Sprite* picture = addPicture(path, Vec2(0, 0), Vec2(at.x, at.y - 0.62f * pictureSize(path).height));
  if (Sprite* finger = picture ? Sprite::create("tutorial/1_touch_1.png") : nullptr) {
    const float L = levelScale();
    finger->setScale(L);
    const Size pictureOnScreen = scaledSize(picture);
    // One finger's width beyond the picture's right edge, level with the moon.
    finger->setPosition(picture->getPositionX() + pictureOnScreen.width + finger->getContentSize().width * L,
                        picture->getPositionY() + 0.62f * pictureOnScreen.height);
    _textLayer->addChild(finger);
    std::vector<std::string> frames;
    // Six frames of 0.15 s shown three times take 2.7 s, slightly longer than the 2.5 s of the
    // screen, so the finger moves until clearing stops it.
    for (int i = 1; i <= 6; ++i) frames.push_back("tutorial/1_touch_" + std::to_string(i) + ".png");
    finger->runAction(engine::Animate::create(engine::Animation::createWithFiles(frames, kFingerFrameSeconds, kFingerLoops)));
  }
  lift(moon, false);
  after(kHoldToShootSeconds, screenTag(Screen::S0_1), [this] { closeTutorial0_1(); });
}

void ZNTutorialManager::closeTutorial0_1() {
  // The closing methods check this first, so a late timer cannot close a screen that has already
  // gone.
  if (_screen != Screen::S0_1) return;
  end();
  setWindowButtons(true);
  clearFogAndText();
  // The moon goes back to its own layer once the fog starts to fade; clearing the objects layer
  // instead would remove it from the battle.
  if (level()) putBack(level()->moon(), level()->backLayer());
  // Leads directly to the second aiming screen, without announcing a step change in between.
  whenDue(kMoveToAimDelay, kPrepareTag + STEP_MOVE_TO_AIM, [this] { showTutorial0_2(); });
}

void ZNTutorialManager::showTutorial0_2() {
  if (!canShow()) return;
  ZNMoon* moon = level() ? level()->moon() : nullptr;
  if (!moon) return;
  begin(Screen::S0_2);
  mark(STEP_MOVE_TO_AIM);
  setWindowButtons(false);
  addFog();
  const char* path = "tutorial/1_move_to_aim.png";
  const Vec2 at = placeOf(moon);
  const Size picture = pictureSize(path);
  addPicture(path, Vec2(0, 0), Vec2(at.x + 0.1f * picture.width, at.y - 0.63f * picture.height));
  lift(moon, false);
  // The waves are started while the screen is still up, so robots can be on their way when it
  // closes.
  if (ZNWaveManager* waves = level()->waveManager()) waves->start();
  after(kMoveToAimSeconds, screenTag(Screen::S0_2), [this] { closeTutorial0_2(); });
}

void ZNTutorialManager::closeTutorial0_2() {
  if (_screen != Screen::S0_2) return;
  end();
  setWindowButtons(true);
  clearFogAndText();
  if (level()) putBack(level()->moon(), level()->backLayer());
}

// --- screen 2: destroy, and 3: protect -----------------------------------------------------------

void ZNTutorialManager::prepareTutorial2(ZNEnemy* enemy) {
  if (!enemy) return;
  // The reference keeps the robot object valid during the wait, even if it dies. Whether it is
  // still in the battle is tested later through its parent.
  engine::RefPtr<ZNEnemy> target(enemy);
  whenDue(kPrepareDelay, kPrepareTag + STEP_DESTROY, [this, target] { showTutorial2(target); });
}

// A robot killed or gone meanwhile is not brought back.
void ZNTutorialManager::showTutorial2(ZNEnemy* enemy) {
  if (!canShow()) return;
  if (!enemy || !enemy->getParent() || !level()) return;
  begin(Screen::S2);
  holdLevel();
  selfFade(addFog(), kScreenSeconds);
  // Lifted with cleanup, so its walking actions are dropped; closeTutorial2() has to call start()
  // to set it moving again.
  lift(enemy, true);
  const char* path = "tutorial/2_destroy.png";
  const Vec2 at = placeOf(enemy);
  const Size picture = pictureSize(path);
  selfFade(addPicture(path, Vec2(0, 0), Vec2(at.x - 0.88f * picture.width, at.y - 0.21f * picture.height)),
           kScreenSeconds);
  mark(STEP_DESTROY);
  engine::RefPtr<ZNEnemy> target(enemy);
  after(kScreenSeconds, screenTag(Screen::S2), [this, target] { closeTutorial2(target); });
}

void ZNTutorialManager::closeTutorial2(ZNEnemy* enemy) {
  if (_screen != Screen::S2) return;
  end();
  clearFogAndText();
  // Read before putBack(), which changes the parent, because the restart below needs the answer
  // too. A robot that is no longer in the objects layer is neither moved nor restarted.
  const bool lifted = enemy && _objectsLayer && enemy->getParent() == _objectsLayer;
  if (lifted && level()) putBack(enemy, level()->enemyLayer());
  releaseLevel();
  if (lifted) enemy->start();
  nextStep(-1);
}

void ZNTutorialManager::prepareTutorial3(int wave, int index) {
  // Robots other than the chosen one pass through here without effect.
  if (wave != kProtectWave || index != kProtectIndex) return;
  whenDue(kPrepareDelay, kPrepareTag + STEP_PROTECT, [this] { showTutorial3(); });
}

void ZNTutorialManager::showTutorial3() {
  if (!canShow()) return;
  ZNBase* base = level() ? level()->base() : nullptr;
  if (!base) return;
  begin(Screen::S3);
  holdLevel();
  mark(STEP_PROTECT);
  addFog();
  const char* path = "tutorial/2_protect.png";
  const Vec2 at = placeOf(base);
  const Size onScreen = base->scaledSize();
  const Size picture = pictureSize(path);
  addPicture(path, Vec2(0, 0),
             Vec2(at.x - 0.22f * picture.width + onScreen.width / 2, at.y - 0.38f * picture.height + onScreen.height / 2));
  // A second base is drawn above the fog and the real one stays in place. That is why closing may
  // clear the objects layer here, unlike the screens that lift a node.
  if (ZNBase* copy = ZNBase::create()) {
    copy->setScale(base->getScaleX(), base->getScaleY());
    copy->setPosition(at);
    _objectsLayer->addChild(copy);
  }
  after(kScreenSeconds, screenTag(Screen::S3), [this] { closeTutorial3(); });
}

void ZNTutorialManager::closeTutorial3() { closeHeldScreen(Screen::S3); }

// --- screens 4, 5 and 6: the upgrade window ------------------------------------------------------

void ZNTutorialManager::showTutorial4() {
  if (!canShow()) return;
  ZNLevelGui* gui = hud();
  MenuItem* button = gui ? gui->getUpgradeButton() : nullptr;
  // The second test keeps a repeated call from stacking another copy on the one on show.
  if (!button || _screen == Screen::S4) return;
  begin(Screen::S4);
  holdLevel();
  mark(STEP_UPGRADE);
  addFog();
  const Vec2 at = placeOf(button);
  addCopy(ZNAnimatedGearButton::createAnimatedButton(ZNAnimatedGearButton::BTN_UPGRADES,
                                                     [this](engine::Ref* sender) { tut4BtnOnPress(sender); }),
          at, 0.62f * levelScale());
  const char* path = "tutorial/3_click_to_upgrade.png";
  const Size picture = pictureSize(path);
  addPicture(path, Vec2(1, 0), Vec2(at.x + 0.094f * picture.width, at.y - 0.15f * picture.height));
  // The real button is shown underneath, so it is there when the copy fades. No timer ends this
  // screen: it waits for the press.
  button->setVisible(true);
  upgradeTapped = false;
}

// The window takes over the pause: closing it resumes the level. A window already open (the
// screen came from its opening) is the one the next screens point into.
void ZNTutorialManager::tut4BtnOnPress(engine::Ref*) {
  // The copy can be pressed again before its menu is off; the flag lets one press through, so the
  // window is opened once.
  if (upgradeTapped || _screen != Screen::S4) return;
  upgradeTapped = true;
  end();
  _holdsLevel = false;
  clearAll();
  nextStep(-1);
  ZNUpgradeWindow* window = openUpgradeWindow();
  if (!window) {
    window = ZNUpgradeWindow::create();
    if (window) ZNWindowManager::instance()->showWindow(window);
  }
  // If the window could not be opened, no closing will resume the level, so it is resumed here.
  if (!window || !window->getParent()) {
    if (level()) level()->resume();
    return;
  }
  prepareTutorial5(window);
}

void ZNTutorialManager::prepareTutorial5(ZNUpgradeWindow* window) {
  // The window's own buttons are off while the copies above it are to be pressed; screen 6 turns
  // them on again.
  window->setDisabled(true);
  // Set before the half-second wait, so other screens see the manager as busy from now on.
  _window = window;
  afterOn(window, kWindowScreenDelay, kPrepareTag + STEP_UPGRADE, [this, window] { showTutorial5(window); });
}

void ZNTutorialManager::showTutorial5(ZNUpgradeWindow* window) {
  if (!canShow()) return;
  MenuItem* plus = window ? window->starGradeBtn() : nullptr;
  if (!plus) return;
  begin(Screen::S5);
  _window = window;
  addFog();
  engine::RefPtr<ZNUpgradeWindow> target(window);
  const Vec2 at = placeOf(plus);
  MenuItem* copy = pictureCopy("level/gui/upgrade/button_plus_up.png", "level/gui/upgrade/button_plus_down.png",
                               [this, target](engine::Ref*) { tut5BtnOnPress(target); });
  addCopy(copy, at, levelScale());
  const char* path = "tutorial/3_click_to_upgrade_star.png";
  // Without a copy the width counts as zero and the picture is placed at the button itself.
  const float copyWidth = copy ? scaledSize(copy).width : 0;
  addPicture(path, Vec2(1, 0.5f), Vec2(at.x + 0.1f * copyWidth, at.y));
}

// Short of money, nothing is bought and the screen goes on all the same.
void ZNTutorialManager::tut5BtnOnPress(ZNUpgradeWindow* window) {
  if (_screen != Screen::S5) return;
  // Goes through the window's own handler, so the purchase follows the same path as a press on the
  // real button.
  window->weaponUpgradeOnPress(window->weaponUpgrade(ZNWeapon::TYPE_STAR));
  clearAll();
  nextStep(-1);
  // Opens the next screen directly on the same window; _window stays set, so no waiting screen can
  // slip in between.
  showTutorial6(window);
}

void ZNTutorialManager::showTutorial6(ZNUpgradeWindow* window) {
  if (!canShow()) return;
  MenuItem* go = window ? window->getGoButton() : nullptr;
  if (!go) return;
  begin(Screen::S6);
  _window = window;
  addFog();
  engine::RefPtr<ZNUpgradeWindow> target(window);
  MenuItem* copy = ZNAnimatedGearButton::createAnimatedButton(
      ZNAnimatedGearButton::BTN_GO, [this, target](engine::Ref*) { tut6BtnOnPress(target); });
  const Vec2 at = placeOf(go);
  addCopy(copy, at, levelScale());
  const char* path = "tutorial/3_back_game.png";
  const Size picture = pictureSize(path);
  addPicture(path, Vec2(0.5f, 0), Vec2(at.x - 0.02f * picture.width, at.y - 0.153f * picture.height));
  // From here the player may use the window freely; the screen goes after 3 s or when the copy is
  // pressed.
  window->setDisabled(false);
  afterOn(window, kScreenSeconds, screenTag(Screen::S6), [this] { closeTutorial6(); });
}

void ZNTutorialManager::tut6BtnOnPress(ZNUpgradeWindow* window) {
  if (_screen != Screen::S6) return;
  // If closing the window leads to windowClosed(), the screen is already ended there and the next
  // call returns at once; otherwise the next call ends it.
  window->close();
  closeTutorial6();
}

void ZNTutorialManager::closeTutorial6() {
  if (_screen != Screen::S6) return;
  // After a press the timer is still running on the window, and it is stopped here so that it does
  // not fire later.
  if (_window) _window->stopActionByTag(screenTag(Screen::S6));
  end();
  _window = nullptr;
  clearAll();
  nextStep(-1);
}

// --- screens 7 and 8: distance and boss ----------------------------------------------------------

void ZNTutorialManager::showTutorial7() {
  if (!canShow()) return;
  if (!level()) return;
  begin(Screen::S7);
  holdLevel();
  mark(STEP_DISTANCE);
  addFog();
  // The picture's left edge stands on the line ENEMY_SHOOT_LINE, a share of the screen width, at
  // ground level.
  addPicture("tutorial/7_distance.png", Vec2(0, 0),
             Vec2(level()->screenSize().width * ZNLevel::ENEMY_SHOOT_LINE, level()->groundTop()));
  after(kScreenSeconds, screenTag(Screen::S7), [this] { closeTutorial7(); });
}

void ZNTutorialManager::closeTutorial7() { closeHeldScreen(Screen::S7); }

void ZNTutorialManager::prepareTutorial8() {
  whenDue(kPrepareDelay, kPrepareTag + STEP_BOSS, [this] { showTutorial8(); });
}

void ZNTutorialManager::showTutorial8() {
  if (!canShow()) return;
  ZNLevelGui* gui = hud();
  if (!gui || !gui->getWaveBar()) return;
  begin(Screen::S8);
  holdLevel();
  mark(STEP_BOSS);
  // Fog and picture begin to fade after 3 s, at the moment the timer below closes the screen and
  // releases the level.
  selfFade(addFog(), kScreenSeconds);
  Node* bar = gui->getWaveBar();
  const Vec2 at = placeOf(bar);
  selfFade(addPicture("tutorial/8_boss.png", Vec2(0.5f, 0), Vec2(at.x, at.y - scaledSize(bar).height / 2)),
           kScreenSeconds);
  after(kScreenSeconds, screenTag(Screen::S8), [this] { closeTutorial8(); });
}

void ZNTutorialManager::closeTutorial8() { closeHeldScreen(Screen::S8); }

// --- screens 9 and 10: the laser and meteor buttons ----------------------------------------------

void ZNTutorialManager::prepareTutorial9() {
  whenDue(kLaserButtonDelay, kPrepareTag + STEP_LASER_BUTTON, [this] { showTutorial9(); });
}

void ZNTutorialManager::showTutorial9() {
  showWeaponButton(Screen::S9, ZNWeapon::TYPE_RAY, STEP_LASER_BUTTON, "level/gui/weapons/button_weapon_lazer_on.png",
                   "level/gui/weapons/button_weapon_lazer_off.png", "tutorial/4_laser_use.png");
}

void ZNTutorialManager::closeTutorial9() { closeWeaponButton(Screen::S9); }

void ZNTutorialManager::showTutorial10() {
  showWeaponButton(Screen::S10, ZNWeapon::TYPE_METEOR, STEP_METEOR_BUTTON,
                   "level/gui/weapons/button_weapon_meteor_on.png", "level/gui/weapons/button_weapon_meteor_off.png",
                   "tutorial/5_meteor_use.png");
}

void ZNTutorialManager::closeTutorial10() { closeWeaponButton(Screen::S10); }

// The waves stop while the button is explained; the battle goes on. The copy closes the screen
// and selects nothing: the player selects the weapon with the real button.
void ZNTutorialManager::showWeaponButton(Screen screen, int type, int step, const char* on, const char* off,
                                         const char* path) {
  if (!canShow()) return;
  ZNLevelGui* gui = hud();
  ZNWeaponButton* button = gui ? gui->weaponBtn(static_cast<ZNWeapon::Type>(type)) : nullptr;
  if (!button) return;
  begin(screen);
  // Pausing the waves alone holds back new robots while those already out keep moving.
  if (ZNWaveManager* waves = level()->waveManager()) waves->pause();
  setWindowButtons(false);
  mark(step);
  addFog();
  const Vec2 at = placeOf(button);
  addCopy(pictureCopy(on, off, [this, screen](engine::Ref*) { closeWeaponButton(screen); }), at, levelScale());
  // The real button is revealed and enabled under its copy, ready for use when the copy goes.
  button->setVisible(true);
  button->setDisabled(false);
  const Size picture = pictureSize(path);
  addPicture(path, Vec2(0, 0), Vec2(at.x - 0.125f * picture.width, at.y - 0.194f * picture.height));
  after(kScreenSeconds, screenTag(screen), [this, screen] { closeWeaponButton(screen); });
}

// The copy and the timer both close the screen; the timer is cancelled so that it cannot end a
// later one.
void ZNTutorialManager::closeWeaponButton(Screen screen) {
  if (_screen != screen) return;
  // Must happen on a press; after a timer the cancelled action is the one that has just run.
  cancel(screenTag(screen));
  end();
  // Undoes the two changes made on opening, the paused waves and the disabled window buttons,
  // before the next step is announced.
  if (level() && level()->waveManager()) level()->waveManager()->resume();
  setWindowButtons(true);
  clearAll();
  nextStep(-1);
}

// --- screens 9.1 and 9.2: the laser in use -------------------------------------------------------

void ZNTutorialManager::prepareTutorial9_1() {
  whenDue(kFirstShotDelay, kPrepareTag + STEP_LASER_USE, [this] { showTutorial9_1(); });
}

void ZNTutorialManager::showTutorial9_1() {
  if (!canShow()) return;
  ZNMoon* moon = level() ? level()->moon() : nullptr;
  if (!moon) return;
  begin(Screen::S9_1);
  // Held once for both laser screens: 9.2 takes the hold over, and its closing gives it back, so
  // the battle stands still for about 6 s.
  holdLevel();
  selfFade(addFog(), kScreenSeconds);
  const char* path = "tutorial/4_laser_1.png";
  const Vec2 at = placeOf(moon);
  selfFade(addPicture(path, Vec2(0, 0), Vec2(at.x, at.y - 0.21f * pictureSize(path).height)), kScreenSeconds);
  // The timer opens the second screen directly, without end() in between, so the manager stays
  // busy and a waiting screen cannot come between the two.
  after(kScreenSeconds, screenTag(Screen::S9_1), [this] { showTutorial9_2(); });
}

void ZNTutorialManager::showTutorial9_2() {
  if (!canShow()) return;
  ZNMoon* moon = level() ? level()->moon() : nullptr;
  // Opens solely as the continuation of 9.1, whose fog and picture are fading out by now.
  if (_screen != Screen::S9_1 || !moon) return;
  begin(Screen::S9_2);
  const char* path = "tutorial/4_laser_2.png";
  const Vec2 at = placeOf(moon);
  addPicture(path, Vec2(0, 0), Vec2(at.x, at.y - 0.82f * pictureSize(path).height));
  after(kScreenSeconds, screenTag(Screen::S9_2), [this] { closeTutorial9_2(); });
}

void ZNTutorialManager::closeTutorial9_2() { closeHeldScreen(Screen::S9_2); }

// --- screens 10.1, 10.2 and 11: the meteor in use, switching weapons -----------------------------

void ZNTutorialManager::prepareTutorial10_1() {
  whenDue(kFirstShotDelay, kPrepareTag + STEP_METEOR_USE, [this] { showTutorial10_1(); });
}

void ZNTutorialManager::showTutorial10_1() {
  if (!canShow()) return;
  if (!level()) return;
  begin(Screen::S10_1);
  // As with the laser, one hold covers both meteor screens and is released when 10.2 closes.
  holdLevel();
  selfFade(addFog(), kScreenSeconds);
  const Vec2 at(level()->screenSize().width / 2, level()->groundTop());
  selfFade(addPicture("tutorial/5_meteor_1.png", Vec2(0.5f, 0), at), kScreenSeconds);
  after(kScreenSeconds, screenTag(Screen::S10_1), [this] { showTutorial10_2(); });
}

void ZNTutorialManager::showTutorial10_2() {
  if (!canShow()) return;
  if (_screen != Screen::S10_1 || !level()) return;
  begin(Screen::S10_2);
  const Vec2 at(level()->screenSize().width / 2, level()->groundTop());
  addPicture("tutorial/5_meteor_2.png", Vec2(0.5f, 0), at);
  after(kScreenSeconds, screenTag(Screen::S10_2), [this] { closeTutorial10_2(); });
}

void ZNTutorialManager::closeTutorial10_2() {
  // The wait for screen 11 is booked just when 10.2 really closed, so a stray call cannot book it.
  if (!closeHeldScreen(Screen::S10_2)) return;
  // Uses screen 11's own tag, which its closing timer takes later; by then this wait has ended, so
  // the two do not meet.
  whenDue(kWeaponSwitchDelay, screenTag(Screen::S11), [this] { showTutorial11(); });
}

void ZNTutorialManager::showTutorial11() {
  if (!canShow()) return;
  if (!level()) return;
  begin(Screen::S11);
  holdLevel();
  addFog();
  addPicture("tutorial/6_weapon_switch.png", Vec2(0, 0), Vec2(0, 0));
  after(kScreenSeconds, screenTag(Screen::S11), [this] { closeTutorial11(); });
}

void ZNTutorialManager::closeTutorial11() { closeHeldScreen(Screen::S11); }

// --- screens 12 to 12.4: the auto-turret and the upgrade areas -----------------------------------

// The window that opened with the money for the turret; without one there is nothing to point at.
void ZNTutorialManager::prepareTutorial12(ZNUpgradeWindow* window) {
  if (!window) return;
  // Marks the manager busy during the half second before the screen opens.
  _window = window;
  afterOn(window, kWindowScreenDelay, kPrepareTag + STEP_TURRET, [this, window] { showTutorial12(window); });
}

void ZNTutorialManager::showTutorial12(ZNUpgradeWindow* window) {
  if (!canShow()) return;
  MenuItem* turret = window ? window->buyTurret1Btn() : nullptr;
  if (!turret) return;
  begin(Screen::S12);
  _window = window;
  addFog();
  engine::RefPtr<ZNUpgradeWindow> target(window);
  const Vec2 at = placeOf(turret);
  auto* copy = pictureCopy("level/gui/upgrade/turret_1_canbuy.png", "level/gui/upgrade/turret_1_canbuy.png", nullptr);
  // The callback needs the copy's own pointer, so it is set after creation. It holds a plain
  // pointer, as a counted reference would make the copy keep itself alive.
  if (copy) copy->setCallback([this, copy, target](engine::Ref*) { tut12BtnOnPress(copy, target); });
  addCopy(copy, at, levelScale());
  const char* path = "tutorial/11_buy_turrets_1.png";
  const Size picture = pictureSize(path);
  addPicture(path, Vec2(0, 0), Vec2(at.x - 0.125f * picture.width, at.y - 0.46f * picture.height));
}

// The buy icon takes the pressed copy's place, as the window's own buy icon would.
void ZNTutorialManager::tut12BtnOnPress(MenuItem* copy, ZNUpgradeWindow* window) {
  if (_screen != Screen::S12 || !copy || !copy->getParent()) return;
  engine::RefPtr<ZNUpgradeWindow> target(window);
  MenuItem* buy = pictureCopy("level/gui/upgrade/buy_icon.png", "level/gui/upgrade/buy_icon.png",
                              [this, target](engine::Ref*) { tut12_1BtnOnPress(target); });
  // The place is read while the pressed copy is still in its menu, since a node without a parent
  // gives (0, 0).
  addCopy(buy, placeOf(copy), levelScale());
  copy->setEnabled(false);
  Node* pressedMenu = copy->getParent();
  // The menu is still handling this press, so its removal is put off for a moment instead of being
  // done inside the callback.
  pressedMenu->runAction(Sequence::create(DelayTime::create(kCopyRemoveDelay), RemoveSelf::create()));
}

void ZNTutorialManager::tut12_1BtnOnPress(ZNUpgradeWindow* window) {
  if (_screen != Screen::S12) return;
  // Marked on the purchase press and not on opening, so a player who leaves before it has not
  // completed the step.
  mark(STEP_TURRET);
  window->upgradeOnPress(window->singleUpgrade(ZNPlayerInfo::GROUND_TURRET));
  clearAll();
  showTutorial12_2(window);
}

void ZNTutorialManager::showTutorial12_2(ZNUpgradeWindow* window) {
  if (!canShow()) return;
  begin(Screen::S12_2);
  _window = window;
  showUpgradeArea(window, 0.6f, Vec2(0, 0.5f), "tutorial/11_base_grade_2.png");
  // The wait runs on the window, so the plain pointer in the callback belongs to the node that
  // runs it, and windowClosed() stops the wait.
  afterOn(window, kUpgradeAreaSeconds, screenTag(Screen::S12_2), [this, window] { showTutorial12_3(window); });
}

void ZNTutorialManager::showTutorial12_3(ZNUpgradeWindow* window) {
  if (!canShow() || _screen != Screen::S12_2) return;
  begin(Screen::S12_3);
  showUpgradeArea(window, 0.33f, Vec2(1, 0.5f), "tutorial/11_weapon_grade_3.png");
  afterOn(window, kUpgradeAreaSeconds, screenTag(Screen::S12_3), [this, window] { showTutorial12_4(window); });
}

// Fog over one part of the window, from a split point a little left of its centre: `anchor` (0 or
// 1) says whether it reaches right or left of the split. Fog and picture go after 1.5 s.
void ZNTutorialManager::showUpgradeArea(ZNUpgradeWindow* window, float widthShare, Vec2 anchor, const char* path) {
  const Vec2 at = placeOf(window);
  const Size onScreen = scaledSize(window);
  // A window 1000 by 600 centred at (500, 300) splits at (370, 354). Screen 12.2 covers 60 percent
  // to the right, x 370 to 970, and 12.3 covers 33 percent to the left, x 40 to 370.
  const Vec2 split(at.x - 0.13f * onScreen.width, at.y + 0.09f * onScreen.height);
  if (Sprite* fog = addFog()) {
    // Ends the full-screen fade that addFog() started, so the fog can be resized and faded in
    // afresh.
    fog->stopAllActions();
    fog->setOpacity(0);
    const Size pixel = fog->getContentSize();
    // The lower limit of 1 keeps an empty sprite from causing a division by zero.
    fog->setScale(widthShare * onScreen.width / std::max(pixel.width, 1.0f),
                  0.73f * onScreen.height / std::max(pixel.height, 1.0f));
    fog->setAnchorPoint(anchor);
    fog->setPosition(split);
    fog->runAction(FadeTo::create(FADE_SECONDS, FOG_OPACITY));
    selfFade(fog, kUpgradeAreaSeconds);
  }
  selfFade(addPicture(path, anchor, Vec2(split.x, at.y + 0.1f * pictureSize(path).height)), kUpgradeAreaSeconds);
}

void ZNTutorialManager::showTutorial12_4(ZNUpgradeWindow* window) {
  if (!canShow()) return;
  if (_screen != Screen::S12_3) return;
  // Nothing is cleared here, because the fog and picture of both areas remove themselves. _window
  // is dropped before the announcement, so the next screen can open.
  end();
  _window = nullptr;
  nextStep(-1);
  window->setDisabled(false);
}

// --- screens 13 and 14: be aware, armageddon -----------------------------------------------------

void ZNTutorialManager::showTutorial13() {
  if (!canShow()) return;
  if (!level()) return;
  begin(Screen::S13);
  holdLevel();
  addFog();
  mark(STEP_AWARE);
  const char* path = "tutorial/9_aware.png";
  const Size picture = pictureSize(path);
  // The anchor is the top left corner, and the picture is pushed a tenth of its size past the
  // screen's corner: one 400 wide starts at x = −40.
  addPicture(path, Vec2(0, 1), Vec2(-0.1f * picture.width, level()->screenSize().height + 0.1f * picture.height));
  after(kScreenSeconds, screenTag(Screen::S13), [this] { closeTutorial13(); });
}

void ZNTutorialManager::closeTutorial13() { closeHeldScreen(Screen::S13); }

void ZNTutorialManager::prepareTutorial14() {
  whenDue(kArmageddonDelay, kPrepareTag + STEP_ARMAGEDDON, [this] { showTutorial14(); });
}

void ZNTutorialManager::showTutorial14() {
  if (!canShow()) return;
  ZNLevelGui* gui = hud();
  MenuItem* item = gui ? gui->getArmageddonItem() : nullptr;
  if (!item) return;
  begin(Screen::S14);
  // The battle is not held on this screen; just the window buttons are off until it closes.
  setWindowButtons(false);
  addFog();
  mark(STEP_ARMAGEDDON);
  // Made visible before its copy is laid over it, so the real item remains when the copy fades.
  item->setVisible(true);
  const Vec2 at = placeOf(item);
  addCopy(pictureCopy("level/gui/weapons/hud_button_armageddon_active.png",
                      "level/gui/weapons/hud_button_armageddon_active.png", [this](engine::Ref*) { closeTutorial14(); }),
          at, levelScale());
  const Size onScreen = scaledSize(item);
  addPicture("tutorial/10_time_to_kill.png", Vec2(0, 0),
             Vec2(at.x - 0.72f * onScreen.width, at.y - 0.18f * onScreen.width - 0.5f * onScreen.height));
  after(kScreenSeconds, screenTag(Screen::S14), [this] { closeTutorial14(); });
}

void ZNTutorialManager::closeTutorial14() {
  if (_screen != Screen::S14) return;
  // A press can close the screen before its 3 s are over, and the timer left behind could end a
  // later showing of the same screen.
  cancel(screenTag(Screen::S14));
  end();
  clearAll();
  nextStep(-1);
  setWindowButtons(true);
}
