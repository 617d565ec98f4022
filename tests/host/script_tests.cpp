// Script parsing: every step word, the expansions of click and drag, typed-text escapes, and
// errors that name the line.
#include <gtest/gtest.h>

#include <string>

#include "host/headless/script.h"
#include "machine/host.h"

namespace {

using headless::parse_script;
using headless::ScriptError;
using headless::Step;
using Kind = headless::Step::Kind;

// Runs short scripts through parse_script and checks the steps that come back, or the ScriptError
// thrown for a bad line. The parser turns text into a flat list of steps, each carrying its kind,
// its values and the number of the line it came from. Compound words such as click and drag appear
// only as the moves and button steps they expand to. Most tests are tables of a line and its
// expected outcome, so a new case is usually one more row.
TEST(Script, EachStepWord) {
  const std::vector<Step> steps = parse_script(
      "# a comment line\n"
      "\n"
      "move 10 20\n"
      "down left\n"
      "up right   # trailing comment\n"
      "keydown op\n"
      "keyup jar1\n"
      "keydown jar0\n"
      "wait 250\n"
      "snapshot pictures/out.png\n"
      "set-printer off\n"
      "set-printer ready\n"
      "  move 319 249\r\n");
  // Thirteen lines less the comment and the blank one. Asserted, because the checks below index up
  // to steps[10].
  ASSERT_EQ(steps.size(), 11u);
  EXPECT_EQ(steps[0].kind, Kind::Move);
  EXPECT_EQ(steps[0].x, 10);
  EXPECT_EQ(steps[0].y, 20);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[1].kind, Kind::ButtonDown);
  EXPECT_EQ(steps[1].button, machine::BUTTON_LEFT);
  EXPECT_EQ(steps[2].kind, Kind::ButtonUp);
  EXPECT_EQ(steps[2].button, machine::BUTTON_RIGHT);
  EXPECT_EQ(steps[3].kind, Kind::KeyDown);
  // Keys are numbered op 0, jar0 1 and jar1 2.
  EXPECT_EQ(steps[3].key, 0);
  EXPECT_EQ(steps[4].kind, Kind::KeyUp);
  EXPECT_EQ(steps[4].key, 2);
  EXPECT_EQ(steps[5].key, 1);
  EXPECT_EQ(steps[6].kind, Kind::Wait);
  EXPECT_EQ(steps[6].milliseconds, 250u);
  EXPECT_EQ(steps[7].kind, Kind::Snapshot);
  EXPECT_EQ(steps[7].text, "pictures/out.png");
  EXPECT_EQ(steps[8].kind, Kind::SetPrinter);
  EXPECT_FALSE(steps[8].ready);
  EXPECT_TRUE(steps[9].ready);
  // The last line is indented and ends in a carriage return; neither may disturb the numbers.
  EXPECT_EQ(steps[10].x, 319);
  EXPECT_EQ(steps[10].y, 249);
  EXPECT_EQ(steps[10].line, 13);
}

TEST(Script, ClickIsMoveDownUp) {
  const std::vector<Step> steps = parse_script("click 5 6\n");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, Kind::Move);
  EXPECT_EQ(steps[0].x, 5);
  EXPECT_EQ(steps[0].y, 6);
  EXPECT_EQ(steps[1].kind, Kind::ButtonDown);
  EXPECT_EQ(steps[1].button, machine::BUTTON_LEFT);
  EXPECT_EQ(steps[2].kind, Kind::ButtonUp);
  EXPECT_EQ(steps[2].button, machine::BUTTON_LEFT);
  // Every step of an expansion carries the line of the word it came from.
  for (const Step& s : steps) EXPECT_EQ(s.line, 1);
}

TEST(Script, DragMovesEvenlyToTheSecondPoint) {
  struct Case {
    const char* line;
    std::vector<std::pair<int, int>> moves;  // after the first move and the press
  };
  // The optional last number is how many moves follow the press, 8 when left out. From 0 0 to 80
  // 40 that is 10 and 5 a move; from 100 100 to 90 130 in two moves, the halfway stop is 95 115. A
  // drag to its own starting point still makes its move.
  const Case cases[] = {
      {"drag 0 0 80 40",
       {{10, 5}, {20, 10}, {30, 15}, {40, 20}, {50, 25}, {60, 30}, {70, 35}, {80, 40}}},
      {"drag 100 100 90 130 2", {{95, 115}, {90, 130}}},
      {"drag 7 8 7 8 1", {{7, 8}}},
      {"drag 0 0 3 0 3", {{1, 0}, {2, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<Step> steps = parse_script(c.line);
    // The three extra steps are the move to the start, the press and the release, so the first row
    // gives 8 + 3 = 11.
    ASSERT_EQ(steps.size(), c.moves.size() + 3);
    EXPECT_EQ(steps[0].kind, Kind::Move);
    EXPECT_EQ(steps[1].kind, Kind::ButtonDown);
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
      // Offset by 2 to pass the first move and the press.
      EXPECT_EQ(steps[2 + i].kind, Kind::Move);
      EXPECT_EQ(steps[2 + i].x, c.moves[i].first) << i;
      EXPECT_EQ(steps[2 + i].y, c.moves[i].second) << i;
    }
    EXPECT_EQ(steps.back().kind, Kind::ButtonUp);
    EXPECT_EQ(steps.back().button, machine::BUTTON_LEFT);
  }
}

TEST(Script, TypedTextDecodesEscapesAndKeepsTheRestOfTheLine) {
  // The expected text is split into pieces because a hex escape takes in every hex digit after it:
  // "\x1b" followed directly by b would be read as one longer number. The text with zero bytes
  // needs its length, 4, since a plain C string would end at the first zero. Just one blank after
  // the word type is dropped; further blanks, trailing blanks and # belong to the text.
  const struct {
    const char* line;
    std::string text;
  } cases[] = {
      {"type hello", "hello"},
      {"type a\\eb\\rc\\bd\\de\\\\f", std::string("a\x1b"
                                                  "b\r"
                                                  "c\b"
                                                  "d\x7f"
                                                  "e\\f")},
      {"type \\0H\\0;", std::string("\0H\0;", 4)},
      {"type # not a comment", "# not a comment"},
      {"type two  spaces ", "two  spaces "},
      {"type  lead", " lead"},
      {"  type indented", "indented"},
  };
  for (const auto& c : cases) {
    const std::vector<Step> steps = parse_script(c.line);
    ASSERT_EQ(steps.size(), 1u) << c.line;
    EXPECT_EQ(steps[0].kind, Kind::Type);
    EXPECT_EQ(steps[0].text, c.text) << c.line;
  }
}

TEST(Script, BadLinesNameTheirLine) {
  // Step words are case-sensitive, and limits include both ends, so 319 passes and 320 does not. A
  // negative number is reported as out of range, while text with trailing letters, such as 4x, is
  // not a number at all.
  const struct {
    const char* line;
    std::string message;
  } cases[] = {
      {"jump 1 2", "unknown step 'jump'"},
      {"Move 1 2", "unknown step 'Move'"},
      {"move 10", "'move' needs X and Y"},
      {"move", "'move' needs X and Y"},
      {"move 1 2 3", "'move' takes only X and Y"},
      {"move 320 5", "x 320 is outside 0..319"},
      {"move -1 5", "x -1 is outside 0..319"},
      {"move 5 250", "y 250 is outside 0..249"},
      {"move ten 5", "x 'ten' is not a number"},
      {"click 5 4x", "y '4x' is not a number"},
      {"drag 1 2 3", "'drag' needs X1 Y1 X2 Y2 and at most a number of moves"},
      {"drag 1 2 3 4 0", "moves 0 is outside 1..10000"},
      {"drag 1 2 3 400", "y 400 is outside 0..249"},
      {"down middle", "unknown button 'middle' (left or right)"},
      {"up", "'up' needs a button: left or right"},
      {"keydown alt", "unknown key 'alt' (op, jar0 or jar1)"},
      {"type", "'type' needs the text to type"},
      {"type \\q", "unknown escape '\\q' in typed text"},
      {"type ends\\", "typed text ends in a lone '\\'"},
      {"type tab\there", "typed text holds a character that is not printable ASCII"},
      {"wait -5", "milliseconds -5 is outside 0..86400000"},
      {"wait soon", "milliseconds 'soon' is not a number"},
      {"snapshot out.jpg", "snapshot file 'out.jpg' does not end in .png"},
      {"snapshot", "'snapshot' needs one file name ending in .png"},
      {"set-printer maybe", "unknown printer state 'maybe' (ready or off)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Two good lines and a comment first, so the number counts every line.
    const std::string script = std::string("move 1 1\n# comment\n\n") + c.line + "\nmove 2 2\n";
    try {
      parse_script(script);
      // Reached only if parse_script returned, meaning the bad line was let through.
      ADD_FAILURE() << "accepted";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 4);
      // The text of the exception carries the line number too, in front of the message.
      EXPECT_EQ(std::string(e.what()), "line 4: " + c.message);
    }
  }
}

TEST(Script, EmptyAndCommentOnlyScriptsHaveNoSteps) {
  EXPECT_TRUE(parse_script("").empty());
  // Lines holding only blanks, and a comment after a tab, count as empty.
  EXPECT_TRUE(parse_script("# nothing\n   \n\t# still nothing\n").empty());
}

}  // namespace
