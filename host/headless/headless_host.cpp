// The headless host: a virtual clock that jumps to the next thing due, and input from the
// steps of a script, each due STEP_GAP_MS after the one before (a wait step longer).
#include "host/headless/headless_host.h"

#include <algorithm>

#include "host/headless/png_snapshot.h"

namespace headless {
namespace {

constexpr uint64_t US_PER_MS = 1000;

// Where each key of a script sits in the keyboard state table.
struct KeyBit {
  std::size_t byte;
  uint8_t mask;
};
constexpr KeyBit KEY_BITS[] = {
    {3, 0x20},  // op: either Ctrl
    {5, 0x04},  // jar0: left Shift
    {6, 0x10},  // jar1: right Shift
};

uint64_t step_duration_us(const Step& step) {
  const uint64_t ms = STEP_GAP_MS + (step.kind == Step::Kind::Wait ? step.milliseconds : 0);
  return ms * US_PER_MS;
}

}  // namespace

HeadlessHost::HeadlessHost(std::vector<Step> steps) {
  add_steps(steps);
}

void HeadlessHost::add_steps(const std::vector<Step>& steps) {
  // New steps follow the last one queued, but never fall due in the past.
  uint64_t due = std::max(end_time_us_, now_us_);
  for (const Step& step : steps) {
    steps_.push_back(step);
    step_times_us_.push_back(due);
    due += step_duration_us(step);
  }
  end_time_us_ = due;
}

void HeadlessHost::add_script(std::string_view text) {
  add_steps(parse_script(text));
}

bool HeadlessHost::script_done() const {
  return now_us_ >= end_time_us_;
}

bool HeadlessHost::pump(machine::HostInput& input) {
  while (next_step_ < steps_.size() && step_times_us_[next_step_] <= now_us_) {
    apply(steps_[next_step_], input);
    ++next_step_;
  }
  return !script_done();
}

void HeadlessHost::wait_until(uint64_t deadline_us) {
  if (deadline_us <= now_us_) return;
  uint64_t until = deadline_us;
  // Input arrives at its time: stop there, but always move on a little so no wait is empty.
  if (next_step_ < steps_.size()) until = std::min(until, step_times_us_[next_step_]);
  now_us_ = std::max(until, now_us_ + 1);
}

void HeadlessHost::present(const machine::Frame& frame) {
  (void)frame;
  ++frames_presented_;
}

void HeadlessHost::apply(const Step& step, machine::HostInput& input) {
  switch (step.kind) {
    case Step::Kind::Move:
      input.motion_x += step.x - input.pointer_x;
      input.motion_y += step.y - input.pointer_y;
      input.pointer_x = step.x;
      input.pointer_y = step.y;
      break;
    case Step::Kind::ButtonDown:
      input.buttons = static_cast<uint8_t>(input.buttons | step.button);
      input.pressed = static_cast<uint8_t>(input.pressed | step.button);
      input.pressed_x = input.pointer_x;
      input.pressed_y = input.pointer_y;
      break;
    case Step::Kind::ButtonUp:
      input.buttons = static_cast<uint8_t>(input.buttons & ~step.button);
      break;
    case Step::Kind::KeyDown:
    case Step::Kind::KeyUp: {
      if (step.key >= std::size(KEY_BITS)) break;
      const KeyBit bit = KEY_BITS[step.key];
      uint8_t& byte = input.key_state[bit.byte];
      byte = static_cast<uint8_t>(step.kind == Step::Kind::KeyDown ? byte | bit.mask
                                                                   : byte & ~bit.mask);
      break;
    }
    case Step::Kind::Type:
      for (const char c : step.text) input.console_keys.push_back(static_cast<uint8_t>(c));
      break;
    case Step::Kind::Wait:
      break;
    case Step::Kind::Snapshot: {
      // With no screen attached there is nothing to write.
      if (graphics_ == nullptr) break;
      const std::filesystem::path path = snapshot_dir_ / step.text;
      if (!write_png_snapshot(path, *graphics_)) {
        throw ScriptError(step.line, "cannot write snapshot '" + path.string() + "'");
      }
      break;
    }
    case Step::Kind::SetPrinter:
      printer_.set_ready(step.ready);
      break;
  }
}

}  // namespace headless
