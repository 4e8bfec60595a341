/*
 * Turns a number from the balance data into a whole price and plays the effect of a purchase. The
 * effect is one animated sprite plus SPARKS sparks with random turns and drifts, added as children
 * that remove themselves when their action sequences end.
 */
#include "ui/UpgradeItem.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One of ten steps from 0.0 to 0.9; 1.0 never comes up.
float randomTenth() { return static_cast<float>(lrand48() % 10) / 10; }

}  // namespace

int UpgradeItem::priceFrom(float value, const char* good) {
  // The range is checked before the cast because converting nan or a float too big for int is
  // undefined. The cast drops the fraction: 99.9 costs 99.
  if (std::isfinite(value) && value >= 0 && value <= static_cast<float>(MAX_PRICE)) return static_cast<int>(value);
  engine::log("UpgradeItem: the price of %s is %g, not for sale", good, static_cast<double>(value));
  return MAX_PRICE;
}

void UpgradeItem::updateCostText() { costText = "cost: " + std::to_string(price()) + "$"; }

void UpgradeItem::showUpgradeAnimationOnPosition(float x, float y) {
  std::vector<std::string> frames;
  for (int i = 1; i <= 10; ++i) frames.push_back("level/gui/upgrade/effect_buy_" + std::to_string(i) + ".png");
  engine::Sprite* effect = engine::Sprite::create(frames.front());
  if (!effect) effect = engine::Sprite::create();
  effect->setPosition(x, y);
  addChild(effect);
  effect->runAction(engine::Sequence::create(
      engine::Animate::create(engine::Animation::createWithFiles(frames, EFFECT_FRAME_SECONDS)),
      engine::RemoveSelf::create()));

  for (int i = 0; i < SPARKS; ++i) {
    engine::Sprite* spark = engine::Sprite::create("level/gui/upgrade/new_iskra.png");
    if (!spark) spark = engine::Sprite::create();
    const float a = randomTenth();
    const float b = randomTenth();
    const float c = randomTenth();
    const float d = randomTenth();
    spark->setRotation(a * 360 - 180);
    spark->setPosition(x, y);
    addChild(spark);
    // From 0.09 s (b = 0) to 0.36 s (b = 0.9). With b = 0.8 the flight lasts 0.33 s, and the spark
    // fades over the last 0.03 s.
    const float seconds = (b + 0.3f) * 0.3f;
    spark->runAction(engine::Sequence::create(
        engine::MoveBy::create(seconds, engine::Vec2(c * 200 - 100, d * 200 - 100)), engine::RemoveSelf::create()));
    if (seconds > 0.3f) {
      spark->runAction(
          engine::Sequence::create(engine::DelayTime::create(0.3f), engine::FadeOut::create(seconds - 0.3f)));
    }
  }
}
