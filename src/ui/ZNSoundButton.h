#pragma once

#include "ui/ZNStateButton.h"

// The sound-effects switch: active while sound is on. It steps itself every frame and ignores the
// level's pause, so it works in the pause window.
class ZNSoundButton : public ZNStateButton {
 public:
  static ZNSoundButton* create();
  using ZNStateButton::init;
  bool init() override;

  void onStateChange() override;
  void pause() override {}
  void resume() override {}

 protected:
  ZNSoundButton() = default;
};
