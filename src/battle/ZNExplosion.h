#pragma once

#include "app/ZNSoundManager.h"
#include "battle/ZNLevelObject.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

// A one-shot frame animation with its sound: it plays once and then takes itself out of its
// parent. Made by ZNLevel::addExplosion, which scales and places it.
class ZNExplosion : public engine::Node, public ZNLevelObject {
 public:
  enum Type : int {
    SMALL = 0,
    MEDIUM = 1,
    LARGE = 2,        // stands on the ground: anchored at the bottom of its picture
    LARGE_AIR = 3,
    STAR = 4,         // a star bursting on a robot or a wall
    LASER_TOUCH = 5,
    METEOR = 6,       // the meteor's burst on the ground
    BASE = 7,         // the base blowing up; looks like MEDIUM, throws tower debris
  };

  // How an explosion of one type looks and sounds.
  struct Look {
    std::vector<std::string> frames;  // picture paths, in playing order
    float secondsPerFrame = 0;
    engine::Vec2 anchor;              // of the animated sprite
    bool hasSound = false;
    ZNSoundManager::SoundType sound = ZNSoundManager::SOUND_SMALL_BOOM;  // when hasSound
  };
  // Types outside the enumeration look like MEDIUM.
  static Look lookOf(Type type);

  static ZNExplosion* create(Type type);
  bool initWithType(Type type);
  ~ZNExplosion() override;

  // Called when the animation has played: removes the explosion from its parent.
  void onComplete();
  // Freeze and restart the animation.
  void pause() override;
  void resume() override;

  Type getType() const { return _type; }
  engine::Sprite* getSprite() const { return _sprite; }
  // The effect started when the explosion was made; 0 when the type has none or none could play.
  unsigned getSoundHandle() const { return _soundHandle; }

 private:
  ZNExplosion() = default;

  Type _type = SMALL;
  engine::RefPtr<engine::Sprite> _sprite;
  unsigned _soundHandle = 0;
};
