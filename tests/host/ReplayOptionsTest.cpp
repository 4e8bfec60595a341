// A replay's seed and frame size overrule the command line, and a flag given that way is named.

#include "ReplayOptions.h"

#include <gtest/gtest.h>

namespace {

// Each row of a table is parsed as a command line, adoptReplaySettings then changes the parsed
// options in place and returns its warnings, and both are checked against one fixed replay. The
// final options must come out the same for every row, so rows differ only in their arguments and
// in the warnings they expect.
TEST(ReplayOptions, TheReplaysSeedAndFrameWinAndOverruledFlagsAreNamed) {
  engine::Replay replay;
  replay.seed = 7;
  replay.width = 1024;
  replay.height = 600;
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> warnings;  // a part of each warning expected, in order
  };
  // The last row gives --fullscreen before --seed but expects the seed's warning first, so the
  // order of warnings does not follow the order of the arguments.
  const Case cases[] = {
      {"no flags", {}, {}},
      {"the same values given", {"--seed", "7", "--window", "1024x600"}, {}},
      {"another seed", {"--seed", "9"}, {"--seed 9 is ignored: the replay was recorded with seed 7"}},
      {"another window", {"--window", "800x480"}, {"--window 800x480 is ignored: the replay was recorded in a 1024x600 frame"}},
      {"full screen", {"--fullscreen", "--seed", "8"}, {"--seed 8", "--fullscreen is ignored"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandLineResult parsed = parseCommandLine(c.args);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    CommandLineOptions options = parsed.options;
    std::vector<std::string> warnings = adoptReplaySettings(options, replay);
    EXPECT_TRUE(options.hasSeed);
    EXPECT_EQ(options.seed, 7);
    EXPECT_EQ(options.windowWidth, 1024);
    EXPECT_EQ(options.windowHeight, 600);
    EXPECT_FALSE(options.fullscreen);
    // Fatal on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(warnings.size(), c.warnings.size());
    for (size_t i = 0; i < warnings.size(); ++i) {
      EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
    }
  }
}

}  // namespace
