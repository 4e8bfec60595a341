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
//   gearfall-store 2
//   b<TAB>soundEnabled<TAB>true<TAB><line check>
//   i<TAB>tutorial3<TAB>1<TAB><line check>
//   s<TAB>a key<TAB>a value with \n, \t, \r, \\ and \0 escaped<TAB><line check>
//   end<TAB><entry count><TAB><FNV-1a 64 of every byte before this line, 16 hex digits>
//
// The line check is the low 32 bits of FNV-1a 64 over the line before its last tab, as 8 hex
// digits: a damaged line is known as such, and the lines around it can still be trusted.
// Type letters: b bool, i int, f float, d double, s string. Keys and values are bytes, stored
// exactly (any UTF-8, markup, quotes); only the five escapes above are special. Numbers are written
// in the shortest form that reads back to the same value. The closing line makes a truncated or
// damaged file detectable. Files of the first form ("gearfall-store 1", lines without their own
// check) are still read.
std::string encodeStore(const StoreEntries& entries);

// Parses a whole file. On any damage returns false with `error` naming the first fault; `entries`
// is then left empty.
bool decodeStore(const std::string& text, StoreEntries& entries, std::string& error);

// What can still be trusted in a file decodeStore() refused: every line that passes its own check
// (in a file of the first form, every line that still reads as an entry). Answers how many lines
// were dropped. Never fails; bytes that are no store at all give no entries.
size_t salvageStore(const std::string& text, StoreEntries& entries);

}  // namespace engine
