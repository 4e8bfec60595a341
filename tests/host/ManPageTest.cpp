// The manual page that is installed with the program describes every flag the program accepts,
// so a new flag cannot ship undocumented.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The first word after `prefix` on each line that starts with it, when it is a flag.
std::set<std::string> flagsAfter(const std::string& text, const std::string& prefix) {
  std::set<std::string> flags;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::istringstream words(line.substr(prefix.size()));
    std::string word;
    if (words >> word && word.rfind("--", 0) == 0) flags.insert(word);
  }
  return flags;
}

// roff writes "--profile-dir" as "\-\-profile\-dir".
std::string withoutRoffDashes(std::string text) {
  for (size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) text.erase(at, 1);
  return text;
}

TEST(ManPage, NamesExactlyTheFlagsOfTheUsageText) {
  std::ifstream file(std::string(GEARFALL_SOURCE_DIR) + "/host/desktop/linux/gearfall.6");
  ASSERT_TRUE(file) << "no manual page";
  std::stringstream page;
  page << file.rdbuf();
  const std::string plain = withoutRoffDashes(page.str());
  const std::set<std::string> usage = flagsAfter(usageText("gearfall"), "  ");
  std::set<std::string> documented = flagsAfter(plain, ".B ");
  for (const std::string& flag : flagsAfter(plain, ".BI ")) documented.insert(flag);
  EXPECT_GE(usage.size(), 10u);
  EXPECT_EQ(documented, usage);
}

}  // namespace
