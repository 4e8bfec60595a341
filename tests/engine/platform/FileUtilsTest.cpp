// File lookup through the search paths: order, fallback to the name as given, and what a missing
// or unreadable name gives.

#include "support/TestPaths.h"

#include "engine/resources/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

// Missing parent folders are made first, since opening a stream does not create them. Binary mode
// keeps line ends as given, and the temporary stream closes at the end of the statement, so the
// file is complete when the helper returns.
void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Builds two search folders in a fresh directory for each test. "first" is added before "second",
// and both hold shared.txt with different text, so the contents alone tell which folder answered.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing_support::freshDirForCurrentTest();
    writeFile(root / "first/shared.txt", "first");
    writeFile(root / "second/shared.txt", "second");
    writeFile(root / "second/only-second.txt", "only second");
    writeFile(root / "second/sub/deep.txt", "deep");
    writeFile(root / "loose.txt", "loose");
    writeFile(root / "first/empty.txt", "");
    fs::create_directories(root / "first/folder.txt");
    files = FileUtils::getInstance();
    // Whatever the list held before is dropped, so the order and the count of two checked below
    // depend on this fixture alone.
    files->clearSearchPaths();
    files->addSearchPath((root / "first").string());
    // This path ends in a slash and the other does not; the full paths expected below hold a
    // single slash either way.
    files->addSearchPath((root / "second").string() + "/");
  }
  // The instance is shared, so dropping it keeps these search paths out of the next test.
  void TearDown() override { FileUtils::destroyInstance(); }

  fs::path root;
  FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, FindsNamesThroughThePathsInTheOrderTheyWereAdded) {
  struct Case {
    std::string name;
    std::string contents;  // empty expected path when missing
    bool found;
  };
  const Case cases[] = {
      {"shared.txt", "first", true},          // the first path wins
      {"only-second.txt", "only second", true},
      {"sub/deep.txt", "deep", true},          // names may have folders
      {"empty.txt", "", true},                 // an empty file exists and reads as empty
      {"missing.txt", "", false},
      {"folder.txt", "", false},               // a folder is not a file
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
    // fails in both directions.
    bool ok = !c.found;
    EXPECT_EQ(files->getStringFromFile(c.name, &ok), c.contents);
    EXPECT_EQ(ok, c.found);
    EXPECT_EQ(files->isFileExist(c.name), c.found);
    EXPECT_EQ(files->fullPathForFilename(c.name).empty(), !c.found);
    // A miss must overwrite this too: for missing.txt the lookup gives an empty path, and "unset"
    // would not match it.
    std::string readFrom = "unset";
    files->getDataFromFile(c.name, nullptr, &readFrom);
    EXPECT_EQ(readFrom, files->fullPathForFilename(c.name)) << "reading finds what the lookup finds";
  }
  EXPECT_EQ(files->fullPathForFilename("shared.txt"), (root / "first/shared.txt").string());
  EXPECT_EQ(files->fullPathForFilename("only-second.txt"), (root / "second/only-second.txt").string());
}

TEST_F(FileUtilsTest, FallsBackToTheNameAsGivenAndTakesAbsoluteNamesAsTheyAre) {
  std::string loose = (root / "loose.txt").string();
  EXPECT_EQ(files->fullPathForFilename(loose), loose);
  EXPECT_EQ(files->getStringFromFile(loose), "loose");
  // Relative to the working directory: the test runs from the repository root.
  EXPECT_EQ(files->fullPathForFilename("README.md"), "README.md");
}

TEST_F(FileUtilsTest, KeepsEachSearchPathOnceAndCanBeCleared) {
  files->addSearchPath((root / "first").string());
  EXPECT_EQ(files->searchPaths().size(), 2u);
  files->clearSearchPaths();
  // With no paths left only the name as given can match, and the working directory has no
  // shared.txt.
  EXPECT_FALSE(files->isFileExist("shared.txt"));
}

TEST_F(FileUtilsTest, ReadsBinaryDataWhole) {
  // The length is passed because the bytes include a zero, where a plain C string would end: 8
  // bytes before it, the zero and 0xff make 10.
  std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
  writeFile(root / "first/blob.bin", bytes);
  bool ok = false;
  std::vector<uint8_t> data = files->getDataFromFile("blob.bin", &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
}

}  // namespace
