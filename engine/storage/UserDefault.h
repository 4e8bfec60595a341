#pragma once

#include "engine/storage/StoreFormat.h"

#include <string>

namespace engine {

// The key-value store that holds the player's choices and progress: one file in the user-data
// folder, loaded on first use, rewritten by flush().
//
// Writes change memory only; reads see them at once; flush() makes them durable (the previous file
// survives any crash during a flush). Unflushed writes are dropped by destroyInstance().
//
// Each value keeps the type it was written as. Reading it as another type converts:
//   as bool    int/float/double: not zero; string: "true" or "1" / "false" or "0", else the default
//   as int     bool: 0 or 1; float/double: truncated toward zero, the default when out of range
//              or not a number; string: a whole decimal integer, else the default
//   as float   bool: 0 or 1; int/double: the nearest value; string: a whole number, else the
//   / double   default
//   as string  bool: "true"/"false"; int: decimal; float/double: the shortest text that reads
//              back to the same value
// A missing key reads as the default.
//
// Nothing already saved is lost at load:
// - Every flush first writes the file as it was to "UserDefault.txt.previous" (the same durable
//   path), so the last good generation stays beside the current one.
// - A damaged file keeps every entry whose line still passes its check; the others come from the
//   previous generation. A copy of the damaged bytes is kept for inspection
//   ("UserDefault.txt.corrupt", then ".corrupt.1", ... so an earlier one is kept), and the next
//   flush writes the repaired contents.
// - A file that exists but cannot be read is left alone: the store runs from memory (seeded from
//   the previous generation when that one reads) and flush() writes nothing and answers false.
// Each of these is logged.
class UserDefault {
 public:
  static constexpr const char* kFileName = "UserDefault.txt";
  static constexpr const char* kPreviousSuffix = ".previous";

  static UserDefault* getInstance();
  // Drops the store (purge); the next getInstance() loads the file again.
  static void destroyInstance();
  // The folder of the store's file. Call before first use (the desktop program's --profile-dir);
  // a store already open keeps its file until destroyInstance(). Empty restores the default, the
  // platform's per-user folder.
  static void setStorageDirectory(const std::string& dir);
  // The folder the next getInstance() opens its file in (created when it is the default one).
  static std::string storageDirectory();

  bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
  int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
  float getFloatForKey(const std::string& key, float defaultValue = 0) const;
  double getDoubleForKey(const std::string& key, double defaultValue = 0) const;
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);

  bool hasKey(const std::string& key) const;
  void deleteValueForKey(const std::string& key);

  // Writes every value to disk durably. Returns false, with a log line, when the file cannot be
  // written (or must not be: see above); the values stay in memory and the next flush tries
  // again. Nothing changed since the last successful flush: returns true without writing.
  bool flush();
  // Where the store lives on disk.
  std::string filePath() const { return _path; }
  // True when the file could not be read at load, so nothing will be written this run.
  bool isMemoryOnly() const { return _memoryOnly; }
  // Every value, and the values of the generation before the current file (empty when there is
  // none or it is damaged): the profile falls back to it when its own seal fails on the current.
  const StoreEntries& entries() const { return _entries; }
  const StoreEntries& previousGeneration() const { return _previous; }

 private:
  explicit UserDefault(std::string path);
  UserDefault(const UserDefault&) = delete;
  UserDefault& operator=(const UserDefault&) = delete;

  void load();
  void loadPreviousGeneration();
  void recoverFromDamage(const std::string& text, const std::string& error);
  std::string previousPath() const;
  const StoreValue* find(const std::string& key) const;
  void put(const std::string& key, StoreValue value);

  std::string _path;
  StoreEntries _entries;
  StoreEntries _previous;
  // The current file as last read or written whole, and its values: the next flush makes it the
  // previous generation. Empty when the file on disk is not a good generation.
  std::string _lastGoodText;
  StoreEntries _lastGoodEntries;
  bool _dirty = false;
  bool _memoryOnly = false;
  bool _memoryOnlyReported = false;
};

}  // namespace engine
