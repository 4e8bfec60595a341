// Reading the list of shipped files, and finding the animations in its roles, which the frame-size
// check relies on: short clauses join the right animation and never a look-alike of another object.

#include "AssetManifest.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>

using asset_tests::AssetRow;

namespace {

using Files = std::vector<std::string>;

TEST(AssetManifest, ShortClausesJoinTheirObjectsAnimationOnly) {
  const std::vector<AssetRow> rows = {
      {"e/x_1.png", "picture", "ground2 unfold frame 1 of 2"},
      {"e/x_2.png", "picture", "ground2 unfold frame 2 of 2; shot frame 2 of 2"},
      {"e/y_1.png", "picture", "ground2 shot frame 1 of 2"},
      // Another object of the folder has a two-frame walk too.
      {"e/w_1.png", "picture", "ground2 walk frame 1 of 2"},
      {"e/z_1.png", "picture", "ground4 runner still; walk frame 1 of 2; carried by the boss"},
      {"e/z_2.png", "picture", "ground4 runner walk frame 2 of 2"},
      // A clause whose full name no row spells out groups with its own kind.
      {"b/c_1.png", "picture", "boss move frame 1 of 2; close frame 2 of 2"},
      {"b/c_2.png", "picture", "boss open frame 1 of 1; close frame 1 of 2"},
      {"c/c_1.png", "picture", "boss close frame 1 of 2"},
      // One file twice in an animation counts once; files of other kinds are not frames.
      {"s/m_1.png", "picture", "mark, empty; fill animation frames 1 and 3 of 3"},
      {"s/m_2.png", "picture", "mark fill animation frame 2 of 3"},
      {"s/beep.ogg", "sound", "beep frame 1 of 1"},
  };
  const asset_tests::Animations expected = {
      {"e|ground2 unfold|2", Files{"e/x_1.png", "e/x_2.png"}},
      {"e|ground2 shot|2", Files{"e/y_1.png", "e/x_2.png"}},
      {"e|ground2 walk|2", Files{"e/w_1.png"}},
      {"e|ground4 runner walk|2", Files{"e/z_2.png", "e/z_1.png"}},
      {"b|boss move|2", Files{"b/c_1.png"}},
      {"b|boss open|1", Files{"b/c_2.png"}},
      {"b|boss ... close|2", Files{"b/c_1.png", "b/c_2.png"}},
      {"c|boss close|2", Files{"c/c_1.png"}},
      {"s|mark fill animation|3", Files{"s/m_2.png", "s/m_1.png"}},
  };
  EXPECT_EQ(asset_tests::groupAnimations(rows), expected);
}

TEST(AssetManifest, ReadsTheColumnsAndRejectsShortRows) {
  const std::string dir = testing_support::freshDirForCurrentTest();
  std::ofstream(dir + "/good.tsv") << "path\tkind\tpart\trole\n"
                                   << "a b/c.png\tpicture\t1\ta role; with clauses\n"
                                   << "\n"
                                   << "s/d.ogg\tsound\t2,3\tsound 4\n";
  std::ofstream(dir + "/short.tsv") << "path\tkind\tpart\trole\n"
                                    << "a.png\tpicture\t1\tfine\n"
                                    << "b.png\tpicture\n";
  std::string error;
  std::vector<AssetRow> rows = asset_tests::readManifest(dir + "/good.tsv", error);
  ASSERT_EQ(rows.size(), 2u) << error;
  EXPECT_EQ(rows[0].path, "a b/c.png");
  EXPECT_EQ(rows[0].kind, "picture");
  EXPECT_EQ(rows[0].role, "a role; with clauses");
  EXPECT_EQ(rows[1].path, "s/d.ogg");

  EXPECT_TRUE(asset_tests::readManifest(dir + "/short.tsv", error).empty());
  EXPECT_NE(error.find("short.tsv:3"), std::string::npos) << error;
  EXPECT_TRUE(asset_tests::readManifest(dir + "/missing.tsv", error).empty());
  EXPECT_NE(error.find("missing.tsv"), std::string::npos) << error;
}

}  // namespace
