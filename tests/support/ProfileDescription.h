#pragma once

#include <string>

class ZNPlayerInfo;

namespace testing_support {

// Everything the profile keeps across a restart, in one line a failure message can show: money
// (level + permanent), stocks, waves, best score, single upgrades, weapon tiers, tutorial steps,
// rated flag and apology flag. Call after ZNPlayerInfo::reset() so the upgrade maps are loaded.
std::string describeProfile(ZNPlayerInfo* profile);

// A protected value as the store holds it now, decoded the way the profile reads it; "<none>"
// when it is missing or does not verify.
std::string sealedValueInStore(const std::string& key);

// describeProfile() of the profile in tests/fixtures/profile/legacy, a store file written by the
// first form of the profile code.
extern const char* const kLegacyFixtureProfile;
std::string legacyFixturePath();

}  // namespace testing_support
