/*
 * Keeps the player's money, score, stocks, upgrades, level progress and tutorial flags, and writes
 * them to the key-value store. Values bound to _seal are loaded, changed and saved through their
 * own objects, while plain flags and the best score go straight to the store. init() must run
 * first to load them; reset() then turns the upgrade texts into maps and hands the weapons their
 * tiers. Money is the sum of level money, which lives in memory with a stored checkpoint, and
 * permanent money. Changes to money and stocks are announced by events once the new values are in
 * place.
 */
#include "data/ZNPlayerInfo.h"

#include "data/ZNAchievementManager.h"
#include "data/ZNExternalSettings.h"
#include "data/ZNMeteor.h"
#include "data/ZNRay.h"
#include "data/ZNStar.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "tutorial/ZNTutorialManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using DigitPairs = std::vector<std::pair<int, int>>;

// "%d%d" groups joined by "_": the form both upgrade texts are stored in.
std::string joinPairs(const DigitPairs& pairs) {
  // The pairs (0,1) and (1,0) give "01_10". Both numbers must be single digits, because
  // readPairs() looks for a pair at every third character.
  std::string text;
  for (const auto& [first, second] : pairs) {
    if (!text.empty()) text += '_';
    text += std::to_string(first) + std::to_string(second);
  }
  return text;
}

// Reads `groups` digit pairs at characters (3g, 3g + 1). False when the text is too short or a pair
// is not two digits, the first below `groups` and the second at most `maxSecond`.
bool readPairs(const std::string& text, int groups, int maxSecond, DigitPairs& pairs) {
  // Three groups need 8 characters, as in "00_10_20": three per group, less the separator after
  // the last.
  if (text.size() < size_t(3 * groups - 1)) return false;
  for (int g = 0; g < groups; ++g) {
    const int first = text[3 * g] - '0';
    const int second = text[3 * g + 1] - '0';
    // A failure can leave earlier pairs in the vector, so callers use it only when the answer is
    // true.
    if (first < 0 || first >= groups || second < 0 || second > maxSecond) return false;
    pairs.emplace_back(first, second);
  }
  return true;
}

std::string baseUpgradesTextFor(const std::map<ZNPlayerInfo::SingleUpgrade, bool>& upgrades) {
  DigitPairs pairs;
  for (int u = 0; u < ZNPlayerInfo::SINGLE_UPGRADES_COUNT; ++u) {
    // An upgrade missing from the map is written as not bought, so an empty map gives the text of
    // a fresh game; resetCurrentSavedGame() relies on this.
    const auto found = upgrades.find(ZNPlayerInfo::SingleUpgrade(u));
    pairs.emplace_back(u, found != upgrades.end() && found->second ? 1 : 0);
  }
  return joinPairs(pairs);
}

std::string weaponUpgradesTextFor(const std::map<int, int>& tiers) {
  DigitPairs pairs;
  for (int type = 0; type < ZNPlayerInfo::WEAPON_TYPES_COUNT; ++type) {
    const auto found = tiers.find(type);
    pairs.emplace_back(type, found != tiers.end() ? found->second : 0);
  }
  return joinPairs(pairs);
}

std::string tutorialStepKey(int step) {
  char key[32];
  std::snprintf(key, sizeof key, ZNPlayerInfo::kTutorialStepKeyFormat, step);
  return key;
}

bool isTutorialStep(int step) { return step >= 0 && step < ZNPlayerInfo::TUTORIAL_STEPS_COUNT; }

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

}  // namespace

ZNPlayerInfo* ZNPlayerInfo::_instance = nullptr;

ZNPlayerInfo* ZNPlayerInfo::instance() {
  if (!_instance) _instance = new ZNPlayerInfo();
  return _instance;
}

void ZNPlayerInfo::releaseInstance() {
  delete _instance;
  _instance = nullptr;
}

// Binds the protected values to the one shared _seal, each under its own store key; init() does
// the loading.
ZNPlayerInfo::ZNPlayerInfo()
    : _permanentMoney(_seal, kConstMoneyKey),
      _shieldCount(_seal, kShieldsMoneyKey),
      _armageddonCount(_seal, kArmageddonsMoneyKey),
      _baseCount(_seal, kBasesMoneyKey),
      _currentLevel(_seal, kCurrentLevelKey),
      _levelStartMoney(_seal, kTempMoneyOnLevelStartKey),
      _weaponUpgradesText(_seal, kWeaponUpgradesKey),
      _baseUpgradesText(_seal, kBaseUpgradesKey),
      _notFirstRun(_seal, kNotFirstRunKey) {}

void ZNPlayerInfo::init() {
  // open() comes before the first load(), and when it answers true the store is flushed straight
  // away.
  if (_seal.open()) flushStore();
  // Every save seals all protected values together, so all of them are in memory before the
  // first one can be saved.
  for (ZNProtectedCounter* counter : {&_notFirstRun, &_levelStartMoney, &_permanentMoney,
                                      &_baseCount, &_armageddonCount, &_shieldCount,
                                      &_currentLevel}) {
    counter->load();
  }
  _weaponUpgradesText.load();
  _baseUpgradesText.load();
  // Level money resumes from the checkpoint, so what was earned after the last completed level is
  // not restored.
  _levelMoney.set(_levelStartMoney.get());
  if (_notFirstRun.get() == 0 && _seal.foundStoredValues()) {
    // Values that fail their checks belong to a profile that has started before: reading the
    // flag as "first start" would hand out the gift again.
    engine::log("ZNPlayerInfo::init the first-start flag does not verify; not a first start");
    // Changed in memory only; the flag is written with the next save, which seals all protected
    // values.
    _notFirstRun.set(1);
  }
  if (_notFirstRun.get() == 0) {
    // The gift and the "handled" mark go to disk in one flush, so a crash cannot give it twice.
    _armageddonCount.add(2);
    _notFirstRun.set(1);
    // This save also carries the two armageddons added above, which is why their counter has no
    // save of its own.
    _notFirstRun.save();
    flushStore();
    dispatchEvent(EVENT_ARMAGEDDONS_CHANGE);
  }
  _score = 0;
  // The best score is stored as decimal text. A missing key or a text that does not start with a
  // number gives 0.
  _maxScore = std::strtol(store()->getStringForKey(kMaxScoreKey, "0").c_str(), nullptr, 10);
  for (int step = 0; step < TUTORIAL_STEPS_COUNT; ++step) {
    _tutorialSteps[step] = store()->getBoolForKey(tutorialStepKey(step), false);
  }
  updateMoneyStr();
}

void ZNPlayerInfo::reset() {
  updateMoneyStr();
  _score = 0;
  loadBaseUpgrades();
  loadWeaponUpgrades();
  // The tiers are set after loadWeaponUpgrades(), because getWeaponUpgrade() answers 0 for a type
  // not yet in the map and would put the weapon at tier 0.
  ZNStar::instance()->setTier(getWeaponUpgrade(ZNWeapon::TYPE_STAR));
  ZNRay::instance()->setTier(getWeaponUpgrade(ZNWeapon::TYPE_RAY));
  ZNMeteor::instance()->setTier(getWeaponUpgrade(ZNWeapon::TYPE_METEOR));
}

// --- Money and score ---

int ZNPlayerInfo::money() const {
  // Added in 64 bits and then clamped: INT_MAX of level money plus 1 permanent gives INT_MAX
  // instead of overflowing.
  const long long sum = static_cast<long long>(_levelMoney.get()) + _permanentMoney.get();
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// _moneyStr is a cached copy of money(), so whatever changes either part of the money has to call
// this before listeners are told.
void ZNPlayerInfo::updateMoneyStr() { _moneyStr = std::to_string(money()); }

void ZNPlayerInfo::addMoney(int n) {
  // Nothing is saved here: level money reaches the store when saveGameOnLevelComplete() copies it
  // into the checkpoint.
  _levelMoney.add(n);
  updateMoneyStr();
  dispatchEvent(EVENT_MONEY_CHANGE);
}

void ZNPlayerInfo::addPermanentMoney(int n) {
  _permanentMoney.add(n);
  _permanentMoney.save();
  flushStore();
  updateMoneyStr();
  dispatchEvent(EVENT_MONEY_CHANGE);
}

void ZNPlayerInfo::removeMoney(int n) {
  if (n < 0) return;
  // spend() answers false when only level money above the checkpoint was used. No stored value has
  // changed then, so the disk write is skipped.
  if (spend(n)) {
    _seal.sealAll();  // the permanent money and the checkpoint in one save
    flushStore();
  }
  updateMoneyStr();
  dispatchEvent(EVENT_MONEY_CHANGE);
}

// Takes n from level money if that covers it, otherwise empties level money and takes the rest
// from permanent money. It expects n to be at least 0 and covered by money(). Answers whether a
// stored value changed, and leaves saving to the caller. With level 30, permanent 100 and
// checkpoint 20, a price of 50 leaves level 0, permanent 80 and checkpoint 0, and answers true; a
// price of 5 leaves level 25 and answers false.
bool ZNPlayerInfo::spend(int n) {
  bool spentStoredMoney = false;
  if (_levelMoney.get() >= n) {
    _levelMoney.add(-static_cast<long long>(n));
  } else {
    // Must come before level money is cleared, or the whole price would be taken from permanent
    // money.
    _permanentMoney.add(static_cast<long long>(_levelMoney.get()) - n);
    _levelMoney.set(0);
    spentStoredMoney = true;
  }
  // What is bought stays bought, so the checkpoint may not give the money back after a restart.
  if (_levelMoney.get() < _levelStartMoney.get()) {
    // With level 30 and checkpoint 20, a price of 15 leaves both at 15.
    _levelStartMoney.set(_levelMoney.get());
    spentStoredMoney = true;
  }
  return spentStoredMoney;
}

void ZNPlayerInfo::addScore(int n) {
  if (n < 0) return;
  _score += static_cast<unsigned>(n);
  // Runs after the addition so that the gain which reaches the price already triggers the tutorial
  // step.
  checkUpgradeTutorial();
  ZNAchievementManager::instance()->reportAchievement(ACHIEVEMENT_SCORE_10000, n);
}

// The upgrade button is shown once the score would buy the first star tier (the manager is there
// whenever a level is). A price the balance
// data lacks or garbles would keep the button hidden for good: the shipped one stands in.
void ZNPlayerInfo::checkUpgradeTutorial() {
  // The hasInstance() test comes before any call to ZNTutorialManager::instance(), so gaining
  // score outside a level ends here.
  if (tutorialStep(ZNTutorialManager::STEP_UPGRADE) || !ZNTutorialManager::hasInstance()) return;
  constexpr float kShippedStarTier1Price = 1500;
  float price = ZNExternalSettings::instance()->getWeapoonParameter(ZNWeapon::TYPE_STAR, 1, "price");
  // A missing price reads as 0 and is caught by the second test; the first catches NaN and
  // infinity.
  if (!std::isfinite(price) || price <= 0) price = kShippedStarTier1Price;
  if (static_cast<float>(_score) >= price) ZNTutorialManager::instance()->checkTutorialStep(ZNTutorialManager::STEP_UPGRADE);
}

void ZNPlayerInfo::checkMaxScore() {
  // Only a higher score is written; equalling the record costs no flush.
  if (static_cast<long long>(_score) <= _maxScore) return;
  _maxScore = _score;
  char text[32];
  std::snprintf(text, sizeof text, "%ld", _maxScore);
  store()->setStringForKey(kMaxScoreKey, text);
  flushStore();
}

// --- Stocks ---

void ZNPlayerInfo::addShields(int n) { addToStock(_shieldCount, n, EVENT_SHIELDS_CHANGE); }
int ZNPlayerInfo::removeShields(int n) {
  return removeFromStock(_shieldCount, n, EVENT_SHIELDS_CHANGE);
}
void ZNPlayerInfo::addArmageddons(int n) {
  addToStock(_armageddonCount, n, EVENT_ARMAGEDDONS_CHANGE);
}
int ZNPlayerInfo::removeArmageddons(int n) {
  return removeFromStock(_armageddonCount, n, EVENT_ARMAGEDDONS_CHANGE);
}
void ZNPlayerInfo::addBases(int n) { addToStock(_baseCount, n, EVENT_BASES_CHANGE); }
int ZNPlayerInfo::removeBases(int n) { return removeFromStock(_baseCount, n, EVENT_BASES_CHANGE); }

std::string ZNPlayerInfo::shieldsStr() const { return std::to_string(shields()); }
std::string ZNPlayerInfo::basesStr() const { return std::to_string(bases()); }

// Saves and flushes before the event goes out, so listeners run when the new count is already
// stored.
void ZNPlayerInfo::addToStock(ZNProtectedCounter& stock, int n, const char* event) {
  stock.add(n);
  stock.save();
  flushStore();
  dispatchEvent(event);
}

int ZNPlayerInfo::removeFromStock(ZNProtectedCounter& stock, int n, const char* event) {
  // All or nothing: asking for 3 with 2 in stock removes none and returns 2. The event is sent in
  // either case, and a negative n changes nothing.
  if (n >= 0 && stock.get() >= n) {
    stock.add(-static_cast<long long>(n));
    stock.save();
    flushStore();
  }
  dispatchEvent(event);
  return stock.get();
}

// --- Upgrades ---

bool ZNPlayerInfo::getUpgrade(SingleUpgrade upgrade) const {
  const auto found = _singleUpgrades.find(upgrade);
  return found != _singleUpgrades.end() && found->second;
}

void ZNPlayerInfo::setUpgrade(SingleUpgrade upgrade, bool bought) {
  _singleUpgrades[upgrade] = bought;
  saveBaseUpgrades();
}

int ZNPlayerInfo::getWeaponUpgrade(int type) const {
  const auto found = _weaponUpgrades.find(type);
  return found != _weaponUpgrades.end() ? found->second : 0;
}

void ZNPlayerInfo::setWeaponUpgrade(int type, int tier) {
  // The limits match those of readPairs(). A value outside them in the text would make the next
  // load reject it whole and put every weapon at tier 0.
  if (type < 0 || type >= WEAPON_TYPES_COUNT || tier < 0 || tier > WEAPON_MAX_TIER) {
    engine::log("ZNPlayerInfo::setWeaponUpgrade refused type %d tier %d", type, tier);
    return;
  }
  // Updates the map and the stored text, not the weapon object; reset() passes the tiers on.
  _weaponUpgrades[type] = tier;
  saveWeaponUpgrades();
}

bool ZNPlayerInfo::buyUpgrade(SingleUpgrade upgrade, int price) {
  // Everything is checked before spend(), so a refused purchase changes neither money nor
  // upgrades.
  if (upgrade < 0 || upgrade >= SINGLE_UPGRADES_COUNT || !canSpend(price)) {
    engine::log("ZNPlayerInfo::buyUpgrade refused upgrade %d for %d with %d", static_cast<int>(upgrade), price,
                money());
    return false;
  }
  // The answer of spend() is not needed here, because storeBaseUpgrades() saves in any case.
  spend(price);
  _singleUpgrades[upgrade] = true;
  storeBaseUpgrades();  // seals every value, the money with the upgrade
  flushStore();
  updateMoneyStr();
  dispatchEvent(EVENT_MONEY_CHANGE);
  return true;
}

bool ZNPlayerInfo::buyWeaponUpgrade(int type, int tier, int price) {
  if (type < 0 || type >= WEAPON_TYPES_COUNT || tier < 0 || tier > WEAPON_MAX_TIER || !canSpend(price)) {
    engine::log("ZNPlayerInfo::buyWeaponUpgrade refused type %d tier %d for %d with %d", type, tier, price, money());
    return false;
  }
  // Price and tier are both changed in memory before the save, so they reach the store in the same
  // flush.
  spend(price);
  _weaponUpgrades[type] = tier;
  storeWeaponUpgrades();  // seals every value, the money with the tier
  flushStore();
  updateMoneyStr();
  dispatchEvent(EVENT_MONEY_CHANGE);
  return true;
}

void ZNPlayerInfo::saveBaseUpgrades() {
  storeBaseUpgrades();
  flushStore();
}

void ZNPlayerInfo::saveWeaponUpgrades() {
  storeWeaponUpgrades();
  flushStore();
}

// Saves without flushing, so that callers can put further changes into the same flush.
void ZNPlayerInfo::storeBaseUpgrades() {
  const std::string text = baseUpgradesTextFor(_singleUpgrades);
  engine::log("ZNPlayerInfo::saveBaseUpgrades %s", text.c_str());
  _baseUpgradesText.set(text);
  _baseUpgradesText.save();
}

void ZNPlayerInfo::storeWeaponUpgrades() {
  const std::string text = weaponUpgradesTextFor(_weaponUpgrades);
  engine::log("ZNPlayerInfo::saveWeaponUpgrades %s", text.c_str());
  _weaponUpgradesText.set(text);
  _weaponUpgradesText.save();
}

void ZNPlayerInfo::loadBaseUpgrades() {
  _baseUpgradesText.load();
  const std::string text = _baseUpgradesText.get();
  engine::log("ZNPlayerInfo::loadBaseUpgrades %s", text.c_str());
  // Without this flag the text is ignored and the defaults below are written, as happens for a
  // text that cannot be read.
  if (store()->getBoolForKey(kBaseUpgradesInitialisedKey, false)) {
    DigitPairs pairs;
    if (readPairs(text, SINGLE_UPGRADES_COUNT, 9, pairs)) {
      for (const auto& [upgrade, bought] : pairs) {
        engine::log("%d %d", upgrade, bought != 0 ? 1 : 0);
        // Any digit from 1 to 9 counts as bought. The map is filled only after the whole text has
        // passed, so a bad text cannot leave it half loaded.
        _singleUpgrades[SingleUpgrade(upgrade)] = bought != 0;
      }
      return;
    }
    engine::log("ZNPlayerInfo::loadBaseUpgrades unreadable text, no upgrades bought");
  }
  for (int u = 0; u < SINGLE_UPGRADES_COUNT; ++u) _singleUpgrades[SingleUpgrade(u)] = false;
  storeBaseUpgrades();
  // Set together with the default text and flushed once, so the next load takes the reading path
  // above.
  store()->setBoolForKey(kBaseUpgradesInitialisedKey, true);
  flushStore();
}

void ZNPlayerInfo::loadWeaponUpgrades() {
  _weaponUpgradesText.load();
  const std::string text = _weaponUpgradesText.get();
  engine::log("ZNPlayerInfo::loadWeaponUpgrades %s", text.c_str());
  if (store()->getBoolForKey(kWeaponUpgradesInitialisedKey, false)) {
    DigitPairs pairs;
    // One tier above WEAPON_MAX_TIER is enough to reject the whole text and start every weapon at
    // tier 0.
    if (readPairs(text, WEAPON_TYPES_COUNT, WEAPON_MAX_TIER, pairs)) {
      for (const auto& [type, tier] : pairs) _weaponUpgrades[type] = tier;
      return;
    }
    engine::log("ZNPlayerInfo::loadWeaponUpgrades unreadable text, every weapon at tier 0");
  }
  for (int type = 0; type < WEAPON_TYPES_COUNT; ++type) _weaponUpgrades[type] = 0;
  storeWeaponUpgrades();
  store()->setBoolForKey(kWeaponUpgradesInitialisedKey, true);
  flushStore();
}

// --- Progress ---

void ZNPlayerInfo::saveGameOnLevelComplete() {
  _currentLevel.add(1);
  _currentLevel.save();
  // Moves the checkpoint up to the money now held: 20 at the start and 50 earned make it 70, which
  // is what init() restores.
  _levelStartMoney.set(_levelMoney.get());
  _levelStartMoney.save();
  flushStore();
}

// Clears level, level money and upgrades, but leaves permanent money, stocks, best score and
// tutorial steps alone. The upgrade maps and _moneyStr keep their old contents until reset()
// refreshes them.
void ZNPlayerInfo::resetCurrentSavedGame() {
  _currentLevel.set(0);
  _currentLevel.save();
  _levelMoney.set(0);
  _levelStartMoney.set(0);
  _levelStartMoney.save();
  // An empty map yields tier 0 for each weapon type, a complete text that loadWeaponUpgrades() can
  // read back.
  _weaponUpgradesText.set(weaponUpgradesTextFor({}));
  _weaponUpgradesText.save();
  _baseUpgradesText.set(baseUpgradesTextFor({}));
  _baseUpgradesText.save();
  flushStore();
}

// --- Tutorial and flags ---

bool ZNPlayerInfo::tutorialStep(int step) const {
  const auto found = _tutorialSteps.find(step);
  return found != _tutorialSteps.end() && found->second;
}

void ZNPlayerInfo::setTutorialStep(int step, bool done) {
  // init() loads only steps in this range, so a step outside it would be written but never read
  // back.
  if (!isTutorialStep(step)) return;
  _tutorialSteps[step] = done;
  store()->setBoolForKey(tutorialStepKey(step), done);
  flushStore();
}

bool ZNPlayerInfo::isGameRated() const { return store()->getBoolForKey(kGameRatedKey, false); }

void ZNPlayerInfo::isGameRated(bool rated) {
  store()->setBoolForKey(kGameRatedKey, rated);
  flushStore();
}

bool ZNPlayerInfo::needShowExcuseMessage() const {
  // Defaults to true, so the message is due until onShowExcuseMessage() stores false.
  return store()->getBoolForKey(kExcuseMessageKey, true);
}

void ZNPlayerInfo::onShowExcuseMessage() {
  store()->setBoolForKey(kExcuseMessageKey, false);
  flushStore();
}

void ZNPlayerInfo::flushStore() { store()->flush(); }
