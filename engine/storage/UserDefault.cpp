#include "engine/storage/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/platform/DataPaths.h"
#include "engine/storage/DurableWrite.h"

#include <cerrno>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {

namespace {

UserDefault* gInstance = nullptr;

std::string& configuredDirectory() {
  static std::string dir;
  return dir;
}

bool readWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

// First of "<path>.corrupt", "<path>.corrupt.1", ... that does not exist yet.
std::string freeCorruptName(const std::string& path) {
  std::string candidate = path + ".corrupt";
  for (int n = 1; fs::exists(candidate); ++n) {
    candidate = path + ".corrupt." + std::to_string(n);
  }
  return candidate;
}

bool textToBool(const std::string& text, bool& out) {
  if (text == "true" || text == "1") { out = true; return true; }
  if (text == "false" || text == "0") { out = false; return true; }
  return false;
}

// Whole-text numbers only, in the same locale-independent form the file uses.
template <class Number>
bool parseWhole(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, out);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool doubleToInt(double value, int& out) {
  double truncated = std::trunc(value);
  if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) return false;
  out = static_cast<int>(truncated);
  return true;
}

float doubleToFloat(double value) {
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return std::copysign(INFINITY, value);
  return static_cast<float>(value);
}

// Numeric view of any value: bools count as 0 and 1; strings must hold a whole number.
bool asDouble(const StoreValue& value, double& out) {
  switch (value.index()) {
    case 0: out = std::get<bool>(value) ? 1 : 0; return true;
    case 1: out = std::get<int>(value); return true;
    case 2: out = std::get<float>(value); return true;
    case 3: out = std::get<double>(value); return true;
    default: return parseWhole(std::get<std::string>(value), out);
  }
}

std::string asString(const StoreValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  if (const auto* n = std::get_if<int>(&value)) return std::to_string(*n);
  char buffer[64];
  auto result = std::holds_alternative<float>(value)
                    ? std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value))
                    : std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
  return std::string(buffer, result.ptr);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
  if (!gInstance) {
    std::string dir = configuredDirectory().empty() ? defaultUserDataDir() : configuredDirectory();
    gInstance = new UserDefault((fs::path(dir) / kFileName).string());
  }
  return gInstance;
}

void UserDefault::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

void UserDefault::setStorageDirectory(const std::string& dir) {
  configuredDirectory() = dir;
  if (gInstance) {
    log("UserDefault: storage folder set to \"%s\" while %s is open; it applies after destroyInstance()",
        dir.c_str(), gInstance->_path.c_str());
  }
}

UserDefault::UserDefault(std::string path) : _path(std::move(path)) { load(); }

void UserDefault::load() {
  std::error_code ec;
  if (!fs::exists(_path, ec)) {
    if (ec) setAside(ec.message());
    return;
  }
  std::string text;
  if (!readWholeFile(_path, text)) {
    setAside(std::strerror(errno));
    return;
  }
  std::string error;
  if (!decodeStore(text, _entries, error)) setAside(error);
}

void UserDefault::setAside(const std::string& reason) {
  std::string aside = freeCorruptName(_path);
  if (std::rename(_path.c_str(), aside.c_str()) == 0) {
    logWarning("UserDefault: %s is unreadable (%s); moved it to %s and started empty", _path.c_str(),
        reason.c_str(), aside.c_str());
  } else {
    logWarning("UserDefault: %s is unreadable (%s) and cannot be moved aside (%s); started empty",
        _path.c_str(), reason.c_str(), std::strerror(errno));
  }
}

const StoreValue* UserDefault::find(const std::string& key) const {
  auto it = _entries.find(key);
  return it == _entries.end() ? nullptr : &it->second;
}

void UserDefault::put(const std::string& key, StoreValue value) {
  auto it = _entries.find(key);
  if (it != _entries.end() && it->second == value) return;
  _entries[key] = std::move(value);
  _dirty = true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
  const StoreValue* value = find(key);
  if (!value) return defaultValue;
  if (const auto* text = std::get_if<std::string>(value)) {
    bool flag = defaultValue;
    return textToBool(*text, flag) ? flag : defaultValue;
  }
  double number = 0;
  asDouble(*value, number);
  return number != 0;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
  const StoreValue* value = find(key);
  if (!value) return defaultValue;
  if (const auto* n = std::get_if<int>(value)) return *n;
  int result = defaultValue;
  if (const auto* text = std::get_if<std::string>(value)) {
    return parseWhole(*text, result) ? result : defaultValue;
  }
  double number = 0;
  asDouble(*value, number);
  return doubleToInt(number, result) ? result : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
  const StoreValue* value = find(key);
  if (!value) return defaultValue;
  if (const auto* f = std::get_if<float>(value)) return *f;
  double number = 0;
  return asDouble(*value, number) ? doubleToFloat(number) : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
  const StoreValue* value = find(key);
  double number = 0;
  return value && asDouble(*value, number) ? number : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
  const StoreValue* value = find(key);
  return value ? asString(*value) : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { put(key, value); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { put(key, value); }
void UserDefault::setFloatForKey(const std::string& key, float value) { put(key, value); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { put(key, value); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { put(key, value); }

bool UserDefault::hasKey(const std::string& key) const { return find(key) != nullptr; }

void UserDefault::deleteValueForKey(const std::string& key) {
  if (_entries.erase(key) > 0) _dirty = true;
}

bool UserDefault::flush() {
  if (!_dirty) return true;
  std::string error;
  if (!writeFileDurably(_path, encodeStore(_entries), error)) {
    logError("UserDefault: flush failed, the values stay in memory only: %s", error.c_str());
    return false;
  }
  _dirty = false;
  return true;
}

}  // namespace engine
