// The key-value store's file as arbitrary bytes. The decoder takes a file whole or refuses it
// whole; what it takes encodes back to text it takes again, and salvaging it keeps all of it. A
// store opened on a refused file keeps what can be salvaged, leaves the file and a copy of it for
// inspection, and keeps working.

#include "FuzzCheck.h"

#include "engine/storage/StoreFormat.h"
#include "engine/storage/UserDefault.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using engine::StoreEntries;
using engine::UserDefault;

namespace {

const fs::path& storeFolder() {
  static const fs::path folder = [] {
    fs::path dir = fs::temp_directory_path() / ("gearfall-fuzz-store-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    UserDefault::setStorageDirectory(dir.string());
    return dir;
  }();
  return folder;
}

void checkDecoder(const std::string& text, bool& accepted, StoreEntries& entries) {
  std::string error;
  accepted = engine::decodeStore(text, entries, error);
  FUZZ_CHECK(accepted || (entries.empty() && !error.empty()));
  StoreEntries salvaged;
  const size_t dropped = engine::salvageStore(text, salvaged);
  if (!accepted) {
    entries = std::move(salvaged);
    return;
  }
  // Compared as text: a stored nan is not equal to itself.
  FUZZ_CHECK(engine::encodeStore(salvaged) == engine::encodeStore(entries) && dropped == 0);
  const std::string encoded = engine::encodeStore(entries);
  StoreEntries again;
  FUZZ_CHECK(engine::decodeStore(encoded, again, error));
  FUZZ_CHECK(engine::encodeStore(again) == encoded);
}

// Every getter on every key, so each stored type meets each conversion.
void readEverything(const UserDefault& store, const StoreEntries& entries) {
  for (const auto& entry : entries) {
    const std::string& key = entry.first;
    FUZZ_CHECK(store.hasKey(key));
    store.getBoolForKey(key, true);
    store.getIntegerForKey(key, -1);
    store.getFloatForKey(key, -1);
    store.getDoubleForKey(key, -1);
    store.getStringForKey(key, "default");
  }
}

void checkStoreOnFile(const std::string& text, bool accepted, const StoreEntries& entries) {
  const fs::path file = storeFolder() / UserDefault::kFileName;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  UserDefault::destroyInstance();
  UserDefault* store = UserDefault::getInstance();
  FUZZ_CHECK(fs::exists(file));  // never moved away or removed
  FUZZ_CHECK(fs::exists(file.string() + ".corrupt") == !accepted);
  FUZZ_CHECK(engine::encodeStore(store->entries()) == engine::encodeStore(entries));
  readEverything(*store, entries);

  store->setIntegerForKey("fuzz-written-after-load", 7);
  FUZZ_CHECK(store->flush());
  UserDefault::destroyInstance();
  FUZZ_CHECK(UserDefault::getInstance()->getIntegerForKey("fuzz-written-after-load") == 7);
  UserDefault::destroyInstance();
  for (const auto& leftover : fs::directory_iterator(storeFolder())) fs::remove(leftover.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  silenceEngineLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  bool accepted = false;
  StoreEntries entries;
  checkDecoder(text, accepted, entries);
  checkStoreOnFile(text, accepted, entries);
  return 0;
}
