// Printing: the whole stream of a picture sent through the port on the headless host (the
// program's and the machine's processor time; machine time is virtual), the page rendered from
// that stream and written as PNG, and a whole print on a real clock into the Printouts folder,
// as the desktop window runs it: its wall time and the longest the program went without
// taking in input (how long ESC could wait).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "bench_session.h"
#include "host/headless/headless_host.h"
#include "host/printer/page.h"
#include "host/printer/printer.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/program_state.h"
#include "store/printing.h"

namespace {

// A picture with every grey: sixteen stripes up the canvas.
void paint_stripes() {
  for (int i = 0; i < 16; ++i)
    platform::fill_box(0, static_cast<int16_t>(42 + 13 * i), 287,
                       static_cast<int16_t>(42 + 13 * i + 12), static_cast<uint16_t>(i));
}

void start_up_on(machine::Machine& m) {
  program::reset_program_state();
  bench::start_screen_on(m);
  paint_stripes();
}

void BM_PrintStreamHeadless(benchmark::State& state) {
  headless::HeadlessHost host;
  std::string text;
  for (int day = 0; day < 10; ++day) text += "wait 86400000\n";
  host.add_script(text);
  machine::Machine m(host);
  start_up_on(m);
  for (auto _ : state) {
    state.PauseTiming();
    host.host_printer() = printer::Printer();
    state.ResumeTiming();
    store::print_canvas();
  }
  state.counters["bytes"] = static_cast<double>(host.host_printer().bytes().size());
}

std::vector<uint8_t> printed_stream() {
  headless::HeadlessHost host;
  host.add_script("wait 60000\n");
  machine::Machine m(host);
  start_up_on(m);
  store::print_canvas();
  return host.host_printer().bytes();
}

void BM_RenderPage(benchmark::State& state) {
  const std::vector<uint8_t> stream = printed_stream();
  for (auto _ : state) benchmark::DoNotOptimize(printer::render_page(stream));
}

void BM_WritePagePng(benchmark::State& state) {
  const printer::Page page = printer::render_page(printed_stream());
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("bench_page_" + std::to_string(getpid()) + ".png");
  for (auto _ : state) benchmark::DoNotOptimize(printer::write_page_png(path, page));
  std::filesystem::remove(path);
}

// The desktop host's clock and waits, with no window: real time, sleeping to each deadline.
class RealClockHost : public machine::Host {
 public:
  uint64_t now_us() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - start_)
                                     .count());
  }
  bool pump(machine::HostInput&) override {
    const uint64_t now = now_us();
    if (last_pump_us_ != 0) longest_gap_us = std::max(longest_gap_us, now - last_pump_us_);
    last_pump_us_ = now;
    return true;
  }
  void wait_until(uint64_t deadline_us) override {
    const uint64_t now = now_us();
    if (deadline_us > now)
      std::this_thread::sleep_for(std::chrono::microseconds(deadline_us - now));
  }
  void present(const machine::Frame&) override {}
  machine::PrinterSink& printer() override { return sink; }

  printer::Printer sink;
  uint64_t longest_gap_us = 0;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  uint64_t last_pump_us_ = 0;
};

void BM_PrintToPrintoutsRealClock(benchmark::State& state) {
  const std::filesystem::path store =
      std::filesystem::temp_directory_path() / ("bench_store_" + std::to_string(getpid()));
  RealClockHost host;
  machine::Machine m(host);
  start_up_on(m);
  uint64_t longest = 0;
  for (auto _ : state) {
    printer::PrinterSettings settings;
    settings.printouts_folder = printer::printouts_folder_in(store);
    host.sink = printer::Printer(settings);
    host.longest_gap_us = 0;
    store::print_canvas();
    longest = std::max(longest, host.longest_gap_us);
  }
  state.counters["longest_without_input_ms"] = static_cast<double>(longest) / 1000.0;
  std::filesystem::remove_all(store);
}

}  // namespace

BENCHMARK(BM_PrintStreamHeadless)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePagePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintToPrintoutsRealClock)
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
