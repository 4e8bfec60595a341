#pragma once

#include <map>
#include <string>

// The one way the game plays sound effects and background music. It maps the game's sound numbers
// to files, honours the sound and music switches of ZNAppSettings, starts each looping effect only
// once, and plays no effects at all on the Galaxy S2, whose driver misbehaves with them (music
// plays there as anywhere). A process-wide singleton; main thread only.
class ZNSoundManager {
 public:
  enum MusicType : int {
    MUSIC_NONE = 0,
    MUSIC_MAIN = 1,    // menu and ordinary waves
    MUSIC_BATTLE = 2,  // boss waves
  };

  // The file of each is the name in the constructor's table plus getSoundExtension(). Both enums
  // have a fixed underlying type, so a number outside the table is a valid value that plays
  // nothing.
  enum SoundType : int {
    SOUND_CLICK = 0,
    SOUND_WEAPON_STAR = 1,
    SOUND_LASER = 2,
    SOUND_RELOAD_MOON = 3,
    SOUND_ROCKET_LAUNCH = 4,
    SOUND_CANNON = 5,
    SOUND_HELICOPTER = 6,
    SOUND_ANTIGRAV = 7,
    SOUND_SMALL_BOOM = 8,
    SOUND_MEDIUM_BOOM = 9,
    SOUND_BIG_BOOM_1 = 10,
    SOUND_BIG_BOOM_2 = 11,
    SOUND_WINDOW = 12,
    SOUND_WINDOW_CLOSE = 13,
    SOUND_UPGRADE = 14,
    SOUND_BOSS_1_MOVE = 15,
    SOUND_BOSS_3 = 16,
    SOUND_BOSS_ATTACK = 17,
    SOUND_STATION = 18,
    SOUND_UNITS_STEP = 19,
    SOUND_UNIT_2_SHOOT = 20,
    SOUND_HIT_ENEMIES = 21,
    SOUND_BOSS_4 = 22,
    SOUND_BOSS_4_DRONE = 23,
    SOUND_BOSS_5_SHOT = 24,
    SOUND_RECTANGLE_SUMMON = 25,
    SOUND_CUTTLEFISH = 26,
  };
  static constexpr int SOUND_COUNT = 27;

  static ZNSoundManager* instance();
  // Deletes the singleton (at shutdown); nothing happens when there is none. What plays keeps
  // playing: the sound engine ends separately.
  static void releaseInstance();

  // The platform's sound file extension, ".ogg".
  static std::string getSoundExtension();

  // Starts an effect and returns its handle, 0 when nothing was started: effects switched off or
  // not played on this device, a loop of this type already playing, an unknown type, or a sound
  // the engine could not play.
  unsigned playSound(SoundType type, bool loop = false);
  // Stops the effect with `handle`; when it is the registered loop of `type` the loop may start
  // again.
  void stopSound(SoundType type, unsigned handle);
  // Stops every effect. Loops stay registered, so playSound() does not start a loop type again
  // until its own stopSound() has been called.
  void stopAllSounds();

  // Makes `type` the current music and plays it from its start when music is switched on. Asking
  // again for the current music does nothing unless `restart` is set. With music switched off the
  // type is still remembered, so switching music on plays the right piece.
  void playMusic(MusicType type, bool restart = false);
  // Stops the music; the current type is kept.
  void stopMusic();
  MusicType getCurrentMusic() const { return _currentMusic; }

  // Decodes every effect now, so none stalls a frame in battle.
  void preloadSound();

  // The file of a sound, name plus extension ("sound/Click 1.ogg"); empty for an unknown type.
  std::string soundFile(SoundType type) const;
  // The file of a music type; empty for MUSIC_NONE and unknown types.
  static std::string musicFile(MusicType type);

 private:
  ZNSoundManager();
  ZNSoundManager(const ZNSoundManager&) = delete;
  ZNSoundManager& operator=(const ZNSoundManager&) = delete;

  static bool effectsSilenced();

  MusicType _currentMusic = MUSIC_NONE;
  // File names without the extension.
  std::map<SoundType, std::string> _soundFiles;
  // The handle of each loop that plays, by type.
  std::map<SoundType, unsigned> _loopingEffects;

  static ZNSoundManager* _instance;
};
