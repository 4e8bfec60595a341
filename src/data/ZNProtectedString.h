#pragma once

#include <cstdint>
#include <string>

// One short text of the profile (the upgrade texts) kept encoded in memory and sealed in the
// store (see ZNProfileSeal).
class ZNProtectedString {
 public:
  explicit ZNProtectedString(std::string storeKey);

  std::string get() const;
  void set(const std::string& text);

  // Writes the text and its check under the key; the caller flushes the store.
  void save() const;
  // Reads the text from the key: empty when it is missing or its check fails (logged).
  void load();

  const std::string& storeKey() const { return _storeKey; }

 private:
  // XOR with the mask's bytes in turn: the same call encodes and decodes.
  std::string applyMask(const std::string& text) const;

  std::string _storeKey;
  uint64_t _mask;
  std::string _encoded;
};
