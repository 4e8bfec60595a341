// The whole game from its start, headless, with a fixed seed and a fixed frame time, as a player
// would see it: the main menu opens, a touch on New game opens the level, the intro words come and
// go, the ground strip lies along the bottom of the screen, and once the level is gone nothing of
// it is left behind.

#include "game/ui/UiTestSupport.h"
#include "support/HeadlessGame.h"
#include "support/TestPaths.h"

#include "app/ZNApp.h"
#include "app/ZNAppSettings.h"
#include "battle/ZNLevel.h"
#include "engine/core/Director.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/resources/FileUtils.h"
#include "ui/ZNMainMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::Director;
using engine::Image;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Colour {
  double r = 0, g = 0, b = 0;
};

// The mean colour of the rows [top, bottom) of a picture (top row first).
// Rows top to bottom, between the fractions `left` and `right` of the width.
Colour meanOfRows(const Image& image, int top, int bottom, double left = 0, double right = 1) {
  Colour sum;
  long count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = static_cast<int>(left * image.width); x < static_cast<int>(right * image.width); ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      sum.r += p[0];
      sum.g += p[1];
      sum.b += p[2];
      ++count;
    }
  }
  return {sum.r / count, sum.g / count, sum.b / count};
}

double distance(Colour a, Colour b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

Image decodeAsset(const std::string& name) {
  Image image;
  std::string error;
  bool ok = false;
  std::vector<uint8_t> data = engine::FileUtils::getInstance()->getDataFromFile(name, &ok);
  EXPECT_TRUE(ok && engine::decodeImage(data, image, error)) << name << ": " << error;
  return image;
}

class GameStartScenarioTest : public testing::Test {
 protected:
  void SetUp() override {
    auto options = testing_support::HeadlessGame::Options::startedAsTheProgram(kWidth, kHeight);
    options.seed = 20240611;
    game.start(options);
  }

  void TearDown() override { game.finish(); }

  void frame() {
    game.frame();
    ++frames;
  }

  testing_support::HeadlessGame game;
  int frames = 0;
};

TEST_F(GameStartScenarioTest, NewGameOpensTheLevelWithItsIntroAndGroundAndLeavesNothingBehind) {
  Director* director = Director::getInstance();
  ZNAppSettings::instance()->init();
  game.countObjectsFromHere();

  ZNApp app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  frame();
  engine::Scene* menuScene = director->getRunningScene();
  ASSERT_TRUE(menuScene && menuScene->getChildrenCount() == 1);
  ASSERT_NE(dynamic_cast<ZNMainMenu*>(menuScene->getChildren()[0].get()), nullptr) << "the game opens on the menu";
  engine::MenuItem* newGame = ui_test::findButton(menuScene, ZNMainMenu::TAG_NEW_GAME);
  ASSERT_NE(newGame, nullptr);
  frame();
  EXPECT_EQ(ZNLevel::_instance, nullptr) << "the menu waits for the player";
  game.backend().injectTap(0, ui_test::screenCentre(newGame));

  int builtAt = -1, word1In = -1, word1Gone = -1, word2In = -1, word2Gone = -1;
  bool wordsStarted = false;
  while (frames < 480) {
    frame();
    ZNLevel* level = ZNLevel::_instance;
    if (!level || !level->isBuilt()) continue;
    if (builtAt < 0) builtAt = frames;
    wordsStarted = wordsStarted || level->introWord1();
    if (word1In < 0 && level->introWord1() && level->introWord1()->getOpacity() == 255) word1In = frames;
    if (word2In < 0 && level->introWord2() && level->introWord2()->getOpacity() == 255) word2In = frames;
    if (wordsStarted && word1Gone < 0 && !level->introWord1()) word1Gone = frames;
    if (wordsStarted && word2Gone < 0 && !level->introWord2()) word2Gone = frames;
  }

  ASSERT_NE(ZNLevel::_instance, nullptr);
  ASSERT_GE(builtAt, 0) << "the level was never built";
  EXPECT_LT(builtAt, 30) << "the loading took more than half a second of frames";
  // Seconds after the build: word 1 is in from 1.3 s to 3.6 s, word 2 from 3.8 s to 6.1 s.
  auto secondsSinceBuild = [&](int at) { return (at - builtAt) / 60.0; };
  EXPECT_NEAR(secondsSinceBuild(word1In), 1.3, 0.1);
  EXPECT_NEAR(secondsSinceBuild(word1Gone), 3.6, 0.1);
  EXPECT_NEAR(secondsSinceBuild(word2In), 3.8, 0.1);
  EXPECT_NEAR(secondsSinceBuild(word2Gone), 6.1, 0.1);

  Image shot;
  ASSERT_TRUE(engine::captureFrame(game.backend().renderDevice(), shot));
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  std::string error;
  engine::savePng(shot, testing_support::outputDir() + "/game_start.png", error);

  // The lower part of the ground strip (under the health bar) shows the ground picture where the
  // HUD leaves it bare (a new player's HUD has nothing between the star button and the counters),
  // and the sky above it looks nothing like it.
  const float G = ZNLevel::_instance->groundTop();
  ASSERT_NEAR(G, 0.15f * kHeight, 0.5f);
  const Image ground = decodeAsset("level/ground.png");
  ASSERT_FALSE(ground.empty());
  const double bareLeft = 0.1, bareRight = 0.27;
  const Colour groundPicture =
      meanOfRows(ground, static_cast<int>(0.4 * ground.height), ground.height, bareLeft, bareRight);
  const Colour groundOnScreen = meanOfRows(shot, kHeight - static_cast<int>(0.6 * G), kHeight, bareLeft, bareRight);
  const Colour skyOnScreen = meanOfRows(shot, kHeight / 4, kHeight / 2);
  EXPECT_LT(distance(groundOnScreen, groundPicture), 6.0);
  EXPECT_GT(distance(skyOnScreen, groundPicture), 30.0);

  // Nothing of the level may outlive the program's end.
  game.shutDown();
}

}  // namespace
