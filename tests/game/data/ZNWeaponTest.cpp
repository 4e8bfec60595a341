// The weapon stats read from balance documents: the shipped tiers, missing tiers, truncated star
// counts, and broken numbers that must not reach the moon (no level runs here, so the moon factor
// is that of moon tier 0).

#include "data/ZNExternalSettings.h"
#include "data/ZNMeteor.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The weapons and the settings are singletons shared by all tests in the program, so each test
// must hand them back in a neutral state.
class WeaponStatsTest : public testing::Test {
 protected:
  void TearDown() override {
    // The sink set by captureLog() holds this fixture's address. It has to go before the fixture
    // does, or a later log line would write into a destroyed object.
    engine::setLogSink(nullptr);
    for (ZNWeapon* weapon : std::vector<ZNWeapon*>{ZNStar::instance(), ZNRay::instance(), ZNMeteor::instance()}) {
      weapon->setTier(0);
    }
    // Makes the next test load its own balance document and not find the values of this one.
    ZNExternalSettings::releaseInstance();
  }

  void load(const std::string& text) {
    // Standard output is captured and thrown away, which keeps whatever loading prints out of the
    // test report.
    testing::internal::CaptureStdout();
    ZNExternalSettings::instance()->initWithDocument(text);
    testing::internal::GetCapturedStdout();
  }

  void captureLog() {
    // Lines add up in logged until a test clears it, and the sink stays in place until it is
    // replaced or removed.
    engine::setLogSink([this](const std::string& line) { logged.push_back(line); });
  }
  bool loggedLineWith(const std::string& part) const {
    for (const std::string& line : logged) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> logged;
};

TEST_F(WeaponStatsTest, EachTierAnswersItsOwnShippedValues) {
  testing::internal::CaptureStdout();
  ASSERT_TRUE(ZNExternalSettings::instance()->init());
  testing::internal::GetCapturedStdout();
  const std::vector<float> rayDamage = {0.07f, 0.11f, 0.15f, 0.18f, 0.21f, 0.23f};
  const std::vector<float> meteorDamage = {1.5f, 2.0f, 2.0f, 2.5f, 2.5f, 3.0f};
  for (int tier = 0; tier < ZNWeapon::TIER_COUNT; ++tier) {
    ZNStar::instance()->setTier(tier);
    ZNRay::instance()->setTier(tier);
    ZNMeteor::instance()->setTier(tier);
    // The star count grows with the tier, from 1 at tier 0 to 6 at tier 5, while the star's damage
    // and reload time stay the same for all tiers.
    EXPECT_EQ(ZNStar::instance()->starsNum(), tier + 1) << tier;
    EXPECT_FLOAT_EQ(ZNStar::instance()->damage(), 0.5f) << tier;
    EXPECT_FLOAT_EQ(ZNStar::instance()->reloadDuration(), 0.75f) << tier;
    EXPECT_FLOAT_EQ(ZNRay::instance()->damage(), rayDamage[tier]) << tier;
    EXPECT_FLOAT_EQ(ZNRay::instance()->damageInterval(), 0.1f) << tier;
    EXPECT_FLOAT_EQ(ZNMeteor::instance()->damage(), meteorDamage[tier]) << tier;
    EXPECT_FLOAT_EQ(ZNMeteor::instance()->lightDuration(), 1.0f) << tier;
  }
  EXPECT_FLOAT_EQ(ZNRay::instance()->damageWeakenKoef(), 0.2f);
}

TEST_F(WeaponStatsTest, ATierMissingFromTheDataAnswersZeroAndTheStarCountIsTruncated) {
  // Only weapon 0 with tier 0 is described. That covers two kinds of gap: another tier of a known
  // weapon, and weapons that do not appear at all.
  load(R"(<weapons><weapon id="0"><tier id="0" starsNum="2.9" speed="0.4" reloadTime="0.75" damage="0.5"/>
          </weapon></weapons><moon><tier id="0" damageKoef="1"/></moon>)");
  // 2.9 becomes 2, not 3: the fraction is cut off.
  EXPECT_EQ(ZNStar::instance()->starsNum(), 2);
  ZNStar::instance()->setTier(3);
  EXPECT_EQ(ZNStar::instance()->starsNum(), 0);
  EXPECT_EQ(ZNStar::instance()->reloadDuration(), 0);
  EXPECT_EQ(ZNStar::instance()->damage(), 0);
  EXPECT_EQ(ZNStar::instance()->speed(), 0);
  EXPECT_EQ(ZNMeteor::instance()->reloadDuration(), 0);
}

// "1e39" is beyond a float and reads as infinity.
TEST_F(WeaponStatsTest, BrokenNumbersGiveTheShippedValueWithALogLine) {
  struct Case {
    const char* value;
  };
  // Three values that are not finite as floats, then a negative one and a finite one that is far
  // too large, so a check for finite numbers alone would not be enough.
  const std::vector<Case> cases = {{"nan"}, {"inf"}, {"1e39"}, {"-1"}, {"1e9"}};
  // Each case uses a tier of its own, 0 to 4, because a fault is logged once per weapon, tier and
  // attribute. Reusing a tier would leave later cases without their log line.
  int tier = 0;
  for (const Case& c : cases) {
    const std::string v = c.value;
    load(R"(<weapons>
              <weapon id="0"><tier id=")" + std::to_string(tier) + R"(" starsNum=")" + v + R"(" speed=")" + v +
         R"(" reloadTime=")" + v + R"(" damage=")" + v + R"("/></weapon>
              <weapon id="1"><tier id=")" + std::to_string(tier) + R"(" damageInterval=")" + v + R"(" damage=")" + v +
         R"(" reloadTime=")" + v + R"("/></weapon>
              <weapon id="2"><tier id=")" + std::to_string(tier) + R"(" prepareTime=")" + v + R"(" reloadTime=")" + v +
         R"("/></weapon>
            </weapons>
            <moon><tier id="0" damageKoef=")" + v + R"("/></moon>)");
    for (ZNWeapon* weapon : std::vector<ZNWeapon*>{ZNStar::instance(), ZNRay::instance(), ZNMeteor::instance()}) {
      weapon->setTier(tier);
    }
    // Set after loading and choosing the tier, so the lines collected belong to the stat calls
    // below.
    captureLog();
    EXPECT_EQ(ZNStar::instance()->starsNum(), tier + 1) << v;
    EXPECT_FLOAT_EQ(ZNStar::instance()->speed(), 0.4f) << v;
    EXPECT_FLOAT_EQ(ZNStar::instance()->reloadDuration(), 0.75f) << v;
    // The damage also depends on the moon factor, which is broken in this document too, so 0.5
    // needs the shipped value for both.
    EXPECT_FLOAT_EQ(ZNStar::instance()->damage(), 0.5f) << v;
    EXPECT_FLOAT_EQ(ZNRay::instance()->damageInterval(), 0.1f) << v;
    EXPECT_FLOAT_EQ(ZNRay::instance()->reloadDuration(), 0.3f) << v;
    EXPECT_FLOAT_EQ(ZNMeteor::instance()->lightDuration(), 1.0f) << v;
    EXPECT_FLOAT_EQ(ZNMeteor::instance()->reloadDuration(), 1.5f) << v;
    // Each weapon, tier and attribute is reported once, the first time it is asked for.
    EXPECT_TRUE(loggedLineWith("ZNStar: reloadTime of tier " + std::to_string(tier))) << v;
    EXPECT_TRUE(loggedLineWith("ZNMeteor: prepareTime of tier " + std::to_string(tier))) << v;
    // Emptied before asking again, so that a repeated report could not hide among the earlier
    // lines.
    logged.clear();
    EXPECT_FLOAT_EQ(ZNStar::instance()->reloadDuration(), 0.75f);
    EXPECT_FALSE(loggedLineWith("reloadTime")) << "reported again";
    engine::setLogSink(nullptr);
    ++tier;
  }
}

TEST_F(WeaponStatsTest, ATierOutsideTheTableBecomesTheNearestOne) {
  // The sink must be in place before setTier(), since that call itself reports the bad tier.
  captureLog();
  ZNStar::instance()->setTier(9);
  EXPECT_EQ(ZNStar::instance()->getTier(), ZNWeapon::TIER_5);
  // Below the table the nearest tier is 0, just as 9 above it became 5, so a tier used later as an
  // index stays within the table.
  ZNRay::instance()->setTier(-2);
  EXPECT_EQ(ZNRay::instance()->getTier(), ZNWeapon::TIER_0);
  EXPECT_TRUE(loggedLineWith("ZNStar: tier 9 does not exist"));
}

}  // namespace
