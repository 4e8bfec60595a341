/*
 * Encodes a set of registered values into the key-value store and checks them on the way back.
 * Owners join through add(), then open() runs before the first read(). Later sealAll() collects
 * the current texts through the callbacks and hands them to writeSealed(), which open() also uses
 * when it recovers an older set. These calls share _counter, which selects the keystream of the
 * stored entries, and _trusted, which gates read(). Sealing and checking use the same sealText()
 * and keystream(), so a change to either makes existing stores fail to verify or decode.
 */
#include "data/ZNProfileSeal.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

#include <array>
#include <cstdlib>
#include <random>
#include <utility>

namespace {

using Digest = std::array<uint8_t, 32>;

constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1 to 31: with 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
uint32_t rotateRight(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Mixes one block into the running state; `block` must point to 64 readable bytes. The sums rely
// on wrapping modulo 2^32, so the types must stay unsigned 32-bit.
void compressBlock(std::array<uint32_t, 8>& state, const uint8_t* block) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    // Words are read most significant byte first, whatever the machine's byte order: bytes 01 02
    // 03 04 give 0x01020304.
    w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
           uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
  }
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; ++i) {
    const uint32_t t1 = h + (rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25)) +
                        ((e & f) ^ (~e & g)) + kRoundConstants[i] + w[i];
    const uint32_t t2 = (rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22)) +
                        ((a & b) ^ (a & c) ^ (b & c));
    // The order of these lines matters: each variable is copied to its neighbour before it is
    // overwritten itself.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  const uint32_t added[8] = {a, b, c, d, e, f, g, h};
  for (int i = 0; i < 8; ++i) state[i] += added[i];
}

Digest sha256(const std::string& message) {
  std::array<uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::string padded = message;
  // Padding leaves the last 8 bytes of the final block for the bit length. A 3-byte message
  // becomes 64 bytes; one of 56 bytes has no room left after the 0x80 byte and grows to 128.
  padded.push_back(char(0x80));
  while (padded.size() % 64 != 56) padded.push_back('\0');
  const uint64_t bits = uint64_t(message.size()) * 8;
  for (int shift = 56; shift >= 0; shift -= 8) padded.push_back(char((bits >> shift) & 0xff));
  for (size_t offset = 0; offset < padded.size(); offset += 64) {
    compressBlock(state, reinterpret_cast<const uint8_t*>(padded.data() + offset));
  }
  Digest digest;
  // State words are written out most significant byte first: i = 5 takes state[1] shifted right by
  // 16, its second byte.
  for (int i = 0; i < 32; ++i) digest[i] = uint8_t(state[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

// Answers 32 raw bytes, not hex. `key` is a copy because it is brought to exactly 64 bytes here:
// hashed to 32 when longer than 64, then filled up with zero bytes.
std::string hmacSha256(std::string key, const std::string& message) {
  constexpr size_t kBlockSize = 64;
  if (key.size() > kBlockSize) {
    const Digest hashed = sha256(key);
    key.assign(hashed.begin(), hashed.end());
  }
  key.resize(kBlockSize, '\0');
  std::string inner(kBlockSize, '\0');
  std::string outer(kBlockSize, '\0');
  for (size_t i = 0; i < kBlockSize; ++i) {
    inner[i] = char(key[i] ^ 0x36);
    outer[i] = char(key[i] ^ 0x5c);
  }
  const Digest innerDigest = sha256(inner + message);
  const Digest outerDigest = sha256(outer + std::string(innerDigest.begin(), innerDigest.end()));
  return std::string(outerDigest.begin(), outerDigest.end());
}

std::string toHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Bytes must be read as unsigned: a signed char of 0x80 or above would give a negative index
  // into kDigits. 0x2f becomes "2f".
  for (unsigned char byte : bytes) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0f]);
  }
  return hex;
}

// The check the first form of the profile kept beside each value, under key + "_sig".
std::string oldCheckFor(const std::string& storeKey, const std::string& valueText) {
  // The NUL between key and value separates pairs that would otherwise join to the same message,
  // such as "ab" with "c" and "a" with "bc".
  return ZNProfileSeal::hmacSha256Hex(GEARFALL_PROFILE_KEY, storeKey + '\0' + valueText);
}

std::string oldCheckKeyFor(const std::string& storeKey) { return storeKey + "_sig"; }

// Compares every character, so the time taken tells nothing about where a forged check differs.
bool sameCheck(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}


using engine::StoreEntries;
using engine::StoreValue;

// Null when the key is missing and also when its entry is not a text. The pointer leads into
// `entries`, so it must not be kept across a change of that entry.
const std::string* textEntry(const StoreEntries& entries, const std::string& key) {
  const auto found = entries.find(key);
  return found == entries.end() ? nullptr : std::get_if<std::string>(&found->second);
}

// The bytes a value's text is XOR-ed with: tied to its key and to the save counter, so the same
// number looks different under every key and after every save.
std::string keystream(const std::string& storeKey, uint64_t counter, size_t length) {
  std::string stream;
  // Each block adds 32 bytes, so the stream can be longer than asked: a length of 40 takes two
  // blocks, 64 bytes, and 0 gives an empty stream.
  for (uint32_t block = 0; stream.size() < length; ++block) {
    // std::string(1, '\0') is needed because "stream" + '\0' would be pointer arithmetic on the
    // literal and add no byte. The prefixes "stream" and "seal" keep the two kinds of message
    // distinct under their shared key.
    stream += hmacSha256(GEARFALL_PROFILE_KEY, "stream" + std::string(1, '\0') + storeKey + '\0' +
                                                   std::to_string(counter) + '\0' +
                                                   std::to_string(block));
  }
  return stream;
}

// XOR is its own inverse, so decodeText() gets the text back from the same key and counter. Each
// character takes two hex digits: "250" is stored as 6.
std::string encodeText(const std::string& storeKey, uint64_t counter, const std::string& text) {
  const std::string stream = keystream(storeKey, counter, text.size());
  std::string mixed = text;
  for (size_t i = 0; i < mixed.size(); ++i) mixed[i] = char(mixed[i] ^ stream[i]);
  return toHex(mixed);
}

// Accepts only the lowercase digits that toHex() writes; 'A' to 'F' give -1 like other characters.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// On false `text` may be cleared or partly filled, so callers must drop it. An empty `encoded` is
// valid and decodes to an empty text.
bool decodeText(const std::string& storeKey, uint64_t counter, const std::string& encoded,
                std::string& text) {
  if (encoded.size() % 2 != 0) return false;
  const std::string stream = keystream(storeKey, counter, encoded.size() / 2);
  text.clear();
  for (size_t i = 0; i < encoded.size(); i += 2) {
    const int high = hexDigit(encoded[i]);
    const int low = hexDigit(encoded[i + 1]);
    if (high < 0 || low < 0) return false;
    text.push_back(char((high << 4 | low) ^ static_cast<unsigned char>(stream[i / 2])));
  }
  return true;
}

// "<counter>:<HMAC over the counter and every sealed key with its encoded value or its absence>".
std::string sealText(const std::vector<std::string>& keys, uint64_t counter,
                     const StoreEntries& entries) {
  std::string message = "seal" + std::string(1, '\0') + std::to_string(counter);
  // The message follows the order of the add() calls. Adding, dropping, renaming or reordering a
  // value changes it, and a set sealed before that no longer verifies.
  for (const std::string& key : keys) {
    const std::string* encoded = textEntry(entries, key);
    // "+" and "-" tell a value stored as an empty text from a missing one.
    message += '\0' + key + '\0' + (encoded ? "+" + *encoded : std::string("-"));
  }
  return std::to_string(counter) + ":" +
         ZNProfileSeal::hmacSha256Hex(GEARFALL_PROFILE_KEY, message);
}

bool parseCounter(const std::string& sealed, uint64_t& counter) {
  const size_t colon = sealed.find(':');
  // The largest uint64_t has 20 digits, so a longer prefix cannot be a counter.
  if (colon == 0 || colon == std::string::npos || colon > 20) return false;
  for (size_t i = 0; i < colon; ++i) {
    if (sealed[i] < '0' || sealed[i] > '9') return false;
  }
  // A 20-digit number past the range comes out as the maximum, and leading zeros are lost. In both
  // cases unseal() rebuilds a different text, "7:" for "007:", and refuses the seal.
  counter = std::strtoull(sealed.substr(0, colon).c_str(), nullptr, 10);
  return true;
}

// The old form's text of a value: integers were stored as integers, texts as texts.
bool oldText(const StoreValue& value, std::string& text) {
  if (const auto* n = std::get_if<int>(&value)) {
    text = std::to_string(*n);
    return true;
  }
  if (const auto* t = std::get_if<std::string>(&value)) {
    text = *t;
    return true;
  }
  return false;
}

}  // namespace

std::string ZNProfileSeal::hmacSha256Hex(const std::string& key, const std::string& message) {
  return toHex(hmacSha256(key, message));
}

// The generator is seeded once, at the first call. Later calls advance it without a lock, so they
// belong on one thread.
uint64_t ZNProfileSeal::memoryMask() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator();
}

// `text` is called at every sealAll(), not here, so whatever it captures must stay alive as long
// as the set is being saved.
void ZNProfileSeal::add(const std::string& storeKey, std::function<std::string()> text) {
  _values.push_back({storeKey, std::move(text)});
}

std::vector<std::string> ZNProfileSeal::keys() const {
  std::vector<std::string> keys;
  for (const Value& value : _values) keys.push_back(value.key);
  return keys;
}

// `counter` may be changed even when the answer is false; `texts` is touched only once the seal
// has verified.
bool ZNProfileSeal::unseal(const StoreEntries& entries, uint64_t& counter, Texts& texts) const {
  const std::string* sealed = textEntry(entries, kSealKey);
  if (!sealed || !parseCounter(*sealed, counter)) return false;
  if (!sameCheck(*sealed, sealText(keys(), counter, entries))) return false;
  texts.clear();
  for (const Value& value : _values) {
    const std::string* encoded = textEntry(entries, value.key);
    std::string text;
    // A value that was sealed as missing stays out of `texts`, and the set still verifies.
    if (encoded && decodeText(value.key, counter, *encoded, text)) texts[value.key] = text;
  }
  return true;
}

// `texts` starts empty, so each attempt replaces the one before. A missing value is no failure; a
// present one is when its check is missing or wrong, or when it is neither an int nor a text.
size_t ZNProfileSeal::readOldForm(const StoreEntries& entries, Texts& texts, bool logFailures) const {
  texts.clear();
  size_t failures = 0;
  for (const Value& value : _values) {
    const auto found = entries.find(value.key);
    if (found == entries.end()) continue;
    const std::string* check = textEntry(entries, oldCheckKeyFor(value.key));
    std::string text;
    if (check && oldText(found->second, text) && sameCheck(*check, oldCheckFor(value.key, text))) {
      texts[value.key] = text;
      continue;
    }
    ++failures;
    if (logFailures) {
      engine::log("ZNProfileSeal: %s %s, read as the default", value.key.c_str(),
                  check ? "fails its check" : "has no check");
    }
  }
  return failures;
}

// The old form is read once and sealed anew: whole from the current file, else whole from the
// previous one, else whatever of the current file still passes its checks.
bool ZNProfileSeal::readOldForm(const StoreEntries& current, const StoreEntries& previous,
                                Texts& texts) const {
  const char* source = nullptr;
  if (hasOldForm(current) && readOldForm(current, texts, false) == 0) {
    source = "the current save";
  } else if (hasOldForm(previous) && readOldForm(previous, texts, false) == 0) {
    source = "the previous save";
  } else if (hasOldForm(current)) {
    // Read again because the attempt on the previous save may have replaced `texts`. The attempts
    // above were trials, so only this one logs its failures.
    readOldForm(current, texts, true);
    source = "the current save, without the values that fail their checks";
  } else {
    return false;
  }
  engine::log("ZNProfileSeal: protected values of the old form, from %s, sealed anew", source);
  return true;
}

// A store with a seal entry is not taken for the old form, even when that seal fails.
bool ZNProfileSeal::hasOldForm(const StoreEntries& entries) const {
  if (entries.count(kSealKey)) return false;
  for (const Value& value : _values) {
    if (entries.count(oldCheckKeyFor(value.key))) return true;
  }
  return false;
}

// Unlike hasOldForm(), this also counts a bare value that has no check beside it.
bool ZNProfileSeal::holdsAnyValue(const StoreEntries& entries) const {
  if (entries.count(kSealKey)) return true;
  for (const Value& value : _values) {
    if (entries.count(value.key) || entries.count(oldCheckKeyFor(value.key))) return true;
  }
  return false;
}

// False does not mean failure: it is also the answer when the current set verifies and nothing has
// to be flushed.
bool ZNProfileSeal::open() {
  engine::UserDefault* store = engine::UserDefault::getInstance();
  const StoreEntries& current = store->entries();
  const StoreEntries& previous = store->previousGeneration();
  _foundValues = holdsAnyValue(current) || holdsAnyValue(previous);
  _trusted = false;
  uint64_t counter = 0;
  Texts texts;
  if (unseal(current, counter, texts)) {
    _trusted = true;
    _counter = counter;
    return false;
  }
  if (unseal(previous, counter, texts)) {
    engine::log("ZNProfileSeal: the protected values fail their seal; the previous save's are used");
  } else if (!readOldForm(current, previous, texts)) {
    if (_foundValues) {
      engine::log("ZNProfileSeal: the protected values fail their seal and no earlier save "
                  "verifies; they read as their defaults");
    }
    // _trusted stays false here, so read() answers false until the first sealAll() writes a new
    // set.
    return false;
  } else {
    // A failed unseal() may have left its counter here, say 41 from a current seal that does not
    // verify. The old form has no counter, so its new set starts at 1.
    counter = 0;
  }
  // A previous set sealed under 41 is written back under 42.
  writeSealed(texts, counter + 1);
  return true;
}

// A value absent from `texts` is deleted from the store and sealed as missing. Old checks are
// deleted along the way, which completes the conversion from the old form.
void ZNProfileSeal::writeSealed(const Texts& texts, uint64_t counter) {
  engine::UserDefault* store = engine::UserDefault::getInstance();
  for (const Value& value : _values) {
    store->deleteValueForKey(oldCheckKeyFor(value.key));
    const auto found = texts.find(value.key);
    if (found == texts.end()) {
      store->deleteValueForKey(value.key);
    } else {
      store->setStringForKey(value.key, encodeText(value.key, counter, found->second));
    }
  }
  // Must follow the loop: the seal is computed over the entries as the store holds them after all
  // the writes and deletions.
  store->setStringForKey(kSealKey, sealText(keys(), counter, store->entries()));
  _counter = counter;
  _trusted = true;
}

// Decodes from the store at each call, so _counter has to be the one the entries were written
// under.
bool ZNProfileSeal::read(const std::string& storeKey, std::string& text) const {
  if (!_trusted) return false;
  const std::string* encoded = textEntry(engine::UserDefault::getInstance()->entries(), storeKey);
  return encoded && decodeText(storeKey, _counter, *encoded, text);
}

// Takes every value from memory, including those not loaded yet. Load them all after open() before
// anything is saved, or a default replaces the stored value.
void ZNProfileSeal::sealAll() {
  Texts texts;
  for (const Value& value : _values) texts[value.key] = value.text();
  writeSealed(texts, _counter + 1);
}
