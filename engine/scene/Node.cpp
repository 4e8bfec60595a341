/*
 * Implements the scene tree: geometry, child order, lifecycle callbacks and drawing, with actions
 * and timers handed on to the director's managers. Setters only mark things dirty; matrices, child
 * order and displayed colours are brought up to date when they are asked for or when visit() walks
 * the tree from parent to child. A node added to a running parent enters at once, otherwise when
 * its parent does. The lifecycle callbacks may change the tree, so the walks work on copies.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"

#include <algorithm>

namespace engine {

namespace {

// Global so that reorderChild can move a child after every sibling of equal z, wherever it came from.
unsigned long gNextOrderOfArrival = 0;

// Multiplies two channels as fractions of 255, rounded to the nearest value. 128 with 128 gives
// (16384 + 127) / 255 = 64, and 255 leaves the other channel unchanged.
uint8_t multiplyChannel(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Color3B multiplyColor(Color3B a, Color3B b) {
  return {multiplyChannel(a.r, b.r), multiplyChannel(a.g, b.g), multiplyChannel(a.b, b.b)};
}

// Starting something needs the director, so these create it. Stopping, removing and asking do
// not: a node may die after teardown (held by a singleton) and undo its scheduling then, and that
// must not bring a new director to life.
Scheduler& scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager& actionManager() { return Director::getInstance()->getActionManager(); }
Scheduler* existingScheduler() {
  Director* director = Director::existingInstance();
  return director ? &director->getScheduler() : nullptr;
}
ActionManager* existingActionManager() {
  Director* director = Director::existingInstance();
  return director ? &director->getActionManager() : nullptr;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
  // A child that someone else also holds outlives this node, and its _parent would otherwise point
  // at freed memory.
  for (const RefPtr<Node>& child : _children) child->_parent = nullptr;
  // A node never dies with running actions (the manager retains it), but timers hold raw pointers.
  if (Scheduler* s = existingScheduler()) s->unscheduleAllForTarget(this);
}

Node* Node::create() {
  auto* node = new Node();
  return autoreleaseIfInit(node, node->init());
}

bool Node::init() { return true; }

// --- geometry ---

void Node::markTransformDirty() {
  // The first flag makes nodeToParentTransform() rebuild the local matrix, the second makes
  // visit() rebuild the world matrix. Descendants need no mark, since visit() passes the change
  // down to them.
  _transformDirty = true;
  _worldTransformDirty = true;
}

void Node::setPosition(Vec2 position) {
  if (position == _position) return;
  _position = position;
  markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
  if (anchor == _anchorPoint) return;
  _anchorPoint = anchor;
  // The anchor in points depends on both the anchor and the content size, so both setters
  // recompute it. A 200 × 100 node with anchor (0.5, 0.5) gets (100, 50).
  _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
  markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  if (ignore == _ignoreAnchorPointForPosition) return;
  _ignoreAnchorPointForPosition = ignore;
  markTransformDirty();
}

void Node::setContentSize(Size size) {
  if (size == _contentSize) return;
  _contentSize = size;
  _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
  markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
  if (scaleX == _scaleX && scaleY == _scaleY) return;
  _scaleX = scaleX;
  _scaleY = scaleY;
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  if (degrees == _rotation) return;
  _rotation = degrees;
  markTransformDirty();
}

void Node::setVisible(bool visible) {
  if (visible == _visible) return;
  _visible = visible;
  // The parent may have moved while this subtree was skipped.
  if (visible) _worldTransformDirty = true;
}

// --- colour ---

void Node::setOpacity(uint8_t opacity) { _opacity = opacity; }

// Climbs the parents on each call, so the answer is right between frames too, while
// _displayedOpacity dates from the last visit. The climb ends at the first parent that does not
// cascade.
uint8_t Node::getDisplayedOpacity() const {
  if (_parent && _parent->_cascadeOpacity) {
    return multiplyChannel(_opacity, _parent->getDisplayedOpacity());
  }
  return _opacity;
}

void Node::setColor(Color3B color) { _color = color; }

Color3B Node::getDisplayedColor() const {
  if (_parent && _parent->_cascadeColor) return multiplyColor(_color, _parent->getDisplayedColor());
  return _color;
}

// Reads the parent's stored results instead of climbing, so the parent must have been updated
// first. visit() sees to that by calling this before it visits the children.
void Node::updateDisplayedColor() {
  uint8_t opacity = _opacity;
  Color3B color = _color;
  if (_parent && _parent->_cascadeOpacity) opacity = multiplyChannel(opacity, _parent->_displayedOpacity);
  if (_parent && _parent->_cascadeColor) color = multiplyColor(color, _parent->_displayedColor);
  if (opacity != _displayedOpacity || color != _displayedColor) {
    _displayedOpacity = opacity;
    _displayedColor = color;
    // Stays set until visit() has called draw(), which can use it to notice a new colour or
    // opacity.
    _displayedColorChanged = true;
  }
}

// --- tree ---

void Node::addChild(Node* child) { addChild(child, 0); }

void Node::addChild(Node* child, int zOrder) {
  if (!child) {
    log("Node: addChild with a null child ignored");
    return;
  }
  insertChild(child, zOrder);
}

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) {
    log("Node: addChild with a null child ignored");
    return;
  }
  // Set before the insertion, because insertChild may run the child's onEnter, which then already
  // sees its tag.
  child->_tag = tag;
  insertChild(child, zOrder);
}

void Node::insertChild(Node* child, int zOrder) {
  if (child->_parent) {
    log("Node: addChild of a node that already has a parent ignored");
    return;
  }
  if (child == this) {
    log("Node: a node cannot be its own child");
    return;
  }
  // Comparing with the last child is enough: a list in order stays in order when the new z is not
  // lower. After z 0 and 5, adding 5 needs no sort, while adding 3 does.
  if (!_children.empty() && _children.back()->_zOrder > zOrder) _childrenNeedSort = true;
  child->_parent = this;
  child->_zOrder = zOrder;
  child->_orderOfArrival = ++gNextOrderOfArrival;
  // The child's own position may be unchanged, but a world matrix kept from an earlier parent no
  // longer fits.
  child->_worldTransformDirty = true;
  _children.emplace_back(child);
  if (_running) {
    child->onEnter();
    if (_transitionFinished) child->onEnterTransitionDidFinish();
  }
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->_parent != this) return;
  // Erasing the list entry may drop the last reference, so this one keeps the child alive to the
  // end of the method.
  RefPtr<Node> keep(child);
  // Both callbacks run while _parent is still set, so the child can reach its parent from them.
  // Without cleanup its actions and timers are left in place.
  if (_running) child->onExit();
  if (cleanup) child->cleanup();
  // onExit/cleanup may have changed the list, so look the child up afterwards.
  auto it = std::find(_children.begin(), _children.end(), keep);
  if (it == _children.end()) return;
  child->_parent = nullptr;
  _children.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) {
    removeChild(child, cleanup);
  } else {
    log("Node: removeChildByTag(%d): no such child", tag);
  }
}

void Node::removeAllChildren(bool cleanup) {
  // A copy, because removeChild erases from the list being walked.
  std::vector<RefPtr<Node>> children = getChildren();
  for (const RefPtr<Node>& child : children) removeChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (_parent) _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->_parent != this) return;
  child->_zOrder = zOrder;
  child->_orderOfArrival = ++gNextOrderOfArrival;
  _childrenNeedSort = true;
}

void Node::setZOrder(int zOrder) {
  // The parent has to do this, since its list must be marked for sorting.
  if (_parent) {
    _parent->reorderChild(this, zOrder);
  } else {
    _zOrder = zOrder;
  }
}

Node* Node::getChildByTag(int tag) const {
  for (const RefPtr<Node>& child : getChildren()) {
    if (child->_tag == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (const RefPtr<Node>& child : getChildren()) {
    if (child->_name == name) return child;
  }
  return nullptr;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
  // The caller gets the live list, so a loop whose body may add or remove children must copy it
  // first.
  sortChildrenIfNeeded();
  return _children;
}

void Node::sortChildrenIfNeeded() const {
  if (!_childrenNeedSort) return;
  // std::sort does not keep equal elements in order; the arrival number, different for each child,
  // settles ties in favour of the earlier one.
  std::sort(_children.begin(), _children.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
    if (a->_zOrder != b->_zOrder) return a->_zOrder < b->_zOrder;
    return a->_orderOfArrival < b->_orderOfArrival;
  });
  _childrenNeedSort = false;
}

// --- lifecycle ---
// The walks copy the child list: a callback may add or remove children, itself included. They go
// in drawing order, sorted here: the list is otherwise sorted only when drawn, and the order of
// these callbacks (updates scheduled, actions started, touch handlers added) must not depend on
// whether a frame was drawn since the last addChild or reorder.

void Node::onEnter() {
  // Set before the walk, so a child added by one of the callbacks enters through insertChild. It
  // is not in the copy, and the _running test below keeps a child that was removed and added again
  // from entering twice.
  _running = true;
  std::vector<RefPtr<Node>> children = getChildren();
  for (const RefPtr<Node>& child : children) {
    if (child->_parent == this && !child->_running) child->onEnter();
  }
}

void Node::onEnterTransitionDidFinish() {
  _transitionFinished = true;
  std::vector<RefPtr<Node>> children = getChildren();
  for (const RefPtr<Node>& child : children) {
    if (child->_parent == this && !child->_transitionFinished) child->onEnterTransitionDidFinish();
  }
}

void Node::onExit() {
  std::vector<RefPtr<Node>> children = getChildren();
  for (const RefPtr<Node>& child : children) {
    if (child->_parent == this && child->_running) child->onExit();
  }
  // Cleared only after the children have left, so during their onExit this node still counts as
  // running.
  _running = false;
  _transitionFinished = false;
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  std::vector<RefPtr<Node>> children = getChildren();
  for (const RefPtr<Node>& child : children) child->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
  if (!action) {
    log("Node: runAction with a null action ignored");
    return nullptr;
  }
  actionManager().addAction(action, this);
  return action;
}

void Node::stopAllActions() {
  if (ActionManager* manager = existingActionManager()) manager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  ActionManager* manager = existingActionManager();
  // The target check keeps a node from stopping an action that runs on another node.
  if (manager && action && action->getTarget() == this) manager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
  if (ActionManager* manager = existingActionManager()) manager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  ActionManager* manager = existingActionManager();
  return manager ? manager->getActionByTag(tag, const_cast<Node*>(this)) : nullptr;
}

int Node::numberOfRunningActions() const {
  ActionManager* manager = existingActionManager();
  return manager ? manager->numberOfRunningActionsInTarget(const_cast<Node*>(this)) : 0;
}

// --- scheduling ---

void Node::scheduleUpdate(int priority) { scheduler().scheduleUpdate(this, priority); }

void Node::unscheduleUpdate() {
  if (Scheduler* s = existingScheduler()) s->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(UpdateCallback callback, float interval, const std::string& key) {
  schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(UpdateCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  scheduler().schedule(std::move(callback), this, interval, repeat, delay, key);
}

void Node::scheduleOnce(UpdateCallback callback, float delay, const std::string& key) {
  schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
  if (Scheduler* s = existingScheduler()) s->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
  if (Scheduler* s = existingScheduler()) s->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
  Scheduler* s = existingScheduler();
  return s && s->isScheduled(key, this);
}

// --- transforms ---

const AffineTransform& Node::nodeToParentTransform() const {
  if (!_transformDirty) return _transform;
  Vec2 position = _position;
  // The position then names the lower-left corner, while scale and rotation still work about the
  // anchor. A 480 × 320 node at (0, 0) with anchor (0.5, 0.5) is moved to (240, 160) here, and at
  // scale 1 the translation below takes that off again. At scale 0.5 the corner lands on (120,
  // 80), so the node shrinks towards its centre.
  if (_ignoreAnchorPointForPosition) position += _anchorPointInPoints;
  float cosine = 1, sine = 0;
  if (_rotation != 0) {
    float radians = degreesToRadians(_rotation);
    cosine = std::cos(radians);
    sine = std::sin(radians);
  }
  // Clockwise rotation after the scale, about the anchor point.
  float a = cosine * _scaleX, b = -sine * _scaleX;
  // The node's x axis maps to (a, b). At 90 degrees and scale 1 that is (0, -1), pointing down
  // with y up, hence clockwise.
  float c = sine * _scaleY, d = cosine * _scaleY;
  float ax = _anchorPointInPoints.x, ay = _anchorPointInPoints.y;
  // The translation is chosen so that the anchor point lands exactly on the position, whatever the
  // scale and rotation.
  _transform = AffineTransform::make(a, b, c, d, position.x - (a * ax + c * ay),
                                     position.y - (b * ax + d * ay));
  _transformDirty = false;
  return _transform;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform transform = nodeToParentTransform();
  // Each parent's matrix goes on the left, so the node's own is applied first. _worldTransform is
  // not used, as it is only as recent as the last visit.
  for (const Node* p = _parent; p; p = p->_parent) transform = p->nodeToParentTransform().concat(transform);
  return transform;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
  // Measured from the anchor point instead of the lower-left corner: with the anchor at (50, 20)
  // in points, the node-space point (50, 20) becomes (0, 0).
  return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
  return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
  return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::boundingBox() const {
  // In the parent's space and from the content size alone; children that reach beyond it are not
  // counted.
  return nodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentChanged) {
  if (!_visible) return;
  // A moved parent changes the world matrix of its whole subtree, so the result is handed to the
  // children as their parentChanged. A hidden node returns above and misses this, which is why
  // setVisible(true) marks it dirty.
  bool changed = parentChanged || _worldTransformDirty;
  if (changed) {
    _worldTransform = parentToWorld.concat(nodeToParentTransform());
    _worldTransformDirty = false;
  }
  updateDisplayedColor();
  // The split below relies on the order: it stops at the first child whose z is not negative.
  sortChildrenIfNeeded();

  std::size_t i = 0;
  // Children with negative z are drawn behind the node and the rest over it. With z values -2, -1,
  // 0 and 3, two children come before draw() and two after, as the second loop goes on from the
  // same index.
  for (; i < _children.size() && _children[i]->_zOrder < 0; ++i) {
    _children[i]->visit(renderer, _worldTransform, changed);
  }
  draw(renderer, _worldTransform, changed);
  _displayedColorChanged = false;
  for (; i < _children.size(); ++i) _children[i]->visit(renderer, _worldTransform, changed);
}

void Node::draw(Renderer&, const AffineTransform&, bool) {}

}  // namespace engine
