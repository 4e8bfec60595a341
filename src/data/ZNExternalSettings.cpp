#include "data/ZNExternalSettings.h"

#include "data/BalanceDocument.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

#include <algorithm>
#include <cstdio>

namespace {

// The first `name` child of `parent` whose `id` reads as `id`; an empty node when there is none.
pugi::xml_node childWithId(pugi::xml_node parent, const char* name, int id) {
  for (pugi::xml_node child : parent.children(name)) {
    if (child.attribute("id").as_int() == id) {
      return child;
    }
  }
  return pugi::xml_node();
}

float floatAttribute(pugi::xml_node node, const char* name) {
  if (name == nullptr) {
    return 0.0f;
  }
  return node.attribute(name).as_float();
}

// Only the data folders count: a balance.xml that happens to lie in the folder the game was
// started from is not the player's choice.
std::string balanceFileInDataFolder() {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  for (const std::string& folder : files->searchPaths()) {
    const std::string candidate = folder + (folder.empty() || folder.back() == '/' ? "" : "/") +
                                  ZNExternalSettings::BALANCE_FILE;
    if (files->isFileExist(candidate)) return candidate;
  }
  return std::string();
}

// 1 for the first line.
int lineOf(const std::string& text, std::ptrdiff_t offset) {
  const std::ptrdiff_t end = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + end, '\n'));
}

}  // namespace

ZNExternalSettings* ZNExternalSettings::_instance = nullptr;

ZNExternalSettings* ZNExternalSettings::instance() {
  if (_instance == nullptr) {
    _instance = new ZNExternalSettings();
  }
  return _instance;
}

void ZNExternalSettings::releaseInstance() {
  delete _instance;
  _instance = nullptr;
}

// A designer tries new numbers by putting a balance.xml beside the pictures, without building.
// One that does not parse would leave no balance at all (no waves, every value 0), so the game
// says where it broke and plays the compiled-in balance instead.
bool ZNExternalSettings::init() {
  const std::string path = balanceFileInDataFolder();
  bool read = false;
  const std::string text = path.empty() ? std::string() : engine::FileUtils::getInstance()->getStringFromFile(path, &read);
  if (read) {
    const pugi::xml_parse_result result = parse(text);
    if (result) {
      engine::log("ZNExternalSettings: balance read from %s", path.c_str());
      return true;
    }
    engine::logWarning("ZNExternalSettings: %s does not parse (%s, line %d); playing the built-in balance",
                       path.c_str(), result.description(), lineOf(text, result.offset));
  }
  return static_cast<bool>(parse(std::string(kBalanceDocument, kBalanceDocumentLength)));
}

bool ZNExternalSettings::initWithDocument(const std::string& text) { return static_cast<bool>(parse(text)); }

pugi::xml_parse_result ZNExternalSettings::parse(const std::string& text) {
  _xmlText = text;
  _xmlDoc = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result result =
      _xmlDoc->load_buffer(_xmlText.data(), _xmlText.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    // pugixml keeps whatever it read before the error; half a balance table is worse than none.
    _xmlDoc->reset();
  }
  std::puts(result ? "Parsing succeded" : "Parsing failed!!!!!!");
  std::fflush(stdout);
  return result;
}

pugi::xml_node ZNExternalSettings::top(const char* name) const {
  return _xmlDoc ? _xmlDoc->child(name) : pugi::xml_node();
}

float ZNExternalSettings::getEnemyParameter(int model, const char* name) const {
  return floatAttribute(childWithId(top("enemies"), "enemy", model), name);
}

float ZNExternalSettings::getTurretParameter(int turret, const char* name) const {
  return floatAttribute(childWithId(top("turrets"), "turret", turret), name);
}

float ZNExternalSettings::getWeapoonParameter(int weapon, int tier, const char* name) const {
  for (pugi::xml_node element : top("weapons").children("weapon")) {
    if (element.attribute("id").as_int() != weapon) {
      continue;
    }
    const pugi::xml_node tierElement = childWithId(element, "tier", tier);
    if (tierElement) {
      return floatAttribute(tierElement, name);
    }
  }
  return 0.0f;
}

float ZNExternalSettings::getRayWeakenKoef() const {
  return floatAttribute(childWithId(top("weapons"), "weapon", 1), "damageWeakenKoef");
}

float ZNExternalSettings::getBaseParameter(int tier, const char* name) const {
  return floatAttribute(childWithId(top("base"), "tier", tier), name);
}

float ZNExternalSettings::getMoonParameter(int tier, const char* name) const {
  return floatAttribute(childWithId(top("moon"), "tier", tier), name);
}

float ZNExternalSettings::getGravityParameter() const {
  return floatAttribute(top("gravity"), "speed");
}

float ZNExternalSettings::getEnemyHpScaleKoef() const {
  return floatAttribute(top("enemies"), "hpScaleKoef");
}

float ZNExternalSettings::getWaveInterval() const {
  return floatAttribute(top("waves"), "interval");
}

std::vector<ZNExternalSettings::WaveScript> ZNExternalSettings::getWaves() const {
  std::vector<WaveScript> waves;
  for (pugi::xml_node waveElement : top("waves").children("wave")) {
    WaveScript wave{waveElement.attribute("id").as_int(), {}};
    for (pugi::xml_node entry : waveElement.children("enemy")) {
      wave.entries.push_back({entry.attribute("id").as_int(), entry.attribute("interval").as_float()});
    }
    waves.push_back(std::move(wave));
  }
  return waves;
}
