// The autoplay's shopping lists: whatever the strategy, the list holds every good the upgrade
// window sells, each weapon once per tier and the first of each pair before its second (the
// window sells the second only after it), so an autoplay that keeps earning buys everything.

#include "app/ZNAutoplay.h"
#include "data/ZNPlayerInfo.h"
#include "data/ZNWeapon.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Strategy = ZNAutoplay::Strategy;

class ZNAutoplayShoppingList : public testing::TestWithParam<Strategy> {};

TEST_P(ZNAutoplayShoppingList, HoldsEveryGoodOnceInAnOrderTheWindowCanSell) {
  const std::vector<ZNAutoplay::Good> list = ZNAutoplay::shoppingList(GetParam());
  std::map<int, int> singles, weapons;
  std::map<int, size_t> placeOfSingle;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].weapon) {
      ++weapons[list[i].id];
    } else {
      ++singles[list[i].id];
      placeOfSingle[list[i].id] = i;
    }
  }
  for (int type = 0; type < ZNPlayerInfo::WEAPON_TYPES_COUNT; ++type) {
    EXPECT_EQ(weapons[type], ZNPlayerInfo::WEAPON_MAX_TIER) << "weapon " << type;
  }
  EXPECT_EQ(weapons.size(), 3u);
  for (int single = 0; single < ZNPlayerInfo::SINGLE_UPGRADES_COUNT; ++single) {
    EXPECT_EQ(singles[single], 1) << "single upgrade " << single;
  }
  EXPECT_EQ(singles.size(), 6u);
  for (int first : {ZNPlayerInfo::BASE_UPGRADE_1, ZNPlayerInfo::GROUND_TURRET, ZNPlayerInfo::MOON_UPGRADE_1}) {
    EXPECT_LT(placeOfSingle[first], placeOfSingle[first + 1]) << "pair of " << first;
  }
}

INSTANTIATE_TEST_SUITE_P(Strategies, ZNAutoplayShoppingList,
                         testing::Values(Strategy::BALANCED, Strategy::STARS, Strategy::BASE),
                         [](const testing::TestParamInfo<Strategy>& param) {
                           return std::string(ZNAutoplay::nameOf(param.param));
                         });

TEST(ZNAutoplayStrategy, IsNamedAsOnTheCommandLine) {
  for (Strategy strategy : {Strategy::BALANCED, Strategy::STARS, Strategy::BASE}) {
    EXPECT_EQ(ZNAutoplay::strategyNamed(ZNAutoplay::nameOf(strategy)), strategy);
  }
  EXPECT_FALSE(ZNAutoplay::strategyNamed("Balanced"));
  EXPECT_FALSE(ZNAutoplay::strategyNamed(""));
}

}  // namespace
