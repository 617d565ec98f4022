// Scripts for the headless host: one step a line, '#' comments, coordinates in screen pixels
// (x from the left, y from the bottom).
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host.h"

namespace headless {

// The keys a script holds and releases, by name; a step's key is its place here.
struct ScriptKey {
  std::string_view name;
  machine::HeldKey held;
};
inline constexpr ScriptKey SCRIPT_KEYS[] = {
    {"op", machine::OP_KEY}, {"jar0", machine::JAR0_KEY}, {"jar1", machine::JAR1_KEY}};

// The escapes of typed text: a backslash and a letter for a console byte that does not print
// (or for the backslash itself).
struct TypedEscape {
  char letter;
  uint8_t byte;
};
inline constexpr TypedEscape TYPED_ESCAPES[] = {
    {'e', 27},
    {'r', 13},
    {'b', 8},
    {'d', 127},
    {'\\', '\\'},
    // The 0 that leads the second byte of a key with no character of its own.
    {'0', 0},
};

struct Step {
  enum class Kind {
    Move,        // x, y
    ButtonDown,  // button (machine::BUTTON_LEFT or BUTTON_RIGHT)
    ButtonUp,
    KeyDown,  // key: its place in SCRIPT_KEYS
    KeyUp,
    Type,        // text: console characters, escapes already decoded
    Wait,        // milliseconds
    Snapshot,    // text: file name
    SetPrinter,  // ready: 1 or 0
  };
  Kind kind = Kind::Wait;
  int16_t x = 0;
  int16_t y = 0;
  uint8_t button = 0;
  uint8_t key = 0;
  uint32_t milliseconds = 0;
  bool ready = true;
  std::string text;
  int line = 0;  // the script line it came from
};

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

// The script itself could not be read (an input error, not a bad line).
class ScriptUnreadable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longest line a script may have; a longer one (or a file with no line ends at all) is
// refused rather than read into memory whole.
inline constexpr std::size_t MAX_LINE_CHARS = 4096;

// Parses one line (numbered from 1) and appends its steps. click and drag expand into their
// moves and button steps. Throws ScriptError naming the line when it is bad.
void parse_script_line(int line_number, std::string_view line, std::vector<Step>& steps);

// Parses a whole script held in memory. Throws ScriptError naming the line of the first bad
// step.
std::vector<Step> parse_script(std::string_view text);

// Reads a script a line at a time, as the run needs its steps, so memory does not grow with
// the script's length.
class ScriptReader {
 public:
  explicit ScriptReader(std::unique_ptr<std::istream> in) : in_(std::move(in)) {}
  // Appends the steps of the next line that has any; false at the end of the script.
  // Throws ScriptError for a bad or overlong line, ScriptUnreadable when reading fails.
  bool next(std::vector<Step>& steps);

 private:
  std::unique_ptr<std::istream> in_;
  int line_ = 0;
  std::vector<char> buffer_ = std::vector<char>(MAX_LINE_CHARS + 2);
};

// A word of the script as a message shows it: bytes that do not print as \xHH, and cut
// short when long, so a bad line cannot take over the terminal.
std::string shown(std::string_view word);

// Machine time every step lasts at least, whatever the program does meanwhile.
inline constexpr uint32_t STEP_GAP_MS = 20;
// How much longer a step waits for the program to read its input before the script goes on
// without it (the program may be busy in a loop that reads no input).
inline constexpr uint32_t STEP_LIMIT_MS = 2000;

}  // namespace headless
