#pragma once

#include "app/ZNEventDispatcher.h"
#include "battle/ZNLevelObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2World;
class ZNEnemy;
class ZNShootingEnemy;

// The tower the player defends, standing on the ground at the left edge. Robots that reach it and
// their shots take hit points; a shield from the stock soaks damage first; it regenerates one point
// per interval (shorter for the higher tiers). At 0 hit points it is lost: it collapses in a chain
// of explosions into rubble and ignores every hit until rebuild().
//
// Positions: the node's anchor is its lower-left corner, its content size the main tower's.
class ZNBase : public engine::Node, public ZNLevelObject, public ZNEventDispatcher {
 public:
  enum Tier : uint32_t { TIER_0 = 0, TIER_1 = 1, TIER_2 = 2 };

  static constexpr const char* EVENT_HP_CHANGED = "hp_changed";
  static constexpr float MAX_HP = 100.0f;
  static constexpr int LOSE_EXPLOSIONS = 15;

  static ZNBase* create();
  bool init() override;

  // The sensor body robots and enemy bullets touch; made once the node is scaled and placed.
  void createBody(b2World* world);
  // Tiers only grow: 1 adds the antenna, 2 the mini tower (and the antenna when it is missing).
  void setTier(Tier tier);

  // A robot touched the base: it takes the robot's damage, unless the base is lost.
  void hitByEnemy(ZNEnemy* enemy);
  // A gunner's shot landed: it takes the gunner's shot damage, unless the base is lost.
  void shotByEnemy(ZNShootingEnemy* enemy);
  void onHit(float damage);
  void onHitTint();
  void regenerateHp();
  // Shields stack: each adds its amount to what is left of the last.
  void addShield(float amount);
  void onShieldDestroy();
  void addLoseExplosion();
  // Stands the lost base up again at full hit points; a shield left over stays.
  void rebuild();
  // Checks the best score and opens the rebuild window; the level calls it 3 s after the loss.
  void showLoseWindow();
  void updateHplabel();

  void pause() override;
  void resume() override;

  float getHp() const { return _hp; }
  float getShieldHp() const { return _shieldHp; }
  bool isLost() const { return _lost; }
  Tier getTier() const { return _tier; }
  float getRegenerationInterval() const { return _regenerationInterval; }
  b2Body* getBody() const { return _body; }
  // Size on screen (content size × scale) and the x of the right edge in the parent's space.
  engine::Size scaledSize() const;
  float rightEdgeX() const;

  engine::LabelBMFont* getHpLabel() const { return _hpLabel; }
  engine::LabelBMFont* getShieldLabel() const { return _shieldLabel; }
  engine::Node* getShieldNode() const { return _shieldNode; }
  engine::Sprite* getShieldSprite() const { return _shieldSprite; }
  engine::Sprite* getMainTower() const { return _mainTower; }
  engine::Sprite* getAntenna() const { return _antenna; }
  engine::Sprite* getMiniTower() const { return _miniTower; }
  engine::Sprite* getRubble() const { return _rubble; }

 private:
  ZNBase() = default;
  // The antenna, the mini tower, the shield sprite and the main tower, those that exist.
  std::vector<engine::Node*> buildings() const;

  float _hp = MAX_HP;
  engine::RefPtr<engine::LabelBMFont> _hpLabel;
  Tier _tier = TIER_0;
  engine::RefPtr<engine::Sprite> _rubble;
  engine::RefPtr<engine::Sprite> _mainTower;
  engine::RefPtr<engine::Sprite> _antenna;
  engine::RefPtr<engine::Sprite> _miniTower;
  b2Body* _body = nullptr;
  bool _lost = false;
  float _regenerationInterval = 0;
  float _shieldHp = 0;
  engine::RefPtr<engine::LabelBMFont> _shieldLabel;
  engine::RefPtr<engine::Node> _shieldNode;
  engine::RefPtr<engine::Sprite> _shieldSprite;
  engine::RefPtr<engine::Animation> _shieldHitAnimation;
};
