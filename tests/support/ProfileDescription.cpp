/*
 * Turns a player's saved progress into text that tests can compare. describeProfile() reads a
 * loaded profile through its getters, while sealedValueInStore() goes past the profile to what is
 * stored. The fixture string is the expected result of the first, so its labels, spaces and order
 * must change together with that function.
 */
#include "support/ProfileDescription.h"

#include "data/ZNPlayerInfo.h"
#include "data/ZNProfileSeal.h"

#include <sstream>

namespace testing_support {

const char* const kLegacyFixtureProfile =
    "money 1700+2345 shields 3 armageddons 1 bases 1 waves 3 best 4321 upgrades 101000 weapons 301 "
    "tutorial 11111000000000 rated 1 apology 0";

std::string legacyFixturePath() {
  return std::string(GEARFALL_SOURCE_DIR) + "/tests/fixtures/profile/legacy/UserDefault.txt";
}

std::string describeProfile(ZNPlayerInfo* p) {
  std::ostringstream text;
  text << "money " << p->levelMoney() << "+" << p->permanentMoney() << " shields " << p->shields()
       << " armageddons " << p->armageddons() << " bases " << p->bases() << " waves "
       << p->getCurrentLevel() << " best " << p->maxScore() << " upgrades ";
  // Upgrade values are written without separators, one after another in enum order, so the
  // position in the run tells which upgrade it is.
  for (int u = 0; u < ZNPlayerInfo::SINGLE_UPGRADES_COUNT; ++u) {
    text << p->getUpgrade(ZNPlayerInfo::SingleUpgrade(u));
  }
  text << " weapons ";
  for (int type = 0; type < ZNPlayerInfo::WEAPON_TYPES_COUNT; ++type) text << p->getWeaponUpgrade(type);
  text << " tutorial ";
  for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) text << p->tutorialStep(step);
  text << " rated " << p->isGameRated() << " apology " << p->needShowExcuseMessage();
  return text.str();
}

// Builds a new seal on each call, so the answer does not depend on a live profile's state. All
// keys are added before open(), and the list must follow any change to the keys ZNPlayerInfo
// seals.
std::string sealedValueInStore(const std::string& key) {
  ZNProfileSeal seal;
  // The order ZNPlayerInfo seals its values in.
  for (const char* k : {ZNPlayerInfo::kConstMoneyKey, ZNPlayerInfo::kShieldsMoneyKey,
                        ZNPlayerInfo::kArmageddonsMoneyKey, ZNPlayerInfo::kBasesMoneyKey,
                        ZNPlayerInfo::kCurrentLevelKey, ZNPlayerInfo::kTempMoneyOnLevelStartKey,
                        ZNPlayerInfo::kWeaponUpgradesKey, ZNPlayerInfo::kBaseUpgradesKey,
                        ZNPlayerInfo::kNotFirstRunKey}) {
    seal.add(k, [] { return std::string(); });
  }
  seal.open();
  std::string text;
  // A failed read gives a visible marker, so a missing value is distinct from a stored empty one.
  return seal.read(key, text) ? text : "<none>";
}

}  // namespace testing_support
