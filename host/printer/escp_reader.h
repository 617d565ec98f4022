// Reads a dot-matrix printer's byte stream one byte at a time, as the printer's own decoder
// would: control codes, ESC commands with their parameters, and the columns of bit-image
// graphics. The page renderer draws from it and the printer sink finds its jobs with it, so
// both agree on where a command ends and picture data begins.
#pragma once

#include <cstdint>

namespace printer {

// Vertical distances are counted in 1/216 inch, the finest step the command set names.
inline constexpr int VERTICAL_UNITS_PER_INCH = 216;

struct Event {
  enum class Kind : uint8_t {
    None,            // part of a command not yet complete, or a byte that does nothing here
    Reset,           // ESC @
    LineSpacing,     // value: the spacing in 1/216 inch
    Feed,            // value: paper moved at once, in 1/216 inch (ESC J)
    ImageStart,      // value: dots per inch across; count: columns that follow
    ImageColumn,     // value: the column's eight dots, bit 7 the top pin
    HeadAbsolute,    // value: 1/60 inch from the left margin (ESC $)
    HeadRelative,    // value: signed 1/120 inch (ESC \)
    CarriageReturn,  // CR
    LineFeed,        // LF: a line down and back to the left margin
    FormFeed,        // FF: the end of the page
    Character,       // value: a character to print (the page shows pictures, not type)
  };
  Kind kind = Kind::None;
  int value = 0;
  int count = 0;
};

class EscpReader {
 public:
  Event feed(uint8_t byte);

 private:
  enum class State : uint8_t { Text, Escape, Parameters, Image, Skip, UntilNul };
  Event parameters_complete();

  State state_ = State::Text;
  uint8_t command_ = 0;
  uint8_t parameters_[3] = {};
  int parameters_wanted_ = 0;
  int parameters_have_ = 0;
  long remaining_ = 0;  // image columns, or bytes to skip
};

}  // namespace printer
