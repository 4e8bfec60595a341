/*
 * Keeps typed settings in memory and writes them to disk when flush() is called. The single
 * instance is made by the first getInstance() and reads its file while being constructed; after
 * that, setters change only the map and mark it dirty. Getters convert the stored type to the one
 * asked for and fall back on the caller's default when the key is absent or the conversion fails.
 * Two generations live on disk, the current file and the previous save, and the older one fills
 * the gaps when the current one is damaged or unreadable.
 */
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

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

UserDefault* gInstance = nullptr;

// Returned by reference so that setStorageDirectory() can assign through it. The local static is
// built on first use, so it is ready even for a call made during static initialization.
std::string& configuredDirectory() {
  static std::string dir;
  return dir;
}

// 0 when the whole file is in `text`, otherwise the errno of the failure (ENOENT, ENOTDIR: no file).
int readWholeFile(const std::string& path, std::string& text) {
  text.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any byte arrived; trying again loses nothing.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Saved before close(), which may overwrite errno.
      const int failure = errno;
      ::close(fd);
      return failure;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return 0;
}

// First of "<path>.corrupt", "<path>.corrupt.1", ... that does not exist yet.
std::string freeCorruptName(const std::string& path) {
  std::string candidate = path + ".corrupt";
  // Earlier copies are kept: with ".corrupt" and ".corrupt.1" present, the answer ends in
  // ".corrupt.2".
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
  // Written as a negated range test so that NaN, which fails every comparison, is refused too. The
  // range must be checked before the cast, which is undefined for values an int cannot hold. 3.9
  // gives 3 and -3.9 gives -3.
  if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) return false;
  out = static_cast<int>(truncated);
  return true;
}

float doubleToFloat(double value) {
  // Converting a finite double beyond the float range is undefined, so such values become infinity
  // by hand, with their sign: -1e39 gives minus infinity.
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return std::copysign(INFINITY, value);
  return static_cast<float>(value);
}

// Numeric view of any value: bools count as 0 and 1; strings must hold a whole number.
bool asDouble(const StoreValue& value, double& out) {
  // The cases follow the order of types in StoreValue. Only the string case can fail.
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
  // A float is printed as a float: 0.1f gives "0.1", whereas widening it to double first would
  // give "0.10000000149011612".
  auto result = std::holds_alternative<float>(value)
                    ? std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value))
                    : std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
  return std::string(buffer, result.ptr);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
  // The path is fixed at this moment; a later setStorageDirectory() does not move an open store.
  if (!gInstance) gInstance = new UserDefault((fs::path(storageDirectory()) / kFileName).string());
  return gInstance;
}

std::string UserDefault::storageDirectory() {
  return configuredDirectory().empty() ? defaultUserDataDir() : configuredDirectory();
}

void UserDefault::destroyInstance() {
  delete gInstance;
  // Cleared so that the next getInstance() builds a new store and reads the file again, in the
  // folder configured by then.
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

std::string UserDefault::previousPath() const { return _path + kPreviousSuffix; }

void UserDefault::load() {
  std::string text;
  const int failure = readWholeFile(_path, text);
  if (failure == ENOENT || failure == ENOTDIR) return;  // no file (yet): nothing to protect
  if (failure != 0) {
    // The file may be perfectly good (a permission slip, a flaky disk): never write over it.
    _memoryOnly = true;
    // With the current file unreadable, the previous save is the only source of values.
    // _memoryOnly then makes flush() refuse, so these older values cannot replace the file.
    loadPreviousGeneration();
    _entries = _previous;
    log("UserDefault: cannot read %s (%s); it is left alone and nothing is saved this run (%zu "
        "values taken from the previous save)",
        _path.c_str(), std::strerror(failure), _entries.size());
    return;
  }
  std::string error;
  // Read before the current file is decoded, because recoverFromDamage() builds on _previous.
  loadPreviousGeneration();
  if (decodeStore(text, _entries, error)) {
    // Only text that decoded without a fault gets here. flush() later writes these exact bytes as
    // the previous save.
    _lastGoodText = std::move(text);
    _lastGoodEntries = _entries;
    return;
  }
  recoverFromDamage(text, error);
}

// Reads the generation before the current file; only a whole one is of any use.
void UserDefault::loadPreviousGeneration() {
  std::string text;
  std::string error;
  // A missing previous save passes silently. A damaged one leaves _previous empty, since
  // decodeStore() clears its result on failure.
  if (readWholeFile(previousPath(), text) == 0 && !decodeStore(text, _previous, error)) {
    logWarning("UserDefault: the previous save %s is damaged too (%s); not used", previousPath().c_str(),
        error.c_str());
  }
}

// Keeps what still verifies in the damaged file and takes the rest from the previous save; the
// damaged bytes stay in a copy for inspection. The file itself is repaired by the next flush, and
// the previous save, the last good one, stays as it is until then.
void UserDefault::recoverFromDamage(const std::string& text, const std::string& error) {
  StoreEntries salvaged;
  const size_t dropped = salvageStore(text, salvaged);
  _entries = _previous;
  // Salvaged values are newer and win: with coins 5 and level 2 in the previous save and only
  // coins 7 salvaged, the result is coins 7 and level 2. A key deleted since the previous save can
  // come back this way.
  for (auto& [key, value] : salvaged) _entries[key] = std::move(value);
  const std::string copy = freeCorruptName(_path);
  std::string copyError;
  if (!writeFileDurably(copy, text, copyError)) {
    log("UserDefault: cannot keep a copy of the damaged store: %s", copyError.c_str());
  }
  log("UserDefault: %s is damaged (%s); kept the %zu entries that still verify (%zu lines "
      "dropped), %zu values in all with the previous save; the damaged file is copied to %s",
      _path.c_str(), error.c_str(), salvaged.size(), dropped, _entries.size(), copy.c_str());
  // Makes the next flush() write the repaired store even if no value is set. _lastGoodText is
  // still empty here, so that flush leaves the previous save alone.
  _dirty = true;
}

const StoreValue* UserDefault::find(const std::string& key) const {
  auto it = _entries.find(key);
  return it == _entries.end() ? nullptr : &it->second;
}

void UserDefault::put(const std::string& key, StoreValue value) {
  auto it = _entries.find(key);
  // Variants are equal only if the type matches as well, so int 1 over float 1 counts as a change.
  // Storing an equal value leaves the store clean and spares flush() a write.
  if (it != _entries.end() && it->second == value) return;
  _entries[key] = std::move(value);
  _dirty = true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
  const StoreValue* value = find(key);
  if (!value) return defaultValue;
  if (const auto* text = std::get_if<std::string>(value)) {
    bool flag = defaultValue;
    // Text other than "true", "1", "false" or "0" gives the default; "yes" is not taken as true.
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
    // The text must be a whole int: "3.9" gives the default, although a stored float 3.9 gives 3.
    // parseWhole() may have changed result before failing ("12x" leaves 12), so the default is
    // returned explicitly.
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
  // Deleting an absent key changes nothing and causes no write.
  if (_entries.erase(key) > 0) _dirty = true;
}

bool UserDefault::flush() {
  if (_memoryOnly) {
    if (!_memoryOnlyReported) {
      log("UserDefault: not saved: %s could not be read at start and is left alone; the values "
          "stay in memory",
          _path.c_str());
      _memoryOnlyReported = true;
    }
    return false;
  }
  if (!_dirty) return true;
  std::string error;
  // The current file becomes the previous save first, so at every instant one of the two holds a
  // whole good generation.
  if (!_lastGoodText.empty() && !writeFileDurably(previousPath(), _lastGoodText, error)) {
    logError("UserDefault: flush failed, the values stay in memory only: %s", error.c_str());
    return false;
  }
  std::string text = encodeStore(_entries);
  // On failure _dirty stays set and _lastGoodText keeps its old contents, so a later flush()
  // repeats both writes.
  if (!writeFileDurably(_path, text, error)) {
    log("UserDefault: flush failed, the values stay in memory only: %s", error.c_str());
    return false;
  }
  // Runs only after both writes succeeded, so the copies in memory advance together with the
  // files. The move must come before _lastGoodEntries is refilled below.
  if (!_lastGoodText.empty()) _previous = std::move(_lastGoodEntries);
  _lastGoodText = std::move(text);
  _lastGoodEntries = _entries;
  _dirty = false;
  return true;
}

}  // namespace engine
