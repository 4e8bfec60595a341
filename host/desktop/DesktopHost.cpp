/*
 * Answers the game's platform requests with SDL message boxes, the clipboard and the system's link
 * opener, or with log lines when headless. Scores, achievements and dialog answers go back through
 * the services' on_... functions before the request returns, so the game must be ready for the
 * callback inside its own call. The two information screens read their figures from the services
 * again. The banner height is the one value that waits: it is held until init_game_services runs.
 */
#include "DesktopHost.h"

#include "engine/base/Log.h"
#include "vq_game_services/game_services.h"

#include <SDL.h>

namespace services = vq::game_services;

namespace {

// The message box's buttons carry the answers the game expects.
constexpr int kAcceptAnswer = 1;
constexpr int kDeclineAnswer = 0;
constexpr int kThirdAnswer = 2;

// Plain ASCII ranges, since isalnum depends on the locale and could let other bytes through.
bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Percent-encodes every byte that is neither unreserved nor in `alsoKept`.
std::string encode(const std::string& text, const char* alsoKept) {
  // Works byte by byte, so a line feed becomes %0A and a two-byte UTF-8 letter such as C3 A9
  // becomes %C3%A9. Reading the bytes as unsigned keeps c >> 4 within 0 to 15, the range of kHex.
  static const char kHex[] = "0123456789ABCDEF";
  const std::string kept(alsoKept);
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (isUnreserved(c) || kept.find(static_cast<char>(c)) != std::string::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

// "a\nb" becomes "a\r\nb"; a line feed that already follows a carriage return is left alone, so no
// break is doubled.
std::string withCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::string achievementsWonText() {
  const services::init_info& info = services::get_init_info();
  std::string lines;
  int won = 0;
  for (const auto& [number, storeId] : info.achievements) {
    // Partial progress does not count as won; the total shown below still includes every
    // achievement.
    if (services::get_confirmed_percent(number) < 100.0f) continue;
    ++won;
    lines += "\n" + storeId;
  }
  if (won == 0) return "No achievements won yet.";
  return "Won " + std::to_string(won) + " of " + std::to_string(info.achievements.size()) + ":" +
         lines;
}

// The services key leaderboards by number while the caller has the store id, hence the search. An
// unknown id ends in the "No scores yet." text.
std::string bestScoreText(const std::string& storeId) {
  for (const auto& [number, id] : services::get_init_info().leaderboards) {
    if (id == storeId) return "Best score: " + std::to_string(services::get_confirmed_score(number));
  }
  return "No scores yet.";
}

}  // namespace

// The check keeps this destructor from removing another host that was installed in the meantime.
DesktopHost::~DesktopHost() {
  if (services::get_host() == this) services::set_host(nullptr);
}

// Before the services start the height is only stored, and init_game_services publishes it. After
// that each call publishes at once.
void DesktopHost::setBannerHeight(int pixels) {
  _bannerHeight = pixels;
  if (_servicesStarted) publishBannerHeight();
}

void DesktopHost::setScreenSize(int width, int height) {
  _screenWidth = width;
  _screenHeight = height;
}

void DesktopHost::init_game_services() {
  _servicesStarted = true;
  // A desktop window has no advertising banner, so the strip is what the flag asked for.
  publishBannerHeight();
}

void DesktopHost::publishBannerHeight() { services::on_banner_laid_out(_bannerHeight); }

void DesktopHost::submit_score(const std::string& store_id, int score) {
  services::on_score_submitted(store_id, score);
}

void DesktopHost::report_achievement(const std::string& store_id, int percent, bool is_new) {
  (void)is_new;
  services::on_achievement_reported(store_id, static_cast<float>(percent));
}

void DesktopHost::show_leaderboard(const std::string& store_id) {
  showInformation("Leaderboard", bestScoreText(store_id));
}

void DesktopHost::show_achievements() { showInformation("Achievements", achievementsWonText()); }

void DesktopHost::rate_me() { openLink("store page", GEARFALL_STORE_URL); }

// A failed copy is only logged; the game is not told.
void DesktopHost::post_twitter(const std::string& message, const std::string& store_link) {
  const std::string text = store_link.empty() ? message : message + " " + store_link;
  if (_headless) {
    engine::log("share (headless, clipboard untouched): %s", text.c_str());
    return;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    engine::logWarning("could not copy the share text to the clipboard: %s", SDL_GetError());
    return;
  }
  engine::log("copied to the clipboard for sharing: %s", text.c_str());
}

void DesktopHost::send_email(const std::string& lead_text,
                             const std::vector<std::string>& recipients,
                             const std::string& subject, const std::string& body,
                             const std::string& image_path) {
  if (!image_path.empty()) {
    engine::log("a mailto link cannot attach %s; the e-mail goes without it", image_path.c_str());
  }
  // The blank line between the two texts is plain "\n\n" here; mailtoLink turns it into
  // %0D%0A%0D%0A.
  const std::string fullBody = lead_text.empty() ? body : lead_text + "\n\n" + body;
  openLink("e-mail", mailtoLink(recipients, subject, fullBody));
}

// Blocks until the box is closed, so the game receives its answer before this call returns.
void DesktopHost::show_dialog_yes_no(const std::string& text1, const std::string& text2,
                                     const std::string& text3, const std::string& text4,
                                     const std::string& text5) {
  services::on_yes_no_dialog_answered(askUser(text1, text2, text3, text4, text5));
}

// Gives 0 by 0 until setScreenSize has been called.
void DesktopHost::get_screen_size(int& width, int& height) {
  width = _screenWidth;
  height = _screenHeight;
}

int DesktopHost::askUser(const std::string& message, const std::string& title,
                         const std::string& accept, const std::string& decline,
                         const std::string& third) {
  if (_headless) {
    engine::log("dialog \"%s\": %s [%s | %s | %s] answered %d (headless)", title.c_str(),
                message.c_str(), accept.c_str(), decline.c_str(), third.c_str(),
                _defaultDialogAnswer);
    return _defaultDialogAnswer;
  }
  std::vector<SDL_MessageBoxButtonData> buttons;
  // The button ids are the answers themselves, so the pressed id needs no translation. The labels
  // point into the caller's strings, which outlive the box.
  buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAcceptAnswer,
                     accept.empty() ? "OK" : accept.c_str()});
  // Without a declining button, Escape is bound to no button.
  if (!decline.empty()) {
    buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kDeclineAnswer, decline.c_str()});
  }
  if (!third.empty()) buttons.push_back({0, kThirdAnswer, third.c_str()});
  // Built after the last push_back, because growing the vector could move the array that
  // buttons.data() points to.
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  SDL_GetKeyboardFocus(),
                                  title.c_str(),
                                  message.c_str(),
                                  static_cast<int>(buttons.size()),
                                  buttons.data(),
                                  nullptr};
  // -1 is none of the button ids, so a box closed without a choice can be told from the declining
  // answer 0.
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    engine::logWarning("could not show the dialog \"%s\" (%s); answered %d", title.c_str(),
                SDL_GetError(), _defaultDialogAnswer);
    return _defaultDialogAnswer;
  }
  // The box closed without a button (e.g. its window was closed).
  return pressed < 0 ? _defaultDialogAnswer : pressed;
}

void DesktopHost::showInformation(const std::string& title, const std::string& text) {
  if (_headless) {
    engine::log("%s (headless): %s", title.c_str(), text.c_str());
    return;
  }
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                               SDL_GetKeyboardFocus()) != 0) {
    // The text goes into the warning so that its content still reaches the log.
    engine::logWarning("could not show \"%s\" (%s): %s", title.c_str(), SDL_GetError(), text.c_str());
  }
}

void DesktopHost::openLink(const std::string& what, const std::string& link) {
  if (_headless) {
    engine::log("%s (headless, not opened): %s", what.c_str(), link.c_str());
    return;
  }
  // Zero means the system accepted the request, not that the page or mail window appeared.
  if (SDL_OpenURL(link.c_str()) != 0) {
    engine::logWarning("could not open the %s %s: %s", what.c_str(), link.c_str(), SDL_GetError());
    return;
  }
  engine::log("opened the %s: %s", what.c_str(), link.c_str());
}

std::string DesktopHost::percentEncode(const std::string& text) { return encode(text, ""); }

std::string DesktopHost::mailtoLink(const std::vector<std::string>& recipients,
                                    const std::string& subject, const std::string& body) {
  std::string link = "mailto:";
  for (size_t i = 0; i < recipients.size(); ++i) {
    if (i > 0) link += ',';
    // Each recipient is encoded before joining, so a comma inside one becomes %2C and cannot be
    // taken for a separator.
    link += encode(recipients[i], "@");
  }
  link += "?subject=" + percentEncode(subject);
  // Line breaks must be converted before encoding; afterwards a line feed would already be %0A and
  // withCrLf would find none.
  link += "&body=" + percentEncode(withCrLf(body));
  return link;
}
