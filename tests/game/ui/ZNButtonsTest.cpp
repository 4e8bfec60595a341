// The shared buttons: the animated menu buttons of every type, the two-picture state button as a
// finger uses it, and the sound and music switches bound to the settings.

#include "game/battle/LevelFixture.h"
#include "engine/storage/UserDefault.h"
#include "game/ui/UiTestSupport.h"

#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "ui/ZNAnimatedGearButton.h"
#include "ui/ZNMusicButton.h"
#include "ui/ZNSoundButton.h"
#include "ui/ZNStateButton.h"

#include <string>
#include <vector>

using engine::InputEvent;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

std::string texturePath(const engine::Node* node) {
  // A null node, a node that is no sprite and a sprite without a texture all give an empty path,
  // so a wrong picture fails a comparison instead of crashing the test.
  auto* sprite = dynamic_cast<const Sprite*>(node);
  return sprite && sprite->getTexture() ? sprite->getTexture()->path() : std::string();
}

std::string button(const std::string& name) { return "gui/buttons/" + name + ".png"; }

// Runs the buttons in an empty scene without a level, so no pause or window can influence them.
// The 1024 by 600 screen is set up before the scene is made, and the tests' coordinates are points
// on it.
class ButtonsTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    startGame(Size(1024, 600));
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
  }

  // Plays one frame after each event, so a test can look at the button between the phases of one
  // touch. The touch id is 0 throughout, which makes successive calls the same finger.
  void touch(InputEvent::Type type, Vec2 at) {
    backend().pushTouch(type, 0, at);
    frame();
  }

  engine::Scene* scene = nullptr;
};

struct AnimatedCase {
  int type;
  // File names without folder or extension, in the order they are shown.
  std::vector<std::string> frames;
  // The picture while held down, which is not part of the loop.
  std::string pressed;
};

class AnimatedButtonTest : public ButtonsTest, public testing::WithParamInterface<AnimatedCase> {};

// Each frame shows for 0.1 s and the loop starts again after the last one.
TEST_P(AnimatedButtonTest, LoopsItsFramesAndShowsItsPressedPicture) {
  const AnimatedCase& c = GetParam();
  // No case uses -1, so the value also tells that the callback did not run.
  int pressedTag = -1;
  engine::MenuItem* item = ZNAnimatedGearButton::createAnimatedButton(
      c.type, [&](engine::Ref* sender) { pressedTag = static_cast<engine::Node*>(sender)->getTag(); });
  auto* sprite = dynamic_cast<engine::MenuItemSprite*>(item);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(item->getTag(), c.type);
  EXPECT_EQ(texturePath(sprite->getSelectedImage()), button(c.pressed));
  engine::Menu* menu = engine::Menu::createWithItems({item});
  item->setPosition(300, 300);
  scene->addChild(menu);

  // Samples in the middle of each frame's time.
  play(0.05f);
  std::vector<std::string> shown;
  // Takes one sample more than there are frames, to see the loop begin again. With three frames
  // the samples fall at 0.05, 0.15, 0.25 and 0.35 s, and the fourth must show the first picture;
  // with two frames the third one does.
  for (std::size_t i = 0; i <= c.frames.size(); ++i) {
    shown.push_back(texturePath(sprite->getNormalImage()));
    play(0.1f);
  }
  std::vector<std::string> expected;
  for (const std::string& name : c.frames) expected.push_back(button(name));
  expected.push_back(button(c.frames.front()));
  EXPECT_EQ(shown, expected);

  // Both events reach the menu within one frame, the shortest press possible. The callback reads
  // the tag from its sender, so a match proves that the item itself was passed on.
  backend().pushTouch(InputEvent::Type::TouchBegan, 0, ui_test::screenCentre(item));
  backend().pushTouch(InputEvent::Type::TouchEnded, 0, ui_test::screenCentre(item));
  frame();
  EXPECT_EQ(pressedTag, c.type) << "the press reaches the callback with the item";
}

INSTANTIATE_TEST_SUITE_P(
    Types, AnimatedButtonTest,
    testing::Values(AnimatedCase{0, {"go_4", "go_5", "go_6"}, "go_1"},
                    AnimatedCase{1, {"pause_4", "pause_anim_1", "pause_anim_2"}, "pause_1"},
                    AnimatedCase{3, {"menu_4", "menu_5", "menu_6"}, "menu_1"},
                    AnimatedCase{4, {"restart_4", "restart_5", "restart_6"}, "restart_1"},
                    AnimatedCase{5, {"upgrade_4", "upgrade_5", "upgrade_6"}, "upgrade_1"},
                    AnimatedCase{6, {"achive_anim_1", "achive_anim_2"}, "achive_1"},
                    AnimatedCase{9, {"accept_4", "accept_5", "accept_6"}, "accept_1"},
                    AnimatedCase{10, {"decline_4", "decline_5", "decline_6"}, "decline_1"},
                    AnimatedCase{11, {"rateme_4", "rateme_5", "rateme_6"}, "rateme_1"},
                    AnimatedCase{14, {"go_4", "go_5", "go_6"}, "go_1"}),
    [](const testing::TestParamInfo<AnimatedCase>& p) { return "type" + std::to_string(p.param.type); });

TEST_F(ButtonsTest, AnUnknownTypeGivesAnItemWithoutPicturesTaggedWithTheType) {
  // The item is put in no menu, so the RefPtr is what keeps it alive for the checks. The null
  // callback is accepted because nothing presses it.
  engine::RefPtr<engine::MenuItem> item = ZNAnimatedGearButton::createAnimatedButton(7, nullptr);
  EXPECT_EQ(item->getTag(), 7);
  EXPECT_EQ(dynamic_cast<engine::MenuItemSprite*>(item.get()), nullptr);
  // Without children there is no picture hung under the item by another route either.
  EXPECT_EQ(item->getChildrenCount(), 0u);
}

// A plain state button that counts its state changes.
class CountingButton : public ZNStateButton {
 public:
  static CountingButton* create() {
    auto* b = new CountingButton();
    // The base class's init is named explicitly, so exactly that version runs, with go_1 as the
    // first picture and go_4 as the second. autoreleaseIfInit gets its result together with the
    // new object.
    return engine::autoreleaseIfInit(
        b, b->ZNStateButton::init(pictureOf(button("go_1")), pictureOf(button("go_4"))));
  }
  // Called by the base class; the count lets the tests tell one change from two that cancel out.
  void onStateChange() override { ++changes; }
  int changes = 0;
};

struct StateButtonFixture : ButtonsTest {
  CountingButton* addButton(Vec2 at) {
    CountingButton* b = CountingButton::create();
    b->setPosition(at);
    // The button follows the finger from its update, so a plain one does nothing until it is
    // scheduled. The sound and music buttons below are used without this call.
    b->scheduleUpdate();
    scene->addChild(b);
    frame();
    return b;
  }
  // Both pictures stay in place and the state is shown by opacity alone, so each must be at its
  // extreme: a half-faded pair counts as not active.
  static bool showsActivePicture(const ZNStateButton* b) {
    return b->firstPicture()->getOpacity() == 0 && b->secondPicture()->getOpacity() == 255;
  }
};

TEST_F(StateButtonFixture, APressShowsTheActivePictureAndTheButtonTogglesWhenTheFingerLifts) {
  CountingButton* b = addButton(Vec2(200, 200));
  ASSERT_FALSE(b->isActive());
  ASSERT_FALSE(showsActivePicture(b));

  // The press only changes the look: the active picture shows at once while the state waits for
  // the finger to lift. That is why isActive and the picture disagree here.
  touch(InputEvent::Type::TouchBegan, Vec2(200, 200));
  EXPECT_TRUE(b->isPressed());
  EXPECT_FALSE(b->isActive());
  EXPECT_TRUE(showsActivePicture(b)) << "feedback while held";
  touch(InputEvent::Type::TouchMoved, Vec2(205, 203));
  EXPECT_EQ(b->changes, 0) << "moving within the button changes nothing";
  touch(InputEvent::Type::TouchEnded, Vec2(205, 203));
  EXPECT_TRUE(b->isActive());
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(b->changes, 1);

  // An active button held down shows no change until it lets go.
  touch(InputEvent::Type::TouchBegan, Vec2(200, 200));
  // The active picture is already showing, so holding the button looks the same as leaving it
  // alone; the state flips back on release.
  EXPECT_TRUE(showsActivePicture(b));
  touch(InputEvent::Type::TouchEnded, Vec2(200, 200));
  EXPECT_FALSE(b->isActive());
  EXPECT_FALSE(showsActivePicture(b));
  EXPECT_EQ(b->changes, 2);

  // A touch that begins elsewhere leaves it alone.
  touch(InputEvent::Type::TouchBegan, Vec2(600, 400));
  touch(InputEvent::Type::TouchEnded, Vec2(600, 400));
  EXPECT_EQ(b->changes, 2);
}

TEST_F(StateButtonFixture, AFingerThatSlidesOffTogglesTheButtonTheMomentItLeaves) {
  CountingButton* b = addButton(Vec2(200, 200));
  touch(InputEvent::Type::TouchBegan, Vec2(200, 200));
  // 400 points to the side, clear of the button. Leaving counts as the release, so the toggle
  // happens in this frame.
  touch(InputEvent::Type::TouchMoved, Vec2(600, 200));
  EXPECT_TRUE(b->isActive()) << "toggled on leaving, before the finger lifts";
  EXPECT_EQ(b->changes, 1);
  touch(InputEvent::Type::TouchEnded, Vec2(600, 200));
  EXPECT_TRUE(b->isActive());
  // The real release comes after the press has ended and must not toggle a second time, which
  // would undo the change.
  EXPECT_EQ(b->changes, 1);
}

// Setting the state it already has neither calls onStateChange nor keeps a press.
TEST_F(StateButtonFixture, SetIsActiveReportsOnlyChanges) {
  CountingButton* b = addButton(Vec2(200, 200));
  b->setIsActive(false);
  EXPECT_EQ(b->changes, 0);
  b->setIsActive(true);
  b->setIsActive(true);
  EXPECT_EQ(b->changes, 1);
  EXPECT_TRUE(showsActivePicture(b));
}

// A state button made during a level stands still while the level is paused; the sound and
// music switches keep working (they sit in the pause window).
TEST_F(LevelFixture, PausedStateButtonsIgnoreTheFingerExceptTheSoundAndMusicSwitches) {
  // Uses the level fixture directly, because the pause under test belongs to a level, which
  // ButtonsTest does not have.
  ZNLevel* level = buildLevel(Size(1024, 600));
  ASSERT_NE(level, nullptr);
  // Puts the three buttons in a row at the same height on the window layer, so that each can be
  // tapped by its x alone.
  auto place = [&](ZNStateButton* b, float x) {
    b->setPosition(x, 300);
    level->windowLayer()->addChild(b);
    return b;
  };
  ZNStateButton* plain = place(CountingButton::create(), 200);
  plain->scheduleUpdate();
  ZNStateButton* sound = place(ZNSoundButton::create(), 500);
  ZNStateButton* music = place(ZNMusicButton::create(), 800);
  frame();
  // Both switches start on, so the taps below have to turn them off.
  ASSERT_TRUE(sound->isActive());
  ASSERT_TRUE(music->isActive());

  level->pause();
  for (float x : {200.0f, 500.0f, 800.0f}) tap(Vec2(x, 300));
  // Still off after its tap, while the same loop switched the other two: the pause stopped it, not
  // a missed touch.
  EXPECT_FALSE(plain->isActive());
  EXPECT_FALSE(sound->isActive());
  EXPECT_FALSE(music->isActive());
  EXPECT_FALSE(ZNAppSettings::instance()->isSoundEnabled());
  EXPECT_FALSE(ZNAppSettings::instance()->isMusicEnabled());

  level->resume();
  tap(Vec2(200, 300));
  // The same tap at the same place works again after the resume, so the button was held only for
  // the time of the pause.
  EXPECT_TRUE(plain->isActive());
}

// The switches start as the settings stand and change them, stored at once, when toggled.
TEST_F(ButtonsTest, SoundAndMusicSwitchesFollowAndChangeTheSettings) {
  ZNAppSettings* settings = ZNAppSettings::instance();
  // Set before the buttons are made, because they take their state from the settings on creation.
  // One on and one off shows that each follows its own setting.
  settings->setMusicEnabled(false);
  ZNSoundButton* sound = ZNSoundButton::create();
  ZNMusicButton* music = ZNMusicButton::create();
  EXPECT_TRUE(sound->isActive());
  EXPECT_FALSE(music->isActive());
  // The first picture is the off picture, loaded even for a switch that starts on.
  EXPECT_EQ(texturePath(sound->firstPicture()), button("sound_off_1"));
  EXPECT_EQ(texturePath(music->firstPicture()), button("music_off_1"));
  sound->setPosition(200, 300);
  music->setPosition(600, 300);
  scene->addChild(sound);
  scene->addChild(music);
  // Samples in the middle of a frame's time: 0.05 s falls in the first picture and 0.15 s in the
  // second.
  play(0.05f);
  EXPECT_EQ(texturePath(sound->secondPicture()), button("sound_on_4"));
  play(0.1f);
  EXPECT_EQ(texturePath(sound->secondPicture()), button("sound_on_5")) << "the on picture loops";

  tap(Vec2(200, 300));
  tap(Vec2(600, 300));
  EXPECT_FALSE(settings->isSoundEnabled());
  EXPECT_TRUE(settings->isMusicEnabled());
  engine::UserDefault* store = engine::UserDefault::getInstance();
  // Each default is the opposite of the value expected, so a key that was not written would fail
  // the check.
  EXPECT_FALSE(store->getBoolForKey("soundEnabled", true));
  EXPECT_TRUE(store->getBoolForKey("musicEnabled", false));
}

}  // namespace
