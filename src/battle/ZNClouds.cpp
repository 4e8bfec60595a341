#include "battle/ZNClouds.h"

#include "app/ZNAppSettings.h"
#include "battle/ZNLevel.h"
#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>

namespace {

float scaledWidth(const engine::Node& node) { return node.getContentSize().width * node.getScaleX(); }

// A cloud scaled down to less than a point would need more sprites than a screen can hold.
constexpr float kSmallestCloudWidth = 1.0f;

}  // namespace

ZNClouds* ZNClouds::create() {
  auto* clouds = new ZNClouds();
  return engine::autoreleaseIfInit(clouds, clouds->init());
}

bool ZNClouds::init() {
  if (!Node::init()) return false;
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(CLOUDS_PICTURE);
  const float scale = cloudsSpeed();
  const float width = texture ? static_cast<float>(texture->pixelsWide()) * scale : 0.0f;
  if (width < kSmallestCloudWidth) {
    engine::log("ZNClouds: no usable cloud picture \"%s\", the sky has no clouds", CLOUDS_PICTURE);
    return true;
  }
  const int fitting = static_cast<int>(ZNAppSettings::instance()->visibleSize.width / width);
  const int count = fitting <= 1 ? fitting + 4 : fitting + 3;
  // The first cloud starts at x = 0 when one cloud is wider than the screen; narrower clouds start
  // as many widths to the right as fit on the screen, so the band covers it from the first frame.
  for (int i = 0; i < count; ++i) {
    engine::RefPtr<engine::Sprite> cloud = engine::Sprite::createWithTexture(texture);
    cloud->setScale(scale);
    cloud->setAnchorPoint(engine::Vec2(0, 1));
    cloud->setPosition(static_cast<float>(fitting - i) * width, 0);
    addChild(cloud);
    _clouds.push_back(cloud);
  }
  return true;
}

float ZNClouds::cloudsSpeed() const { return ZNLevel::_instance ? ZNLevel::_instance->levelScale() : 1.0f; }

float ZNClouds::getLastCloudPosition() const {
  float left = 0;
  bool any = false;
  for (const engine::RefPtr<engine::Sprite>& cloud : _clouds) {
    const float cloudLeft = cloud->getPositionX() - scaledWidth(*cloud);
    left = any ? std::min(left, cloudLeft) : cloudLeft;
    any = true;
  }
  return left;
}

float ZNClouds::wrapX(const engine::Sprite& cloud) const {
  return std::max(1.1f * scaledWidth(cloud), ZNAppSettings::instance()->visibleSize.width);
}

void ZNClouds::update(float) {
  const float step = cloudsSpeed();
  for (const engine::RefPtr<engine::Sprite>& cloud : _clouds) cloud->setPositionX(cloud->getPositionX() + step);
  // Wrapping once the whole band has moved joins the cloud exactly to the leftmost one.
  for (const engine::RefPtr<engine::Sprite>& cloud : _clouds) {
    if (cloud->getPositionX() > wrapX(*cloud)) cloud->setPositionX(getLastCloudPosition());
  }
}
