// The printer behind the machine's port, one for every host. By default it collects each
// print job, from the printer's reset command to its form feed (or to where it stopped), and
// keeps it in a Printouts folder as the raw stream (.prn) and as a PNG page rendered from it,
// so a parent can print the picture on any printer; a command can be run on each page. It can
// send the raw stream to a file or a real printer's device instead, or be not ready at all.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/printer/job_splitter.h"
#include "host/printer/paper.h"
#include "host/printer/printer_commands.h"
#include "host/printer/printer_device.h"
#include "machine/host.h"

namespace printer {

struct PrinterSettings {
  bool ready = true;  // false: no printer (the program says it is not ready)
  // Where jobs are kept as .prn and .png; none: the bytes are only kept in memory.
  std::optional<std::filesystem::path> printouts_folder;
  // A file, FIFO or device that takes the raw stream instead of the Printouts folder
  // (printer_device.h).
  std::optional<std::filesystem::path> device;
  // Run for each page kept, with the page's path as its last argument; empty: none.
  std::vector<std::string> command;
  Paper paper = LETTER;  // the sheet each page kept is rendered on
};

// The words of a command line, split at blanks; '...' and "..." keep blanks inside a word.
// No shell is involved, so nothing else is special. nullopt when a quote is not closed.
std::optional<std::vector<std::string>> split_command(std::string_view text);

// The Printouts folder inside a store folder.
std::filesystem::path printouts_folder_in(const std::filesystem::path& store_folder);

class Printer : public machine::PrinterSink {
 public:
  using Complaint = std::function<void(const std::string&)>;
  using Clock = std::function<std::time_t()>;

  Printer();  // ready; keeps the bytes in memory only
  explicit Printer(PrinterSettings settings, Complaint complain = {}, Clock clock = {});
  ~Printer() override;
  Printer(Printer&& other) noexcept;
  Printer& operator=(Printer&& other) noexcept;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  bool ready() override;
  void write(uint8_t byte) override;
  // A job the port has left idle long enough while ready is kept then (job_splitter.h).
  void time_passes(uint64_t now_us) override;
  // The end of the run: a job still open is kept as it stands, and the commands still
  // running are given a little while to report (printer_commands.h).
  void finish() override;

  void set_ready(bool ready) { settings_.ready = ready; }
  // Told where each page kept is (and that it went to the command), for the grown-ups; by
  // default nobody is.
  void tell_pages(Complaint tell) { tell_page_ = std::move(tell); }
  // Between jobs: the commands that have ended are reported now rather than at the next job.
  void poll() { commands_.poll(); }
  // Every byte the port took this run, in order.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // The pages kept this run (their .png paths), in order.
  const std::vector<std::filesystem::path>& pages() const { return pages_; }

 private:
  void keep_job(const std::vector<uint8_t>& job);

  PrinterSettings settings_;
  Complaint complain_;
  Complaint tell_page_;
  Clock clock_;
  std::vector<uint8_t> bytes_;
  std::vector<std::filesystem::path> pages_;

  JobSplitter jobs_;

  std::optional<PrinterDevice> device_;
  PrinterCommands commands_;
};

}  // namespace printer
