#pragma once

#include "app/ZNEventDispatcher.h"
#include "data/ZNProfileSeal.h"
#include "data/ZNProtectedCounter.h"
#include "data/ZNProtectedString.h"

#include <map>
#include <string>

// The player's profile: the money of the current game, the stocks of shields, armageddons and
// base resurrections, the bought upgrades and weapon tiers, the progress (waves completed in the
// current game), the score of the running level and the best score, the tutorial steps done.
//
// It lives for the whole process and keeps itself in the key-value store. Every stored change is
// flushed at once, except the level money: it is checkpointed when a wave is completed, so a game
// continued after a restart starts with the money it had at its last completed wave; spending
// lowers that checkpoint too, so a purchase is never refunded by a restart. Money, stocks,
// progress and the upgrade texts are protected counters, sealed together (ZNProfileSeal): an edited
// store falls back to the previous save, or the values read as their defaults, and never as a
// first start.
//
// Events: EVENT_MONEY_CHANGE after every change of the money, and one event per stock after every
// add or remove on it (also when a remove is refused). Main thread only.
class ZNPlayerInfo final : public ZNEventDispatcher {
 public:
  static constexpr const char* EVENT_MONEY_CHANGE = "money_change";
  static constexpr const char* EVENT_BASES_CHANGE = "bases_change";
  static constexpr const char* EVENT_SHIELDS_CHANGE = "shields_change";
  static constexpr const char* EVENT_ARMAGEDDONS_CHANGE = "armageddons_change";

  // Protected values.
  static constexpr const char* kConstMoneyKey = "kgjoewgh3g3hwhb";
  static constexpr const char* kShieldsMoneyKey = "e97bvn-3507-gh34";
  static constexpr const char* kArmageddonsMoneyKey = "29gb29yb42nuv2924";
  static constexpr const char* kBasesMoneyKey = "79hr3bg8934g9p34gbv";
  static constexpr const char* kCurrentLevelKey = "bg72480pgv2pu2gh";
  static constexpr const char* kTempMoneyOnLevelStartKey = "8ewg9hg2473r5";
  static constexpr const char* kWeaponUpgradesKey = "286gv84f28ogbf";
  static constexpr const char* kBaseUpgradesKey = "286vb20468efgoeg4";
  static constexpr const char* kNotFirstRunKey = "785bv6ctv2358";
  // Plain values.
  static constexpr const char* kMaxScoreKey = "mnb2567afg";
  static constexpr const char* kGameRatedKey = "adfs9g6sdf";
  static constexpr const char* kExcuseMessageKey = "excuseMessageShown";
  static constexpr const char* kBaseUpgradesInitialisedKey = "ew79rgh0rw8g7erwgpr08";
  static constexpr const char* kWeaponUpgradesInitialisedKey = "8g247084gb48fg";
  static constexpr const char* kTutorialStepKeyFormat = "tutorial%d";

  // The six single upgrades sold in the upgrade window, in pairs: the second of a pair can only be
  // bought after the first.
  enum SingleUpgrade : int {
    BASE_UPGRADE_1 = 0,  // radio dish: base tier 1
    BASE_UPGRADE_2 = 1,  // radio tower: base tier 2
    GROUND_TURRET = 2,
    AIR_TURRET = 3,
    MOON_UPGRADE_1 = 4,  // satellite: moon tier 1
    MOON_UPGRADE_2 = 5,  // dead star: moon tier 2
  };
  static constexpr int SINGLE_UPGRADES_COUNT = 6;
  // Weapon types (star 0, ray 1, meteor 2) and their tiers 0 to 5, as ZNWeapon numbers them.
  static constexpr int WEAPON_TYPES_COUNT = 3;
  static constexpr int WEAPON_MAX_TIER = 5;
  static constexpr int TUTORIAL_STEPS_COUNT = 14;

  static ZNPlayerInfo* instance();
  // Deletes the profile without saving anything; called at shutdown.
  static void releaseInstance();

  // Loads the profile; once at start-up. A very first start gives the player two armageddons.
  void init();
  // At every level start: score 0, upgrade maps reloaded from the store.
  void reset();

  // --- Money and score ---
  // levelMoney + permanentMoney.
  int money() const;
  int levelMoney() const { return _levelMoney.get(); }
  int permanentMoney() const { return _permanentMoney.get(); }
  // Decimal text of money(), for the HUD; refreshed by updateMoneyStr().
  const std::string& moneyStr() const { return _moneyStr; }
  void updateMoneyStr();
  // Money earned in the current game; stored only with the next wave checkpoint.
  void addMoney(int n);
  // Money that survives the loss of a game; stored at once.
  void addPermanentMoney(int n);
  // Spends level money first, then permanent money. Negative n does nothing. Callers check
  // money() against the price first. The stored checkpoint of the level money drops to what is
  // left when that is less.
  void removeMoney(int n);
  // Score of the running level, also counted towards the score achievements.
  void addScore(int n);
  unsigned score() const { return _score; }
  long maxScore() const { return _maxScore; }
  // Stores the score as the best score when it beats it.
  void checkMaxScore();

  // --- Stocks: add stores and dispatches; remove takes n only when there are n, dispatches either
  // way and answers the stock after the call ---
  void addShields(int n);
  int removeShields(int n);
  void addArmageddons(int n);
  int removeArmageddons(int n);
  void addBases(int n);
  int removeBases(int n);
  int shields() const { return _shieldCount.get(); }
  int armageddons() const { return _armageddonCount.get(); }
  int bases() const { return _baseCount.get(); }
  std::string shieldsStr() const;
  std::string basesStr() const;

  // --- Upgrades ---
  bool getUpgrade(SingleUpgrade upgrade) const;
  void setUpgrade(SingleUpgrade upgrade, bool bought);
  // The tier of a weapon type, 0 when never set.
  int getWeaponUpgrade(int type) const;
  // Types outside 0..2 or tiers outside 0..5 are refused with a log line.
  void setWeaponUpgrade(int type, int tier);
  // A purchase: the money is spent as removeMoney spends it and the upgrade or tier is stored, both
  // in one flush, so that the store holds both or neither whenever the program stops. Refused, with
  // nothing changed, when the money is below `price`, the price is negative or the good is unknown.
  // Returns whether it was bought.
  bool buyUpgrade(SingleUpgrade upgrade, int price);
  bool buyWeaponUpgrade(int type, int tier, int price);
  void saveBaseUpgrades();
  void saveWeaponUpgrades();
  void loadBaseUpgrades();
  void loadWeaponUpgrades();

  // --- Progress ---
  // Waves completed in the current game; the next level starts at this wave position.
  int getCurrentLevel() const { return _currentLevel.get(); }
  // The checkpoint after every completed wave: one more wave, and the level money as it is now.
  void saveGameOnLevelComplete();
  // Wipes the current game (progress, level money, stored upgrade texts); stocks, permanent
  // money, best score and tutorial survive. The upgrade maps in memory stay as they are until the
  // next reset(), so a base rebuilt within the level keeps what was bought.
  void resetCurrentSavedGame();

  // --- Tutorial and flags ---
  bool tutorialStep(int step) const;
  void setTutorialStep(int step, bool done);
  bool isGameRated() const;
  void isGameRated(bool rated);
  bool needShowExcuseMessage() const;
  void onShowExcuseMessage();

 private:
  void checkUpgradeTutorial();
  ZNPlayerInfo();
  ~ZNPlayerInfo() = default;

  void addToStock(ZNProtectedCounter& stock, int n, const char* event);
  int removeFromStock(ZNProtectedCounter& stock, int n, const char* event);
  // Spends in memory only; true when the stored money or checkpoint changed.
  bool spend(int n);
  bool canSpend(int price) const { return price >= 0 && money() >= price; }
  void storeBaseUpgrades();
  void storeWeaponUpgrades();
  static void flushStore();

  // First: the protected values below join it as they are made.
  ZNProfileSeal _seal;
  ZNProtectedCounter _levelMoney;
  ZNProtectedCounter _permanentMoney;
  unsigned _score = 0;
  long _maxScore = 0;
  std::map<SingleUpgrade, bool> _singleUpgrades;
  std::map<int, int> _weaponUpgrades;
  ZNProtectedCounter _shieldCount;
  ZNProtectedCounter _armageddonCount;
  ZNProtectedCounter _baseCount;
  ZNProtectedCounter _currentLevel;
  ZNProtectedCounter _levelStartMoney;
  ZNProtectedString _weaponUpgradesText;
  ZNProtectedString _baseUpgradesText;
  ZNProtectedCounter _notFirstRun;
  std::string _moneyStr;
  std::map<int, bool> _tutorialSteps;

  static ZNPlayerInfo* _instance;
};
