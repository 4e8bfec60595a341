#pragma once

#include <cstdint>
#include <string>

class ZNProfileSeal;

// One short text of the profile (the upgrade texts) kept encoded in memory and sealed in the
// store together with the other protected values (see ZNProfileSeal).
class ZNProtectedString {
 public:
  // Joins `seal` under `storeKey`; the string stays where it is for the seal's lifetime.
  ZNProtectedString(ZNProfileSeal& seal, std::string storeKey);
  ZNProtectedString(const ZNProtectedString&) = delete;
  ZNProtectedString& operator=(const ZNProtectedString&) = delete;

  std::string get() const;
  void set(const std::string& text);

  // Seals every protected value anew, this one as it is now; the caller flushes the store.
  void save() const;
  // Reads the text the seal found under the key: empty when it is missing or the seal failed.
  void load();

  const std::string& storeKey() const { return _storeKey; }

 private:
  // XOR with the mask's bytes in turn: the same call encodes and decodes.
  std::string applyMask(const std::string& text) const;

  ZNProfileSeal& _seal;
  std::string _storeKey;
  uint64_t _mask;
  std::string _encoded;
};
