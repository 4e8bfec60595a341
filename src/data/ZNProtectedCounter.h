#pragma once

#include <cstdint>
#include <string>

class ZNProfileSeal;

// One integer of the profile (money, a stock, the progress) kept encoded in memory and sealed in
// the store together with the other protected values (see ZNProfileSeal). A counter made without
// a seal lives in memory only.
class ZNProtectedCounter {
 public:
  ZNProtectedCounter();
  // Joins `seal` under `storeKey`; the seal reads the counter whenever it seals, so the counter
  // stays where it is for the seal's lifetime.
  ZNProtectedCounter(ZNProfileSeal& seal, std::string storeKey);
  ZNProtectedCounter(const ZNProtectedCounter&) = delete;
  ZNProtectedCounter& operator=(const ZNProtectedCounter&) = delete;

  int get() const;
  void set(int value);
  // Adds `delta`, stopping at the ends of the int range instead of wrapping.
  void add(long long delta);

  // Seals every protected value anew, this one as it is now; the caller flushes the store.
  void save() const;
  // Reads the value the seal found under the key: 0 when it is missing, when the seal failed, or
  // when it is not a whole number in the int range (logged).
  void load();

  const std::string& storeKey() const { return _storeKey; }

 private:
  ZNProfileSeal* _seal = nullptr;
  std::string _storeKey;
  uint32_t _mask;
  uint32_t _encoded;
};
