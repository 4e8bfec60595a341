#pragma once

#include "engine/base/Math.h"

#include <string>

namespace engine {
class Node;
}

// What every part of the game asks about the screen, the fonts and the sound switches. A
// process-wide singleton; init() fills it once at start-up.
//
// Screen metrics are device pixels: the game sets no design resolution and lays everything out as
// fractions of visibleSize (or of the height of fullVisibleSize, for things that reach into the
// banner strip at the bottom).
class ZNAppSettings {
 public:
  static constexpr const char* SOUND_ENABLED_KEY = "soundEnabled";
  static constexpr const char* MUSIC_ENABLED_KEY = "musicEnabled";
  // The dialog number of the main menu's rate-the-game question.
  static constexpr int MAIN_MENU_RATE_DIALOG = 1;

  static ZNAppSettings* instance();
  static void releaseInstance();

  // Reads the screen from the director and the banner height from the platform services, then
  // loads both switches from the key-value store (on when never stored) and writes them back.
  void init();
  // Recomputes visibleSize alone: the banner strip may have appeared or gone since start-up.
  void recalcVisibleSize();

  bool isSoundEnabled() const { return soundEnabled; }
  bool isMusicEnabled() const { return musicEnabled; }
  // Stores the switch at once; turning sound off stops the effects that play.
  void setSoundEnabled(bool enabled);
  // Stores the switch at once; off stops the music, on plays the current music, from its start
  // only when it was off before.
  void setMusicEnabled(bool enabled);

  // Writes the tree under `node` to the log, one line per descendant; a debugging aid.
  void logChildren(engine::Node* node, int depth);

  const std::string smallFont;
  const std::string bigFont;
  const std::string strokedFont;
  // The usable screen: the banner strip at the bottom left out.
  engine::Size visibleSize;
  // The whole screen, banner strip included.
  engine::Size fullVisibleSize;

 private:
  ZNAppSettings();
  ZNAppSettings(const ZNAppSettings&) = delete;
  ZNAppSettings& operator=(const ZNAppSettings&) = delete;

  bool musicEnabled = false;
  bool soundEnabled = false;

  static ZNAppSettings* _instance;
};
