/*
 * Starts the test scene through the Director, reporting failure if the scene cannot be created.
 * Going to the background pauses both the Director and the music, and coming back resumes the same
 * two.
 */
#include "TestApplication.h"

#include "TestScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"

using engine::AudioEngine;
using engine::Director;

bool TestApplication::applicationDidFinishLaunching() {
  TestScene* scene = TestScene::create();
  if (!scene) return false;
  Director::getInstance()->runWithScene(scene);
  return true;
}

void TestApplication::applicationDidEnterBackground() {
  Director::getInstance()->pause();
  AudioEngine::getInstance()->pauseBackgroundMusic();
}

void TestApplication::applicationWillEnterForeground() {
  Director::getInstance()->resume();
  AudioEngine::getInstance()->resumeBackgroundMusic();
}
