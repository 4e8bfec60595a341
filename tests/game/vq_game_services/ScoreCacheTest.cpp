/*
 * Tests how scores and achievement percentages are stored, sent and confirmed. Each id has two
 * stored values: the best one made ("sqmol", "qmol") and the best one the service has confirmed
 * ("sqmolr", "qmolr"). A submission first raises the stored best, then goes to the host, and the
 * confirmed value follows only when a confirmation comes back. While the confirmed value lags
 * behind, a later submission or a sign-in sends the best again; once they match, nothing is sent.
 * Tests steer this by letting the recording host confirm at once, confirm later or fail.
 */
#include "ServicesFixture.h"
#include "support/RecordingHost.h"

#include <cmath>

namespace services = vq::game_services;
using testing_support::RecordingHost;

namespace {

class ScoreCacheTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    services::set_host(&host);
    host.clearCalls();
  }

  // Returns the submitted scores as text in the order they were sent, and checks on the way that
  // each one went to the fixture's only leaderboard.
  std::vector<std::string> sentScores() const {
    std::vector<std::string> scores;
    for (const auto& call : host.callsNamed("submit_score")) {
      EXPECT_EQ(call.args[0], kLeaderboardId);
      scores.push_back(call.args[1]);
    }
    return scores;
  }

  RecordingHost host;
};

using Scores = std::vector<std::string>;

TEST_F(ScoreCacheTest, ANewBestIsStoredDurablySentAndConfirmed) {
  services::submit_score(0, 500);
  EXPECT_EQ(sentScores(), Scores{"500"});
  reloadStore();  // the value was flushed before the host saw it
  EXPECT_EQ(store().getIntegerForKey("sqmol0", -1), 500);
  // Sending is not confirming: the second key must stay absent until the host reports back.
  EXPECT_FALSE(store().hasKey("sqmolr0"));

  host.confirmAll();
  EXPECT_TRUE(logged("leaderboard score gearfall.best confirmed by score"));
  reloadStore();
  EXPECT_EQ(store().getIntegerForKey("sqmolr0", -1), 500);
  EXPECT_EQ(services::get_confirmed_score(0), 500);
}

TEST_F(ScoreCacheTest, ALowerOrEqualScoreAfterAConfirmedBestSendsNothing) {
  host.setConfirmAtOnce(true);
  services::submit_score(0, 500);
  host.clearCalls();
  clearLog();

  // An equal score counts as already reached, which is why the message says ">= 500" for a
  // repeated 500.
  services::submit_score(0, 500);
  services::submit_score(0, 20);
  EXPECT_EQ(sentScores(), Scores{});
  EXPECT_TRUE(logged("leaderboard gearfall.best already has score that is >= 500"));
  EXPECT_TRUE(logged("leaderboard gearfall.best already has score that is >= 20"));
  EXPECT_EQ(logLines().size(), 2u);
  EXPECT_EQ(store().getIntegerForKey("sqmol0"), 500);
}

TEST_F(ScoreCacheTest, ALowerScoreAfterAnUnconfirmedBestSendsTheBestAgain) {
  services::submit_score(0, 500);
  host.failAll();
  clearLog();

  services::submit_score(0, 300);
  // The retry carries the stored best and not the score just made: submitting 300 sends 500 a
  // second time.
  EXPECT_EQ(sentScores(), (Scores{"500", "500"}));
  EXPECT_EQ(logLines(), (std::vector<std::string>{
                            "leaderboard gearfall.best already has score that is >= 300",
                            "score gearfall.best was not submitted, will retry submit it again"}));
  EXPECT_EQ(store().getIntegerForKey("sqmol0"), 500);

  host.confirmAll();
  EXPECT_EQ(store().getIntegerForKey("sqmolr0"), 500);
}

TEST_F(ScoreCacheTest, AHigherScoreReplacesAnUnconfirmedOne) {
  services::submit_score(0, 500);
  services::submit_score(0, 800);
  EXPECT_EQ(sentScores(), (Scores{"500", "800"}));
  // The first 500 is still unconfirmed, but 800 goes out as a new best and makes a retry of the
  // old value pointless.
  EXPECT_FALSE(logged("score gearfall.best was not submitted, will retry submit it again"));
  EXPECT_EQ(store().getIntegerForKey("sqmol0"), 800);
}

TEST_F(ScoreCacheTest, ConfirmationsKeepTheBestAndIgnoreUnknownIds) {
  services::submit_score(0, 500);
  services::submit_score(0, 800);
  // The service answers the later submission first.
  services::on_score_submitted(kLeaderboardId, 800);
  // A late confirmation of 500 must not lower the confirmed 800, or the best would look
  // unconfirmed and be sent again.
  services::on_score_submitted(kLeaderboardId, 500);
  services::on_score_submitted("someone.elses.board", 9000);
  EXPECT_EQ(store().getIntegerForKey("sqmolr0"), 800);
  EXPECT_FALSE(logged("leaderboard score someone.elses.board confirmed by score"));

  host.clearCalls();
  services::submit_score(0, 100);
  // Best and confirmed are both 800, so the lower score triggers no retry. This would fail had the
  // late 500 been kept.
  EXPECT_EQ(sentScores(), Scores{});
}

TEST_F(ScoreCacheTest, SigningInSendsOnlyWhatWasNotConfirmed) {
  host.setConfirmAtOnce(true);
  services::submit_score(0, 400);
  services::report_achievement(3, 100.0f);
  // From here on nothing is confirmed, so achievements 5 and 7 stay open while the score of 400
  // and achievement 3 are settled.
  host.setConfirmAtOnce(false);
  services::report_achievement(5, 100.0f);
  services::report_achievement(7, 40.0f);
  host.failAll();
  host.clearCalls();

  services::on_signed_in();
  EXPECT_EQ(sentScores(), Scores{});
  ASSERT_EQ(host.countOf("report_achievement"), 2);
  const auto reports = host.callsNamed("report_achievement");
  // The last argument tells a new result from a repeat, and "false" marks these as repeats.
  // Partial progress such as 40 percent is sent again just like a finished achievement.
  EXPECT_EQ(reports[0].args, (std::vector<std::string>{achievementId(5), "100", "false"}));
  EXPECT_EQ(reports[1].args, (std::vector<std::string>{achievementId(7), "40", "false"}));

  services::submit_score(0, 900);
  host.failAll();
  host.clearCalls();
  services::on_signed_in();
  EXPECT_EQ(sentScores(), Scores{"900"});
}

TEST_F(ScoreCacheTest, ScoresMadeWithoutAHostAreSentWhenThePlayerSignsIn) {
  services::set_host(nullptr);
  // Without a host the score is still stored, and that stored value is what signing in later
  // sends.
  services::submit_score(0, 250);
  EXPECT_EQ(store().getIntegerForKey("sqmol0"), 250);

  services::set_host(&host);
  host.setConfirmAtOnce(true);
  services::on_signed_in();
  EXPECT_EQ(sentScores(), Scores{"250"});
  EXPECT_EQ(store().getIntegerForKey("sqmolr0"), 250);
}

TEST_F(ScoreCacheTest, AnUnknownLeaderboardIsLeftAlone) {
  // The table holds only id 0, so 1 is the first id past its end and -1 lies before its start.
  // Neither may touch the host, the store or the log.
  services::submit_score(1, 500);
  services::submit_score(-1, 500);
  EXPECT_EQ(host.calls().size(), 0u);
  EXPECT_FALSE(store().hasKey("sqmol1"));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ScoreCacheTest, AHugeScoreIsCappedInsteadOfWrappingNegative) {
  // The store keeps signed integers. Wrapped to 32 bits, 4000000000 would turn into -294967296 and
  // rank below any real score, so it is capped at 2147483647.
  services::submit_score(0, 4000000000u);
  EXPECT_EQ(sentScores(), Scores{"2147483647"});
}

class AchievementCacheTest : public ScoreCacheTest {
 protected:
  std::vector<std::string> lastReport() const {
    const auto reports = host.callsNamed("report_achievement");
    // Calling back() on an empty vector is undefined, so an empty list stands for "nothing was
    // reported".
    return reports.empty() ? std::vector<std::string>{} : reports.back().args;
  }
};

TEST_F(AchievementCacheTest, ANewPercentageIsStoredSentAsNewAndConfirmed) {
  services::report_achievement(4, 100.0f);
  EXPECT_EQ(lastReport(), (std::vector<std::string>{achievementId(4), "100", "true"}));
  reloadStore();
  EXPECT_FLOAT_EQ(store().getFloatForKey("qmol4", -1.0f), 100.0f);

  host.confirmAll();
  EXPECT_TRUE(logged("achievement report gearfall.ach.4 confirmed by score"));
  reloadStore();
  EXPECT_FLOAT_EQ(store().getFloatForKey("qmolr4", -1.0f), 100.0f);
}

TEST_F(AchievementCacheTest, AConfirmedAchievementIsNotReportedTwice) {
  host.setConfirmAtOnce(true);
  services::report_achievement(0, 100.0f);
  host.clearCalls();
  clearLog();

  services::report_achievement(0, 100.0f);
  EXPECT_EQ(host.countOf("report_achievement"), 0);
  EXPECT_EQ(logLines(), std::vector<std::string>{
                            "achievment gearfall.ach.0 already has percent that is >= 100.000000"});
}

TEST_F(AchievementCacheTest, AnUnconfirmedAchievementIsRetriedAtTheNextReport) {
  services::report_achievement(2, 60.0f);
  host.failAll();
  clearLog();

  // The fraction is dropped before the comparison, so 25.5 is logged as 25.000000. The retry then
  // sends the stored 60, marked as not new.
  services::report_achievement(2, 25.5f);
  EXPECT_EQ(lastReport(), (std::vector<std::string>{achievementId(2), "60", "false"}));
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{
                "achievment gearfall.ach.2 already has percent that is >= 25.000000",
                "achievment gearfall.ach.2 was not reported, will retry report it again"}));
  EXPECT_FLOAT_EQ(store().getFloatForKey("qmol2"), 60.0f);

  services::report_achievement(2, 100.0f);
  EXPECT_EQ(lastReport(), (std::vector<std::string>{achievementId(2), "100", "true"}));
}

// The host takes whole percents and confirms what it took.
TEST_F(AchievementCacheTest, AFractionalPercentageOnceConfirmedIsNotSentAgain) {
  host.setConfirmAtOnce(true);
  // 33.7 is cut to 33 before it is stored. If the fraction were kept, the confirmed 33 would stay
  // below it and each further report or sign-in would send it again.
  services::report_achievement(5, 33.7f);
  EXPECT_EQ(lastReport(), (std::vector<std::string>{achievementId(5), "33", "true"}));
  EXPECT_EQ(services::get_reported_percent(5), services::get_confirmed_percent(5));
  host.clearCalls();

  for (int report = 0; report < 3; ++report) services::report_achievement(5, 33.7f);
  EXPECT_EQ(host.countOf("report_achievement"), 0);
  services::on_signed_in();
  EXPECT_EQ(host.countOf("report_achievement"), 0);

  // 34.2 becomes 34, which is above 33 and therefore counts as new progress.
  services::report_achievement(5, 34.2f);
  EXPECT_EQ(lastReport(), (std::vector<std::string>{achievementId(5), "34", "true"}));
}

TEST_F(AchievementCacheTest, PercentagesOutsideTheRangeAreTamed) {
  services::report_achievement(9, 250.0f);
  EXPECT_EQ(lastReport(), (std::vector<std::string>{achievementId(9), "100", "true"}));
  host.clearCalls();
  // Comparisons with NaN are false, so limiting the value to a range cannot be relied on to catch
  // it. It has to be refused before anything is stored or sent.
  services::report_achievement(10, std::nanf(""));
  EXPECT_EQ(host.countOf("report_achievement"), 0);
  EXPECT_FALSE(store().hasKey("qmol10"));
  EXPECT_TRUE(logged("achievement gearfall.ach.10: percent is not a number, ignored"));
}

TEST_F(AchievementCacheTest, UnknownAchievementsAndIdsAreIgnored) {
  // The fixture registers achievements 0 to 19, so 20 is the first number past the table.
  services::report_achievement(20, 100.0f);
  services::on_achievement_reported("gearfall.ach.99", 100.0f);
  EXPECT_EQ(host.calls().size(), 0u);
  EXPECT_FALSE(store().hasKey("qmol20"));
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
