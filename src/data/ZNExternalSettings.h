#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

// The balance data: every number that tunes the robots, the weapons and their tiers, the base,
// turret and moon upgrades, gravity and the 40 wave scripts. It is parsed once at start-up from the
// document compiled into the library (src/data/balance.xml), or from a balance.xml in the data
// folder that replaces it, and read-only afterwards.
//
// Every lookup walks the document from the top (no cache), takes the FIRST element in document order
// whose `id` attribute, read as an integer, equals the key, and answers the named attribute of that
// element as a float. A missing element or attribute answers 0, and so does an element whose `id`
// is absent or not a number when the key is 0 (an absent attribute reads as 0). Keys are plain ints:
// the enumerations callers hold (ZNEnemyInfo::Model, ZNWeapon::Type, ZNWeapon::Tier, ZNBase::Tier,
// ZNMoon::Tier, ZNTurret::ProjectileType) are the ids themselves and convert implicitly.
//
// A document that fails to parse is dropped whole, so every lookup answers 0 and there are no waves.
class ZNExternalSettings {
 public:
  // One launch of a wave script.
  struct WaveEntry {
    int model;       // the robot's model id (ZNEnemyInfo::Model), from the entry's `id`
    float interval;  // seconds after the previous launch, or after the wave's start for the first
  };

  // One wave script, entries in launch order.
  struct WaveScript {
    int id;  // the wave's number, 1 for the first wave
    std::vector<WaveEntry> entries;
  };

  // Created on first call, with no document until init() runs.
  static ZNExternalSettings* instance();
  // Deletes the document and the object; the next instance() starts afresh.
  static void releaseInstance();

  ZNExternalSettings(const ZNExternalSettings&) = delete;
  ZNExternalSettings& operator=(const ZNExternalSettings&) = delete;

  // A balance document found as BALANCE_FILE on the file search paths (the data folder) takes the
  // place of the compiled-in one.
  static constexpr const char* BALANCE_FILE = "balance.xml";

  // Parses the balance document (BALANCE_FILE when there is one and it parses, else, with a
  // warning naming the file and where it broke, the compiled-in one) and prints "Parsing
  // succeded" or "Parsing failed!!!!!!" on standard output for each parse. Answers whether the
  // document in use parsed.
  bool init();
  // Same as init() with another document text in place of the compiled-in one (tests of damaged
  // data); replaces any document parsed before.
  bool initWithDocument(const std::string& text);

  // Attribute `name` of the robot model `model` (enemies/enemy).
  float getEnemyParameter(int model, const char* name) const;
  // Attribute `name` of turret `turret`, 0 ground, 1 air (turrets/turret).
  float getTurretParameter(int turret, const char* name) const;
  // Attribute `name` of tier `tier` of weapon `weapon` (weapons/weapon/tier). When a weapon element
  // with that id lacks the tier, the following weapon elements with that id are searched as well.
  float getWeapoonParameter(int weapon, int tier, const char* name) const;
  // `damageWeakenKoef` of the ray (weapon 1): the share of damage lost per target behind the first.
  float getRayWeakenKoef() const;
  // Attribute `name` of base tier `tier` (base/tier).
  float getBaseParameter(int tier, const char* name) const;
  // Attribute `name` of moon tier `tier` (moon/tier).
  float getMoonParameter(int tier, const char* name) const;
  // Gravity factor of the physics world (gravity `speed`).
  float getGravityParameter() const;
  // Hit-point growth per difficulty step (enemies `hpScaleKoef`).
  float getEnemyHpScaleKoef() const;

  // Seconds between the end of one wave and the start of the next (waves `interval`).
  float getWaveInterval() const;
  // Every wave element of `waves` in document order, each with its enemy entries in order: a fresh
  // copy per call, meant to be taken once per level by the wave manager. Empty when the document
  // holds no waves.
  std::vector<WaveScript> getWaves() const;

  // The parsed document itself; null before init().
  const pugi::xml_document* getXmlDoc() const { return _xmlDoc.get(); }

 private:
  ZNExternalSettings() = default;
  ~ZNExternalSettings() = default;

  pugi::xml_node top(const char* name) const;
  // Replaces the document with `text`; a text that does not parse leaves none.
  pugi::xml_parse_result parse(const std::string& text);

  std::unique_ptr<pugi::xml_document> _xmlDoc;
  std::string _xmlText;

  static ZNExternalSettings* _instance;
};
