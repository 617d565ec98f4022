// Finds the print jobs in a printer's byte stream: each runs from the reset command to its
// form feed, or to where it stopped: when a reset comes inside it, or when the port has lain
// idle for JOB_IDLE_END_US while the printer was ready, as page printers end a page that
// stopped coming. The desktop's and the web page's printers both keep their jobs this way.
#pragma once

#include <cstdint>
#include <vector>

#include "host/printer/escp_reader.h"

namespace printer {

// A print stopped part-way (Escape in the middle of a band) leaves the reader counting picture
// bytes; this long without a byte while the printer is ready ends the job there.
inline constexpr uint64_t JOB_IDLE_END_US = 2'000'000;

class JobSplitter {
 public:
  // Takes the next byte; true when it ended a job, which take_job() then hands over.
  bool feed(uint8_t byte);
  // The machine's time now, and whether the printer is ready: true when that ended an idle
  // job, which take_job() then hands over. Time not ready (the program waiting for the
  // printer) is not idle time.
  bool time_passes(uint64_t now_us, bool ready);
  // The end of the stream: true when a job was still open, which take_job() then hands over.
  bool finish();
  // The job that ended last; empty once taken.
  std::vector<uint8_t> take_job();

 private:
  void end_job();

  EscpReader reader_;
  std::vector<uint8_t> job_;    // the job still open
  std::vector<uint8_t> ended_;  // the job that ended, until taken
  bool time_known_ = false;
  uint64_t last_time_us_ = 0;  // the time last told; a byte comes at that time
  uint64_t idle_us_ = 0;       // ready and without a byte since the last byte
};

}  // namespace printer
