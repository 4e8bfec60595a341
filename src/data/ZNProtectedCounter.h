#pragma once

#include <cstdint>
#include <string>

// One integer of the profile (money, a stock, the progress) kept encoded in memory and sealed in
// the store (see ZNProfileSeal). A counter made without a store key lives in memory only.
class ZNProtectedCounter {
 public:
  ZNProtectedCounter();
  explicit ZNProtectedCounter(std::string storeKey);

  int get() const;
  void set(int value);
  // Adds `delta`, stopping at the ends of the int range instead of wrapping.
  void add(long long delta);

  // Writes the value and its check under the key; the caller flushes the store.
  void save() const;
  // Reads the value from the key: 0 when it is missing, when its check fails or when it is not a
  // whole number in the int range (the last two are logged).
  void load();

  const std::string& storeKey() const { return _storeKey; }

 private:
  std::string _storeKey;
  uint32_t _mask;
  uint32_t _encoded;
};
