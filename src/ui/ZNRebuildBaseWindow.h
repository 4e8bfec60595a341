#pragma once

#include "app/ZNEventListerner.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LabelBMFont.h"
#include "ui/ZNWindow.h"

namespace engine {
class Ref;
}

// The five-second offer, after the base fell, to spend one base from stock and play on. Declining
// or letting the time run out leads to the game-over window.
class ZNRebuildBaseWindow : public ZNWindow, public ZNEventListerner {
 public:
  static constexpr int COUNTDOWN_SECONDS = 5;

  static ZNRebuildBaseWindow* create();
  bool init() override;

  // One second of the countdown has passed; at 0 the game-over window takes over.
  void timerCallback();
  // Tag 9 spends a base and closes (nothing happens with none in stock); tag 10 declines. A
  // window without focus only clicks.
  void btnOnPress(engine::Ref* sender);
  // Keeps the stock label up to date.
  void handleEvent(const std::string& name) override;

  int secondsLeft() const { return _secondsLeft; }
  engine::LabelBMFont* questionLabel() const { return _questionLabel; }
  engine::LabelBMFont* basesLabel() const { return _basesLabel; }

 protected:
  ZNRebuildBaseWindow() : ZNWindow(KIND_REBUILD_BASE) {}

 private:
  std::string questionText() const;
  void showBases();
  void showGameOver();

  engine::RefPtr<engine::LabelBMFont> _questionLabel;
  engine::RefPtr<engine::LabelBMFont> _basesLabel;
  int _secondsLeft = COUNTDOWN_SECONDS;
};
