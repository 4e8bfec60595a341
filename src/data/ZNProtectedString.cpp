/*
 * Holds a text XORed with a mask that set() asks for on every call, and gives the seal a callback
 * that decodes it on demand.
 */
#include "data/ZNProtectedString.h"

#include "data/ZNProfileSeal.h"

#include <utility>

ZNProtectedString::ZNProtectedString(ZNProfileSeal& seal, std::string storeKey)
    : _seal(seal), _storeKey(std::move(storeKey)) {
  set(std::string());
  seal.add(_storeKey, [this] { return get(); });
}

std::string ZNProtectedString::get() const { return applyMask(_encoded); }

void ZNProtectedString::set(const std::string& text) {
  // get() decodes with the current mask, so mask and encoded text must be replaced together.
  _mask = ZNProfileSeal::memoryMask();
  _encoded = applyMask(text);
}

void ZNProtectedString::save() const { _seal.sealAll(); }

void ZNProtectedString::load() {
  std::string text;
  _seal.read(_storeKey, text);
  set(text);
}

std::string ZNProtectedString::applyMask(const std::string& text) const {
  std::string result = text;
  for (size_t i = 0; i < result.size(); ++i) {
    // Byte 9 takes the mask shifted by 8 * (9 % 8) = 8 bits.
    result[i] = static_cast<char>(result[i] ^ static_cast<char>(_mask >> (8 * (i % 8))));
  }
  return result;
}
