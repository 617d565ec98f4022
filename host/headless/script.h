// Scripts for the headless host: one step a line, '#' comments, coordinates in screen pixels
// (x from the left, y from the bottom).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

struct Step {
  enum class Kind {
    Move,        // x, y
    ButtonDown,  // button (machine::BUTTON_LEFT or BUTTON_RIGHT)
    ButtonUp,
    KeyDown,  // key: 0 op, 1 jar0, 2 jar1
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

// Parses a whole script. click and drag expand into their moves and button steps.
// Throws ScriptError naming the line of the first bad step.
std::vector<Step> parse_script(std::string_view text);

// Milliseconds of machine time after every step, so each is seen by at least one poll.
inline constexpr uint32_t STEP_GAP_MS = 20;

}  // namespace headless
