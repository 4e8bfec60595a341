// The wave scheduler: the loop after wave 40 with its numbering and difficulty, resuming a saved
// game, music and sky for boss waves, the launch countdown, pausing, the end of a wave with its
// checkpoint, and balance documents that are short of waves or full of bad values.

#include "game/battle/LevelFixture.h"

#include "battle/ZNSky.h"
#include "battle/ZNWaveManager.h"
#include "data/ZNAchievementManager.h"
#include "enemies/ZNEnemy.h"
#include "enemies/ZNEnemyManager.h"
#include "engine/base/Log.h"
#include "support/RecordingHost.h"
#include "vq_game_services/game_services.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Every log line while it lives.
class LogCapture {
 public:
  // The sink captures this, so the object has to stay where it was built for as long as the sink
  // is set.
  LogCapture() {
    _previous = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  // Puts back the sink that was there before. Nested captures must therefore end in the reverse
  // order of their creation, as local variables do.
  ~LogCapture() { engine::setLogSink(_previous); }
  // Looks for the text inside each line, so a test can name the telling part of a message without
  // repeating its whole wording.
  bool contains(const std::string& text) const {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  engine::LogSink _previous;
};

// The ground1 element of the real data, then the given waves.
std::string documentWithWaves(const std::string& waves) {
  // The waves text is appended as it stands, so an empty string gives a document with an enemy but
  // no waves. The tests count on hp 1.5 and hpScaleKoef 0.2 when they work out a robot's hit
  // points.
  return "<enemies hpScaleKoef=\"0.2\"><enemy type=\"ground1\" id=\"0\" speed=\"0.1\" hp=\"1.5\" damage=\"4.0\" "
         "waitTime=\"0.05\" moveTime=\"0.5\" money=\"150\" bonusPoints=\"0\"/></enemies>" +
         waves;
}

class ZNWaveManagerTest : public LevelFixture {
 protected:
  // The game's data (or `document`), a profile with `completedWaves` saved, and a built level whose
  // intro does not start the waves (the tutorial is not begun).
  ZNLevel* levelWith(int completedWaves, const std::string& document = "") {
    startGame(engine::Size(1024, 600));
    // The document goes in after startGame() and before buildLevel(), so that the level is built
    // from these waves.
    if (!document.empty()) ZNExternalSettings::instance()->initWithDocument(document);
    // Each call completes one more wave in the profile, so the count is also the zero-based
    // position at which play resumes.
    for (int i = 0; i < completedWaves; ++i) ZNPlayerInfo::instance()->saveGameOnLevelComplete();
    ZNLevel* level = buildLevel();
    waves = level->waveManager();
    enemies = level->enemyManager();
    return level;
  }

  // Robots launched so far that are still queued or active.
  std::size_t robots() const { return enemies->getPendingAdds().size() + enemies->getActiveEnemies().size(); }

  // Both pointers are taken from the level that levelWith() built, so they are null until a test
  // calls it.
  ZNWaveManager* waves = nullptr;
  ZNEnemyManager* enemies = nullptr;
};

TEST_F(ZNWaveManagerTest, AfterWave40PlayLoopsOverWaves21To40NumberedOnAndHarder) {
  levelWith(0);
  ASSERT_EQ(waves->getWaves().size(), 40u);
  // A copy, not a reference: the manager's list grows during the run below, and the looped waves
  // are compared with the list as it was at first.
  const std::vector<ZNEnemyWave> script = waves->getWaves();
  struct Seen {
    int position, shown, difficulty;
  };
  std::vector<Seen> seen;
  // 81 starts visit positions 0 to 80. The last one is the first wave of the third loop. A delay
  // of 0 starts the wave at once, without playing the one before.
  for (int i = 0; i < 81; ++i) {
    waves->startNexyWave(0);
    seen.push_back({waves->nextWaveIndex(), waves->waveIndex(), waves->getDifficulty()});
    if (waves->waveIndex() == 40 || waves->waveIndex() == 41) {
      ZNEnemy* robot = enemies->addEnemyWithModel(ZNEnemyInfo::GROUND1);
      ASSERT_NE(robot, nullptr);
      // Hit points grow by 0.2 of the base for each difficulty step: wave 40 has difficulty 0 and
      // 1.5, wave 41 has difficulty 1 and 1.5 * 1.2 = 1.8.
      EXPECT_FLOAT_EQ(robot->getHp(), waves->waveIndex() == 40 ? 1.5f : 1.5f * 1.2f) << "wave " << waves->waveIndex();
    }
  }
  struct Expected {
    int position, shown, difficulty, scriptPosition;
  };
  // From position 40 on, the script position is 20 + (position - 40) % 20 and the difficulty is
  // (position - 40) / 20 + 1. Position 65 gives 20 + 5 = 25 and 1 + 1 = 2. The rows sit on both
  // sides of each change.
  const Expected table[] = {{0, 1, 0, 0},    {39, 40, 0, 39},  {40, 41, 1, 20}, {59, 60, 1, 39},
                            {60, 61, 2, 20}, {65, 66, 2, 25},  {80, 81, 3, 20}};
  for (const Expected& e : table) {
    const Seen& s = seen[static_cast<std::size_t>(e.position)];
    EXPECT_EQ(s.position, e.position);
    EXPECT_EQ(s.shown, e.shown) << "position " << e.position;
    EXPECT_EQ(s.difficulty, e.difficulty) << "position " << e.position;
    const ZNEnemyWave& played = waves->getWaves()[static_cast<std::size_t>(e.position)];
    const ZNEnemyWave& original = script[static_cast<std::size_t>(e.scriptPosition)];
    ASSERT_EQ(played.getEnemies().size(), original.getEnemies().size()) << "position " << e.position;
    for (std::size_t k = 0; k < played.getEnemies().size(); ++k) {
      EXPECT_EQ(played.getEnemies()[k].model, original.getEnemies()[k].model);
      EXPECT_FLOAT_EQ(played.getEnemies()[k].interval, original.getEnemies()[k].interval);
    }
  }
  // The list grows by 20 waves at a time: position 80 needs the third block, so 40 + 3 * 20 = 100.
  EXPECT_EQ(waves->getWaves().size(), 100u);
}

TEST_F(ZNWaveManagerTest, ASavedGameResumesAtItsWaveWithItsDifficultyAndHitPoints) {
  struct Case {
    int completed, shown, difficulty;
    std::size_t listSize;
  };
  // Each case needs its own profile and level; the first one is checked here in full, the table
  // below with a fresh manager reading the same profile.
  levelWith(65);
  waves->start();
  // Positions count from 0 and the number shown counts from 1, so 65 completed waves resume at
  // position 65, shown as wave 66.
  EXPECT_EQ(waves->nextWaveIndex(), 65);
  EXPECT_EQ(waves->waveIndex(), 66);
  EXPECT_EQ(waves->getDifficulty(), 2);
  // Position 65 lies in the second block of 20 added to the 40 scripted waves, positions 60 to 79.
  EXPECT_EQ(waves->getWaves().size(), 80u);
  ZNEnemy* robot = enemies->addEnemyWithModel(ZNEnemyInfo::GROUND1);
  ASSERT_NE(robot, nullptr);
  // Difficulty 2 adds two steps of 0.2: 1.5 * 1.4 = 2.1.
  EXPECT_FLOAT_EQ(robot->getHp(), 1.5f * 1.4f);

  // The cases sit at the block edges: 39 completed waves still play from the 40 scripted ones, 40
  // need the first added block and 60 the second.
  const Case cases[] = {{0, 1, 0, 40}, {40, 41, 1, 60}, {39, 40, 0, 40}, {60, 61, 2, 80}};
  for (const Case& c : cases) {
    // The saved game is cleared first. Otherwise the completions would add up on those of the case
    // before, beginning with the 65 above.
    ZNPlayerInfo::instance()->resetCurrentSavedGame();
    for (int i = 0; i < c.completed; ++i) ZNPlayerInfo::instance()->saveGameOnLevelComplete();
    // A manager built after the profile was rewritten, so what it reports can come from the saved
    // game alone and not from an earlier start. initWaves() comes before start(), which needs the
    // list to pick a wave from.
    engine::RefPtr<ZNWaveManager> resumed = ZNWaveManager::create();
    resumed->initWaves();
    resumed->start();
    EXPECT_EQ(resumed->waveIndex(), c.shown) << c.completed << " completed";
    EXPECT_EQ(resumed->getDifficulty(), c.difficulty) << c.completed << " completed";
    EXPECT_EQ(resumed->getWaves().size(), c.listSize) << c.completed << " completed";
  }
}

TEST_F(ZNWaveManagerTest, BossWavesSwitchMusicAndSkyAndTwoInARowKeepThem) {
  // Waves: ordinary, boss, boss, ordinary; each starts before any robot is launched.
  const std::string boss = "<enemy id=\"10\" interval=\"0.1\"/>";
  const std::string walker = "<enemy id=\"0\" interval=\"0.1\"/>";
  ZNLevel* level = levelWith(0, documentWithWaves("<waves interval=\"2.0\"><wave id=\"1\">" + walker +
                                                  "</wave><wave id=\"2\">" + boss + "</wave><wave id=\"3\">" +
                                                  boss + "</wave><wave id=\"4\">" + walker + "</wave></waves>"));
  ZNSoundManager* sound = ZNSoundManager::instance();
  // The third entry repeats the second: going from one boss wave to the next must not drop back to
  // the ordinary music or sky in between.
  const ZNSoundManager::MusicType expected[] = {ZNSoundManager::MUSIC_MAIN, ZNSoundManager::MUSIC_BATTLE,
                                                ZNSoundManager::MUSIC_BATTLE, ZNSoundManager::MUSIC_MAIN};
  for (int i = 0; i < 4; ++i) {
    // Started with no delay and without any update, so the switch has to come from the start of
    // the wave itself and not from a boss appearing.
    waves->startNexyWave(0);
    EXPECT_EQ(waves->isBossWave(), i == 1 || i == 2) << "wave " << i + 1;
    EXPECT_EQ(sound->getCurrentMusic(), expected[i]) << "wave " << i + 1;
    EXPECT_EQ(level->sky()->isBossSkyShown(), i == 1 || i == 2) << "wave " << i + 1;
  }
}

TEST_F(ZNWaveManagerTest, ALongFrameLaunchesOneRobotAndTheNextIntervalStartsFull) {
  const std::string entry = "<enemy id=\"0\" interval=\"0.5\"/>";
  levelWith(0, documentWithWaves("<waves interval=\"2.0\"><wave id=\"1\">" + entry + entry + entry + "</wave></waves>"));
  waves->start();
  // Four times the interval in a single step, yet one robot comes out: an update launches at most
  // one entry.
  waves->update(2.0f);
  EXPECT_EQ(robots(), 1u);
  // The 1.5 seconds beyond the first interval are dropped. Carrying them over would send the
  // remaining robots out right behind the first.
  EXPECT_FLOAT_EQ(waves->getNextLaunchIn(), 0.5f) << "no overshoot carried over";
  waves->update(0.49f);
  EXPECT_EQ(robots(), 1u);
  // 0.49 + 0.02 just passes the 0.5 interval, so the second robot comes now and not before.
  waves->update(0.02f);
  EXPECT_EQ(robots(), 2u);
}

TEST_F(ZNWaveManagerTest, PausedNeitherLaunchesNorCountsDownToTheNextWave) {
  const std::string entry = "<enemy id=\"0\" interval=\"0.5\"/>";
  levelWith(0, documentWithWaves("<waves interval=\"2.0\"><wave id=\"1\">" + entry + "</wave><wave id=\"2\">" + entry +
                                 "</wave></waves>"));
  waves->start();
  waves->pause();
  // Twice the entry's interval, so a countdown that ran on during the pause would have launched
  // the robot.
  waves->update(1.0f);
  EXPECT_EQ(robots(), 0u);
  waves->resume();
  waves->update(0.6f);
  EXPECT_EQ(robots(), 1u);

  // From here the other countdown is tested: the 2 seconds before the next wave, instead of the
  // time to the next robot.
  waves->startNexyWave(2.0f);
  waves->pause();
  waves->update(5.0f);
  EXPECT_EQ(waves->nextWaveIndex(), 0);
  waves->resume();
  // The full 2 seconds are still needed after resuming, because the 5 seconds spent paused counted
  // for nothing.
  waves->update(2.0f);
  EXPECT_EQ(waves->nextWaveIndex(), 1);
}

TEST_F(ZNWaveManagerTest, AWaveEndsOnceWhenItsLastRobotIsGoneAndSavesTheCheckpoint) {
  const std::string entry = "<enemy id=\"0\" interval=\"0.1\"/>";
  ZNLevel* level = levelWith(0, documentWithWaves("<waves interval=\"2.0\"><wave id=\"1\">" + entry + entry +
                                                  "</wave><wave id=\"2\">" + entry + "</wave></waves>"));
  ZNPlayerInfo* player = ZNPlayerInfo::instance();
  player->setTutorialStep(2, true);
  waves->start();
  // Longer than the 0.1 interval, but one update launches one robot, so the second entry is still
  // waiting.
  waves->update(0.2f);
  // A launched robot is first queued. An update of zero length makes it active without moving time
  // on.
  enemies->update(0);
  ASSERT_EQ(enemies->getActiveEnemies().size(), 1u);
  // The first robot dies while the second still counts down: the wave goes on.
  enemies->getActiveEnemies()[0]->setDamage(100, ZNProjectile::TYPE_STAR);
  enemies->update(0);
  // No robot is left on the field at this moment. The wave stays open because an entry has yet to
  // be launched, so an empty field alone must not end it.
  EXPECT_FALSE(waves->isNextWavePending());
  EXPECT_EQ(player->getCurrentLevel(), 0);

  waves->update(0.2f);
  enemies->update(0);
  ASSERT_EQ(enemies->getActiveEnemies().size(), 1u);
  enemies->getActiveEnemies()[0]->setDamage(100, ZNProjectile::TYPE_STAR);
  enemies->update(0);
  // The last robot is gone and no entry is left, so the pause before wave 2 begins and the
  // completed wave is saved.
  EXPECT_TRUE(waves->isNextWavePending());
  EXPECT_EQ(player->getCurrentLevel(), 1);
  level->checkWaveComplete();
  EXPECT_EQ(player->getCurrentLevel(), 1) << "a second check during the pause does not save again";

  // 1.9 seconds stay short of the 2.0 interval, and the next 0.2 pass it. The extra check above
  // must not have restarted the countdown or cut it short.
  waves->update(1.9f);
  EXPECT_EQ(waves->nextWaveIndex(), 0);
  waves->update(0.2f);
  EXPECT_EQ(waves->nextWaveIndex(), 1);
}

TEST_F(ZNWaveManagerTest, SurvivingTheNinthEighteenthAndTwentySeventhWavesWinsTheirAchievements) {
  // Thirty waves of one shell each: a shell comes only with its gun, no wave can launch it, so each
  // wave ends by itself.
  std::string script = "<waves interval=\"0.5\">";
  // Thirty waves leave some after the 27th, so the last mark is not reached at the end of the
  // list.
  for (int id = 1; id <= 30; ++id) script += "<wave id=\"" + std::to_string(id) + "\"><enemy id=\"2\" interval=\"0.1\"/></wave>";
  // Seven waves are already completed, which puts the start just before the first mark: one more
  // wave leads to 8, where the achievement must still be missing.
  levelWith(7, documentWithWaves(script + "</waves>"));
  ZNAchievementManager* achievements = ZNAchievementManager::instance();
  const struct {
    int completedAfter;
    ACHIEVEMENTS won;
  } marks[] = {{9, ACHIEVEMENT_WAVE_9}, {18, ACHIEVEMENT_WAVE_18}, {27, ACHIEVEMENT_WAVE_27}};
  waves->start();
  // For each mark, play runs to one wave short of it and then through that wave. This shows that
  // the achievement comes with the completed wave and not with its start. The loops have no limit
  // of their own and depend on the waves ending without a robot.
  for (const auto& mark : marks) {
    while (ZNPlayerInfo::instance()->getCurrentLevel() < mark.completedAfter - 1) waves->update(0.1f);
    EXPECT_FALSE(achievements->isWon(mark.won)) << "before wave " << mark.completedAfter << " is over";
    while (ZNPlayerInfo::instance()->getCurrentLevel() < mark.completedAfter) waves->update(0.1f);
    EXPECT_TRUE(achievements->isWon(mark.won)) << "wave " << mark.completedAfter;
  }
}

// --- damaged balance data ------------------------------------------------------------------------------

TEST_F(ZNWaveManagerTest, WithoutWavesTheLevelRunsAndSaysSo) {
  // Created before the level, because the first message is written while the level is being built.
  LogCapture log;
  ZNLevel* level = levelWith(0, documentWithWaves(""));
  EXPECT_TRUE(log.contains("holds no waves"));
  waves->start();
  EXPECT_TRUE(log.contains("no wave to play"));
  EXPECT_FALSE(waves->isRunning());
  // With no wave running, a completion check must not count one as survived, or the saved level
  // checked below would move on from 0.
  level->checkWaveComplete();
  play(1.0f);
  EXPECT_EQ(ZNPlayerInfo::instance()->getCurrentLevel(), 0);
}

TEST_F(ZNWaveManagerTest, WithoutLoopWavesPlayStopsAfterTheLastWave) {
  LogCapture log;
  testing_support::RecordingHost host;
  // The services keep a pointer to this local host, so it has to be taken out again before the
  // test returns.
  vq::game_services::set_host(&host);
  // A shell, which no wave can launch (that wave ends by itself), then an air boss, shot down.
  const std::string shell = "<enemy id=\"2\" interval=\"0.1\"/>";
  const std::string boss = "<enemy id=\"10\" interval=\"0.1\"/>";
  levelWith(0, documentWithWaves("<waves interval=\"0.5\"><wave id=\"1\">" + shell + "</wave><wave id=\"2\">" + boss +
                                 "</wave></waves>"));
  ZNPlayerInfo::instance()->setTutorialStep(2, true);
  waves->start();
  // 60 steps of 0.1 make 6 seconds, far more than two waves with intervals of 0.1 and a pause of
  // 0.5 need. The time left over shows that nothing starts after the last wave.
  for (int i = 0; i < 60; ++i) {
    waves->update(0.1f);
    enemies->update(0.1f);
    enemies->kilAllEnemiesOnScreen();
  }
  // The position stays on the last wave, while the saved level counts both waves as completed.
  EXPECT_EQ(waves->nextWaveIndex(), 1);
  EXPECT_EQ(ZNPlayerInfo::instance()->getCurrentLevel(), 2) << "both waves completed";
  EXPECT_TRUE(log.contains("no wave to play after position 1"));
  EXPECT_TRUE(log.contains("model 2 can be built"));
  // Two waves end but one call arrives: the shell wave is an ordinary one and is not reported.
  EXPECT_EQ(host.countOf("on_level_ended"), 1) << "the platform hears of the boss wave's end only";
  vq::game_services::set_host(nullptr);
}

TEST_F(ZNWaveManagerTest, BadEntriesAndIntervalsGetSafeDefaults) {
  LogCapture log;
  levelWith(0, documentWithWaves("<waves interval=\"nan\"><wave id=\"1\">"
                                 "<enemy id=\"99\" interval=\"1\"/><enemy id=\"-1\" interval=\"1\"/>"
                                 "<enemy id=\"0\" interval=\"nan\"/><enemy id=\"0\" interval=\"-3\"/>"
                                 "<enemy id=\"0\" interval=\"1e39\"/><enemy id=\"0\" interval=\"0\"/>"
                                 "<enemy id=\"0\" interval=\"0.3\"/></wave></waves>"));
  // The document gives nan here. A countdown set to nan would never compare as finished, so the
  // default has to take its place.
  EXPECT_FLOAT_EQ(waves->getWaveInterval(), ZNWaveManager::DEFAULT_WAVE_INTERVAL);
  ASSERT_EQ(waves->getWaves().size(), 1u);
  const std::vector<ZNEnemyInfo>& entries = waves->getWaves()[0].getEnemies();
  // Seven entries go in. Models 99 and -1 are left out and the other five keep their order, which
  // the index checks below rely on.
  ASSERT_EQ(entries.size(), 5u) << "unknown models are dropped";
  // In order: nan, -3, 1e39 and 0. 1e39 is a valid number in the text but lies beyond the largest
  // float, about 3.4e38. Zero counts as a bad interval too.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(entries[i].interval, ZNWaveManager::DEFAULT_ENTRY_INTERVAL) << i;
  // The valid entry after the bad ones keeps its own interval, so a bad value affects no entry but
  // its own.
  EXPECT_FLOAT_EQ(entries[4].interval, 0.3f);
  EXPECT_TRUE(log.contains("unknown model 99"));
  EXPECT_TRUE(log.contains("entry interval nan"));
}

}  // namespace
