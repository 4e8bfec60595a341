#include "app/ZNAutoplay.h"

#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "battle/ZNLevel.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNStar.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNGameOverWindow.h"
#include "ui/ZNJoystick.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNMainMenu.h"
#include "ui/ZNRebuildBaseWindow.h"
#include "ui/ZNSingleUpgrade.h"
#include "ui/ZNUpgradeWindow.h"
#include "ui/ZNWeaponButton.h"
#include "ui/ZNWeaponUpgrade.h"
#include "ui/ZNWindowManager.h"

#include <cmath>

using engine::InputEvent;
using engine::MenuItem;
using engine::Node;
using engine::Vec2;

namespace {

// Frames between a tap's lift and the next tap: the game's answer (a window sliding in, the buy
// icon appearing) shows by then, and a person taps no faster.
constexpr int kFramesBetweenTaps = 8;
// Frames a window must stand still before it is tapped: it slides in first.
constexpr int kSettledFrames = 2;
// The aiming finger's distance from the stick's centre; only the direction counts, and this
// keeps the finger on the screen whichever way it points.
constexpr float kAimReach = 60;
// Below this many hit points the base is low: the armageddon is worth spending.
constexpr float kLowBaseHp = 40;
constexpr float kSecondsBetweenArmageddons = 8;
// A weapon is kept at least this long, so the finger is not forever on the weapon buttons.
constexpr float kSecondsBetweenWeaponChanges = 1.5f;
// A crowd of this many walkers within this share of the screen width, farther from the base than
// kMeteorReach, gets meteors.
constexpr int kCrowd = 4;
constexpr float kCrowdWidth = 0.1f;
constexpr float kMeteorReach = 0.3f;
// How much nearer a robot counts per hit point it takes from the base, in screen widths.
constexpr float kReachPerDamage = 0.02f;
// How much of a robot's present speed the aim allows for. Robots go in spurts (a push, then a
// halt), so their speed of the moment overstates how far they get; in trials over eight seeds a
// third of it held the base longest (a full allowance lost most games by wave 39).
constexpr float kLeadShare = 0.3f;
// A meteor falls this long after the shot: the warning light, then the fall.
constexpr float kMeteorLeadSeconds = 1.4f;

InputEvent touch(InputEvent::Type type, int finger, Vec2 point) {
  InputEvent event;
  event.type = type;
  event.touchId = finger;
  event.location = point;
  return event;
}

Vec2 centreOf(const engine::Rect& rect) {
  return Vec2(rect.origin.x + 0.5f * rect.size.width, rect.origin.y + 0.5f * rect.size.height);
}

// A node and its ancestors are visible: only then can its button be seen and pressed.
bool shown(const Node* node) {
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

std::optional<Vec2> pressOf(const MenuItem* item) {
  if (!item || !item->isEnabled() || !shown(item)) return std::nullopt;
  return centreOf(item->worldRect());
}

// The first enabled, visible menu item tagged `tag` under `root`.
const MenuItem* findItem(const Node* root, int tag) {
  if (!root) return nullptr;
  for (const auto& child : root->getChildren()) {
    const auto* item = dynamic_cast<const MenuItem*>(child.get());
    if (item && item->getTag() == tag && item->isEnabled() && shown(item)) return item;
    if (const MenuItem* found = findItem(child.get(), tag)) return found;
  }
  return nullptr;
}

bool isFlyer(const ZNEnemy* robot) { return robot->getFlightKind() != 0; }

engine::Vec2 velocityOf(const ZNEnemy* robot) {
  const b2Body* body = robot->getBody();
  if (!body) return Vec2(0, 0);
  const b2Vec2 v = ZNLevel::METERS_TO_PIXELS * body->GetLinearVelocity();
  return Vec2(v.x, v.y);
}

float degrees(float radians) { return engine::radiansToDegrees(radians); }

}  // namespace

std::optional<ZNAutoplay::Strategy> ZNAutoplay::strategyNamed(const std::string& name) {
  for (Strategy strategy : {Strategy::BALANCED, Strategy::STARS, Strategy::BASE}) {
    if (name == nameOf(strategy)) return strategy;
  }
  return std::nullopt;
}

const char* ZNAutoplay::nameOf(Strategy strategy) {
  switch (strategy) {
    case Strategy::STARS: return "stars";
    case Strategy::BASE: return "base";
    case Strategy::BALANCED: break;
  }
  return "balanced";
}

ZNAutoplay::ZNAutoplay(Strategy strategy) : _strategy(strategy), _list(shoppingList(strategy)) {}

std::vector<ZNAutoplay::Good> ZNAutoplay::shoppingList(Strategy strategy) {
  const auto tiers = [](int type) { return std::vector<Good>(ZNPlayerInfo::WEAPON_MAX_TIER, Good{true, type}); };
  const auto single = [](int id) { return Good{false, id}; };
  std::vector<Good> list;
  const auto append = [&list](const std::vector<Good>& goods) { list.insert(list.end(), goods.begin(), goods.end()); };
  switch (strategy) {
    case Strategy::STARS:
      append(tiers(ZNWeapon::TYPE_STAR));
      append({single(ZNPlayerInfo::GROUND_TURRET), single(ZNPlayerInfo::BASE_UPGRADE_1),
              single(ZNPlayerInfo::AIR_TURRET), single(ZNPlayerInfo::BASE_UPGRADE_2),
              single(ZNPlayerInfo::MOON_UPGRADE_1), single(ZNPlayerInfo::MOON_UPGRADE_2)});
      append(tiers(ZNWeapon::TYPE_METEOR));
      append(tiers(ZNWeapon::TYPE_RAY));
      break;
    case Strategy::BASE:
      for (int id = 0; id < ZNPlayerInfo::SINGLE_UPGRADES_COUNT; ++id) list.push_back(single(id));
      for (int tier = 0; tier < ZNPlayerInfo::WEAPON_MAX_TIER; ++tier) {
        for (int type : {ZNWeapon::TYPE_STAR, ZNWeapon::TYPE_METEOR}) list.push_back(Good{true, type});
      }
      append(tiers(ZNWeapon::TYPE_RAY));
      break;
    case Strategy::BALANCED: {
      // A weapon tier, then a single upgrade, by turns, cheapest kinds first; the ray it does not
      // fire comes last.
      const int singles[] = {ZNPlayerInfo::GROUND_TURRET, ZNPlayerInfo::BASE_UPGRADE_1, ZNPlayerInfo::MOON_UPGRADE_1,
                             ZNPlayerInfo::AIR_TURRET,    ZNPlayerInfo::BASE_UPGRADE_2, ZNPlayerInfo::MOON_UPGRADE_2};
      int nextSingle = 0;
      for (int tier = 0; tier < ZNPlayerInfo::WEAPON_MAX_TIER; ++tier) {
        for (int type : {ZNWeapon::TYPE_STAR, ZNWeapon::TYPE_METEOR}) {
          list.push_back(Good{true, type});
          if (nextSingle < ZNPlayerInfo::SINGLE_UPGRADES_COUNT) list.push_back(single(singles[nextSingle++]));
        }
      }
      append(tiers(ZNWeapon::TYPE_RAY));
      break;
    }
  }
  return list;
}

std::vector<ZNAutoplay::Good> ZNAutoplay::wantedGoods() const {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  int tiersListed[ZNPlayerInfo::WEAPON_TYPES_COUNT] = {0, 0, 0};
  std::vector<Good> wanted;
  for (const Good& good : _list) {
    if (good.weapon) {
      if (profile->getWeaponUpgrade(good.id) < ++tiersListed[good.id]) wanted.push_back(good);
    } else if (!profile->getUpgrade(static_cast<ZNPlayerInfo::SingleUpgrade>(good.id))) {
      wanted.push_back(good);
    }
  }
  return wanted;
}

// --- the frame -----------------------------------------------------------------------------------

void ZNAutoplay::play(std::vector<InputEvent>& out) {
  if (_tapDown) {
    out.push_back(touch(InputEvent::Type::TouchEnded, TAP_FINGER, _tapPoint));
    _tapDown = false;
    _framesBeforeNextTap = kFramesBetweenTaps;
    return;
  }
  if (_framesBeforeNextTap > 0) --_framesBeforeNextTap;

  ZNLevel* level = ZNLevel::_instance;
  if (level && !level->isBuilt()) level = nullptr;
  // A new level may take the old one's address; its clock starting again tells it apart.
  if (level != _level || (level && level->levelTime() < _levelTime)) {
    // A new game: its money starts again, so the first good is worth a look at once.
    _level = level;
    _wantedPrice = 0;
    _lastArmageddonAt = _lastWeaponChangeAt = -1000;
  }
  if (level) _levelTime = level->levelTime();
  ZNWindow* window = level && ZNWindowManager::hasInstance() ? ZNWindowManager::instance()->currentWindow() : nullptr;

  // The finders are asked only when a tap may follow: what they note (the price left too dear,
  // the time of a weapon change) holds only for a tap that is made.
  const bool mayTap = _framesBeforeNextTap == 0;
  std::optional<Vec2> press = mayTap ? pressOnTutorial() : std::nullopt;
  if (window) {
    liftAim(out);
    if (!press && windowHasSettled(window) && mayTap) press = pressInWindow(window);
  } else if (!level) {
    liftAim(out);
    if (!press && mayTap) press = pressOnMainMenu();
  } else if (!press && !level->isLevelPaused() && mayTap) {
    press = pressOnHud(level);
  }
  if (press) {
    out.push_back(touch(InputEvent::Type::TouchBegan, TAP_FINGER, *press));
    _tapDown = true;
    _tapPoint = *press;
  }
  if (level && !window && !level->isLevelPaused()) aim(level, out);
}

// --- the tutorial ------------------------------------------------------------------------------------

// A tutorial screen that shows a copy of a button asks for that press before anything else. The
// screens that ask for a finger held anywhere are answered by the aiming finger, and the others
// close by themselves.
std::optional<Vec2> ZNAutoplay::pressOnTutorial() const {
  if (!ZNTutorialManager::hasInstance()) return std::nullopt;
  const ZNTutorialManager::PressRequest request = ZNTutorialManager::instance()->pressRequest();
  if (request.kind != ZNTutorialManager::PressRequest::Kind::Target) return std::nullopt;
  return centreOf(request.worldRect);
}

// --- windows -------------------------------------------------------------------------------------

bool ZNAutoplay::windowHasSettled(ZNWindow* window) {
  const Vec2 position = window->getPosition();
  if (window != _window || position.x != _windowPosition.x || position.y != _windowPosition.y) {
    _window = window;
    _windowPosition = position;
    _windowStillFrames = 0;
    return false;
  }
  return ++_windowStillFrames >= kSettledFrames && window->hasFocus() && !window->isDisabled();
}

std::optional<Vec2> ZNAutoplay::pressInWindow(ZNWindow* window) {
  if (auto* upgrades = dynamic_cast<ZNUpgradeWindow*>(window)) return pressInUpgradeWindow(upgrades);
  if (dynamic_cast<ZNRebuildBaseWindow*>(window)) {
    const bool canRebuild = ZNPlayerInfo::instance()->bases() > 0;
    return pressOf(findItem(window, canRebuild ? ZNAnimatedGearButton::BTN_ACCEPT : ZNAnimatedGearButton::BTN_DECLINE));
  }
  if (dynamic_cast<ZNGameOverWindow*>(window)) return pressOf(findItem(window, ZNAnimatedGearButton::BTN_RESTART));
  // The pause window and any other: go on playing.
  return pressOf(findItem(window, ZNAnimatedGearButton::BTN_GO));
}

// The first good of the list the money covers (the balanced strategy looks past a good too dear,
// the others save for it): a single upgrade is pressed to show its buy icon, then the icon; a
// weapon tier by its plus. Then the go button, remembering the cheapest good left.
std::optional<Vec2> ZNAutoplay::pressInUpgradeWindow(ZNUpgradeWindow* window) {
  const int money = ZNPlayerInfo::instance()->money();
  std::optional<int> cheapest;
  for (const Good& good : wantedGoods()) {
    int price = 0;
    std::optional<Vec2> press;
    if (good.weapon) {
      ZNWeaponUpgrade* weapon = window->weaponUpgrade(good.id);
      if (!weapon || weapon->getTier() >= ZNWeaponUpgrade::MAX_TIER) continue;
      price = weapon->price();
      press = pressOf(weapon->getPlusItem());
    } else {
      ZNSingleUpgrade* single = window->singleUpgrade(good.id);
      if (!single || single->getState() == ZNSingleUpgrade::STATE_BOUGHT) continue;
      price = single->price();
      const bool iconShown = window->getSelectedUpgrade() == single && shown(window->getBuyIcon());
      if (single->getState() == ZNSingleUpgrade::STATE_CAN_BUY) {
        press = pressOf(iconShown ? window->getBuyIcon() : static_cast<MenuItem*>(single->getItem()));
      }
    }
    if (press && money >= price) return press;
    if (!cheapest || price < *cheapest) cheapest = price;
    if (_strategy != Strategy::BALANCED) break;
  }
  _wantedPrice = cheapest.value_or(0);
  return pressOf(window->getGoButton());
}

std::optional<Vec2> ZNAutoplay::pressOnMainMenu() const {
  engine::Director* director = engine::Director::existingInstance();
  engine::Scene* scene = director ? director->getRunningScene() : nullptr;
  if (!scene) return std::nullopt;
  for (const auto& child : scene->getChildren()) {
    if (auto* menu = dynamic_cast<ZNMainMenu*>(child.get())) return pressOf(findItem(menu->centre(), ZNMainMenu::TAG_NEW_GAME));
  }
  return std::nullopt;
}

// --- the HUD -------------------------------------------------------------------------------------

std::optional<Vec2> ZNAutoplay::pressOnHud(ZNLevel* level) {
  if (!level->levelGui() || (level->base() && level->base()->isLost())) return std::nullopt;
  if (auto press = armageddonToPress(level)) return press;
  if (auto press = upgradeButtonToPress(level)) return press;
  return weaponButtonToPress(level, mostUrgentRobot(level));
}

// When the base is low and robots are close to it.
std::optional<Vec2> ZNAutoplay::armageddonToPress(ZNLevel* level) {
  ZNBase* base = level->base();
  if (!base || base->getHp() >= kLowBaseHp || ZNPlayerInfo::instance()->armageddons() <= 0) return std::nullopt;
  if (level->levelTime() - _lastArmageddonAt < kSecondsBetweenArmageddons) return std::nullopt;
  const float reach = level->baseFrontX() + 0.3f * level->screenSize().width;
  int near = 0;
  for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
    if (robot->alive && robot->getPositionX() < reach) ++near;
  }
  if (near < 2) return std::nullopt;
  std::optional<Vec2> press = pressOf(level->levelGui()->getArmageddonItem());
  if (press) _lastArmageddonAt = level->levelTime();
  return press;
}

std::optional<Vec2> ZNAutoplay::upgradeButtonToPress(ZNLevel* level) const {
  if (wantedGoods().empty() || ZNPlayerInfo::instance()->money() < _wantedPrice) return std::nullopt;
  return pressOf(level->levelGui()->getUpgradeButton());
}

// A weapon button selects its weapon as the finger comes down on it.
std::optional<Vec2> ZNAutoplay::weaponButtonToPress(ZNLevel* level, ZNEnemy* target) {
  if (!target || level->levelTime() - _lastWeaponChangeAt < kSecondsBetweenWeaponChanges) return std::nullopt;
  const auto wanted = static_cast<ZNWeapon::Type>(weaponFor(level, target));
  ZNLevelGui* hud = level->levelGui();
  if (hud->getCurrentWeapon() == wanted) return std::nullopt;
  ZNWeaponButton* button = hud->weaponBtn(wanted);
  if (!button || button->isDisabled() || !shown(button)) return std::nullopt;
  _lastWeaponChangeAt = level->levelTime();
  _aimStale = true;
  return button->convertToWorldSpace(Vec2(0, 0));
}

// --- aiming --------------------------------------------------------------------------------------

// The robot nearest the base; a flyer low enough to strike soon comes first, and one that takes
// more from the base counts as nearer.
ZNEnemy* ZNAutoplay::mostUrgentRobot(ZNLevel* level) const {
  const float W = level->screenSize().width;
  const float front = level->baseFrontX();
  const float lowFlight = ZNEnemy::aircraftLowerHeight() + 0.15f * level->screenSize().height;
  ZNEnemy* urgent = nullptr;
  float urgency = 0;
  for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
    const Vec2 at = robot->getPosition();
    if (!robot->alive || !robot->getBody() || at.x > W || at.x < 0) continue;
    float distance = at.x - front;
    if (isFlyer(robot) && at.y < lowFlight) distance -= 0.5f * W;
    distance -= kReachPerDamage * robot->getDamage() * W;
    if (!urgent || distance < urgency) {
      urgent = robot;
      urgency = distance;
    }
  }
  return urgent;
}

// Stars by default: they fly fast and reach flyers. Meteors into a crowd of walkers still far
// off: they hurt every robot around the one aimed at. The ray is left alone: in trials over many
// seeds, firing it at the robots closest to the base lost waves against stars. The stars strategy
// fires stars at everything.
ZNAutoplay::Weapon ZNAutoplay::weaponFor(ZNLevel* level, ZNEnemy* target) const {
  if (_strategy == Strategy::STARS || isFlyer(target)) return Weapon::STAR;
  const float W = level->screenSize().width;
  if (target->getPositionX() - level->baseFrontX() < kMeteorReach * W) return Weapon::STAR;
  int crowd = 0;
  for (const auto& robot : level->enemyManager()->getActiveEnemies()) {
    if (robot->alive && !isFlyer(robot) && std::fabs(robot->getPositionX() - target->getPositionX()) < kCrowdWidth * W) {
      ++crowd;
    }
  }
  return crowd >= kCrowd ? Weapon::METEOR : Weapon::STAR;
}

// The stick's angle that brings the selected weapon's shot onto the target: a meteor's light
// where the robot will be when it lands, the ray straight at it, stars on the low arc that
// meets it, allowing for part of its speed.
float ZNAutoplay::aimAngle(ZNLevel* level, ZNEnemy* target) const {
  const Vec2 moon = level->moon()->getPosition();
  const Vec2 at = target->getPosition();
  const Vec2 velocity = velocityOf(target) * kLeadShare;
  const ZNWeapon* weapon = level->selectedWeapon();
  const int type = weapon ? weapon->getType() : ZNWeapon::TYPE_STAR;
  if (type == ZNWeapon::TYPE_METEOR) {
    const float x = at.x + velocity.x * kMeteorLeadSeconds;
    return degrees(std::atan2(level->groundTop() - moon.y, x - moon.x));
  }
  if (type == ZNWeapon::TYPE_RAY) return degrees(std::atan2(at.y - moon.y, at.x - moon.x));

  const float v = ZNStar::instance()->speed() * level->screenSize().width;
  const float g = ZNExternalSettings::instance()->getGravityParameter() * level->screenSize().height;
  float angle = std::atan2(at.y - moon.y, at.x - moon.x);
  float flight = 0;
  for (int pass = 0; pass < 3; ++pass) {
    const float dx = at.x + velocity.x * flight - moon.x;
    const float dy = at.y + velocity.y * flight - moon.y;
    const float reach = v * v * v * v - g * (g * dx * dx + 2 * dy * v * v);
    if (g <= 0 || v <= 0 || reach < 0) return degrees(std::atan2(dy, dx));
    angle = std::atan2(v * v - std::sqrt(reach), g * dx);
    const float across = v * std::cos(angle);
    flight = std::fabs(across) > 1e-3f ? dx / across : 0;
  }
  return degrees(angle);
}

void ZNAutoplay::aim(ZNLevel* level, std::vector<InputEvent>& out) {
  ZNEnemy* target = mostUrgentRobot(level);
  ZNJoystick* stick = level->joystick();
  if (!target || !stick || !level->moon()) {
    liftAim(out);
    return;
  }
  const float radians = engine::degreesToRadians(aimAngle(level, target));
  const Vec2 centre = stick->convertToWorldSpace(Vec2(0, 0));
  const Vec2 point(centre.x + kAimReach * std::cos(radians), centre.y + kAimReach * std::sin(radians));
  if (_aimDown && !_aimStale && std::fabs(point.x - _aimPoint.x) < 0.5f && std::fabs(point.y - _aimPoint.y) < 0.5f) {
    return;
  }
  out.push_back(touch(_aimDown ? InputEvent::Type::TouchMoved : InputEvent::Type::TouchBegan, AIM_FINGER, point));
  _aimDown = true;
  _aimPoint = point;
  _aimStale = _tapDown;
}

void ZNAutoplay::liftAim(std::vector<InputEvent>& out) {
  if (!_aimDown) return;
  out.push_back(touch(InputEvent::Type::TouchEnded, AIM_FINGER, _aimPoint));
  _aimDown = false;
}
