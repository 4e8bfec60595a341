/*
 * Plays a one-shot effect described by a table: lookOf() turns a type into frame paths, timing,
 * anchor and sound, and initWithType() starts the sound and runs the frames on a child sprite. A
 * callback placed after the last frame takes the explosion out of its parent. That callback holds
 * a bare pointer to the explosion, which is why the destructor stops the sprite's actions.
 */
#include "battle/ZNExplosion.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Animation.h"

namespace {

const char* const kFolder = "level/explosion/";

// The stem "boom_small_" with first 1 and count 4 gives level/explosion/boom_small_1.png to
// boom_small_4.png. The meteor's frames start at 0, so its nine run from 0 to 8.
std::vector<std::string> numberedFrames(const std::string& stem, int first, int count) {
  std::vector<std::string> frames;
  for (int i = first; i < first + count; ++i) {
    frames.push_back(kFolder + stem + std::to_string(i) + ".png");
  }
  return frames;
}

ZNExplosion::Look look(const std::string& stem, int first, int count, float secondsPerFrame,
                       engine::Vec2 anchor) {
  ZNExplosion::Look result;
  result.frames = numberedFrames(stem, first, count);
  result.secondsPerFrame = secondsPerFrame;
  result.anchor = anchor;
  return result;
}

ZNExplosion::Look withSound(ZNExplosion::Look result, ZNSoundManager::SoundType sound) {
  result.hasSound = true;
  result.sound = sound;
  return result;
}

}  // namespace

ZNExplosion::Look ZNExplosion::lookOf(Type type) {
  const engine::Vec2 centre(0.5f, 0.5f);
  switch (type) {
    case SMALL:
      // The frame count times the frame time is how long the explosion lives: 4 × 0.06 = 0.24 s
      // here, 9 × 0.06 = 0.54 s for the meteor.
      return withSound(look("boom_small_", 1, 4, 0.06f, centre), ZNSoundManager::SOUND_SMALL_BOOM);
    case LARGE:
      return withSound(look("boom_large_", 1, 6, 0.06f, engine::Vec2(0.5f, 0)),
                       ZNSoundManager::SOUND_BIG_BOOM_1);
    case LARGE_AIR:
      return withSound(look("boom_large_air_", 1, 7, 0.06f, centre), ZNSoundManager::SOUND_BIG_BOOM_2);
    case STAR:
      return look("weapon_star_death_", 1, 3, 0.05f, centre);
    case LASER_TOUCH:
      return look("weapon_laser_touch_", 1, 4, 0.06f, centre);
    case METEOR:
      // With the anchor at 0.4, the lowest 40% of the picture lies below the given position, which
      // for a meteor is the ground top.
      return look("meteor_explosion_", 0, 9, 0.06f, engine::Vec2(0.5f, 0.4f));
    default:  // MEDIUM, BASE and anything unknown
      return withSound(look("boom_medium_", 1, 5, 0.06f, centre), ZNSoundManager::SOUND_MEDIUM_BOOM);
  }
}

ZNExplosion* ZNExplosion::create(Type type) {
  auto* explosion = new ZNExplosion();
  return engine::autoreleaseIfInit(explosion, explosion->initWithType(type));
}

bool ZNExplosion::initWithType(Type type) {
  if (!Node::init()) return false;
  _type = type;
  const Look looks = lookOf(type);

  // A missing first picture leaves an empty sprite: the animation then shows what it can and the
  // explosion still goes away on time.
  _sprite = engine::Sprite::create(looks.frames.front());
  // The later code, pause() and resume() use the sprite without a check, so it must not stay null.
  if (!_sprite) _sprite = engine::Sprite::create();
  _sprite->setAnchorPoint(looks.anchor);
  if (looks.hasSound) _soundHandle = ZNSoundManager::instance()->playSound(looks.sound, false);
  addChild(_sprite);

  engine::Animation* animation = engine::Animation::createWithFiles(looks.frames, looks.secondsPerFrame, 1);
  // The sequence runs onComplete() only after the animation has finished, so no separate timer is
  // needed.
  _sprite->runAction(engine::Sequence::create(engine::Animate::create(animation),
                                              engine::CallFunc::create([this] { onComplete(); })));
  return true;
}

ZNExplosion::~ZNExplosion() {
  // The sprite may outlive the explosion in the action manager; its callback must not fire then.
  if (_sprite) _sprite->stopAllActions();
}

// The parent may hold the last reference, so nothing should touch the explosion after this call.
void ZNExplosion::onComplete() { removeFromParent(); }

void ZNExplosion::pause() {
  ZNLevelObject::pause();
  // The animation runs on the child sprite, not on this node, so the sprite itself has to be
  // paused. The sound is not touched here.
  _sprite->pause();
}

void ZNExplosion::resume() {
  ZNLevelObject::resume();
  _sprite->resume();
}
