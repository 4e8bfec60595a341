#include "battle/ZNLevel.h"

#include "app/ZNAppSettings.h"
#include "app/ZNLevelAssetsPreloader.h"
#include "app/ZNSoundManager.h"
#include "arsenal/ZNArmageddon.h"
#include "arsenal/ZNBase.h"
#include "arsenal/ZNMoon.h"
#include "arsenal/ZNProjectileManager.h"
#include "battle/ZNClouds.h"
#include "battle/ZNColorTo.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNFragment.h"
#include "battle/ZNLevelObject.h"
#include "battle/ZNSky.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNAchievementManager.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNStar.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tutorial/ZNTutorialManager.h"
#include "ui/ZNJoystick.h"
#include "ui/ZNLevelGui.h"
#include "ui/ZNPauseWindow.h"
#include "ui/ZNWindowManager.h"
#include "vq_game_services/game_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using engine::CallFunc;
using engine::DelayTime;
using engine::EaseBackOut;
using engine::EaseIn;
using engine::FadeIn;
using engine::FadeOut;
using engine::FiniteTimeAction;
using engine::MoveTo;
using engine::Node;
using engine::RemoveSelf;
using engine::ScaleTo;
using engine::Sequence;
using engine::Size;
using engine::Spawn;
using engine::Sprite;
using engine::Vec2;

ZNLevel* ZNLevel::_instance = nullptr;

namespace {

// Screens wider than this aspect get a ground strip of fixed height instead of a full-width picture.
constexpr float kReferenceWidth = 1024;
constexpr float kReferenceHeight = 600;

// The walls report projectiles; the ground reports enemies as well.
constexpr uint16 kWallMask = 0x0076;
constexpr uint16 kGroundMask = 0x007E;
constexpr float kWallHalfThickness = 50;  // points

constexpr int kShakeMoves = 10;
// The base's loss opens the rebuild window after this long.
constexpr float kLoseWindowDelay = 3.0f;
constexpr float kShieldAmount = 100;
constexpr float kHealthBarFlashSeconds = 0.15f;
constexpr float kShakeMoveSeconds = 0.03f;

float ratio(float length, float size) { return size > 0 ? length / size : 1; }

// A sprite of the picture, or an empty one (the engine has logged the missing file) so that the
// level still builds.
Sprite* spriteOf(const char* picture) {
  Sprite* sprite = Sprite::create(picture);
  return sprite ? sprite : Sprite::create();
}

Node* newLayer(Node* parent) {
  Node* layer = Node::create();
  if (parent) parent->addChild(layer);
  return layer;
}

struct FragmentFan {
  int count;
  float stepDegrees;
};

FragmentFan fragmentFan(ZNExplosion::Type type) {
  switch (static_cast<int>(type)) {
    case 0: return {0, 20};
    case 1: return {4, 15};
    case 2: return {10, 10};
    default: return {4, 15};
  }
}

long randomBelow(long n) { return lrand48() % n; }

}  // namespace

// --- creation ------------------------------------------------------------------------------------

ZNLevel::ZNLevel() = default;

engine::Scene* ZNLevel::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (ZNLevel* level = ZNLevel::create()) scene->addChild(level);
  return scene;
}

ZNLevel* ZNLevel::create() {
  auto* level = new ZNLevel();
  return engine::autoreleaseIfInit(level, level->init());
}

bool ZNLevel::init() {
  if (!Layer::init()) return false;
  setKeypadEnabled(true);
  _instance = this;
  ZNAppSettings* settings = ZNAppSettings::instance();
  settings->recalcVisibleSize();
  _screen = settings->visibleSize;
  ZNLevelAssetsPreloader* preloader = ZNLevelAssetsPreloader::instance();
  addChild(preloader);
  preloader->load();
  return true;
}

// A level goes when its scene is replaced; the singletons it lent a place were detached by
// destroy(), so what remains is the level's own. A level that goes without destroy() (the program
// ends) takes its window layer back from the manager here.
ZNLevel::~ZNLevel() {
  unscheduleUpdate();
  if (ZNWindowManager::hasInstance() && _windowLayer &&
      ZNWindowManager::instance()->windowLayer() == _windowLayer) {
    ZNWindowManager::instance()->reset();
  }
  detachTutorial();
  ZNAchievementManager::instance()->saveAchievements();
  _fragmentsToCreate.clear();
  _fragmentsToRemove.clear();
  _world.reset();
  _contactListener.reset();
  if (_instance == this) _instance = nullptr;
}

// Each piece is built on what the earlier ones made: the landscape sets the level scale and the
// ground top that the world, the marker and everything above them are measured by.
void ZNLevel::delayedInit() {
  if (isBuilt()) {
    engine::log("ZNLevel: the battle is built already");
    return;
  }
  ZNLevelAssetsPreloader* preloader = ZNLevelAssetsPreloader::instance();
  if (preloader->getParent() == this) removeChild(preloader);
  ZNPlayerInfo::instance()->reset();
  addTutorialManager();
  createLayers();
  buildLandscape();
  addMoon();
  buildWorld();
  addBase();
  addBoughtTurret();
  addLayersAboveBack();
  addMeteorAimMarker();
  _projectileManager = ZNProjectileManager::create(_projectileLayer, _world.get());
  _enemyManager = ZNEnemyManager::create(_enemyLayer, _world.get());
  _effectsLayer = newLayer(_shakeLayer);
  addLevelGui();
  _windowLayer = newLayer(_shakeLayer);
  ZNWindowManager::instance()->setLayer(_windowLayer);
  addTutorialLayers();
  if (!_shieldUsed && ZNPlayerInfo::instance()->shields() > 0) useShield();
  _waveManager = ZNWaveManager::create();
  if (_waveManager) _waveManager->initWaves();
  scheduleUpdate();
  ZNSoundManager::instance()->playMusic(ZNSoundManager::MUSIC_MAIN, false);
  engine::log("ZNLevel: the battle is built for %gx%g points", static_cast<double>(_screen.width),
              static_cast<double>(_screen.height));
}

// A manager still in a level that went without destroy() leaves it first.
void ZNLevel::addTutorialManager() {
  ZNTutorialManager* tutorial = ZNTutorialManager::instance();
  if (tutorial->getParent()) {
    tutorial->leaveLevel();
    tutorial->removeFromParent();
  }
  addChild(tutorial);
}

// Above the windows, so that the tutorial can point into the upgrade window.
void ZNLevel::addTutorialLayers() {
  Node* fog = newLayer(_shakeLayer);
  Node* objects = newLayer(_shakeLayer);
  Node* text = newLayer(_shakeLayer);
  ZNTutorialManager::instance()->setLayers(fog, objects, text);
}

void ZNLevel::createLayers() {
  _shakeLayer = newLayer(this);
  _groundLayer = newLayer(nullptr);
  _backLayer = newLayer(_shakeLayer);
}

void ZNLevel::buildLandscape() {
  const float W = _screen.width;
  const float H = _screen.height;
  engine::Texture2D* ground = engine::TextureCache::getInstance()->addImage("level/ground.png");
  _levelScale = levelScaleFor(_screen, ground ? ground->contentSize() : Size());
  const float L = _levelScale;

  _sky = ZNSky::create();
  if (_sky) _backLayer->addChild(_sky);

  _groundSprite = ground ? Sprite::createWithTexture(ground) : Sprite::create();
  Size groundSize = _groundSprite->getContentSize();
  _groundSprite->setScale(ratio(W, groundSize.width), L);
  _groundSprite->setAnchorPoint(Vec2(0, 0));
  _groundSprite->setPosition(0, 0);
  _groundTop = groundSize.height * L;
  const float G = _groundTop;

  Sprite* back = spriteOf("level/back.png");
  back->setScale(ratio(W, back->getContentSize().width));
  back->setAnchorPoint(Vec2(0, 0));
  back->setPosition(0, G);
  _backLayer->addChild(back);

  _groundLayer->addChild(_groundSprite);

  _baseHealthBar = spriteOf("level/base_healthbar.png");
  Size barSize = _baseHealthBar->getContentSize();
  _baseHealthBar->setScale(ratio(W, barSize.width), ratio(0.17f * G, barSize.height));
  _baseHealthBar->setAnchorPoint(Vec2(0, 0.5f));
  _baseHealthBar->setPosition(0, _groundSprite->getPositionY() + 0.88f * G);
  _groundLayer->addChild(_baseHealthBar);

  _clouds = ZNClouds::create();
  if (_clouds) {
    _clouds->setPosition(0, H);
    _groundLayer->addChild(_clouds);
  }
}

// Gravity scales with the screen height. The side walls stand half a screen width outside the
// screen and the top wall a screen height above it, so bodies leave the screen before they touch
// a wall.
void ZNLevel::buildWorld() {
  const float W = _screen.width;
  const float H = _screen.height;
  const float G = _groundTop;
  const float gravity = ZNExternalSettings::instance()->getGravityParameter();
  _world = std::make_unique<b2World>(b2Vec2(0, -H * gravity * PIXELS_TO_METERS));
  _contactListener = std::make_unique<ZNContactListener>();
  _world->SetContactListener(_contactListener.get());
  addWall(b2Vec2(-0.5f * W, H), b2Vec2(kWallHalfThickness, H), kWallMask);
  addWall(b2Vec2(0.5f * W, 2 * H), b2Vec2(W, kWallHalfThickness), kWallMask);
  addWall(b2Vec2(1.5f * W, H), b2Vec2(kWallHalfThickness, H), kWallMask);
  addWall(b2Vec2(0.5f * W, 0.5f * G), b2Vec2(W, 0.5f * G), kGroundMask);
}

// Centre and half-extents in points.
void ZNLevel::addWall(b2Vec2 centre, b2Vec2 halfExtents, uint16 maskBits) {
  b2BodyDef bodyDef;
  bodyDef.type = b2_staticBody;
  bodyDef.position = PIXELS_TO_METERS * centre;
  b2Body* body = _world->CreateBody(&bodyDef);

  // A screen without a ground picture has no ground height; Box2D needs a box of some size.
  b2PolygonShape box;
  box.SetAsBox(std::max(halfExtents.x * PIXELS_TO_METERS, b2_linearSlop),
               std::max(halfExtents.y * PIXELS_TO_METERS, b2_linearSlop));
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.isSensor = true;
  fixture.filter.categoryBits = ZNContactListener::CATEGORY_WALL;
  fixture.filter.maskBits = maskBits;
  body->CreateFixture(&fixture);
}

void ZNLevel::addLayersAboveBack() {
  _projectileLayer = newLayer(_shakeLayer);
  _enemyLayer = newLayer(_shakeLayer);
  _shakeLayer->addChild(_groundLayer);
}

// The moon's left edge stands at the turret's x, in the sky above the base.
void ZNLevel::addMoon() {
  _moon = ZNMoon::create();
  if (!_moon) return;
  _moon->setScale(_levelScale);
  const float scaledWidth = _moon->getContentSize().width * _levelScale;
  _moon->setPosition(TURRETS_POSITION_SCALE * _screen.width + 0.5f * scaledWidth, 0.575f * _screen.height);
  _backLayer->addChild(_moon);
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  if (profile->getUpgrade(ZNPlayerInfo::MOON_UPGRADE_1)) _moon->setTier(ZNMoon::TIER_1);
  if (profile->getUpgrade(ZNPlayerInfo::MOON_UPGRADE_2)) _moon->setTier(ZNMoon::TIER_2);
}

void ZNLevel::addBoughtTurret() {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  if (profile->getUpgrade(ZNPlayerInfo::GROUND_TURRET)) setTurretTier(ZNTurret::TIER_GROUND);
  if (profile->getUpgrade(ZNPlayerInfo::AIR_TURRET)) setTurretTier(ZNTurret::TIER_GROUND_AND_AIR);
}

void ZNLevel::setTurretTier(ZNTurret::Tier tier) {
  if (!_backLayer) return;
  if (!_turret) {
    _turret = ZNTurret::create();
    if (!_turret) return;
    _turret->setScale(_levelScale);
    _turret->setPosition(TURRETS_POSITION_SCALE * _screen.width, _groundTop);
    _backLayer->addChild(_turret);
    // Bought in the upgrade window, while the level is paused.
    if (_paused) _turret->pause();
  }
  _turret->setTier(tier);
}

// The base stands at the left edge of the ground, a tenth of its width in, its tiers from the
// upgrades bought.
void ZNLevel::addBase() {
  _base = ZNBase::create();
  if (!_base) return;
  const float width = _base->getContentSize().width;
  _base->setScale(0.9f * ratio(BASE_WIDTH_RATIO * _screen.width, width));
  _base->setPosition(0.1f * _base->scaledSize().width, _groundTop);
  _base->createBody(_world.get());
  _backLayer->addChild(_base);
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  if (profile->getUpgrade(ZNPlayerInfo::BASE_UPGRADE_1)) _base->setTier(ZNBase::TIER_1);
  if (profile->getUpgrade(ZNPlayerInfo::BASE_UPGRADE_2)) _base->setTier(ZNBase::TIER_2);
  listenTo(_base, ZNBase::EVENT_HP_CHANGED);
}

// The HUD selects the stars, so the level has a weapon from its first frame.
void ZNLevel::addLevelGui() {
  _levelGui = ZNLevelGui::create();
  if (_levelGui) _shakeLayer->addChild(_levelGui);
  if (!_selectedWeapon) setSelectedWeapon(ZNStar::instance());
}

ZNJoystick* ZNLevel::joystick() const { return _levelGui ? _levelGui->getJoystick() : nullptr; }

float ZNLevel::aimAngle() const {
  ZNJoystick* stick = joystick();
  return stick ? stick->angle : 0;
}

void ZNLevel::addMeteorAimMarker() {
  _meteorAimMarker = spriteOf("level/meteor_pricel.png");
  _meteorAimMarker->setAnchorPoint(Vec2(0.5f, 0.32f));
  _meteorAimMarker->setScale(_levelScale);
  _meteorAimMarker->setPositionY(_groundTop);
  _shakeLayer->addChild(_meteorAimMarker);
  _meteorAimMarker->setOpacity(0);
}

float ZNLevel::levelScaleFor(Size visible, Size groundTexture) {
  if (groundTexture.width <= 0 || groundTexture.height <= 0) return 1;
  if (visible.width / kReferenceWidth > visible.height / kReferenceHeight) {
    return visible.height * GROUND_SCALE / groundTexture.height;
  }
  return visible.width / groundTexture.width;
}

float ZNLevel::freeYByRatio(float r) const {
  return _groundTop + (_screen.height - _groundTop) * r;
}

// --- the frame -----------------------------------------------------------------------------------

// One frame of the battle, in this order:
//  1. the intro words, on the first update, even while paused;
//  2. nothing more while paused;
//  3. the level clock;
//  4. the physics step: the frame's dt, 10 velocity and 10 position iterations, forces cleared;
//  5. the lose timer: 3 s after the base fell it opens the rebuild-base window;
//  6. every body's node moved to its body;
//  7. the sky, the clouds, the moon, the enemy manager, the wave manager, the HUD;
//  8. the aiming from the HUD's stick: the moon's eye, its firing, the meteor aim marker;
//  9. the projectile manager: ray damage, removals, the ray cast;
// 10. bodies for the fragments made since the last update;
// 11. removal of the fragments that asked for it.
// Bodies are made and destroyed only in 7 to 11, never inside the physics step.
void ZNLevel::update(float dt) {
  if (!_introShown) startIntro();
  if (_paused) return;
  advanceClock(dt);
  stepWorld(dt);
  runLoseTimer(dt);
  moveNodesToBodies();
  updateActors(dt);
  updateAiming();
  updateProjectiles(dt);
  createFragmentBodies();
  removeQueuedFragments();
}

void ZNLevel::reportStep(UpdateStep step) {
  if (_updateObserver) _updateObserver(step);
}

void ZNLevel::advanceClock(float dt) {
  reportStep(UpdateStep::Clock);
  _clockFraction += dt;
  if (_clockFraction > 1) {
    _clockFraction -= 1;
    ++_clockSeconds;
  }
}

void ZNLevel::stepWorld(float dt) {
  reportStep(UpdateStep::Physics);
  _world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
  _world->ClearForces();
}

void ZNLevel::moveNodesToBodies() {
  reportStep(UpdateStep::BodiesToNodes);
  for (b2Body* body = _world->GetBodyList(); body; body = body->GetNext()) {
    auto* node = reinterpret_cast<Node*>(body->GetUserData().pointer);
    if (!node) continue;
    b2Vec2 position = METERS_TO_PIXELS * body->GetPosition();
    node->setPosition(position.x, position.y);
  }
}

void ZNLevel::updateActors(float dt) {
  reportStep(UpdateStep::Actors);
  if (_sky) _sky->update(dt);
  if (_clouds) _clouds->update(dt);
  if (_moon) _moon->update(dt);
  if (_enemyManager) _enemyManager->update(dt);
  if (_waveManager) _waveManager->update(dt);
  if (_levelGui) _levelGui->update(dt);
}

// A base rebuilt and lost again waits the full delay once more.
void ZNLevel::runLoseTimer(float dt) {
  if (!_base) return;
  reportStep(UpdateStep::LoseTimer);
  if (!_base->isLost()) {
    _loseTimer = 0;
    _loseWindowShown = false;
    return;
  }
  _loseTimer += dt;
  if (_loseTimer >= kLoseWindowDelay && !_loseWindowShown) {
    _loseWindowShown = true;
    _base->showLoseWindow();
  }
}

void ZNLevel::updateAiming() {
  ZNJoystick* stick = joystick();
  if (!stick || !_moon) return;
  reportStep(UpdateStep::Aiming);
  if (stick->active) {
    if (!_aiming) {
      _aiming = true;
      showAim();
      _moon->playAccumulateSound();
    }
    const bool rayActive = _projectileManager && _projectileManager->currentRay();
    if (!rayActive && _selectedWeapon && _selectedWeapon->getType() == ZNWeapon::TYPE_METEOR) {
      _meteorAimMarker->setPositionX(
          ZNProjectileManager::meteorTargetX(_moon->getPosition(), _groundTop, _screen.width, stick->angle));
    }
    _moon->lookAt(stick->angle);
    _moon->needToFire(true);
    return;
  }
  if (!_aiming) return;
  _aiming = false;
  if (_levelGui) _levelGui->resume();
  if (_projectileManager && _projectileManager->currentRay()) _projectileManager->removeRay();
  hideAim();
  _moon->needToFire(false);
}

void ZNLevel::updateProjectiles(float dt) {
  if (!_projectileManager) return;
  reportStep(UpdateStep::Projectiles);
  _projectileManager->update(dt);
}

void ZNLevel::createFragmentBodies() {
  reportStep(UpdateStep::CreateFragments);
  std::vector<engine::RefPtr<ZNFragment>> queue;
  queue.swap(_fragmentsToCreate);
  for (const auto& fragment : queue) fragment->createBody(_world.get());
}

void ZNLevel::removeQueuedFragments() {
  reportStep(UpdateStep::RemoveFragments);
  std::vector<engine::RefPtr<ZNFragment>> queue;
  queue.swap(_fragmentsToRemove);
  for (const auto& fragment : queue) {
    fragment->destroyBody();
    fragment->removeFromParent();
  }
}

// --- intro ---------------------------------------------------------------------------------------

// A returning player reads "ready", "go"; a new one "survive as long as you can". Timed from the
// first update: word 1 is in from 1.3 s to 3.6 s, word 2 from 3.8 s to 6.1 s, when the intro ends.
void ZNLevel::startIntro() {
  reportStep(UpdateStep::Intro);
  _introShown = true;
  const bool returning = ZNPlayerInfo::instance()->tutorialStep(0);
  _introWord1 = makeIntroWord(returning ? "intro/ready.png" : "intro/survive_as_long.png");
  _introWord2 = makeIntroWord(returning ? "intro/go.png" : "intro/as_you_can.png");
  const float L = _levelScale;

  _introWord1->runAction(Sequence::create(
      DelayTime::create(1.0f), introWordShow(), DelayTime::create(2.0f),
      Spawn::create(ScaleTo::create(0.3f, 2 * L),
                    Sequence::create(FadeOut::create(0.3f),
                                     CallFunc::create([this] { _introWord1 = nullptr; }),
                                     RemoveSelf::create()))));
  _introWord2->runAction(Sequence::create(
      DelayTime::create(3.5f), CallFunc::create([this] { startWavesAfterIntro(); }), introWordShow(),
      DelayTime::create(2.0f),
      Spawn::create(ScaleTo::create(0.3f, 2 * L),
                    Sequence::create(FadeOut::create(0.3f), CallFunc::create([this] { afterIntro(); }),
                                     RemoveSelf::create()))));
}

Sprite* ZNLevel::makeIntroWord(const char* picture) {
  Sprite* word = spriteOf(picture);
  word->setOpacity(0);
  word->setScale(0.1f * _levelScale);
  word->setPosition(0.5f * _screen.width, 0.7f * _screen.height);
  _projectileLayer->addChild(word);
  return word;
}

FiniteTimeAction* ZNLevel::introWordShow() {
  return Spawn::create(EaseBackOut::create(ScaleTo::create(0.3f, _levelScale)), FadeIn::create(0.3f));
}

// A player who has begun the tutorial gets the waves now; a new player's tutorial starts them.
void ZNLevel::startWavesAfterIntro() {
  ZNPlayerInfo* player = ZNPlayerInfo::instance();
  if (!player->tutorialStep(0) && !player->tutorialStep(1)) return;
  if (_waveManager) _waveManager->start();
}

void ZNLevel::afterIntro() {
  _introWord1 = nullptr;
  _introWord2 = nullptr;
  ZNPlayerInfo* player = ZNPlayerInfo::instance();
  if (!player->tutorialStep(0) && !player->tutorialStep(1)) {
    ZNTutorialManager::instance()->checkTutorialStep(ZNTutorialManager::STEP_HOLD_TO_SHOOT);
  }
}

// --- waves and robots ----------------------------------------------------------------------------

// The wave counts as over only once: a removal during the pause before the next wave finds the
// next wave scheduled already. Robots waiting for their bodies (a summoned one) keep it going.
void ZNLevel::checkWaveComplete() {
  if (!_waveManager || !_enemyManager) return;
  if (_waveManager->nextWaveIndex() < 0 || _waveManager->isNextWavePending()) return;
  if (_waveManager->waveHasMoreEnemies()) return;
  if (_base && _base->isLost()) return;
  if (!_enemyManager->getActiveEnemies().empty() || !_enemyManager->getPendingAdds().empty()) return;
  ZNAchievementManager* achievements = ZNAchievementManager::instance();
  switch (_waveManager->nextWaveIndex()) {
    case 8: achievements->reportAchievement(ACHIEVEMENT_WAVE_9, 0); break;
    case 17: achievements->reportAchievement(ACHIEVEMENT_WAVE_18, 0); break;
    case 26: achievements->reportAchievement(ACHIEVEMENT_WAVE_27, 0); break;
    default: break;
  }
  achievements->saveAchievements();
  ZNPlayerInfo::instance()->saveGameOnLevelComplete();
  engine::log("ZNLevel: wave %d complete", _waveManager->waveIndex());
  const bool bossWave = _waveManager->isBossWave();
  if (_levelGui) _levelGui->showLevelClearMessage(bossWave);
  _waveManager->startNexyWave(_waveManager->getWaveInterval());
  if (bossWave) vq::game_services::on_level_ended(false);
}

// The base's front: its body reaches 0.7 of its width. Without a base, where it would stand: a
// tenth of its width from the left edge, 0.9 × BASE_WIDTH_RATIO of the screen wide.
float ZNLevel::baseFrontX() const {
  if (_base) return _base->getPositionX() + 0.7f * _base->scaledSize().width;
  return 0.8f * 0.9f * BASE_WIDTH_RATIO * _screen.width;
}

void ZNLevel::useShield() {
  if (!_base || _base->isLost()) return;
  _base->addShield(kShieldAmount);
  _shieldUsed = true;
  ZNPlayerInfo::instance()->removeShields(1);
}

// The flash is registered with this level, which may not be the one it was made in, so that a
// pause here freezes it; a flash left paused by an earlier level runs again.
void ZNLevel::makeArmageddon() {
  if (!isBuilt() || _paused) return;
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  if (profile->armageddons() == 0) return;
  ZNAchievementManager::instance()->reportAchievement(ACHIEVEMENT_ARMAGEDDONS_3, 0);
  ZNArmageddon* armageddon = ZNArmageddon::instance();
  armageddon->reset();
  removeLevelObject(armageddon);
  addLevelObject(armageddon);
  armageddon->resume();
  if (!armageddon->getParent()) _effectsLayer->addChild(armageddon);
  armageddon->launch();
  profile->removeArmageddons(1);
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_BIG_BOOM_1);
}

// --- pausing -------------------------------------------------------------------------------------

void ZNLevel::addLevelObject(ZNLevelObject* object) { _levelObjects.push_back(object); }

void ZNLevel::removeLevelObject(ZNLevelObject* object) {
  if (_walkingLevelObjects > 0) {
    std::replace(_levelObjects.begin(), _levelObjects.end(), object,
                 static_cast<ZNLevelObject*>(nullptr));
  } else {
    _levelObjects.erase(std::remove(_levelObjects.begin(), _levelObjects.end(), object),
                        _levelObjects.end());
  }
}

// Objects registered during the walk are not visited; objects destroyed during it are skipped.
template <class Visit>
void ZNLevel::forEachLevelObject(Visit visit) {
  ++_walkingLevelObjects;
  const std::size_t count = _levelObjects.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (_levelObjects[i]) visit(_levelObjects[i]);
  }
  if (--_walkingLevelObjects == 0) {
    _levelObjects.erase(std::remove(_levelObjects.begin(), _levelObjects.end(), nullptr),
                        _levelObjects.end());
  }
}

void ZNLevel::pause() {
  _paused = true;
  forEachLevelObject([](ZNLevelObject* object) { object->pause(); });
  if (_introWord1) _introWord1->Node::pause();
  if (_introWord2) _introWord2->Node::pause();
}

void ZNLevel::resume() {
  _paused = false;
  forEachLevelObject([](ZNLevelObject* object) { object->resume(); });
  if (_introWord1) _introWord1->Node::resume();
  if (_introWord2) _introWord2->Node::resume();
}

// --- effects -------------------------------------------------------------------------------------

void ZNLevel::shake(ShakeType type) {
  if (!_shakeLayer) return;
  const bool armageddon = type == SHAKE_ARMAGEDDON;
  const int moves = armageddon ? ZNArmageddon::SHAKE_COUNT : kShakeMoves;
  const float reach = armageddon ? 0.015f : 0.01f;
  std::vector<FiniteTimeAction*> steps;
  for (int i = 0; i < moves; ++i) {
    const float k = static_cast<float>(randomBelow(10));
    const float k2 = static_cast<float>(randomBelow(10));
    Vec2 offset((-reach + 2 * reach * k / 10) * _screen.width,
                (-reach + 2 * reach * k2 / 10) * _screen.height);
    steps.push_back(MoveTo::create(kShakeMoveSeconds, offset));
  }
  steps.push_back(MoveTo::create(kShakeMoveSeconds, Vec2(0, 0)));
  _shakeLayer->runAction(Sequence::create(steps));
}

void ZNLevel::stopShake() {
  if (!_shakeLayer) return;
  _shakeLayer->stopAllActions();
  _shakeLayer->setPosition(0, 0);
}

std::vector<float> ZNLevel::fragmentAngles(ZNExplosion::Type type) {
  const FragmentFan fan = fragmentFan(type);
  const float first = 90 - fan.stepDegrees * static_cast<float>(fan.count / 2) * 0.5f;
  std::vector<float> angles;
  for (int i = 0; i < fan.count; ++i) angles.push_back(first + fan.stepDegrees * static_cast<float>(i));
  return angles;
}

void ZNLevel::addExplosion(ZNExplosion::Type type, Vec2 position, bool withFragments, float scale) {
  if (!_effectsLayer) return;
  if (ZNExplosion* explosion = ZNExplosion::create(type)) {
    explosion->setScale(scale * _levelScale);
    explosion->setPosition(position);
    _effectsLayer->addChild(explosion);
  }
  if (withFragments) addFragments(type, position);
  const int kind = static_cast<int>(type);
  if (kind == 2 || kind == 3) shake(SHAKE_DEFAULT);
  addExplosionWord(type, position);
}

// Each fragment's body is made at the end of the next update; until then it keeps its speed.
void ZNLevel::addFragments(ZNExplosion::Type type, Vec2 position) {
  const float H = _screen.height;
  for (float degrees : fragmentAngles(type)) {
    const float speed = 0.25f * H + static_cast<float>(randomBelow(10)) / 10 * 0.2f * H;
    ZNFragment* fragment = ZNFragment::create(static_cast<int>(type) == 7);
    if (!fragment) continue;
    fragment->setScale(_levelScale);
    fragment->setPosition(position);
    _effectsLayer->addChild(fragment);
    const float radians = engine::degreesToRadians(degrees);
    fragment->setBodySpeed(PIXELS_TO_METERS * b2Vec2(speed * std::cos(radians), speed * std::sin(radians)));
    _fragmentsToCreate.push_back(fragment);
  }
}

void ZNLevel::addExplosionWord(ZNExplosion::Type type, Vec2 position) {
  static const char* const kMediumWords[] = {"level/explosion/word_boom.png",
                                             "level/explosion/crack.png",
                                             "level/explosion/smash.png"};
  const int kind = static_cast<int>(type);
  const char* picture = nullptr;
  if (kind == 1) picture = kMediumWords[randomBelow(3)];
  if (kind == 2 || kind == 3) picture = "level/explosion/word_badabum.png";
  if (!picture) return;

  const float L = _levelScale;
  Sprite* word = spriteOf(picture);
  word->setScale(0.1f * L);
  word->setPosition(position);
  _effectsLayer->addChild(word);
  word->runAction(Sequence::create(
      EaseBackOut::create(ScaleTo::create(0.3f, L)),
      Spawn::create(EaseIn::create(ScaleTo::create(0.4f, 2 * L), 1.5f),
                    EaseIn::create(FadeOut::create(0.4f), 1.5f)),
      DelayTime::create(0.4f), RemoveSelf::create()));
}

void ZNLevel::removeFragment(ZNFragment* fragment) {
  if (!fragment) return;
  auto queued = std::find(_fragmentsToRemove.begin(), _fragmentsToRemove.end(), fragment);
  if (queued == _fragmentsToRemove.end()) _fragmentsToRemove.push_back(fragment);
}

// --- aiming --------------------------------------------------------------------------------------

void ZNLevel::showAim() {
  if (!_moon) return;
  _meteorAimMarker->stopAllActions();
  if (_selectedWeapon && _selectedWeapon->getType() == ZNWeapon::TYPE_METEOR) {
    _meteorAimMarker->runAction(FadeIn::create(0.3f));
    _moon->hideAimingRay();
  } else {
    _moon->showAimingRay();
    _meteorAimMarker->runAction(FadeOut::create(0.3f));
  }
}

void ZNLevel::hideAim() {
  if (!_moon) return;
  _meteorAimMarker->stopAllActions();
  _meteorAimMarker->runAction(FadeOut::create(0.3f));
  _moon->hideAimingRay();
}

void ZNLevel::setSelectedWeapon(ZNWeapon* weapon) {
  if (!weapon) return;
  ZNWeapon* previous = _selectedWeapon;
  _selectedWeapon = weapon;
  if (weapon->getType() != ZNWeapon::TYPE_RAY && _projectileManager && _projectileManager->currentRay()) {
    _projectileManager->removeRay();
  }
  if (_aiming && weapon != previous) showAim();
}

// --- leaving -------------------------------------------------------------------------------------

// The preloader, should the level be left while it loads, is taken out: the next level adds it.
void ZNLevel::destroy() {
  ZNWindowManager::instance()->destroy();
  detachTutorial();
  if (ZNArmageddon::hasInstance() && _effectsLayer && ZNArmageddon::instance()->getParent() == _effectsLayer) {
    ZNArmageddon::instance()->removeFromParent();
  }
  ZNLevelAssetsPreloader* preloader = ZNLevelAssetsPreloader::instance();
  if (preloader->getParent() == this) removeChild(preloader);
}

// The manager survives the level; its layers and waits go with it.
void ZNLevel::detachTutorial() {
  if (!ZNTutorialManager::hasInstance()) return;
  ZNTutorialManager* tutorial = ZNTutorialManager::instance();
  if (tutorial->getParent() != this) return;
  tutorial->leaveLevel();
  removeChild(tutorial);
}

// Nothing to pause or close while the battle is still loading, nor while the base is down: the
// rebuild window is on its way.
void ZNLevel::onBackKey() {
  if (!isBuilt() || (_base && _base->isLost())) return;
  ZNWindowManager* windows = ZNWindowManager::instance();
  if (ZNWindow* window = windows->currentWindow()) {
    window->close();
  } else {
    windows->showWindow(ZNPauseWindow::create());
  }
}

// The base's hit points: the health bar across the ground is as wide as the share left, and flashes.
void ZNLevel::handleEvent(const std::string& name) {
  if (name != ZNBase::EVENT_HP_CHANGED || !_base || !_baseHealthBar) return;
  const float barWidth = _baseHealthBar->getContentSize().width;
  _baseHealthBar->setScaleX(ratio(_base->getHp() / ZNBase::MAX_HP * _screen.width, barWidth));
  flashHealthBar();
}

void ZNLevel::flashHealthBar() {
  Sprite* bar = _baseHealthBar;
  bar->setColorTransform(engine::ColorTransform::make(1, 1, 1, 1, 0.3f, 0.3f, 0.3f, 0));
  bar->setColorTransformEnabled(true);
  bar->runAction(Sequence::create(ZNColorTo::create(kHealthBarFlashSeconds, engine::ColorTransform()),
                                  CallFunc::create([bar] { bar->setColorTransformEnabled(false); })));
}

void ZNLevel::giveUnitMass(b2Body* body) {
  b2MassData unitMass;
  unitMass.mass = 1;
  unitMass.center.SetZero();
  unitMass.I = 0;
  body->SetMassData(&unitMass);
}
