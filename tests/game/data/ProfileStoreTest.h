#pragma once

#include "data/ZNAchievementManager.h"
#include "data/ZNPlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "support/ProfileDescription.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Base of the tests of the profile and the achievements: each test gets an empty store in its own
// folder and captured log lines, and leaves no singleton behind.
class ProfileStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    storeDir = testing_support::freshDirForCurrentTest();
    engine::UserDefault::setStorageDirectory(storeDir);
    _previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  }

  void TearDown() override {
    dropSingletons();
    engine::UserDefault::setStorageDirectory("");
    engine::setLogSink(_previousSink);
  }

  // The process ends with no further save (whatever was not flushed is gone); the next use loads
  // the same store folder again.
  void dropSingletons() {
    beforeDrop();
    ZNPlayerInfo::releaseInstance();
    ZNAchievementManager::releaseInstance();
    engine::UserDefault::destroyInstance();
  }

  // A restarted app: the profile loaded afresh from the store, as at start-up.
  ZNPlayerInfo* restartApp() {
    dropSingletons();
    ZNPlayerInfo::instance()->init();
    return ZNPlayerInfo::instance();
  }

  // Objects that listen to the profile go first: a dispatcher must outlive its listeners.
  virtual void beforeDrop() {}

  static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

  // A protected value as the store holds it now, decoded the way the profile reads it; "<none>"
  // when it is missing or does not verify.
  static std::string sealedText(const std::string& key) {
    return testing_support::sealedValueInStore(key);
  }

  bool logged(const std::string& fragment) const {
    return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    });
  }

  std::string storeDir;
  std::vector<std::string> logLines;

 private:
  engine::LogSink _previousSink;
};
