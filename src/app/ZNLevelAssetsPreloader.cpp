/*
 * Brings the battle's pictures into the texture cache behind a loading picture and then has the
 * level build itself. load() is the way in: it schedules a short wait whose callback runs
 * loadTextures(), and that ends in onTexturesLoaded(); once the loaded flag is set, load() jumps
 * straight to that last step. The level is not passed along this chain but looked up at its end. A
 * pending load is recognised by the tag of its running action, not by a flag of its own.
 */
#include "app/ZNLevelAssetsPreloader.h"

#include "app/ZNAppSettings.h"
#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "vq_game_services/game_services.h"

namespace {

// Marks the running wait, so that load() can find it and tell that a loading is already on its
// way.
const int kLoadActionTag = 1;

// Folder and file name are joined as they stand, so the folder must end in a slash: "level/" and
// "bso_sky_up.png" give "level/bso_sky_up.png".
struct TextureFolder {
  const char* folder;
  std::vector<const char*> files;  // in load order
};

// Every picture a battle draws, so that none is decoded in the middle of a fight. The HUD, the
// windows, the ground, the sky and the moon are left out: they are on screen from the start and load
// when first used.
const TextureFolder kBattleTextures[] = {
    {"level/", {"bso_sky_up.png", "bso_sky_down.png"}},
    {"level/enemy/air/",
     {"air_1_1.png", "air_1_2.png", "air_1_3.png", "air_2_1.png", "air_2_2.png", "air_2_shot.png"}},
    {"level/enemy/bosses/bossAir/",
     {"air_bso.png", "bso_air_dron_1.png", "bso_air_dron_2.png", "bso_air_gas_1.png",
      "bso_air_gas_2.png", "bso_air_gas_3.png"}},
    {"level/enemy/bosses/bossSpace/",
     {"bso_cosmo_body.png", "bso_cosmo_dron.png", "bso_cosmo_eye.png", "bso_cosmo_eye_glow_1.png",
      "bso_cosmo_eye_glow_2.png", "bso_cosmo_eye_glow_3.png", "bso_cosmo_eye_glow_4.png",
      "bso_cosmo_eye_open_1.png", "bso_cosmo_eye_open_2.png", "bso_cosmo_eye_open_3.png",
      "bso_cosmo_eye_open_4.png", "bso_cosmo_eye_open_5.png", "bso_cosmo_orbite.png"}},
    {"level/enemy/bosses/bossGround/",
     {"bso_ground_1.png", "bso_ground_2.png", "bso_ground_3.png", "bso_ground_4.png",
      "bso_ground_5.png", "bso_ground_6.png", "bso_ground_cannon_1.png", "bso_ground_cannon_2.png",
      "bso_ground_cannon_3.png", "bso_ground_cannon_4.png", "bso_ground_open_1.png",
      "bso_ground_open_2.png", "bso_ground_open_3.png", "bso_ground_open_4.png",
      "bso_ground_open_5.png", "bso_ground_shot_1.png", "bso_ground_shot_2.png"}},
    {"level/enemy/ground/",
     {"air_3_1.png", "air_3_2.png", "air_3_bullet.png", "air_3_shot_1.png", "air_3_shot_2.png",
      "air_3_shot_3.png", "air_3_shot_4.png", "air_3_stand_1.png", "air_3_stand_2.png",
      "air_3_stand_3.png", "air_3_stand_4.png", "ground_1_0.png", "ground_1_1.png",
      "ground_1_2.png", "ground_1_3.png", "ground_2_0.png", "ground_2_1.png", "ground_2_2.png",
      "ground_2_3.png", "ground_2_shot.png", "ground_2_stand_1.png", "ground_2_stand_2.png",
      "ground_2_stand_3.png", "ground_3_1.png", "ground_3_2.png"}},
    {"level/enemy/space/",
     {"cosmo_1.png", "cosmo_1_gas_1.png", "cosmo_1_gas_2.png", "cosmo_1_gas_3.png", "cosmo_2_1.png",
      "cosmo_2_2.png", "cosmo_2_gas_1.png", "cosmo_2_gas_2.png", "cosmo_2_gas_3.png",
      "cosmo_2_gas_4.png", "cosmo_2_launch_1.png", "cosmo_2_launch_2.png", "cosmo_2_launch_3.png",
      "cosmo_2_launch_4.png", "cosmo_2_shot_1.png", "cosmo_2_shot_2.png"}},
    {"level/explosion/",
     {"boom_large_1.png", "boom_large_2.png", "boom_large_3.png", "boom_large_4.png",
      "boom_large_5.png", "boom_large_6.png", "boom_large_air_1.png", "boom_large_air_2.png",
      "boom_large_air_3.png", "boom_large_air_4.png", "boom_large_air_5.png", "boom_large_air_6.png",
      "boom_large_air_7.png", "boom_medium_1.png", "boom_medium_2.png", "boom_medium_3.png",
      "boom_medium_4.png", "boom_medium_5.png", "boom_small_1.png", "boom_small_2.png",
      "boom_small_3.png", "boom_small_4.png", "meteor_explosion_0.png", "meteor_explosion_1.png",
      "meteor_explosion_2.png", "meteor_explosion_3.png", "meteor_explosion_4.png",
      "meteor_explosion_5.png", "meteor_explosion_6.png", "meteor_explosion_7.png",
      "meteor_explosion_8.png", "oblomok.png", "weapon_laser_touch_1.png",
      "weapon_laser_touch_2.png", "weapon_laser_touch_3.png", "weapon_laser_touch_4.png",
      "weapon_star_death_1.png", "weapon_star_death_2.png", "weapon_star_death_3.png"}},
    {"level/weapons/",
     {"sled_1.png", "sled_10.png", "sled_11.png", "sled_12.png", "sled_2.png", "sled_3.png",
      "sled_4.png", "sled_5.png", "sled_6.png", "sled_7.png", "sled_8.png", "sled_9.png",
      "weapon_laser_lvl1_1.png", "weapon_laser_lvl1_2.png", "weapon_laser_lvl1_3.png",
      "weapon_laser_lvl1_4.png", "weapon_laser_lvl2_1.png", "weapon_laser_lvl2_2.png",
      "weapon_laser_lvl2_3.png", "weapon_laser_lvl2_4.png", "weapon_laser_lvl3_1.png",
      "weapon_laser_lvl3_2.png", "weapon_laser_lvl3_3.png", "weapon_laser_lvl3_4.png",
      "weapon_meteor_lvl1_1.png", "weapon_meteor_lvl1_2.png", "weapon_meteor_lvl1_light.png",
      "weapon_meteor_lvl2_1.png", "weapon_meteor_lvl2_2.png", "weapon_meteor_lvl2_light.png",
      "weapon_meteor_lvl3_1.png", "weapon_meteor_lvl3_2.png", "weapon_meteor_lvl3_light.png",
      "weapon_meteor_sled_1.png", "weapon_meteor_sled_2.png", "weapon_star_lvl1.png",
      "weapon_star_lvl2.png", "weapon_star_lvl3_1.png", "weapon_star_lvl3_2.png"}},
};

}  // namespace

ZNLevelAssetsPreloader* ZNLevelAssetsPreloader::_instance = nullptr;

// create() hands back an autoreleased object, so without the retain the static pointer would
// outlive what it points to. When create() yields null, nothing is kept: the caller gets null and
// the next call tries again.
ZNLevelAssetsPreloader* ZNLevelAssetsPreloader::instance() {
  if (!_instance) {
    _instance = create();
    if (_instance) _instance->retain();
  }
  return _instance;
}

ZNLevelAssetsPreloader* ZNLevelAssetsPreloader::create() {
  auto* preloader = new ZNLevelAssetsPreloader();
  return engine::autoreleaseIfInit(preloader, preloader->init());
}

bool ZNLevelAssetsPreloader::init() {
  if (!Node::init()) return false;
  const engine::Size screen = ZNAppSettings::instance()->visibleSize;
  // The backdrop goes in before the picture, so that the picture lies over the black and not under
  // it.
  addBackdrop(screen);
  addLoadingPicture(screen);
  return true;
}

void ZNLevelAssetsPreloader::addBackdrop(engine::Size screen) {
  engine::Sprite* backdrop = engine::Sprite::create("pixel.png");
  if (!backdrop) return;
  const engine::Size pixel = backdrop->getContentSize();
  backdrop->setColor(engine::Color3B::black());
  // Each axis gets its own factor, the screen's size over the sprite's, so any source size fills
  // the screen: a sprite 2 wide on a screen 960 wide is scaled by 480. The corner anchor below
  // then lets position (0, 0) cover the screen from its origin.
  backdrop->setScale(screen.width / pixel.width, screen.height / pixel.height);
  backdrop->setAnchorPoint(engine::Vec2(0, 0));
  backdrop->setPosition(0, 0);
  addChild(backdrop);
}

void ZNLevelAssetsPreloader::addLoadingPicture(engine::Size screen) {
  engine::Sprite* picture = engine::Sprite::create("Loading_screen.png");
  if (!picture) return;
  // One factor for both axes keeps the proportions, so only the width is sure to fit. A 1000 by
  // 500 picture on a 1200 by 900 screen is scaled by 1.2 to 1200 by 600; centred, it leaves 150
  // above and below, where the black backdrop shows.
  picture->setScale(screen.width / picture->getContentSize().width);
  picture->setPosition(screen.width / 2, screen.height / 2);
  addChild(picture);
}

void ZNLevelAssetsPreloader::load() {
  // With the textures in place there is no wait and no action: the level is built before load()
  // returns.
  if (_loaded) {
    onTexturesLoaded();
    return;
  }
  // The wait is still running, and its end will build whichever level is current by then. A second
  // action would only go through the whole list again.
  if (getActionByTag(kLoadActionTag)) return;
  // The wait lets the engine draw the loading picture before the loading holds the main thread.
  engine::Action* wait =
      engine::Sequence::create(engine::DelayTime::create(LOADING_PICTURE_DELAY),
                               engine::CallFunc::create([this] { loadTextures(); }));
  // The tag has to be on the action for the check above to find it during the wait.
  wait->setTag(kLoadActionTag);
  runAction(wait);
}

void ZNLevelAssetsPreloader::loadTextures() {
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  for (const std::string& file : textureFiles()) {
    // A failure does not keep the loaded flag from being set below, so a file that failed is not
    // tried again by a later load().
    if (!cache->addImage(file)) {
      engine::log("ZNLevelAssetsPreloader: texture \"%s\" could not be loaded; going on",
                  file.c_str());
    }
  }
  // Effects never play on the Galaxy S2, so their memory is not spent there.
  if (!vq::game_services::is_galaxy_s2()) ZNSoundManager::instance()->preloadSound();
  // Comes last because it starts building the level, which should find textures and sounds ready.
  onTexturesLoaded();
}

void ZNLevelAssetsPreloader::onTexturesLoaded() {
  // Set even when no level is waiting, so the work done still counts and the next level's load()
  // goes straight to building.
  _loaded = true;
  // Read here and not in load(), since the level that asked may be gone or replaced after the
  // wait. The isBuilt() test keeps a level that is already built from being initialised a second
  // time.
  ZNLevel* level = ZNLevel::_instance;
  if (level && !level->isBuilt()) level->delayedInit();
}

const std::vector<std::string>& ZNLevelAssetsPreloader::textureFiles() {
  // The paths are joined once, on the first call, folder by folder in table order. The list then
  // stays for the rest of the run, so the returned reference remains valid.
  static const std::vector<std::string> files = [] {
    std::vector<std::string> all;
    for (const TextureFolder& folder : kBattleTextures) {
      for (const char* file : folder.files) all.push_back(std::string(folder.folder) + file);
    }
    return all;
  }();
  return files;
}
