// A session written down as it happens: a Host that passes everything through to another
// (the desktop window) and writes what input reached the machine, and when, as a headless
// script. `daubster --headless --script FILE` then plays the session again, for bug reports
// and demonstrations.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "machine/passing_host.h"

namespace headless {

class SessionRecorder : public machine::PassingHost {
 public:
  // Throws std::runtime_error naming the file when it cannot be written.
  SessionRecorder(machine::Host& inner, const std::filesystem::path& file);
  ~SessionRecorder() override;  // writes the session's last wait and closes the file
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  bool pump(machine::HostInput& input) override;
  void set_pointer_captured(bool captured) override;

 private:
  // What write_input needs of the input record as it was before the pump.
  struct InputBefore {
    uint8_t pressed;
    int32_t motion_x;
    int32_t motion_y;
    std::size_t console_keys;  // how many were queued
  };
  void write_input(const InputBefore& before, const machine::HostInput& after);
  void step(const std::string& line);
  void move_to(int x, int y);
  void catch_up(uint64_t time_us);

  std::FILE* file_ = nullptr;
  uint64_t last_time_us_ = 0;
  uint64_t replay_time_us_ = 0;  // when the replay will reach the next step written
  int16_t pointer_x_ = 0;        // where the replay's pointer is
  int16_t pointer_y_ = 0;
  uint8_t buttons_ = 0;  // as the replay holds them
  std::array<uint8_t, machine::KEY_STATE_BYTES> key_state_{};
  bool captured_ = false;
  bool unflushed_ = false;  // steps written since the last flush
};

}  // namespace headless
