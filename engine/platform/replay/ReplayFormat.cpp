/*
 * Turns input events into the lines of a replay and back, with one table of event names serving
 * both directions. The writer puts out a head, then a line per event, then the end line; the
 * reader demands the same order and stops at the first error, which it keeps with its line number.
 * Both sides hold the current frame height, because touches are stored with y counted down from
 * the top while the engine counts it up. A resize changes that height for the lines after it, so
 * writer and reader must update it at the same point.
 */
#include "engine/platform/replay/ReplayFormat.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string_view>

namespace engine {

namespace {

using Type = InputEvent::Type;

// What follows an event's name on its line.
enum class Arguments { None, Touch, Key, Size };

struct EventName {
  Type type;
  const char* name;
  Arguments arguments;
};

// The writer looks rows up by type and the reader by name, so types and names must both be unique.
// A type without a row is not replayable: the writer leaves it out and isReplayable() says no.
const EventName kEventNames[] = {
    {Type::TouchBegan, "touch-began", Arguments::Touch},
    {Type::TouchMoved, "touch-moved", Arguments::Touch},
    {Type::TouchEnded, "touch-ended", Arguments::Touch},
    {Type::TouchCancelled, "touch-cancelled", Arguments::Touch},
    {Type::KeyDown, "key-down", Arguments::Key},
    {Type::KeyUp, "key-up", Arguments::Key},
    {Type::BackKey, "back", Arguments::None},
    {Type::WillEnterBackground, "background", Arguments::None},
    {Type::DidEnterForeground, "foreground", Arguments::None},
    {Type::Resized, "resize", Arguments::Size},
};

const char* const kMagic = "gearfall-replay";
constexpr int kLargestSide = 16384;  // as the program's --window accepts
// Positions may lie off the frame (a mouse dragged out of the window), but not this far off.
constexpr double kFarthest = 1e6;

// Null is an ordinary answer here: it marks a type that replays do not hold.
const EventName* findType(Type type) {
  for (const EventName& entry : kEventNames) {
    if (entry.type == type) return &entry;
  }
  return nullptr;
}

const EventName* findName(std::string_view name) {
  for (const EventName& entry : kEventNames) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

// Puts a comma before each name but the first, for the message about an unknown event.
std::string knownNames() {
  std::string names;
  for (const EventName& entry : kEventNames) names += std::string(names.empty() ? "" : ", ") + entry.name;
  return names;
}

// The shortest text that reads back as the same double.
std::string formatNumber(double value) {
  // The shortest form of a double takes at most 24 characters, so 40 are enough. to_chars() writes
  // no terminating null, which is why the string is built from the end pointer it returns.
  char text[40];
  std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ec == std::errc() ? written.ptr : text);
}

int clampedSide(float side) {
  // Negated so that NaN, which fails every comparison, gives 0 as well. The limit is applied
  // before rounding, so a huge side cannot overflow: 599.6 gives 600 and 20000 gives 16384.
  if (!(side > 0)) return 0;
  return static_cast<int>(std::lround(std::min(side, static_cast<float>(kLargestSide))));
}

// A field for an error message: short, and printable whatever the file held.
std::string quoted(std::string_view field) {
  // The cut counts bytes, and each byte outside printable ASCII becomes its own '?', so a two-byte
  // UTF-8 character shows as two.
  std::string text(field.substr(0, 40));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  }
  return "'" + text + (field.size() > 40 ? "...'" : "'");
}

// A whole decimal number within [minimum, maximum], nothing else (no sign '+', no spaces).
bool parseWhole(std::string_view text, int64_t minimum, int64_t maximum, int64_t& out) {
  int64_t value = 0;
  std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars() stops at the first character it cannot use and still reports success, so the
  // pointer check is what refuses "12x". On failure out keeps its old value.
  if (read.ec != std::errc() || read.ptr != text.data() + text.size() || value < minimum || value > maximum) {
    return false;
  }
  out = value;
  return true;
}

bool parsePosition(std::string_view text, double& out) {
  double value = 0;
  std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars() also reads "inf" and "nan". NaN would pass the distance test, since it compares
  // false, so it needs the isfinite() check.
  if (read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(value) ||
      std::fabs(value) > kFarthest) {
    return false;
  }
  out = value;
  return true;
}

// Splits at the first 'x': "1024x600" gives 1024 and 600, while "10x20x30" fails because "20x30"
// is not a whole number. The minimum is 1 for the window line and 0 for a resize. Neither output
// is set unless both sides parse.
bool parseSize(std::string_view text, int minimum, int& width, int& height) {
  size_t cross = text.find('x');
  int64_t w = 0, h = 0;
  if (cross == std::string_view::npos || !parseWhole(text.substr(0, cross), minimum, kLargestSide, w) ||
      !parseWhole(text.substr(cross + 1), minimum, kLargestSide, h)) {
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// The fields are views into the line, so they last only as long as its text. A run of blanks
// counts as one separator and no field is empty, which next() relies on when it looks at a field's
// first character.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < line.size()) {
    size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    // The last field has no blank after it; min() turns the resulting npos into the line's length.
    size_t end = std::min(line.find_first_of(" \t", start), line.size());
    fields.push_back(line.substr(start, end - start));
    at = end;
  }
  return fields;
}

// Reads the text line by line; each step either succeeds or records the error at its line.
class Reader {
 public:
  // Lines and fields are views into this text, so it must outlive the reader.
  explicit Reader(const std::string& text) : _text(text) { splitLines(); }

  ReplayParseResult read() {
    // Each step runs only if the one before it succeeded, so the first error is the one reported.
    // The result is moved out, which makes a reader good for one read().
    if (readVersion() && readSeed() && readWindow()) readBody();
    return std::move(_result);
  }

 private:
  using Fields = std::vector<std::string_view>;

  // "a\nb\n" gives two whole lines; "a\nb" also gives two, but marks the last as cut. Empty text
  // gives none.
  void splitLines() {
    size_t start = 0;
    while (start < _text.size()) {
      size_t newline = _text.find('\n', start);
      if (newline == std::string_view::npos) {
        _lines.push_back(_text.substr(start));
        _lastLineCut = true;
        break;
      }
      _lines.push_back(_text.substr(start, newline - start));
      start = newline + 1;
    }
  }

  // Returns false so that a step can record its error and give up in one statement.
  bool fail(const std::string& message) {
    _result.errorLine = _lineNumber;
    _result.error = message;
    return false;
  }

  // Line `index` (from 0) split into fields, with the check that it is whole. A trailing CR (a
  // file saved with Windows line ends) is not part of the line.
  bool takeLine(size_t index, Fields& fields) {
    // Set before the check, so that an error in this line or in its fields names the right one.
    _lineNumber = static_cast<int>(index) + 1;
    if (index + 1 == _lines.size() && _lastLineCut) {
      return fail("the line stops before its newline: the file is cut short");
    }
    std::string_view line = _lines[index];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    fields = splitFields(line);
    return true;
  }

  // The next line that is not blank or a comment ('#' first). False at the end of the text (the
  // line number is then one past the last line) or on a cut line (with the error set).
  bool next(Fields& fields) {
    while (_next < _lines.size()) {
      if (!takeLine(_next++, fields)) return false;
      if (!fields.empty() && fields[0].front() != '#') return true;
    }
    _lineNumber = static_cast<int>(_lines.size()) + 1;
    return false;
  }

  // next() returns false for two reasons. If it met a cut line, the error is already set and is
  // the more exact one, so it is kept; only a plain end of the text gets this message.
  bool endsEarly(const char* expected) {
    if (!_result.ok()) return false;
    return fail(std::string("the file ends before its '") + expected + "' line: it is cut short");
  }

  bool readVersion() {
    _lineNumber = 1;
    if (_lines.empty()) return fail("the file is empty; a replay starts with the line 'gearfall-replay 1'");
    Fields fields;
    // Taken directly and not through next(), so no blank line or comment may come before the first
    // line.
    if (!takeLine(_next++, fields)) return false;
    if (fields.size() != 2 || fields[0] != kMagic) {
      return fail("not a replay: the first line must be 'gearfall-replay 1'");
    }
    // Compared as text, so only the exact digits match: "01" is refused.
    if (fields[1] != std::to_string(Replay::kVersion)) {
      return fail("version " + quoted(fields[1]) + " is not one this program plays (it plays version " +
                  std::to_string(Replay::kVersion) + ")");
    }
    return true;
  }

  bool readSeed() {
    Fields fields;
    if (!next(fields)) return endsEarly("seed N");
    int64_t seed = 0;
    // The limits are those of long itself, so the cast below keeps the value even where long has
    // 32 bits.
    if (fields.size() != 2 || fields[0] != "seed" || !parseWhole(fields[1], LONG_MIN, LONG_MAX, seed)) {
      return fail("expected 'seed N' with a whole number N, found " + quoted(joined(fields)));
    }
    _result.replay.seed = static_cast<long>(seed);
    return true;
  }

  bool readWindow() {
    Fields fields;
    if (!next(fields)) return endsEarly("window WIDTHxHEIGHT");
    Replay& replay = _result.replay;
    if (fields.size() != 2 || fields[0] != "window" || !parseSize(fields[1], 1, replay.width, replay.height)) {
      return fail("expected 'window WIDTHxHEIGHT' (1 to 16384 pixels each), found " + quoted(joined(fields)));
    }
    // Touches are flipped against this height until a resize line replaces it.
    _height = replay.height;
    return true;
  }

  void readBody() {
    Fields fields;
    while (next(fields)) {
      if (fields[0] == "end") {
        // After a good end line, next() has to come back empty-handed. If it finds another line,
        // that is the error; if it meets a cut line, it has recorded the error itself.
        if (readEnd(fields) && next(fields)) fail("nothing but comments may follow the end line");
        return;
      }
      if (!readEvent(fields)) return;
    }
    endsEarly("end FRAMES");
  }

  bool readEvent(const Fields& fields) {
    int64_t frame = 0;
    // One below kMaxFrames, because the end line must name a larger number than any event's frame
    // and may itself be at most kMaxFrames.
    if (!parseWhole(fields[0], 0, Replay::kMaxFrames - 1, frame)) {
      return fail(quoted(fields[0]) + " is not a frame number (a whole number from 0) nor 'end'");
    }
    std::vector<ReplayEvent>& events = _result.replay.events;
    // Equal frames are fine: several events can belong to one poll, and they keep the order of
    // their lines.
    if (!events.empty() && frame < events.back().frame) {
      return fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(events.back().frame) +
                  ": events must be in frame order");
    }
    if (fields.size() < 2) return fail("frame " + std::to_string(frame) + " names no event");
    const EventName* name = findName(fields[1]);
    if (!name) return fail("unknown event " + quoted(fields[1]) + " (the events are " + knownNames() + ")");
    ReplayEvent replayed;
    replayed.frame = frame;
    replayed.event.type = name->type;
    // Drops the frame and the name, leaving what the event's kind asks for. The event joins the
    // list only once all of it has been read.
    if (!readArguments(*name, Fields(fields.begin() + 2, fields.end()), replayed.event)) return false;
    events.push_back(replayed);
    return true;
  }

  bool readArguments(const EventName& name, const Fields& arguments, InputEvent& event) {
    std::string what = std::string("'") + name.name + "'";
    switch (name.arguments) {
      case Arguments::None:
        return arguments.empty() || fail(what + " takes nothing more");
      case Arguments::Touch: {
        if (arguments.size() != 3) return fail(what + " wants a finger id, x and y");
        int64_t finger = 0;
        double x = 0, y = 0;
        if (!parseWhole(arguments[0], 0, INT_MAX, finger)) {
          return fail("bad finger id " + quoted(arguments[0]) + " (a whole number from 0)");
        }
        // Pairs each text with the variable it fills, so x and y share one check and one message.
        for (auto [text, value] : {std::pair{arguments[1], &x}, std::pair{arguments[2], &y}}) {
          if (!parsePosition(text, *value)) {
            return fail("bad position " + quoted(text) + " (pixels from the top left, at most 1000000 off)");
          }
        }
        event.touchId = static_cast<int>(finger);
        // Flips y to count up from the bottom: with a height of 600, a y of 10 becomes 590. The
        // subtraction is done in double and rounded to float once, at the end.
        event.location = Vec2(static_cast<float>(x), static_cast<float>(_height - y));
        return true;
      }
      case Arguments::Key: {
        int64_t code = 0;
        if (arguments.size() != 1) return fail(what + " wants a key code");
        if (!parseWhole(arguments[0], 0, INT_MAX, code)) {
          return fail("bad key code " + quoted(arguments[0]) + " (a whole number from 0)");
        }
        event.keyCode = static_cast<int>(code);
        return true;
      }
      case Arguments::Size: {
        int width = 0, height = 0;
        if (arguments.size() != 1) return fail(what + " wants WIDTHxHEIGHT");
        if (!parseSize(arguments[0], 0, width, height)) {
          return fail("bad size " + quoted(arguments[0]) + " (WIDTHxHEIGHT, 0 to 16384 pixels each)");
        }
        event.size = Size(static_cast<float>(width), static_cast<float>(height));
        // Touches on later lines are measured from the top of the resized frame, just as
        // ReplayWriter::write() puts them out.
        _height = height;
        return true;
      }
    }
    return fail(what + " cannot be read");
  }

  bool readEnd(const Fields& fields) {
    int64_t frames = 0;
    if (fields.size() != 2 || !parseWhole(fields[1], 1, Replay::kMaxFrames, frames)) {
      return fail("expected 'end FRAMES' with the whole number of frames the run lasted, at least 1");
    }
    const std::vector<ReplayEvent>& events = _result.replay.events;
    // Frames do not decrease, so the last event has the highest one and checking it covers them
    // all. With "end 300" an event at 299 passes and one at 300 is refused.
    if (!events.empty() && events.back().frame >= frames) {
      return fail("end " + std::to_string(frames) + " leaves out the event at frame " +
                  std::to_string(events.back().frame) + " (a run of N frames has frames 0 to N-1)");
    }
    _result.replay.endFrame = frames;
    return true;
  }

  static std::string joined(const Fields& fields) {
    std::string text;
    for (std::string_view field : fields) text += (text.empty() ? "" : " ") + std::string(field);
    return text;
  }

  std::string_view _text;
  std::vector<std::string_view> _lines;
  bool _lastLineCut = false;
  size_t _next = 0;     // the next line to read, from 0
  int _lineNumber = 0;  // the line last read, from 1
  double _height = 0;   // the frame's height at the line being read
  ReplayParseResult _result;
};

}  // namespace

bool isReplayable(InputEvent::Type type) { return findType(type) != nullptr; }

ReplayWriter::ReplayWriter(std::ostream& out, long seed, int width, int height) : _out(out), _height(height) {
  // These three lines must stay in this order, since the reader asks for version, seed and window
  // in turn.
  _out << kMagic << ' ' << Replay::kVersion << '\n'
       << "seed " << seed << '\n'
       << "window " << width << 'x' << height << '\n';
}

// Positions are written in double, where height - y is exact for the float positions a platform
// reports (whole pixels or fractions of them), so the reader's height - (height - y) gives back the
// very float the run had.
void ReplayWriter::write(int64_t frame, const InputEvent& event) {
  const EventName* name = findType(event.type);
  // Leaves before anything is written, so an event that is skipped puts no partial line in the
  // replay.
  if (!name) return;
  _out << frame << ' ' << name->name;
  switch (name->arguments) {
    case Arguments::None:
      break;
    case Arguments::Touch:
      _out << ' ' << event.touchId << ' ' << formatNumber(event.location.x) << ' '
           << formatNumber(_height - static_cast<double>(event.location.y));
      break;
    case Arguments::Key:
      _out << ' ' << event.keyCode;
      break;
    case Arguments::Size: {
      int width = clampedSide(event.size.width), height = clampedSide(event.size.height);
      _out << ' ' << width << 'x' << height;
      // Keeps the clamped whole number that went into the file, not the event's own size, so that
      // the reader flips later touches with the same height.
      _height = height;
      break;
    }
  }
  _out << '\n';
}

void ReplayWriter::finish(int64_t frames) { _out << "end " << frames << '\n'; }

std::string ReplayParseResult::describe(const std::string& label) const {
  if (errorLine == 0) return label + ": " + error;
  return label + " line " + std::to_string(errorLine) + ": " + error;
}

ReplayParseResult parseReplay(const std::string& text) { return Reader(text).read(); }

ReplayParseResult readReplayFile(const std::string& path) {
  // Binary mode gives the reader the same bytes on every platform; it deals with a CR before the
  // newline itself.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    ReplayParseResult result;
    // errorLine stays 0, so describe() names no line.
    result.error = std::string("cannot read it: ") + std::strerror(errno);
    return result;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return parseReplay(text);
}

}  // namespace engine
