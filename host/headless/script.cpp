// Script parsing: one step a line, words separated by spaces, '#' to the end of a line a
// comment (except in typed text, which runs to the end of its line).
#include "host/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/host.h"

namespace headless {
namespace {

// At 86,400,000 the limit fits a uint32_t, so the cast that fills Step::milliseconds loses
// nothing.
constexpr long MAX_WAIT_MS = 24L * 60 * 60 * 1000;  // a day of machine time
// A drag becomes its moves plus three more steps, so one line can add at most 10,003 steps to the
// caller's list.
constexpr long MAX_DRAG_MOVES = 10'000;
constexpr int DEFAULT_DRAG_MOVES = 8;
// The limit is tested before each byte is added, so an escape begun at 39 characters still goes in
// whole and makes 43 before the dots.
constexpr std::size_t MAX_SHOWN_CHARS = 40;

// The words are views into the line, so the line's storage must outlive them. Runs of blanks count
// as one separator, so no word is ever empty.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of the line leave start at the end with nothing after it, which is not a
    // word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Word 0 is the step's name and its arguments count from 1. There must be at least one word, and
// the readers below index without a check, so expect_words has to come before them.
class LineParser {
 public:
  LineParser(int line, std::vector<std::string_view> words)
      : line_(line), words_(std::move(words)) {}

  [[noreturn]] void fail(const std::string& message) const { throw ScriptError(line_, message); }

  void expect_words(std::size_t min_args, std::size_t max_args, const char* usage) const {
    const std::size_t args = words_.size() - 1;
    if (args < min_args || args > max_args) {
      fail("'" + shown(words_[0]) + "' " + (args < min_args ? "needs " : "takes only ") + usage);
    }
  }

  // The whole word must be used up, so "12x" is refused, and so is "+5", since from_chars takes no
  // plus sign. A value too big for long also ends in the "not a number" message; the range is
  // tested only after that.
  long number(std::size_t index, const char* what, long low, long high) const {
    const std::string_view word = words_[index];
    long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size()) {
      fail(std::string(what) + " '" + shown(word) + "' is not a number");
    }
    if (value < low || value > high) {
      fail(std::string(what) + " " + shown(word) + " is outside " + std::to_string(low) + ".." +
           std::to_string(high));
    }
    return value;
  }

  int16_t x(std::size_t index) const {
    return static_cast<int16_t>(number(index, "x", 0, machine::SCREEN_WIDTH - 1));
  }
  int16_t y(std::size_t index) const {
    return static_cast<int16_t>(number(index, "y", 0, machine::SCREEN_HEIGHT - 1));
  }

  uint8_t button(std::size_t index) const {
    if (words_[index] == "left") return machine::BUTTON_LEFT;
    if (words_[index] == "right") return machine::BUTTON_RIGHT;
    fail("unknown button '" + shown(words_[index]) + "' (left or right)");
  }

  // The result is the place in SCRIPT_KEYS, so "jar0" gives 1; reordering that table changes what
  // the number means.
  uint8_t key(std::size_t index) const {
    for (std::size_t i = 0; i < std::size(SCRIPT_KEYS); ++i) {
      if (words_[index] == SCRIPT_KEYS[i].name) return static_cast<uint8_t>(i);
    }
    fail("unknown key '" + shown(words_[index]) + "' (op, jar0 or jar1)");
  }

  const std::vector<std::string_view>& words() const { return words_; }
  int line() const { return line_; }

 private:
  int line_;
  std::vector<std::string_view> words_;
};

// Turns a\r into the two bytes 97 and 13. The result may hold a zero byte from \0, so its length
// has to come from size().
std::string decode_typed_text(const LineParser& p, std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      // Bytes from 128 up are refused whether char is signed (they are below 32) or unsigned (they
      // are above 126).
      if (c < 32 || c > 126) p.fail("typed text holds a character that is not printable ASCII");
      out.push_back(c);
      continue;
    }
    // This moves on to the escape's letter; the loop's own increment then passes it.
    if (++i == text.size()) p.fail("typed text ends in a lone '\\'");
    const auto escape = std::find_if(std::begin(TYPED_ESCAPES), std::end(TYPED_ESCAPES),
                                     [&](const TypedEscape& e) { return e.letter == text[i]; });
    if (escape == std::end(TYPED_ESCAPES)) {
      p.fail("unknown escape '\\" + shown(text.substr(i, 1)) + "' in typed text");
    }
    out.push_back(static_cast<char>(escape->byte));
  }
  return out;
}

Step step_of(Step::Kind kind, int line) {
  Step s;
  s.kind = kind;
  s.line = line;
  return s;
}

Step move_step(int line, int16_t x, int16_t y) {
  Step s = step_of(Step::Kind::Move, line);
  s.x = x;
  s.y = y;
  return s;
}

Step button_step(int line, bool down, uint8_t button) {
  Step s = step_of(down ? Step::Kind::ButtonDown : Step::Kind::ButtonUp, line);
  s.button = button;
  return s;
}

}  // namespace

// Every branch reads and checks its arguments before its first push_back, so a line that is
// refused leaves steps as it was.
void parse_script_line(int line_number, std::string_view line, std::vector<Step>& steps) {
  // With no '#', find gives npos and substr keeps the whole line. A '#' inside a word cuts it too.
  const std::string_view first_words = line.substr(0, line.find('#'));
  std::vector<std::string_view> words = split_words(first_words);
  if (words.empty()) return;

  // This comes before the general steps because it needs the uncut line: the words have already
  // lost everything from '#'.
  if (words[0] == "type") {
    // The text is the rest of the line after one space, '#' and all.
    std::string_view rest = line.substr(line.find("type") + 4);
    // Catches a bare "type", and also "type#x", whose first word is still "type" once the comment
    // is cut.
    if (rest.empty() || (rest[0] != ' ' && rest[0] != '\t')) {
      throw ScriptError(line_number, "'type' needs the text to type");
    }
    // Only one blank goes, so further blanks, leading or trailing, are typed.
    rest.remove_prefix(1);
    const LineParser p(line_number, words);
    if (rest.empty()) p.fail("'type' needs the text to type");
    Step s = step_of(Step::Kind::Type, line_number);
    s.text = decode_typed_text(p, rest);
    steps.push_back(std::move(s));
    return;
  }

  const LineParser p(line_number, std::move(words));
  const std::string_view word = p.words()[0];
  if (word == "move") {
    p.expect_words(2, 2, "X and Y");
    steps.push_back(move_step(line_number, p.x(1), p.y(2)));
  } else if (word == "down" || word == "up") {
    p.expect_words(1, 1, "a button: left or right");
    steps.push_back(button_step(line_number, word == "down", p.button(1)));
  } else if (word == "click") {
    p.expect_words(2, 2, "X and Y");
    steps.push_back(move_step(line_number, p.x(1), p.y(2)));
    steps.push_back(button_step(line_number, true, machine::BUTTON_LEFT));
    steps.push_back(button_step(line_number, false, machine::BUTTON_LEFT));
  } else if (word == "drag") {
    p.expect_words(4, 5, "X1 Y1 X2 Y2 and at most a number of moves");
    // x1 to y2 are words 1 to 4; a sixth word, when there is one, is the number of moves.
    const int16_t x1 = p.x(1), y1 = p.y(2), x2 = p.x(3), y2 = p.y(4);
    const long moves =
        p.words().size() == 6 ? p.number(5, "moves", 1, MAX_DRAG_MOVES) : DEFAULT_DRAG_MOVES;
    steps.push_back(move_step(line_number, x1, y1));
    steps.push_back(button_step(line_number, true, machine::BUTTON_LEFT));
    // Counting starts at 1 because the pointer is already at the start, and t is exactly 1 on the
    // last move, so it ends on X2 Y2. From 0 0 to 10 4 in 4 moves gives 3 1, 5 2, 8 3 and 10 4, as
    // lround takes halves away from zero.
    for (long k = 1; k <= moves; ++k) {
      const double t = static_cast<double>(k) / static_cast<double>(moves);
      steps.push_back(move_step(line_number, static_cast<int16_t>(std::lround(x1 + (x2 - x1) * t)),
                                static_cast<int16_t>(std::lround(y1 + (y2 - y1) * t))));
    }
    steps.push_back(button_step(line_number, false, machine::BUTTON_LEFT));
  } else if (word == "keydown" || word == "keyup") {
    p.expect_words(1, 1, "a key: op, jar0 or jar1");
    Step s = step_of(word == "keydown" ? Step::Kind::KeyDown : Step::Kind::KeyUp, line_number);
    s.key = p.key(1);
    steps.push_back(s);
  } else if (word == "wait") {
    p.expect_words(1, 1, "a number of milliseconds");
    Step s = step_of(Step::Kind::Wait, line_number);
    s.milliseconds = static_cast<uint32_t>(p.number(1, "milliseconds", 0, MAX_WAIT_MS));
    steps.push_back(s);
  } else if (word == "snapshot") {
    p.expect_words(1, 1, "one file name ending in .png");
    const std::string_view name = p.words()[1];
    // The size test refuses a bare ".png" and keeps the subtraction from wrapping on shorter
    // names.
    if (name.size() <= 4 || name.substr(name.size() - 4) != ".png") {
      p.fail("snapshot file '" + shown(name) + "' does not end in .png");
    }
    Step s = step_of(Step::Kind::Snapshot, line_number);
    s.text = std::string(name);
    steps.push_back(std::move(s));
  } else if (word == "set-printer") {
    p.expect_words(1, 1, "ready or off");
    if (p.words()[1] != "ready" && p.words()[1] != "off") {
      p.fail("unknown printer state '" + shown(p.words()[1]) + "' (ready or off)");
    }
    Step s = step_of(Step::Kind::SetPrinter, line_number);
    s.ready = p.words()[1] == "ready";
    steps.push_back(s);
  } else {
    p.fail("unknown step '" + shown(word) + "'");
  }
}

ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

// Blank and comment lines are counted too, so the numbers match an editor's. The last line needs
// no line end, and a final one adds no extra line.
std::vector<Step> parse_script(std::string_view text) {
  std::vector<Step> steps;
  int line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Without this, a file with CRLF line ends would have its typed text refused for the '\r'.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    parse_script_line(line_number, line, steps);
  }
  return steps;
}

// Loops past lines that give no steps, so true means at least one was appended. A null stream, or
// one that has already failed, counts as the end.
bool ScriptReader::next(std::vector<Step>& steps) {
  for (;;) {
    if (!in_ || !*in_) return false;
    in_->getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (in_->bad()) throw ScriptUnreadable("cannot read the script");
    const auto count = static_cast<std::size_t>(in_->gcount());
    // A blank line has a count of 1 for its line end, so only the true end of the file gives 0
    // here.
    if (count == 0 && in_->eof()) return false;
    ++line_;
    // A line that fills the buffer before its end fails without reaching the end of the file;
    // otherwise the count holds the line end, unless the file ended first.
    const bool too_long = in_->fail() && !in_->eof();
    // "wait 5" with its line end counts 7 and keeps 6; ended by the file instead, it counts 6 and
    // keeps them all.
    std::string_view line(buffer_.data(), in_->eof() || too_long ? count : count - 1);
    if (too_long || line.size() > MAX_LINE_CHARS) {
      throw ScriptError(line_, "longer than " + std::to_string(MAX_LINE_CHARS) + " characters");
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t before = steps.size();
    parse_script_line(line_, line, steps);
    if (steps.size() > before) return true;
  }
}

std::string shown(std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (out.size() >= MAX_SHOWN_CHARS) {
      out += "...";
      break;
    }
    // Through a signed char, byte 0xE9 would be widened as a negative number and would not fit the
    // four characters that hex has room for.
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= 32 && c < 127) {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace headless
