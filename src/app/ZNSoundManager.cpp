/*
 * Turns sound and music types into file paths and passes them to the audio engine, after asking
 * the settings and the device whether they may be heard. Two pieces of state steer later calls:
 * the handle of the running loop for each effect type, which lets a loop start only once, and the
 * last music type asked for, which keeps a track from restarting.
 */
#include "app/ZNSoundManager.h"

#include "app/ZNAppSettings.h"
#include "engine/audio/AudioEngine.h"
#include "vq_game_services/game_services.h"

ZNSoundManager* ZNSoundManager::_instance = nullptr;

ZNSoundManager* ZNSoundManager::instance() {
  if (!_instance) _instance = new ZNSoundManager();
  return _instance;
}

// Harmless when there is no instance. Clearing the pointer lets the next instance() build a fresh
// manager.
void ZNSoundManager::releaseInstance() {
  delete _instance;
  _instance = nullptr;
}

ZNSoundManager::ZNSoundManager()
    : _soundFiles{
          {SOUND_CLICK, "sound/Click 1"},
          {SOUND_WEAPON_STAR, "sound/Weapon-Star"},
          {SOUND_LASER, "sound/Laser-1"},
          {SOUND_RELOAD_MOON, "sound/Reload Moon"},
          {SOUND_ROCKET_LAUNCH, "sound/Zapusk Raketi"},
          {SOUND_CANNON, "sound/Pushka"},
          {SOUND_HELICOPTER, "sound/Helicopter"},
          {SOUND_ANTIGRAV, "sound/Antigrav"},
          {SOUND_SMALL_BOOM, "sound/Small Boom"},
          {SOUND_MEDIUM_BOOM, "sound/Medium Boom"},
          {SOUND_BIG_BOOM_1, "sound/Big Boom 1"},
          {SOUND_BIG_BOOM_2, "sound/Big Boom 2"},
          {SOUND_WINDOW, "sound/Window"},
          {SOUND_WINDOW_CLOSE, "sound/Window_close"},
          {SOUND_UPGRADE, "sound/Greid"},
          {SOUND_BOSS_1_MOVE, "sound/Boss 1 move"},
          {SOUND_BOSS_3, "sound/Boss 3"},
          {SOUND_BOSS_ATTACK, "sound/Boss Attack"},
          {SOUND_STATION, "sound/Stantciya"},
          {SOUND_UNITS_STEP, "sound/Units_1_2_step"},
          {SOUND_UNIT_2_SHOOT, "sound/Unit 2_stand_n_shoot"},
          {SOUND_HIT_ENEMIES, "sound/hit_enemies_2"},
          {SOUND_BOSS_4, "sound/bso4"},
          {SOUND_BOSS_4_DRONE, "sound/bso4drone"},
          {SOUND_BOSS_5_SHOT, "sound/bso5shot"},
          {SOUND_RECTANGLE_SUMMON, "sound/rectangle summon"},
          {SOUND_CUTTLEFISH, "sound/cattlefish"},
      } {}

std::string ZNSoundManager::getSoundExtension() { return ".ogg"; }

// SOUND_LASER gives "sound/Laser-1.ogg". A type without an entry gives an empty string, which
// playSound() takes as nothing to play.
std::string ZNSoundManager::soundFile(SoundType type) const {
  auto found = _soundFiles.find(type);
  return found == _soundFiles.end() ? std::string() : found->second + getSoundExtension();
}

std::string ZNSoundManager::musicFile(MusicType type) {
  switch (type) {
    case MUSIC_MAIN:
      return "sound/music/ZN_Main" + getSoundExtension();
    case MUSIC_BATTLE:
      return "sound/music/ZN_Battle" + getSoundExtension();
    default:
      return std::string();
  }
}

// Asked at every start of an effect, so a changed setting counts from the next sound on; effects
// already playing are not stopped by it.
bool ZNSoundManager::effectsSilenced() {
  return vq::game_services::is_galaxy_s2() || !ZNAppSettings::instance()->isSoundEnabled();
}

unsigned ZNSoundManager::playSound(SoundType type, bool loop) {
  if (effectsSilenced()) return 0;
  // One loop per type: a second request gets 0, so the handle that ends the loop stays with the
  // caller who started it.
  if (loop && _loopingEffects.count(type) != 0) return 0;
  std::string file = soundFile(type);
  if (file.empty()) return 0;
  unsigned handle = engine::AudioEngine::getInstance()->playEffect(file, loop);
  // A loop that did not start stays unregistered: stopSound() ignores handle 0, so a registered 0
  // would keep this loop type from ever starting again.
  if (loop && handle != 0) _loopingEffects[type] = handle;
  return handle;
}

void ZNSoundManager::stopSound(SoundType type, unsigned handle) {
  if (vq::game_services::is_galaxy_s2()) return;
  auto loop = _loopingEffects.find(type);
  // Only the registered loop's own handle frees its type. With loop 7 registered, stopping handle
  // 5 of the same type stops that sound but leaves the entry, and the loop still counts as
  // running.
  if (handle != 0 && loop != _loopingEffects.end() && loop->second == handle) {
    _loopingEffects.erase(loop);
  }
  engine::AudioEngine::getInstance()->stopEffect(handle);
}

void ZNSoundManager::stopAllSounds() { engine::AudioEngine::getInstance()->stopAllEffects(); }

void ZNSoundManager::playMusic(MusicType type, bool restart) {
  if (type == _currentMusic && !restart) return;
  // Noted even while music is off, so asking for the same type once it is on needs restart to be
  // true.
  _currentMusic = type;
  if (!ZNAppSettings::instance()->isMusicEnabled()) return;
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  // The old track stops before the new file is looked up, so a type without a file leaves silence.
  audio->stopBackgroundMusic(true);
  std::string file = musicFile(type);
  if (!file.empty()) audio->playBackgroundMusic(file, true);
}

void ZNSoundManager::stopMusic() { engine::AudioEngine::getInstance()->stopBackgroundMusic(true); }

// Does not look at the sound setting, so effects are ready if the player turns sound on later.
void ZNSoundManager::preloadSound() {
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  for (const auto& entry : _soundFiles) audio->preloadEffect(entry.second + getSoundExtension());
}
