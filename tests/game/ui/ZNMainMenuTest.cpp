// The main menu as a player meets it: both layouts, the background on screens of any shape, what
// each button asks of the platform (through the recording host), new game and continue, the back
// key's rating request, and the one-time apology on the phone that plays no sounds.

#include "game/battle/LevelFixture.h"
#include "engine/audio/AudioEngine.h"
#include "game/ui/UiTestSupport.h"
#include "support/RecordingHost.h"

#include "app/ZNApp.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/LabelBMFont.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNMainMenu.h"
#include "vq_game_services/game_services.h"

#include <string>
#include <vector>

namespace services = vq::game_services;
using engine::Director;
using engine::LabelBMFont;
using engine::MenuItem;
using engine::Rect;
using engine::Size;
using ui_test::findButton;
using ui_test::screenCentre;
using ui_test::screenRect;

namespace {

// Runs the real menu scene and checks it from outside: the fixture puts a recording host behind
// the platform services and collects log lines, so a test can read what a button press caused. A
// test sets up the banner or device model first, then calls openMenu, which starts the game, saves
// the wanted waves and runs the scene, and then sends taps or the back key through the fixture's
// input helpers. The parameterised suites share this fixture, and each takes its rows from a small
// case struct whose name field becomes part of the test name.
class ZNMainMenuTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // The host goes in before init, so the services start up with the recorder already in place.
    services::set_host(&host);
    services::init(ZNApp::servicesInitInfo());
    engine::setMessageBoxesHeadless(true, false);
    // The lambda writes into this fixture's own vector, so it must not outlive the fixture; the
    // sink it replaces is kept for TearDown to put back.
    previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  }

  void TearDown() override {
    // Comes first, so lines logged by the rest of the teardown go to the earlier sink and no
    // longer into logLines.
    engine::setLogSink(previousSink);
    engine::setMessageBoxesHeadless(false, false);
    LevelFixture::TearDown();
    // The host is a member and dies with the fixture, so the services must drop their pointer to
    // it. This waits until the level fixture has torn down, which may still use the services, and
    // the empty init then replaces the game's settings.
    services::set_host(nullptr);
    services::init(services::init_info{});
  }

  // The menu on a screen of this size, after `wavesDone` completed waves of a saved game.
  ZNMainMenu* openMenu(Size screen = Size(1024, 600), int wavesDone = 0) {
    startGame(screen);
    // Each call counts one more completed wave: with wavesDone 2 the saved level reads 2, as the
    // start test checks. With 0 the loop does not run, and the menu opens without a continue
    // button.
    for (int i = 0; i < wavesDone; ++i) ZNPlayerInfo::instance()->saveGameOnLevelComplete();
    Director::getInstance()->runWithScene(ZNMainMenu::scene());
    frame();
    return runningMenu();
  }

  // The menu layer is the first child of the scene that ZNMainMenu::scene() builds. Once a level
  // runs, the first child is the level, the cast fails and the result is null, which is how tests
  // see that the menu has gone.
  static ZNMainMenu* runningMenu() {
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<ZNMainMenu*>(scene->getChildren()[0].get());
  }

  // A failed ASSERT here returns from press alone, not from the calling test, so the caller's
  // later checks still run. Callers make sure that a menu is open first.
  void press(int tag) {
    MenuItem* item = findButton(runningMenu(), tag);
    ASSERT_NE(item, nullptr) << "no button tagged " << tag;
    tap(screenCentre(item));
  }

  // The label of `text` on the menu's central panel, or null.
  static LabelBMFont* label(ZNMainMenu* menu, const std::string& text) {
    // Looks at direct children only and needs the exact text, so a label nested deeper would not
    // be found.
    for (const auto& child : menu->centre()->getChildren()) {
      auto* l = dynamic_cast<LabelBMFont*>(child.get());
      if (l && l->getString() == text) return l;
    }
    return nullptr;
  }

  // Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
  // still counts once.
  int linesContaining(const std::string& text) const {
    int n = 0;
    for (const std::string& line : logLines) n += line.find(text) != std::string::npos;
    return n;
  }

  testing_support::RecordingHost host;
  std::vector<std::string> logLines;
  engine::LogSink previousSink;
};

struct LayoutCase {
  const char* name;
  int wavesDone;
  std::vector<std::pair<int, const char*>> buttons;  // tag and label, in reading order
};

class MainMenuLayoutTest : public ZNMainMenuTest, public testing::WithParamInterface<LayoutCase> {};

// Every main button carries its label just left of it, inside the screen; no label overlaps
// another label or a button (the gear buttons themselves may mesh their teeth).
TEST_P(MainMenuLayoutTest, ShowsContinueOnlyWithASavedGameAndLabelsEveryButton) {
  const LayoutCase& c = GetParam();
  ZNMainMenu* menu = openMenu(Size(1024, 600), c.wavesDone);
  ASSERT_NE(menu, nullptr);
  const Rect screen(0, 0, 1024, 600);
  // Checked apart from the table loop below, which could only show that a listed button exists,
  // never that continue is absent for a new player.
  EXPECT_EQ(findButton(menu, ZNMainMenu::TAG_CONTINUE) != nullptr, c.wavesDone > 0);

  std::vector<Rect> buttons, labels;
  for (const auto& [tag, text] : c.buttons) {
    MenuItem* item = findButton(menu, tag);
    ASSERT_NE(item, nullptr) << text;
    LabelBMFont* l = label(menu, text);
    ASSERT_NE(l, nullptr) << text;
    const Rect b = screenRect(item);
    const Rect t = screenRect(l);
    EXPECT_LT(t.maxX(), b.minX()) << text << " stands left of its button";
    // Together with the check above, this leaves a gap of more than 0 and less than a fifth of the
    // button's width. For a button 100 wide starting at x = 500, the label must end between 480
    // and 500.
    EXPECT_GT(t.maxX(), b.minX() - 0.2f * b.size.width) << text << " is close to its button";
    EXPECT_NEAR(t.midY(), b.midY(), 1) << text;
    for (const Rect& r : {b, t}) {
      EXPECT_TRUE(r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= screen.maxX() && r.maxY() <= screen.maxY())
          << text << " lies inside the screen";
    }
    // Both lists grow together, so index i means the same row in each; the pair loops below rely
    // on that.
    buttons.push_back(b);
    labels.push_back(t);
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t j = 0; j < labels.size(); ++j) {
      if (i != j) {
        EXPECT_FALSE(labels[i].intersectsRect(labels[j])) << "labels " << i << " and " << j;
      }
      // Outside the i != j test on purpose, so a label is also checked against its own button.
      // Three rows give nine label and button pairs.
      EXPECT_FALSE(labels[i].intersectsRect(buttons[j])) << "label " << i << " and button " << j;
    }
  }
  // The new-game button is the big one without a saved game and gives way to continue with one.
  MenuItem* newGame = findButton(menu, ZNMainMenu::TAG_NEW_GAME);
  MenuItem* rate = findButton(menu, ZNMainMenu::TAG_RATE);
  // Compares the scale with that of the rate button instead of a fixed number: equal for a new
  // player, 0.8 of it once continue is shown.
  EXPECT_NEAR(newGame->getScale() / rate->getScale(), c.wavesDone > 0 ? 0.8f : 1.0f, 1e-4f);
  // Holds in both layouts: a NEW GAME label 40 high needs a RATE ME label of 36, give or take 0.5.
  // The loop above has already asserted that both labels exist.
  EXPECT_NEAR(screenRect(label(menu, "RATE ME")).size.height,
              0.9f * screenRect(label(menu, "NEW GAME")).size.height, 0.5f);
}

// The last argument names the tests after the rows. GoogleTest accepts only letters, digits and
// underscores there and needs the names to be unique, so a new row must follow suit.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MainMenuLayoutTest,
    testing::Values(LayoutCase{"newPlayer", 0, {{0, "NEW GAME"}, {7, "RATE ME"}}},
                    LayoutCase{"savedGame", 1, {{9, "CONTINUE"}, {0, "NEW GAME"}, {7, "RATE ME"}}}),
    [](const testing::TestParamInfo<LayoutCase>& p) { return p.param.name; });

struct ScreenCase {
  const char* name;
  Size screen;
  int banner;
};

class MainMenuBackgroundTest : public ZNMainMenuTest, public testing::WithParamInterface<ScreenCase> {};

// The background covers the whole screen, banner strip included, on screens wider and narrower
// than the picture, and fits it exactly along one side.
TEST_P(MainMenuBackgroundTest, CoversTheScreenWhateverItsShape) {
  const ScreenCase& c = GetParam();
  // Reported before the menu opens, so the layout is worked out with the strip already taken off.
  // In the 800x480 row a banner of 75 leaves a visible height of 405, while the background is
  // still measured against the full 480.
  services::on_banner_laid_out(c.banner);
  ZNMainMenu* menu = openMenu(c.screen);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(ZNAppSettings::instance()->visibleSize.height, c.screen.height - static_cast<float>(c.banner));
  auto* background = dynamic_cast<engine::Sprite*>(menu->getChildren()[0].get());
  ASSERT_NE(background, nullptr);
  ASSERT_NE(background->getTexture(), nullptr);
  EXPECT_EQ(background->getTexture()->path(), "main_menu/main_menu_back.jpg");
  const Rect r = screenRect(background);
  EXPECT_LE(r.minX(), 0.5f);
  EXPECT_LE(r.minY(), 0.5f);
  EXPECT_GE(r.maxX(), c.screen.width - 0.5f);
  EXPECT_GE(r.maxY(), c.screen.height - 0.5f);
  // Covering without waste means scaling by the larger of the two side ratios. A 1000x500 picture
  // on 800x480 has ratios 0.8 and 0.96; scaled by 0.96 it is 960x480, so the height fits and the
  // width spills over. A picture scaled up further would pass the four edge checks but fail here.
  const bool fitsOneSide = std::abs(r.size.width - c.screen.width) < 1 || std::abs(r.size.height - c.screen.height) < 1;
  EXPECT_TRUE(fitsOneSide) << "scaled no more than needed";
}

INSTANTIATE_TEST_SUITE_P(Screens, MainMenuBackgroundTest,
                         testing::Values(ScreenCase{"wide2048x1000", Size(2048, 1000), 0},
                                         ScreenCase{"usual1024x600", Size(1024, 600), 0},
                                         ScreenCase{"tablet1024x768", Size(1024, 768), 0},
                                         ScreenCase{"banner800x480", Size(800, 480), 75}),
                         [](const testing::TestParamInfo<ScreenCase>& p) { return p.param.name; });

struct ActionCase {
  const char* name;
  int tag;
  const char* hostCall;
  std::string firstArg;  // empty: the call has no arguments
};

class MainMenuActionTest : public ZNMainMenuTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(MainMenuActionTest, EachButtonAsksThePlatformForOneThing) {
  const ActionCase& c = GetParam();
  ASSERT_NE(openMenu(), nullptr);
  // Drops whatever was recorded while the game started and the menu was built, so the count of one
  // below belongs to the press.
  host.clearCalls();
  press(c.tag);
  ASSERT_EQ(host.calls().size(), 1u) << c.name;
  EXPECT_EQ(host.calls()[0].name, c.hostCall);
  if (!c.firstArg.empty()) {
    ASSERT_FALSE(host.calls()[0].args.empty());
    EXPECT_EQ(host.calls()[0].args[0], c.firstArg);
  }
  // Gives a scene change, had the button wrongly asked for one, a frame to take effect before the
  // menu is looked for.
  frame();
  EXPECT_NE(runningMenu(), nullptr) << "the menu stays";
}

// The layer hands Facebook shares to the host's one posting call.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MainMenuActionTest,
    testing::Values(ActionCase{"rate", 7, "rate_me", ""},
                    ActionCase{"achievements", 3, "show_achievements", ""},
                    ActionCase{"leaderboard", 4, "show_leaderboard", "gearfall.leaderboard.best_score"},
                    ActionCase{"twitter", 5, "post_twitter", ZNMainMenu::SHARE_TEXT},
                    ActionCase{"facebook", 6, "post_twitter", ZNMainMenu::SHARE_TEXT}),
    [](const testing::TestParamInfo<ActionCase>& p) { return p.param.name; });

struct StartCase {
  const char* name;
  int tag;
  int wavesAfter;  // of the two waves saved before
};

class MainMenuStartTest : public ZNMainMenuTest, public testing::WithParamInterface<StartCase> {};

// Both rows start from two saved waves, so the level number afterwards tells the buttons apart: 0
// after new game, 2 after continue. The rest of the checks are the same for both.
TEST_P(MainMenuStartTest, NewGameWipesTheSavedGameAndContinueKeepsItBothOpenALevel) {
  const StartCase& c = GetParam();
  ASSERT_NE(openMenu(Size(1024, 600), 2), nullptr);
  press(c.tag);
  EXPECT_EQ(ZNPlayerInfo::instance()->getCurrentLevel(), c.wavesAfter);
  ASSERT_NE(ZNLevel::_instance, nullptr);
  EXPECT_EQ(runningMenu(), nullptr);
  EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildren()[0].get(), ZNLevel::_instance);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainMenuStartTest,
                         testing::Values(StartCase{"newGame", 0, 0}, StartCase{"continue", 9, 2}),
                         [](const testing::TestParamInfo<StartCase>& p) { return p.param.name; });

// The answer is the number handed back to the dialog: 1 agrees, while 0 and 2 both quit.
struct BackKeyCase {
  const char* name;
  int answer;
  bool exits;
};

class MainMenuBackKeyTest : public ZNMainMenuTest, public testing::WithParamInterface<BackKeyCase> {};

// On a fresh install the back key asks for a rating; agreeing opens the store page and the next
// back key quits without asking; any other answer quits.
TEST_P(MainMenuBackKeyTest, AsksForARatingUntilThePlayerAgreedOnce) {
  const BackKeyCase& c = GetParam();
  ASSERT_NE(openMenu(), nullptr);
  host.clearCalls();
  send(engine::InputEvent::Type::BackKey);
  ASSERT_EQ(host.countOf("show_dialog_yes_no"), 1);
  const std::vector<std::string> texts = host.callsNamed("show_dialog_yes_no")[0].args;
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Please, vote for the game in Google Play Store. Your opinion is very important for us!",
                       "Exit", "Ok, don't ask me again", "No, thanks", ""}));
  EXPECT_FALSE(Director::getInstance()->hasEnded()) << "it waits for the answer";

  host.answerDialog(c.answer);
  EXPECT_EQ(Director::getInstance()->hasEnded(), c.exits);
  // The outcomes exclude each other: either the game ends unrated with no store call, or it runs
  // on, marked as rated, after one rate_me call.
  EXPECT_EQ(ZNPlayerInfo::instance()->isGameRated(), !c.exits);
  EXPECT_EQ(host.countOf("rate_me"), c.exits ? 0 : 1);
  // After quitting there is no running game left to send a second back key to.
  if (c.exits) return;

  send(engine::InputEvent::Type::BackKey);
  EXPECT_TRUE(Director::getInstance()->hasEnded());
  // The recorded calls were not cleared after the first key, so a total of one proves that the
  // second key asked nothing.
  EXPECT_EQ(host.countOf("show_dialog_yes_no"), 1) << "no second question";
}

INSTANTIATE_TEST_SUITE_P(Answers, MainMenuBackKeyTest,
                         testing::Values(BackKeyCase{"agrees", 1, false}, BackKeyCase{"declines", 0, true},
                                         BackKeyCase{"thirdChoice", 2, true}),
                         [](const testing::TestParamInfo<BackKeyCase>& p) { return p.param.name; });

TEST_F(ZNMainMenuTest, PlaysTheMenuMusic) {
  ASSERT_NE(openMenu(), nullptr);
  EXPECT_EQ(ZNSoundManager::instance()->getCurrentMusic(), ZNSoundManager::MUSIC_MAIN);
  EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

struct ApologyCase {
  const char* name;
  const char* model;
  int boxesOverTwoMenus;
};

class MainMenuApologyTest : public ZNMainMenuTest, public testing::WithParamInterface<ApologyCase> {};

TEST_P(MainMenuApologyTest, TheSilentPhoneGetsTheApologyOnce) {
  const ApologyCase& c = GetParam();
  // Must come before openMenu, since the first menu already decides whether to apologise.
  host.setDeviceModel(c.model);
  ASSERT_NE(openMenu(), nullptr);
  // A second menu in the same run shows that the apology is remembered; if it were not, the first
  // row would count two lines.
  Director::getInstance()->replaceScene(ZNMainMenu::scene());
  frame();
  EXPECT_EQ(linesContaining("Sound disabled"), c.boxesOverTwoMenus);
  // The flag starts out true and is cleared by showing the message, so it ends false in the row
  // with one box and stays true in the row with none.
  EXPECT_EQ(ZNPlayerInfo::instance()->needShowExcuseMessage(), c.boxesOverTwoMenus == 0);
}

INSTANTIATE_TEST_SUITE_P(Models, MainMenuApologyTest,
                         testing::Values(ApologyCase{"galaxyS2", "GT-I9100", 1},
                                         ApologyCase{"otherPhone", "GT-I9300", 0}),
                         [](const testing::TestParamInfo<ApologyCase>& p) { return p.param.name; });

}  // namespace
