// The replay text format: what a hand-written file means, that what the writer writes reads back
// exactly, and that every broken file is refused at the line that is wrong.

#include "engine/platform/replay/ReplayFormat.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using Type = InputEvent::Type;

namespace {

const std::string kHead = "gearfall-replay 1\nseed 7\nwindow 1024x600\n";

// The position is in engine coordinates, y up from the bottom, not as the file writes it. Fields a
// touch does not use keep their defaults, and the parser has to leave them so too, because
// expectSameEvents compares every field set by these helpers.
InputEvent touch(Type type, int id, float x, float y) {
  InputEvent event;
  event.type = type;
  event.touchId = id;
  event.location = Vec2(x, y);
  return event;
}

InputEvent key(Type type, int code) {
  InputEvent event;
  event.type = type;
  event.keyCode = code;
  return event;
}

InputEvent bare(Type type) {
  InputEvent event;
  event.type = type;
  return event;
}

// The new size also changes how later touches are read: their y is flipped with this height.
InputEvent resized(float width, float height) {
  InputEvent event = bare(Type::Resized);
  event.size = Size(width, height);
  return event;
}

// Field by field, floats compared exactly: a replay must hand the run the very numbers it had.
void expectSameEvents(const std::vector<ReplayEvent>& actual, const std::vector<ReplayEvent>& expected) {
  // Stops this helper when the counts differ, so the loop cannot index past the shorter list. The
  // calling test still goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    const InputEvent& a = actual[i].event;
    const InputEvent& e = expected[i].event;
    EXPECT_EQ(actual[i].frame, expected[i].frame);
    EXPECT_EQ(a.type, e.type);
    EXPECT_EQ(a.touchId, e.touchId);
    EXPECT_EQ(a.keyCode, e.keyCode);
    EXPECT_EQ(a.location.x, e.location.x);
    EXPECT_EQ(a.location.y, e.location.y);
    EXPECT_EQ(a.size.width, e.size.width);
    EXPECT_EQ(a.size.height, e.size.height);
  }
}

// Besides the events, the text mixes in what an editor may leave behind: a Windows line end, a
// comment, a blank line, a tab and doubled spaces between fields, and a comment after the end
// line.
TEST(ReplayFormat, AHandWrittenFileMeansWhatTheReadmeSays) {
  // Positions count from the top left of the frame; the engine's y runs up from the bottom, so
  // y 20 on a 600-pixel frame is 580 up, and after the resize to 400 high it is 380 up.
  const std::string text =
      "gearfall-replay 1\r\n"
      "# a comment, then a blank line\n"
      "\n"
      "seed -42\n"
      "window 1024x600\n"
      "0 touch-began 0 100 20\n"
      "0\ttouch-moved  0 110.5 20.25\n"
      "3 key-down 2\n"
      "3 key-up 2\n"
      "4 back\n"
      "5 background\n"
      "6 foreground\n"
      "7 resize 800x400\n"
      "7 touch-ended 0 -3 20\n"
      "9 touch-cancelled 5 0 0\n"
      "end 10\n"
      "# comments may follow the end\n";
  ReplayParseResult parsed = parseReplay(text);
  ASSERT_TRUE(parsed.ok()) << parsed.describe("text");
  // A seed may be negative.
  EXPECT_EQ(parsed.replay.seed, -42);
  EXPECT_EQ(parsed.replay.width, 1024);
  EXPECT_EQ(parsed.replay.height, 600);
  // The end counts frames, so it lies past the last event: frames 0 to 9 make 10.
  EXPECT_EQ(parsed.replay.endFrame, 10);
  // Each y is the current height minus the written one: 600 - 20 = 580 and 600 - 20.25 = 579.75,
  // then after the resize 400 - 20 = 380 and 400 - 0 = 400. The x of -3 stays as it is, since a
  // finger may leave the frame.
  expectSameEvents(parsed.replay.events, {
                                             {0, touch(Type::TouchBegan, 0, 100, 580)},
                                             {0, touch(Type::TouchMoved, 0, 110.5f, 579.75f)},
                                             {3, key(Type::KeyDown, 2)},
                                             {3, key(Type::KeyUp, 2)},
                                             {4, bare(Type::BackKey)},
                                             {5, bare(Type::WillEnterBackground)},
                                             {6, bare(Type::DidEnterForeground)},
                                             {7, resized(800, 400)},
                                             {7, touch(Type::TouchEnded, 0, -3, 380)},
                                             {9, touch(Type::TouchCancelled, 5, 0, 400)},
                                         });
}

// The y is flipped on writing and flipped back on reading, so the text needs enough digits for
// both steps together to return the very same float. The resize in the middle checks that writer
// and parser change height at the same event.
TEST(ReplayFormat, WhatTheWriterWritesReadsBackExactly) {
  // Fractions that are not short in decimal (0.1f, a third) and positions off the frame.
  const std::vector<ReplayEvent> events = {
      {0, touch(Type::TouchBegan, 0, 0.1f, 599.9f)},
      {0, touch(Type::TouchMoved, 0, 1.0f / 3.0f, 2.0f / 3.0f)},
      {2, key(Type::KeyDown, 3)},
      {2, key(Type::KeyUp, 3)},
      {5, touch(Type::TouchBegan, 2, 1023.999f, 0.0001f)},
      {6, resized(1920, 1080)},
      {6, touch(Type::TouchMoved, 2, -15.75f, 1100.5f)},
      {8, touch(Type::TouchCancelled, 2, 7, 7)},
      {8, bare(Type::BackKey)},
      {9, bare(Type::WillEnterBackground)},
      {9, bare(Type::DidEnterForeground)},
      {11, touch(Type::TouchEnded, 0, 512, 300)},
  };
  std::ostringstream text;
  // Takes the starting size because it has to flip y before any resize is seen. After the resize
  // to 1080 high, the last touch at y 300 is written as 1080 - 300 = 780.
  ReplayWriter writer(text, 123456789, 1024, 600);
  // The list is in frame order, as the parser demands. Each pass makes three writes but only the
  // first may leave a line: 36 writes, 12 events read back.
  for (const ReplayEvent& replayed : events) {
    writer.write(replayed.frame, replayed.event);
    // The platform's own events never go into a replay.
    writer.write(replayed.frame, bare(Type::Quit));
    writer.write(replayed.frame, bare(Type::RenderDeviceReset));
  }
  // Writes the closing line, without which the parser takes the file for a cut one. 12 is the
  // smallest count that still covers the event at frame 11.
  writer.finish(12);

  ReplayParseResult parsed = parseReplay(text.str());
  ASSERT_TRUE(parsed.ok()) << parsed.describe("written") << "\n" << text.str();
  EXPECT_EQ(parsed.replay.seed, 123456789);
  EXPECT_EQ(parsed.replay.width, 1024);
  EXPECT_EQ(parsed.replay.height, 600);
  EXPECT_EQ(parsed.replay.endFrame, 12);
  expectSameEvents(parsed.replay.events, events);
  // Whole pixels stay whole: the file is meant to be read and edited.
  EXPECT_NE(text.str().find("\n11 touch-ended 0 512 780\nend 12\n"), std::string::npos) << text.str();
}

TEST(ReplayFormat, RefusesABrokenFileAtTheLineThatIsWrong) {
  // Each case breaks one thing and gives the line to be blamed, counted from 1, with a piece of
  // the message, so the rest of the wording can change freely.
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* complaint;  // a part of the message
  };
  const Case cases[] = {
      {"empty file", "", 1, "empty"},
      {"not a replay", "hello\n", 1, "first line must be 'gearfall-replay 1'"},
      {"wrong version", "gearfall-replay 2\nseed 7\nwindow 1024x600\nend 1\n", 1, "version '2'"},
      {"cut inside the first line", "gearfall-rep", 1, "cut short"},
      {"cut mid-line", kHead + "3 touch-began 0 10 2", 4, "cut short"},
      {"cut at a line's end", kHead + "3 touch-began 0 10 20\n", 5, "ends before its 'end FRAMES' line"},
      {"cut before the window", "gearfall-replay 1\nseed 7\n", 3, "ends before its 'window"},
      {"no seed", "gearfall-replay 1\nwindow 1024x600\nend 1\n", 2, "expected 'seed N'"},
      {"seed not a number", "gearfall-replay 1\nseed seven\nwindow 1024x600\nend 1\n", 2, "expected 'seed N'"},
      {"window of no size", "gearfall-replay 1\nseed 7\nwindow 0x600\nend 1\n", 3, "expected 'window"},
      {"out of frame order", kHead + "30 touch-began 0 1 1\n12 touch-ended 0 1 1\nend 40\n", 5,
       "frame 12 comes after frame 30"},
      {"unknown event", kHead + "3 touch-begun 0 1 1\nend 4\n", 4, "unknown event 'touch-begun'"},
      {"event without a name", kHead + "3\nend 4\n", 4, "names no event"},
      {"frame not a number", kHead + "3x back\nend 4\n", 4, "'3x' is not a frame number"},
      {"negative frame", kHead + "-1 back\nend 4\n", 4, "'-1' is not a frame number"},
      {"position nan", kHead + "3 touch-began 0 nan 1\nend 4\n", 4, "bad position 'nan'"},
      {"position inf", kHead + "3 touch-began 0 1 inf\nend 4\n", 4, "bad position 'inf'"},
      {"position 1e39", kHead + "3 touch-moved 0 1e39 1\nend 4\n", 4, "bad position '1e39'"},
      {"position with a unit", kHead + "3 touch-moved 0 12px 1\nend 4\n", 4, "bad position '12px'"},
      {"negative finger", kHead + "3 touch-began -1 1 1\nend 4\n", 4, "bad finger id '-1'"},
      {"touch without y", kHead + "3 touch-began 0 1\nend 4\n", 4, "wants a finger id, x and y"},
      {"key code not a number", kHead + "3 key-down one\nend 4\n", 4, "bad key code 'one'"},
      {"key without a code", kHead + "3 key-up\nend 4\n", 4, "wants a key code"},
      {"back with an argument", kHead + "3 back 1\nend 4\n", 4, "takes nothing more"},
      {"resize without a height", kHead + "3 resize 800x\nend 4\n", 4, "bad size '800x'"},
      {"end before an event", kHead + "3 back\nend 3\n", 5, "leaves out the event at frame 3"},
      {"end of nothing", kHead + "end 0\n", 4, "expected 'end FRAMES'"},
      {"lines after the end", kHead + "end 4\n5 back\n", 5, "nothing but comments may follow"},
      {"an enormous frame", kHead + "99999999999999999999 back\nend 4\n", 4, "is not a frame number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplayParseResult parsed = parseReplay(c.text);
    EXPECT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.errorLine, c.line) << parsed.error;
    EXPECT_NE(parsed.error.find(c.complaint), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.describe("run.replay").rfind("run.replay line " + std::to_string(c.line) + ": ", 0), 0u);
  }
}

TEST(ReplayFormat, AFileThatCannotBeReadSaysSoWithoutALine) {
  ReplayParseResult parsed = readReplayFile("/nonexistent/run.replay");
  EXPECT_FALSE(parsed.ok());
  // Lines count from 1, so 0 marks an error that belongs to no line, and describe then leaves the
  // "line N" part out.
  EXPECT_EQ(parsed.errorLine, 0);
  EXPECT_EQ(parsed.describe("run.replay").rfind("run.replay: cannot read it", 0), 0u) << parsed.error;
}

}  // namespace
