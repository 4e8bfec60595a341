#pragma once

#include "vq_game_services/Host.h"

#include <string>
#include <vector>

// The platform side of the game's services on a computer. Dialogs and the leaderboard and
// achievement screens are native message boxes, the store page and e-mail open in the system's
// browser and mail program, sharing copies the message to the clipboard. There is no online games
// service: every score and achievement is confirmed at once, so the local cache is the
// leaderboard.
//
// In headless mode nothing is shown and nothing leaves the process: dialogs, screens, links and
// shares are logged, and dialogs take the default answer at once.
class DesktopHost : public vq::game_services::Host {
 public:
  explicit DesktopHost(bool headless = false) : _headless(headless) {}
  // Detaches itself from the game's services when it is the installed host.
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  void setHeadless(bool headless) { _headless = headless; }
  bool isHeadless() const { return _headless; }
  // The answer of a dialog that is not shown (headless) or is closed without a choice.
  // 0, the declining choice, unless set.
  void setDefaultDialogAnswer(int answer) { _defaultDialogAnswer = answer; }
  // Height in pixels of the strip kept free for a banner (the --banner-height flag); 0 unless set.
  // It reaches the game when the games service starts, or at once when it already has.
  void setBannerHeight(int pixels);
  // The window's frame in pixels.
  void setScreenSize(int width, int height);

  void init_game_services() override;
  void submit_score(const std::string& store_id, int score) override;
  void report_achievement(const std::string& store_id, int percent, bool is_new) override;
  void show_leaderboard(const std::string& store_id) override;
  void show_achievements() override;
  void rate_me() override;
  void post_twitter(const std::string& message, const std::string& store_link) override;
  void send_email(const std::string& lead_text, const std::vector<std::string>& recipients,
                  const std::string& subject, const std::string& body,
                  const std::string& image_path) override;
  // text1 message, text2 title, text3 accepting button (answer 1), text4 declining button
  // (answer 0), text5 a third button (answer 2) when not empty.
  void show_dialog_yes_no(const std::string& text1, const std::string& text2,
                          const std::string& text3, const std::string& text4,
                          const std::string& text5) override;
  std::string get_device_model() override { return "desktop"; }
  void get_screen_size(int& width, int& height) override;

  // Every byte except the unreserved A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex); a space is %20.
  static std::string percentEncode(const std::string& text);
  // "mailto:" + the comma-separated recipients + "?subject=...&body=...", every part
  // percent-encoded (the addresses keep their "@") and line breaks in the body sent as CR LF.
  static std::string mailtoLink(const std::vector<std::string>& recipients,
                                const std::string& subject, const std::string& body);

 private:
  void publishBannerHeight();
  void showInformation(const std::string& title, const std::string& text);
  int askUser(const std::string& message, const std::string& title, const std::string& accept,
              const std::string& decline, const std::string& third);
  void openLink(const std::string& what, const std::string& link);

  bool _headless;
  bool _servicesStarted = false;
  int _defaultDialogAnswer = 0;
  int _bannerHeight = 0;
  int _screenWidth = 0;
  int _screenHeight = 0;
};
