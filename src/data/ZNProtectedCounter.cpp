/*
 * Keeps an integer XOR-ed with a mask in memory and exchanges it with the seal as decimal text.
 * load() must follow the seal's open(), and set() and add() change memory only, until a save.
 */
#include "data/ZNProtectedCounter.h"

#include "data/ZNProfileSeal.h"
#include "engine/base/Log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

bool parseInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  // strtoll sets errno only on an error, so an old value must be cleared first. "12a" is refused
  // below because `end` stops at the "a".
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

ZNProtectedCounter::ZNProtectedCounter() { set(0); }

ZNProtectedCounter::ZNProtectedCounter(ZNProfileSeal& seal, std::string storeKey)
    : _seal(&seal), _storeKey(std::move(storeKey)) {
  set(0);
  // Uses _storeKey because storeKey has already been moved from.
  seal.add(_storeKey, [this] { return std::to_string(get()); });
}

int ZNProtectedCounter::get() const { return static_cast<int>(_encoded ^ _mask); }

void ZNProtectedCounter::set(int value) {
  _mask = static_cast<uint32_t>(ZNProfileSeal::memoryMask());
  _encoded = static_cast<uint32_t>(value) ^ _mask;
}

void ZNProtectedCounter::add(long long delta) {
  // Summed in long long so that INT_MAX plus 1 is seen and clamped instead of overflowing int.
  long long sum = static_cast<long long>(get()) + delta;
  if (sum > INT_MAX) sum = INT_MAX;
  if (sum < INT_MIN) sum = INT_MIN;
  set(static_cast<int>(sum));
}

void ZNProtectedCounter::save() const {
  if (_seal) _seal->sealAll();
}

void ZNProtectedCounter::load() {
  if (!_seal) return;
  std::string text;
  int value = 0;
  // A failed read() leaves 0 without a log line; only unreadable text is reported.
  if (_seal->read(_storeKey, text) && !parseInt(text, value)) {
    engine::log("ZNProtectedCounter: %s holds \"%s\", not a number, read as 0", _storeKey.c_str(),
                text.c_str());
    value = 0;
  }
  set(value);
}
