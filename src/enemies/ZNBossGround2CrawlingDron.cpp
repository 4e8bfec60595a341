/*
 * Runs the crawler on a single push: init starts its endless walk loop, start pushes it forward,
 * and from then on update only watches for the base's left edge, where it reports the hit and
 * calls hitBase.
 */
#include "enemies/ZNBossGround2CrawlingDron.h"

#include "arsenal/ZNBase.h"
#include "battle/ZNContactListener.h"
#include "battle/ZNLevel.h"
#include "engine/actions/Actions.h"

ZNBossGround2CrawlingDron::ZNBossGround2CrawlingDron()
    : ZNEnemy(ZNEnemyInfo::BOSS_GROUND2_CRAWLING_DRON, 0, 0, Defaults{0.075f, 2.0f, 3.0f, 10}) {}

ZNBossGround2CrawlingDron* ZNBossGround2CrawlingDron::create() {
  auto* enemy = new ZNBossGround2CrawlingDron();
  return engine::autoreleaseIfInit(enemy, enemy->init());
}

bool ZNBossGround2CrawlingDron::init() {
  if (!ZNEnemy::init()) return false;
  setMainSprite("level/enemy/bosses/bossGround2/dron_bso4_walk_1.png");
  // Picture 1 closes the cycle instead of opening it, because the sprite already shows picture 1
  // when the loop starts.
  std::vector<std::string> walk = numberedPictures("level/enemy/bosses/bossGround2/dron_bso4_walk_%d.png", 2, 5);
  walk.emplace_back("level/enemy/bosses/bossGround2/dron_bso4_walk_1.png");
  walkAnimation = makeAnimation(walk);
  mainSprite->runAction(engine::RepeatForever::create(engine::Animate::create(walkAnimation)));
  return true;
}

// It is put with its node on the ground top; the body stands on it.
void ZNBossGround2CrawlingDron::createBody(b2World* world) {
  const engine::Size scaled = scaledSpriteSize();
  // The offset lifts the box by half its height, so its lower edge lies at the node: a sprite 40
  // high is covered from 0 to 40.
  makeSensorBody(world, boxShape(0.5f * scaled.width, 0.5f * scaled.height), 0, ZNContactListener::CATEGORY_ENEMY,
                 GROUND_MASK_BITS, engine::Vec2(0, 0.5f * scaled.height));
}

void ZNBossGround2CrawlingDron::applyImpulse() { pushForward(); }

void ZNBossGround2CrawlingDron::start() { applyImpulse(); }

void ZNBossGround2CrawlingDron::update(float) {
  if (isLevelObjectPaused() || !alive) return;
  if (getPositionX() >= baseArea().origin.x) return;
  ZNLevel* level = ZNLevel::_instance;
  // Without a level or a base this hit is skipped, but hitBase still runs.
  if (level && level->base()) level->base()->hitByEnemy(this);
  hitBase();
}

void ZNBossGround2CrawlingDron::onDeath(bool killed) { dieAtOnce(killed); }
