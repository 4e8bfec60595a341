/*
 * Tests the services layer against a recording host, which notes each request and answers only
 * when a test tells it to. Requests are checked by the calls that arrive at the host, and replies
 * by what observers, handlers, the store or the log receive. The layer's state is global: the
 * installed host, the single dialog slot, the page flags and the tables all outlive a call, so
 * each test relies on the fixture's reset and on the order of set_host and init. Several tests
 * swap or remove the host midway to show what the layer remembers across that change.
 */
#include "ServicesFixture.h"
#include "support/RecordingHost.h"

#include <memory>
#include <ostream>
#include <utility>

namespace services = vq::game_services;
using testing_support::RecordingHost;

namespace {

class GameServicesTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    services::set_host(&host);
    // Installing a host after init starts the games service on it at once, so that call is wiped
    // here to let tests count from zero.
    host.clearCalls();
  }

  RecordingHost host;
};

// --- The one-dialog slot -------------------------------------------------------------------------

class AnswerLog : public services::ui_dialog_observer {
 public:
  void ui_on_yes_no_dialog(unsigned dialog, int answer) override {
    answers.emplace_back(dialog, answer);
    // The answer is recorded before the callback runs, so the callback can read the number of
    // answers so far. An empty std::function would throw when called, hence the check.
    if (onAnswer) onAnswer();
  }
  std::vector<std::pair<unsigned, int>> answers;
  std::function<void()> onAnswer;
};

using Answers = std::vector<std::pair<unsigned, int>>;

bool openRateDialog(services::ui_dialog_observer* observer, unsigned dialog = 1) {
  return services::open_yes_no_dialog(dialog, observer, "Please, vote", "Exit",
                                      "Ok, don't ask me again", "No, thanks", "");
}

TEST_F(GameServicesTest, ADialogHandsItsTextsInOrderAndItsAnswerOnce) {
  AnswerLog menu;
  ASSERT_TRUE(openRateDialog(&menu));
  ASSERT_EQ(host.countOf("show_dialog_yes_no"), 1);
  EXPECT_EQ(host.calls().back().args,
            (std::vector<std::string>{"Please, vote", "Exit", "Ok, don't ask me again",
                                      "No, thanks", ""}));
  // The recording host has shown the dialog but not answered it, so the observer must not have
  // been called yet.
  EXPECT_TRUE(menu.answers.empty());

  host.answerDialog(1);
  host.answerDialog(0);  // a stray second answer reaches nobody
  EXPECT_EQ(menu.answers, (Answers{{1u, 1}}));
  EXPECT_TRUE(logged("yes/no dialog answer 0 arrived with no dialog open"));
}

TEST_F(GameServicesTest, ASecondDialogIsRefusedWhileOneIsOpen) {
  AnswerLog first;
  AnswerLog second;
  ASSERT_TRUE(openRateDialog(&first, 1));
  // The refusal happens in the layer: the host's count stays at 1, and the first observer keeps
  // its claim on the coming answer.
  EXPECT_FALSE(openRateDialog(&second, 2));
  EXPECT_EQ(host.countOf("show_dialog_yes_no"), 1);

  host.answerDialog(0);
  EXPECT_EQ(first.answers, (Answers{{1u, 0}}));
  EXPECT_TRUE(second.answers.empty());

  EXPECT_TRUE(openRateDialog(&second, 2));  // the slot is free again
  host.answerDialog(1);
  EXPECT_EQ(second.answers, (Answers{{2u, 1}}));
}

TEST_F(GameServicesTest, AHostThatAnswersAtOnceLeavesTheSlotFree) {
  // With an automatic answer, the observer is called while open_yes_no_dialog is still running.
  // The layer must therefore free the slot before it notifies the observer, and must not mark it
  // taken again once the host returns.
  host.setAutoAnswer(1);
  AnswerLog menu;
  bool reopened = false;
  menu.onAnswer = [&] {
    // The size check ends the recursion. Dialog 1's answer makes the size 1 and opens dialog 7,
    // whose own answer makes it 2 and opens nothing more.
    if (menu.answers.size() == 1) reopened = openRateDialog(&menu, 7);
  };
  EXPECT_TRUE(openRateDialog(&menu, 1));
  EXPECT_TRUE(reopened);  // the observer may open the next dialog from its answer
  EXPECT_EQ(menu.answers, (Answers{{1u, 1}, {7u, 1}}));
  EXPECT_EQ(host.countOf("show_dialog_yes_no"), 2);
}

TEST_F(GameServicesTest, AnObserverThatIsGoneGetsNoAnswer) {
  auto menu = std::make_unique<AnswerLog>();
  ASSERT_TRUE(openRateDialog(menu.get()));
  // Destroying the observer must withdraw it from the layer without freeing the slot. The slot is
  // tied to the dialog on the host's screen, and only an answer releases it.
  menu.reset();
  AnswerLog other;
  EXPECT_FALSE(openRateDialog(&other));  // the host still shows the first dialog
  host.answerDialog(1);                  // must not touch the destroyed observer
  EXPECT_TRUE(other.answers.empty());
  EXPECT_TRUE(openRateDialog(&other));
}

TEST_F(GameServicesTest, ADialogWithoutObserverIsNotShown) {
  EXPECT_FALSE(openRateDialog(nullptr, 3));
  EXPECT_EQ(host.countOf("show_dialog_yes_no"), 0);
  EXPECT_TRUE(logged("yes/no dialog 3 has no observer, not shown"));
}

TEST_F(GameServicesTest, ADialogAskedForWithoutAHostBlocksNoLaterDialog) {
  services::set_host(nullptr);
  AnswerLog menu;
  // The slot must not be claimed when no host is installed. No answer could ever arrive to release
  // it, and dialog 2 below would be refused.
  EXPECT_FALSE(openRateDialog(&menu, 1)) << "nobody could show or answer it";
  EXPECT_TRUE(logged("yes/no dialog 1: no host to show it, not shown"));

  services::set_host(&host);
  ASSERT_TRUE(openRateDialog(&menu, 2));
  host.answerDialog(1);
  EXPECT_EQ(menu.answers, (Answers{{2u, 1}}));
}

// --- Banner strip --------------------------------------------------------------------------------

struct BannerCase {
  int width;
  int height;
  int expected;
};

// googletest finds this overload by argument-dependent lookup and prints a failing case as its
// screen size instead of raw bytes.
void PrintTo(const BannerCase& c, std::ostream* out) { *out << c.width << " x " << c.height; }

class BannerEstimateTest : public GameServicesTest,
                           public testing::WithParamInterface<BannerCase> {};

TEST_P(BannerEstimateTest, EstimatesFromTheScreenUntilTheHostLaysOutABanner) {
  const BannerCase c = GetParam();
  host.setScreenSize(c.width, c.height);
  EXPECT_EQ(services::get_banner_height(), c.expected);
  // The estimate takes the height first and the width second, the reverse of setScreenSize.
  EXPECT_EQ(services::estimate_banner_height(c.height, c.width), c.expected);
}

// Neighbouring cases pin the width steps: 399 gives 30 and 400 gives 50, 719 gives 50 and 720
// gives 90, 1400 gives 90 and 1401 gives 180. The two cases of 75 fall outside those steps: 854 x
// 480 is wider than 720 yet gives 75, and 480 x 800 gives 75 where 480 x 320 gives 50.
INSTANTIATE_TEST_SUITE_P(Screens, BannerEstimateTest,
                         testing::Values(BannerCase{480, 800, 75}, BannerCase{1280, 720, 90},
                                         BannerCase{854, 480, 75}, BannerCase{480, 320, 50},
                                         BannerCase{320, 240, 30}, BannerCase{399, 300, 30},
                                         BannerCase{400, 300, 50}, BannerCase{719, 400, 50},
                                         BannerCase{720, 400, 90}, BannerCase{1400, 800, 90},
                                         BannerCase{1401, 800, 180},
                                         BannerCase{1920, 1080, 180}));

TEST_F(GameServicesTest, TheLaidOutBannerHeightWinsOverTheEstimate) {
  host.setScreenSize(480, 800);
  // A laid-out height of 0 is a real value and not "unknown": it must beat the estimate of 75 for
  // this screen.
  services::on_banner_laid_out(0);
  EXPECT_EQ(services::get_banner_height(), 0);
  services::on_banner_laid_out(66);
  // Reloading makes the next read come from the file, which shows that the height was saved and
  // not just held in memory.
  reloadStore();
  EXPECT_EQ(store().getIntegerForKey("__android__banner_height___", -1), 66);
  EXPECT_EQ(services::get_banner_height(), 66);
  // A negative height is stored as 0. It neither leaves the earlier 66 in place nor brings the
  // estimate back.
  services::on_banner_laid_out(-5);
  EXPECT_EQ(services::get_banner_height(), 0);
  EXPECT_TRUE(logged("banner height -5 is negative, 0 kept instead"));
}

TEST_F(GameServicesTest, WithoutAHostOrAScreenThereIsNoBanner) {
  EXPECT_EQ(services::get_banner_height(), 0);  // the recording host reports 0 x 0
  services::set_host(nullptr);
  EXPECT_EQ(services::get_banner_height(), 0);
}

// --- Device model and switches -------------------------------------------------------------------

TEST_F(GameServicesTest, OnlyTheGalaxyS2ModelCountsAsGalaxyS2) {
  const std::pair<std::string, bool> cases[] = {
      {"GT-I9100", true}, {"GT-I9100G", false}, {"gt-i9100", false}, {"desktop", false}, {"", false}};
  for (const auto& [model, expected] : cases) {
    RecordingHost phone;
    phone.setDeviceModel(model);
    // Installing a host has to forget the model remembered for the one before. Otherwise the first
    // case's GT-I9100 would still count as a match in the second.
    services::set_host(&phone);
    EXPECT_EQ(services::is_galaxy_s2(), expected) << model;
    // The repeated call must be served from memory, which the call count below confirms.
    EXPECT_EQ(services::is_galaxy_s2(), expected) << model;
    EXPECT_EQ(phone.countOf("get_device_model"), 1) << "the model is asked once per host";
  }
  services::set_host(nullptr);
  EXPECT_FALSE(services::is_galaxy_s2());
}

TEST_F(GameServicesTest, TheMusicSwitchIsOnUnlessStoredAsZero) {
  EXPECT_TRUE(services::is_music_on());
  EXPECT_FALSE(store().hasKey("vq_is_music_on"));  // reading writes nothing
  store().setIntegerForKey("vq_is_music_on", 0);
  EXPECT_FALSE(services::is_music_on());
  // Any stored value except 0 should read as on, and 2 stands in for those other than 1.
  store().setIntegerForKey("vq_is_music_on", 2);
  EXPECT_TRUE(services::is_music_on());
}

TEST_F(GameServicesTest, EitherFullScreenPageOfTheHostCountsAsInterstitial) {
  EXPECT_FALSE(services::is_interstitial_shown());
  services::set_interstitial_shown(true);
  EXPECT_TRUE(services::is_interstitial_shown());
  services::set_fullscreen_page_shown(true);
  // The two page flags are kept apart and combined on reading, so clearing one must not hide the
  // other.
  services::set_interstitial_shown(false);
  EXPECT_TRUE(services::is_interstitial_shown());
  services::set_fullscreen_page_shown(false);
  EXPECT_FALSE(services::is_interstitial_shown());

  services::set_app_is_goint_to_bg(true);
  EXPECT_TRUE(services::is_app_goint_to_bg());
  services::set_app_is_goint_to_bg(false);
  EXPECT_FALSE(services::is_app_goint_to_bg());
}

TEST_F(GameServicesTest, PauseAndResumeRequestsRunTheGamesHandlers) {
  std::vector<std::string> ran;
  // The base set-up passed empty handlers, so this call shows that the layer checks for them
  // before calling.
  services::game_do_pause();  // nothing installed yet: nothing happens
  services::set_game_pause_handlers([&] { ran.push_back("pause"); },
                                    [&] { ran.push_back("resume"); });
  services::game_do_pause();
  services::game_do_resume();
  EXPECT_EQ(ran, (std::vector<std::string>{"pause", "resume"}));
}

// --- Start-up and forwarding ---------------------------------------------------------------------

TEST_F(GameServicesTest, TablesMustCountUpFromZero) {
  services::init_info info;
  // An id is accepted only when it equals the table's current size. A refused id leaves the table
  // as it was, so 0 still fits after 1 was turned down.
  EXPECT_FALSE(info.add_leaderboard(1, "lb.one"));
  EXPECT_TRUE(logged("Leaderboard ids must be consequtive integers, e.g. 0, 1, 2, etc."));
  EXPECT_TRUE(info.add_leaderboard(0, "lb.zero"));
  EXPECT_TRUE(info.add_achievement(0, "a.zero"));
  // The table now holds one entry, so the next valid id is 1. The repeated 0 is refused and must
  // not overwrite "a.zero".
  EXPECT_FALSE(info.add_achievement(0, "a.again"));
  EXPECT_TRUE(logged("Achievement ids must be consequtive integers, e.g. 0, 1, 2, etc."));
  EXPECT_EQ(info.leaderboards, (services::id_table{{0, "lb.zero"}}));
  EXPECT_EQ(info.achievements, (services::id_table{{0, "a.zero"}}));
}

TEST_F(GameServicesTest, TheGamesServiceStartsOnlyWithSomethingToTrack) {
  // Both tables are empty here, so init has nothing to start even though a host is installed.
  services::init(services::init_info{});
  EXPECT_EQ(host.countOf("init_game_services"), 0);
  services::init(gameInfo());
  EXPECT_EQ(host.countOf("init_game_services"), 1);

  RecordingHost lateHost;  // installed after init: started at once
  services::set_host(&lateHost);
  EXPECT_EQ(lateHost.countOf("init_game_services"), 1);
}

TEST_F(GameServicesTest, RequestsReachTheHostWithTheStoreIdsAndLink) {
  services::show_leaderboard(0);
  // The layer drops an unknown id before it reaches the host, so the list below has a single
  // show_leaderboard entry.
  services::show_leaderboard(4);  // no such leaderboard
  services::show_achievements();
  services::on_rate_me_pressed();
  services::share_game_score_facebook("I scored 120");
  services::share_game_score_twitter("I scored 130");
  services::on_level_ended(false);
  services::email_info mail;
  mail.subject = "Gearfall";
  mail.body = "Look at this";
  EXPECT_TRUE(services::can_send_email());
  services::send_email(mail);

  const std::string link = "https://store.example/gearfall";
  // Name and arguments are flattened into one row per call, so a single comparison covers order,
  // arguments and unexpected extra calls.
  std::vector<std::vector<std::string>> seen;
  for (const auto& call : host.calls()) {
    std::vector<std::string> line{call.name};
    line.insert(line.end(), call.args.begin(), call.args.end());
    seen.push_back(line);
  }
  // Both share functions arrive as post_twitter, with the store link added by the layer. The
  // can_send_email query leaves no row, and mail fields that were not set arrive as empty strings.
  EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{
                      {"show_leaderboard", kLeaderboardId},
                      {"show_achievements"},
                      {"rate_me"},
                      {"post_twitter", "I scored 120", link},
                      {"post_twitter", "I scored 130", link},
                      {"on_level_ended", "false"},
                      {"send_email", "", "", "Gearfall", "Look at this", ""}}));
  EXPECT_EQ(services::get_app_store_url(), link);
  EXPECT_EQ(services::GetAppStoreName(), "Google Play Store");
}

}  // namespace
