// The command set of a 9-pin dot-matrix printer, as far as a page needs it: the commands that
// move the head or the paper and the bit-image graphics are understood; the others (type
// styles, margins, tabs) are stepped over by their lengths, and a command whose length is not
// known is taken as the ESC and its letter alone.
#include "host/printer/escp_reader.h"

namespace printer {
namespace {

constexpr uint8_t ESC = 0x1B;
constexpr uint8_t LF = 0x0A;
constexpr uint8_t FF = 0x0C;
constexpr uint8_t CR = 0x0D;

// Densities of ESC * by its mode number (0..7).
constexpr int STAR_DENSITY[8] = {60, 120, 120, 240, 80, 72, 90, 144};

// How many parameter bytes an ESC command takes before it is complete (or before its data).
int parameter_count(uint8_t command) {
  switch (command) {
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
    case '$':
    case '\\':
    case '(':
    case 'e':
    case 'f':
      return 2;
    case '*':
    case '^':
      return 3;
    case 'A':
    case '3':
    case 'J':
    case 'j':
    case '!':
    case '-':
    case 'W':
    case 'x':
    case 'k':
    case 'l':
    case 'Q':
    case 'N':
    case 'R':
    case 't':
    case 'U':
    case 'S':
    case 'p':
    case 'w':
    case 'a':
    case 'C':
    case 'I':
    case 'i':
    case 'q':
    case 's':
    case 'r':
    case 'm':
    case '/':
    case 'b':
      return 1;
    default:
      return 0;
  }
}

Event event(Event::Kind kind, int value = 0, int count = 0) {
  return Event{kind, value, count};
}

}  // namespace

Event EscpReader::feed(uint8_t byte) {
  switch (state_) {
    case State::Text:
      switch (byte) {
        case ESC:
          state_ = State::Escape;
          return {};
        case CR:
          return event(Event::Kind::CarriageReturn);
        case LF:
          return event(Event::Kind::LineFeed);
        case FF:
          return event(Event::Kind::FormFeed);
        default:
          // Other control codes (tabs, type modes, bell) leave no ink.
          if (byte < 0x20 || byte == 0x7F) return {};
          return event(Event::Kind::Character, byte);
      }

    case State::Escape:
      command_ = byte;
      parameters_wanted_ = parameter_count(byte);
      parameters_have_ = 0;
      if (parameters_wanted_ > 0) {
        state_ = State::Parameters;
        return {};
      }
      state_ = State::Text;
      switch (byte) {
        case '@':
          return event(Event::Kind::Reset);
        case '0':
          return event(Event::Kind::LineSpacing, VERTICAL_UNITS_PER_INCH / 8);
        case '1':
          return event(Event::Kind::LineSpacing, 7 * 3);
        case '2':
          return event(Event::Kind::LineSpacing, VERTICAL_UNITS_PER_INCH / 6);
        case 'B':
        case 'D':  // tab stops, up to a NUL
          state_ = State::UntilNul;
          return {};
        default:
          return {};
      }

    case State::Parameters:
      parameters_[parameters_have_++] = byte;
      if (parameters_have_ < parameters_wanted_) return {};
      state_ = State::Text;
      return parameters_complete();

    case State::Image:
      if (--remaining_ == 0) state_ = State::Text;
      return event(Event::Kind::ImageColumn, byte);

    case State::Skip:
      if (--remaining_ == 0) state_ = State::Text;
      return {};

    case State::UntilNul:
      if (byte == 0) state_ = State::Text;
      return {};
  }
  return {};
}

Event EscpReader::parameters_complete() {
  const int p0 = parameters_[0];
  const int word = parameters_[0] | (parameters_[1] << 8);
  const auto data_follows = [this](State state, long bytes) {
    if (bytes > 0) {
      state_ = state;
      remaining_ = bytes;
    }
  };
  switch (command_) {
    case 'A':
      return event(Event::Kind::LineSpacing, p0 * 3);
    case '3':
      return event(Event::Kind::LineSpacing, p0);
    case 'J':
      return event(Event::Kind::Feed, p0);
    case 'K':
    case 'L':
    case 'Y':
    case 'Z': {
      const int density = command_ == 'K' ? 60 : command_ == 'Z' ? 240 : 120;
      data_follows(State::Image, word);
      return event(Event::Kind::ImageStart, density, word);
    }
    case '*': {
      const int columns = parameters_[1] | (parameters_[2] << 8);
      if (p0 < 8) {
        data_follows(State::Image, columns);
        return event(Event::Kind::ImageStart, STAR_DENSITY[p0], columns);
      }
      // Modes for heads of more pins: three bytes a column (six for the finest), skipped.
      data_follows(State::Skip, static_cast<long>(columns) * (p0 >= 64 ? 6 : 3));
      return {};
    }
    case '^':  // nine-pin graphics, two bytes a column: skipped
      data_follows(State::Skip, 2L * (parameters_[1] | (parameters_[2] << 8)));
      return {};
    case '(':  // extended commands carry their own length
      data_follows(State::Skip, word);
      return {};
    case 'C':  // ESC C 0 n gives the form length in inches: one byte more
      if (p0 == 0) data_follows(State::Skip, 1);
      return {};
    case 'b':  // a channel's vertical tabs, up to a NUL
      state_ = State::UntilNul;
      return {};
    case '$':
      return event(Event::Kind::HeadAbsolute, word);
    case '\\':
      return event(Event::Kind::HeadRelative, static_cast<int16_t>(word));
    default:
      return {};
  }
}

}  // namespace printer
