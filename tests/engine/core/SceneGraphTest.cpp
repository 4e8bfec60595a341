// Transforms, child order, lifecycle and drawing through the batching renderer.

#include "support/EngineTest.h"

#include "engine/core/Director.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneDigest.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::FakeRenderDevice;

namespace {

// Compares with a tolerance, since rotated positions pass through sines and cosines and seldom
// come out exact.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

class SceneGraphTest : public testing_support::EngineTest {
 protected:
  // Returns the device's own list, which the next frame replaces. Read all that is needed from it
  // before drawing again.
  const std::vector<FakeRenderDevice::DrawCall>& drawOneFrame() {
    frame();
    return backend.device().calls();
  }
};

TEST_F(SceneGraphTest, NestedScaleRotationAndAnchorGiveTheChildsWorldPosition) {
  Node* parent = Node::create();
  parent->setContentSize(Size(40, 20));
  // This puts the anchor at (20, 10) in the parent's own space, the point that lands on (100, 100)
  // and stays fixed under scale and rotation.
  parent->setAnchorPoint(Vec2(0.5f, 0.5f));
  parent->setPosition(100, 100);
  parent->setScale(2);
  parent->setRotation(90);  // clockwise
  Node* child = Node::create();
  child->setPosition(30, 10);  // 10 right of the parent's anchor, on its axis
  parent->addChild(child);
  scene->addChild(parent);

  // (30,10) is (10,0) from the anchor; scaled 2 -> (20,0); a clockwise quarter turn -> (0,-20).
  expectNear(child->convertToWorldSpace(Vec2()), Vec2(100, 80));
  // The inverse has to undo the whole chain and give the child's origin again.
  expectNear(child->convertToNodeSpace(Vec2(100, 80)), Vec2());
  // The AR form measures from the anchor in the parent's unscaled units: (30, 10) - (20, 10) =
  // (10, 0).
  expectNear(parent->convertToNodeSpaceAR(Vec2(100, 80)), Vec2(10, 0));
  expectNear(parent->convertToWorldSpaceAR(Vec2(10, 0)), Vec2(100, 80));

  // The quarter turn swaps the sides, so the box is 40 wide and 80 high around (100, 100), from 80
  // in x and from 60 in y.
  Rect box = parent->boundingBox();  // 80 x 40 turned upright
  EXPECT_NEAR(box.minX(), 80, 1e-3);
  EXPECT_NEAR(box.minY(), 60, 1e-3);
  EXPECT_NEAR(box.size.width, 40, 1e-3);
  EXPECT_NEAR(box.size.height, 80, 1e-3);
}

TEST_F(SceneGraphTest, IgnoringTheAnchorPlacesTheLowerLeftCornerButScalesAboutTheAnchor) {
  Layer* layer = Layer::create();  // window-sized, anchor in the middle, ignores it for position
  layer->setPosition(0, 0);
  layer->setScale(0.5f);
  Size win = Director::getInstance()->getWinSize();
  // The centre is the anchor, so scaling leaves it in place. The corner moves half of the way
  // towards it, from 0 to a quarter of the window.
  expectNear(layer->convertToWorldSpace(Vec2(win.width / 2, win.height / 2)), Vec2(win.width / 2, win.height / 2));
  expectNear(layer->convertToWorldSpace(Vec2()), Vec2(win.width / 4, win.height / 4));
}

TEST_F(SceneGraphTest, ChildrenAreOrderedByZThenByInsertionAndReorderMovesToTheEnd) {
  Node* parent = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  Node* d = Node::create();
  // Insertion order a, b, c, d differs from the z order, and c and d share z 0, so both rules can
  // be seen.
  parent->addChild(a, 1);
  parent->addChild(b, -1);
  parent->addChild(c);
  parent->addChild(d, 0, 42);
  auto order = [&] {
    std::vector<Node*> nodes;
    for (Node* n : parent->getChildren()) nodes.push_back(n);
    return nodes;
  };
  EXPECT_EQ(order(), (std::vector<Node*>{b, c, d, a}));
  // The z value does not change, yet c moves behind d: a reorder counts as a new insertion among
  // equals.
  parent->reorderChild(c, 0);
  EXPECT_EQ(order(), (std::vector<Node*>{b, d, c, a}));
  EXPECT_EQ(parent->getChildByTag(42), d);
  parent->removeChildByTag(42);
  EXPECT_EQ(order(), (std::vector<Node*>{b, c, a}));
  EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(SceneGraphTest, LifecycleCallbacksFollowTheRunningScene) {
  struct Probe : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Logs before the base call, because Node::onEnter passes the event on to the children; this
    // puts the outer node first.
    void onEnter() override {
      log->push_back("enter " + name);
      Node::onEnter();
    }
    // Logs after the base call, so the inner node, which leaves during that call, comes first.
    void onExit() override { Node::onExit(); log->push_back("exit " + name); }
  };
  std::vector<std::string> log;
  auto make = [&](const char* name) {
    auto* probe = new Probe();
    probe->autorelease();
    probe->log = &log;
    probe->name = name;
    return probe;
  };
  Probe* outer = make("outer");
  // Attached while the outer node is outside the scene, so that neither of them has entered yet.
  outer->addChild(make("inner"));
  EXPECT_TRUE(log.empty()) << "nothing enters outside the running scene";
  scene->addChild(outer);
  EXPECT_EQ(log, (std::vector<std::string>{"enter outer", "enter inner"}));
  EXPECT_TRUE(outer->isRunning());
  log.clear();
  outer->removeFromParent();
  EXPECT_EQ(log, (std::vector<std::string>{"exit inner", "exit outer"}));
  EXPECT_FALSE(outer->isRunning());
}

// The children's callbacks come in drawing order, and a frame drawn in between (which sorts the
// children for drawing) changes nothing: a long run that skips drawing plays as a drawn one.
TEST_F(SceneGraphTest, LifecycleCallbacksComeInDrawingOrderWhetherOrNotAFrameWasDrawn) {
  struct Probe : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEnter() override {
      log->push_back("enter " + name);
      Node::onEnter();
    }
    // This probe logs before the base call, so the outer node precedes its children here and the
    // order among the children is what gets tested.
    void onExit() override {
      log->push_back("exit " + name);
      Node::onExit();
    }
  };
  for (bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "a frame drawn" : "no frame drawn");
    std::vector<std::string> log;
    auto make = [&](const char* name) {
      auto* probe = new Probe();
      probe->autorelease();
      probe->log = &log;
      probe->name = name;
      return probe;
    };
    // The test holds a reference because the node is taken out of the scene and put back.
    RefPtr<Probe> outer = make("outer");
    // The child with the higher z is added first, so insertion order and drawing order disagree.
    outer->addChild(make("front"), 1);
    outer->addChild(make("back"), 0);
    scene->addChild(outer);
    if (drawn) frame();
    // Drops the entries of the first entry into the scene, leaving only the exit and the second
    // entry to compare.
    log.clear();
    outer->removeFromParent();
    scene->addChild(outer);
    EXPECT_EQ(log, (std::vector<std::string>{"exit outer", "exit back", "exit front", "enter outer", "enter back",
                                             "enter front"}));
    outer->removeFromParent();
  }
}

TEST_F(SceneGraphTest, DrawOrderFollowsZOrderAndBatchesSplitOnTextureChange) {
  RefPtr<Texture2D> t1 = makeTexture(8, 8), t2 = makeTexture(8, 8);
  Sprite* parent = Sprite::createWithTexture(t1);
  scene->addChild(parent);
  parent->addChild(Sprite::createWithTexture(t2), 1);
  parent->addChild(Sprite::createWithTexture(t1), -1);
  parent->addChild(Sprite::createWithTexture(t1), 0);

  // z -1 (t1), the parent (t1), z 0 (t1), z 1 (t2): two batches.
  const auto& calls = drawOneFrame();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].texture, t1.get());
  // Three quads of four vertices each share this batch.
  EXPECT_EQ(calls[0].vertices.size(), 12u);
  // Six indices make the two triangles of a quad, and each further quad adds 4 to them: 0 1 2 2 1
  // 3, then 4 5 6 6 5 7.
  EXPECT_EQ(calls[0].indices, (std::vector<int>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11}));
  EXPECT_EQ(calls[1].texture, t2.get());
  EXPECT_EQ(calls[1].vertices.size(), 4u);

  // This sprite has the first texture again, but it lies above the second one and cannot join the
  // first batch without changing what covers what. The additive sprite after it splits off by its
  // blend mode alone.
  parent->addChild(Sprite::createWithTexture(t1), 2);
  Sprite* additive = Sprite::createWithTexture(t1);
  additive->setBlendMode(BlendMode::Additive);
  parent->addChild(additive, 3);
  const auto& more = drawOneFrame();
  ASSERT_EQ(more.size(), 4u);
  EXPECT_EQ(more[2].texture, t1.get());
  EXPECT_EQ(more[2].blend, BlendMode::Alpha);
  EXPECT_EQ(more[3].blend, BlendMode::Additive);
}

TEST_F(SceneGraphTest, QuadsArriveInTopLeftWindowPixelsWithTextureRectAndFlip) {
  RefPtr<Texture2D> texture = makeTexture(20, 10);
  // The rectangle runs from 5 to 15 in a texture 20 wide, so u goes from 0.25 to 0.75, while the
  // full height is used.
  Sprite* sprite = Sprite::createWithTexture(texture, Rect(5, 0, 10, 10));
  sprite->setAnchorPoint(Vec2());
  sprite->setPosition(10, 20);
  sprite->setFlipX(true);
  scene->addChild(sprite);
  const auto& calls = drawOneFrame();
  ASSERT_EQ(calls.size(), 1u);
  const Vertex* v = calls[0].vertices.data();
  float height = backend.frameSize().height;
  // Bottom-left corner of the sprite: engine (10,20) -> window (10, height - 20).
  EXPECT_FLOAT_EQ(v[0].x, 10);
  // The y axis is turned over: 20 up from the bottom in engine units is height - 20 down from the
  // top. Vertex 3 is the opposite corner, 10 further right and 10 higher.
  EXPECT_FLOAT_EQ(v[0].y, height - 20);
  EXPECT_FLOAT_EQ(v[3].x, 20);
  EXPECT_FLOAT_EQ(v[3].y, height - 30);
  // Flipped: the left edge shows the right end of the rectangle (u = 15/20).
  EXPECT_FLOAT_EQ(v[0].u, 0.75f);
  EXPECT_FLOAT_EQ(v[1].u, 0.25f);
  // The bottom edge has v = 1 and the top edge 0; the horizontal flip leaves this alone.
  EXPECT_FLOAT_EQ(v[0].v, 1.0f);
  EXPECT_FLOAT_EQ(v[2].v, 0.0f);
}

TEST_F(SceneGraphTest, CachedQuadsFollowAParentThatMovesOrWasHidden) {
  RefPtr<Texture2D> texture = makeTexture(4, 4);
  Node* parent = Node::create();
  Sprite* sprite = Sprite::createWithTexture(texture);
  parent->addChild(sprite);
  scene->addChild(parent);
  // The first frame builds the quad, so later checks would catch an old copy of it.
  drawOneFrame();
  parent->setPosition(50, 0);
  // The sprite is 4 wide with its anchor in the middle, so its left edge is 2 left of the parent's
  // x.
  EXPECT_FLOAT_EQ(drawOneFrame()[0].vertices[0].x, 48);
  sprite->setVisible(false);
  EXPECT_TRUE(drawOneFrame().empty());
  parent->setPosition(100, 0);
  // A frame is drawn while the sprite is hidden and its parent has moved. The move must not be
  // lost: once shown again, the sprite has to stand at 98 and not 48.
  drawOneFrame();
  sprite->setVisible(true);
  EXPECT_FLOAT_EQ(drawOneFrame()[0].vertices[0].x, 98);
}

TEST_F(SceneGraphTest, ColourOpacityAndColourTransformReachTheVertices) {
  RefPtr<Texture2D> texture = makeTexture(4, 4);
  Node* parent = Node::create();
  // With this on, the parent's opacity of 128 carries over to the sprite and shows up in its
  // vertices.
  parent->setCascadeOpacityEnabled(true);
  parent->setOpacity(128);
  Sprite* sprite = Sprite::createWithTexture(texture);
  sprite->setColor(Color3B(200, 100, 50));
  parent->addChild(sprite);
  scene->addChild(parent);
  EXPECT_EQ(drawOneFrame()[0].vertices[0].color, Color4B(200, 100, 50, 128));

  // Four multipliers come first, then four offsets. Red is halved, 200 to 100, and the offset 0.2
  // * 255 = 51 becomes the colour of the second quad, which keeps the opacity of 128.
  sprite->setColorTransform(ColorTransform::make(0.5f, 1, 1, 1, 0.2f, 0, 0, 0));
  const auto& calls = drawOneFrame();
  ASSERT_EQ(calls.size(), 2u) << "the offset is a second, additive quad";
  EXPECT_EQ(calls[0].vertices[0].color, Color4B(100, 100, 50, 128));
  EXPECT_EQ(calls[1].texture, texture->silhouette());
  EXPECT_EQ(calls[1].blend, BlendMode::Additive);
  EXPECT_EQ(calls[1].vertices[0].color, Color4B(51, 0, 0, 128));

  // With the transform off, the sprite is back to one quad in its own colour.
  sprite->setColorTransformEnabled(false);
  parent->setOpacity(255);
  const auto& plain = drawOneFrame();
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].vertices[0].color, Color4B(200, 100, 50, 255));
}

TEST_F(SceneGraphTest, ProgressBarShowsTheLeftPartOfItsTexture) {
  RefPtr<Texture2D> texture = makeTexture(100, 10);
  Sprite* bar = Sprite::createWithTexture(texture);
  // The anchor on the left edge keeps that edge in place while the bar gets shorter.
  bar->setAnchorPoint(Vec2(0, 0.5f));
  scene->addChild(bar);
  // Cutting the rectangle changes the content size as well, so the part shown is 40 wide and ends
  // at u = 40/100 without being stretched.
  bar->setTextureRect(Rect(0, 0, 40, 10));
  EXPECT_EQ(bar->getContentSize(), Size(40, 10));
  const Vertex* v = drawOneFrame()[0].vertices.data();
  EXPECT_FLOAT_EQ(v[1].x - v[0].x, 40);
  EXPECT_FLOAT_EQ(v[1].u, 0.4f);
}

TEST_F(SceneGraphTest, MissingPictureGivesNoSprite) {
  // A failed load gives null, so callers have to check the result before using it.
  EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
  EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SceneGraphTest, PositionDigestFollowsEveryNodeAndNotTheDrawing) {
  Node* parent = Node::create();
  // Held by the test, because the child leaves one parent before it joins the other.
  RefPtr<Node> child = Node::create();
  scene->addChild(parent);
  parent->addChild(child);
  child->setPosition(Vec2(3, 4));
  const std::string start = positionDigest(scene);
  EXPECT_EQ(start.size(), 8u);
  frame(2);
  EXPECT_EQ(positionDigest(scene), start) << "drawing moves nothing";

  // A step of 0.0001 is small but still a different float, so the digest has to notice it.
  child->setPosition(Vec2(3, 4.0001f));
  EXPECT_NE(positionDigest(scene), start) << "a grandchild's move shows";
  child->setPosition(Vec2(3, 4));
  // Going back to the old position gives the old digest: it depends on the present state and not
  // on the moves made.
  EXPECT_EQ(positionDigest(scene), start);
  child->removeFromParent();
  // The parent was never moved, so the child is at the same place in the world as before and only
  // the shape of the tree differs.
  scene->addChild(child);
  EXPECT_NE(positionDigest(scene), start) << "the same spot under another parent is another tree";
  EXPECT_EQ(positionDigest(nullptr), "none");
}

}  // namespace
