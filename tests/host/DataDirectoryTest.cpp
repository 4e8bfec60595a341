// Where the program looks for its pictures, fonts and sounds, on a small fake build tree and a
// fake installed tree, and what it tells the player when they are nowhere.

#include "DataDirectory.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(testing_support::freshDirForCurrentTest());
    buildBin = root / "build" / "host" / "desktop";
    installedBin = root / "usr" / "bin";
    installedData = root / "usr" / "share" / "gearfall";
    fs::create_directories(buildBin / "assets");
    fs::create_directories(installedBin);
    fs::create_directories(installedData);
    fs::create_directories(root / "override");
    fs::create_directories(root / "empty");
    for (const fs::path& dir : {buildBin / "assets", installedData, root / "override"}) {
      std::ofstream(dir / DataDirectorySearch::kDataMarker) << "png";
    }
  }

  DataDirectorySearch find(const std::string& flag, const char* environment, const fs::path& bin) {
    return findDataDirectory(flag, environment, bin.string() + "/", "../share/gearfall");
  }

  fs::path root, buildBin, installedBin, installedData;
};

TEST_F(DataDirectoryTest, FindsTheDataOfABuildTreeAndOfAnInstalledTree) {
  EXPECT_EQ(find("", nullptr, buildBin).found, (buildBin / "assets").string());
  DataDirectorySearch installed = find("", nullptr, installedBin);
  EXPECT_EQ(installed.found, installedData.string());  // tidied: no "bin/.." in it
  ASSERT_EQ(installed.tried.size(), 2u);
  EXPECT_EQ(installed.tried[0].source, "beside the program");
  EXPECT_EQ(installed.tried[1].source, "installed");
}

TEST_F(DataDirectoryTest, AnOverrideIsTheOnlyPlaceTriedAndTheFlagBeatsTheEnvironment) {
  const std::string override = (root / "override").string();
  const std::string empty = (root / "empty").string();
  struct Case {
    std::string flag;
    const char* environment;
    std::string found;   // empty: nothing found
    std::string source;  // of the one place tried
  };
  const Case cases[] = {
      {override, nullptr, override, "--data-dir"},
      {override, empty.c_str(), override, "--data-dir"},
      {"", override.c_str(), override, "GEARFALL_DATA_DIR"},
      // A wrong override fails even though the build tree beside the program has the data.
      {empty, nullptr, "", "--data-dir"},
      {"", empty.c_str(), "", "GEARFALL_DATA_DIR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag + " | " + (c.environment ? c.environment : "(unset)"));
    DataDirectorySearch search = find(c.flag, c.environment, buildBin);
    EXPECT_EQ(search.found, c.found);
    ASSERT_EQ(search.tried.size(), 1u);
    EXPECT_EQ(search.tried[0].source, c.source);
  }
  // An empty variable counts as unset.
  EXPECT_EQ(find("", "", buildBin).found, (buildBin / "assets").string());
}

TEST_F(DataDirectoryTest, AFolderWithoutThePictureDoesNotCountAndTheMessageListsEveryPlace) {
  fs::remove(buildBin / "assets" / DataDirectorySearch::kDataMarker);
  fs::remove(installedData / DataDirectorySearch::kDataMarker);
  fs::create_directories(installedData / DataDirectorySearch::kDataMarker);  // a folder by that name
  DataDirectorySearch search = find("", nullptr, buildBin);
  EXPECT_FALSE(search.ok());
  const std::string message = search.failureMessage();
  for (const DataDirectorySearch::Place& place : search.tried) {
    EXPECT_NE(message.find(place.folder + " (" + place.source + ")"), std::string::npos) << message;
  }
  EXPECT_NE(message.find("--data-dir"), std::string::npos);
  EXPECT_NE(message.find("GEARFALL_DATA_DIR"), std::string::npos);

  // The program's folder unknown and no override: nothing to try, and the message says so.
  DataDirectorySearch nowhere = findDataDirectory("", nullptr, "", "../share/gearfall");
  EXPECT_FALSE(nowhere.ok());
  EXPECT_NE(nowhere.failureMessage().find("unknown"), std::string::npos);
}

}  // namespace
