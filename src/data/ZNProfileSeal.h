#pragma once

#include "engine/storage/StoreFormat.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// How the profile's protected values are kept away from memory editors and store-file editors.
//
// In memory a protected value is XOR-ed with a random mask drawn afresh for every run and every
// change, so the plain number never sits in memory.
//
// In the store every protected value sits under its own key, encoded: its text XOR-ed with a
// keystream drawn from HMAC-SHA-256 (keyed with the build's GEARFALL_PROFILE_KEY) over the key and
// a save counter, as hex. One more entry, the seal, holds the counter and an HMAC over the counter
// and every protected key with its encoded value (or its absence). The values are sealed together:
// every save writes all of them under a new counter, so a value edited, removed, moved to another
// key or copied back from an earlier save breaks the seal of the whole set.
//
// Reading at start (open()), the first that verifies wins:
//   1. the sealed set of the current store;
//   2. the sealed set of the store's previous generation (a current file damaged or tampered with
//      falls back one save, as restoring an older copy of the file would);
//   3. the first form of this profile (each value in plain form with its own check under
//      key + "_sig"), read once and sealed anew;
//   4. nothing: every protected value reads as missing.
// A missing value never means "new player" while anything of the profile was found (see
// foundStoredValues()).
class ZNProfileSeal {
 public:
  // Store key of the seal entry.
  static constexpr const char* kSealKey = "4hv81qz7cw0m";

  // HMAC-SHA-256 (RFC 2104 over FIPS 180-4) of `message` under `key`, as 64 lowercase hex digits.
  static std::string hmacSha256Hex(const std::string& key, const std::string& message);

  // A fresh random mask for the in-memory encoding. Drawn from its own generator, so it never
  // disturbs the game's lrand48() sequence.
  static uint64_t memoryMask();

  ZNProfileSeal() = default;
  ZNProfileSeal(const ZNProfileSeal&) = delete;
  ZNProfileSeal& operator=(const ZNProfileSeal&) = delete;

  // One protected value: its key and how to get its plain text when the set is sealed. Every
  // value is added before open().
  void add(const std::string& storeKey, std::function<std::string()> text);

  // Reads and verifies the protected values in the store (see above). True when it has written
  // them into the store anew (taken from the previous save or converted from the old form): the
  // caller flushes.
  bool open();
  // The plain text of a protected value as open() found it or the last save wrote it. False when
  // it is missing or the set did not verify.
  bool read(const std::string& storeKey, std::string& text) const;
  // Writes every protected value, encoded, under a new counter, and the seal; the caller flushes.
  void sealAll();
  // open() found any protected value, old check or seal, in the current or previous file.
  bool foundStoredValues() const { return _foundValues; }

 private:
  using Texts = std::map<std::string, std::string>;
  struct Value {
    std::string key;
    std::function<std::string()> text;
  };

  std::vector<std::string> keys() const;
  bool unseal(const engine::StoreEntries& entries, uint64_t& counter, Texts& texts) const;
  bool readOldForm(const engine::StoreEntries& current, const engine::StoreEntries& previous,
                   Texts& texts) const;
  // The verified values of the old form; answers how many failed their checks.
  size_t readOldForm(const engine::StoreEntries& entries, Texts& texts, bool logFailures) const;
  bool hasOldForm(const engine::StoreEntries& entries) const;
  bool holdsAnyValue(const engine::StoreEntries& entries) const;
  void writeSealed(const Texts& texts, uint64_t counter);

  std::vector<Value> _values;
  uint64_t _counter = 0;
  bool _trusted = false;
  bool _foundValues = false;
};
