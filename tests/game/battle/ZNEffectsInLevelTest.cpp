// The sky and the effects inside a running level: the boss sky measures itself from the level's
// ground top and jolts the level's screen when in place; explosions and debris made by the level
// freeze with it when it pauses.

#include "battle/ZNExplosion.h"
#include "battle/ZNFragment.h"
#include "battle/ZNSky.h"

#include "LevelFixture.h"

#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <vector>

using engine::RefPtr;
using engine::Size;
using engine::Vec2;

namespace {

template <class T>
std::vector<RefPtr<T>> childrenOfType(engine::Node* parent) {
  std::vector<RefPtr<T>> found;
  for (const auto& child : parent->getChildren()) {
    if (auto* typed = dynamic_cast<T*>(child.get())) found.push_back(typed);
  }
  return found;
}

TEST_F(LevelFixture, BossSkyRisesFromTheGroundTopAndShakesTheScreenWhenInPlace) {
  ZNLevel* level = buildLevel(Size(1024, 768));
  ASSERT_NE(level, nullptr);
  frame();  // the intro starts; it shakes nothing
  const float G = level->groundTop();
  ASSERT_GT(G, 0);
  ZNSky* sky = level->sky();
  sky->showBossSky();
  engine::Sprite* lower = sky->getLowerBossSky();
  ASSERT_NE(lower, nullptr);
  // 0.6 of the free height over the 320-pixel upper picture beats the width's scale of 1 here.
  EXPECT_FLOAT_EQ(lower->getScaleY(), 0.6f * (768 - G) / 320);
  EXPECT_FLOAT_EQ(lower->getPositionY(), G - 420 * lower->getScaleY());

  frame(59);
  EXPECT_EQ(level->shakeLayer()->numberOfRunningActions(), 0);
  frame(2);
  EXPECT_GT(level->shakeLayer()->numberOfRunningActions(), 0);
  EXPECT_FALSE(sky->getTiles().front()->isVisible());
}

TEST_F(LevelFixture, PausedLevelFreezesItsExplosionsAndDebris) {
  ZNLevel* level = buildLevel();
  ASSERT_NE(level, nullptr);
  level->addExplosion(ZNExplosion::MEDIUM, Vec2(500, 300), true, 1);
  frame(6);  // 0.1 s: the bodies fly, the pictures turn
  const auto explosions = childrenOfType<ZNExplosion>(level->effectsLayer());
  const auto fragments = childrenOfType<ZNFragment>(level->effectsLayer());
  ASSERT_EQ(explosions.size(), 1u);
  ASSERT_EQ(fragments.size(), 4u);
  engine::Texture2D* picture = explosions[0]->getSprite()->getTexture();
  std::vector<float> turns;
  std::vector<Vec2> places;
  for (const auto& fragment : fragments) {
    turns.push_back(fragment->getSprite()->getRotation());
    places.push_back(fragment->getPosition());
  }

  level->pause();
  play(2);
  EXPECT_EQ(explosions[0]->getParent(), level->effectsLayer());
  EXPECT_EQ(explosions[0]->getSprite()->getTexture(), picture);
  for (size_t i = 0; i < fragments.size(); ++i) {
    EXPECT_EQ(fragments[i]->getParent(), level->effectsLayer()) << "fragment " << i;
    EXPECT_EQ(fragments[i]->getSprite()->getRotation(), turns[i]) << "fragment " << i;
    EXPECT_EQ(fragments[i]->getPosition(), places[i]) << "fragment " << i;
  }

  level->resume();
  play(ZNFragment::LIFETIME);
  EXPECT_EQ(explosions[0]->getParent(), nullptr);
  for (const auto& fragment : fragments) EXPECT_EQ(fragment->getParent(), nullptr);
}

}  // namespace
