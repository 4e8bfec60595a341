#pragma once

#include "app/ZNEventListerner.h"
#include "arsenal/ZNTurret.h"
#include "battle/ZNExplosion.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class FiniteTimeAction;
class Scene;
}
class ZNBase;
class ZNClouds;
class ZNEnemy;
class ZNEnemyManager;
class ZNContactListener;
class ZNFragment;
class ZNJoystick;
class ZNLevelGui;
class ZNLevelObject;
class ZNMoon;
class ZNProjectileManager;
class ZNSky;
class ZNWeapon;
class ZNWaveManager;

// The scene layer in which the whole battle happens: the landscape, the physics world with its
// walls and ground, the battle's layers, and the one per-frame update that steps everything in a
// fixed order. Exactly one level runs at a time, reached through ZNLevel::_instance.
//
// Terms used below: W and H are the sides of ZNAppSettings::visibleSize, L the level scale every
// battle sprite is drawn at, G the ground top (the scaled height of the ground strip).
//
// Bodies: the user data of every moving body is its engine::Node* (not a pointer to a mix-in base),
// so the update can move the node to the body. Bodies are made and destroyed only outside
// b2World::Step.
class ZNLevel : public engine::Layer, public ZNEventListerner {
 public:
  // Fraction of the screen width used in enemy placement and the tutorial.
  static constexpr float ENEMY_SHOOT_LINE = 0.37f;
  // The base is scaled to 0.9 × this fraction of the screen width.
  static constexpr float BASE_WIDTH_RATIO = 0.17f;
  // x of the turret and of the moon's left edge, as a fraction of the screen width.
  static constexpr float TURRETS_POSITION_SCALE = 0.19f;
  // Height of the ground strip as a fraction of the screen height on wide screens.
  static constexpr float GROUND_SCALE = 0.15f;
  static constexpr float METERS_TO_PIXELS = 32.0f;
  static constexpr float PIXELS_TO_METERS = 0.03125f;
  static constexpr int VELOCITY_ITERATIONS = 10;
  static constexpr int POSITION_ITERATIONS = 10;

  enum ShakeType { SHAKE_DEFAULT = 0, SHAKE_ARMAGEDDON = 2 };

  // The parts of the per-frame update, in the order they run (see update()).
  enum class UpdateStep {
    Intro,            // first update only
    Clock,
    Physics,
    LoseTimer,
    BodiesToNodes,
    Actors,           // sky, clouds, moon, enemy manager, wave manager, HUD
    Aiming,
    Projectiles,
    CreateFragments,
    RemoveFragments,
  };
  // Told the name of each part of the update just before it runs; for tracing and profiling a
  // frame. Parts whose objects are not in this level are not run and not reported.
  using UpdateObserver = std::function<void(UpdateStep step)>;

  // The running level, null when there is none. Set by the initialiser, cleared by the destructor.
  static ZNLevel* _instance;

  // A new scene holding a new level.
  static engine::Scene* scene();
  static ZNLevel* create();
  // Registers for the back key, becomes _instance, recomputes the visible size and hands over to
  // the level-assets preloader, which calls delayedInit() once the battle's textures are loaded.
  bool init() override;
  ~ZNLevel() override;

  // Builds the battle. Called once, by the preloader.
  void delayedInit();
  // True once delayedInit() has run.
  bool isBuilt() const { return _shakeLayer.get() != nullptr; }

  void update(float dt) override;
  void setUpdateObserver(UpdateObserver observer) { _updateObserver = std::move(observer); }

  // Stop and restart every registered level object and the intro words. The update keeps running
  // its first part (the intro) while paused and skips the rest.
  void pause();
  void resume();
  bool isLevelPaused() const { return _paused; }

  // Called by ZNLevelObject's constructor and destructor. Removal takes out every entry of the
  // object; both are safe while the level walks the list.
  void addLevelObject(ZNLevelObject* object);
  void removeLevelObject(ZNLevelObject* object);

  // Shakes the battle (the shake layer) by a run of short random moves; a new shake does not stop
  // one that is running.
  void shake(ShakeType type);
  void stopShake();

  // An explosion at `position` (in the effects layer's space) drawn at scale × L; with
  // `withFragments` debris flies out in a fan (see fragmentAngles). Big explosions shake the
  // screen, and most types throw out a word.
  void addExplosion(ZNExplosion::Type type, engine::Vec2 position, bool withFragments, float scale);
  // Queues the fragment's body and node for removal at the end of the next update; a fragment
  // already queued is not queued again.
  void removeFragment(ZNFragment* fragment);
  // Fragments waiting for their bodies, and for their removal, at the end of the next update.
  std::size_t fragmentsWaitingForBodies() const { return _fragmentsToCreate.size(); }
  std::size_t fragmentsWaitingForRemoval() const { return _fragmentsToRemove.size(); }
  // The directions in degrees (counter-clockwise from the x axis) of the debris of an explosion of
  // this type, in the order the fragments are made.
  static std::vector<float> fragmentAngles(ZNExplosion::Type type);
  // Box2D 2.4 gives a body whose fixtures all have density 0 (every sensor here) no mass, so it
  // would ignore impulses and gravity; with unit mass an impulse is a change of velocity. Every
  // dynamic body of the battle gets it once its fixtures are made.
  static void giveUnitMass(b2Body* body);

  // Detaches the singletons the level lent a place in its tree, so they survive it. Called before
  // the level's scene is replaced.
  void destroy();

  void handleEvent(const std::string& name) override;

  // The aiming display for the selected weapon: the moon's aiming ray for the star and the ray, the
  // marker on the ground for the meteor.
  void showAim();
  void hideAim();
  // The weapon the moon fires from now on. Leaving the ray takes the beam away.
  void setSelectedWeapon(ZNWeapon* weapon);
  // Null until delayedInit(), which selects the stars.
  ZNWeapon* selectedWeapon() const { return _selectedWeapon; }

  // Ends the wave when nothing is left to launch, no robot is alive or waiting for its body and no
  // next wave is scheduled already: counts the survived-wave achievements, saves them and the
  // progress, and schedules the next wave after the waves' interval. Called by the enemy manager
  // after it removed robots, and by the wave manager when a wave's last robots could not be built.
  void checkWaveComplete();
  // x of the base's right edge, where robots reach it.
  float baseFrontX() const;

  // Puts up a shield of 100 from the stock; nothing while the base is lost.
  void useShield();
  // Uses an armageddon from the stock: the flash, the kill at its peak, the shake. Nothing with an
  // empty stock or while the level is paused.
  void makeArmageddon();

  // Makes the turret on the first call (in front of the base, in the back layer), then gives it
  // `tier`. The level calls it at its start for the turrets the player owns, the upgrade window
  // when one is bought.
  void setTurretTier(ZNTurret::Tier tier);
  // Null until the first turret is bought.
  ZNTurret* turret() const { return _turret; }

  // The back key closes the top window, or opens the pause window when none is open.
  void onBackKey() override;

  // A height as a fraction of the free sky above the ground: G + (H − G) × ratio.
  float freeYByRatio(float ratio) const;

  // The level scale for a screen of `visible` points and a ground picture of `groundTexture`
  // pixels: screens wider than 1024 : 600 get a ground strip GROUND_SCALE of their height,
  // narrower ones a ground picture as wide as the screen.
  static float levelScaleFor(engine::Size visible, engine::Size groundTexture);

  // --- for the battle's objects ---
  float levelScale() const { return _levelScale; }
  float groundTop() const { return _groundTop; }
  // The screen the level was built for (ZNAppSettings::visibleSize at the level's start).
  engine::Size screenSize() const { return _screen; }
  // Null until delayedInit().
  b2World* world() const { return _world.get(); }
  // Seconds of unpaused play since the level was built.
  float levelTime() const { return static_cast<float>(_clockSeconds) + _clockFraction; }
  int levelClockSeconds() const { return _clockSeconds; }
  // The layers, bottom to top; null until delayedInit().
  engine::Node* shakeLayer() const { return _shakeLayer; }
  engine::Node* backLayer() const { return _backLayer; }
  engine::Node* projectileLayer() const { return _projectileLayer; }
  engine::Node* enemyLayer() const { return _enemyLayer; }
  engine::Node* groundLayer() const { return _groundLayer; }
  engine::Node* effectsLayer() const { return _effectsLayer; }
  // Lent to the window manager while the level runs.
  engine::Node* windowLayer() const { return _windowLayer; }
  ZNSky* sky() const { return _sky; }
  // Null until delayedInit().
  ZNMoon* moon() const { return _moon; }
  ZNProjectileManager* projectileManager() const { return _projectileManager; }
  // The HUD's aiming stick; null until delayedInit().
  ZNJoystick* joystick() const;
  ZNLevelGui* levelGui() const { return _levelGui; }
  ZNBase* base() const { return _base; }
  // Seconds since the base was lost (it keeps counting until the rebuild window opens).
  float loseTimer() const { return _loseTimer; }
  // The aiming stick's direction in degrees, counter-clockwise from the x axis (0 without a stick).
  float aimAngle() const;
  // A finger is on the aiming stick, as the last update saw it.
  bool isAiming() const { return _aiming; }
  // Null until delayedInit().
  ZNEnemyManager* enemyManager() const { return _enemyManager; }
  ZNWaveManager* waveManager() const { return _waveManager; }
  ZNClouds* clouds() const { return _clouds; }
  engine::Sprite* groundSprite() const { return _groundSprite; }
  engine::Sprite* baseHealthBar() const { return _baseHealthBar; }
  engine::Sprite* meteorAimMarker() const { return _meteorAimMarker; }
  // The intro words while they are on screen, else null.
  engine::Sprite* introWord1() const { return _introWord1; }
  engine::Sprite* introWord2() const { return _introWord2; }

 protected:
  ZNLevel();

 private:
  void addTutorialManager();
  void addTutorialLayers();
  void detachTutorial();
  void createLayers();
  void buildLandscape();
  void buildWorld();
  void addWall(b2Vec2 centre, b2Vec2 halfExtents, uint16 maskBits);
  void addLayersAboveBack();
  void addMeteorAimMarker();
  void addMoon();
  void addBoughtTurret();
  void addBase();
  void addLevelGui();
  void runLoseTimer(float dt);
  void flashHealthBar();

  void reportStep(UpdateStep step);
  void startIntro();
  engine::Sprite* makeIntroWord(const char* picture);
  engine::FiniteTimeAction* introWordShow();
  void startWavesAfterIntro();
  void afterIntro();
  void advanceClock(float dt);
  void stepWorld(float dt);
  void moveNodesToBodies();
  void updateActors(float dt);
  void updateAiming();
  void updateProjectiles(float dt);
  void createFragmentBodies();
  void removeQueuedFragments();

  void addFragments(ZNExplosion::Type type, engine::Vec2 position);
  void addExplosionWord(ZNExplosion::Type type, engine::Vec2 position);
  template <class Visit>
  void forEachLevelObject(Visit visit);

  float _levelScale = 1;
  float _groundTop = 0;
  engine::Size _screen;

  engine::RefPtr<engine::Node> _shakeLayer;
  engine::RefPtr<engine::Node> _backLayer;
  engine::RefPtr<engine::Node> _projectileLayer;
  engine::RefPtr<engine::Node> _enemyLayer;
  engine::RefPtr<engine::Node> _groundLayer;
  engine::RefPtr<engine::Node> _effectsLayer;
  engine::RefPtr<engine::Node> _windowLayer;
  engine::RefPtr<ZNSky> _sky;
  engine::RefPtr<ZNClouds> _clouds;
  engine::RefPtr<engine::Sprite> _groundSprite;
  engine::RefPtr<engine::Sprite> _baseHealthBar;
  engine::RefPtr<engine::Sprite> _meteorAimMarker;
  engine::RefPtr<ZNEnemyManager> _enemyManager;
  engine::RefPtr<ZNWaveManager> _waveManager;

  // Declared before the world, so that it goes after it.
  std::unique_ptr<ZNContactListener> _contactListener;
  std::unique_ptr<b2World> _world;
  engine::RefPtr<ZNMoon> _moon;
  engine::RefPtr<ZNTurret> _turret;
  engine::RefPtr<ZNProjectileManager> _projectileManager;
  engine::RefPtr<ZNBase> _base;
  engine::RefPtr<ZNLevelGui> _levelGui;
  ZNWeapon* _selectedWeapon = nullptr;
  bool _aiming = false;
  bool _shieldUsed = false;
  float _loseTimer = 0;
  // The rebuild window of the current loss has been opened.
  bool _loseWindowShown = false;

  std::vector<engine::RefPtr<ZNFragment>> _fragmentsToCreate;
  std::vector<engine::RefPtr<ZNFragment>> _fragmentsToRemove;

  // Not owned: objects unregister themselves. Entries removed during a walk are nulled and swept
  // after it.
  std::vector<ZNLevelObject*> _levelObjects;
  int _walkingLevelObjects = 0;

  bool _paused = false;
  float _clockFraction = 0;
  int _clockSeconds = 0;

  bool _introShown = false;
  engine::RefPtr<engine::Sprite> _introWord1;
  engine::RefPtr<engine::Sprite> _introWord2;

  UpdateObserver _updateObserver;
};
