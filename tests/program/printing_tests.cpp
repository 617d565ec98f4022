// Printing from the print panel as a child would: Negative, Start print, Quit, ESC at any
// moment, a printer that is not ready or stops taking bytes. The stream is read from the
// printer behind the port, and the page it prints from the PNG kept in Printouts.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/canvas_geometry.h"
#include "core/input.h"
#include "core/panels.h"
#include "core/services.h"
#include "fifo_reader.h"
#include "host/page_png_reader.h"
#include "host/printer/page.h"
#include "host/printer/printer.h"
#include "platform/pens.h"
#include "program/buttons.h"
#include "program_fixture.h"
#include "script_steps.h"
#include "store/printing.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int BANDS = 96;
constexpr int BAND_BYTES = 4 + 832 + 192 + 2;
constexpr std::size_t FULL_PRINT = 2 + 3 + BANDS * BAND_BYTES + 1;  // 98,886

const Bytes START = {0x1B, 0x40, 0x1B, 0x41, 0x06};

// A whole print of a canvas whose every data byte is the same.
Bytes full_stream(uint8_t data) {
  Bytes out = START;
  for (int band = 0; band < BANDS; ++band) {
    out.insert(out.end(), {0x1B, 0x4C, 0x00, 0x04});
    out.insert(out.end(), 832, data);
    out.insert(out.end(), 192, 0x00);
    out.insert(out.end(), {0x0D, 0x0A});
  }
  out.push_back(0x0C);
  return out;
}

class PrintTest : public ProgramTest {
 protected:
  // The program started, its start-up script over, so the steps a test queues next come at
  // once. restart() comes back here.
  void SetUp() override {
    ProgramTest::SetUp();
    start_program("wait 20");
    run([] {
      for (;;) core::delay(1);
    });
  }

  // Paints the canvas (inside the machine, between runs).
  void paint(int x0, int y0, int x1, int y1, uint8_t colour) {
    call([&] {
      platform::fill_box(static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                         static_cast<int16_t>(x1), static_cast<int16_t>(y1), colour);
    });
  }

  // Opens the print panel as Print on the Picture Store does and lets the child answer it;
  // true when the panel closed by itself before the script ran out.
  bool on_print_panel(const std::string& steps) {
    script(steps + "wait 60000\n");
    const bool closed = !run([] { store::print_panel(); }).has_value();
    erase_pointer();
    return closed;
  }

  // Runs print_canvas alone on what the script gives it.
  void print_with(const std::string& steps) {
    script(steps + "wait 60000\n");
    ASSERT_FALSE(run([] { store::print_canvas(); }).has_value());
  }

  const Bytes& sent() { return host().host_printer().bytes(); }
  // Whether a message's cells show its colour on row 0.
  bool message_shown(int column, const char* text, uint8_t colour) {
    const int end = column + static_cast<int>(std::string(text).size()) - 1;
    return count_pixels(column * 8, 0, end * 8 + 7, 9, colour) > 0;
  }
};

TEST_F(PrintTest, AWholePrintIsTheStreamOfTheCanvasInItsGreys) {
  struct Case {
    const char* name;
    uint8_t canvas;
    bool negative;
    uint8_t data;
  };
  const std::vector<Case> cases = {
      {"blank_negative_on", 0, true, 0x00},    // index 0 prints as 15: no dots
      {"blank_negative_off", 0, false, 0x3F},  // six dots a column
      {"index15_negative_on", 15, true, 0x3F},
      {"index15_negative_off", 15, false, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    paint(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT, common::CANVAS_TOP,
          c.canvas);
    store::print_state.negative_on = c.negative ? 1 : 0;
    const uint64_t began = host().now_us();
    EXPECT_TRUE(on_print_panel(press(core::PANEL_PRINT, PRINT_START)));
    ASSERT_EQ(sent().size(), FULL_PRINT);
    EXPECT_EQ(sent(), full_stream(c.data));
    // At the printer's pace: about two seconds, not an idle key read a byte.
    EXPECT_LT(host().now_us() - began, 4'000'000u);
  }
}

TEST_F(PrintTest, EachPixelLiesInItsBitsAndEachBandStartsAtItsColumn) {
  store::print_state.negative_on = 0;
  // Band 0, bottom row: indexes 0, 7 and 15 in columns 0..2; band 1's first pixel index 4.
  paint(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT, common::CANVAS_TOP, 15);
  paint(0, 42, 0, 42, 0);
  paint(1, 42, 1, 42, 7);
  paint(3, 249, 3, 249, 4);
  print_with("");
  ASSERT_EQ(sent().size(), FULL_PRINT);
  // PRINT_DOTS[0] = 3 3 3 3, [7] = 0 3 0 3, [15] = 0 0 0 0: pixel x in bits 5-4, x + 1 in 3-2.
  const std::size_t band0 = START.size() + 4;
  EXPECT_EQ(Bytes(sent().begin() + band0, sent().begin() + band0 + 4),
            (Bytes{0x30, 0x3C, 0x30, 0x3C}));
  // Band 1's top row (the 208th) holds canvas column 3; PRINT_DOTS[4] = 2 1 3 1.
  const std::size_t band1_top = START.size() + BAND_BYTES + 4 + 207 * 4;
  EXPECT_EQ(Bytes(sent().begin() + band1_top, sent().begin() + band1_top + 4),
            (Bytes{0x20, 0x10, 0x30, 0x10}));
}

TEST_F(PrintTest, ThePagePrintedShowsThePictureTurnedWithItsGreysInOrder) {
  const std::filesystem::path store_folder =
      std::filesystem::temp_directory_path() / ("print_page_" + std::to_string(getpid()));
  std::filesystem::remove_all(store_folder);
  printer::PrinterSettings settings;
  settings.printouts_folder = printer::printouts_folder_in(store_folder);
  host().host_printer() = printer::Printer(settings);

  // Sixteen stripes up the canvas's left half, index 0 at the bottom; the right half blank.
  store::print_state.negative_on = 0;
  paint(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT, common::CANVAS_TOP, 15);
  for (int i = 0; i < 16; ++i)
    paint(0, 42 + 13 * i, 143, 42 + 13 * i + 12, static_cast<uint8_t>(i));
  EXPECT_TRUE(on_print_panel(press(core::PANEL_PRINT, PRINT_START)));
  host().host_printer().finish();
  ASSERT_EQ(host().host_printer().pages().size(), 1u);
  const PagePng png = read_page_png(host().host_printer().pages()[0]);
  std::filesystem::remove_all(store_folder);
  ASSERT_TRUE(png.ok);
  const printer::Page& page = png.page;

  // On the page (360 to the inch from its top left): canvas row y is printer columns
  // 4 (y - 42) .. + 3 at 120 an inch, 12 pixels a row from x = 90; canvas column x is band x / 3
  // (30 pixels a band from y = 180), so the left half ends 48 bands down.
  const auto ink_in = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += page.inked(x, y) ? 1 : 0;
    return static_cast<double>(n) / ((x1 - x0 + 1) * (y1 - y0 + 1));
  };
  const int half_down = 180 + 48 * 30;
  EXPECT_EQ(ink_in(0, half_down + 10, page.width - 1, page.height - 1), 0.0);  // right half
  EXPECT_EQ(ink_in(0, 0, page.width - 1, 180), 0.0);                           // above the top
  EXPECT_EQ(ink_in(90 + 12 * 208 + 3, 0, page.width - 1, page.height - 1), 0.0);

  std::vector<double> grey(16);
  for (int i = 0; i < 16; ++i) {
    const int x0 = 90 + 12 * 13 * i + 12, x1 = 90 + 12 * 13 * (i + 1) - 12;
    grey[static_cast<std::size_t>(i)] = ink_in(x0, 200, x1, half_down - 20);
  }
  const auto dots = [](int i) {
    int n = 0;
    for (const uint8_t v : store::PRINT_DOTS[static_cast<std::size_t>(i)]) n += (v >> 1) + (v & 1);
    return n;
  };
  EXPECT_GT(grey[0], 0.6);
  EXPECT_EQ(grey[15], 0.0);
  for (int i = 0; i < 16; ++i)
    for (int j = i + 1; j < 16; ++j)
      if (dots(i) > dots(j)) {
        EXPECT_GT(grey[i], grey[j]) << "index " << i << " against " << j;
      }
}

TEST_F(PrintTest, OtherKeysAreDroppedAndEscBetweenBandsEndsWithoutAFormFeed) {
  // Five reads for the start, one before band 0, one before each of its 1,030 bytes: the
  // key after those is read before band 1.
  const std::string others(5 + 1 + 1030, 'a');
  print_with("type " + others + "\\e" + "bcd\n");
  const Bytes whole = full_stream(0x00);
  ASSERT_EQ(sent().size(), START.size() + BAND_BYTES) << "keys arrived at the wrong reads";
  EXPECT_TRUE(std::equal(sent().begin(), sent().end(), whole.begin()));
  EXPECT_EQ(store::print_state.print_aborted, 0);
  call([] { EXPECT_EQ(core::read_key(), 0); });  // the keys after ESC went with it
}

TEST_F(PrintTest, APrinterThatStopsIsCalledForAndPrintingGoesOnWhenItIsReady) {
  // The printer stops just after the print begins; 10,000 readings with a key read before
  // each take 2.5 s of machine time.
  struct Case {
    const char* name;
    int ready_after_ms;
    int bells;
  };
  const std::vector<Case> cases = {
      {"ready_within_patience", 2000, 0},
      {"ready_after_patience", 4000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    EXPECT_TRUE(on_print_panel(press(core::PANEL_PRINT, PRINT_START) + "set-printer off\nwait " +
                               std::to_string(c.ready_after_ms) + "\nset-printer ready\n"));
    EXPECT_EQ(sent(), full_stream(0x00));
    EXPECT_EQ(host().bells(), static_cast<uint64_t>(c.bells));
    const auto& out = machine().console_output();
    EXPECT_EQ(std::count(out.begin(), out.end(), uint8_t{7}), c.bells);
    // Either way the print ends with "Printing..." on show and no wake-up message.
    EXPECT_TRUE(message_shown(10, store::PRINTING_MESSAGE, 12));
    EXPECT_FALSE(message_shown(1, store::WAKE_UP_MESSAGE, 10));
  }
}

TEST_F(PrintTest, EscWhileWaitingOnThePrinterSendsNothingMoreAndNoFormFeed) {
  EXPECT_TRUE(on_print_panel(press(core::PANEL_PRINT, PRINT_START) +
                             "set-printer off\nwait 3000\ntype x\\e\nwait 100\n"
                             "set-printer ready\n"));
  ASSERT_FALSE(sent().empty());
  EXPECT_LT(sent().size(), FULL_PRINT);
  EXPECT_NE(sent().back(), 0x0C);
  EXPECT_EQ(store::print_state.print_aborted, 1);
  EXPECT_EQ(host().bells(), 1u);
  EXPECT_TRUE(message_shown(1, store::WAKE_UP_MESSAGE, 10));
}

// Escape in the middle of a band: the printer is left counting the band's picture bytes, so
// only the port lying idle ends the stopped job. Its page comes within two seconds, with no
// other print and no end of the run, and a print three seconds after the stop is a job and a
// page of its own.
TEST_F(PrintTest, AStoppedPrintIsKeptAfterTwoSecondsIdleAndTheNextPrintIsAJobOfItsOwn) {
  printer::PrinterSettings settings;
  settings.printouts_folder = printer::printouts_folder_in(store_folder());
  host().host_printer() = printer::Printer(settings);
  const auto& pages = [this] { return host().host_printer().pages(); };
  store::print_state.negative_on = 0;
  paint(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT, common::CANVAS_TOP, 15);
  paint(30, 80, 200, 200, 3);

  script(press(core::PANEL_PRINT, PRINT_START) + "wait 300\ntype \\e\n");
  ASSERT_FALSE(run([] { store::print_panel(); }).has_value());
  erase_pointer();
  const Bytes first = sent();
  ASSERT_GT(first.size(), START.size());
  ASSERT_NE((first.size() - START.size()) % BAND_BYTES, 0u) << "not stopped inside a band";
  const auto idle_for = [this](int ms) {
    script("wait " + std::to_string(ms) + "\n");
    EXPECT_TRUE(run([] {
                  for (;;) core::read_key();
                }).has_value());
  };
  idle_for(1500);
  EXPECT_TRUE(pages().empty()) << "the job ended before the port was idle 2 s";
  idle_for(600);
  ASSERT_EQ(pages().size(), 1u) << "the stopped job was not kept 2 s after the stop";
  idle_for(1000);

  EXPECT_TRUE(on_print_panel(press(core::PANEL_PRINT, PRINT_START)));
  ASSERT_EQ(pages().size(), 2u);
  const Bytes second(sent().begin() + static_cast<std::ptrdiff_t>(first.size()), sent().end());
  ASSERT_EQ(second.size(), FULL_PRINT);
  const std::vector<Bytes> jobs = {first, second};
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    SCOPED_TRACE("job " + std::to_string(i + 1));
    std::filesystem::path stream = pages()[i];
    stream.replace_extension(".prn");
    EXPECT_EQ(test_support::read_whole_file(stream), std::string(jobs[i].begin(), jobs[i].end()));
    const PagePng png = read_page_png(pages()[i]);
    ASSERT_TRUE(png.ok);
    EXPECT_TRUE(png.page.ink == printer::render_page(jobs[i]).ink);
  }
  // The second page is the picture alone, as a print of it with nothing before gives it.
  host().host_printer() = printer::Printer();
  EXPECT_TRUE(on_print_panel(press(core::PANEL_PRINT, PRINT_START)));
  EXPECT_EQ(sent(), second);
}

// Time the printer is off line, as in the wake-up wait, is not the port lying idle: the print
// that goes on after it stays one job.
TEST_F(PrintTest, APrinterOffLineForSecondsLeavesThePrintOneJob) {
  printer::PrinterSettings settings;
  settings.printouts_folder = printer::printouts_folder_in(store_folder());
  host().host_printer() = printer::Printer(settings);
  EXPECT_TRUE(on_print_panel(press(core::PANEL_PRINT, PRINT_START) +
                             "wait 200\nset-printer off\nwait 4000\nset-printer ready\n"));
  EXPECT_EQ(host().bells(), 1u);
  host().host_printer().finish();
  ASSERT_EQ(host().host_printer().pages().size(), 1u);
  EXPECT_EQ(sent(), full_stream(0x00));
}

// A FIFO whose reader takes the first bytes and then stops, as a stalled spooler: the program
// is not held in a write; it waits for the printer as for one gone off line, calls for it and
// stops at Escape. The reader has the stream from its start, and, going on, the rest of what
// the port took, nothing lost or twice.
TEST_F(PrintTest, AFifoWhoseReaderStopsIsCalledForAndEscEndsThePrintWithTheStreamInOrder) {
  const std::filesystem::path fifo = store_folder() / "printer.fifo";
  ASSERT_TRUE(test_support::make_fifo(fifo));
  test_support::FifoReader reader(fifo, 1000, std::chrono::seconds(5));
  ASSERT_TRUE(reader.opened());
  printer::PrinterSettings settings;
  settings.device = fifo;
  host().host_printer() = printer::Printer(settings);

  EXPECT_TRUE(on_print_panel(press(core::PANEL_PRINT, PRINT_START) + "wait 6000\ntype \\e\n"));
  EXPECT_FALSE(reader.watchdog_fired()) << "the program was held in a write to the FIFO";
  EXPECT_EQ(store::print_state.print_aborted, 1);
  EXPECT_EQ(host().bells(), 1u);
  EXPECT_TRUE(message_shown(1, store::WAKE_UP_MESSAGE, 10));
  const Bytes taken = sent();
  ASSERT_LT(taken.size(), FULL_PRINT);
  const Bytes whole = full_stream(0x00);
  EXPECT_TRUE(std::equal(taken.begin(), taken.end(), whole.begin()));
  const Bytes got = reader.bytes();
  ASSERT_EQ(got.size(), 1000u);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin()));

  reader.go_on();
  host().host_printer().finish();
  host().host_printer() = printer::Printer();  // the end of the run closes the FIFO
  ASSERT_TRUE(reader.wait_for_end(std::chrono::seconds(5)));
  EXPECT_TRUE(reader.bytes() == taken) << reader.bytes().size() << " of " << taken.size();
}

TEST_F(PrintTest, StartPrintWhileNotReadyNeitherPrintsNorClosesAndQuitSendsNothing) {
  script("set-printer off\nwait 100\n" + press(core::PANEL_PRINT, PRINT_START) + "wait 100\n");
  // The script runs out with the panel still open.
  EXPECT_TRUE(run([] { store::print_panel(); }).has_value());
  erase_pointer();
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(message_shown(20, store::NOT_READY_MESSAGE, 12));
  EXPECT_TRUE(unmarked(core::PANEL_PRINT, PRINT_START));
  EXPECT_TRUE(marked(core::PANEL_PRINT, PRINT_NEGATIVE));  // Negative is on from the start

  // Ready again: the message goes; Quit closes the panel and sends nothing.
  restart();
  start_program("wait 100");
  EXPECT_TRUE(on_print_panel("set-printer off\nwait 100\nset-printer ready\nwait 100\n" +
                             press(core::PANEL_PRINT, PRINT_QUIT)));
  EXPECT_TRUE(sent().empty());
  EXPECT_FALSE(message_shown(20, store::NOT_READY_MESSAGE, 12));
}

TEST_F(PrintTest, NegativeTogglesWithItsHighlightAndKeysAnswerThePanel) {
  script(press(core::PANEL_PRINT, PRINT_NEGATIVE) + "wait 100\n");
  EXPECT_TRUE(run([] { store::print_panel(); }).has_value());
  erase_pointer();
  EXPECT_EQ(store::print_state.negative_on, 0);
  EXPECT_TRUE(unmarked(core::PANEL_PRINT, PRINT_NEGATIVE));

  // N brings it back on, highlighted; Q quits; nothing is printed.
  EXPECT_TRUE(on_print_panel("wait 100\ntype N\nwait 100\ntype Q\n"));
  EXPECT_EQ(store::print_state.negative_on, 1);
  EXPECT_TRUE(marked(core::PANEL_PRINT, PRINT_NEGATIVE));
  EXPECT_TRUE(sent().empty());
}

}  // namespace
