/*
 * Builds the title screen and carries out its buttons. addPanel() measures the panel first, and
 * the main buttons, their labels and the music and sound switches are then placed around its
 * middle in shares of that size; the corner buttons are placed by the screen instead. The menu
 * buttons share btnOnPress(), which picks the action by tag, and both ways into a level end in
 * startLevel(), which acts only once. The back key either leaves the game or opens a dialog, whose
 * answer returns through ui_on_yes_no_dialog().
 */
#include "ui/ZNMainMenu.h"

#include "app/ZNAppSettings.h"
#include "app/ZNSoundManager.h"
#include "battle/ZNLevel.h"
#include "data/ZNAchievementManager.h"
#include "data/ZNPlayerInfo.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNMusicButton.h"
#include "ui/ZNSoundButton.h"
#include "vq_game_services/game_services.h"

#include <algorithm>
#include <vector>

namespace services = vq::game_services;
using engine::LabelBMFont;
using engine::MenuItem;
using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr engine::Color3B kLabelColour(73, 51, 38);
constexpr float kTitleTurnSeconds = 30;

// Replaces a picture that fails to load with an empty sprite, so the layout code can go on
// measuring and placing it.
Sprite* spriteOf(const char* picture) {
  Sprite* sprite = Sprite::create(picture);
  return sprite ? sprite : Sprite::create();
}

// The scale that brings `size` to `length`: 790 over 1580 gives 0.5. A size of 0 gives 1, which
// avoids a division by zero.
float ratio(float length, float size) { return size > 0 ? length / size : 1; }

float scaledWidth(const Node* node) { return node->getContentSize().width * node->getScaleX(); }
float scaledHeight(const Node* node) { return node->getContentSize().height * node->getScaleY(); }

}  // namespace

engine::Scene* ZNMainMenu::scene() {
  engine::Scene* scene = engine::Scene::create();
  // If the menu can't be created, the caller still gets a valid, empty scene.
  if (ZNMainMenu* menu = ZNMainMenu::create()) scene->addChild(menu);
  return scene;
}

ZNMainMenu* ZNMainMenu::create() {
  auto* menu = new ZNMainMenu();
  return engine::autoreleaseIfInit(menu, menu->init());
}

bool ZNMainMenu::init() {
  if (!Layer::init()) return false;
  // Lets key presses reach the layer, which onBackKey() depends on.
  setKeypadEnabled(true);
  addBackground();
  // Must run before the buttons and switches are added: it creates `_centre` and sets
  // `_panelScale` and `_panelSize`, which they read.
  addPanel();
  addMainButtons();
  addSwitches();
  addCornerButtons();
  ZNSoundManager::instance()->playMusic(ZNSoundManager::MUSIC_MAIN);
  apologiseForSilence();
  return true;
}

// Covers the screen: the larger of the two ratios, so no black bars show on screens of any shape.
float ZNMainMenu::backgroundScaleFor(Size picture, float W, float F) {
  // For a picture of 1000 by 500 on a screen of 1200 by 900 the ratios are 1.2 and 1.8. Taking 1.8
  // gives 1800 by 900: the height fits exactly and 300 points are cut off on each side.
  return std::max(ratio(W, picture.width), ratio(F, picture.height));
}

void ZNMainMenu::addBackground() {
  ZNAppSettings* settings = ZNAppSettings::instance();
  const float W = settings->visibleSize.width;
  const float F = settings->fullVisibleSize.height;
  Sprite* background = spriteOf("main_menu/main_menu_back.jpg");
  background->setScale(backgroundScaleFor(background->getContentSize(), W, F));
  background->setPosition(W / 2, F / 2);
  addChild(background);
}

// The title wheel lies behind the panel and turns once every 30 s.
void ZNMainMenu::addPanel() {
  ZNAppSettings* settings = ZNAppSettings::instance();
  // The parent of the panel, the main buttons, their labels and the switches. Their positions
  // count from the middle of the screen, so a negative x is left of it and a negative y below it.
  _centre = Node::create();
  _centre->setPosition(settings->visibleSize.width / 2, settings->visibleSize.height / 2);
  addChild(_centre);

  Sprite* panel = spriteOf("main_menu/main_menu_second_back.png");
  // The panel takes 79 % of the full visible height, and its width follows from the same scale.
  // With a height of 1000 and a picture 1580 high the scale is 790 / 1580 = 0.5.
  _panelScale = ratio(0.79f * settings->fullVisibleSize.height, panel->getContentSize().height);
  panel->setScale(_panelScale);
  // Kept with the scale already applied, so that shares of it can be used directly as positions.
  _panelSize = Size(scaledWidth(panel), scaledHeight(panel));

  Sprite* title = spriteOf("main_menu/Dusk_Orb_menu.png");
  title->setScale(_panelScale);
  title->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTitleTurnSeconds, 360)));
  // Children added first are drawn first, so swapping these two lines would put the turning wheel
  // over the panel.
  _centre->addChild(title);
  _centre->addChild(panel);
}

// With a saved game: continue large, new game and rate smaller below it. Without: new game and
// rate large.
void ZNMainMenu::addMainButtons() {
  // A current level of 0 counts as no saved game, and the menu then has no continue button.
  const bool savedGame = ZNPlayerInfo::instance()->getCurrentLevel() > 0;
  const float PW = _panelSize.width;
  const float PH = _panelSize.height;
  std::vector<MenuItem*> items;

  if (savedGame) {
    MenuItem* resume = ZNAnimatedGearButton::createAnimatedButton(ZNAnimatedGearButton::BTN_GO_SECOND, this,
                                                                  &ZNMainMenu::btnOnPress);
    resume->setTag(TAG_CONTINUE);
    resume->setScale(_panelScale);
    // With a panel 600 wide and a button 100 wide, the centre lies at 330 − 100 = 230 and the
    // button ends at 280, inside the panel's right edge at 300.
    resume->setPosition(0.55f * PW - scaledWidth(resume), 0);
    addLabelBeside(resume, "CONTINUE", 0.8f * resume->getScale());
    items.push_back(resume);
  }

  MenuItem* newGame =
      ZNAnimatedGearButton::createAnimatedButton(ZNAnimatedGearButton::BTN_GO, this, &ZNMainMenu::btnOnPress);
  if (savedGame) {
    newGame->setScale(0.8f * _panelScale);
    newGame->setPosition(0.27f * PW, -0.21f * PH);
  } else {
    newGame->setScale(_panelScale);
    // Here 0.43 of the panel's width marks the button's right edge: on a panel 600 wide that is
    // 258, so a button 100 wide has its centre at 208.
    newGame->setPosition(0.43f * PW - scaledWidth(newGame) / 2, 0);
  }
  LabelBMFont* newGameLabel = addLabelBeside(newGame, "NEW GAME", 0.8f * newGame->getScale());
  items.push_back(newGame);

  MenuItem* rate =
      ZNAnimatedGearButton::createAnimatedButton(ZNAnimatedGearButton::BTN_RATE, this, &ZNMainMenu::btnOnPress);
  rate->setTag(TAG_RATE);
  rate->setScale(_panelScale);
  if (savedGame) {
    rate->setPosition(0.14f * PW, -0.35f * PH);
  } else {
    // Hangs from the new game button, which must be placed by now. With that button at (208, 0)
    // and both buttons 100 by 100, this one lands at (198, −90).
    rate->setPosition(newGame->getPositionX() - 0.1f * scaledWidth(rate),
                      newGame->getPositionY() - 0.9f * scaledHeight(newGame));
  }
  // "RATE ME" stands 0.9 times as tall as "NEW GAME"; the font's line height is the same for both.
  const float rateLabelScale = newGameLabel ? 0.9f * newGameLabel->getScaleY() : 0.8f * rate->getScale();
  addLabelBeside(rate, "RATE ME", rateLabelScale);
  items.push_back(rate);

  _centre->addChild(engine::Menu::createWithItems(items));
}

// Left of its button, by 0.6 of the button's width.
LabelBMFont* ZNMainMenu::addLabelBeside(MenuItem* button, const char* text, float scale) {
  // The button must have its final scale and position before this call, as the label is placed
  // from them. The label is a child of `_centre` and not of the button, so it does not take on the
  // button's scale.
  LabelBMFont* label = LabelBMFont::create(text, ZNAppSettings::instance()->bigFont);
  if (!label) return nullptr;
  label->setScale(scale);
  label->setColor(kLabelColour);
  // A button at x 230 and 100 wide with a label 120 wide gives 230 − 60 − 60 = 110. The label then
  // ends at 170, 10 points before the button's left edge.
  label->setPosition(button->getPositionX() - 0.6f * scaledWidth(button) - scaledWidth(label) / 2,
                     button->getPositionY());
  _centre->addChild(label);
  return label;
}

void ZNMainMenu::addSwitches() {
  ZNMusicButton* music = ZNMusicButton::create();
  ZNSoundButton* sound = ZNSoundButton::create();
  // The two switches appear together or not at all, because the second is placed from the first.
  if (!music || !sound) return;
  music->setScale(0.62f * _panelScale);
  music->setPosition(0.3f * _panelSize.width, 0.2f * _panelSize.height);
  sound->setScale(0.62f * _panelScale);
  // Up and to the left of the music switch. With that one at (180, 100) and 50 by 50 in size, the
  // sound switch stands at (140, 140).
  sound->setPosition(music->getPositionX() - 0.8f * scaledWidth(music),
                     music->getPositionY() + 0.8f * scaledHeight(music));
  _centre->addChild(music);
  _centre->addChild(sound);
}

// Sharing in the lower-left corner, the platform's screens in the lower-right.
void ZNMainMenu::addCornerButtons() {
  const Size screen = ZNAppSettings::instance()->visibleSize;
  const float W = screen.width;
  const float H = screen.height;
  auto button = [this](const char* picture, const char* tapped, int tag) {
    MenuItem* item = engine::MenuItemImage::create(picture, tapped, MenuItem::bind(this, &ZNMainMenu::btnOnPress));
    // If the pictures can't be loaded a plain item takes their place, so the code below can tag
    // and position it without a null check.
    if (!item) item = MenuItem::create(MenuItem::bind(this, &ZNMainMenu::btnOnPress));
    item->setTag(tag);
    return item;
  };

  MenuItem* facebook =
      button("level/gui/gameOver/share_facebook.png", "level/gui/gameOver/share_facebook_tap.png", TAG_FACEBOOK);
  // The sharing buttons are sized by the screen's width: 80 points on a screen 1000 wide. A centre
  // at 0.7 of that, 56, leaves a margin of 16 to the edge.
  facebook->setScale(ratio(0.08f * W, facebook->getContentSize().width));
  facebook->setPosition(0.7f * scaledWidth(facebook), 0.7f * scaledHeight(facebook));

  MenuItem* twitter =
      button("level/gui/gameOver/share_twitter.png", "level/gui/gameOver/share_twitter_tap.png", TAG_TWITTER);
  twitter->setScale(ratio(0.08f * W, twitter->getContentSize().width));
  // With both buttons 80 wide the centre is 56 + 56 + 40 = 152, so the gap between them is 16, the
  // same as the margin.
  twitter->setPosition(facebook->getPositionX() + 0.7f * scaledWidth(facebook) + 0.5f * scaledWidth(twitter),
                       0.7f * scaledHeight(twitter));

  MenuItem* achievements = button("gui/buttons/play.png", "gui/buttons/play_tap.png", TAG_ACHIEVEMENTS);
  // This corner is sized by the screen's height instead. The picture's name says play, but the tag
  // makes the button open the achievements.
  achievements->setScale(ratio(0.13f * H, achievements->getContentSize().height));
  achievements->setPosition(W - 0.7f * scaledWidth(achievements), 0.7f * scaledHeight(achievements));

  MenuItem* leaderboard =
      button("gui/buttons/game_center_2.png", "gui/buttons/game_center_2_tap.png", TAG_LEADERBOARD);
  leaderboard->setScale(achievements->getScale());
  // Half of one button plus 0.7 of the other: when both are 100 wide the centres are 120 apart and
  // 20 points stay free between them.
  leaderboard->setPosition(
      achievements->getPositionX() - (scaledWidth(achievements) + 1.4f * scaledWidth(leaderboard)) / 2,
      achievements->getPositionY());

  addChild(engine::Menu::createWithItems({facebook, twitter, achievements, leaderboard}));
}

void ZNMainMenu::apologiseForSilence() {
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  // Both conditions must hold, and the profile is told afterwards that the message was shown.
  if (!services::is_galaxy_s2() || !profile->needShowExcuseMessage()) return;
  engine::showMessageBox("Sound disabled", "We are sorry, but sounds in this game can't be played on your phone model :-(");
  profile->onShowExcuseMessage();
}

void ZNMainMenu::btnOnPress(engine::Ref* sender) {
  auto* button = dynamic_cast<Node*>(sender);
  if (!button) return;
  switch (button->getTag()) {
    case TAG_NEW_GAME:
      // startLevel() makes the same check, but the reset comes before it. Without this line,
      // pressing new game just after continue would wipe the saved game while its level is being
      // opened.
      if (_leaving) return;
      ZNPlayerInfo::instance()->resetCurrentSavedGame();
      startLevel();
      break;
    case TAG_CONTINUE:
      startLevel();
      break;
    case TAG_RATE:
      services::on_rate_me_pressed();
      break;
    case TAG_ACHIEVEMENTS:
      services::show_achievements();
      break;
    case TAG_LEADERBOARD:
      services::show_leaderboard(0);
      break;
    case TAG_TWITTER:
      services::share_game_score_twitter(SHARE_TEXT);
      break;
    case TAG_FACEBOOK:
      services::share_game_score_facebook(SHARE_TEXT);
      break;
    default:
      break;
  }
}

// Two presses within one frame would otherwise build two levels.
void ZNMainMenu::startLevel() {
  if (_leaving) return;
  // Raised before the level's scene is built, so a further press finds it set.
  _leaving = true;
  engine::Director::getInstance()->replaceScene(ZNLevel::scene());
}

void ZNMainMenu::onBackKey() {
  // A player already marked as having rated leaves at once. Otherwise the game goes on running
  // while the dialog is open, and the answer decides whether it ends.
  if (ZNPlayerInfo::instance()->isGameRated()) {
    exitGame();
    return;
  }
  services::open_yes_no_dialog(
      ZNAppSettings::MAIN_MENU_RATE_DIALOG, this,
      "Please, vote for the game in " + services::GetAppStoreName() + ". Your opinion is very important for us!",
      "Exit", "Ok, don't ask me again", "No, thanks", "");
}

void ZNMainMenu::ui_on_yes_no_dialog(unsigned dialog, int answer) {
  // Answers to other dialogs are ignored, so they can't end the game from here.
  if (dialog != static_cast<unsigned>(ZNAppSettings::MAIN_MENU_RATE_DIALOG)) return;
  // Answer 1 opens the rating and keeps the menu open; the game is marked as rated, so the next
  // back key exits without asking. Every other answer exits now.
  if (answer == 1) {
    services::on_rate_me_pressed();
    ZNPlayerInfo::instance()->isGameRated(true);
    return;
  }
  exitGame();
}

// The profile stores its changes as they happen; the achievements' progress is kept in memory
// until it is saved, so it is saved here before the program ends.
void ZNMainMenu::exitGame() {
  // The order matters: saving comes before the flush, so that settings written by the save are
  // flushed too, and the director is told to end only after both.
  ZNAchievementManager::instance()->saveAchievements();
  engine::UserDefault::getInstance()->flush();
  engine::Director::getInstance()->end();
}
