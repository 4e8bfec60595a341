// The balance document as arbitrary text: parsing answers success or failure, every lookup and
// the waves walk answer without crashing, and a document that fails to parse answers 0 and no
// waves everywhere.

#include "FuzzCheck.h"

#include "data/ZNExternalSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr int kIds[] = {-1, 0, 1, 2, 3, 5, 11, 40};
constexpr const char* kNames[] = {"speed", "hp", "damage", "price", "interval", "id", "", nullptr};

// Makes every kind of lookup the game makes, for each id and name above.
bool everyLookupAnswersZero(const ZNExternalSettings& settings) {
  bool allZero = settings.getRayWeakenKoef() == 0 && settings.getGravityParameter() == 0 &&
                 settings.getEnemyHpScaleKoef() == 0 && settings.getWaveInterval() == 0;
  for (int id : kIds) {
    for (const char* name : kNames) {
      const float answers[] = {settings.getEnemyParameter(id, name),
                               settings.getTurretParameter(id, name),
                               settings.getBaseParameter(id, name),
                               settings.getMoonParameter(id, name),
                               settings.getWeapoonParameter(id, id + 1, name),
                               settings.getWeapoonParameter(id, 0, name)};
      for (float answer : answers) allZero = allZero && answer == 0;
    }
  }
  return allZero;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZNExternalSettings* settings = ZNExternalSettings::instance();
  const bool parsed = settings->initWithDocument(std::string(reinterpret_cast<const char*>(data), size));
  const bool allZero = everyLookupAnswersZero(*settings);
  const bool noWaves = settings->getWaves().empty();
  FUZZ_CHECK(parsed || (allZero && noWaves));
  return 0;
}
