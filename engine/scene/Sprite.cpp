/*
 * Keeps a textured quad in world space between frames and submits it on each draw. Setters that
 * affect its shape or texture coordinates only mark it dirty; draw() rebuilds it when it is dirty
 * or the transform changed, and rewrites just the vertex colours when nothing but the displayed
 * colour changed. Texture, rectangle and content size are kept in step by setTextureRect(), which
 * the initialisers and texture setters go through. Touch observation is registered while the
 * sprite is entered with tracking enabled, and withdrawn on exit, on disabling and on destruction.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clamping comes before the cast because converting an out-of-range float to uint8_t is undefined:
// 200 × 1.5 = 300 becomes 255, and -20 becomes 0.
uint8_t toChannel(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

}  // namespace

Sprite* Sprite::create() {
  auto* sprite = new Sprite();
  return autoreleaseIfInit(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& path) {
  auto* sprite = new Sprite();
  return autoreleaseIfInit(sprite, sprite->initWithFile(path));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  auto* sprite = new Sprite();
  return autoreleaseIfInit(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  auto* sprite = new Sprite();
  return autoreleaseIfInit(sprite, sprite->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto* sprite = new Sprite();
  return autoreleaseIfInit(sprite, sprite->initWithSpriteFrame(frame));
}

// The dispatcher was handed this object's address, so the registration must end before the object
// does.
Sprite::~Sprite() { stopTracking(); }

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

bool Sprite::initWithFile(const std::string& path) {
  Texture2D* texture = TextureCache::getInstance()->addImage(path);
  if (!texture) {
    log("Sprite: no picture \"%s\"", path.c_str());
    return false;
  }
  return initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture2D* texture) {
  if (!texture) {
    log("Sprite: no texture");
    return false;
  }
  return initWithTexture(texture, Rect(Vec2(), texture->contentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
  if (!texture) {
    log("Sprite: no texture");
    return false;
  }
  // init() is virtual, so a subclass override runs here, before the texture and rectangle are set.
  if (!init()) return false;
  _texture = texture;
  setTextureRect(rect);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    log("Sprite: no sprite frame");
    return false;
  }
  if (!initWithTexture(frame->getTexture(), frame->getRect())) return false;
  // Stored last, because setTextureRect() inside initWithTexture() clears the remembered frame.
  _spriteFrame = frame;
  return true;
}

// --- texture ---

void Sprite::setTexture(Texture2D* texture) {
  _texture = texture;
  _spriteFrame = nullptr;
  // A null texture gives an empty rectangle, so the content size drops to zero too.
  setTextureRect(texture ? Rect(Vec2(), texture->contentSize()) : Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
  _textureRect = rect;
  // The remembered frame describes the previous rectangle; getSpriteFrame() makes a new one on
  // demand.
  _spriteFrame = nullptr;
  setContentSize(rect.size);
  markQuadDirty();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  // The caller may pass the frame this sprite already holds, perhaps by its last reference.
  // setTextureRect() releases that reference, so this one keeps the frame alive until it is stored
  // again.
  RefPtr<SpriteFrame> keep(frame);
  _texture = frame->getTexture();
  setTextureRect(frame->getRect());
  _spriteFrame = frame;
}

SpriteFrame* Sprite::getSpriteFrame() const {
  // The new frame is cached, so repeated calls return the same object until the texture or
  // rectangle is set again.
  if (!_spriteFrame && _texture) _spriteFrame = SpriteFrame::create(_texture, _textureRect);
  return _spriteFrame;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
  // Compares texture and rectangle, not object identity, so two separate frames of the same area
  // both match.
  return frame && frame->getTexture() == _texture && frame->getRect() == _textureRect;
}

void Sprite::setFlipX(bool flip) {
  _flipX = flip;
  markQuadDirty();
}

void Sprite::setFlipY(bool flip) {
  _flipY = flip;
  markQuadDirty();
}

// --- colour transform ---

void Sprite::setColorTransform(const ColorTransform& transform) {
  _colorTransform = transform;
  _colorTransformEnabled = true;
  markQuadDirty();
}

void Sprite::setColorTransformEnabled(bool enabled) {
  _colorTransformEnabled = enabled;
  markQuadDirty();
}

// Reads the colours computed during the current visit, so the result is meaningful only from
// within draw().
Color4B Sprite::vertexColor() const {
  Color3B color = displayedColorInVisit();
  float opacity = displayedOpacityInVisit();
  if (!_colorTransformEnabled) return Color4B(color.r, color.g, color.b, static_cast<uint8_t>(opacity));
  const ColorTransform& ct = _colorTransform;
  return Color4B(toChannel(color.r * ct.redMultiplier), toChannel(color.g * ct.greenMultiplier),
                 toChannel(color.b * ct.blueMultiplier), toChannel(opacity * ct.alphaMultiplier));
}

// The offset quad adds offset × 255 where the sprite is opaque, weighted by its displayed alpha.
Color4B Sprite::offsetColor() const {
  const ColorTransform& ct = _colorTransform;
  // With displayed opacity 128 and alpha multiplier 0.5, alpha is 64; a red offset of 0.2 gives
  // channel 51, and a negative offset clamps to 0.
  float alpha = displayedOpacityInVisit() * ct.alphaMultiplier;
  return Color4B(toChannel(ct.redOffset * 255), toChannel(ct.greenOffset * 255), toChannel(ct.blueOffset * 255),
                 toChannel(alpha));
}

// --- drawing ---

void Sprite::updateQuad(const AffineTransform& nodeToWorld) {
  float width = _texture->contentSize().width, height = _texture->contentSize().height;
  // These full-texture coordinates stay in use when the texture has a zero side, which avoids
  // dividing by zero.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (width > 0 && height > 0) {
    // Pixels become fractions of the texture: x 32 and width 64 in a texture 256 wide give u from
    // 0.125 to 0.375.
    u0 = _textureRect.minX() / width;
    u1 = _textureRect.maxX() / width;
    v0 = _textureRect.minY() / height;
    v1 = _textureRect.maxY() / height;
  }
  // Flipping swaps texture coordinates only, so the corners, the bounding box and touch tests are
  // unaffected.
  if (_flipX) std::swap(u0, u1);
  if (_flipY) std::swap(v0, v1);
  Rect local(Vec2(), _textureRect.size);
  Renderer::makeQuad(_quad, nodeToWorld, local, u0, v0, u1, v1, vertexColor());
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, bool transformChanged) {
  if (!_texture) return;
  // A rebuild also takes the current vertex colour, so the colour-only branch is needed just when
  // the geometry is still valid.
  if (transformChanged || _quadDirty) {
    updateQuad(nodeToWorld);
    _quadDirty = false;
  } else if (displayedColorChangedInVisit()) {
    Color4B color = vertexColor();
    for (Vertex& v : _quad) v.color = color;
  }
  renderer.addQuad(_texture, _blendMode, _quad);

  if (!_colorTransformEnabled || !_colorTransform.hasOffset()) return;
  Texture2D* silhouette = _texture->silhouette();
  if (!silhouette) return;
  Renderer::Quad offset;
  // Works on a copy so that the cached quad keeps its own colours for later frames, while the same
  // corners and texture coordinates keep the silhouette aligned with the picture.
  std::copy(std::begin(_quad), std::end(_quad), std::begin(offset));
  Color4B color = offsetColor();
  for (Vertex& v : offset) v.color = color;
  renderer.addQuad(silhouette, BlendMode::Additive, offset);
}

// --- touch tracking ---

void Sprite::setTouchTrackingEnabled(bool enabled) {
  if (enabled == _touchTracking) return;
  _touchTracking = enabled;
  // Outside a running scene only the wish is recorded; onEnter() registers later.
  if (enabled && isRunning()) {
    startTracking();
  } else if (!enabled) {
    stopTracking();
  }
}

void Sprite::startTracking() {
  // _touchTracking is the wish and _tracking the actual registration; this guard prevents
  // registering twice.
  if (_tracking) return;
  Director::getInstance()->getTouchDispatcher().addObserver(this);
  _tracking = true;
}

void Sprite::stopTracking() {
  // Cleared even when not registered, so isTouched() is false after leaving the scene or disabling
  // tracking.
  _touchesInside.clear();
  if (!_tracking) return;
  _tracking = false;
  // Without a director there is no dispatcher left to leave.
  if (Director* director = Director::existingInstance()) director->getTouchDispatcher().removeObserver(this);
}

void Sprite::onEnter() {
  Node::onEnter();
  if (_touchTracking) startTracking();
}

void Sprite::onExit() {
  stopTracking();
  Node::onExit();
}

bool Sprite::isVisibleInTree() const {
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

bool Sprite::containsWorldPoint(Vec2 point) const {
  Size size = getContentSize();
  // The test uses the upright box around the transformed rectangle, so a 100 by 100 sprite turned
  // 45 degrees accepts points across a box about 141 wide, corners included.
  return nodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height)).containsPoint(point);
}

void Sprite::observeTouch(Touch* touch, Phase phase) {
  int id = touch->getId();
  auto it = std::find(_touchesInside.begin(), _touchesInside.end(), id);
  // Phases other than Began and Moved count as outside, which drops the flag when a touch ends.
  // Visibility is checked only when an event arrives, so hiding a touched sprite clears its flag
  // at that touch's next event.
  bool inside = (phase == Phase::Began || phase == Phase::Moved) && isVisibleInTree() &&
                containsWorldPoint(touch->getLocation());
  // An id is added only when absent, so erasing one entry is enough to forget the touch.
  if (inside && it == _touchesInside.end()) {
    _touchesInside.push_back(id);
  } else if (!inside && it != _touchesInside.end()) {
    _touchesInside.erase(it);
  }
}

}  // namespace engine
