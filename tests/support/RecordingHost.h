#pragma once

#include "vq_game_services/Host.h"

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A host for tests: records every call with its arguments and answers only when the test says so
// (or at once, when told to). Install it with vq::game_services::set_host(&host); it detaches
// itself when destroyed.
class RecordingHost : public vq::game_services::Host {
 public:
  RecordingHost() = default;
  ~RecordingHost() override;
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // One call: the host method's name and its arguments as text (numbers in decimal, flags as
  // "true"/"false", the recipients of an e-mail joined with ",").
  struct Call {
    std::string name;
    std::vector<std::string> args;
  };

  // A score or achievement handed over and not yet confirmed or failed.
  struct Submission {
    bool isScore;
    std::string storeId;
    int value;
    bool isNew;  // achievements only: false for a retry
  };

  const std::vector<Call>& calls() const { return _calls; }
  std::vector<Call> callsNamed(const std::string& name) const;
  int countOf(const std::string& name) const;
  void clearCalls() { _calls.clear(); }

  const std::vector<Submission>& pendingSubmissions() const { return _pending; }
  // Confirms every pending submission to the layer, oldest first.
  void confirmAll();
  // The service lost every pending submission: nothing is confirmed.
  void failAll() { _pending.clear(); }
  // Confirm each submission as it arrives.
  void setConfirmAtOnce(bool atOnce) { _confirmAtOnce = atOnce; }

  // Answers the open dialog. Without an auto answer a dialog waits for this.
  void answerDialog(int answer);
  // Answer every dialog with this as soon as it is shown (like a blocking native box).
  void setAutoAnswer(std::optional<int> answer) { _autoAnswer = answer; }

  void setDeviceModel(const std::string& model) { _deviceModel = model; }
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
  void show_dialog_yes_no(const std::string& text1, const std::string& text2,
                          const std::string& text3, const std::string& text4,
                          const std::string& text5) override;
  std::string get_device_model() override;
  void get_screen_size(int& width, int& height) override;
  void on_level_ended(bool flag) override;

 private:
  void record(std::string name, std::vector<std::string> args);
  void submit(Submission submission);
  static void confirm(const Submission& submission);

  std::vector<Call> _calls;
  std::vector<Submission> _pending;
  bool _confirmAtOnce = false;
  std::optional<int> _autoAnswer;
  std::string _deviceModel = "recording-host";
  int _screenWidth = 0;
  int _screenHeight = 0;
};

}  // namespace testing_support
