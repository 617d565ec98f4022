// Picture Store figures on the machine's own disk (a folder under the temporary folder):
// keeping one picture (written to its own file, flushed, then put in place of the old one),
// fetching one, and listing every page of a catalogue of 1,000 pictures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/canvas.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/program_state.h"
#include "store/store.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Bench {
  explicit Bench(const fs::path& store) : m(host) {
    m.set_halt_when_host_stops(false);
    m.disk().mount('C', store);
    program::reset_program_state();
    platform::bind_machine(m);
    platform::fill_box(30, 60, 200, 200, 4);
    core::save_canvas();
  }
  headless::HeadlessHost host;
  machine::Machine m;
};

void BM_KeepPicture(benchmark::State& state) {
  const test_support::TempFolder folder("daubster-bench");
  Bench bench(folder.path());
  store::build_picture_file_name();
  for (auto _ : state) store::write_picture_file();
  if (fs::file_size(folder.path() / "`DOODLES") != store::PICTURE_BYTES)
    state.SkipWithError("the picture was not kept");
}
BENCHMARK(BM_KeepPicture)->Unit(benchmark::kMillisecond);

void BM_FetchPicture(benchmark::State& state) {
  const test_support::TempFolder folder("daubster-bench");
  Bench bench(folder.path());
  store::build_picture_file_name();
  store::write_picture_file();
  for (auto _ : state) store::fetch_picture();
  if (platform::read_pixel(100, 100) != 4) state.SkipWithError("the picture was not fetched");
}
BENCHMARK(BM_FetchPicture)->Unit(benchmark::kMillisecond);

// Every page of the listing, as Catalogue shows them when the child presses through.
void BM_ListCatalogueOf1000(benchmark::State& state) {
  const test_support::TempFolder folder("daubster-bench");
  for (int n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "`PIC%04d", n);
    std::ofstream(folder.path() / name) << "x";
  }
  Bench bench(folder.path());
  const machine::FarAddress area =
      platform::far_address(std::span<std::byte>(store::store_state.listing_find_data));
  static constexpr char PATTERN[] = "`*.*";
  const machine::FarAddress pattern = platform::far_address(std::as_bytes(std::span(PATTERN)));
  int pages = 0;
  for (auto _ : state) {
    platform::call_dos(
        {.function = machine::dos_functions::SET_FIND_AREA, .dx = area.offset, .ds = area.segment});
    platform::call_dos({.function = machine::dos_functions::FIND_FIRST,
                        .cx = 0x10,
                        .dx = pattern.offset,
                        .ds = pattern.segment});
    pages = 1;
    while (store::show_catalogue_page()) ++pages;
  }
  state.counters["pages"] = pages;
  if (pages != 42) state.SkipWithError("not every page was shown");
}
BENCHMARK(BM_ListCatalogueOf1000)->Unit(benchmark::kMillisecond);

}  // namespace
