#pragma once

#include <string>
#include <vector>

namespace vq::game_services {

// The platform side of the services: the games-service client, the store page, sharing, e-mail,
// native dialogs and device facts. The layer calls it on the main thread; the host answers through
// the callbacks in game_services.h (on_score_submitted, on_yes_no_dialog_answered, ...), at once or
// on a later frame. Texts are UTF-8.
class Host {
 public:
  virtual ~Host() = default;

  // Starts the games service; called when the game registers at least one leaderboard or
  // achievement.
  virtual void init_game_services() = 0;
  // Sends a score; confirm with on_score_submitted(store_id, score) once the service has it.
  virtual void submit_score(const std::string& store_id, int score) = 0;
  // Sends an achievement's progress, percent 0-100. `is_new` is false when an earlier, unconfirmed
  // value is being sent again. Confirm with on_achievement_reported(store_id, percent).
  virtual void report_achievement(const std::string& store_id, int percent, bool is_new) = 0;
  virtual void show_leaderboard(const std::string& store_id) = 0;
  virtual void show_achievements() = 0;
  // Opens the game's page in the store so the player can rate it.
  virtual void rate_me() = 0;
  // Posts a message together with the link to the store page.
  virtual void post_twitter(const std::string& message, const std::string& store_link) = 0;
  virtual void send_email(const std::string& lead_text, const std::vector<std::string>& recipients,
                          const std::string& subject, const std::string& body,
                          const std::string& image_path) = 0;
  // Shows a native dialog and later calls on_yes_no_dialog_answered() once. The main menu passes
  // message, title, accepting button (answer 1), declining button, and a further text that is
  // empty when there is no third choice.
  virtual void show_dialog_yes_no(const std::string& text1, const std::string& text2,
                                  const std::string& text3, const std::string& text4,
                                  const std::string& text5) = 0;
  // The phone model, e.g. "GT-I9100". Asked once per host.
  virtual std::string get_device_model() = 0;
  // The screen in device pixels; the banner strip is estimated from it until the host has laid a
  // banner out.
  virtual void get_screen_size(int& width, int& height) = 0;
  // A level (a boss wave, or the whole game) ended. Hosts that show something between levels
  // listen; the others ignore it.
  virtual void on_level_ended(bool flag) { (void)flag; }
};

}  // namespace vq::game_services
