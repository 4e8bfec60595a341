#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <string>

class ZNUpgradeWindow;

// One good of the upgrade window: a single upgrade or a weapon's tiers. It knows its price (from
// the balance data), the texts of the description box, and how to show whether it can be bought.
class UpgradeItem : public engine::Node {
 public:
  static constexpr float EFFECT_FRAME_SECONDS = 0.03f;
  static constexpr int SPARKS = 8;

  virtual int price() const = 0;
  // Brings the look in line with the money the player has now.
  virtual void checkState() = 0;
  // The buy effect and its sparks at (x, y) in the good's own space; each removes itself.
  virtual void showUpgradeAnimationOnPosition(float x, float y);

  const std::string& getDescription() const { return description; }
  const std::string& getCostText() const { return costText; }
  // The single-upgrade number or the weapon type.
  int32_t getKind() const { return kind; }

 protected:
  UpgradeItem() = default;
  // "cost: " + price + "$".
  void updateCostText();
  // A price read from the balance data. A value that is no price (nan, inf, negative, beyond
  // MAX_PRICE) makes the good unbuyable, with a log line: a broken price must not sell for nothing.
  static int priceFrom(float value, const char* good);
  static constexpr int MAX_PRICE = 1000000000;

  std::string description;
  std::string costText;
  // The window owns the good.
  ZNUpgradeWindow* window = nullptr;
  int32_t kind = 0;
};
