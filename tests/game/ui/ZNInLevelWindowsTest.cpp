// The pause, rebuild-base and game-over windows over a running level, pressed as a player presses
// them (the recording host stands for the platform).

#include "game/battle/LevelFixture.h"
#include "engine/storage/UserDefault.h"
#include "game/ui/UiTestSupport.h"
#include "support/RecordingHost.h"

#include "app/ZNApp.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LabelBMFont.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNGameOverWindow.h"
#include "ui/ZNMainMenu.h"
#include "ui/ZNPauseWindow.h"
#include "ui/ZNRebuildBaseWindow.h"
#include "ui/ZNWindowManager.h"
#include "vq_game_services/game_services.h"

#include <set>
#include <string>
#include <vector>

namespace services = vq::game_services;
using engine::Director;
using engine::LabelBMFont;
using engine::Size;
using ui_test::findButton;
using ui_test::screenCentre;

namespace {

// Builds a level, opens a window over it through the shared window manager, presses its buttons by
// touch and then checks which window is current, whether the level is paused and what the profile
// and the recording host have seen. startLevel has to come before open and press, because it fills
// the level and window manager pointers. A test that needs a stored best score writes it before
// startLevel, and one that counts host calls clears them right before the step it watches. The
// score and share suites add parameters to the same fixture.
class InLevelWindowsTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // The recorder is installed before init, so the services already start up against it.
    services::set_host(&host);
    services::init(ZNApp::servicesInitInfo());
  }

  void TearDown() override {
    // The base fixture is torn down while the host is still installed. The host is a member of
    // this object and dies with it, so its pointer has to be withdrawn here or the services would
    // keep a dangling one into the next test.
    LevelFixture::TearDown();
    services::set_host(nullptr);
    services::init(services::init_info{});
  }

  void startLevel() {
    level = buildLevel(Size(1024, 600));
    // ASSERT macros work only in functions that return void, which is why the level is handed over
    // through the member and not returned.
    ASSERT_NE(level, nullptr);
    frame();
    windows = ZNWindowManager::instance();
  }

  // Returns the window under its own type, so tests can reach its labels without a cast. The
  // pointer does not own the window; a test that looks at a window after it has closed holds it in
  // a RefPtr.
  template <class Window>
  Window* open(Window* window) {
    windows->showWindow(window);
    // This time counts for the window too: a countdown has already used 0.3 s when open returns.
    play(0.3f);
    return window;
  }

  void press(engine::Node* window, int tag) {
    engine::MenuItem* item = findButton(window, tag);
    // Leaves the helper before screenCentre would be given a null item.
    ASSERT_NE(item, nullptr) << "no button tagged " << tag;
    tap(screenCentre(item));
  }

  static std::set<std::string> labelTexts(engine::Node* window) {
    // Looks at direct children only, so text nested deeper is not found. Being a set, it folds
    // equal texts into one, and count gives 0 or 1.
    std::set<std::string> texts;
    for (const auto& child : window->getChildren()) {
      if (auto* label = dynamic_cast<LabelBMFont*>(child.get())) texts.insert(label->getString());
    }
    return texts;
  }

  testing_support::RecordingHost host;
  ZNLevel* level = nullptr;
  ZNWindowManager* windows = nullptr;
};

// --- pause ---------------------------------------------------------------------------------------

TEST_F(InLevelWindowsTest, PauseGoResumesTheLevel) {
  startLevel();
  ZNPauseWindow* pause = open(ZNPauseWindow::create());
  press(pause, ZNAnimatedGearButton::BTN_GO);
  // No further time is played after the press, so the window must have left the manager's list and
  // the level must run again as soon as the tap is done.
  EXPECT_TRUE(windows->windows().empty());
  EXPECT_FALSE(level->isLevelPaused());
}

TEST_F(InLevelWindowsTest, PauseMainMenuLeavesTheLevelForTheMenu) {
  startLevel();
  ZNPauseWindow* pause = open(ZNPauseWindow::create());
  press(pause, ZNAnimatedGearButton::BTN_MAIN_MENU);
  // Gives the change of scene a frame to go through before the running scene is inspected.
  frame();
  EXPECT_EQ(ZNLevel::_instance, nullptr);
  // The manager outlives the level, so it must have let go of the layer that belonged to it.
  EXPECT_EQ(windows->windowLayer(), nullptr);
  EXPECT_TRUE(windows->windows().empty());
  engine::Scene* scene = Director::getInstance()->getRunningScene();
  EXPECT_NE(dynamic_cast<ZNMainMenu*>(scene->getChildren()[0].get()), nullptr);
}

// Under another window the pause window's buttons do nothing, even when pressed directly.
TEST_F(InLevelWindowsTest, PauseButtonsDoNothingWithoutFocus) {
  startLevel();
  ZNPauseWindow* pause = open(ZNPauseWindow::create());
  ZNGameOverWindow* gameOver = open(ZNGameOverWindow::create());
  // Each button would leave its own trace if it acted: GO would take a window off the list, and
  // the main menu button would clear ZNLevel::_instance after the frame below.
  pause->btnOnPress(findButton(pause, ZNAnimatedGearButton::BTN_GO));
  pause->btnOnPress(findButton(pause, ZNAnimatedGearButton::BTN_MAIN_MENU));
  frame();
  EXPECT_EQ(windows->windows().size(), 2u);
  EXPECT_EQ(windows->currentWindow(), gameOver);
  EXPECT_EQ(ZNLevel::_instance, level);
}

// --- rebuild base ---------------------------------------------------------------------------------

std::string question(int seconds) {
  // Repeats the whole text, line break included, so a change of wording fails the countdown test
  // as well as a wrong number.
  return "Would you like\nto rebuild your base? (" + std::to_string(seconds) + ")";
}

// Left alone, the question counts 5 to 1 and the fifth tick, five seconds after opening, hands
// over to the game-over window.
TEST_F(InLevelWindowsTest, RebuildCountsDownAndThenShowsTheGameOverWindow) {
  startLevel();
  // Kept, so it can be looked at after it left the screen.
  engine::RefPtr<ZNRebuildBaseWindow> rebuild = ZNRebuildBaseWindow::create();
  // Shown directly and not through open, whose 0.3 s would shift every sample of the countdown.
  windows->showWindow(rebuild);
  std::vector<std::string> shown = {rebuild->questionLabel()->getString()};
  // With the sample taken at opening, the readings fall at 0, 1, 2, 3 and 4 seconds and give 5, 4,
  // 3, 2 and 1.
  for (int second = 1; second <= 4; ++second) {
    play(1);
    shown.push_back(rebuild->questionLabel()->getString());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{question(5), question(4), question(3), question(2), question(1)}));
  EXPECT_EQ(windows->currentWindow(), rebuild.get());
  // Brings the clock to 4.95 s, just short of the fifth tick; the 0.1 s played next carries it to
  // 5.05 s.
  play(0.95f);
  EXPECT_EQ(windows->currentWindow(), rebuild.get()) << "still open just before five seconds";
  play(0.1f);
  ASSERT_NE(dynamic_cast<ZNGameOverWindow*>(windows->currentWindow()), nullptr);
  EXPECT_EQ(windows->windows().size(), 1u);
  EXPECT_TRUE(level->isLevelPaused());
  // Leaves time for the old window to go, and for a countdown that failed to stop to open a second
  // game-over window.
  play(2);
  EXPECT_EQ(rebuild->getParent(), nullptr);
  EXPECT_EQ(windows->windows().size(), 1u) << "exactly one game-over window";
}

TEST_F(InLevelWindowsTest, RebuildAcceptWithoutBasesNeitherSpendsNorCloses) {
  startLevel();
  ASSERT_EQ(ZNPlayerInfo::instance()->bases(), 0);
  ZNRebuildBaseWindow* rebuild = open(ZNRebuildBaseWindow::create());
  press(rebuild, ZNAnimatedGearButton::BTN_ACCEPT);
  EXPECT_EQ(windows->currentWindow(), rebuild);
  EXPECT_TRUE(level->isLevelPaused());
  // Together with the 0.3 s spent in open, this passes the five-second mark. Had the refused press
  // stopped the countdown, the rebuild window would still be current.
  play(5);
  EXPECT_NE(dynamic_cast<ZNGameOverWindow*>(windows->currentWindow()), nullptr) << "the countdown went on";
}

TEST_F(InLevelWindowsTest, RebuildAcceptSpendsOneBaseAndResumesTheLevel) {
  startLevel();
  // Two bases and not one, so that the 1 left afterwards tells spending a single base from
  // emptying the stock.
  ZNPlayerInfo::instance()->addBases(2);
  ZNRebuildBaseWindow* rebuild = open(ZNRebuildBaseWindow::create());
  EXPECT_EQ(rebuild->basesLabel()->getString(), "2");
  press(rebuild, ZNAnimatedGearButton::BTN_ACCEPT);
  EXPECT_EQ(ZNPlayerInfo::instance()->bases(), 1);
  EXPECT_TRUE(windows->windows().empty());
  EXPECT_FALSE(level->isLevelPaused());
  // Longer than the whole countdown, so a timer still alive would have opened the game-over window
  // by now.
  play(6);
  EXPECT_TRUE(windows->windows().empty()) << "the countdown stopped with the window";
  EXPECT_EQ(ZNPlayerInfo::instance()->bases(), 1);
}

TEST_F(InLevelWindowsTest, RebuildBasesLabelFollowsTheStock) {
  startLevel();
  ZNRebuildBaseWindow* rebuild = open(ZNRebuildBaseWindow::create());
  EXPECT_EQ(rebuild->basesLabel()->getString(), "0");
  ZNPlayerInfo::instance()->addBases(3);
  // No frame runs after addBases, so the label has to change during that call and not in a later
  // update.
  EXPECT_EQ(rebuild->basesLabel()->getString(), "3");
}

// Declining shows the game-over window on top first; the rebuild window then slides out from
// below it, and a second press on the leaving window changes nothing.
TEST_F(InLevelWindowsTest, RebuildDeclineShowsGameOverOnTopAndTheRebuildWindowLeaves) {
  startLevel();
  // The window and its button are both used after the window has begun to leave, so the test holds
  // a reference to each.
  engine::RefPtr<ZNRebuildBaseWindow> rebuild = open(ZNRebuildBaseWindow::create());
  engine::RefPtr<engine::MenuItem> decline = findButton(rebuild, ZNAnimatedGearButton::BTN_DECLINE);
  const engine::Vec2 at = screenCentre(decline);
  tap(at);
  ZNWindow* gameOver = windows->currentWindow();
  ASSERT_NE(dynamic_cast<ZNGameOverWindow*>(gameOver), nullptr);
  // The rebuild window is off the list at once, even while it is still sliding out.
  EXPECT_EQ(windows->windows().size(), 1u);
  EXPECT_TRUE(gameOver->hasFocus());
  EXPECT_TRUE(level->isLevelPaused());
  // Calls the handler directly while the window is leaving. If it acted again, the current window
  // or the size of the list would differ below.
  rebuild->btnOnPress(decline);
  play(0.5f);
  EXPECT_EQ(rebuild->getParent(), nullptr);
  EXPECT_EQ(windows->currentWindow(), gameOver);
  EXPECT_EQ(windows->windows().size(), 1u);
}

// --- game over ------------------------------------------------------------------------------------

struct ScoreCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and made of
  // letters and digits.
  const char* name;
  const char* storedBest;
  int score;
  // True when score is at least storedBest: 500 against 500 and 120 against 0 are sent, 499
  // against 500 is not.
  bool submitted;
};

class GameOverScoreTest : public InLevelWindowsTest, public testing::WithParamInterface<ScoreCase> {};

// A score equal to the best goes to the leaderboard again; a lower one does not.
TEST_P(GameOverScoreTest, ShowsTheScoresAndSubmitsOnlyABestScore) {
  const ScoreCase& c = GetParam();
  // Stored before the level starts, so the best score is in place when the profile is used.
  engine::UserDefault::getInstance()->setStringForKey(ZNPlayerInfo::kMaxScoreKey, c.storedBest);
  startLevel();
  ZNPlayerInfo::instance()->addScore(c.score);
  // Drops whatever starting the level sent, so the counts below belong to the opening of the
  // window.
  host.clearCalls();
  ZNGameOverWindow* gameOver = open(ZNGameOverWindow::create());

  const std::set<std::string> texts = labelTexts(gameOver);
  // The label shows the best score from before this run: with 0 stored and 120 scored it still
  // reads "HIGHEST SCORE 0".
  EXPECT_EQ(texts.count(std::string("HIGHEST SCORE ") + c.storedBest), 1u);
  EXPECT_EQ(texts.count("YOUR SCORE " + std::to_string(c.score)), 1u);
  EXPECT_EQ(texts.count("SHARE YOUR SCORE"), 1u);
  const std::vector<testing_support::RecordingHost::Call> sent = host.callsNamed("submit_score");
  ASSERT_EQ(sent.size(), c.submitted ? 1u : 0u);
  if (c.submitted) {
    EXPECT_EQ(sent[0].args[1], std::to_string(c.score));
  }
  ASSERT_EQ(host.countOf("on_level_ended"), 1);
  // The recorder keeps arguments as text, so the flag is compared with a string.
  EXPECT_EQ(host.callsNamed("on_level_ended")[0].args[0], "false");
}

INSTANTIATE_TEST_SUITE_P(Scores, GameOverScoreTest,
                         testing::Values(ScoreCase{"equalToBest", "500", 500, true},
                                         ScoreCase{"belowBest", "500", 499, false},
                                         ScoreCase{"firstScore", "0", 120, true}),
                         [](const testing::TestParamInfo<ScoreCase>& p) { return p.param.name; });

TEST_F(InLevelWindowsTest, GameOverListsTheStockThatCarriesOver) {
  startLevel();
  ZNPlayerInfo* profile = ZNPlayerInfo::instance();
  profile->addBases(1);
  profile->addShields(4);
  // Thousands are cut off and not rounded: 3999 is expected as "3k".
  profile->addPermanentMoney(3999);
  // Read from the profile and not set here, so the test does not depend on the stock a profile
  // starts with.
  const std::string armageddons = std::to_string(profile->armageddons());
  ZNGameOverWindow* gameOver = open(ZNGameOverWindow::create());
  const std::set<std::string> texts = labelTexts(gameOver);
  for (const std::string& expected : {std::string("1"), armageddons, std::string("4"), std::string("3k")}) {
    EXPECT_EQ(texts.count(expected), 1u) << expected;
  }
}

// Ties a button's tag to the host call its press must lead to.
struct ShareCase {
  const char* name;
  int tag;
  const char* hostCall;
};

class GameOverShareTest : public InLevelWindowsTest, public testing::WithParamInterface<ShareCase> {};

TEST_P(GameOverShareTest, SharesTheBestScore) {
  const ShareCase& c = GetParam();
  // The test adds no score, so the 1234 in the shared text has to come from the stored best.
  engine::UserDefault::getInstance()->setStringForKey(ZNPlayerInfo::kMaxScoreKey, "1234");
  startLevel();
  ZNGameOverWindow* gameOver = open(ZNGameOverWindow::create());
  // Cleared after opening, because the window itself makes host calls such as on_level_ended and
  // only those of the press are counted.
  host.clearCalls();
  press(gameOver, c.tag);
  ASSERT_EQ(host.calls().size(), 1u);
  const testing_support::RecordingHost::Call& call = host.calls()[0];
  EXPECT_EQ(call.name, c.hostCall);
  const std::string text = "I bet you can't beat my score on Gearfall Siege : 1234 points. Try it if you dare :)";
  // The two calls order their arguments differently: a post has its text first, while a mail has
  // recipients, subject and body at 1, 2 and 3, the body ending with the store address on its own
  // line.
  if (call.name == "post_twitter") {
    EXPECT_EQ(call.args[0], text);
  } else {
    EXPECT_EQ(call.args[2], "Awesome game - Gearfall Siege");
    EXPECT_EQ(call.args[3], text + "\n" + services::get_app_store_url());
    EXPECT_EQ(call.args[1], "") << "no recipients";
  }
  EXPECT_EQ(windows->currentWindow(), gameOver);
}

INSTANTIATE_TEST_SUITE_P(Channels, GameOverShareTest,
                         testing::Values(ShareCase{"facebook", 0, "post_twitter"},
                                         ShareCase{"twitter", 1, "post_twitter"},
                                         ShareCase{"email", 2, "send_email"}),
                         [](const testing::TestParamInfo<ShareCase>& p) { return p.param.name; });

TEST_F(InLevelWindowsTest, GameOverRestartOpensAFreshLevel) {
  startLevel();
  ZNGameOverWindow* gameOver = open(ZNGameOverWindow::create());
  press(gameOver, ZNAnimatedGearButton::BTN_RESTART);
  frame(30);
  // The fixture's level pointer still refers to the level that was left, so the new one is fetched
  // here.
  ZNLevel* next = ZNLevel::_instance;
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->isBuilt());
  EXPECT_FALSE(next->isLevelPaused());
  // The manager is shared by both levels and must now place windows on the layer of the new one.
  EXPECT_EQ(windows->windowLayer(), next->windowLayer());
  EXPECT_TRUE(windows->windows().empty());
}

}  // namespace
