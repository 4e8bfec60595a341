/*
 * Ties a two-picture switch to the stored music setting, which picks the starting state and takes
 * each later toggle.
 */
#include "ui/ZNMusicButton.h"

#include "app/ZNAppSettings.h"

ZNMusicButton* ZNMusicButton::create() {
  auto* button = new ZNMusicButton();
  return engine::autoreleaseIfInit(button, button->init());
}

bool ZNMusicButton::init() {
  const bool made = ZNStateButton::init(
      pictureOf("gui/buttons/music_off_1.png"),
      loopOf({"gui/buttons/music_on_4.png", "gui/buttons/music_on_5.png", "gui/buttons/music_on_6.png"}));
  if (!made) return false;
  // With music on this reaches onStateChange(), where both values already match, so nothing is
  // written back.
  setIsActive(ZNAppSettings::instance()->isMusicEnabled());
  scheduleUpdate();
  return true;
}

void ZNMusicButton::onStateChange() {
  ZNAppSettings* settings = ZNAppSettings::instance();
  if (isActive() != settings->isMusicEnabled()) settings->setMusicEnabled(isActive());
}
