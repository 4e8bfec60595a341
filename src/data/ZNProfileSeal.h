#pragma once

#include <cstdint>
#include <string>

// How the profile's protected values are kept away from memory editors and store-file editors.
//
// In memory a protected value is XOR-ed with a random mask drawn afresh for every run and every
// change, so the plain number never sits in memory. In the store the plain value stays under its
// own key, readable as before, and beside it under key + "_sig" sits a check: HMAC-SHA-256, keyed
// with the build's GEARFALL_PROFILE_KEY, over the key and the value's text. Binding the key into the
// check stops a value being copied from one key to another (the money into the shields). A value
// whose check is missing or does not match is not trusted: it is logged and read as missing.
class ZNProfileSeal {
 public:
  // HMAC-SHA-256 (RFC 2104 over FIPS 180-4) of `message` under `key`, as 64 lowercase hex digits.
  static std::string hmacSha256Hex(const std::string& key, const std::string& message);

  // Key of the check stored beside the value under `storeKey`.
  static std::string checkKeyFor(const std::string& storeKey);

  // Write the value and its check into the store; the caller flushes.
  static void writeInteger(const std::string& storeKey, int value);
  static void writeText(const std::string& storeKey, const std::string& text);

  // The text under `storeKey` (an integer as its decimal text) into `text` when its check matches.
  // Answers false, leaving `text` alone, when the value is missing (silently) or when its check is
  // missing or wrong (with a log line).
  static bool read(const std::string& storeKey, std::string& text);

  // A fresh random mask for the in-memory encoding. Drawn from its own generator, so it never
  // disturbs the game's lrand48() sequence.
  static uint64_t memoryMask();
};
