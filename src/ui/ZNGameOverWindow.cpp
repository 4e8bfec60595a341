/*
 * Shows the result of a finished game and offers sharing, the achievements and a restart. init()
 * takes scores and stock from the player's profile and the wave from the running level, lays them
 * out as labels, and reports to the game services as it goes. The two gear buttons are made first
 * and handed to addShareButtons(), which puts them and the share buttons into one menu. Each press
 * arrives in btnOnPress(), which picks the action by the sender's tag.
 */
#include "ui/ZNGameOverWindow.h"

#include "app/ZNAppSettings.h"
#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNPlayerInfo.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "ui/ZNAchievementsWindow.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNWindowManager.h"
#include "vq_game_services/game_services.h"

#include <cstdio>

namespace services = vq::game_services;
using engine::LabelBMFont;
using engine::Vec2;

namespace {

constexpr engine::Color3B kStockColour(105, 87, 64);

// The gear tags are their button types, and the share tags live in the same number space. BTN_GO
// is 0 and BTN_PAUSE is 1, so either of those added to this window would trigger a share.
enum Tag : int {
  TAG_FACEBOOK = 0,
  TAG_TWITTER = 1,
  TAG_EMAIL = 2,
  TAG_RESTART = ZNAnimatedGearButton::BTN_RESTART,
  TAG_ACHIEVEMENTS = ZNAnimatedGearButton::BTN_ACHIEVEMENTS,
};

// The achievements button is the smaller gear on the free stone right of the restart socket,
// below the stock column.
constexpr float kAchievementsScale = 0.8f;
constexpr float kAchievementsX = 395;
constexpr float kAchievementsY = 66;

// format must hold exactly one %ld, so callers cast smaller integers to long. Text beyond 127
// characters is cut; the share message has 80 besides its number, and even 20 digits make only
// 100.
std::string formatted(const char* format, long value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

ZNGameOverWindow* ZNGameOverWindow::create() {
  auto* window = new ZNGameOverWindow();
  return engine::autoreleaseIfInit(window, window->init());
}

// Building the window has effects outside it: it may submit the score, and it reports the end of
// the level. Create it once per finished game.
bool ZNGameOverWindow::init() {
  if (!ZNWindow::init()) return false;
  setBackground("level/gui/gameOver/win_lose_screen_back.png");
  engine::MenuItem* restart = ZNAnimatedGearButton::createAnimatedButton(
      ZNAnimatedGearButton::BTN_RESTART, this, &ZNGameOverWindow::btnOnPress);
  restart->setPosition(230, 62);
  engine::MenuItem* achievements = ZNAnimatedGearButton::createAnimatedButton(
      ZNAnimatedGearButton::BTN_ACHIEVEMENTS, this, &ZNGameOverWindow::btnOnPress);
  achievements->setScale(kAchievementsScale);
  achievements->setPosition(kAchievementsX, kAchievementsY);
  addScores();

  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  // Equality counts: if the best has already been raised to this score the two are equal, and a
  // strict > would submit nothing.
  if (static_cast<long>(profile->score()) >= profile->maxScore()) services::submit_score(0, profile->score());

  if (LabelBMFont* share = LabelBMFont::create("SHARE YOUR SCORE", ZNAppSettings::instance()->strokedFont)) {
    share->setAnchorPoint(Vec2(0, 1));
    addAt(share, 60, 270);
  }
  // The two gears reach a menu only through this call; without it they would be neither drawn nor
  // tappable.
  addShareButtons({restart, achievements});
  addStockColumn();
  services::on_level_ended(false);
  return true;
}

// Each line hangs 5 points below the one above it.
void ZNGameOverWindow::addScores() {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  const std::string& font = ZNAppSettings::instance()->strokedFont;
  // The wave is known only to the running level, so the window has to be built while that level
  // exists; otherwise the line reads 0.
  const ZNWaveManager* waves = ZNLevel::_instance ? ZNLevel::_instance->waveManager() : nullptr;
  const std::string lines[] = {formatted("HIGHEST SCORE %ld", profile->maxScore()),
                               formatted("YOUR SCORE %ld", static_cast<long>(profile->score())),
                               formatted("WAVE REACHED %ld", static_cast<long>(waves ? waves->waveIndex() : 0))};
  // The top edge of the next line. In a window 320 high the first line hangs from 280; if it is 20
  // high, the second hangs from 255. A label that could not be made takes no space.
  float top = getContentSize().height - 40;
  for (const std::string& line : lines) {
    LabelBMFont* label = LabelBMFont::create(line, font);
    if (!label) continue;
    label->setAnchorPoint(Vec2(0, 1));
    addAt(label, 40, top);
    top -= label->getContentSize().height + 5;
  }
}

// items comes by value, so the share buttons join a local copy and the caller's list stays as it
// was.
void ZNGameOverWindow::addShareButtons(std::vector<engine::MenuItem*> items) {
  struct ShareButton {
    const char* picture;
    const char* tapped;
    int tag;
    float x;
  };
  const ShareButton buttons[] = {
      {"level/gui/gameOver/share_facebook.png", "level/gui/gameOver/share_facebook_tap.png", TAG_FACEBOOK, 90},
      {"level/gui/gameOver/share_twitter.png", "level/gui/gameOver/share_twitter_tap.png", TAG_TWITTER, 188},
      {"level/gui/gameOver/share_mail.png", "level/gui/gameOver/share_mail_tap.png", TAG_EMAIL, 287},
  };
  for (const ShareButton& button : buttons) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(
        button.picture, button.tapped, engine::MenuItem::bind(this, &ZNGameOverWindow::btnOnPress));
    // A share button that cannot be made is left out; the others keep their places because each
    // has its own x.
    if (!item) continue;
    item->setTag(button.tag);
    item->setPosition(button.x, 180);
    items.push_back(item);
  }
  addAt(engine::Menu::createWithItems(items), 0, 0);
}

void ZNGameOverWindow::addStockColumn() {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  // The lines hang 38 points apart, from 278 down to 164.
  addStockLine("level/gui/shop/bonus_icons/bonus_tower.png", 278, std::to_string(profile->bases()));
  addStockLine("level/gui/shop/bonus_icons/bonus_armageddon.png", 240, std::to_string(profile->armageddons()));
  addStockLine("level/gui/shop/bonus_icons/bonus_shild.png", 202, std::to_string(profile->shields()));
  addStockLine("level/gui/shop/bonus_icons/bonus_dollar.png", 164,
               std::to_string(profile->permanentMoney() / 1000) + "k");
}

// The label sits right of its icon, at the icon's middle.
void ZNGameOverWindow::addStockLine(const char* picture, float top, const std::string& text) {
  engine::Sprite* icon = engine::Sprite::create(picture);
  if (!icon) icon = engine::Sprite::create();
  icon->setAnchorPoint(Vec2(0, 1));
  addAt(icon, 360, top);
  LabelBMFont* label = LabelBMFont::create(text, ZNAppSettings::instance()->smallFont);
  if (!label) return;
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setColor(kStockColour);
  // An icon 30 by 30 hung from 278 puts the label at x = 390 and y = 263.
  const engine::Size iconSize = icon->getContentSize();
  addAt(label, 360 + iconSize.width, top - iconSize.height * icon->getScaleY() / 2);
}

// Built at each call from the best score, not from that of the game just ended.
std::string ZNGameOverWindow::shareText() {
  return formatted("I bet you can't beat my score on Gearfall Siege : %ld points. Try it if you dare :)",
                   ZNPlayerInfo::instance()->maxScore());
}

// The achievements window lies over this one without covering its buttons' reach: a tap on its
// background would otherwise press the restart or share button below it.
void ZNGameOverWindow::btnOnPress(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (!button || !hasFocus()) return;
  switch (button->getTag()) {
    case TAG_FACEBOOK:
      services::share_game_score_facebook(shareText());
      break;
    case TAG_TWITTER:
      services::share_game_score_twitter(shareText());
      break;
    case TAG_EMAIL:
      // Without a way to send mail the press does nothing but click.
      if (services::can_send_email()) {
        services::email_info mail;
        mail.subject = "Awesome game - Gearfall Siege";
        mail.body = shareText() + "\n" + services::get_app_store_url();
        services::send_email(mail);
      }
      break;
    case TAG_ACHIEVEMENTS:
      ZNWindowManager::instance()->showWindow(ZNAchievementsWindow::create());
      break;
    case TAG_RESTART:
      // The old level goes before ZNLevel::scene() makes the new one, since ZNLevel keeps a single
      // static _instance. It may be null here, hence the test.
      if (ZNLevel::_instance) ZNLevel::_instance->destroy();
      engine::Director::getInstance()->replaceScene(ZNLevel::scene());
      break;
    default:
      break;
  }
  // Reached from every case, unknown tags included. It uses no member of the window, which matters
  // after the scene has been replaced.
  ZNSoundManager::instance()->playSound(ZNSoundManager::SOUND_CLICK);
}
