// The printer sink. A job opens at the first byte after the last one closed (normally the
// reset command) and closes at its form feed; a reset inside an open job, or the port idle
// for two seconds while ready, means the job was stopped part-way, and it is kept as it
// stands, as is a job still open at the end of the run. Keeping writes the raw stream first,
// so a page that cannot be rendered or written still leaves the job on disk. Nothing here
// fails silently: each failure is one line.
#include "host/printer/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/in_quotes.h"
#include "host/printer/page.h"

namespace printer {

using common::in_quotes;

namespace {

constexpr int MAX_SAME_NAME = 1000;

void complain_to_stderr(const std::string& line) {
  std::fprintf(stderr, "daubster: %s\n", line.c_str());
}

std::time_t system_clock_now() {
  return std::time(nullptr);
}

// "2024-05-01_14-30-22": the local date and time the job was kept.
std::string stem_for(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
  return text;
}

// A write may take only part of the data: if 1000 of 4096 bytes go out, the loop carries on with
// the other 3096. On false, errno still tells why, and some of the bytes may already be out.
bool write_all(int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// Quotes may open in the middle of a word, so a"b c"d is the one word ab cd. in_word is kept apart
// from the word's text so that a pair of quotes with nothing between them still gives an empty
// word, while a run of blanks gives none.
std::optional<std::vector<std::string>> split_command(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (const char c : text) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      in_word = true;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (quote != 0) return std::nullopt;
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::filesystem::path printouts_folder_in(const std::filesystem::path& store_folder) {
  return store_folder / "Printouts";
}

Printer::Printer() : Printer(PrinterSettings{}) {}

Printer::Printer(PrinterSettings settings, Complaint complain, Clock clock)
    : settings_(std::move(settings)),
      complain_(complain ? std::move(complain) : Complaint(complain_to_stderr)),
      clock_(clock ? std::move(clock) : Clock(system_clock_now)) {
  if (settings_.device) device_.emplace(*settings_.device, complain_);
  commands_ = PrinterCommands(settings_.command, complain_);
}

Printer::~Printer() = default;

// The members' initialisers have set device_fd_ to -1 by now, so the assignment finds no device to
// close here.
Printer::Printer(Printer&& other) noexcept {
  *this = std::move(other);
}

Printer& Printer::operator=(Printer&& other) noexcept {
  if (this == &other) return *this;
  settings_ = std::move(other.settings_);
  complain_ = std::move(other.complain_);
  tell_page_ = std::move(other.tell_page_);
  clock_ = std::move(other.clock_);
  bytes_ = std::move(other.bytes_);
  pages_ = std::move(other.pages_);
  jobs_ = std::move(other.jobs_);
  device_ = std::move(other.device_);
  commands_ = std::move(other.commands_);
  other.device_.reset();
  return *this;
}

bool Printer::ready() {
  if (!settings_.ready) return false;
  return !device_ || device_->ready();
}

void Printer::write(uint8_t byte) {
  bytes_.push_back(byte);
  if (device_) return device_->write(byte);
  if (!settings_.printouts_folder) return;

  if (jobs_.feed(byte)) keep_job(jobs_.take_job());
}

void Printer::time_passes(uint64_t now_us) {
  if (device_) return device_->time_passes(now_us);
  if (!settings_.printouts_folder) return;
  if (jobs_.time_passes(now_us, settings_.ready)) keep_job(jobs_.take_job());
}

void Printer::finish() {
  if (device_) {
    device_->finish();
  } else if (jobs_.finish() && settings_.printouts_folder) {
    keep_job(jobs_.take_job());
  }
  commands_.finish();
}

void Printer::keep_job(const std::vector<uint8_t>& job) {
  const std::filesystem::path& folder = *settings_.printouts_folder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    complain_("cannot keep the printout: cannot make the folder " + in_quotes(folder.string()) +
              ": " + ec.message());
    return;
  }

  // A name of its own for each job, never one already there.
  const std::string stem = stem_for(clock_());
  std::filesystem::path stream_path, page_path;
  int fd = -1;
  for (int n = 1; n <= MAX_SAME_NAME && fd < 0; ++n) {
    const std::string name = n == 1 ? stem : stem + "_" + std::to_string(n);
    stream_path = folder / (name + ".prn");
    page_path = folder / (name + ".png");
    if (std::filesystem::exists(page_path, ec)) continue;
    fd = ::open(stream_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    complain_("cannot keep the printout in " + in_quotes(folder.string()) + ": " +
              std::strerror(errno));
    return;
  }
  const bool written = write_all(fd, job.data(), job.size()) && ::fsync(fd) == 0;
  const int write_error = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    complain_("cannot write the printout " + in_quotes(stream_path.string()) + ": " +
              std::strerror(written ? errno : write_error));
    std::filesystem::remove(stream_path, ec);
    return;
  }

  if (!write_page_png(page_path, render_page(job, settings_.paper))) {
    complain_("cannot write the page " + in_quotes(page_path.string()) +
              "; the printout is kept in " + in_quotes(stream_path.string()));
    return;
  }
  pages_.push_back(page_path);
  if (tell_page_)
    tell_page_("the printed page is in " +
               in_quotes(std::filesystem::absolute(page_path, ec).string()) +
               (settings_.command.empty()
                    ? ", ready to print"
                    : ", and goes to the printer command " + in_quotes(settings_.command[0])));
  commands_.run(page_path);
}

}  // namespace printer
