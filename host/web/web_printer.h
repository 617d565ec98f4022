// The page's printer: always ready. It finds each job in the stream as the desktop's printer
// does (from the reset command to the form feed, or to where it stopped, the port left idle),
// renders its page and hands the page to the page script, which shows it to be printed by the
// browser or downloaded.
#pragma once

#include <cstdint>
#include <vector>

#include "host/printer/job_splitter.h"
#include "machine/host.h"

namespace web {

class WebPrinter : public machine::PrinterSink {
 public:
  bool ready() override { return true; }
  void write(uint8_t byte) override;
  void time_passes(uint64_t now_us) override;
  void finish() override;

 private:
  void print_page(const std::vector<uint8_t>& job);

  printer::JobSplitter jobs_;
};

}  // namespace web
