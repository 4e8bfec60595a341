/*
 * Ties a two-picture switch to the stored sound setting, which picks the starting state and takes
 * each later toggle.
 */
#include "ui/ZNSoundButton.h"

#include "app/ZNAppSettings.h"

ZNSoundButton* ZNSoundButton::create() {
  auto* button = new ZNSoundButton();
  return engine::autoreleaseIfInit(button, button->init());
}

bool ZNSoundButton::init() {
  const bool made = ZNStateButton::init(
      pictureOf("gui/buttons/sound_off_1.png"),
      loopOf({"gui/buttons/sound_on_4.png", "gui/buttons/sound_on_5.png", "gui/buttons/sound_on_6.png"}));
  if (!made) return false;
  // With sound on this reaches onStateChange(), where both values already match, so nothing is
  // written back.
  setIsActive(ZNAppSettings::instance()->isSoundEnabled());
  scheduleUpdate();
  return true;
}

void ZNSoundButton::onStateChange() {
  ZNAppSettings* settings = ZNAppSettings::instance();
  if (isActive() != settings->isSoundEnabled()) settings->setSoundEnabled(isActive());
}
