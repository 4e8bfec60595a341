/*
 * Checks what the settings singleton answers from a balance document: the shipped values, which
 * element wins when several match, and what is left of a damaged text. Tests load text through
 * initWith() or the shipped balance through init(), then read it through getters that answer 0 for
 * what they cannot find. The document lives in the singleton, so loading again replaces it and
 * TearDown() releases it. The last tests put a file in a search path and check that it replaces
 * the built-in document only when it parses.
 */
#include "data/BalanceDocument.h"
#include "data/ZNExternalSettings.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Parses `text` into a fresh singleton and answers what it printed.
std::string initWith(const std::string& text) {
  testing::internal::CaptureStdout();
  ZNExternalSettings::instance()->initWithDocument(text);
  return testing::internal::GetCapturedStdout();
}

class ZNExternalSettingsTest : public testing::Test {
 protected:
  void TearDown() override { ZNExternalSettings::releaseInstance(); }

  // Fetches the instance on each use, as releaseInstance() may have ended the previous one; the
  // call then creates a new one without a document.
  ZNExternalSettings* settings() { return ZNExternalSettings::instance(); }
};

class ShippedBalanceTest : public ZNExternalSettingsTest {
 protected:
  void SetUp() override {
    testing::internal::CaptureStdout();
    const bool parsed = settings()->init();
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(parsed);
    ASSERT_EQ(printed, "Parsing succeded\n");
  }
};

// A missing model, weapon, tier or attribute answers 0, so a caller cannot tell it from a stored
// 0. Here model 21, weapon 3 and tier 6 do not exist, and turret 0 has no rotationSpeed.
TEST_F(ShippedBalanceTest, AnswersTheDocumentedLookups) {
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(0, "hp"), 1.5f);
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(9, "damage"), 0.0f);  // the boss has no damage
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(21, "hp"), 0.0f);     // no such model
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(14, "afterSummonPause"), 0.0f);
  EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(1, 5, "damage"), 0.23f);
  EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(2, 6, "price"), 0.0f);
  EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(3, 0, "price"), 0.0f);
  EXPECT_FLOAT_EQ(settings()->getRayWeakenKoef(), 0.2f);
  EXPECT_FLOAT_EQ(settings()->getGravityParameter(), 0.3f);
  EXPECT_FLOAT_EQ(settings()->getEnemyHpScaleKoef(), 0.2f);
  EXPECT_FLOAT_EQ(settings()->getBaseParameter(2, "regenerateHpInterval"), 3.0f);
  EXPECT_FLOAT_EQ(settings()->getMoonParameter(1, "damageKoef"), 1.15f);
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(1, "launchTime"), 0.6f);
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(0, "rotationSpeed"), 0.0f);
  EXPECT_FLOAT_EQ(settings()->getWaveInterval(), 2.0f);
}

// XML allows blanks on both sides of the equals sign, so these values of model 11 must read like
// those written without them.
TEST_F(ShippedBalanceTest, ReadsAttributesWrittenWithBlanksAroundTheEqualsSign) {
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(11, "c1x"), 0.45f);
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(11, "c1y"), 0.3f);
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(11, "c2x"), 0.85f);
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(11, "c2y"), 0.8f);
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(11, "shotsInterval"), 0.5f);
}

// Each robot row as "attribute value" pairs; the whole row must read back.
struct RobotRow {
  int model;
  const char* attributes;
};

// The longer rows are several literals joined into one; the blank at the end of each piece keeps
// its last number apart from the next name.
const RobotRow kRobots[] = {
    {0, "speed 0.1 hp 1.5 damage 4.0 waitTime 0.05 moveTime 0.5 money 150 bonusPoints 0"},
    {1, "speed 0.05 hp 4.0 damage 8.0 shotDamage 1.0 moveTime 3.0 waitTime 0.1 shotInterval 0.2 "
        "shotDistance 0.75 shotsNum 3 money 400 bonusPoints 0"},
    {2, "speed 0.1 hp 0.2 damage 1.0 money 10 bonusPoints 0"},
    {3, "speed 0.1 hp 2.0 damage 4.0 waitTime 0.05 shotInterval 0.75 shotDistance 0.40 "
        "shotDamage 1.0 money 200 bonusPoints 0"},
    {4, "speed 0.15 hp 1.0 damage 4.0 money 100 bonusPoints 0"},
    {5, "speed 0.27 hp 0.2 damage 3.0 money 50 bonusPoints 0"},
    {6, "speed 0.12 hp 2.0 damage 3.0 shotDamage 0.5 shotInterval 0.2 shotDistance 0.4 money 200 "
        "bonusPoints 0"},
    {7, "speed 0.04 hp 13.0 damage 3.0 shotInterval 0.2 shotDistance 0.4 shotDamage 0.5 "
        "torpedoShotInterval 1.0 money 1000 bonusPoints 0"},
    {8, "hp 0.2 damage 3.0 money 50 bonusPoints 0"},
    {9, "hp 25.0 speed 0.1 distanceA 0.8 distanceB 0.5 shotsNum 3 shotsInterval 0.3 money 1500 "
        "bonusPoints 0"},
    {10, "hp 35.0 damage 3 startSpeed 0.05 speed 3 trajectoryRadius 0.1 trajectoryOffsetX 0.9 "
         "shotsInterval 1.0 shotsNum 3 summonsInterval 1.0 summonsNum 3 money 1500 bonusPoints 0"},
    {11, "hp 45.0 damage 3.0 moveSpeed 0.07 rotationSpeed 2.0 radius 0.075 c1x 0.45 c1y 0.3 "
         "c2x 0.85 c2y 0.8 shotsInterval 0.5 shotsNum 3 summonsInterval 0.1 summonsNum 6 "
         "money 1500 bonusPoints 0"},
    {12, "speed 0.15 hp 1.0 damage 2.0 money 10 bonusPoints 0"},
    {13, "speed 0.2 hp 2.0 damage 1.0 rotationSpeed 5 money 10 bonusPoints 0"},
    {14, "speed 0.03 hp 65.0 damage 100.0 distanceA 0.8 money 1500 standTime 0.5 "
         "currentSummonDelay 1.0 nSummons 3 commonSummonDelay 3 bonusPoints 0"},
    {15, "speed 0.075 hp 1.0 damage 3.0 flyingTime 2.0 money 50 bonusPoints 0"},
    {16, "speed 0.075 hp 2.0 damage 3.0 money 10 bonusPoints 0"},
    {17, "speed 0.075 hp 1.5 damage 3.0 money 150 dotTime 2.0 bonusPoints 0"},
    {18, "speed 0.03 hp 12.0 damage 15.0 money 1000 currentSummonDelay 1.0 nSummons 1 "
         "commonSummonDelay 3 distanceA 0.8 bonusPoints 0"},
    {19, "hp 55.0 damage 0.0 money 1500 startSpeed 0.05 speed 3 trajectoryRadius 0.1 "
         "trajectoryOffsetX 0.9 shotsInterval 1.0 shotsNum 3"},
    {20, "speed 0.3 hp 5.0 damage 5.0"},
};

TEST_F(ShippedBalanceTest, HoldsEveryRobotValue) {
  for (const RobotRow& row : kRobots) {
    std::istringstream pairs(row.attributes);
    std::string name;
    float value = 0.0f;
    // Takes a name and a number per round and stops when no further pair can be read: "speed 0.1
    // hp 1.5" looks up speed, then hp. A listed 0, such as that of bonusPoints, also matches a
    // missing attribute; the other values prove that theirs is there.
    while (pairs >> name >> value) {
      EXPECT_FLOAT_EQ(settings()->getEnemyParameter(row.model, name.c_str()), value)
          << "model " << row.model << " " << name;
    }
  }
}

TEST_F(ShippedBalanceTest, HoldsEveryWeaponTier) {
  // The arrays are indexed by tier, 0 to 5. Values that stay the same in every tier stand as plain
  // numbers below, and starsNum is tier + 1, so tier 5 expects 6. The prices hold for all three
  // weapons alike.
  const float rayDamage[] = {0.07f, 0.11f, 0.15f, 0.18f, 0.21f, 0.23f};
  const float meteorDamage[] = {1.5f, 2.0f, 2.0f, 2.5f, 2.5f, 3.0f};
  const float meteorsNum[] = {1, 1, 2, 2, 3, 3};
  const float price[] = {1, 1500, 4500, 12000, 25000, 40000};
  for (int tier = 0; tier < 6; ++tier) {
    SCOPED_TRACE("tier " + std::to_string(tier));
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(0, tier, "starsNum"), tier + 1.0f);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(0, tier, "damage"), 0.5f);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(0, tier, "speed"), 0.4f);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(0, tier, "reloadTime"), 0.75f);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(1, tier, "damage"), rayDamage[tier]);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(1, tier, "damageInterval"), 0.1f);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(1, tier, "lifeTime"), 1.0f);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(1, tier, "reloadTime"), 0.3f);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(2, tier, "meteorsNum"), meteorsNum[tier]);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(2, tier, "damage"), meteorDamage[tier]);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(2, tier, "reloadTime"), 1.5f);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(2, tier, "prepareTime"), 1.0f);
    for (int weapon = 0; weapon < 3; ++weapon) {
      EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(weapon, tier, "price"), price[tier]);
    }
  }
}

TEST_F(ShippedBalanceTest, HoldsTheBaseTurretAndMoonUpgrades) {
  // Base and moon have tiers 0 to 2 at the same prices; the base lookup of tier 3 after the loop
  // shows that reading past the last one gives 0.
  const float regenerate[] = {9, 6, 3};
  const float damageKoef[] = {1.0f, 1.15f, 1.3f};
  const float price[] = {1, 3000, 6000};
  for (int tier = 0; tier < 3; ++tier) {
    EXPECT_FLOAT_EQ(settings()->getBaseParameter(tier, "regenerateHpInterval"), regenerate[tier]);
    EXPECT_FLOAT_EQ(settings()->getBaseParameter(tier, "price"), price[tier]);
    EXPECT_FLOAT_EQ(settings()->getMoonParameter(tier, "damageKoef"), damageKoef[tier]);
    EXPECT_FLOAT_EQ(settings()->getMoonParameter(tier, "price"), price[tier]);
  }
  EXPECT_FLOAT_EQ(settings()->getBaseParameter(3, "price"), 0.0f);
  // Turrets have no tiers: the first argument is the id of the turret itself.
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(0, "damage"), 0.5f);
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(0, "shotInterval"), 2.0f);
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(0, "bulletSpeed"), 0.8f);
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(0, "price"), 3000.0f);
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(1, "damage"), 1.0f);
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(1, "shotInterval"), 2.0f);
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(1, "bulletSpeed"), 1.2f);
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(1, "rotationSpeed"), 8.0f);
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(1, "lifeTime"), 4.0f);
  EXPECT_FLOAT_EQ(settings()->getTurretParameter(1, "price"), 6000.0f);
}

// The text has several elements at the top level, which the parser accepts. Enemy 3 gets hp 1 and
// not 2, and moon tier 1 has no damageKoef although a later tier 1 says 2: duplicates are not
// merged.
TEST_F(ZNExternalSettingsTest, TakesTheFirstMatchInDocumentOrder) {
  initWith(R"(<gravity speed="0.5"/><gravity speed="0.9"/>
              <enemies><enemy id="3" hp="1"/><enemy id="3" hp="2" speed="7"/></enemies>
              <enemies hpScaleKoef="0.4"><enemy id="4" hp="3"/></enemies>
              <moon><tier id="1" price="10"/><tier id="1" price="20" damageKoef="2"/></moon>)");
  EXPECT_FLOAT_EQ(settings()->getGravityParameter(), 0.5f);
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(3, "hp"), 1.0f);
  // The first element with the id decides even when it lacks the attribute.
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(3, "speed"), 0.0f);
  EXPECT_FLOAT_EQ(settings()->getMoonParameter(1, "damageKoef"), 0.0f);
  // Only the first `enemies` element is searched.
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(4, "hp"), 0.0f);
  EXPECT_FLOAT_EQ(settings()->getEnemyHpScaleKoef(), 0.0f);
}

// Weapon and tier must match together. The search for tier 4 of weapon 1 passes the first weapon,
// which has only tier 0, then weapon 2, whose 9 belongs to another id, and finds 5 in the third.
// Tier 0 gives 1 and not 2, because the first hit ends the search. getRayWeakenKoef() takes the
// first weapon with id 1, so it answers 0.3 and not 0.8.
TEST_F(ZNExternalSettingsTest, WeaponSearchGoesOnPastAWeaponLackingTheTier) {
  initWith(R"(<weapons>
                <weapon id="1" damageWeakenKoef="0.3"><tier id="0" damage="1"/></weapon>
                <weapon id="2"><tier id="4" damage="9"/></weapon>
                <weapon id="1" damageWeakenKoef="0.8"><tier id="4" damage="5"/><tier id="0" damage="2"/></weapon>
              </weapons>)");
  EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(1, 0, "damage"), 1.0f);
  EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(1, 4, "damage"), 5.0f);
  EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(1, 4, "price"), 0.0f);
  EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(1, 5, "damage"), 0.0f);
  EXPECT_FLOAT_EQ(settings()->getRayWeakenKoef(), 0.3f);
}

TEST_F(ZNExternalSettingsTest, AnswersZeroBeforeInitAndAfterRelease) {
  // Before the first parse there is no document at all, and the lookups must answer as if it were
  // empty.
  EXPECT_EQ(settings()->getXmlDoc(), nullptr);
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(0, "hp"), 0.0f);
  EXPECT_TRUE(settings()->getWaves().empty());

  initWith(R"(<gravity speed="0.3"/>)");
  ASSERT_NE(settings()->getXmlDoc(), nullptr);
  EXPECT_EQ(settings(), ZNExternalSettings::instance());
  ZNExternalSettings::releaseInstance();
  // The next instance starts afresh, without the released one's document.
  EXPECT_EQ(settings()->getXmlDoc(), nullptr);
  EXPECT_FLOAT_EQ(settings()->getGravityParameter(), 0.0f);
}

TEST_F(ZNExternalSettingsTest, ANewDocumentReplacesTheOldOne) {
  initWith(R"(<gravity speed="0.3"/>)");
  initWith(R"(<gravity speed="0.7"/>)");
  EXPECT_FLOAT_EQ(settings()->getGravityParameter(), 0.7f);
  // A text that fails to parse also removes the document before it, so 0.7 does not survive.
  initWith("<gravity speed=");
  EXPECT_FLOAT_EQ(settings()->getGravityParameter(), 0.0f);
}

// Every case must be survived with all lookups at 0 and no waves.
struct DamagedDocument {
  const char* what;
  std::string text;
  // The whole text printed, which tells a document that fails to parse from one that parses but
  // holds nothing usable.
  const char* printed;
};

std::vector<DamagedDocument> damagedDocuments() {
  const std::string shipped(kBalanceDocument, kBalanceDocumentLength);
  // The binary case states its length of 9, since a plain conversion would stop at the zero byte
  // inside it. The shortened copies of the shipped document lose half the text, or everything from
  // the last '>' on. The last two cases do parse: in one the element sits a level too deep for
  // lookups that start at the top, in the other texts that are not numbers read as 0.
  return {
      {"empty", "", "Parsing failed!!!!!!\n"},
      {"blanks only", " \n\t ", "Parsing failed!!!!!!\n"},
      {"comment only", "<!-- nothing -->", "Parsing failed!!!!!!\n"},
      {"not xml", "hp=1.5, damage=4", "Parsing failed!!!!!!\n"},
      {"binary", std::string("\x01\xff\xfe<\x80>\0<a", 9), "Parsing failed!!!!!!\n"},
      // The readable part before the error must not leak into the lookups.
      {"syntax error at the end",
       R"(<enemies hpScaleKoef="0.2"><enemy id="0" hp="1.5"/></enemies><gravity speed="0.3"/>
          <waves interval="2.0"><wave id="1"><enemy id="0" interval="1.0"/></wave></waves>
          <weapons><weapon id="0"><tier id="0" damage=0.5/></weapon></weapons>)",
       "Parsing failed!!!!!!\n"},
      {"mismatched tags", R"(<enemies><enemy id="0" hp="1.5"></enemies></enemy>)",
       "Parsing failed!!!!!!\n"},
      {"shipped document cut in half", shipped.substr(0, shipped.size() / 2),
       "Parsing failed!!!!!!\n"},
      {"shipped document without its last character", shipped.substr(0, shipped.rfind('>')),
       "Parsing failed!!!!!!\n"},
      {"well formed but no balance elements", "<balance><gravity speed=\"0.3\"/></balance>",
       "Parsing succeded\n"},
      {"garbage attribute values",
       R"(<enemies hpScaleKoef="lots"><enemy id="0" hp="many" money=""/></enemies>
          <weapons><weapon id="1" damageWeakenKoef="x"><tier id="5" damage="--"/></weapon></weapons>
          <base><tier id="2" regenerateHpInterval="soon"/></base><gravity speed="down"/>
          <moon><tier id="1" damageKoef="?"/></moon><turrets><turret id="1" launchTime="now"/></turrets>)",
       "Parsing succeded\n"},
  };
}

TEST_F(ZNExternalSettingsTest, DamagedDocumentsReadAsZeroWithoutWaves) {
  // The cases run on one instance, so each also shows that nothing of the case before it remains.
  // The lookups cover each attribute that the case with garbage values fills, so a new one there
  // needs a line here.
  for (const DamagedDocument& damaged : damagedDocuments()) {
    SCOPED_TRACE(damaged.what);
    EXPECT_EQ(initWith(damaged.text), damaged.printed);
    EXPECT_FLOAT_EQ(settings()->getEnemyParameter(0, "hp"), 0.0f);
    EXPECT_FLOAT_EQ(settings()->getEnemyParameter(0, "money"), 0.0f);
    EXPECT_FLOAT_EQ(settings()->getEnemyHpScaleKoef(), 0.0f);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(0, 0, "damage"), 0.0f);
    EXPECT_FLOAT_EQ(settings()->getWeapoonParameter(1, 5, "damage"), 0.0f);
    EXPECT_FLOAT_EQ(settings()->getRayWeakenKoef(), 0.0f);
    EXPECT_FLOAT_EQ(settings()->getBaseParameter(2, "regenerateHpInterval"), 0.0f);
    EXPECT_FLOAT_EQ(settings()->getMoonParameter(1, "damageKoef"), 0.0f);
    EXPECT_FLOAT_EQ(settings()->getTurretParameter(1, "launchTime"), 0.0f);
    EXPECT_FLOAT_EQ(settings()->getGravityParameter(), 0.0f);
    EXPECT_FLOAT_EQ(settings()->getWaveInterval(), 0.0f);
    EXPECT_TRUE(settings()->getWaves().empty());
  }
}

TEST_F(ZNExternalSettingsTest, ANullAttributeNameReadsAsZero) {
  initWith(R"(<enemies><enemy id="0" hp="1.5"/></enemies>)");
  // Enemy 0 exists and has an hp, so the 0 comes from the null name alone and not from a missing
  // element.
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(0, nullptr), 0.0f);
}

// A balance.xml in the data folder replaces the compiled-in document; one with a syntax error is
// named with the line where it broke, and the compiled-in balance is played instead of none.
struct BalanceFileCase {
  // Also the last part of the test's name, so it may hold only letters, digits and underscores and
  // must be unique in the list.
  const char* name;
  const char* text;
  float groundHp;     // enemy 0's hp as the game then reads it
  const char* logged; // part of the line logged
};

class BalanceFileTest : public ZNExternalSettingsTest, public testing::WithParamInterface<BalanceFileCase> {
 protected:
  // The search path added by the test lives in the shared FileUtils, so that is destroyed too;
  // otherwise later tests could still find this balance file and read it in place of the built-in
  // one.
  void TearDown() override {
    ZNExternalSettingsTest::TearDown();
    engine::FileUtils::destroyInstance();
  }
};

TEST_P(BalanceFileTest, ReplacesTheBuiltInBalanceOnlyWhenItParses) {
  const BalanceFileCase& c = GetParam();
  const std::string dataDir = testing_support::freshDirForCurrentTest();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before init() looks for it.
  std::ofstream(dataDir + "/" + ZNExternalSettings::BALANCE_FILE) << c.text;
  engine::FileUtils::getInstance()->addSearchPath(dataDir);
  std::vector<std::string> lines;
  // The sink writes into a local list, so the previous one has to be back before the function
  // ends. For that reason no assertion that returns early may stand between the two setLogSink()
  // calls.
  engine::LogSink previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
  testing::internal::CaptureStdout();
  const bool parsed = settings()->init();
  testing::internal::GetCapturedStdout();
  engine::setLogSink(previous);

  // True in both cases: init() answers for the balance in use at the end, and the built-in one
  // parses.
  EXPECT_TRUE(parsed);
  EXPECT_FLOAT_EQ(settings()->getEnemyParameter(0, "hp"), c.groundHp);
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  EXPECT_NE(all.find(c.logged), std::string::npos) << all;
  EXPECT_NE(all.find(dataDir + "/balance.xml"), std::string::npos) << all;
  // The designed file has no waves and gets none from the built-in document, because it replaces
  // that as a whole. After the syntax error the built-in waves are there. The name is a character
  // pointer, so it is made a std::string to compare its text and not its address.
  EXPECT_EQ(settings()->getWaves().empty(), std::string(c.name) == "designed");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BalanceFileTest,
    testing::Values(BalanceFileCase{"designed", "<enemies><enemy id=\"0\" hp=\"7\"/></enemies>", 7.0f, "balance read from"},
                    BalanceFileCase{"syntaxError", "<enemies>\n<enemy id=\"0\" hp=\"7\"\n</enemies>", 1.5f,
                                    "does not parse (Error parsing start element tag, line 3); playing the built-in balance"}),
    [](const testing::TestParamInfo<BalanceFileCase>& p) { return p.param.name; });

}  // namespace
