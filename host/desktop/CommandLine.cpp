/*
 * Turns the program's arguments into a CommandLineOptions, or into one complaint for the player.
 * Two lookup tables hold the flags: one for plain switches, one for flags with a value, whose
 * readers check the text, store it and answer with an empty string or an error message.
 * parseCommandLine walks the arguments, tries the switches first, and puts the reader's answer
 * straight into result.error, so the first complaint ends the walk. Nothing is acted on here: even
 * --help and --version only set a field.
 */
#include "CommandLine.h"

#include "app/ZNAutoplay.h"

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

// A whole decimal number within [minimum, maximum], nothing else.
bool parseInteger(const std::string& text, long minimum, long maximum, long& out) {
  // strtol would skip leading blanks and accept a plus sign, so both are turned away first. A
  // minus sign passes, which lets --seed take -5; for the other flags the range check refuses it.
  // The cast is needed because isspace is undefined for a negative char.
  if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  // strtol sets errno on overflow but never clears it, so a stale value from an earlier call would
  // make a good number look bad.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // The errno test matters when the range reaches LONG_MAX: an overflowing number comes back
  // clamped to LONG_MAX and would pass the range check. The *end test refuses trailing text such
  // as "12a" and a lone "-". On failure `out` keeps its old value.
  if (errno != 0 || *end != '\0' || value < minimum || value > maximum) return false;
  out = value;
  return true;
}

// Splits at the first 'x': "1280x720" gives "1280" and "720", while "1280x720x2" leaves "720x2"
// for the height and fails. Both halves go to locals first, so a bad height does not leave a new
// width behind.
bool parseWindowSize(const std::string& text, int& width, int& height) {
  size_t cross = text.find('x');
  long w = 0, h = 0;
  const long kLargest = 16384;
  if (cross == std::string::npos || !parseInteger(text.substr(0, cross), 1, kLargest, w) ||
      !parseInteger(text.substr(cross + 1), 1, kLargest, h)) {
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

using ValueReader = std::function<std::string(const std::string& value, CommandLineOptions& options)>;

// Each flag that takes a value: how to store it, or the complaint about it.
const std::map<std::string, ValueReader>& valueFlags() {
  // Built on the first call and shared by later ones. A reader's empty string means the value was
  // accepted.
  static const std::map<std::string, ValueReader> flags = {
      {"--frames", [](const std::string& v, CommandLineOptions& o) {
         // The minimum of 1 keeps the player from entering -1, the value that means no frame
         // limit.
         return parseInteger(v, 1, LONG_MAX, o.frames) ? "" : "--frames wants a whole number of frames, at least 1, not '" + v + "'";
       }},
      {"--seed", [](const std::string& v, CommandLineOptions& o) {
         // A separate hasSeed is kept because 0, the field's initial value, is also a seed the
         // player may ask for.
         o.hasSeed = parseInteger(v, LONG_MIN, LONG_MAX, o.seed);
         return o.hasSeed ? "" : "--seed wants a whole number, not '" + v + "'";
       }},
      {"--window", [](const std::string& v, CommandLineOptions& o) {
         o.hasWindowSize = parseWindowSize(v, o.windowWidth, o.windowHeight);
         return o.hasWindowSize
                    ? ""
                    : "--window wants WIDTHxHEIGHT in pixels (1 to 16384 each), such as 1280x720, not '" + v + "'";
       }},
      {"--screenshot", [](const std::string& v, CommandLineOptions& o) {
         o.screenshotPath = v;
         return v.empty() ? "--screenshot wants a file name" : "";
       }},
      {"--profile-dir", [](const std::string& v, CommandLineOptions& o) {
         // An empty folder is refused because an empty profileDir is also the value of a flag that
         // was not given; "--profile-dir=" would otherwise be silently ignored.
         o.profileDir = v;
         return v.empty() ? "--profile-dir wants a folder" : "";
       }},
      {"--draw-every", [](const std::string& v, CommandLineOptions& o) {
         long every = 0;
         if (!parseInteger(v, 1, 1000000, every)) return "--draw-every wants a whole number of frames, 1 to 1000000, not '" + v + "'";
         // parseInteger writes a long; the limit of 1000000 makes the narrowing to int lossless.
         o.drawEvery = static_cast<int>(every);
         // Spelled as std::string() because both returns of the lambda must have the same type; a
         // bare "" would not compile beside the concatenated message.
         return std::string();
       }},
      {"--record", [](const std::string& v, CommandLineOptions& o) {
         o.recordPath = v;
         return v.empty() ? "--record wants a file name" : "";
       }},
      {"--replay", [](const std::string& v, CommandLineOptions& o) {
         o.replayPath = v;
         return v.empty() ? "--replay wants a file name" : "";
       }},
      {"--data-dir", [](const std::string& v, CommandLineOptions& o) {
         o.dataDir = v;
         return v.empty() ? "--data-dir wants a folder" : "";
       }},
      {"--autoplay-strategy", [](const std::string& v, CommandLineOptions& o) {
         o.autoplayStrategy = v;
         // ZNAutoplay decides which names exist, but the message lists them by hand, so a new
         // strategy has to be added to this text too.
         return ZNAutoplay::strategyNamed(v) ? "" : "--autoplay-strategy wants balanced, stars or base, not '" + v + "'";
       }},
      {"--stats", [](const std::string& v, CommandLineOptions& o) {
         o.statsPath = v;
         return v.empty() ? "--stats wants a file name" : "";
       }},
      {"--banner-height", [](const std::string& v, CommandLineOptions& o) {
         long height = 0;
         if (!parseInteger(v, 0, 16384, height)) return "--banner-height wants a whole number of pixels, 0 or more, not '" + v + "'";
         o.bannerHeight = static_cast<int>(height);
         return std::string();
       }},
  };
  return flags;
}

using Switch = std::function<void(CommandLineOptions& options)>;

// Flags that stand alone. Each only sets its field to true, so repeating one changes nothing and
// no switch can turn another off.
const std::map<std::string, Switch>& switches() {
  static const std::map<std::string, Switch> flags = {
      {"--headless", [](CommandLineOptions& o) { o.headless = true; }},
      {"--fullscreen", [](CommandLineOptions& o) { o.fullscreen = true; }},
      {"--mute", [](CommandLineOptions& o) { o.mute = true; }},
      {"--test-scene", [](CommandLineOptions& o) { o.testScene = true; }},
      {"--print-state", [](CommandLineOptions& o) { o.printState = true; }},
      {"--skip-tutorial", [](CommandLineOptions& o) { o.skipTutorial = true; }},
      {"--autoplay", [](CommandLineOptions& o) { o.autoplay = true; }},
      {"--verbose", [](CommandLineOptions& o) { o.verbose = true; }},
      {"--help", [](CommandLineOptions& o) { o.showHelp = true; }},
      {"--version", [](CommandLineOptions& o) { o.showVersion = true; }},
  };
  return flags;
}

}  // namespace

// With {"--frames", "120", "--mute"} the first pass consumes two arguments and the second sees
// "--mute". On an error, the options read before it stay in the result, so callers must check ok()
// before using them.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult result;
  for (size_t i = 0; i < args.size() && result.ok(); ++i) {
    std::string flag = args[i];
    std::string value;
    bool inlineValue = false;
    size_t equals = flag.find('=');
    // Only the first '=' splits, so "--record=a=b" names the file "a=b". An argument without the
    // two dashes stays whole and appears in full in the complaint.
    if (flag.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = flag.substr(equals + 1);
      flag = flag.substr(0, equals);
      inlineValue = true;
    }
    auto simple = switches().find(flag);
    if (simple != switches().end()) {
      // Tests inlineValue, not the text, so that "--mute=" is refused as well as "--mute=1".
      if (inlineValue) {
        result.error = flag + " takes no value";
      } else {
        simple->second(result.options);
      }
      continue;
    }
    auto valued = valueFlags().find(flag);
    if (valued == valueFlags().end()) {
      // "-h" is reported as an unknown flag, "level1" as an unexpected argument.
      result.error = flag.rfind("-", 0) == 0 ? "unknown flag " + flag : "unexpected argument '" + flag + "'";
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        result.error = flag + " needs a value";
        continue;
      }
      // The next argument is taken whatever it looks like, which allows "--seed -5" but also makes
      // "--screenshot --mute" name a file "--mute". The increment keeps the loop from reading the
      // value as a flag.
      value = args[++i];
    }
    result.error = valued->second(value, result.options);
  }
  return result;
}

// Written by hand, apart from the two tables: a flag added, renamed or given another range there
// must be changed here as well.
std::string usageText(const std::string& programName) {
  return "Usage: " + programName + " [flags]\n"
         "\n"
         "  --headless           draw offscreen, no window (fixed frame time)\n"
         "  --frames N           stop after N frames\n"
         "  --seed N             seed the random numbers with N instead of the time\n"
         "  --window WxH         window size in pixels (default: the last run's, else 1280x720)\n"
         "  --fullscreen         fill the screen (F11 or Alt+Enter switches while playing)\n"
         "  --screenshot FILE    save the last frame as a PNG picture\n"
         "  --profile-dir DIR    keep the player's saved data, window size and log in DIR\n"
         "  --data-dir DIR       read the pictures, fonts and sounds from DIR\n"
         "                       (also GEARFALL_DATA_DIR; default: beside the program)\n"
         "  --mute               no sound or music\n"
         "  --banner-height N    keep N pixels free at the bottom for a banner strip\n"
         "  --test-scene         show the engine's test scene instead of the game\n"
         "  --draw-every N       draw one frame in N (the game runs every frame; the last is drawn)\n"
         "  --print-state        end with a line of the run's state: frame, game, node positions\n"
         "  --record FILE        write the run's input to FILE as a replay\n"
         "  --replay FILE        play the input of the replay FILE instead of the live input\n"
         "  --skip-tutorial      mark the tutorial done in the profile: the waves start after the intro\n"
         "  --autoplay           the game plays itself, by touches on the screen and its buttons,\n"
         "                       and ends with the line of --print-state\n"
         "  --autoplay-strategy NAME  what the autoplay buys first: balanced (default), stars or base\n"
         "  --stats FILE         write the game's figures to FILE, one line per event (tab-separated)\n"
         "  --verbose            print every log line, not only warnings and errors\n"
         "  --help               show this text\n"
         "  --version            show the version\n";
}

// The std::string at the front is what makes + join text; two plain literals cannot be added.
std::string versionText() { return std::string("gearfall ") + GEARFALL_VERSION + "\n"; }
