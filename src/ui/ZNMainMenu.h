#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "vq_game_services/ui_dialog_observer.h"

namespace engine {
class LabelBMFont;
class MenuItem;
class Ref;
class Scene;
}

// The scene the game opens on and returns to from the pause window: continue the saved game
// (only when there is one), start a new one, rate the game, the sound and music switches, sharing,
// and the platform's achievements and leaderboard screens. The back key asks once more for a
// rating before the game exits.
//
// Terms below: W and H are the sides of ZNAppSettings::visibleSize, F the height of
// fullVisibleSize; P is the central panel (its position the centre node's origin).
class ZNMainMenu : public engine::Layer, public vq::game_services::ui_dialog_observer {
 public:
  // Button tags.
  enum Tag : int {
    TAG_NEW_GAME = 0,
    TAG_ACHIEVEMENTS = 3,
    TAG_LEADERBOARD = 4,
    TAG_TWITTER = 5,
    TAG_FACEBOOK = 6,
    TAG_RATE = 7,
    TAG_CONTINUE = 9,
  };
  static constexpr const char* SHARE_TEXT = "Play Gearfall Siege! Try to beat my scores!";

  static engine::Scene* scene();
  static ZNMainMenu* create();
  bool init() override;

  void btnOnPress(engine::Ref* sender);
  // Exits at once once the game is rated; otherwise asks for a rating first.
  void onBackKey() override;
  void ui_on_yes_no_dialog(unsigned dialog, int answer) override;

  // The scale that makes a picture of `picture` pixels cover a screen W wide and F high.
  static float backgroundScaleFor(engine::Size picture, float W, float F);

  engine::Node* centre() const { return _centre; }

 protected:
  ZNMainMenu() = default;

 private:
  void addBackground();
  void addPanel();
  void addMainButtons();
  engine::LabelBMFont* addLabelBeside(engine::MenuItem* button, const char* text, float scale);
  void addSwitches();
  void addCornerButtons();
  void apologiseForSilence();
  void startLevel();
  void exitGame();

  engine::RefPtr<engine::Node> _centre;
  // The panel's scale and scaled size.
  float _panelScale = 1;
  engine::Size _panelSize;
  bool _leaving = false;
};
