#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Touch;

// A node of the scene graph. Geometry is in points (device pixels), x right, y up; a node's
// position is where its anchor point sits in its parent; rotation is in degrees, clockwise.
//
// Children are drawn by z-order, then by the order they were added (reorderChild counts as a new
// addition); those with z < 0 are drawn before the node itself. A parent retains its children.
//
// Actions and scheduled callbacks run only while the node is running (its scene is the running
// scene) and not paused. pause() is the node's own switch: entering a scene does not clear it, and
// it does not reach the children.
class Node : public Ref {
 public:
  using UpdateCallback = std::function<void(float dt)>;
  static constexpr int kInvalidTag = -1;
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  static Node* create();
  virtual bool init();
  ~Node() override;

  // --- geometry ---
  void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  Vec2 getPosition() const { return _position; }
  void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
  void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
  float getPositionX() const { return _position.x; }
  float getPositionY() const { return _position.y; }

  // Fractions of the content size: (0, 0) lower-left, (0.5, 0.5) centre (the default for sprites).
  void setAnchorPoint(Vec2 anchor);
  Vec2 getAnchorPoint() const { return _anchorPoint; }
  Vec2 getAnchorPointInPoints() const { return _anchorPointInPoints; }
  // When set, the position places the lower-left corner; scale and rotation still turn about the
  // anchor. Layers and scenes set it.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

  // Unscaled size in points.
  virtual void setContentSize(Size size);
  Size getContentSize() const { return _contentSize; }

  void setScale(float scale) { setScale(scale, scale); }
  void setScale(float scaleX, float scaleY);
  void setScaleX(float scaleX) { setScale(scaleX, _scaleY); }
  void setScaleY(float scaleY) { setScale(_scaleX, scaleY); }
  // The x scale; use getScaleX/getScaleY for nodes scaled per axis.
  float getScale() const { return _scaleX; }
  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }

  void setRotation(float degrees);
  float getRotation() const { return _rotation; }

  void setVisible(bool visible);
  bool isVisible() const { return _visible; }

  // --- colour ---
  // Opacity 0 (clear) to 255 (opaque). The displayed opacity is the node's own, multiplied by the
  // parent's displayed opacity when the parent cascades opacity (off by default).
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return _opacity; }
  uint8_t getDisplayedOpacity() const;
  void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacity = enabled; }
  bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }

  // Tint multiplied into the pixels (white leaves them as they are); cascades like opacity.
  virtual void setColor(Color3B color);
  Color3B getColor() const { return _color; }
  Color3B getDisplayedColor() const;
  void setCascadeColorEnabled(bool enabled) { _cascadeColor = enabled; }
  bool isCascadeColorEnabled() const { return _cascadeColor; }

  // --- identity and user data ---
  void setTag(int tag) { _tag = tag; }
  int getTag() const { return _tag; }
  void setName(const std::string& name) { _name = name; }
  const std::string& getName() const { return _name; }
  // Not owned.
  void setUserData(void* data) { _userData = data; }
  void* getUserData() const { return _userData; }
  // Retained until replaced or the node dies.
  void setUserObject(Ref* object) { _userObject = object; }
  Ref* getUserObject() const { return _userObject; }

  // --- tree ---
  void addChild(Node* child);
  void addChild(Node* child, int zOrder);
  void addChild(Node* child, int zOrder, int tag);
  // With cleanup the child's actions and timers (and those of its subtree) are stopped as well;
  // without, they resume when the child is added somewhere else.
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void reorderChild(Node* child, int zOrder);
  // The first child with this tag / name, or null.
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // In drawing order.
  const std::vector<RefPtr<Node>>& getChildren() const;
  std::size_t getChildrenCount() const { return _children.size(); }
  Node* getParent() const { return _parent; }
  int getZOrder() const { return _zOrder; }
  // Changes the z-order inside the parent (same as parent->reorderChild(this, z)).
  void setZOrder(int zOrder);

  // --- lifecycle ---
  // onEnter: the node joined the running scene (children are entered after the node itself).
  virtual void onEnter();
  // Called after onEnter of the whole scene, when the scene has become the running one.
  virtual void onEnterTransitionDidFinish();
  // The node left the running scene (children first).
  virtual void onExit();
  // Stops the actions and timers of the node and its subtree; called on removal with cleanup.
  // Call it on a node dropped without ever entering a scene after it started actions (a window
  // that is refused): the action manager retains a target while it has actions, so such a node
  // and its animated children would otherwise stay alive until the director goes.
  virtual void cleanup();
  bool isRunning() const { return _running; }

  // --- actions ---
  // Starts `action` on this node (retained until it ends or is stopped); returns it.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  int numberOfRunningActions() const;

  // --- scheduling ---
  // Calls update(dt) every frame, lower priorities first (ties in scheduling order).
  void scheduleUpdate(int priority = 0);
  void unscheduleUpdate();
  virtual void update(float dt);
  // Calls `callback` every `interval` seconds (0 = every frame) with the time since its last call.
  // A key schedules once: scheduling an existing key replaces its callback and interval.
  void schedule(UpdateCallback callback, float interval, const std::string& key);
  // Fires `repeat` + 1 times (kRepeatForever: until unscheduled), the first time after `delay`
  // (after one interval when delay is 0). See Scheduler::schedule.
  void schedule(UpdateCallback callback, float interval, unsigned repeat, float delay,
                const std::string& key);
  void scheduleOnce(UpdateCallback callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;

  // Freezes this node's actions, update and timers until resume(). Not virtual on purpose: game
  // classes mix in their own pause()/resume() and call these explicitly (Node::pause()).
  void pause() { _paused = true; }
  void resume() { _paused = false; }
  bool isPaused() const { return _paused; }

  // --- transforms ---
  // Maps node space (origin at the lower-left of the content) to the parent's space.
  const AffineTransform& nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // The same, with node-space points relative to the anchor point.
  Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
  Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
  // The content rectangle after the node's transform, in the parent's space.
  Rect boundingBox() const;

  // --- drawing ---
  // Draws the subtree: skips invisible nodes, brings the cached world transform and displayed colour
  // up to date, then draws children with z < 0, the node, and the other children. `parentChanged`
  // says the parent's world transform moved since the last visit.
  virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentChanged);
  // Emits this node's own quads; plain nodes draw nothing. `transformChanged` tells that the world
  // transform differs from the previous frame, so cached vertices must be recomputed.
  virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, bool transformChanged);

 protected:
  Node();

  // Displayed opacity/colour as computed during the current visit, for draw().
  uint8_t displayedOpacityInVisit() const { return _displayedOpacity; }
  Color3B displayedColorInVisit() const { return _displayedColor; }
  // True once when the displayed colour or opacity changed since the last draw.
  bool displayedColorChangedInVisit() const { return _displayedColorChanged; }
  // Called whenever the node's own transform changes (position, scale, rotation, anchor, size).
  void markTransformDirty();

 private:
  void insertChild(Node* child, int zOrder);
  void sortChildrenIfNeeded() const;
  void updateDisplayedColor();

  Vec2 _position;
  Vec2 _anchorPoint;
  Vec2 _anchorPointInPoints;
  Size _contentSize;
  float _scaleX = 1;
  float _scaleY = 1;
  float _rotation = 0;
  bool _ignoreAnchorPointForPosition = false;
  bool _visible = true;

  uint8_t _opacity = 255;
  uint8_t _displayedOpacity = 255;
  Color3B _color;
  Color3B _displayedColor;
  bool _cascadeOpacity = false;
  bool _cascadeColor = false;
  bool _displayedColorChanged = true;

  int _tag = kInvalidTag;
  std::string _name;
  void* _userData = nullptr;
  RefPtr<Ref> _userObject;

  Node* _parent = nullptr;
  mutable std::vector<RefPtr<Node>> _children;
  mutable bool _childrenNeedSort = false;
  int _zOrder = 0;
  unsigned long _orderOfArrival = 0;

  bool _running = false;
  bool _transitionFinished = false;
  bool _paused = false;

  mutable AffineTransform _transform;
  mutable bool _transformDirty = true;
  AffineTransform _worldTransform;
  bool _worldTransformDirty = true;
};

}  // namespace engine
