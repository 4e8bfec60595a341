#pragma once

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "support/TestPaths.h"
#include "vq_game_services/game_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A fresh key-value store per test, the log captured, and the layer set up as the game sets it up:
// one leaderboard and 20 achievements.
class ServicesFixture : public testing::Test {
 protected:
  static constexpr const char* kLeaderboardId = "gearfall.best";

  static std::string achievementId(int number) { return "gearfall.ach." + std::to_string(number); }

  static vq::game_services::init_info gameInfo() {
    vq::game_services::init_info info;
    info.app_store_url = "https://store.example/gearfall";
    info.add_leaderboard(0, kLeaderboardId);
    for (int n = 0; n < 20; ++n) info.add_achievement(n, achievementId(n));
    return info;
  }

  void SetUp() override {
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory(testing_support::freshDirForCurrentTest());
    _previousSink = engine::setLogSink([this](const std::string& line) { _log.push_back(line); });
    vq::game_services::set_host(nullptr);
    vq::game_services::set_game_pause_handlers(nullptr, nullptr);
    vq::game_services::init(gameInfo());
  }

  void TearDown() override {
    vq::game_services::set_host(nullptr);
    vq::game_services::init(vq::game_services::init_info{});
    engine::setLogSink(_previousSink);
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory("");
  }

  engine::UserDefault& store() { return *engine::UserDefault::getInstance(); }

  // Drops the store from memory so the next read comes from its file.
  void reloadStore() { engine::UserDefault::destroyInstance(); }

  bool logged(const std::string& line) const {
    return std::find(_log.begin(), _log.end(), line) != _log.end();
  }
  const std::vector<std::string>& logLines() const { return _log; }
  void clearLog() { _log.clear(); }

 private:
  engine::LogSink _previousSink;
  std::vector<std::string> _log;
};
