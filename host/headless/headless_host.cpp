// The headless host: a virtual clock that jumps to the next thing due, and input from the
// steps of a script, played one at a time at the program's own pace.
#include "host/headless/headless_host.h"

#include <algorithm>

#include "host/headless/png_snapshot.h"

namespace headless {
namespace {

constexpr uint64_t US_PER_MS = 1000;
constexpr uint64_t READS_TO_TAKE_IN = 2;

uint64_t step_duration_us(const Step& step) {
  const uint64_t ms = STEP_GAP_MS + (step.kind == Step::Kind::Wait ? step.milliseconds : 0);
  return ms * US_PER_MS;
}

}  // namespace

HeadlessHost::HeadlessHost(std::unique_ptr<std::istream> script)
    : reader_(std::make_unique<ScriptReader>(std::move(script))) {}

void HeadlessHost::add_steps(const std::vector<Step>& steps) {
  pending_.insert(pending_.end(), steps.begin(), steps.end());
}

void HeadlessHost::add_script(std::string_view text) {
  add_steps(parse_script(text));
}

bool HeadlessHost::taken_in(const machine::HostInput& input) const {
  for (std::size_t kind = 0; kind < input.reads.size(); ++kind) {
    if (input.reads[kind] - reads_at_step_[kind] >= READS_TO_TAKE_IN) return true;
  }
  return false;
}

bool HeadlessHost::step_over(const machine::HostInput& input) const {
  if (now_us_ >= step_limit_us_) return true;
  if (now_us_ < step_end_us_) return false;
  return taken_in(input);
}

// The queued steps first, then the script's next line that has any.
bool HeadlessHost::next_step(Step& step) {
  if (pending_.empty() && reader_) {
    read_steps_.clear();
    if (reader_->next(read_steps_)) {
      pending_.insert(pending_.end(), read_steps_.begin(), read_steps_.end());
    } else {
      reader_.reset();
    }
  }
  if (pending_.empty()) return false;
  step = std::move(pending_.front());
  pending_.pop_front();
  return true;
}

bool HeadlessHost::pump(machine::HostInput& input) {
  if (step_running_ && step_over(input)) step_running_ = false;
  if (!step_running_) {
    Step step;
    if (next_step(step)) {
      step_running_ = true;
      step_end_us_ = now_us_ + step_duration_us(step);
      step_limit_us_ = step_end_us_ + uint64_t{STEP_LIMIT_MS} * US_PER_MS;
      reads_at_step_ = input.reads;
      ++steps_applied_;
      apply(step, input);
    }
  }
  step_taken_in_ = taken_in(input);
  return !script_done();
}

void HeadlessHost::wait_until(uint64_t deadline_us) {
  if (deadline_us <= now_us_) return;
  uint64_t until = deadline_us;
  // A step ends at its time, or at its limit when the program reads no input; stop there,
  // but always move on a little so no wait is empty.
  if (step_running_)
    until = std::min(until, now_us_ < step_end_us_ ? step_end_us_ : step_limit_us_);
  now_us_ = std::max(until, now_us_ + 1);
}

uint64_t HeadlessHost::next_input_us() {
  // A step the program has taken in ends at its time, and the next is played then; before it
  // is taken in, when it ends depends on the program's reads.
  return step_running_ && step_taken_in_ ? std::max<uint64_t>(step_end_us_, 1) : 0;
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
    case Step::Kind::KeyUp:
      if (step.key >= std::size(SCRIPT_KEYS)) break;
      machine::set_held_key(input.key_state, SCRIPT_KEYS[step.key].held,
                            step.kind == Step::Kind::KeyDown);
      break;
    case Step::Kind::Type:
      for (const char c : step.text) input.console_keys.push_back(static_cast<uint8_t>(c));
      break;
    case Step::Kind::Wait:
      break;
    case Step::Kind::Snapshot: {
      if (screen_ == nullptr) throw ScriptError(step.line, "no screen to take a snapshot of");
      const std::filesystem::path path = snapshot_dir_ / step.text;
      if (!write_png_snapshot(path, *screen_)) {
        throw ScriptError(step.line, "cannot write snapshot '" + shown(step.text) + "'");
      }
      break;
    }
    case Step::Kind::SetPrinter:
      printer_.set_ready(step.ready);
      break;
  }
}

}  // namespace headless
