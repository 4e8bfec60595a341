/*
 * Compares the waves parsed from the shipped balance document with fixed tables, first as counts
 * and interval sums, then launch by launch for the waves the tutorial depends on. The fixture
 * parses the document for each test, keeps its own copy of the waves and releases the settings
 * singleton afterwards. One test goes back to the XML to compare ids with labels, and the last one
 * parses a small document of its own to pin down order and defaults.
 */
#include "data/ZNExternalSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The wave manager reads the scripts through getWaves(); these tests check what it will get from
// the shipped document: 40 waves in order, each with its entry count, robots and pacing.
class ShippedWavesTest : public testing::Test {
 protected:
  // init() prints its outcome, so the output is captured and dropped. The capture ends before the
  // first assertion, because a failed one leaves SetUp() at once and would keep it open. The test
  // body is then skipped, so no test indexes into a short list.
  void SetUp() override {
    testing::internal::CaptureStdout();
    const bool parsed = ZNExternalSettings::instance()->init();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(parsed);
    waves = ZNExternalSettings::instance()->getWaves();
    ASSERT_EQ(waves.size(), 40u);
  }
  void TearDown() override { ZNExternalSettings::releaseInstance(); }

  // Works for ids 1 to 40 only and relies on the waves lying in the order of their ids: wave 9 is
  // at index 8.
  const ZNExternalSettings::WaveScript& wave(int id) const { return waves[id - 1]; }

  std::vector<ZNExternalSettings::WaveScript> waves;
};

// A fingerprint of one wave. Row 2 says 9 entries, six of model 0 and three of model 3, with
// intervals 1 + 1 + 1 + 3 + 3 + 2 + 2 + 4 + 3 = 20. A change to the shipped waves needs a change
// to its row, and to the total of entries if their number changes.
struct WaveRow {
  int id;
  std::size_t entries;
  float intervalSum;
  std::map<int, int> countPerModel;
};

const WaveRow kWaveTable[] = {
    {1, 4, 10.0f, {{0, 4}}},
    {2, 9, 20.0f, {{0, 6}, {3, 3}}},
    {3, 10, 18.0f, {{0, 3}, {3, 3}, {4, 4}}},
    {4, 1, 2.0f, {{9, 1}}},
    {5, 17, 18.3f, {{0, 5}, {3, 1}, {4, 2}, {5, 9}}},
    {6, 14, 17.2f, {{0, 6}, {1, 1}, {3, 6}, {4, 1}}},
    {7, 20, 27.0f, {{0, 4}, {1, 2}, {3, 4}, {4, 2}, {5, 6}, {6, 2}}},
    {8, 1, 2.0f, {{10, 1}}},
    {9, 21, 28.3f, {{0, 6}, {3, 3}, {4, 2}, {5, 3}, {6, 4}, {8, 3}}},
    {10, 16, 22.0f, {{0, 4}, {4, 4}, {6, 2}, {8, 6}}},
    {11, 17, 25.0f, {{0, 6}, {3, 4}, {4, 1}, {5, 3}, {6, 2}, {7, 1}}},
    {12, 1, 2.0f, {{11, 1}}},
    {13, 21, 23.0f, {{0, 6}, {5, 3}, {6, 2}, {15, 10}}},
    {14, 28, 26.4f, {{1, 3}, {3, 15}, {5, 10}}},
    {15, 33, 37.0f, {{0, 3}, {3, 3}, {4, 8}, {5, 3}, {8, 5}, {15, 9}, {18, 2}}},
    {16, 1, 2.0f, {{14, 1}}},
    {17, 30, 19.0f, {{0, 6}, {3, 4}, {6, 4}, {15, 15}, {18, 1}}},
    {18, 35, 22.4f, {{0, 10}, {3, 9}, {5, 3}, {17, 13}}},
    {19, 29, 23.5f, {{3, 5}, {4, 5}, {17, 15}, {18, 4}}},
    {20, 1, 2.0f, {{19, 1}}},
    {21, 55, 42.0f, {{0, 14}, {3, 9}, {4, 6}, {5, 26}}},
    {22, 45, 32.3f, {{0, 10}, {3, 15}, {4, 3}, {5, 10}, {6, 5}, {8, 2}}},
    {23, 61, 45.9f, {{0, 10}, {1, 7}, {3, 11}, {4, 13}, {5, 10}, {8, 10}}},
    {24, 25, 26.9f, {{4, 9}, {5, 15}, {9, 1}}},
    {25, 54, 54.8f, {{0, 12}, {3, 6}, {4, 6}, {5, 21}, {6, 7}, {7, 2}}},
    {26, 61, 22.4f, {{0, 5}, {3, 10}, {4, 3}, {5, 27}, {6, 11}, {7, 1}, {8, 4}}},
    {27, 52, 56.7f, {{0, 12}, {3, 12}, {6, 15}, {7, 5}, {8, 8}}},
    {28, 33, 45.4f, {{3, 26}, {6, 6}, {10, 1}}},
    {29, 59, 24.9f, {{0, 3}, {3, 4}, {4, 16}, {5, 24}, {6, 4}, {7, 1}, {8, 7}}},
    {30, 71, 36.5f, {{0, 12}, {3, 12}, {4, 26}, {5, 14}, {6, 5}, {8, 2}}},
    {31, 100, 42.6f, {{0, 23}, {1, 3}, {3, 23}, {4, 9}, {5, 28}, {6, 5}, {7, 2}, {8, 7}}},
    {32, 25, 24.5f, {{0, 10}, {1, 2}, {3, 10}, {7, 2}, {11, 1}}},
    {33, 55, 36.3f, {{0, 14}, {1, 6}, {3, 14}, {4, 9}, {5, 6}, {18, 6}}},
    {34, 64, 27.4f, {{4, 14}, {5, 8}, {6, 3}, {7, 1}, {8, 3}, {15, 34}, {18, 1}}},
    {35, 66, 19.1f, {{1, 5}, {5, 15}, {6, 6}, {8, 5}, {15, 20}, {17, 15}}},
    {36, 31, 21.4f, {{5, 12}, {14, 1}, {15, 16}, {18, 2}}},
    {37, 55, 26.5f, {{5, 6}, {6, 2}, {7, 1}, {17, 46}}},
    {38, 37, 27.3f, {{3, 8}, {4, 5}, {5, 6}, {6, 8}, {7, 4}, {18, 6}}},
    {39, 66, 20.5f,
     {{0, 13}, {3, 11}, {5, 14}, {6, 2}, {7, 1}, {8, 4}, {15, 10}, {17, 10}, {18, 1}}},
    {40, 62, 43.1f, {{0, 12}, {3, 12}, {17, 37}, {19, 1}}},
};

TEST_F(ShippedWavesTest, EveryWaveMatchesItsRowOfTheWaveTable) {
  std::size_t total = 0;
  for (const WaveRow& row : kWaveTable) {
    SCOPED_TRACE("wave " + std::to_string(row.id));
    const ZNExternalSettings::WaveScript& script = wave(row.id);
    EXPECT_EQ(script.id, row.id);
    EXPECT_EQ(script.entries.size(), row.entries);
    // Comparing whole maps also catches a model that the row does not list.
    std::map<int, int> counts;
    float sum = 0.0f;
    for (const ZNExternalSettings::WaveEntry& entry : script.entries) {
      ++counts[entry.model];
      sum += entry.interval;
      // The small margins let the limits 0.1 and 5 themselves pass in spite of float rounding.
      EXPECT_GE(entry.interval, 0.1f - 1e-6f);
      EXPECT_LE(entry.interval, 5.0f + 1e-6f);
    }
    EXPECT_EQ(counts, row.countPerModel);
    // Up to 100 intervals are added as floats and their rounding builds up, so the sum gets a
    // wider margin than a single value.
    EXPECT_NEAR(sum, row.intervalSum, 1e-3f);
    total += script.entries.size();
  }
  EXPECT_EQ(total, 1386u);
}

struct ScriptedLaunch {
  int model;
  float interval;
};

// Checks the order of launches, which the counts in the wave table cannot see. The size is
// asserted first because the loop indexes both lists; a mismatch returns from this helper only,
// and the calling test goes on with its next wave.
void expectScript(const ZNExternalSettings::WaveScript& script,
                  const std::vector<ScriptedLaunch>& expected) {
  SCOPED_TRACE("wave " + std::to_string(script.id));
  ASSERT_EQ(script.entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(script.entries[i].model, expected[i].model) << "entry " << i;
    EXPECT_FLOAT_EQ(script.entries[i].interval, expected[i].interval) << "entry " << i;
  }
}

// The tutorial reacts to particular launches of these waves, so their scripts are fixed.
TEST_F(ShippedWavesTest, TutorialWavesFollowTheirScripts) {
  expectScript(wave(1), {{0, 4.0f}, {0, 4.0f}, {0, 1.0f}, {0, 1.0f}});
  expectScript(wave(2), {{0, 1.0f}, {0, 1.0f}, {0, 1.0f}, {3, 3.0f}, {0, 3.0f}, {0, 2.0f},
                         {0, 2.0f}, {3, 4.0f}, {3, 3.0f}});
  expectScript(wave(4), {{9, 2.0f}});
  expectScript(wave(9), {{6, 1.0f}, {6, 2.0f}, {4, 2.0f}, {4, 2.0f}, {6, 1.0f}, {6, 2.0f},
                         {0, 1.0f}, {0, 1.0f}, {0, 1.0f}, {8, 3.0f}, {5, 2.0f}, {0, 0.1f},
                         {5, 1.0f}, {0, 0.1f}, {5, 1.0f}, {0, 0.1f}, {3, 1.0f}, {3, 1.0f},
                         {3, 1.0f}, {8, 3.0f}, {8, 2.0f}});
  expectScript(wave(10), {{8, 2.0f}, {8, 2.0f}, {6, 1.0f}, {4, 1.0f}, {4, 1.0f}, {0, 1.0f},
                          {0, 1.0f}, {8, 2.0f}, {8, 2.0f}, {6, 1.0f}, {4, 1.0f}, {4, 1.0f},
                          {0, 1.0f}, {0, 1.0f}, {8, 2.0f}, {8, 2.0f}});
}

// Indexed by model number, 0 to 20, so the order is fixed: 3 is "ground3" and 9 is "bossGround".
const char* const kModelNames[] = {
    "ground1", "ground2", "ground2Bullet", "ground3", "ground4", "air1", "air2",
    "space1", "space1Torpedo", "bossGround", "bossAir", "bossSpace", "bossAirDron",
    "bossSpaceDron", "bossGround2", "bossGround2FlyingDron", "bossGround2CrawlingDron",
    "triangle", "cuttlefish", "bossAir2", "bossAir2Bullet"};

// The model comes from `id` alone; the `type` label is only for the reader. Ten entries of waves
// 28 and 29 are labelled "ground2" while their id makes them ground3 robots; every other label
// names its model.
TEST_F(ShippedWavesTest, ModelComesFromTheIdNotTheTypeLabel) {
  const pugi::xml_node wavesElement = ZNExternalSettings::instance()->getXmlDoc()->child("waves");
  std::map<int, int> mislabelled;
  std::size_t position = 0;
  for (pugi::xml_node waveElement : wavesElement.children("wave")) {
    // The XML elements and the parsed waves are walked side by side by position. at() throws if
    // the document has more elements than were parsed, which ends the test instead of reading past
    // the end.
    const ZNExternalSettings::WaveScript& script = waves.at(position++);
    const int id = script.id;
    std::size_t index = 0;
    for (pugi::xml_node entry : waveElement.children("enemy")) {
      const int model = script.entries.at(index++).model;
      // The range is asserted because the model is about to index kModelNames, which has 21 names.
      ASSERT_GE(model, 0);
      ASSERT_LE(model, 20);
      const char* label = entry.attribute("type").value();
      if (std::strcmp(label, kModelNames[model]) != 0) {
        // index has already moved on, so the messages count entries from 1.
        EXPECT_STREQ(label, "ground2") << "wave " << id << " entry " << index;
        EXPECT_EQ(model, 3) << "wave " << id << " entry " << index;
        ++mislabelled[id];
      }
    }
  }
  // The size is checked first, because reading mislabelled[28] below would add a missing key.
  EXPECT_EQ(mislabelled.size(), 2u);
  EXPECT_GT(mislabelled[28], 0);
  EXPECT_GT(mislabelled[29], 0);
  EXPECT_EQ(mislabelled[28] + mislabelled[29], 10);
}

// The ids 7, 2 and 9 come back as written, neither sorted nor renumbered. A wave without entries
// is kept as an empty one, and an entry without an interval gets 0. There is no fixture here, so
// the test releases the singleton itself.
TEST(ZNExternalSettingsWavesTest, ReadsWavesAndEntriesInDocumentOrder) {
  testing::internal::CaptureStdout();
  ZNExternalSettings::instance()->initWithDocument(
      R"(<waves interval="1.5">
           <wave id="7"><enemy type="x" id="5" interval="0.25"/><enemy id="18" interval="3"/></wave>
           <wave id="2"></wave>
           <wave id="9"><enemy id="9"/></wave>
         </waves>)");
  testing::internal::GetCapturedStdout();
  const ZNExternalSettings* settings = ZNExternalSettings::instance();
  EXPECT_FLOAT_EQ(settings->getWaveInterval(), 1.5f);
  const std::vector<ZNExternalSettings::WaveScript> waves = settings->getWaves();
  ASSERT_EQ(waves.size(), 3u);
  EXPECT_EQ(waves[0].id, 7);
  ASSERT_EQ(waves[0].entries.size(), 2u);
  EXPECT_EQ(waves[0].entries[0].model, 5);
  EXPECT_FLOAT_EQ(waves[0].entries[0].interval, 0.25f);
  EXPECT_EQ(waves[0].entries[1].model, 18);
  EXPECT_FLOAT_EQ(waves[0].entries[1].interval, 3.0f);
  EXPECT_EQ(waves[1].id, 2);
  EXPECT_TRUE(waves[1].entries.empty());
  ASSERT_EQ(waves[2].entries.size(), 1u);
  EXPECT_EQ(waves[2].entries[0].model, 9);
  EXPECT_FLOAT_EQ(waves[2].entries[0].interval, 0.0f);  // absent interval
  ZNExternalSettings::releaseInstance();
}

}  // namespace
