/*
 * Turns a fraction into the visible width of one of two bars laid over an animated back, with a
 * label beside them. reset() sets the mode, and updateProgress() reads it to choose the bar, so
 * the mode has to change before the fraction is applied. The back turns through an action of its
 * own, which is why pausing reaches down to it.
 */
#include "ui/ZNWaveProgressBar.h"

#include "app/ZNAppSettings.h"
#include "engine/actions/Actions.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kFrameSeconds = 0.1f;
constexpr float kLabelScale = 0.6f;
constexpr float kLabelInset = 10;

// The engine has logged a missing picture; an empty sprite keeps the bar whole.
engine::Sprite* pictureOf(const char* path) {
  engine::Sprite* sprite = engine::Sprite::create(path);
  return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

ZNWaveProgressBar* ZNWaveProgressBar::create() {
  auto* bar = new ZNWaveProgressBar();
  return engine::autoreleaseIfInit(bar, bar->init());
}

bool ZNWaveProgressBar::init() {
  if (!Node::init()) return false;
  _bossBar = pictureOf("level/gui/waveProgress/timer_bso.png");
  _back = pictureOf("level/gui/waveProgress/timer_back_1.png");
  _front = pictureOf("level/gui/waveProgress/timer_front.png");
  addChild(_back);
  addChild(_front);
  addChild(_bossBar);

  engine::Animation* turning = engine::Animation::createWithFiles(
      {"level/gui/waveProgress/timer_back_1.png", "level/gui/waveProgress/timer_back_2.png",
       "level/gui/waveProgress/timer_back_3.png"},
      kFrameSeconds);
  _back->runAction(engine::RepeatForever::create(engine::Animate::create(turning)));

  const float backWidth = _back->getContentSize().width;
  // Anchored at their left middle, both bars keep their left edge on the back's left edge whatever
  // width is cut.
  for (engine::Sprite* bar : {_front.get(), _bossBar.get()}) {
    bar->setAnchorPoint(engine::Vec2(0, 0.5f));
    bar->setPositionX(-0.5f * backWidth);
  }
  updateProgress(0);
  _bossBar->setVisible(false);

  // Created with a long sample text so that its width can be measured for the position, then
  // emptied. With a back 200 wide and a sample 100 wide, x is 100 - 30 - 10 = 60.
  _label = engine::LabelBMFont::create("wave 100", ZNAppSettings::instance()->strokedFont, 0,
                                       engine::TextAlignment::Right);
  if (_label) {
    _label->setColor(engine::Color3B(224, 215, 186));
    _label->setScale(kLabelScale);
    _label->setPositionX(0.5f * backWidth - 0.5f * kLabelScale * _label->getContentSize().width - kLabelInset);
    addChild(_label);
    _label->setString("");
  }
  setContentSize(_back->getContentSize());
  return true;
}

void ZNWaveProgressBar::reset(int waveNumber, bool isBoss) {
  // Set before updateProgress(1), which would otherwise fill the wave bar.
  _bossMode = isBoss;
  _bossBar->setVisible(isBoss);
  _front->setVisible(!isBoss);
  if (isBoss) {
    if (_label) _label->setString("boss");
    updateProgress(1);
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "wave %d", waveNumber);
  if (_label) _label->setString(text);
}

// A boss's hit points may come as nan (a corrupt balance value divided by itself): it reads as
// empty rather than drawing a rectangle of undefined width.
void ZNWaveProgressBar::updateProgress(float fraction) {
  // The nan test comes first because std::clamp hands nan back unchanged.
  const float f = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0f, 1.0f);
  engine::Sprite* bar = _bossMode ? _bossBar.get() : _front.get();
  engine::Texture2D* texture = bar->getTexture();
  // Measuring the texture keeps calls independent of earlier cuts: 0.25 of a 200 wide picture is
  // 50 each time.
  const engine::Size size = texture ? texture->contentSize() : bar->getContentSize();
  bar->setTextureRect(engine::Rect(0, 0, f * size.width, size.height));
}

void ZNWaveProgressBar::pause() {
  ZNLevelObject::pause();
  _back->Node::pause();
}

void ZNWaveProgressBar::resume() {
  ZNLevelObject::resume();
  _back->Node::resume();
}
