// A purchase of the upgrade window as the profile stores it: the money spent and the good bought
// reach the store in one flush, so a program killed at any moment leaves both or neither.

#include "ProfileStoreTest.h"

#include "data/ZNWeapon.h"
#include "support/ProfileDescription.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using testing_support::describeProfile;

// Returns the exact bytes, or an empty string if the file cannot be opened.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares a purchase in three places: the running profile, the current store file and the
// generation that the purchase replaced.
class ZNPurchaseTest : public ProfileStoreTest {
 protected:
  ZNPlayerInfo* startLevel() {
    ZNPlayerInfo* profile = ZNPlayerInfo::instance();
    profile->init();
    profile->reset();
    return profile;
  }

  std::string storePath() const { return storeDir + "/" + engine::UserDefault::kFileName; }
  std::string previousPath() const { return storePath() + engine::UserDefault::kPreviousSuffix; }
};

// Each purchase is the only flush between the profile before it and the profile after it: the
// generation it replaced is the profile before, with neither the money spent nor the good.
TEST_F(ZNPurchaseTest, APurchaseAndTheLowerMoneyReachTheStoreTogether) {
  struct Purchase {
    const char* what;
    int permanent, checkpointed, earnedSince, price;
    bool weapon;
    int moneyAfterRestart;
  };
  // The level pays first and permanent money covers the rest. Third row: 300 from the level and
  // 200 from the 1000 leave 800. In the first row the 100 come out of the 250 earned since the
  // checkpoint, so a restart still gives 400.
  const Purchase purchases[] = {
      {"from this wave's earnings", 0, 400, 250, 100, false, 400},
      {"partly from checkpointed money", 0, 1000, 0, 800, false, 200},
      {"partly from permanent money", 1000, 300, 0, 500, false, 800},
      {"a weapon tier from permanent money", 2000, 0, 0, 1500, true, 500},
  };
  for (const Purchase& purchase : purchases) {
    SCOPED_TRACE(purchase.what);
    fs::remove_all(storeDir);
    ZNPlayerInfo* profile = startLevel();
    profile->addPermanentMoney(purchase.permanent);
    profile->addMoney(purchase.checkpointed);
    profile->saveGameOnLevelComplete();
    dropSingletons();
    // Described after a restart, so this is the profile as stored, and it can be compared with the
    // replaced generation later.
    const std::string before = describeProfile(startLevel());
    profile = ZNPlayerInfo::instance();
    // Earned after the checkpoint and held only in memory, which is why it appears in neither
    // stored generation.
    profile->addMoney(purchase.earnedSince);

    const bool bought = purchase.weapon ? profile->buyWeaponUpgrade(ZNWeapon::TYPE_RAY, 1, purchase.price)
                                        : profile->buyUpgrade(ZNPlayerInfo::GROUND_TURRET, purchase.price);
    ASSERT_TRUE(bought);
    dropSingletons();  // killed: nothing after the purchase reaches the store
    // Must be read before the app starts again, since a further flush would replace this
    // generation.
    const std::string replaced = fileText(previousPath());

    profile = startLevel();
    EXPECT_EQ(profile->money(), purchase.moneyAfterRestart);
    EXPECT_EQ(profile->getUpgrade(ZNPlayerInfo::GROUND_TURRET), !purchase.weapon);
    EXPECT_EQ(profile->getWeaponUpgrade(ZNWeapon::TYPE_RAY), purchase.weapon ? 1 : 0);
    dropSingletons();

    // The replaced generation becomes the current file and the other one is removed, so the load
    // has nothing else to fall back to. A purchase split over two flushes would show here as a
    // profile with only half of it done.
    fs::remove(previousPath());
    std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << replaced;
    EXPECT_EQ(describeProfile(startLevel()), before);
    dropSingletons();
  }
}

TEST_F(ZNPurchaseTest, ARefusedPurchaseChangesNothingInMemoryOrOnDisk) {
  ZNPlayerInfo* profile = startLevel();
  profile->addPermanentMoney(1000);
  profile->addMoney(400);
  const std::string stored = fileText(storePath());
  const std::string before = describeProfile(profile);
  struct Refusal {
    const char* what;
    std::function<bool()> buy;
  };
  // The profile holds 1000 + 400, so 1401 is one too many. Upgrade 6, weapon 3 and tier 6 each lie
  // one past the last valid index; the tier is offered at price 0 so that only the tier can be the
  // reason for refusing.
  const Refusal refusals[] = {
      {"too dear", [&] { return profile->buyUpgrade(ZNPlayerInfo::AIR_TURRET, 1401); }},
      {"negative price", [&] { return profile->buyUpgrade(ZNPlayerInfo::AIR_TURRET, -5); }},
      {"unknown good", [&] { return profile->buyUpgrade(static_cast<ZNPlayerInfo::SingleUpgrade>(6), 10); }},
      {"weapon too dear", [&] { return profile->buyWeaponUpgrade(0, 1, 1401); }},
      {"tier beyond the last", [&] { return profile->buyWeaponUpgrade(0, 6, 0); }},
      {"unknown weapon", [&] { return profile->buyWeaponUpgrade(3, 1, 10); }},
  };
  for (const Refusal& refusal : refusals) {
    EXPECT_FALSE(refusal.buy()) << refusal.what;
    EXPECT_EQ(describeProfile(profile), before) << refusal.what;
    // Compares the bytes of the file, so a refusal that wrote anything different to the store
    // would fail too.
    EXPECT_EQ(fileText(storePath()), stored) << refusal.what;
  }
  // The exact amount is enough, and the refusals before it have not used up any money.
  EXPECT_TRUE(profile->buyUpgrade(ZNPlayerInfo::AIR_TURRET, 1400));
  EXPECT_EQ(profile->money(), 0);
}

}  // namespace
