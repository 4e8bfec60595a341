// The manual page that is installed with the program describes every flag the program accepts,
// so a new flag cannot ship undocumented.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> flagsIn(const std::string& text, const std::regex& pattern) {
  std::set<std::string> flags;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    flags.insert((*it)[1].str());
  }
  return flags;
}

TEST(ManPage, NamesExactlyTheFlagsOfTheUsageText) {
  std::ifstream file(std::string(GEARFALL_SOURCE_DIR) + "/host/desktop/linux/gearfall.6");
  ASSERT_TRUE(file) << "no manual page";
  std::stringstream page;
  page << file.rdbuf();
  // The page writes "--frames" as "\-\-frames" and "--profile-dir" as "\-\-profile\-dir".
  std::string plain = std::regex_replace(page.str(), std::regex(R"(\\-)"), "-");
  const std::set<std::string> usage = flagsIn(usageText("gearfall"), std::regex(R"(^  (--[a-z-]+))", std::regex::multiline));
  const std::set<std::string> documented = flagsIn(plain, std::regex(R"(^\.B[I]? (--[a-z-]+))", std::regex::multiline));
  EXPECT_GE(usage.size(), 10u);
  EXPECT_EQ(documented, usage);
}

}  // namespace
