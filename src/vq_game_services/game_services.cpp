/*
 * Forwards the game's calls to the installed host and remembers, for each leaderboard and
 * achievement, the best value sent and the best one confirmed. A submission finds its store id, is
 * compared with the cached value, is written to the store and only then goes to the host. The
 * confirmation comes back by store id and raises the second key; a gap between the two keys is
 * what later gets resent. The session's host, tables and flags sit in one State, so before init()
 * has filled the tables the lookups find nothing and submissions are ignored.
 */
#include "vq_game_services/game_services.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "vq_game_services/Host.h"
#include "vq_game_services/dialog_slot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

namespace vq::game_services {

namespace {

const char* const kBannerHeightKey = "__android__banner_height___";
const char* const kMusicSwitchKey = "vq_is_music_on";
const char* const kGalaxyS2Model = "GT-I9100";

// Held in memory only. Scores, percents, the banner height and the music switch live in the
// key-value store and outlast it.
struct State {
  Host* host = nullptr;
  init_info info;
  bool appGoingToBackground = false;
  bool interstitialShown = false;
  bool fullscreenPageShown = false;
  // Unset until is_galaxy_s2() first asks the host. An empty string counts as an answer and is not
  // asked for again.
  std::optional<std::string> deviceModel;
  std::function<void()> pauseHandler;
  std::function<void()> resumeHandler;
};

// A function-local static is built on first use, so a call made while other globals are still
// being initialized finds it ready.
State& state() {
  static State s;
  return s;
}

engine::UserDefault& store() { return *engine::UserDefault::getInstance(); }

// The number follows the prefix directly: "sqmol" and 7 give "sqmol7". The extra r of "sqmolr"
// keeps confirmed values apart from sent ones for every number.
std::string cacheKey(const char* prefix, int number) { return prefix + std::to_string(number); }

// Points into the table, so the result must not be kept across an init(), which replaces the
// tables. Null means the number is not registered.
const std::string* storeIdFor(const id_table& table, int number) {
  for (const auto& entry : table) {
    if (entry.first == number) return &entry.second;
  }
  return nullptr;
}

std::optional<int> numberFor(const id_table& table, const std::string& storeId) {
  for (const auto& entry : table) {
    if (entry.second == storeId) return entry.first;
  }
  return std::nullopt;
}

bool hasTables() { return !state().info.leaderboards.empty() || !state().info.achievements.empty(); }

// The store and the host take int. A plain cast would turn 3000000000 into a negative number,
// which then loses against the cached score; clamped, it counts as INT_MAX.
int clampToInt(unsigned value) {
  return value > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

void sendScore(const std::string& storeId, int score) {
  if (state().host) state().host->submit_score(storeId, score);
}

// The host takes whole percents and confirms what it took; the cache keeps that same value, or a
// fraction would stay above every confirmation and be sent again forever.
float wholePercent(float percent) { return std::floor(std::clamp(percent, 0.0f, 100.0f)); }

// The cast loses nothing for values that went through wholePercent(), which includes those read
// back from the cache.
void sendPercent(const std::string& storeId, float percent, bool isNew) {
  if (state().host) state().host->report_achievement(storeId, static_cast<int>(percent), isNew);
}

}  // namespace

void set_host(Host* host) {
  state().host = host;
  // The remembered model came from the previous host, so the new one has to be asked.
  state().deviceModel.reset();
  if (host && hasTables()) host->init_game_services();
}

Host* get_host() { return state().host; }

void init(const init_info& info) {
  State& s = state();
  s.info = info;
  s.appGoingToBackground = false;
  s.interstitialShown = false;
  s.fullscreenPageShown = false;
  dialog_slot::shared().clear();
  // Covers a host that was installed before init(); set_host() covers the opposite order. A
  // repeated init() with tables starts the service again.
  if (s.host && hasTables()) s.host->init_game_services();
}

const init_info& get_init_info() { return state().info; }

// With 500 sent and 300 confirmed, a score of 700 is stored and sent, while 400 sends the 500
// again. Once 500 is confirmed, 400 sends nothing. Missing keys read as 0, so a first score of 0
// sends nothing either.
void submit_score(int leaderboard, unsigned score) {
  const std::string* storeId = storeIdFor(state().info.leaderboards, leaderboard);
  if (!storeId) return;
  const std::string sentKey = cacheKey("sqmol", leaderboard);
  const int cached = store().getIntegerForKey(sentKey, 0);
  int toSend = clampToInt(score);
  if (toSend <= cached) {
    engine::log("leaderboard %s already has score that is >= %d", storeId->c_str(), toSend);
    if (cached <= store().getIntegerForKey(cacheKey("sqmolr", leaderboard), 0)) return;
    engine::log("score %s was not submitted, will retry submit it again", storeId->c_str());
    toSend = cached;
  }
  // Stored before sending, so the score is kept even if the host never gets it through, and a host
  // that confirms at once finds the sent value in place.
  store().setIntegerForKey(sentKey, toSend);
  store().flush();
  sendScore(*storeId, toSend);
}

// Follows submit_score(), but in whole percents. With 57 cached and confirmed, 57.9 is cut to 57
// and sends nothing; 58 is stored and sent as new.
void report_achievement(int achievement, float percent) {
  const std::string* storeId = storeIdFor(state().info.achievements, achievement);
  if (!storeId) return;
  // NaN compares false with everything, so it would slip past the test against the cache and be
  // stored. Infinity is refused here too, not clamped to 100.
  if (!std::isfinite(percent)) {
    engine::log("achievement %s: percent is not a number, ignored", storeId->c_str());
    return;
  }
  const std::string sentKey = cacheKey("qmol", achievement);
  const float cached = store().getFloatForKey(sentKey, 0.0f);
  float toSend = wholePercent(percent);
  bool isNew = true;
  if (toSend <= cached) {
    engine::log("achievment %s already has percent that is >= %f", storeId->c_str(),
                static_cast<double>(toSend));
    if (cached <= store().getFloatForKey(cacheKey("qmolr", achievement), 0.0f)) return;
    engine::log("achievment %s was not reported, will retry report it again", storeId->c_str());
    toSend = cached;
    isNew = false;
  }
  store().setFloatForKey(sentKey, toSend);
  store().flush();
  sendPercent(*storeId, toSend, isNew);
}

void on_score_submitted(const std::string& store_id, int score) {
  const std::optional<int> number = numberFor(state().info.leaderboards, store_id);
  if (!number) return;
  engine::log("leaderboard score %s confirmed by score", store_id.c_str());
  const std::string confirmedKey = cacheKey("sqmolr", *number);
  // Confirmations may arrive out of order; the key holds the best one.
  if (score <= store().getIntegerForKey(confirmedKey, 0)) return;
  store().setIntegerForKey(confirmedKey, score);
  store().flush();
}

void on_achievement_reported(const std::string& store_id, float percent) {
  const std::optional<int> number = numberFor(state().info.achievements, store_id);
  if (!number) return;
  engine::log("achievement report %s confirmed by score", store_id.c_str());
  const std::string confirmedKey = cacheKey("qmolr", *number);
  // Written as a negation so that a NaN from the host also returns here and never reaches the
  // store.
  if (!(percent > store().getFloatForKey(confirmedKey, 0.0f))) return;
  store().setFloatForKey(confirmedKey, percent);
  store().flush();
}

// Walks the tables of the latest init(), achievements first. Nothing is marked as resent, so each
// sign-in repeats a value until its confirmation arrives. A host may confirm from inside the send:
// that changes the store, not the tables being walked.
void on_signed_in() {
  for (const auto& [number, storeId] : state().info.achievements) {
    const float reported = get_reported_percent(number);
    if (reported > get_confirmed_percent(number)) sendPercent(storeId, reported, false);
  }
  for (const auto& [number, storeId] : state().info.leaderboards) {
    const int submitted = get_submitted_score(number);
    if (submitted > get_confirmed_score(number)) sendScore(storeId, submitted);
  }
}

int get_submitted_score(int leaderboard) {
  return store().getIntegerForKey(cacheKey("sqmol", leaderboard), 0);
}

int get_confirmed_score(int leaderboard) {
  return store().getIntegerForKey(cacheKey("sqmolr", leaderboard), 0);
}

float get_reported_percent(int achievement) {
  return store().getFloatForKey(cacheKey("qmol", achievement), 0.0f);
}

float get_confirmed_percent(int achievement) {
  return store().getFloatForKey(cacheKey("qmolr", achievement), 0.0f);
}

void show_leaderboard(int leaderboard) {
  const std::string* storeId = storeIdFor(state().info.leaderboards, leaderboard);
  if (storeId && state().host) state().host->show_leaderboard(*storeId);
}

void show_achievements() {
  if (state().host) state().host->show_achievements();
}

void on_rate_me_pressed() {
  if (state().host) state().host->rate_me();
}

void share_game_score_facebook(const std::string& text) {
  if (state().host) state().host->post_twitter(text, state().info.app_store_url);
}

void share_game_score_twitter(const std::string& text) {
  if (state().host) state().host->post_twitter(text, state().info.app_store_url);
}

bool can_send_email() { return true; }

void send_email(const email_info& info) {
  if (!state().host) return;
  state().host->send_email(info.lead_text, info.recipients, info.subject, info.body,
                           info.image_path);
}

std::string get_app_store_url() { return state().info.app_store_url; }

std::string GetAppStoreName() { return "Google Play Store"; }

bool open_yes_no_dialog(unsigned dialog, ui_dialog_observer* observer, const std::string& text1,
                        const std::string& text2, const std::string& text3,
                        const std::string& text4, const std::string& text5) {
  if (!observer) {
    engine::log("yes/no dialog %u has no observer, not shown", dialog);
    return false;
  }
  // Without a host nobody would ever answer, and the dialog would hold the slot for good.
  if (!state().host) {
    engine::log("yes/no dialog %u: no host to show it, not shown", dialog);
    return false;
  }
  if (!dialog_slot::shared().open(dialog, observer)) return false;
  // The slot is taken first: a host with a blocking dialog answers before show returns.
  state().host->show_dialog_yes_no(text1, text2, text3, text4, text5);
  return true;
}

void on_yes_no_dialog_answered(int answer) { dialog_slot::shared().answer(answer); }

// Ordering the sides makes portrait and landscape give the same result. The test for 480 must come
// first: 480 x 800 gives 75, where the longer side alone would give 90. Likewise 320 x 480 gives
// 50, 720 x 1280 gives 90 and 1080 x 1920 gives 180.
int estimate_banner_height(int width, int height) {
  const int shorter = std::min(width, height);
  const int longer = std::max(width, height);
  if (shorter == 480) return 75;
  if (longer <= 399) return 30;
  if (longer <= 719) return 50;
  if (longer <= 1400) return 90;
  return 180;
}

void on_banner_laid_out(int height) {
  if (height < 0) {
    engine::log("banner height %d is negative, 0 kept instead", height);
    height = 0;
  }
  store().setIntegerForKey(kBannerHeightKey, height);
  store().flush();
}

int get_banner_height() {
  // The default of -1 marks a key that was never written. A stored 0 is a real answer, no banner,
  // and must win over the estimate.
  const int stored = store().getIntegerForKey(kBannerHeightKey, -1);
  if (stored >= 0) return stored;
  if (!state().host) return 0;
  int width = 0;
  int height = 0;
  state().host->get_screen_size(width, height);
  if (width <= 0 || height <= 0) return 0;
  // The estimate is not stored, so the host is asked for its size on each call until it reports a
  // laid-out banner.
  return estimate_banner_height(width, height);
}

bool is_galaxy_s2() {
  State& s = state();
  if (!s.host) return false;
  if (!s.deviceModel) s.deviceModel = s.host->get_device_model();
  return *s.deviceModel == kGalaxyS2Model;
}

void on_level_ended(bool flag) {
  if (state().host) state().host->on_level_ended(flag);
}

void set_app_is_goint_to_bg(bool going) { state().appGoingToBackground = going; }

bool is_app_goint_to_bg() { return state().appGoingToBackground; }

// Two separate flags, so closing one kind of page does not hide that the other is still up.
bool is_interstitial_shown() { return state().interstitialShown || state().fullscreenPageShown; }

void set_interstitial_shown(bool shown) { state().interstitialShown = shown; }

void set_fullscreen_page_shown(bool shown) { state().fullscreenPageShown = shown; }

bool is_music_on() { return store().getIntegerForKey(kMusicSwitchKey, 1) != 0; }

void set_game_pause_handlers(std::function<void()> pause, std::function<void()> resume) {
  state().pauseHandler = std::move(pause);
  state().resumeHandler = std::move(resume);
}

void game_do_pause() {
  // Calling an empty std::function would throw, hence the test.
  if (state().pauseHandler) state().pauseHandler();
}

void game_do_resume() {
  if (state().resumeHandler) state().resumeHandler();
}

}  // namespace vq::game_services
