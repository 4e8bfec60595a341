// The colour-transform tween: all eight values move in a straight line from what the sprite shows
// when the tween starts; a copy tweens another sprite from that sprite's own start; a node that is
// not a sprite is left alone.

#include "battle/ZNColorTo.h"

#include "EffectsTest.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <array>

using engine::ColorTransform;
using engine::Node;
using engine::Sprite;

namespace {

using Values = std::array<float, 8>;

// The slot order is the four multipliers, then the four offsets, each as red, green, blue, alpha.
// transformOf() reads the same order, and the tables below depend on it.
Values valuesOf(const ColorTransform& t) {
  return {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier,
          t.redOffset,     t.greenOffset,     t.blueOffset,     t.alphaOffset};
}

ColorTransform transformOf(const Values& v) {
  return ColorTransform::make(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

// Compares slot by slot with a small tolerance for float rounding; a failure names the moment and
// the slot, where 0 to 3 are multipliers and 4 to 7 offsets.
void expectValues(const Sprite& sprite, const Values& expected, const char* when) {
  const Values shown = valuesOf(sprite.getColorTransform());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 1e-5) << when << ", value " << i;
}

// Every value starts and ends somewhere else, so a value read from or written to the wrong slot
// shows.
const Values kStart = {1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.4f, 0.2f, 0.0f};
const Values kTarget = {0.0f, 1.0f, 1.5f, 0.5f, 0.6f, 0.0f, -0.2f, 1.0f};
// The mean of kStart and kTarget in each slot: blue multiplier (0.5 + 1.5) / 2 = 1.0, blue offset
// (0.2 - 0.2) / 2 = 0.
const Values kHalfway = {0.5f, 0.5f, 1.0f, 0.75f, 0.3f, 0.2f, 0.0f, 0.5f};

class ZNColorToTest : public EffectsTest {
 protected:
  // The scene holds the sprite, so the returned pointer is good while the sprite stays its child.
  Sprite* addSprite(const Values& start) {
    Sprite* sprite = Sprite::createWithTexture(makeTexture(8, 8));
    sprite->setColorTransform(transformOf(start));
    scene->addChild(sprite);
    return sprite;
  }
};

TEST_F(ZNColorToTest, TweensAllEightValuesFromTheStartToTheTarget) {
  // All zeros at first, so a tween that read its start when created would fail the check at t = 0.
  Sprite* sprite = addSprite(Values{});
  ZNColorTo* tween = ZNColorTo::create(1.0f, kTarget.data());
  sprite->setColorTransform(transformOf(kStart));  // after the tween was made: read at its start
  sprite->runAction(tween);

  // A step of no length starts the tween without using up any of its second.
  tick(1, 0.0f);
  expectValues(*sprite, kStart, "t = 0");
  tick(1, 0.5f);
  expectValues(*sprite, kHalfway, "t = 0.5");
  tick(1, 0.5f);
  expectValues(*sprite, kTarget, "t = 1");
  EXPECT_EQ(sprite->numberOfRunningActions(), 0);
  EXPECT_TRUE(sprite->isColorTransformEnabled());
}

TEST_F(ZNColorToTest, CopyTweensAnotherSpriteFromItsOwnStart) {
  Sprite* first = addSprite(kStart);
  ZNColorTo* original = ZNColorTo::create(0.4f, kTarget.data());
  first->runAction(original);
  // The original is halfway when it is cloned, so a copy that took over its elapsed time or its
  // start values would miss otherHalfway.
  tick(1, 0.2f);

  const Values otherStart = {0.0f, 1.0f, 0.5f, 0.0f, 0.4f, 0.0f, 0.2f, 1.0f};
  // Halfway from otherStart to kTarget: alpha multiplier (0 + 0.5) / 2 = 0.25, red offset (0.4 +
  // 0.6) / 2 = 0.5. Slots that start at their target, such as the alpha offset, stay put.
  const Values otherHalfway = {0.0f, 1.0f, 1.0f, 0.25f, 0.5f, 0.0f, 0.0f, 1.0f};
  Sprite* second = addSprite(otherStart);
  ZNColorTo* copy = original->clone();
  ASSERT_NE(copy, original);
  EXPECT_FLOAT_EQ(copy->getDuration(), 0.4f);
  second->runAction(copy);
  tick(1, 0.2f);
  expectValues(*first, kTarget, "original at its end");
  expectValues(*second, otherHalfway, "copy halfway");
  tick(1, 0.2f);
  expectValues(*second, kTarget, "copy at its end");
}

TEST_F(ZNColorToTest, LeavesANodeThatIsNotASpriteAndItsChildrenAlone) {
  Node* node = Node::create();
  Sprite* child = Sprite::createWithTexture(makeTexture(8, 8));
  child->setColorTransform(transformOf(kStart));
  node->addChild(child);
  scene->addChild(node);

  node->runAction(ZNColorTo::create(0.5f, kTarget.data()));
  // Two quarter seconds make up the whole 0.5 s, so the action must have ended by the count below.
  tick(1, 0.25f);
  tick(1, 0.25f);
  EXPECT_EQ(node->numberOfRunningActions(), 0) << "the tween still runs its time";
  expectValues(*child, kStart, "child of the node");
  EXPECT_EQ(node->getOpacity(), 255);
  EXPECT_EQ(node->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(ZNColorToTest, NoTargetValuesTweenToTheIdentity) {
  // kStart differs from the identity, in its green multiplier for one, so a tween that did nothing
  // would fail here.
  Sprite* sprite = addSprite(kStart);
  sprite->runAction(ZNColorTo::create(0.1f, static_cast<const float*>(nullptr)));
  tick(1, 0.1f);
  EXPECT_EQ(sprite->getColorTransform(), ColorTransform::identity());
}

}  // namespace
