/*
 * Offers a rebuild while a repeated one-second action counts down. Accepting rebuilds the level's
 * base, takes one base from the stock and closes the window; declining and the last tick both go
 * through showGameOver(). The stock label follows the profile's change event, so it need not be
 * refreshed by the button handler.
 */
#include "ui/ZNRebuildBaseWindow.h"

#include "app/ZNAppSettings.h"
#include "app/ZNSoundManager.h"
#include "arsenal/ZNBase.h"
#include "battle/ZNLevel.h"
#include "data/ZNPlayerInfo.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNGameOverWindow.h"
#include "ui/ZNWindowManager.h"

#include <cstdio>

using engine::LabelBMFont;

namespace {
constexpr engine::Color3B kStockColour(105, 87, 64);
}

ZNRebuildBaseWindow* ZNRebuildBaseWindow::create() {
  auto* window = new ZNRebuildBaseWindow();
  return engine::autoreleaseIfInit(window, window->init());
}

bool ZNRebuildBaseWindow::init() {
  if (!ZNWindow::init()) return false;
  ZNAppSettings* settings = ZNAppSettings::instance();
  setBackground("level/gui/rebuild_base/popup_back.png");

  // The text is made from _secondsLeft, so the question opens with (5) and timerCallback()
  // replaces it on later ticks.
  _questionLabel = LabelBMFont::create(questionText(), settings->strokedFont, 440, engine::TextAlignment::Center);
  if (_questionLabel) addAt(_questionLabel, 250, 205);

  engine::MenuItem* decline = ZNAnimatedGearButton::createAnimatedButton(
      ZNAnimatedGearButton::BTN_DECLINE, this, &ZNRebuildBaseWindow::btnOnPress);
  decline->setScale(0.62f);
  decline->setPosition(167, 83);
  engine::MenuItem* accept = ZNAnimatedGearButton::createAnimatedButton(
      ZNAnimatedGearButton::BTN_ACCEPT, this, &ZNRebuildBaseWindow::btnOnPress);
  accept->setPosition(250, 65);
  addAt(engine::Menu::createWithItems({decline, accept}), 0, 0);

  engine::Sprite* icon = engine::Sprite::create("level/gui/shop/bonus_icons/bonus_tower.png");
  // An empty sprite stands in for a missing icon, because the icon's width is read below to place
  // the stock label.
  if (!icon) icon = engine::Sprite::create();
  addAt(icon, 335, 90);
  _basesLabel = LabelBMFont::create("", settings->smallFont, 0, engine::TextAlignment::Left);
  if (_basesLabel) {
    _basesLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    _basesLabel->setColor(kStockColour);
    // With its anchor on the left edge the number grows to the right, starting half an icon past
    // the icon's position: a 40-pixel icon puts it at 335 + 20 = 355.
    addAt(_basesLabel, 335 + icon->getContentSize().width / 2, 90 - 5);
    showBases();
  }

  // Each round waits before it calls, so the ticks come after 1, 2, 3, 4 and 5 seconds and take
  // _secondsLeft from 5 down to 0.
  runAction(engine::Repeat::create(
      engine::Sequence::create(engine::DelayTime::create(1),
                               engine::CallFunc::create([this] { timerCallback(); })),
      COUNTDOWN_SECONDS));
  listenTo(ZNPlayerInfo::instance(), ZNPlayerInfo::EVENT_BASES_CHANGE);
  return true;
}

std::string ZNRebuildBaseWindow::questionText() const {
  // With a one-digit number the text takes 40 characters and the closing zero; snprintf would cut
  // a longer text rather than run past the buffer.
  char text[64];
  std::snprintf(text, sizeof text, "Would you like\nto rebuild your base? (%d)", _secondsLeft);
  return text;
}

void ZNRebuildBaseWindow::showBases() {
  if (_basesLabel) _basesLabel->setString(std::to_string(ZNPlayerInfo::instance()->bases()));
}

void ZNRebuildBaseWindow::timerCallback() {
  --_secondsLeft;
  // The last tick returns before the question is rewritten, so (1) is the lowest number the player
  // sees.
  if (_secondsLeft <= 0) {
    showGameOver();
    return;
  }
  if (_questionLabel) _questionLabel->setString(questionText());
}

// The game-over window opens over this one first, so the level stays paused while this one leaves.
void ZNRebuildBaseWindow::showGameOver() {
  ZNWindowManager::instance()->showWindow(ZNGameOverWindow::create());
  close();
}

void ZNRebuildBaseWindow::btnOnPress(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (!button) return;
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CLICK);
  // A window on its way out (declined, or accepted a moment ago) must not spend a base or open a
  // second game-over window.
  if (!hasFocus()) return;
  switch (button->getTag()) {
    case ZNAnimatedGearButton::BTN_ACCEPT: {
      ZNPlayerInfo* profile = ZNPlayerInfo::instance();
      // With no base in stock the window stays open and the countdown runs on, so the player can
      // still decline.
      if (profile->bases() <= 0) break;
      if (ZNLevel::_instance && ZNLevel::_instance->base()) ZNLevel::_instance->base()->rebuild();
      profile->removeBases(1);
      close();
      break;
    }
    case ZNAnimatedGearButton::BTN_DECLINE:
      showGameOver();
      break;
    default:
      break;
  }
}

void ZNRebuildBaseWindow::handleEvent(const std::string& name) {
  if (name == ZNPlayerInfo::EVENT_BASES_CHANGE) showBases();
}
