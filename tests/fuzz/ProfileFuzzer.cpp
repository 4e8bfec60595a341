// The player's profile over a store holding arbitrary values under its keys: values of any type,
// texts of any bytes, old-form checks missing, wrong or valid and seals of any text (the harness
// writes valid old-form checks as a store editor with the build's key could). The profile loads,
// plays a run of operations driven by the same bytes, keeps its promises after each, and a restart
// reads back what was stored.

#include "FuzzCheck.h"

#include "data/ZNAchievementManager.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNProfileSeal.h"
#include "engine/storage/UserDefault.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

const fs::path& storeFolder() {
  static const fs::path folder = [] {
    fs::path dir = fs::temp_directory_path() / ("gearfall-fuzz-profile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    UserDefault::setStorageDirectory(dir.string());
    return dir;
  }();
  return folder;
}

std::vector<std::string> profileKeys() {
  std::vector<std::string> keys = {
      ZNPlayerInfo::kConstMoneyKey,     ZNPlayerInfo::kShieldsMoneyKey,
      ZNPlayerInfo::kArmageddonsMoneyKey, ZNPlayerInfo::kBasesMoneyKey,
      ZNPlayerInfo::kCurrentLevelKey,   ZNPlayerInfo::kTempMoneyOnLevelStartKey,
      ZNPlayerInfo::kWeaponUpgradesKey, ZNPlayerInfo::kBaseUpgradesKey,
      ZNPlayerInfo::kNotFirstRunKey,    ZNPlayerInfo::kMaxScoreKey,
      ZNPlayerInfo::kGameRatedKey,      ZNPlayerInfo::kExcuseMessageKey,
      ZNPlayerInfo::kBaseUpgradesInitialisedKey, ZNPlayerInfo::kWeaponUpgradesInitialisedKey,
      "achievementKill10Enemies",       "achievementEarn1Money",
      "achievementKillBoss1",           "achievementAnnihilator"};
  for (int step = 0; step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; ++step) {
    keys.push_back("tutorial" + std::to_string(step));
  }
  return keys;
}

// The check the first form of the profile kept beside a value.
void writeOldForm(const std::string& key, const std::string& text) {
  UserDefault* store = UserDefault::getInstance();
  store->setStringForKey(key, text);
  store->setStringForKey(key + "_sig",
                         ZNProfileSeal::hmacSha256Hex(GEARFALL_PROFILE_KEY, key + '\0' + text));
}

void storeOddValue(FuzzedDataProvider& input, const std::string& key) {
  UserDefault* store = UserDefault::getInstance();
  const std::string checkKey = key + "_sig";
  switch (input.ConsumeIntegralInRange(0, 9)) {
    case 0: break;  // missing
    case 1: store->setBoolForKey(key, input.ConsumeBool()); break;
    case 2: store->setIntegerForKey(key, input.ConsumeIntegral<int>()); break;
    case 3: store->setFloatForKey(key, input.ConsumeFloatingPoint<float>()); break;
    case 4: store->setDoubleForKey(key, input.ConsumeFloatingPoint<double>()); break;
    case 5: store->setStringForKey(key, input.ConsumeRandomLengthString(24)); break;
    case 6: writeOldForm(key, input.ConsumeRandomLengthString(24)); break;
    case 7: writeOldForm(key, std::to_string(input.ConsumeIntegral<int>())); break;
    case 8: store->setStringForKey(ZNProfileSeal::kSealKey, input.ConsumeRandomLengthString(40)); break;
    default:  // a value with a check that belongs to something else
      store->setStringForKey(key, input.ConsumeRandomLengthString(24));
      store->setStringForKey(checkKey, input.ConsumeRandomLengthString(70));
      break;
  }
}

void checkProfile(const ZNPlayerInfo& info) {
  const long long sum = static_cast<long long>(info.levelMoney()) + info.permanentMoney();
  FUZZ_CHECK(info.money() == std::clamp<long long>(sum, INT_MIN, INT_MAX));
  FUZZ_CHECK(info.moneyStr() == std::to_string(info.money()));
  for (int type = 0; type < ZNPlayerInfo::WEAPON_TYPES_COUNT; ++type) {
    const int tier = info.getWeaponUpgrade(type);
    FUZZ_CHECK(tier >= 0 && tier <= ZNPlayerInfo::WEAPON_MAX_TIER);
  }
}

// remove...() takes n only when there are n.
void checkRemoval(int before, int n, int after) {
  FUZZ_CHECK(after == (n >= 0 && before >= n ? before - n : before));
}

void playOneOperation(FuzzedDataProvider& input, ZNPlayerInfo& info) {
  const int n = input.ConsumeBool() ? input.ConsumeIntegralInRange(-5, 5000) : input.ConsumeIntegral<int>();
  switch (input.ConsumeIntegralInRange(0, 14)) {
    case 0: info.addMoney(n); break;
    case 1: info.addPermanentMoney(n); break;
    case 2: info.removeMoney(n); break;
    case 3: info.addScore(n); break;
    case 4: info.checkMaxScore(); break;
    case 5: info.addShields(n); break;
    case 6: { const int before = info.shields(); checkRemoval(before, n, info.removeShields(n)); break; }
    case 7: info.addBases(n); break;
    case 8: { const int before = info.bases(); checkRemoval(before, n, info.removeBases(n)); break; }
    case 9: { const int before = info.armageddons(); checkRemoval(before, n, info.removeArmageddons(n)); break; }
    case 10: info.setUpgrade(ZNPlayerInfo::SingleUpgrade(input.ConsumeIntegralInRange(0, 5)), input.ConsumeBool()); break;
    case 11: info.setWeaponUpgrade(n % 4, input.ConsumeIntegralInRange(-1, 6)); break;
    case 12: info.saveGameOnLevelComplete(); break;
    case 13: info.setTutorialStep(n % 16, input.ConsumeBool()); break;
    default: info.reset(); break;
  }
}

void dropEverything() {
  ZNPlayerInfo::releaseInstance();
  ZNAchievementManager::releaseInstance();
  UserDefault::destroyInstance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceEngineLog();
  storeFolder();
  static const std::vector<std::string> keys = profileKeys();
  FuzzedDataProvider input(data, size);
  for (const std::string& key : keys) storeOddValue(input, key);
  FUZZ_CHECK(UserDefault::getInstance()->flush());
  UserDefault::destroyInstance();  // the profile reads the values from the file, as at a start

  ZNPlayerInfo* info = ZNPlayerInfo::instance();
  info->init();
  info->reset();
  checkProfile(*info);
  for (int step = 0; step < 32 && input.remaining_bytes() > 0; ++step) {
    playOneOperation(input, *info);
    checkProfile(*info);
  }

  // Everything but the level money is stored at once, so a restart reads the same profile.
  const int stocks[] = {info->shields(), info->armageddons(), info->bases(), info->permanentMoney(),
                        info->getCurrentLevel()};
  dropEverything();
  info = ZNPlayerInfo::instance();
  info->init();
  const int reread[] = {info->shields(), info->armageddons(), info->bases(), info->permanentMoney(),
                        info->getCurrentLevel()};
  FUZZ_CHECK(std::equal(std::begin(stocks), std::end(stocks), std::begin(reread)));
  dropEverything();
  fs::remove(storeFolder() / UserDefault::kFileName);
  return 0;
}
