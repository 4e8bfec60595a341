// The `gearfall` program's flags: every flag and form it accepts, and a clear complaint for
// everything it does not.

#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Returns the options for arguments that ought to parse. It uses EXPECT because googletest's
// ASSERT macros cannot be used in a function that returns a value; a test therefore runs on after
// a parse error, with the error text in its output.
CommandLineOptions parsed(const std::vector<std::string>& args) {
  CommandLineResult result = parseCommandLine(args);
  EXPECT_TRUE(result.ok()) << result.error;
  return result.options;
}

TEST(CommandLine, DefaultsOpenA1280By720WindowThatRunsUntilClosed) {
  CommandLineOptions options = parsed({});
  EXPECT_FALSE(options.headless);
  // -1 stands for "no limit". It cannot be confused with user input, because the flag itself
  // refuses anything below 1.
  EXPECT_EQ(options.frames, -1);
  // A separate marker is needed because negative seeds are valid too, so no seed value is free to
  // mean "not given".
  EXPECT_FALSE(options.hasSeed);
  EXPECT_FALSE(options.hasWindowSize);
  EXPECT_EQ(options.windowWidth, 1280);
  EXPECT_EQ(options.windowHeight, 720);
  EXPECT_FALSE(options.hasWindowSize);  // the last run's size may be used
  EXPECT_FALSE(options.fullscreen);
  EXPECT_TRUE(options.screenshotPath.empty());
  EXPECT_TRUE(options.profileDir.empty());
  EXPECT_FALSE(options.mute);
  EXPECT_FALSE(options.skipTutorial);
  EXPECT_EQ(options.bannerHeight, 0);
  EXPECT_EQ(options.drawEvery, 1);
  EXPECT_FALSE(options.printState);
  EXPECT_TRUE(options.dataDir.empty());
  EXPECT_FALSE(options.verbose);
  EXPECT_FALSE(options.autoplay);
  // The strategy has a default even while autoplay is off, so --autoplay alone is enough to start
  // with a usable one.
  EXPECT_EQ(options.autoplayStrategy, "balanced");
  EXPECT_TRUE(options.statsPath.empty());
}

TEST(CommandLine, ReadsEveryFlag) {
  // The list mixes the two forms of passing a value, "--flag value" and "--flag=value", and puts
  // switches between them to show that a switch does not swallow the next argument. Values
  // containing spaces arrive as one argument and must be kept whole. The "=" form also carries a
  // value that starts with a dash, as in --seed=-7.
  CommandLineOptions options = parsed({"--headless", "--frames", "120", "--seed=-7", "--window", "800x480",
                                       "--fullscreen", "--screenshot", "out dir/shot.png", "--profile-dir=/tmp/p",
                                       "--mute", "--banner-height", "50", "--draw-every=30", "--print-state",
                                       "--record", "run.replay", "--replay=old run.replay",
                                       "--skip-tutorial", "--data-dir", "/opt/g", "--verbose", "--autoplay",
                                       "--autoplay-strategy=stars", "--stats", "run.tsv"});
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 120);
  EXPECT_TRUE(options.hasSeed);
  EXPECT_EQ(options.seed, -7);
  EXPECT_TRUE(options.hasWindowSize);
  EXPECT_EQ(options.windowWidth, 800);
  EXPECT_EQ(options.windowHeight, 480);
  EXPECT_TRUE(options.fullscreen);
  EXPECT_EQ(options.screenshotPath, "out dir/shot.png");
  EXPECT_EQ(options.profileDir, "/tmp/p");
  EXPECT_TRUE(options.mute);
  EXPECT_EQ(options.bannerHeight, 50);
  EXPECT_EQ(options.drawEvery, 30);
  EXPECT_TRUE(options.printState);
  EXPECT_EQ(options.recordPath, "run.replay");
  EXPECT_EQ(options.replayPath, "old run.replay");
  EXPECT_TRUE(options.skipTutorial);
  EXPECT_EQ(options.dataDir, "/opt/g");
  EXPECT_TRUE(options.verbose);
  EXPECT_TRUE(options.autoplay);
  EXPECT_EQ(options.autoplayStrategy, "stars");
  EXPECT_EQ(options.statsPath, "run.tsv");
  // Help and version are parsed on their own, and either must be accepted without any other flag.
  EXPECT_TRUE(parsed({"--help"}).showHelp);
  EXPECT_TRUE(parsed({"--version"}).showVersion);
  EXPECT_EQ(parsed({"--frames", "5", "--frames", "9"}).frames, 9);  // the last one counts
}

TEST(CommandLine, RejectsWhatItDoesNotUnderstandAndSaysWhy) {
  // Only part of the message is compared, so the wording around it can change without breaking a
  // case.
  struct Case {
    std::vector<std::string> args;
    std::string complaint;  // a part of the error text
  };
  // A missing value and an empty one are different errors: "--replay" at the end "needs a value",
  // while "--record=" has a value that is empty and is told what kind is wanted. Numbers must be
  // used up to the last character, so "12x" and "2.5" fail instead of being read as 12 and 2, and
  // a number too long for the type is an error, not a wrapped value. Window sizes have an upper
  // limit as well as a lower one, which 99999x600 exceeds. Strategy names are case-sensitive.
  const Case cases[] = {
      {{"--speed"}, "unknown flag --speed"},
      {{"-h"}, "unknown flag -h"},
      {{"level1"}, "unexpected argument 'level1'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "at least 1"},
      {{"--frames", "-3"}, "at least 1"},
      {{"--frames", "12x"}, "not '12x'"},
      {{"--frames", ""}, "--frames"},
      {{"--frames", "99999999999999999999999"}, "--frames"},
      {{"--seed", "ten"}, "--seed wants a whole number"},
      {{"--window", "800"}, "WIDTHxHEIGHT"},
      {{"--window", "0x600"}, "WIDTHxHEIGHT"},
      {{"--window", "800x"}, "WIDTHxHEIGHT"},
      {{"--window", "x600"}, "WIDTHxHEIGHT"},
      {{"--window", "800x600x2"}, "WIDTHxHEIGHT"},
      {{"--window", "99999x600"}, "WIDTHxHEIGHT"},
      {{"--window", " 800x600"}, "WIDTHxHEIGHT"},
      {{"--banner-height", "-1"}, "--banner-height"},
      {{"--screenshot", ""}, "--screenshot wants a file name"},
      {{"--profile-dir="}, "--profile-dir wants a folder"},
      {{"--record="}, "--record wants a file name"},
      {{"--replay"}, "--replay needs a value"},
      {{"--data-dir", ""}, "--data-dir wants a folder"},
      {{"--mute=yes"}, "--mute takes no value"},
      {{"--draw-every", "0"}, "--draw-every wants a whole number"},
      {{"--draw-every", "2.5"}, "not '2.5'"},
      {{"--print-state=1"}, "--print-state takes no value"},
      {{"--autoplay=yes"}, "--autoplay takes no value"},
      {{"--autoplay-strategy", "greedy"}, "--autoplay-strategy wants balanced, stars or base, not 'greedy'"},
      {{"--autoplay-strategy", "Stars"}, "not 'Stars'"},
      {{"--stats="}, "--stats wants a file name"},
      {{"--headless", "--frames", "10", "extra"}, "unexpected argument 'extra'"},
  };
  for (const Case& c : cases) {
    std::string joined;
    // The brackets keep empty arguments and leading spaces visible, so {"--frames", ""} shows as
    // [--frames][].
    for (const std::string& arg : c.args) joined += "[" + arg + "]";
    // Adds the arguments to any failure reported in this pass of the loop, since the cases share
    // the same check lines.
    SCOPED_TRACE(joined);
    CommandLineResult result = parseCommandLine(c.args);
    EXPECT_FALSE(result.ok());
    // The full error text is printed on a mismatch, because find() alone would show nothing but a
    // position.
    EXPECT_NE(result.error.find(c.complaint), std::string::npos) << result.error;
  }
}

TEST(CommandLine, UsageNamesEveryFlag) {
  std::string usage = usageText("gearfall");
  // This list is kept by hand: a new flag has to be added here before the test can notice that the
  // usage text lacks it.
  for (const char* flag : {"--headless", "--frames", "--seed", "--window", "--fullscreen", "--screenshot",
                           "--profile-dir", "--mute", "--banner-height", "--draw-every", "--print-state",
                           "--record", "--replay", "--skip-tutorial", "--autoplay", "--autoplay-strategy", "--stats",
                           "--data-dir", "--verbose", "--help", "--version"}) {
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
  }
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. The trailing space requires something to separate the name from what follows it.
  EXPECT_EQ(versionText().rfind("gearfall ", 0), 0u);
}

}  // namespace
