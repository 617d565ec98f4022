// Finds the print jobs in a printer's byte stream: each runs from the reset command to its
// form feed, or to where it stopped when a reset comes inside it. The desktop's and the web
// page's printers both keep their jobs this way.
#pragma once

#include <cstdint>
#include <vector>

#include "host/printer/escp_reader.h"

namespace printer {

class JobSplitter {
 public:
  // Takes the next byte; true when it ended a job, which take_job() then hands over.
  bool feed(uint8_t byte);
  // The end of the stream: true when a job was still open, which take_job() then hands over.
  bool finish();
  // The job that ended last; empty once taken.
  std::vector<uint8_t> take_job();

 private:
  void end_job();

  EscpReader reader_;
  std::vector<uint8_t> job_;    // the job still open
  std::vector<uint8_t> ended_;  // the job that ended, until taken
};

}  // namespace printer
