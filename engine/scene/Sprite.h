#pragma once

#include "engine/core/Renderer.h"
#include "engine/core/TouchObserver.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture2D;

// A textured rectangle. Its content size is the size of its texture rectangle; the anchor point is
// the centre by default.
//
// Colour: the node's displayed colour and opacity become the vertex colour. The colour transform
// (channel × multiplier + offset, channels as fractions 0..1) is drawn as the multipliers in the
// vertex colour plus, when an offset is set, a second additive quad of the texture's white
// silhouette tinted by the offsets. Offsets below 0 and the alpha offset have no effect.
//
// Touch tracking: when enabled, the sprite watches every touch (claimed by a menu or not, and it
// claims none itself). Per touch it keeps a flag, set when the touch begins or moves inside the
// sprite's bounding box in world space, cleared when it moves outside, ends or is cancelled;
// isTouched() is true while any flag is set. A sprite that is not visible (itself or an ancestor)
// takes no new flags. Tracking runs only while the sprite is in the running scene.
class Sprite : public Node, private TouchObserver {
 public:
  // An empty sprite (no texture, draws nothing until given one).
  static Sprite* create();
  // The whole picture at `path`, through TextureCache::addImage; null (with a log line) when the
  // picture cannot be loaded.
  static Sprite* create(const std::string& path);
  static Sprite* createWithTexture(Texture2D* texture);
  // `rect` in texture pixels, origin at the picture's top-left.
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);

  bool init() override;
  bool initWithFile(const std::string& path);
  bool initWithTexture(Texture2D* texture);
  bool initWithTexture(Texture2D* texture, const Rect& rect);
  bool initWithSpriteFrame(SpriteFrame* frame);
  ~Sprite() override;

  // Shows the whole of `texture` (null: nothing).
  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return _texture; }
  // The part of the texture shown, in texture pixels (origin top-left); also sets the content size.
  // Progress bars show a growing left part: setTextureRect(Rect(0, 0, f * width, height)).
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return _textureRect; }
  void setSpriteFrame(SpriteFrame* frame);
  // A frame of the current texture and rectangle (a new object when the sprite was not given one).
  SpriteFrame* getSpriteFrame() const;
  bool isFrameDisplayed(const SpriteFrame* frame) const;

  void setFlipX(bool flip);
  void setFlipY(bool flip);
  bool isFlipX() const { return _flipX; }
  bool isFlipY() const { return _flipY; }

  void setBlendMode(BlendMode mode) { _blendMode = mode; }
  BlendMode getBlendMode() const { return _blendMode; }

  // Stores the transform and switches it on.
  void setColorTransform(const ColorTransform& transform);
  const ColorTransform& getColorTransform() const { return _colorTransform; }
  // Switched off, the sprite draws as if the transform were the identity (the value is kept).
  void setColorTransformEnabled(bool enabled);
  bool isColorTransformEnabled() const { return _colorTransformEnabled; }

  void setTouchTrackingEnabled(bool enabled);
  bool isTouchTrackingEnabled() const { return _touchTracking; }
  bool isTouched() const { return !_touchesInside.empty(); }

  void onEnter() override;
  void onExit() override;
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld, bool transformChanged) override;

 protected:
  Sprite() = default;

 private:
  void observeTouch(Touch* touch, Phase phase) override;
  bool isVisibleInTree() const;
  bool containsWorldPoint(Vec2 point) const;
  void markQuadDirty() { _quadDirty = true; }
  void updateQuad(const AffineTransform& nodeToWorld);
  Color4B vertexColor() const;
  Color4B offsetColor() const;
  void startTracking();
  void stopTracking();

  RefPtr<Texture2D> _texture;
  mutable RefPtr<SpriteFrame> _spriteFrame;
  Rect _textureRect;
  bool _flipX = false;
  bool _flipY = false;
  BlendMode _blendMode = BlendMode::Alpha;
  ColorTransform _colorTransform;
  bool _colorTransformEnabled = false;

  Renderer::Quad _quad{};
  bool _quadDirty = true;

  bool _touchTracking = false;
  bool _tracking = false;
  std::vector<int> _touchesInside;
};

}  // namespace engine
