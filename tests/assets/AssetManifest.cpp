#include "AssetManifest.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace asset_tests {

namespace {

std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The first word without the punctuation that may follow it ("mark," in "mark, empty").
std::string firstWord(const std::string& text) {
  std::string word = text.substr(0, text.find(' '));
  while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) word.pop_back();
  return word;
}

bool startsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string keyOf(const std::string& folder, const std::string& name, const std::string& length) {
  return folder + "|" + name + "|" + length;
}

// Digits at `at`, moving `at` past them; empty when there are none.
std::string digitsAt(const std::string& text, size_t& at) {
  size_t start = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  return text.substr(start, at - start);
}

bool skip(const std::string& text, size_t& at, const std::string& expected) {
  if (text.compare(at, expected.size(), expected) != 0) return false;
  at += expected.size();
  return true;
}

// Reads "i" or "i and j and ..." at `at`.
bool readFrameNumbers(const std::string& text, size_t& at) {
  if (digitsAt(text, at).empty()) return false;
  while (skip(text, at, " and ")) {
    if (digitsAt(text, at).empty()) return false;
  }
  return true;
}

// Reads "<name> frame i of n" or "<name> frames i and j of n", possibly followed by more words;
// false for any other clause.
bool parseFrameClause(const std::string& clause, std::string& name, std::string& length) {
  for (size_t word = clause.find("frame"); word != std::string::npos;
       word = clause.find("frame", word + 1)) {
    if (word > 0 && clause[word - 1] != ' ') continue;
    size_t at = word + 5;
    skip(clause, at, "s");
    if (!skip(clause, at, " ") || !readFrameNumbers(clause, at) || !skip(clause, at, " of ")) {
      continue;
    }
    length = digitsAt(clause, at);
    const bool wordEnds = at == clause.size() || !std::isalnum(static_cast<unsigned char>(clause[at]));
    if (length.empty() || !wordEnds) continue;
    name = clause.substr(0, word);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return true;
  }
  return false;
}

// A clause that names its animation only by the action ("walk" in "ground1 still; walk frame 4 of 4").
struct ShortClause {
  std::string folder;
  std::string subject;  // the role's first word
  std::string name;
  std::string length;
  std::string path;
};

void addFrame(Animations& animations, const std::string& key, const std::string& path) {
  std::vector<std::string>& files = animations[key];
  if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
}

// The full animation a short clause abbreviates, or a group of its own when there is not exactly one.
std::string resolve(const ShortClause& clause, const Animations& fullNames) {
  const std::string head = clause.folder + "|" + clause.subject + " ";
  const std::string tail = " " + clause.name + "|" + clause.length;
  std::string match;
  int matches = 0;
  for (const auto& entry : fullNames) {
    if (startsWith(entry.first, head) && endsWith(entry.first, tail)) {
      match = entry.first;
      ++matches;
    }
  }
  if (matches == 1) return match;
  return keyOf(clause.folder, clause.subject + " ... " + clause.name, clause.length);
}

}  // namespace

std::vector<AssetRow> readManifest(const std::string& tsvPath, std::string& error) {
  std::ifstream in(tsvPath);
  if (!in) {
    error = "cannot read " + tsvPath;
    return {};
  }
  std::vector<AssetRow> rows;
  std::string line;
  std::getline(in, line);  // the header
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    std::vector<std::string> columns = split(line, "\t");
    if (columns.size() < 4) {
      error = tsvPath + ":" + std::to_string(number) + ": fewer than four columns";
      return {};
    }
    rows.push_back(AssetRow{columns[0], columns[1], columns[3]});
  }
  if (rows.empty()) error = tsvPath + " lists no files";
  return rows;
}

Animations groupAnimations(const std::vector<AssetRow>& rows) {
  Animations animations;
  std::vector<ShortClause> shortClauses;
  for (const AssetRow& row : rows) {
    if (row.kind != "picture") continue;
    const std::string subject = firstWord(row.role);
    for (const std::string& clause : split(row.role, "; ")) {
      std::string name;
      std::string length;
      if (!parseFrameClause(clause, name, length) || name.empty()) continue;
      if (firstWord(name) == subject) {
        addFrame(animations, keyOf(folderOf(row.path), name, length), row.path);
      } else {
        shortClauses.push_back(ShortClause{folderOf(row.path), subject, name, length, row.path});
      }
    }
  }
  // Resolved against the full names only, so the order of the rows does not matter.
  const Animations fullNames = animations;
  for (const ShortClause& clause : shortClauses) {
    addFrame(animations, resolve(clause, fullNames), clause.path);
  }
  return animations;
}

}  // namespace asset_tests
