// The monkey: seeded random presses, drags, keys and waits over the whole program, the invariants
// checked after every pass, a failing run shrunk to a short script.
#include "reliability/support/monkey.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "colour/pattern_editor.h"
#include "colour/zoom.h"
#include "core/canvas.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/pointer.h"
#include "core/services.h"
#include "core/tools.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "machine/builtin_font.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"
#include "paint/area.h"
#include "platform/firmware.h"
#include "program/main_loop.h"
#include "program/program_state.h"
#include "temp_folder.h"
#include "typing/typing.h"

namespace reliability {

namespace {

// A small generator of our own, so a seed means the same actions on every standard library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}
  uint64_t next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  uint64_t state_;
};

std::string xy(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

// Edges and corners come up more often than a uniform pick would give them.
int coordinate(Rng& r, int lo, int hi) {
  switch (r.below(12)) {
    case 0:
      return lo;
    case 1:
      return hi;
    default:
      return r.between(lo, hi);
  }
}

const char* button_word(Rng& r) {
  return r.chance(25) ? "right" : "left";
}

std::string press_panel_word(Rng& r) {
  const int id = r.between(1, static_cast<int>(core::PANEL_DIRECTORY.size()) - 1);
  const core::PanelDef& p = core::PANEL_DIRECTORY[static_cast<std::size_t>(id)];
  const core::ButtonDef& b = p.buttons[r.below(p.button_count)];
  // Anywhere over the label or its marker cells.
  const int x = b.column * 8 + r.between(0, (b.width + 2) * 8 - 1);
  const int y = b.row * 10 + r.between(0, 9);
  const char* button = button_word(r);
  return "move " + xy(x, y) + "\ndown " + button + "\nup " + button + "\n";
}

std::string press_panel_area(Rng& r) {
  const char* button = button_word(r);
  const int y = coordinate(r, 0, 41);
  const int x = coordinate(r, 0, 319);
  return "move " + xy(x, y) + "\ndown " + button + "\nup " + button + "\n";
}

std::string press_palette(Rng& r) {
  const int x = core::PALETTE_X + r.between(-2, 2 * core::PALETTE_CELL + 1);
  const int y = core::PALETTE_Y + r.between(-4, 12 * core::PALETTE_CELL + 4);
  const bool op = r.chance(30);
  const char* button = button_word(r);
  std::string s = op ? "keydown op\n" : "";
  s += "move " + xy(std::min(x, 319), std::min(y, 249)) + "\ndown " + button + "\nup " + button +
       "\n";
  if (op) s += "keyup op\n";
  return s;
}

std::string canvas_drag(Rng& r) {
  const char* button = button_word(r);
  // One draw at a time: the order of a call's arguments is the compiler's to choose, and a
  // seed must mean the same actions with every compiler.
  const int start_y = coordinate(r, 42, 249);
  const int start_x = coordinate(r, 0, 287);
  std::string s = "move " + xy(start_x, start_y) + "\ndown " + button + "\n";
  const int moves = r.between(0, 10);
  for (int i = 0; i < moves; ++i) {
    // Mostly on the canvas, sometimes off it onto the bar or the panel.
    const int x = r.chance(85) ? coordinate(r, 0, 287) : coordinate(r, 0, 319);
    const int y = r.chance(85) ? coordinate(r, 42, 249) : coordinate(r, 0, 249);
    s += "move " + xy(x, y) + "\n";
    if (r.chance(20)) s += "wait " + std::to_string(r.between(1, 200)) + "\n";
    if (r.chance(5)) s += std::string(r.chance(50) ? "keydown" : "keyup") + " op\n";
  }
  s += std::string("up ") + button + "\n";
  return s;
}

std::string hold_or_let_go(Rng& r) {
  static constexpr const char* KEYS[] = {"op", "jar0", "jar1"};
  return std::string(r.chance(50) ? "keydown " : "keyup ") + KEYS[r.below(3)] + "\n";
}

// The first letters of every label, so typed keys often press something.
std::string typed(Rng& r) {
  switch (r.below(10)) {
    case 0:
      return "type \\e\n";
    case 1:
      return "type \\r\n";
    case 2:
      return "type \\b\n";
    case 3:
      return "type \\d\n";
    case 4: {
      // A key with no character: 0, then its second byte.
      static constexpr char SECONDS[] = ";<=>?@ABCDGHIKMOPQRS";
      return std::string("type \\0") + SECONDS[r.below(sizeof SECONDS - 1)] + "\n";
    }
    case 5:
      return "type " + std::string(1, static_cast<char>(r.between('1', '4'))) + "\n";
    case 6: {
      // A few printable characters at once; a backslash is written as its escape.
      std::string text;
      const int n = r.between(1, 6);
      for (int i = 0; i < n; ++i) {
        const char c = static_cast<char>(r.between(32, 126));
        text += c == '\\' ? "\\\\" : std::string(1, c);
      }
      return "type " + text + "\n";
    }
    default: {
      const int id = r.between(1, static_cast<int>(core::PANEL_DIRECTORY.size()) - 1);
      const core::PanelDef& p = core::PANEL_DIRECTORY[static_cast<std::size_t>(id)];
      char c = p.buttons[r.below(p.button_count)].label[0];
      if (c == ' ' || c == '\\') c = 'x';
      if (r.chance(50) && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      return "type " + std::string(1, c) + "\n";
    }
  }
}

std::string odd_buttons(Rng& r) {
  // Both buttons down together, let go in either order.
  const int start_y = coordinate(r, 0, 249);
  const int start_x = coordinate(r, 0, 319);
  std::string s = "move " + xy(start_x, start_y) + "\n";
  s += "down left\ndown right\n";
  s += r.chance(50) ? "up left\nup right\n" : "up right\nup left\n";
  return s;
}

Action one_action(Rng& r) {
  const int pick = r.below(100);
  if (pick < 26) return press_panel_word(r);
  if (pick < 31) return press_panel_area(r);
  if (pick < 41) return press_palette(r);
  if (pick < 66) return canvas_drag(r);
  if (pick < 72) return hold_or_let_go(r);
  if (pick < 86) return typed(r);
  if (pick < 91) return "wait " + std::to_string(r.between(0, 1500)) + "\n";
  if (pick < 97) {
    const int y = coordinate(r, 0, 249);
    const int x = coordinate(r, 0, 319);
    return "move " + xy(x, y) + "\n";
  }
  return odd_buttons(r);
}

// ---------------------------------------------------------------------------------------
// The checks.

constexpr int W = machine::SCREEN_WIDTH;
constexpr int H = machine::SCREEN_HEIGHT;
constexpr int PANEL_TOP = 41;  // the panel area is y 0..41
constexpr int BAR_LEFT = core::canvas_rect.x1 + 1;

using Screen = std::vector<uint8_t>;  // bottom row first, as the machine keeps it

Screen screen_of(const machine::Graphics& g) {
  const auto v = g.video();
  return Screen(v.begin(), v.end());
}

uint8_t at(const Screen& s, int x, int y) {
  return s[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)];
}

// The first pixel that differs inside an inclusive rectangle, as text, or empty.
std::string first_change(const Screen& a, const Screen& b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (at(a, x, y) != at(b, x, y)) {
        return "(" + xy(x, y) + ") went from " + std::to_string(at(a, x, y)) + " to " +
               std::to_string(at(b, x, y));
      }
  return {};
}

// Whether the text cell shows exactly the built-in glyph: label colour where it is set,
// panel colour everywhere else. The glyph's eight rows stand one row above the cell's foot.
bool cell_shows(const Screen& s, int column, int row, uint8_t code) {
  const machine::BuiltinGlyph& glyph = machine::builtin_glyph(code);
  for (int dy = 0; dy < machine::BUILTIN_CELL_HEIGHT; ++dy) {
    const int glyph_row = machine::BUILTIN_GLYPH_ROWS - dy;  // dy 1 is the glyph's last row
    for (int dx = 0; dx < machine::BUILTIN_CELL_WIDTH; ++dx) {
      bool set = false;
      if (glyph_row >= 0 && glyph_row < machine::BUILTIN_GLYPH_ROWS) {
        set = ((glyph[static_cast<std::size_t>(glyph_row)] >> (7 - dx)) & 1) != 0;
      }
      const uint8_t want = set ? core::LABEL_COLOUR : core::PANEL_COLOUR;
      if (at(s, column * 8 + dx, row * 10 + dy) != want) return false;
    }
  }
  return true;
}

// The panel rows must show the panel's own drawing: each cell its label's letter, a marker
// where a button's marker goes, or nothing; the two rows under the canvas stay bare.
std::string panel_rows_fault(const Screen& s, uint8_t panel_id) {
  if (panel_id == 0 || panel_id >= core::PANEL_DIRECTORY.size()) {
    return "panel rows: no panel on show (" + std::to_string(panel_id) + ")";
  }
  const core::PanelDef& p = core::PANEL_DIRECTORY[panel_id];
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 40; ++column) {
      // Zoom's background swatch is part of its panel.
      if (panel_id == core::PANEL_ZOOM && column * 8 + 7 >= colour::SWATCH_X0 &&
          column * 8 <= colour::SWATCH_X1 && row * 10 <= colour::SWATCH_Y1) {
        continue;
      }
      std::vector<uint8_t> allowed{' '};
      for (uint8_t i = 0; i < p.button_count; ++i) {
        const core::ButtonDef& b = p.buttons[i];
        if (b.row != row) continue;
        if (column == b.column) allowed.push_back(9);
        if (column == b.column + b.width + 1) allowed.push_back(13);
        const int k = column - b.column - 1;
        if (k >= 0 && k < b.width && k < static_cast<int>(std::strlen(b.label))) {
          allowed.push_back(static_cast<uint8_t>(b.label[k]));
        }
      }
      const bool ok = std::any_of(allowed.begin(), allowed.end(),
                                  [&](uint8_t code) { return cell_shows(s, column, row, code); });
      if (!ok) {
        return "panel rows: panel " + std::to_string(panel_id) + ", cell (" + xy(column, row) +
               ") shows none of its panel's drawings";
      }
    }
  }
  for (int y = 40; y <= PANEL_TOP; ++y)
    for (int x = 0; x < W; ++x)
      if (at(s, x, y) != core::PANEL_COLOUR)
        return "panel rows: the bare rows under the canvas at " + xy(x, y);
  return {};
}

bool painting_tool(uint8_t tool) {
  switch (tool) {
    case core::TOOL_DRAW:
    case core::TOOL_BRUSH:
    case core::TOOL_LINE:
    case core::TOOL_RUBBER:
    case core::TOOL_POLYS:
    case core::TOOL_FILL:
      return true;
    default:
      return false;
  }
}

// Something has taken the canvas from the current tool.
bool canvas_taken() {
  return colour::zoom.fat_view_on != 0 || colour::zoom.canvas_view_on != 0 ||
         colour::pattern_editor.pattern_editor_open != 0 || paint::area.area_panel_up != 0 ||
         typing::typing_state.typing_tool_on != 0;
}

// The palette indices the current colour can put on the canvas.
std::array<bool, 16> colours_of_selection(uint8_t tool) {
  std::array<bool, 16> out{};
  if (tool == core::TOOL_RUBBER) {
    out[0] = true;
    return out;
  }
  const core::ColourCode c = core::palette.palette_selection;
  if (c < 16) {
    out[c] = true;
  } else if (c >= core::FIRST_PATTERN_CODE && c <= core::LAST_PATTERN_CODE) {
    for (const uint16_t word : core::palette.pattern_table[c - core::FIRST_PATTERN_CODE])
      for (int k = 0; k < 4; ++k) out[(word >> (12 - 4 * k)) & 15] = true;
  }
  return out;
}

// What the host saw at the start of a pass: the input the program's poll takes in.
struct PassStart {
  bool pressed = false;
  int16_t x = 0, y = 0;
};

class MonkeyHost : public headless::HeadlessHost {
 public:
  bool pump(machine::HostInput& input) override {
    const bool more = HeadlessHost::pump(input);
    // The first pump inside the pass's first button read is the input its poll takes in:
    // the buttons as they are now, the pointer where the position read just put it.
    if (machine_ != nullptr && buttons_read_at_arm_ != NOT_ARMED &&
        machine_->counts().firmware(machine::SUBSYSTEM_POINTER,
                                    machine::pointer_functions::READ_BUTTONS) ==
            buttons_read_at_arm_ + 1) {
      buttons_read_at_arm_ = NOT_ARMED;
      start_.pressed = (input.buttons | input.pressed) != 0;
      start_.x = machine_->pointer_x();
      start_.y = machine_->pointer_y();
    }
    quiet_ = input.buttons == 0 && input.pressed == 0 && input.console_keys.empty() &&
             std::all_of(input.key_state.begin(), input.key_state.end(),
                         [](uint8_t b) { return b == 0; });
    return more;
  }
  void set_pointer_captured(bool captured) override { captured_ = captured; }
  // No idle passes skipped: every pass is run, so every pass is checked.
  uint64_t next_input_us() override { return 0; }

  void watch(machine::Machine& m) { machine_ = &m; }
  void arm() {
    start_ = PassStart{};
    buttons_read_at_arm_ = machine_->counts().firmware(machine::SUBSYSTEM_POINTER,
                                                       machine::pointer_functions::READ_BUTTONS);
  }
  const PassStart& pass_start() const { return start_; }
  bool quiet() const { return quiet_; }

 private:
  static constexpr uint64_t NOT_ARMED = ~uint64_t{0};
  machine::Machine* machine_ = nullptr;
  uint64_t buttons_read_at_arm_ = NOT_ARMED;
  bool quiet_ = true;
  bool captured_ = false;
  PassStart start_;
};

struct Checker {
  const machine::Graphics& g;
  MonkeyHost& host;

  // After start-up and after every pass the program is back in its main loop, waiting on a
  // panel that is not modal.
  PassInfo classify(std::size_t steps_before, bool quiet_before, uint64_t pass) const {
    const PassStart& s = host.pass_start();
    PassInfo info;
    info.pass = pass;
    info.idle = quiet_before && host.quiet() && host.steps_applied() == steps_before;
    info.canvas_press = s.pressed && s.y > PANEL_TOP && s.x < BAR_LEFT;
    info.tool = core::tools.current_tool;
    return info;
  }

  std::string after_pass(const Screen& before, const PassInfo& info) {
    const Screen now = screen_of(g);
    if (core::pointer.pointer_drawn != 0) return "pointer: still drawn between passes";
    if (std::string f = panel_rows_fault(now, core::panels.current_panel); !f.empty()) return f;

    if (info.idle) {
      ++idle_passes;
      // Nothing happened: drawing and erasing the pointer must leave the screen as it was.
      if (std::string f = first_change(before, now, 0, 0, W - 1, H - 1); !f.empty())
        return "an idle pass left a trace: " + f;
    }
    const bool canvas_press = info.canvas_press;
    // The close-up editors show their own colours on the bar (Zoom keeps to the base ones).
    const bool editor = colour::pattern_editor.pattern_editor_open != 0 ||
                        colour::zoom.fat_view_on != 0 || colour::zoom.canvas_view_on != 0 ||
                        core::tools.current_tool == core::TOOL_ZOOM;
    if (canvas_press) ++canvas_presses;
    if (canvas_press && !editor && !editor_was_open) {
      if (std::string f = first_change(before, now, BAR_LEFT, PANEL_TOP + 1, W - 1, H - 1);
          !f.empty()) {
        return "a press on the canvas reached the palette bar: " + f;
      }
    }
    if (canvas_press && painting_tool(core::tools.current_tool) && !canvas_taken() &&
        !canvas_was_taken) {
      if (std::string f = first_change(before, now, 0, 0, W - 1, PANEL_TOP); !f.empty())
        return "painting reached the panel rows: " + f;
      ++strokes;
      const std::array<bool, 16> ok = colours_of_selection(core::tools.current_tool);
      for (int y = PANEL_TOP + 1; y < H; ++y)
        for (int x = 0; x < BAR_LEFT; ++x)
          if (at(before, x, y) != at(now, x, y) && !ok[at(now, x, y)]) {
            return "stray colour: tool " + std::to_string(core::tools.current_tool) +
                   " left colour " + std::to_string(at(now, x, y)) + " at " + xy(x, y) +
                   " that the colour it paints in cannot make (a band or a shape not put away)";
          }
    }
    canvas_was_taken = canvas_taken();
    editor_was_open = editor;
    return {};
  }

  bool canvas_was_taken = false;
  bool editor_was_open = false;
  uint64_t idle_passes = 0, canvas_presses = 0, strokes = 0;
};

struct Timeline {
  std::vector<headless::Step> steps;
  std::vector<std::size_t> action_of_step;
};

Timeline timeline_of(const std::vector<Action>& actions) {
  Timeline t;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    for (headless::Step& s : headless::parse_script(actions[i])) {
      t.steps.push_back(std::move(s));
      t.action_of_step.push_back(i);
    }
  }
  return t;
}

}  // namespace

bool trace_passes = false;

std::vector<Action> generate_actions(uint64_t seed, std::size_t count) {
  Rng r(seed);
  std::vector<Action> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) out.push_back(one_action(r));
  return out;
}

std::string script_of(const std::vector<Action>& actions) {
  std::string s;
  for (const Action& a : actions) s += a;
  return s;
}

RunResult run_actions(const std::vector<Action>& actions, const PassHook& hook) {
  const Timeline t = timeline_of(actions);
  RunResult result;
  // Drive C: on a folder of the run's own, so Keep, Fetch and New cat. reach a real disk.
  const test_support::TempFolder store("daubster-monkey");
  std::size_t first = 0;  // the first step of this start of the program
  while (first < t.steps.size()) {
    ++result.starts;
    program::reset_program_state();
    MonkeyHost host;
    host.add_steps(
        std::vector<headless::Step>(t.steps.begin() + static_cast<long>(first), t.steps.end()));
    auto m = std::make_unique<machine::Machine>(host);
    host.watch(*m);
    m->disk().mount('C', store.path());
    platform::bind_machine(*m);
    Checker check{m->graphics(), host};
    auto fail = [&](std::string kind, std::string detail) {
      const std::size_t applied = first + std::max<std::size_t>(host.steps_applied(), 1) - 1;
      result.failure = Failure{std::move(kind), std::move(detail),
                               t.action_of_step[std::min(applied, t.steps.size() - 1)]};
    };
    machine::MachineHalt halt;
    try {
      program::show_start_screen();
      Screen before = screen_of(m->graphics());
      if (std::string f = panel_rows_fault(before, core::panels.current_panel); !f.empty()) {
        fail("panel rows", "at start, " + f);
        return result;
      }
      for (;;) {
        const std::size_t steps_before = host.steps_applied();
        const bool quiet_before = host.quiet();
        host.arm();
        program::main_loop_pass();
        ++result.passes;
        if (trace_passes) {
          const PassStart& ps = host.pass_start();
          std::fprintf(stderr,
                       "pass %llu steps %zu..%zu press %d at %d %d tool %d panel %d sel %d\n",
                       static_cast<unsigned long long>(result.passes), steps_before,
                       host.steps_applied(), ps.pressed, ps.x, ps.y, core::tools.current_tool,
                       core::panels.current_panel, core::palette.palette_selection);
        }
        const PassInfo info = check.classify(steps_before, quiet_before, result.passes);
        if (hook) hook(info);
        if (std::string f = check.after_pass(before, info); !f.empty()) {
          fail(f.substr(0, f.find(':')), f);
          return result;
        }
        before = screen_of(m->graphics());
      }
    } catch (const machine::MachineHalt& h) {
      halt = h;
    }
    result.steps += host.steps_applied();
    result.idle_passes += check.idle_passes;
    result.canvas_presses += check.canvas_presses;
    result.strokes += check.strokes;
    if (halt.reason != machine::MachineHalt::Reason::ProcessExit) break;
    // Exit on the Quit panel: a child starts the program again and goes on.
    if (host.steps_applied() == 0) break;
    first += host.steps_applied();
  }
  return result;
}

std::vector<Action> shrink(std::vector<Action> actions, const std::string& kind,
                           const PassHook& hook) {
  auto fails = [&](const std::vector<Action>& a) {
    const RunResult r = run_actions(a, hook);
    return r.failure.has_value() && r.failure->kind == kind;
  };
  // Whatever came after the failure played no part in it.
  if (const RunResult r = run_actions(actions, hook); r.failure && r.failure->kind == kind) {
    actions.resize(r.failure->action + 1);
  }
  std::size_t parts = 2;
  while (actions.size() >= 2) {
    const std::size_t chunk = (actions.size() + parts - 1) / parts;
    bool reduced = false;
    for (std::size_t start = 0; start < actions.size(); start += chunk) {
      std::vector<Action> candidate(actions.begin(), actions.begin() + static_cast<long>(start));
      candidate.insert(candidate.end(),
                       actions.begin() + static_cast<long>(std::min(start + chunk, actions.size())),
                       actions.end());
      if (fails(candidate)) {
        actions = std::move(candidate);
        parts = std::max<std::size_t>(parts - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      if (parts >= actions.size()) break;
      parts = std::min(actions.size(), parts * 2);
    }
  }
  return actions;
}

}  // namespace reliability
