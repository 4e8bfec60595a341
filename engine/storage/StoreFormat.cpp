/*
 * Turns a map of typed values into checksummed text and back, and rescues entries from text that
 * fails the strict reading. Strict decoding works from the outside in: the closing line is
 * verified first, then the signature, then the entries in order, and a fault at any stage empties
 * the result. Salvage ignores the closing count and hash and judges each entry line by itself. The
 * functions keep no state between calls.
 */
#include "engine/storage/StoreFormat.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

constexpr const char* kSignature = "gearfall-store 2";
// Files written before entries carried their own check; still read, never written.
constexpr const char* kOldSignature = "gearfall-store 1";
constexpr const char* kEndTag = "end";

// The cast matters: where plain char is signed, a byte from 0x80 up would sign-extend and change
// the upper bits of the hash, so the same file would get different checks on different platforms.
uint64_t fnv1a(const char* data, size_t size) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string hex64(uint64_t value) {
  // Sixteen digits and the terminating zero. The padding keeps the width fixed (255 gives fourteen
  // zeros and "ff"), which lineCheck() needs to cut off the upper half by position.
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
  return buffer;
}

// The check of one entry line: enough to tell a damaged line from a good one, not a secret.
std::string lineCheck(const std::string& entryText) {
  return hex64(fnv1a(entryText.data(), entryText.size())).substr(8);
}

std::string escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Tabs separate fields and newlines separate lines, so neither may appear raw in a key or
  // string. The backslash is doubled so that unescape() can tell an escaped tab from a backslash
  // followed by the letter t.
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
  return out;
}

bool unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash at the very end has nothing to escape, so the text is refused; the test also
    // keeps the index below inside the string.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '0': out += '\0'; break;
      default: return false;
    }
  }
  return true;
}

template <class Number>
std::string numberText(Number value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <class Number>
bool parseNumber(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that cannot belong to the number: "12x" reads 12 but
  // leaves the pointer at the x, so it fails here. A number outside the type's range fails through
  // the error code.
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

struct EncodedValue {
  char type;
  std::string text;
};

EncodedValue encodeValue(const StoreValue& value) {
  // The cases are positions in the StoreValue variant. Reordering its types means changing these
  // too, or std::get throws.
  switch (value.index()) {
    case 0: return {'b', std::get<bool>(value) ? "true" : "false"};
    case 1: return {'i', numberText(std::get<int>(value))};
    case 2: return {'f', numberText(std::get<float>(value))};
    case 3: return {'d', numberText(std::get<double>(value))};
    default: return {'s', escape(std::get<std::string>(value))};
  }
}

bool decodeValue(char type, const std::string& text, StoreValue& value) {
  switch (type) {
    case 'b':
      if (text != "true" && text != "false") return false;
      value = text == "true";
      return true;
    case 'i': { int n; if (!parseNumber(text, n)) return false; value = n; return true; }
    case 'f': { float f; if (!parseNumber(text, f)) return false; value = f; return true; }
    case 'd': { double d; if (!parseNumber(text, d)) return false; value = d; return true; }
    case 's': { std::string s; if (!unescape(text, s)) return false; value = std::move(s); return true; }
    default: return false;
  }
}

// Gives one field more than there are tabs: an empty line yields one empty field, and a trailing
// tab yields an empty last one. The callers' exact field counts rest on this.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    fields.push_back(line.substr(start, tab - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// Checks the closing line of a whole file; `bodyEnd` receives where the entry lines stop.
bool checkEndLine(const std::string& text, size_t& bodyEnd, size_t& count, std::string& error) {
  if (text.empty() || text.back() != '\n') {
    error = "the file does not end with a complete line (truncated?)";
    return false;
  }
  // The search starts before the final newline, so it finds the one that ends the preceding line.
  // The closing line begins right after it, or at 0 when it is the only line.
  size_t lastLineStart = text.rfind('\n', text.size() - 2);
  bodyEnd = lastLineStart == std::string::npos ? 0 : lastLineStart + 1;
  std::vector<std::string> fields = splitFields(text.substr(bodyEnd, text.size() - 1 - bodyEnd));
  if (fields.size() != 3 || fields[0] != kEndTag || !parseNumber(fields[1], count)) {
    error = "the closing line is missing (truncated?)";
    return false;
  }
  if (fields[2] != hex64(fnv1a(text.data(), bodyEnd))) {
    error = "the checksum does not match the contents";
    return false;
  }
  return true;
}

// One entry line into `key` and `value`. Lines of the current form end in their own check;
// `oldForm` lines (first signature) have none.
bool decodeEntry(const std::string& line, bool oldForm, std::string& key, StoreValue& value) {
  std::vector<std::string> fields = splitFields(line);
  if (!oldForm) {
    if (fields.size() != 4) return false;
    // Leaves out the check and the tab before it. An entry of type i, key tutorial3 and value 1
    // has 22 characters with its check: 22 - 8 - 1 = 13, the length that was hashed when writing.
    const size_t checkedLength = line.size() - fields[3].size() - 1;
    if (fields[3] != lineCheck(line.substr(0, checkedLength))) return false;
    fields.pop_back();
  }
  return fields.size() == 3 && fields[0].size() == 1 && unescape(fields[1], key) &&
         decodeValue(fields[0][0], fields[2], value);
}

std::vector<std::string> splitLines(const std::string& body) {
  std::vector<std::string> lines;
  // A final newline adds no empty line, while an unfinished last line is still returned, so
  // salvageStore() gets to judge the tail of a truncated file.
  for (size_t start = 0; start < body.size();) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    lines.push_back(body.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool decodeEntries(const std::string& body, StoreEntries& entries, std::string& error) {
  const std::vector<std::string> lines = splitLines(body);
  if (lines.empty()) {
    error = "the signature line is missing";
    return false;
  }
  if (lines[0] != kSignature && lines[0] != kOldSignature) {
    error = "the first line is not \"" + std::string(kSignature) + "\"";
    return false;
  }
  const bool oldForm = lines[0] == kOldSignature;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string key;
    StoreValue value;
    if (!decodeEntry(lines[i], oldForm, key, value)) {
      error = "line " + std::to_string(i + 1) + " is not a valid entry";
      return false;
    }
    entries[key] = std::move(value);
  }
  return true;
}

}  // namespace

std::string encodeStore(const StoreEntries& entries) {
  std::string text = std::string(kSignature) + "\n";
  for (const auto& [key, value] : entries) {
    EncodedValue encoded = encodeValue(value);
    const std::string entryText = std::string(1, encoded.type) + '\t' + escape(key) + '\t' + encoded.text;
    text += entryText + '\t' + lineCheck(entryText) + '\n';
  }
  // Hashed before the closing line is added, so it covers the signature and every entry with its
  // newline, the same bytes checkEndLine() hashes up to bodyEnd.
  uint64_t checksum = fnv1a(text.data(), text.size());
  text += std::string(kEndTag) + '\t' + std::to_string(entries.size()) + '\t' + hex64(checksum) + '\n';
  return text;
}

bool decodeStore(const std::string& text, StoreEntries& entries, std::string& error) {
  entries.clear();
  size_t bodyEnd = 0;
  size_t count = 0;
  bool ok = checkEndLine(text, bodyEnd, count, error) &&
            decodeEntries(text.substr(0, bodyEnd), entries, error);
  // A repeated key overwrites its earlier entry in the map, so two lines with one key and a
  // closing count of 2 leave one entry and are refused here.
  if (ok && entries.size() != count) {
    error = "the closing line counts " + std::to_string(count) + " entries, the file holds " +
            std::to_string(entries.size());
    ok = false;
  }
  if (!ok) entries.clear();
  return ok;
}

size_t salvageStore(const std::string& text, StoreEntries& entries) {
  entries.clear();
  const std::vector<std::string> lines = splitLines(text);
  // A file that does not say it is of the current form may be an old one, whose lines carry no
  // check: there the lines that still read as entries are the best there is.
  const bool oldForm = lines.empty() || lines[0] != kSignature;
  size_t dropped = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string key;
    StoreValue value;
    // The checked form is tried first. A line with four fields whose check fails cannot slip in
    // through the old form, since that one demands exactly three.
    if (decodeEntry(lines[i], false, key, value) ||
        (oldForm && decodeEntry(lines[i], true, key, value))) {
      entries[key] = std::move(value);
    } else if (lines[i].rfind(std::string(kEndTag) + '\t', 0) != 0) {
      ++dropped;
    }
  }
  return dropped;
}

}  // namespace engine
