/*
 * Plays the platform's side of the game services and keeps a log of what the game asked for. Each
 * host method first records its call; scores and achievements then go through submit(), which
 * confirms them at once or queues them until the test confirms or fails them. Answers travel back
 * through the layer's on_... functions, which may call into this host again. Recording comes first
 * so that the log keeps the order of the requests.
 */
#include "support/RecordingHost.h"

#include "vq_game_services/game_services.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace testing_support {

namespace {

std::string flagText(bool flag) { return flag ? "true" : "false"; }

// Joins without escaping, so {"a", "b"} becomes "a,b", as does the single item "a,b".
std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += ',';
    out += item;
  }
  return out;
}

}  // namespace

RecordingHost::~RecordingHost() {
  // Detaches only if this host is still the installed one, so a host installed later stays in
  // place.
  if (vq::game_services::get_host() == this) vq::game_services::set_host(nullptr);
}

// Returns copies, so the result stays valid when later calls grow or clear the log.
std::vector<RecordingHost::Call> RecordingHost::callsNamed(const std::string& name) const {
  std::vector<Call> matching;
  std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(matching),
               [&](const Call& call) { return call.name == name; });
  return matching;
}

int RecordingHost::countOf(const std::string& name) const {
  return static_cast<int>(std::count_if(_calls.begin(), _calls.end(),
                                        [&](const Call& call) { return call.name == name; }));
}

void RecordingHost::confirmAll() {
  // Confirming may make the layer send again; those land in a fresh list.
  std::vector<Submission> confirming;
  // The swap empties the queue before the first confirmation. With two submissions queued, a
  // resend caused by the first waits in _pending for the next confirmAll(), and the loop's own
  // list is not changed while it is walked.
  confirming.swap(_pending);
  for (const Submission& submission : confirming) confirm(submission);
}

// Passes the answer straight on without checking that a dialog was shown, so the test must know
// that one is open.
void RecordingHost::answerDialog(int answer) {
  vq::game_services::on_yes_no_dialog_answered(answer);
}

void RecordingHost::setScreenSize(int width, int height) {
  _screenWidth = width;
  _screenHeight = height;
}

void RecordingHost::init_game_services() { record("init_game_services", {}); }

void RecordingHost::submit_score(const std::string& store_id, int score) {
  record("submit_score", {store_id, std::to_string(score)});
  // Scores have no new-or-retry flag; the last true only fills the field.
  submit({true, store_id, score, true});
}

void RecordingHost::report_achievement(const std::string& store_id, int percent, bool is_new) {
  record("report_achievement", {store_id, std::to_string(percent), flagText(is_new)});
  submit({false, store_id, percent, is_new});
}

void RecordingHost::show_leaderboard(const std::string& store_id) {
  record("show_leaderboard", {store_id});
}

void RecordingHost::show_achievements() { record("show_achievements", {}); }

void RecordingHost::rate_me() { record("rate_me", {}); }

void RecordingHost::post_twitter(const std::string& message, const std::string& store_link) {
  record("post_twitter", {message, store_link});
}

void RecordingHost::send_email(const std::string& lead_text,
                               const std::vector<std::string>& recipients,
                               const std::string& subject, const std::string& body,
                               const std::string& image_path) {
  record("send_email", {lead_text, joined(recipients), subject, body, image_path});
}

void RecordingHost::show_dialog_yes_no(const std::string& text1, const std::string& text2,
                                       const std::string& text3, const std::string& text4,
                                       const std::string& text5) {
  record("show_dialog_yes_no", {text1, text2, text3, text4, text5});
  // The answer arrives before this method returns, so the game's dialog handler runs inside the
  // call that showed the dialog.
  if (_autoAnswer) vq::game_services::on_yes_no_dialog_answered(*_autoAnswer);
}

std::string RecordingHost::get_device_model() {
  record("get_device_model", {});
  return _deviceModel;
}

void RecordingHost::get_screen_size(int& width, int& height) {
  record("get_screen_size", {});
  // Both sizes are 0 until setScreenSize() is called.
  width = _screenWidth;
  height = _screenHeight;
}

void RecordingHost::on_level_ended(bool flag) { record("on_level_ended", {flagText(flag)}); }

void RecordingHost::record(std::string name, std::vector<std::string> args) {
  _calls.push_back({std::move(name), std::move(args)});
}

// In confirm-at-once mode nothing enters _pending, so confirmAll() and failAll() have no effect on
// such submissions.
void RecordingHost::submit(Submission submission) {
  if (_confirmAtOnce) {
    confirm(submission);
  } else {
    _pending.push_back(std::move(submission));
  }
}

void RecordingHost::confirm(const Submission& submission) {
  if (submission.isScore) {
    vq::game_services::on_score_submitted(submission.storeId, submission.value);
  } else {
    // The layer takes an achievement's progress as a float, while the submission holds whole
    // percent.
    vq::game_services::on_achievement_reported(submission.storeId,
                                               static_cast<float>(submission.value));
  }
}

}  // namespace testing_support
