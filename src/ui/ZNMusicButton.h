#pragma once

#include "ui/ZNStateButton.h"

// The music switch: active while music is on. It steps itself every frame and ignores the level's
// pause, so it works in the pause window.
class ZNMusicButton : public ZNStateButton {
 public:
  static ZNMusicButton* create();
  using ZNStateButton::init;
  bool init() override;

  void onStateChange() override;
  void pause() override {}
  void resume() override {}

 protected:
  ZNMusicButton() = default;
};
