/*
 * Checks a headless DesktopHost, mostly through the free functions of the services layer: a
 * request goes from the layer to the installed host and comes back as a log line, an observer's
 * answer or a stored value. The fixture installs the host after the base set-up has captured the
 * log and initialised the layer, so the tests start with a live host and the tables in place. The
 * mailto tests need no host instance, because the link builders are static.
 */
#include "DesktopHost.h"
#include "ServicesFixture.h"

namespace services = vq::game_services;

namespace {

TEST(DesktopHostMailto, PercentEncodesEverythingButUnreservedCharacters) {
  // Encoding works byte by byte: the ü is two bytes in UTF-8 and so gives two escapes, %C3%BC. A
  // space becomes %20, and a literal plus is escaped to %2B.
  const std::pair<std::string, std::string> cases[] = {
      {"Gearfall-Siege_1.0~", "Gearfall-Siege_1.0~"},
      {"my score: 100 & more", "my%20score%3A%20100%20%26%20more"},
      {"a+b=c?d#e/f%", "a%2Bb%3Dc%3Fd%23e%2Ff%25"},
      {"Müde", "M%C3%BCde"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) {
    EXPECT_EQ(DesktopHost::percentEncode(text), encoded) << text;
  }
}

TEST(DesktopHostMailto, BuildsALinkWithEncodedSubjectAndBody) {
  EXPECT_EQ(DesktopHost::mailtoLink({}, "Gearfall Siege", "I reached wave 12!\nTry it."),
            "mailto:?subject=Gearfall%20Siege&body=I%20reached%20wave%2012%21%0D%0ATry%20it.");
  // The line break is already CRLF here and stays a single %0D%0A, while the bare \n above was
  // widened to one. The comma between recipients and the @ inside them stay literal.
  EXPECT_EQ(DesktopHost::mailtoLink({"a@b.org", "c d@e.org"}, "s&t", "x\r\ny"),
            "mailto:a@b.org,c%20d@e.org?subject=s%26t&body=x%0D%0Ay");
}

class DesktopHostTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    services::set_host(&host);
  }

  DesktopHost host{true};
};

class Answer : public services::ui_dialog_observer {
 public:
  void ui_on_yes_no_dialog(unsigned, int value) override { answers.push_back(value); }
  std::vector<int> answers;
};

TEST_F(DesktopHostTest, HeadlessDialogsAnswerTheDefaultAtOnce) {
  Answer menu;
  ASSERT_TRUE(services::open_yes_no_dialog(1, &menu, "Rate us?", "Exit", "Ok", "No", ""));
  EXPECT_EQ(menu.answers, std::vector<int>{0});
  EXPECT_TRUE(logged("dialog \"Exit\": Rate us? [Ok | No | ] answered 0 (headless)"));

  host.setDefaultDialogAnswer(1);
  ASSERT_TRUE(services::open_yes_no_dialog(1, &menu, "Rate us?", "Exit", "Ok", "No", ""));
  EXPECT_EQ(menu.answers, (std::vector<int>{0, 1}));
}

TEST_F(DesktopHostTest, SubmissionsAreConfirmedAtOnceAndMakeTheLocalLeaderboard) {
  services::submit_score(0, 1234);
  services::report_achievement(3, 100.0f);
  services::report_achievement(7, 50.0f);
  // The "r" key holds the confirmed score, so it is filled only because the host confirms during
  // the submit call.
  EXPECT_EQ(store().getIntegerForKey("sqmolr0"), 1234);
  EXPECT_FLOAT_EQ(store().getFloatForKey("qmolr3"), 100.0f);
  clearLog();

  services::show_leaderboard(0);
  services::show_achievements();
  // Achievement 7 stands at 50 percent and is not counted as won, so just number 3 is listed.
  EXPECT_EQ(logLines(), (std::vector<std::string>{
                            "Leaderboard (headless): Best score: 1234",
                            "Achievements (headless): Won 1 of 20:\n" + achievementId(3)}));
}

TEST_F(DesktopHostTest, NoAchievementsWonSaysSo) {
  services::show_achievements();
  EXPECT_TRUE(logged("Achievements (headless): No achievements won yet."));
}

TEST_F(DesktopHostTest, TheBannerStripIsWhatTheFlagAskedFor) {
  host.setScreenSize(480, 800);  // would be estimated at 75
  EXPECT_EQ(services::get_banner_height(), 0);
  host.setBannerHeight(50);
  EXPECT_EQ(services::get_banner_height(), 50);

  DesktopHost fresh(true);  // a later run without the flag clears what the last one stored
  services::set_host(&fresh);
  EXPECT_EQ(services::get_banner_height(), 0);
}

TEST_F(DesktopHostTest, IsADesktopAndSharesNothingWhenHeadless) {
  EXPECT_EQ(host.get_device_model(), "desktop");
  EXPECT_FALSE(services::is_galaxy_s2());
  services::share_game_score_twitter("I scored 99");
  services::on_rate_me_pressed();
  services::email_info mail;
  mail.subject = "Hi there";
  mail.body = "Score 5";
  services::send_email(mail);
  EXPECT_TRUE(logged("share (headless, clipboard untouched): I scored 99 "
                     "https://store.example/gearfall"));
  // logLines() returns a reference, so both calls give iterators into the same vector.
  EXPECT_EQ(std::count_if(logLines().begin(), logLines().end(),
                          [](const std::string& line) {
                            return line.rfind("store page (headless, not opened): https://", 0) == 0;
                          }),
            1);
  EXPECT_TRUE(
      logged("e-mail (headless, not opened): mailto:?subject=Hi%20there&body=Score%205"));
}

TEST_F(DesktopHostTest, DetachesItselfWhenDestroyed) {
  {
    DesktopHost shortLived(true);
    services::set_host(&shortLived);
  }
  // The layer keeps a plain pointer to the host, so the destructor has to clear it or later calls
  // would reach a dead object.
  EXPECT_EQ(services::get_host(), nullptr);
}

}  // namespace
