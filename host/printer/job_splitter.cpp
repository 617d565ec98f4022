// Print jobs in the printer's stream.
#include "host/printer/job_splitter.h"

namespace printer {
namespace {

constexpr uint8_t ESC = 0x1B;

}  // namespace

bool JobSplitter::feed(uint8_t byte) {
  idle_us_ = 0;
  job_.push_back(byte);
  const Event e = reader_.feed(byte);
  if (e.kind == Event::Kind::Reset && job_.size() > 2) {
    // The job before stopped part-way: it is a job of its own, without this reset's ESC @.
    job_.resize(job_.size() - 2);
    end_job();
    job_ = {ESC, '@'};
    return true;
  }
  if (e.kind == Event::Kind::FormFeed) {
    end_job();
    return true;
  }
  return false;
}

bool JobSplitter::time_passes(uint64_t now_us, bool ready) {
  if (time_known_ && ready && now_us > last_time_us_ && !job_.empty())
    idle_us_ += now_us - last_time_us_;
  time_known_ = true;
  last_time_us_ = now_us;
  if (job_.empty() || idle_us_ < JOB_IDLE_END_US) return false;
  end_job();
  return true;
}

bool JobSplitter::finish() {
  if (job_.empty()) return false;
  end_job();
  return true;
}

std::vector<uint8_t> JobSplitter::take_job() {
  std::vector<uint8_t> job;
  job.swap(ended_);
  return job;
}

void JobSplitter::end_job() {
  ended_.swap(job_);
  job_.clear();
  reader_ = EscpReader{};
  idle_us_ = 0;
}

}  // namespace printer
