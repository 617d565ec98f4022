// Runs the program on the headless host, as a child would use it, and looks at the result.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "child_process.h"
#include "common/canvas_geometry.h"
#include "core/panels.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "program/program_state.h"

// A screen place (x, y).
using Pixel = std::pair<int, int>;

// The smallest inclusive rectangle holding a set of pixels.
struct PixelBounds {
  int x0 = 999, y0 = 999, x1 = -1, y1 = -1;
};
inline PixelBounds bounds_of(const std::set<Pixel>& pixels) {
  PixelBounds b;
  for (const auto& [x, y] : pixels) {
    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
  }
  return b;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program::reset_program_state();
    machine_ = std::make_unique<machine::Machine>(host_);
    // Drive C: is a folder of the test's own, kept across restart().
    ASSERT_TRUE(machine_->disk().mount('C', store_.path()));
    platform::bind_machine(*machine_);
  }

  // Runs fn until it returns or the machine halts (script over, or the program exited).
  // Returns the halt, or nullopt when fn returned by itself.
  std::optional<machine::MachineHalt> run(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const machine::MachineHalt& halt) {
      return halt;
    }
    return std::nullopt;
  }

  // Queues the script and runs the whole program (start-up, main loop) until it ends.
  machine::MachineHalt run_program(std::string_view script);

  // Starts the program, lets `before` act on the start-up screen (a picture, a setting), then
  // runs the main loop on the steps until the machine halts it; the pointer is then taken off.
  // Returns the halt, or nullopt as run() does.
  std::optional<machine::MachineHalt> run_from_start(std::string_view steps,
                                                     const std::function<void()>& before = {});
  // Goes on with the main loop on more steps, from the screen and state the last run left;
  // the pointer is then taken off the screen unless the test looks at it.
  std::optional<machine::MachineHalt> continue_with(std::string_view steps,
                                                    bool keep_pointer = false);

  // What start-up puts on the screen (pointer, main panel, palette bar), with no main loop;
  // call inside run() or call().
  static void show_start_screen();
  // Takes the pointer off the screen if a run stopped between its drawing and erasing, so the
  // pixels show the picture alone.
  void erase_pointer();

  // Queues more script steps for a later run.
  void script(std::string_view text) { host_.add_script(text); }

  uint8_t pixel(int x, int y) const { return machine_->graphics().pixel(x, y); }
  // Counts pixels of one index in an inclusive screen rectangle.
  int count_pixels(int x0, int y0, int x1, int y1, uint8_t index) const;
  // Counts pixels of one index on the whole canvas.
  int count_canvas_pixels(uint8_t index) const {
    return count_pixels(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                        common::CANVAS_TOP, index);
  }

  // Starts again from nothing: program state, host and machine, as a fresh test would.
  void restart() {
    machine_.reset();
    host_ = headless::HeadlessHost{};
    SetUp();
  }

  // The start-up of run_program without the main loop, on a script that gives it time, so a
  // test can then call the program's operations itself.
  void start_program(std::string_view script = "wait 1000");

  // Runs fn where the machine must not halt it (the script may be over): drawing and state
  // changes a test makes between runs.
  void call(const std::function<void()>& fn) {
    machine_->set_halt_when_host_stops(false);
    fn();
    machine_->set_halt_when_host_stops(true);
  }

  // The panel area's pixels (y 0..41, every x), bottom row first.
  std::vector<uint8_t> panel_pixels() const;
  // The canvas's pixels (y 42..249, x 0..287), bottom row first.
  std::vector<uint8_t> canvas_pixels() const;
  // Whether the cells from (column, row) show exactly the text in the colour: the text drawn
  // alone on a scratch copy of those cells gives the same pixels of that colour.
  bool shows_text(int column, int row, const std::string& text, uint8_t colour);
  // Whether a text cell of the panel area holds any pixel of the index.
  bool cell_has(int column, int row, uint8_t index) const {
    return count_pixels(column * 8, row * 10, column * 8 + 7, row * 10 + 9, index) > 0;
  }

  // Every canvas pixel that is not colour 0.
  std::set<Pixel> painted() const;

  // The marker cells either side of a button's label: both show the label colour, or neither.
  bool markers_shown(int column, int width, int row) const {
    return cell_has(column, row, core::LABEL_COLOUR) &&
           cell_has(column + width + 1, row, core::LABEL_COLOUR);
  }
  bool markers_clear(int column, int width, int row) const {
    return !cell_has(column, row, core::LABEL_COLOUR) &&
           !cell_has(column + width + 1, row, core::LABEL_COLOUR);
  }
  // The same for button n (from 1) of a panel.
  bool marked(core::PanelId panel, int n) const;
  bool unmarked(core::PanelId panel, int n) const;
  // Both markers shown (true) or both gone (false); a half-marked button fails the test.
  bool marked_whole(core::PanelId panel, int n) const;

  machine::Machine& machine() { return *machine_; }
  headless::HeadlessHost& host() { return host_; }

  // The folder behind drive C:.
  const std::filesystem::path& store_folder() const { return store_.path(); }

  test_support::TempFolder store_;
  headless::HeadlessHost host_;
  std::unique_ptr<machine::Machine> machine_;
};
