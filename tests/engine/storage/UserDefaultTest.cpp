/*
 * Checks that the key-value store returns its values exactly and copes with interrupted, damaged,
 * unreadable and unwritable files. UserDefault is one instance for the whole process, so the
 * fixture destroys it around each test and points it at a fresh folder. Destroying it saves
 * nothing, which lets reopen() stand for a restart that finds only what flush() wrote. Besides the
 * store file the tests watch its temporary file, the previous generation kept next to it, and the
 * ".corrupt" copies of damaged files.
 */
#include "engine/base/Log.h"
#include "engine/storage/DurableWrite.h"
#include "engine/storage/StoreFormat.h"
#include "engine/storage/UserDefault.h"
#include "support/ChildProcess.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

// Binary mode keeps "\r" and zero bytes as they are, so contents can be compared byte for byte. A
// file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole file; the temporary stream closes at the end of the statement, so a reload
// right after sees the new contents.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class UserDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = testing_support::freshDirForCurrentTest();
    UserDefault::destroyInstance();
    UserDefault::setStorageDirectory(_dir);
    _previousSink = engine::setLogSink([this](const std::string& line) { _log.push_back(line); });
  }
  void TearDown() override {
    UserDefault::destroyInstance();
    UserDefault::setStorageDirectory("");
    engine::setLogSink(_previousSink);
  }

  // Drops unflushed changes and loads from disk. Pointers from an earlier getInstance() are dead
  // afterwards, so tests assign the result back to `store`.
  UserDefault* reopen() {
    UserDefault::destroyInstance();
    return UserDefault::getInstance();
  }
  std::string storePath() const { return (fs::path(_dir) / UserDefault::kFileName).string(); }
  bool logMentions(const std::string& text) const {
    for (const auto& line : _log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::string _dir;
  std::vector<std::string> _log;
  engine::LogSink _previousSink;
};

const std::vector<std::string>& awkwardStrings() {
  // These serve as values and as keys, so they must all differ. Several imitate the file format
  // itself: tabs and line breaks that separate its parts, a closing line, a header. The one with a
  // zero byte needs its length given (3 + 1 + 6 = 10), or it would end at "nul".
  static const std::vector<std::string> strings = {
      "",
      "plain",
      "<entry key=\"x\" value='y'>&amp;&lt;</entry>",
      "two\nlines\r\nand a lone \r return",
      "tab\there\tand\tthere",
      "backslash \\ and a literal \\n that is not a newline\\",
      std::string("nul\0inside", 10),
      "\xC3\xBC\x6E\xC3\xAF\x63\xC3\xB8\x64\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x80",
      "   leading and trailing blanks   ",
      "end\t3\t0123456789abcdef\n",
      "gearfall-store 1",
  };
  return strings;
}

TEST_F(UserDefaultTest, EveryTypeRoundTripsExactlyAcrossAReload) {
  UserDefault* store = UserDefault::getInstance();
  EXPECT_EQ(store->filePath(), storePath());
  store->setBoolForKey("soundEnabled", true);
  store->setBoolForKey("musicEnabled", false);
  store->setIntegerForKey("min", INT_MIN);
  store->setIntegerForKey("max", INT_MAX);
  store->setFloatForKey("qmol3", 0.1f);
  // Smaller than the smallest normal float, so it survives only if the written form keeps enough
  // digits; the comparisons after the reload are exact.
  store->setFloatForKey("tiny", 1e-38f);
  store->setDoubleForKey("third", 1.0 / 3.0);
  store->setDoubleForKey("huge", -1.7e308);
  const auto& strings = awkwardStrings();
  for (size_t i = 0; i < strings.size(); ++i) {
    store->setStringForKey("value" + std::to_string(i), strings[i]);
    store->setStringForKey(strings[i], "key" + std::to_string(i));
  }
  ASSERT_TRUE(store->flush());

  store = reopen();
  EXPECT_TRUE(store->getBoolForKey("soundEnabled"));
  // The default is the opposite of the stored value, so a lost entry could not pass for a stored
  // false.
  EXPECT_FALSE(store->getBoolForKey("musicEnabled", true));
  EXPECT_EQ(store->getIntegerForKey("min"), INT_MIN);
  EXPECT_EQ(store->getIntegerForKey("max"), INT_MAX);
  EXPECT_EQ(store->getFloatForKey("qmol3"), 0.1f);
  EXPECT_EQ(store->getFloatForKey("tiny"), 1e-38f);
  EXPECT_EQ(store->getDoubleForKey("third"), 1.0 / 3.0);
  EXPECT_EQ(store->getDoubleForKey("huge"), -1.7e308);
  for (size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(store->getStringForKey("value" + std::to_string(i)), strings[i]) << "string " << i;
    EXPECT_EQ(store->getStringForKey(strings[i]), "key" + std::to_string(i)) << "key " << i;
  }
  EXPECT_FALSE(fs::exists(engine::temporaryPathFor(storePath())));
  EXPECT_TRUE(_log.empty()) << _log.front();
}

TEST_F(UserDefaultTest, ReadsSeeWritesAtOnceButOnlyFlushedWritesSurvive) {
  UserDefault* store = UserDefault::getInstance();
  EXPECT_FALSE(store->hasKey("tutorial0"));
  EXPECT_TRUE(store->getBoolForKey("tutorial0", true));
  EXPECT_EQ(store->getStringForKey("mnb2567afg", "0"), "0");

  store->setIntegerForKey("kept", 7);
  store->setIntegerForKey("deleted", 8);
  ASSERT_TRUE(store->flush());
  store->setIntegerForKey("kept", 9);
  store->setIntegerForKey("unflushed", 1);
  store->deleteValueForKey("deleted");
  EXPECT_EQ(store->getIntegerForKey("kept"), 9);
  EXPECT_FALSE(store->hasKey("deleted"));
  EXPECT_TRUE(store->hasKey("unflushed"));

  // No flush came before this, so the changed value goes back to 7, the deleted key returns and
  // the new one is gone.
  store = reopen();
  EXPECT_EQ(store->getIntegerForKey("kept"), 7);
  EXPECT_TRUE(store->hasKey("deleted"));
  EXPECT_FALSE(store->hasKey("unflushed"));

  store->deleteValueForKey("deleted");
  ASSERT_TRUE(store->flush());
  EXPECT_FALSE(reopen()->hasKey("deleted"));
}

TEST_F(UserDefaultTest, ReadingAsAnotherTypeConvertsOrGivesTheDefault) {
  // Numbers convert where they fit: 2.75 gives the int 2, but 1e12 is too large for an int and
  // gives the default. Text converts only if all of it is a number of the kind asked for, so
  // "-0.5" is a double but no int, and " 12" with its leading blank is neither. As a bool only the
  // text "true" among these converts; "2000" and "hello" give the default.
  UserDefault* store = UserDefault::getInstance();
  store->setBoolForKey("bool", true);
  store->setIntegerForKey("int", -42);
  store->setFloatForKey("float", 2.75f);
  store->setDoubleForKey("bigDouble", 1e12);
  store->setDoubleForKey("nan", std::nan(""));
  store->setStringForKey("decimal", "2000");
  store->setStringForKey("real", "-0.5");
  store->setStringForKey("word", "hello");
  store->setStringForKey("padded", " 12");
  store->setStringForKey("trueText", "true");
  store->setStringForKey("zeroText", "0");

  struct Case {
    const char* key;
    bool asBool;
    int asInt;
    double asDouble;
    const char* asString;
  };
  // Defaults used below: bool false (true for "word"), int -1, double -1.
  const Case cases[] = {
      {"bool", true, 1, 1, "true"},
      {"int", true, -42, -42, "-42"},
      {"float", true, 2, 2.75, "2.75"},
      {"bigDouble", true, -1, 1e12, "1e+12"},
      {"decimal", false, 2000, 2000, "2000"},
      {"real", false, -1, -0.5, "-0.5"},
      {"word", true, -1, -1, "hello"},
      {"padded", false, -1, -1, " 12"},
      {"trueText", true, -1, -1, "true"},
      {"zeroText", false, 0, 0, "0"},
  };
  for (const Case& c : cases) {
    // With true as its default, "word" shows that the default itself comes back and not simply
    // false.
    bool boolDefault = std::string(c.key) == "word";
    EXPECT_EQ(store->getBoolForKey(c.key, boolDefault), c.asBool) << c.key;
    EXPECT_EQ(store->getIntegerForKey(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(store->getDoubleForKey(c.key, -1), c.asDouble) << c.key;
    EXPECT_EQ(store->getFloatForKey(c.key, -1), static_cast<float>(c.asDouble)) << c.key;
    EXPECT_EQ(store->getStringForKey(c.key, "default"), c.asString) << c.key;
  }
  // Checked outside the table because NaN does not equal itself. It has no int value and gives the
  // default, yet it is still NaN when read as a float.
  EXPECT_EQ(store->getIntegerForKey("nan", -1), -1);
  EXPECT_TRUE(std::isnan(store->getFloatForKey("nan")));
}

// Whatever an interrupted flush leaves beside the store must not change what loads.
TEST_F(UserDefaultTest, AnInterruptedFlushLeavesTheOldContents) {
  UserDefault* store = UserDefault::getInstance();
  store->setStringForKey("progress", "old");
  ASSERT_TRUE(store->flush());
  store->setStringForKey("progress", "new");
  ASSERT_TRUE(store->flush());
  // A complete, valid file that says "new". The store is then set back to "old", so a loader that
  // picked up a leftover temporary file would give itself away.
  const std::string newContents = readFile(storePath());
  store->setStringForKey("progress", "old");
  ASSERT_TRUE(store->flush());

  const std::string leftovers[] = {
      "stale garbage from some earlier run",   // a leftover temporary file
      newContents.substr(0, newContents.size() / 2),  // killed while writing the temporary file
      newContents,                             // killed between the write and the rename
  };
  const std::string temporary = engine::temporaryPathFor(storePath());
  for (const std::string& leftover : leftovers) {
    writeFile(temporary, leftover);
    store = reopen();
    EXPECT_EQ(store->getStringForKey("progress"), "old");
    // The flush must also work with the leftover in its way and clear it. The counter starts from
    // the default 0 and grows by one for each leftover, which makes 3 at the end only if every
    // flush was saved.
    store->setIntegerForKey("flushes", store->getIntegerForKey("flushes") + 1);
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(fs::exists(temporary));
  }
  EXPECT_EQ(reopen()->getIntegerForKey("flushes"), 3);
  EXPECT_FALSE(fs::exists(storePath() + ".corrupt"));
}

// Generation n of the store written by floodWithFlushes(): its payload is made of one letter.
std::string payloadOf(int generation) {
  // One mebibyte of a single letter, so a payload mixed from neighbouring generations cannot
  // match. The letters repeat after 26: generations 0 and 26 both give "a".
  return std::string(1 << 20, static_cast<char>('a' + generation % 26));
}

[[noreturn]] void floodWithFlushes() {
  // Runs only in the forked child and ends when that is killed. It goes on from the generation on
  // disk, so the numbers keep rising from round to round. A failing flush is not reported here;
  // the parent notices it because the file stops changing.
  UserDefault* writer = UserDefault::getInstance();
  for (int generation = writer->getIntegerForKey("generation") + 1;; ++generation) {
    writer->setIntegerForKey("generation", generation);
    writer->setStringForKey("payload", payloadOf(generation));
    writer->flush();
  }
}

// Every snapshot of the file a reader can see is one whole generation; returns it (-1: torn).
int wholeGeneration(const std::string& text) {
  engine::StoreEntries entries;
  std::string error;
  // The failure is recorded without leaving the test, and the -1 cannot raise the watcher's
  // highest generation; the watching loop then stops at HasFailure().
  if (!engine::decodeStore(text, entries, error)) {
    ADD_FAILURE() << error;
    return -1;
  }
  int generation = std::get<int>(entries.at("generation"));
  EXPECT_EQ(std::get<std::string>(entries.at("payload")), payloadOf(generation));
  return generation;
}

// Another process flushes over and over; readers watching the file, and the store reloaded after
// the writer is killed at an arbitrary instant, only ever see complete contents.
TEST_F(UserDefaultTest, ReadersAndAKilledWriterNeverSeeATornFile) {
  UserDefault* store = UserDefault::getInstance();
  store->setIntegerForKey("generation", 0);
  store->setStringForKey("payload", payloadOf(0));
  ASSERT_TRUE(store->flush());
  // Destroyed before the fork, so that the child makes its own instance from the file and does not
  // inherit the parent's.
  UserDefault::destroyInstance();

  int lastGeneration = 0;
  for (int round = 0; round < 6; ++round) {
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) floodWithFlushes();
    // Watch for a while, and at least until the writer has replaced the file once this round.
    using Clock = std::chrono::steady_clock;
    // The time grows from 20 to 95 milliseconds over the six rounds, so the kills fall at
    // different points of the writer's work.
    const auto watchUntil = Clock::now() + std::chrono::milliseconds(20 + 15 * round);
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    int seen = lastGeneration;
    // Goes on until the time is up and a new generation has been seen, but stops at the first
    // failure or after 30 seconds, so a stuck writer cannot hang the test.
    while ((Clock::now() < watchUntil || seen == lastGeneration) && Clock::now() < giveUp &&
           !HasFailure()) {
      seen = std::max(seen, wholeGeneration(readFile(storePath())));
    }
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    // Checked only after the child is killed and reaped: ASSERT returns from the test and would
    // otherwise leave the writer running.
    ASSERT_FALSE(HasFailure()) << "round " << round;
    ASSERT_GT(seen, lastGeneration) << "round " << round << ": the writer never finished a flush";

    store = reopen();
    int generation = store->getIntegerForKey("generation", -1);
    // It may be higher than the last one seen, since the writer can finish another flush between
    // the final read and the kill.
    EXPECT_GE(generation, seen) << "round " << round;
    EXPECT_EQ(store->getStringForKey("payload"), payloadOf(generation)) << "round " << round;
    lastGeneration = generation;
    UserDefault::destroyInstance();
  }
  EXPECT_FALSE(fs::exists(storePath() + ".corrupt"));
  EXPECT_TRUE(_log.empty()) << _log.front();
}

// Two generations on disk: "money" and "level" change in the last flush, "sound" and "name" do not.
TEST_F(UserDefaultTest, ADamagedFileKeepsWhatVerifiesAndTakesTheRestFromThePreviousSave) {
  UserDefault* store = UserDefault::getInstance();
  store->setStringForKey("money", "1000");
  store->setIntegerForKey("level", 1);
  store->setBoolForKey("sound", true);
  store->setStringForKey("name", "moon");
  ASSERT_TRUE(store->flush());
  store->setStringForKey("money", "1500");
  store->setIntegerForKey("level", 2);
  ASSERT_TRUE(store->flush());
  UserDefault::destroyInstance();
  const std::string good = readFile(storePath());
  const std::string previous = readFile(storePath() + UserDefault::kPreviousSuffix);
  std::string flipped = good;
  // Offset 6 skips "money" and its tab, so 1500 becomes 9500: still a plausible value, which only
  // the line's check can expose.
  flipped[flipped.find("money\t1500") + 6] = '9';
  // Lines are in key order: level, money, name, sound.
  const size_t levelLine = good.find("i\tlevel");
  const size_t nameLine = good.find("s\tname");

  struct Damage {
    const char* what;
    std::string contents;
    const char* money;  // the level and money the store then holds
    int level;
  };
  // What comes before the damage is kept, and what is missing or fails its check comes from the
  // previous save. A cut in the level line, the first entry, loses everything, so 1000 and 1
  // return. A cut in the name line leaves level and money whole, so 1500 and 2 stay. A lost line
  // is noticed although the others verify, and only the level falls back to 1.
  const Damage damages[] = {
      {"empty", "", "1000", 1},
      {"garbage", "\x89PNG\r\n\x1a\n not a store", "1000", 1},
      {"cut in the level line", good.substr(0, levelLine + 4), "1000", 1},
      {"cut in the name line", good.substr(0, nameLine + 4), "1500", 2},
      {"no closing line", good.substr(0, good.find("end\t")), "1500", 2},
      {"changed byte in the money line", flipped, "1000", 2},
      {"a line lost", good.substr(0, levelLine) + good.substr(good.find('\n', levelLine) + 1),
       "1500", 1},
  };
  std::vector<std::string> copies;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    writeFile(storePath(), damage.contents);
    // Both files are put back for every case, because the flush at the end of the last one rewrote
    // the store.
    writeFile(storePath() + UserDefault::kPreviousSuffix, previous);
    _log.clear();
    store = reopen();
    EXPECT_EQ(store->getStringForKey("money"), damage.money);
    EXPECT_EQ(store->getIntegerForKey("level"), damage.level);
    EXPECT_TRUE(store->getBoolForKey("sound"));
    EXPECT_EQ(store->getStringForKey("name"), "moon");
    EXPECT_TRUE(logMentions("is damaged"));
    EXPECT_EQ(readFile(storePath()), damage.contents) << "nothing is written before a flush";
    EXPECT_EQ(readFile(storePath() + UserDefault::kPreviousSuffix), previous);

    ASSERT_TRUE(store->flush()) << "the repaired contents are written";
    // After the repair a reload must be silent, so the log starts empty here.
    _log.clear();
    store = reopen();
    EXPECT_EQ(store->getStringForKey("money"), damage.money);
    EXPECT_TRUE(_log.empty()) << _log.front();
    EXPECT_EQ(readFile(storePath() + UserDefault::kPreviousSuffix), previous)
        << "the damaged file never becomes the previous save";
    // The first copy is named ".corrupt" and later ones are numbered from 1, so the seven cases
    // end at ".corrupt.6".
    copies.push_back(copies.empty() ? storePath() + ".corrupt"
                                    : storePath() + ".corrupt." + std::to_string(copies.size()));
  }
  // Compared after all cases have run, so a copy overwritten by a later one would be found out.
  for (size_t i = 0; i < copies.size(); ++i) {
    EXPECT_EQ(readFile(copies[i]), damages[i].contents) << copies[i];
  }
}

TEST_F(UserDefaultTest, EveryFlushKeepsTheGenerationBeforeIt) {
  UserDefault* store = UserDefault::getInstance();
  const std::string previousPath = storePath() + UserDefault::kPreviousSuffix;
  store->setIntegerForKey("generation", 1);
  ASSERT_TRUE(store->flush());
  EXPECT_FALSE(fs::exists(previousPath)) << "the first save has nothing before it";
  const std::string first = readFile(storePath());
  store->setIntegerForKey("generation", 2);
  ASSERT_TRUE(store->flush());
  // The previous file is byte for byte what the store file held before the flush.
  EXPECT_EQ(readFile(previousPath), first);
  EXPECT_EQ(store->previousGeneration().at("generation"), engine::StoreValue(1));

  store = reopen();
  // The first check could be met from memory; after a reload the value has to come from the
  // previous file.
  EXPECT_EQ(store->previousGeneration().at("generation"), engine::StoreValue(1));
  store->setIntegerForKey("generation", 3);
  ASSERT_TRUE(store->flush());
  EXPECT_EQ(store->previousGeneration().at("generation"), engine::StoreValue(2));
  EXPECT_FALSE(fs::exists(engine::temporaryPathFor(previousPath)));
}

TEST_F(UserDefaultTest, AnUnreadableFileIsLeftAloneAndNothingIsWrittenOverIt) {
  UserDefault* store = UserDefault::getInstance();
  store->setStringForKey("money", "1500");
  ASSERT_TRUE(store->flush());
  // With two saves the value shows which file was read: 1700 is in the store, 1500 in the previous
  // save.
  store->setStringForKey("money", "1700");
  ASSERT_TRUE(store->flush());
  UserDefault::destroyInstance();
  const std::string good = readFile(storePath());
  fs::permissions(_dir, fs::perms::all);
  // The folder is open to everyone, so the store file alone is out of reach. Permission bits do
  // not hold back a superuser, which is why the child below also runs without read rights.
  fs::permissions(storePath(), fs::perms::none);

  // Returns the first thing that went wrong, or an empty string. The store cannot tell what it
  // would overwrite here, so it has to work in memory only: flush() must refuse, while reads still
  // see the new value.
  const std::string failure = testing_support::runInChild([] {
    UserDefault* unreadable = UserDefault::getInstance();
    if (!unreadable->isMemoryOnly()) return std::string("the store did not notice");
    if (unreadable->getStringForKey("money") != "1500") return std::string("previous save not used");
    unreadable->setStringForKey("money", "0");
    if (unreadable->flush()) return std::string("flush claims to have saved");
    if (unreadable->getStringForKey("money") != "0") return std::string("value lost in memory");
    return std::string();
  }, /*withoutReadRights=*/true);

  EXPECT_EQ(failure, "");
  // The parent needs its read right back to confirm that the file is unchanged.
  fs::permissions(storePath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readFile(storePath()), good);
  EXPECT_FALSE(fs::exists(storePath() + ".corrupt"));
  EXPECT_EQ(reopen()->getStringForKey("money"), "1700");
}

TEST_F(UserDefaultTest, AFileOfTheFirstFormReadsWholeAndDamagedKeepsItsReadableLines) {
  const std::string oldForm = readFile(std::string(GEARFALL_SOURCE_DIR) +
                                       "/tests/fixtures/profile/legacy/UserDefault.txt");
  engine::StoreEntries entries;
  std::string error;
  ASSERT_TRUE(engine::decodeStore(oldForm, entries, error)) << error;
  EXPECT_EQ(entries.size(), 52u);
  EXPECT_EQ(entries.at("mnb2567afg"), engine::StoreValue(std::string("4321")));

  std::string damaged = oldForm;
  // 14 is the length of the type, a tab and the 12 letters of the key, so this overwrites the tab
  // before the value and the line no longer splits into its parts.
  damaged[damaged.find("b\tsoundEnabled\tfalse") + 14] = '?';
  writeFile(storePath(), damaged);
  UserDefault* store = reopen();
  // One of the 52 entries is lost. There is no previous save in this folder to take it from, so
  // the key is simply absent.
  EXPECT_EQ(store->entries().size(), 51u);
  EXPECT_FALSE(store->hasKey("soundEnabled"));
  EXPECT_EQ(store->getIntegerForKey("kgjoewgh3g3hwhb"), 2345);
  ASSERT_TRUE(store->flush());
  ASSERT_TRUE(engine::decodeStore(readFile(storePath()), entries, error)) << error;
  EXPECT_EQ(readFile(storePath()).substr(0, 17), "gearfall-store 2\n") << "written in the new form";
}

TEST_F(UserDefaultTest, AnUnwritableFolderMakesFlushFailWithoutLosingTheValues) {
  const std::string blocker = (fs::path(_dir) / "a-file").string();
  writeFile(blocker, "this is a file, not a folder");
  UserDefault::destroyInstance();
  // A path that runs through a regular file cannot be created whatever the user's rights, so the
  // failure does not depend on who runs the test.
  UserDefault::setStorageDirectory((fs::path(blocker) / "profile").string());
  UserDefault* store = UserDefault::getInstance();
  store->setIntegerForKey("bg72480pgv2pu2gh", 4);
  EXPECT_FALSE(store->flush());
  EXPECT_TRUE(logMentions("flush failed"));
  EXPECT_EQ(store->getIntegerForKey("bg72480pgv2pu2gh"), 4);
  // The failed flush must not mark the value as saved, or this call would find nothing to do and
  // report success.
  EXPECT_FALSE(store->flush()) << "a failed flush is retried";
}

}  // namespace
