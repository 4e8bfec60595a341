#pragma once

#include "vq_game_services/email_info.h"
#include "vq_game_services/init_info.h"
#include "vq_game_services/ui_dialog_observer.h"

#include <functional>
#include <string>

// The game's one way to the host app: leaderboards, achievements, the store page, sharing,
// e-mail, native dialogs, the device model and the banner strip. Every call forwards to the Host
// installed with set_host(); without one the calls keep their local state and send nothing.
//
// Scores and achievement progress are cached in the key-value store so that nothing is lost while
// the player is offline or signed out:
//   "sqmol<n>"  best score handed to submit_score() for leaderboard n (integer)
//   "sqmolr<n>" best score the host confirmed (integer)
//   "qmol<n>"   highest percentage handed to report_achievement() for achievement n (float)
//   "qmolr<n>"  highest percentage the host confirmed (float)
// A value that was handed over but not confirmed is sent again by the next submission for that
// entry and when the player signs in.
//
// Main thread only.
namespace vq::game_services {

class Host;

// Key codes of a host that delivers key presses (the desktop's number keys 1 to 4).
enum KEYCODE : int { KEYCODE_1 = 0, KEYCODE_2 = 1, KEYCODE_3 = 2, KEYCODE_4 = 3 };

// Installs the host (not owned; null detaches). A host installed after init() is started at once.
void set_host(Host* host);
Host* get_host();

// --- Called by the game -------------------------------------------------------------------------

// Starts a session with these tables and forgets the previous session's dialog and flags. Starts
// the host's games service when there is at least one leaderboard or achievement.
void init(const init_info& info);
const init_info& get_init_info();

void submit_score(int leaderboard, unsigned score);
// `percent` 0-100; the host and the cache take it in whole percents (a fraction is dropped).
void report_achievement(int achievement, float percent);

void show_leaderboard(int leaderboard);
void show_achievements();
void on_rate_me_pressed();
// The host posts the message together with the store link.
void share_game_score_facebook(const std::string& text);
void share_game_score_twitter(const std::string& text);

bool can_send_email();
void send_email(const email_info& info);
std::string get_app_store_url();
std::string GetAppStoreName();

// Shows a native dialog with five texts, handed to the host in this order. Refused (false, nothing
// shown) while another dialog is open, without an observer or without a host. The observer gets
// ui_on_yes_no_dialog(dialog, answer) once, possibly before this call returns when the host
// answers at once.
bool open_yes_no_dialog(unsigned dialog, ui_dialog_observer* observer, const std::string& text1,
                        const std::string& text2, const std::string& text3,
                        const std::string& text4, const std::string& text5);

// Height in screen points of the strip kept free for a banner at the bottom of the screen: what
// the host stored under "__android__banner_height___" once its banner was laid out, else an
// estimate from the host's screen size (0 without a host or a screen size). The game sets no
// design resolution, so screen points are the host's pixels.
int get_banner_height();
// The estimate for a screen of this many pixels, before the host has laid a banner out.
int estimate_banner_height(int width, int height);

// The one phone model on which the game plays no sound effects.
bool is_galaxy_s2();

void on_level_ended(bool flag);

void set_app_is_goint_to_bg(bool going);
bool is_app_goint_to_bg();
// True while the host shows a full-screen page of its own; the host then pauses and resumes the
// game itself.
bool is_interstitial_shown();
// The layer's own music switch, "vq_is_music_on" in the store, on unless stored as 0.
bool is_music_on();

// Pausing and resuming the whole game when the host asks for it. The game installs what they do
// (pause the director, its animation timer and the music; and the reverse, with the music only
// when it is switched on). Without handlers they do nothing.
void set_game_pause_handlers(std::function<void()> pause, std::function<void()> resume);
void game_do_pause();
void game_do_resume();

// --- The cache, for hosts that keep a local leaderboard -----------------------------------------

int get_submitted_score(int leaderboard);
int get_confirmed_score(int leaderboard);
float get_reported_percent(int achievement);
float get_confirmed_percent(int achievement);

// --- Called by the host -------------------------------------------------------------------------

// The service holds `score` for this leaderboard. Unknown ids are ignored.
void on_score_submitted(const std::string& store_id, int score);
// The service holds `percent` for this achievement. Unknown ids are ignored.
void on_achievement_reported(const std::string& store_id, float percent);
// The player signed in to the games service: everything not yet confirmed is sent again.
void on_signed_in();
void on_yes_no_dialog_answered(int answer);
// The host laid out its banner strip this many pixels high (0: it shows none). Stored, so later
// runs start with it.
void on_banner_laid_out(int height);
// A host that wants the game paused or resumed calls game_do_pause() / game_do_resume().
// The host's own full-screen pages: an interstitial, and any other page it covers the game with.
void set_interstitial_shown(bool shown);
void set_fullscreen_page_shown(bool shown);

}  // namespace vq::game_services
