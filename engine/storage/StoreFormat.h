#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

// One value of the key-value store, kept with the type it was written as.
using StoreValue = std::variant<bool, int, float, double, std::string>;
using StoreEntries = std::map<std::string, StoreValue>;

// The store's file: a line of text per entry, so that the file stays readable when debugging.
//
//   gearfall-store 1
//   b<TAB>soundEnabled<TAB>true
//   i<TAB>tutorial3<TAB>1
//   s<TAB>a key<TAB>a value with \n, \t, \r, \\ and \0 escaped
//   end<TAB><entry count><TAB><FNV-1a 64 of every byte before this line, 16 hex digits>
//
// Type letters: b bool, i int, f float, d double, s string. Keys and values are bytes, stored
// exactly (any UTF-8, markup, quotes); only the five escapes above are special. Numbers are written
// in the shortest form that reads back to the same value. The closing line makes a truncated or
// damaged file detectable.
std::string encodeStore(const StoreEntries& entries);

// Parses a whole file. On any damage returns false with `error` naming the first fault; `entries`
// is then left empty.
bool decodeStore(const std::string& text, StoreEntries& entries, std::string& error);

}  // namespace engine
