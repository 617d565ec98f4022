// A host that stands in front of another and passes every call through to it: the base of the
// hosts that only watch or add to what goes on (the session recorder, the run's chores), so
// each overrides just the calls it changes and a call added to Host reaches the inner host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "machine/host.h"

namespace machine {

class PassingHost : public Host {
 public:
  explicit PassingHost(Host& inner) : inner_(inner) {}

  uint64_t now_us() override { return inner_.now_us(); }
  bool pump(HostInput& input) override { return inner_.pump(input); }
  void wait_until(uint64_t deadline_us) override { inner_.wait_until(deadline_us); }
  uint64_t next_input_us() override { return inner_.next_input_us(); }
  void present(const Frame& frame) override { inner_.present(frame); }
  bool wants_argb() const override { return inner_.wants_argb(); }
  bool prompt_display() const override { return inner_.prompt_display(); }
  void set_pointer_captured(bool captured) override { inner_.set_pointer_captured(captured); }
  void bell() override { inner_.bell(); }
  void attach_screen(const Graphics& screen) override { inner_.attach_screen(screen); }
  void detach_screen(const Graphics& screen) override { inner_.detach_screen(screen); }
  void file_replaced(const std::filesystem::path& host_path, std::string_view dos_name) override {
    inner_.file_replaced(host_path, dos_name);
  }
  PrinterSink& printer() override { return inner_.printer(); }

 protected:
  Host& inner() { return inner_; }

 private:
  Host& inner_;
};

}  // namespace machine
