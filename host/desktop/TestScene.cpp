/*
 * Builds a scene for checking the engine by eye, using tinted sprites that share a few white
 * textures. init() adds every part once; after that the actions and timers run by themselves,
 * update() polls the touch pad, and the Director's key handler drives the key lights. The freeze
 * button works on the children of _actors, so a sprite must be added under that node to be stopped
 * by it. The key handler is held only between onEnter() and onExit().
 */
#include "TestScene.h"

#include "engine/actions/Actions.h"
#include "engine/platform/ImageCodec.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

const char* kGearKey = "test-scene/gear";
const char* kWhiteKey = "test-scene/white";
const Color3B kKeyOff(60, 60, 60);
const Color3B kKeyOn(255, 220, 0);

// A cog of `size` pixels: a disc with `teeth` teeth, soft-edged, white so that it takes any tint.
Image makeGearImage(int size, int teeth) {
  Image image;
  image.width = image.height = size;
  image.rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
  // For size 96 the centre is 47.5, the teeth reach radius 47.5, the gaps between them 37.05, and
  // the hole ends at 11.875. A pixel at radius 40 is therefore opaque on a tooth and clear in a
  // gap.
  float centre = (static_cast<float>(size) - 1) / 2;
  float outer = centre, inner = centre * 0.78f, hole = centre * 0.25f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = static_cast<float>(x) - centre, dy = static_cast<float>(y) - centre;
      float radius = std::sqrt(dx * dx + dy * dy);
      // The cosine peaks `teeth` times around the circle, once per tooth. A threshold above zero
      // makes the teeth a little narrower than the gaps.
      bool onTooth = std::cos(std::atan2(dy, dx) * static_cast<float>(teeth)) > 0.2f;
      float edge = onTooth ? outer : inner;
      // Each clamp is a ramp one pixel wide, the first at the outer edge and the second at the
      // hole. Their product is what softens both edges.
      float alpha = std::clamp(edge - radius, 0.0f, 1.0f) * std::clamp(radius - hole, 0.0f, 1.0f);
      image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<uint8_t>(alpha * 255);
    }
  }
  return image;
}

Texture2D* whiteTexture() {
  TextureCache* cache = TextureCache::getInstance();
  // A missing or unloadable picture falls through to a small white square, which is made once and
  // then found in the cache by its key.
  if (Texture2D* pixel = FileUtils::getInstance()->isFileExist("pixel.png") ? cache->addImage("pixel.png") : nullptr) {
    return pixel;
  }
  if (Texture2D* made = cache->textureForKey(kWhiteKey)) return made;
  Image white;
  white.width = white.height = 4;
  white.rgba.assign(4 * 4 * 4, 255);
  return cache->addImage(white, kWhiteKey);
}

Texture2D* gearTexture() {
  TextureCache* cache = TextureCache::getInstance();
  // All gears share this one cached texture; their colours differ because the tint is set on each
  // sprite.
  if (Texture2D* made = cache->textureForKey(kGearKey)) return made;
  return cache->addImage(makeGearImage(96, 10), kGearKey);
}

// A sprite of the white texture stretched to `size` and tinted.
Sprite* block(Size size, Color3B color) {
  Texture2D* white = whiteTexture();
  Sprite* sprite = Sprite::createWithTexture(white);
  // The scale makes up for the texture's own size: a texture 4 wide needs a scale of 32 to cover
  // 128. Children would inherit that stretch, so a block is a poor parent for other nodes.
  sprite->setScale(size.width / white->contentSize().width, size.height / white->contentSize().height);
  sprite->setColor(color);
  return sprite;
}

// A sprite whose content size is `size` itself (menu items measure their images unscaled).
Sprite* panel(Size size, Color3B color) {
  Image white;
  // Fractions are cut off, so 57.6 becomes 57, and the minimum of 1 keeps a tiny frame from asking
  // for an empty image.
  white.width = std::max(1, static_cast<int>(size.width));
  white.height = std::max(1, static_cast<int>(size.height));
  white.rgba.assign(static_cast<size_t>(white.width) * static_cast<size_t>(white.height) * 4, 255);
  Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(white));
  sprite->setColor(color);
  return sprite;
}

Sprite* gear(Color3B color) {
  Sprite* sprite = Sprite::createWithTexture(gearTexture());
  sprite->setColor(color);
  return sprite;
}

// Node::pause() freezes one node; a frozen sprite's children must stop too.
void setPausedTree(Node* node, bool paused) {
  // The node passed in is not paused or resumed itself, only everything below it.
  for (const RefPtr<Node>& child : node->getChildren()) {
    if (paused) {
      child->pause();
    } else {
      child->resume();
    }
    setPausedTree(child, paused);
  }
}

}  // namespace

TestScene* TestScene::create() {
  auto* scene = new TestScene();
  return autoreleaseIfInit(scene, scene->init());
}

bool TestScene::init() {
  if (!Scene::init()) return false;
  // Must come before the add calls, which look up pictures and fonts while they build their nodes.
  FileUtils::getInstance()->addSearchPath("assets");
  addBackdrop();
  addActionSprites();
  addTouchPad();
  addTitle();
  addKeyLights();
  addMenu();
  scheduleUpdate();
  return true;
}

void TestScene::addBackdrop() {
  Size win = Director::getInstance()->getWinSize();
  Sprite* sky = block(win, Color3B(24, 32, 64));
  sky->setAnchorPoint(Vec2(0, 0));
  // The negative orders keep the sky behind the ground and both behind nodes added with the
  // default order.
  addChild(sky, -2);
  Sprite* ground = block(Size(win.width, win.height * 0.18f), Color3B(70, 56, 40));
  ground->setAnchorPoint(Vec2(0, 0));
  addChild(ground, -1);
}

void TestScene::addActionSprites() {
  Size win = Director::getInstance()->getWinSize();
  float row = win.height * 0.5f;
  _actors = Node::create();
  addChild(_actors);

  Sprite* turning = gear(Color3B(230, 180, 60));
  turning->setPosition(win.width * 0.15f, row);
  turning->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
  _actors->addChild(turning);

  Sprite* moving = gear(Color3B(120, 200, 255));
  moving->setPosition(win.width * 0.32f, row);
  // The two moves cancel out, so the gear returns to its row on each round instead of drifting.
  // The fading and tinting loops likewise end on their starting values, which hides the seam.
  moving->runAction(RepeatForever::create(Sequence::create(
      EaseInOut::create(MoveBy::create(1.0f, Vec2(0, win.height * 0.2f)), 2.0f),
      EaseInOut::create(MoveBy::create(1.0f, Vec2(0, -win.height * 0.2f)), 2.0f))));
  _actors->addChild(moving);

  Sprite* fading = gear(Color3B(255, 255, 255));
  fading->setPosition(win.width * 0.49f, row);
  fading->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.8f, 60), FadeTo::create(0.8f, 255))));
  _actors->addChild(fading);

  Sprite* tinting = gear(Color3B(255, 80, 80));
  tinting->setPosition(win.width * 0.66f, row);
  tinting->runAction(RepeatForever::create(Sequence::create(TintTo::create(1.0f, 80, 255, 80),
                                                            TintTo::create(1.0f, 255, 80, 80))));
  _actors->addChild(tinting);

  // A turning parent with a scaled, counter-turning child: nested transforms.
  Sprite* parent = gear(Color3B(160, 90, 220));
  parent->setPosition(win.width * 0.83f, row);
  parent->runAction(RepeatForever::create(RotateBy::create(4.0f, 360)));
  Sprite* child = gear(Color3B(255, 255, 160));
  child->setScale(0.5f);
  // Places the child on the parent's top right corner, so the parent's turn swings it around. The
  // parent turns 90 degrees a second and the child 360 the other way, which leaves 270 a second on
  // screen.
  child->setPosition(parent->getContentSize().width, parent->getContentSize().height);
  child->runAction(RepeatForever::create(RotateBy::create(1.0f, -360)));
  parent->addChild(child);
  _actors->addChild(parent);

  // A robot-like block that flashes white now and then, as hit robots do.
  Sprite* flashing = gear(Color3B(90, 110, 130));
  flashing->setPosition(win.width * 0.5f, win.height * 0.25f);
  flashing->setColorTransform(ColorTransform::make(1, 1, 1, 1, 0.8f, 0.8f, 0.8f, 0));
  // Starts with the flash off. The timer flips it every 0.25 seconds, so a full cycle takes half a
  // second.
  flashing->setColorTransformEnabled(false);
  flashing->schedule([flashing](float) { flashing->setColorTransformEnabled(!flashing->isColorTransformEnabled()); },
                     0.25f, "flash");
  _actors->addChild(flashing);
}

void TestScene::addTouchPad() {
  Size win = Director::getInstance()->getWinSize();
  _touchPad = block(Size(win.width * 0.12f, win.height * 0.12f), Color3B(60, 60, 60));
  _touchPad->setPosition(win.width * 0.9f, win.height * 0.1f);
  _touchPad->setTouchTrackingEnabled(true);
  addChild(_touchPad);
}

// In the top left corner, over the title where a small frame makes them meet.
void TestScene::addKeyLights() {
  Size win = Director::getInstance()->getWinSize();
  // In a frame 720 high the side is 36, which puts the lights at x 36, 90, 144 and 198 with half a
  // side between neighbours. They are stored in code order, so the key code is the index.
  float side = std::max(4.0f, win.height * 0.05f);
  for (int code = 0; code < 4; ++code) {
    Sprite* light = block(Size(side, side), kKeyOff);
    light->setPosition(side * (1.0f + 1.5f * static_cast<float>(code)), win.height - side);
    addChild(light, 1);
    _keyLights.emplace_back(light);
  }
}

void TestScene::showKey(int keyCode, bool down) {
  // Other keys arrive here too and are ignored. The negative check has to precede the cast to
  // size_t, which would turn -1 into a huge index.
  if (keyCode < 0 || keyCode >= static_cast<int>(_keyLights.size())) return;
  _keyLights[static_cast<size_t>(keyCode)]->setColor(down ? kKeyOn : kKeyOff);
}

void TestScene::onEnter() {
  Scene::onEnter();
  Director::getInstance()->setKeyHandler([this](int keyCode, bool down) { showKey(keyCode, down); });
}

void TestScene::onExit() {
  // The handler captures this scene, so it is removed on exit; otherwise a later key press could
  // call into a destroyed scene.
  Director::getInstance()->setKeyHandler(nullptr);
  Scene::onExit();
}

void TestScene::addTitle() {
  const char* font = "fonts/impact32.fnt";
  if (!FileUtils::getInstance()->isFileExist(font)) return;
  Size win = Director::getInstance()->getWinSize();
  LabelBMFont* title = LabelBMFont::create("Gearfall Siege - engine test scene", font);
  if (!title) return;
  title->setPosition(win.width * 0.5f, win.height * 0.9f);
  addChild(title);
}

void TestScene::addMenu() {
  Size win = Director::getInstance()->getWinSize();
  Size button(win.width * 0.14f, win.height * 0.08f);
  // The two panels are the normal and the pressed look. They are made at full size so that the
  // caption can be centred from the item's content size and is not stretched.
  auto* item = MenuItemSprite::create(panel(button, Color3B(40, 140, 80)), panel(button, Color3B(20, 80, 40)),
                                      [this](Ref*) { toggleActors(); });
  const char* font = "fonts/impact32.fnt";
  if (FileUtils::getInstance()->isFileExist(font)) {
    if (LabelBMFont* caption = LabelBMFont::create("Freeze", font)) {
      caption->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
      item->addChild(caption, 1);
    }
  }
  item->setPosition(win.width * 0.12f, win.height * 0.1f);
  addChild(Menu::createWithItems({item}));
}

void TestScene::toggleActors() {
  const auto& actors = _actors->getChildren();
  // The first sprite stands for all of them, since they are frozen and released together. The
  // empty() test keeps front() from being called on an empty list.
  setPausedTree(_actors, actors.empty() || !actors.front()->isPaused());
}

void TestScene::update(float) {
  // Set afresh on every update, so the pad goes back to grey without needing a release event.
  _touchPad->setColor(_touchPad->isTouched() ? Color3B(255, 220, 0) : Color3B(60, 60, 60));
}
