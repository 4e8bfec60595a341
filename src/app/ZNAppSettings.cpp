/*
 * Keeps the screen sizes, font paths and sound switches in one lazily created object. The switch
 * setters write through to UserDefault and then act on ZNSoundManager; init() loads the stored
 * values through those same setters, so start-up has the same effects as a toggle.
 */
#include "app/ZNAppSettings.h"

#include "app/ZNSoundManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/storage/UserDefault.h"
#include "vq_game_services/game_services.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

ZNAppSettings* ZNAppSettings::_instance = nullptr;

namespace {

std::string className(const engine::Node& node) {
  const char* mangled = typeid(node).name();
  // A leading '*' is a marker, not part of the mangled name, and would make demangling fail.
  if (*mangled == '*') ++mangled;
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? demangled.get() : mangled;
}

}  // namespace

ZNAppSettings::ZNAppSettings()
    : smallFont("fonts/impact32.fnt"),
      bigFont("fonts/impact64.fnt"),
      strokedFont("fonts/impact32_lightStroked.fnt") {}

ZNAppSettings* ZNAppSettings::instance() {
  if (!_instance) _instance = new ZNAppSettings();
  return _instance;
}

// Clearing the pointer lets a later instance() build a fresh object, with both switches off until
// init() runs.
void ZNAppSettings::releaseInstance() {
  delete _instance;
  _instance = nullptr;
}

void ZNAppSettings::init() {
  fullVisibleSize = engine::Director::getInstance()->getVisibleSize();
  recalcVisibleSize();
  engine::UserDefault* store = engine::UserDefault::getInstance();
  setSoundEnabled(store->getBoolForKey(SOUND_ENABLED_KEY, true));
  // musicEnabled is still false on the first run, so a stored true counts as switching on and
  // starts the music from its beginning.
  setMusicEnabled(store->getBoolForKey(MUSIC_ENABLED_KEY, true));
}

void ZNAppSettings::recalcVisibleSize() {
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const float banner = static_cast<float>(vq::game_services::get_banner_height());
  // With a height of 1000 and a banner of 100, visibleSize gets 900 while fullVisibleSize keeps
  // 1000.
  visibleSize = engine::Size(visible.width, visible.height - banner);
}

void ZNAppSettings::setSoundEnabled(bool enabled) {
  soundEnabled = enabled;
  engine::UserDefault* store = engine::UserDefault::getInstance();
  store->setBoolForKey(SOUND_ENABLED_KEY, enabled);
  store->flush();
  if (!enabled) ZNSoundManager::instance()->stopAllSounds();
}

void ZNAppSettings::setMusicEnabled(bool enabled) {
  // Read before the overwrite: enabling music that is already on must not restart it.
  const bool wasEnabled = musicEnabled;
  musicEnabled = enabled;
  engine::UserDefault* store = engine::UserDefault::getInstance();
  store->setBoolForKey(MUSIC_ENABLED_KEY, enabled);
  store->flush();
  ZNSoundManager* sound = ZNSoundManager::instance();
  if (enabled) {
    sound->playMusic(sound->getCurrentMusic(), !wasEnabled);
  } else {
    sound->stopMusic();
  }
}

void ZNAppSettings::logChildren(engine::Node* node, int depth) {
  if (depth == 0) engine::log("\n=====TOTAL CHILDREN DUMP========");
  if (!node || node->getChildrenCount() == 0) return;
  for (const engine::RefPtr<engine::Node>& child : node->getChildren()) {
    if (!child) break;
    std::string line;
    // Each level adds one "---", so depth 2 gives "------ " before the class name.
    for (int i = 0; i < depth; ++i) line += "---";
    line += " " + className(*child);
    if (child->getChildrenCount() > 0) {
      engine::log("%s , childrenNum=%d", line.c_str(), static_cast<int>(child->getChildrenCount()));
      logChildren(child, depth + 1);
    } else {
      engine::log("%s", (line + "\n").c_str());
    }
  }
}
