// Print jobs to pages the person can print from the browser.
#include "host/web/web_printer.h"

#include <emscripten.h>

#include "host/printer/page.h"

namespace web {
namespace {

// The page script copies the ink at once (one byte a pixel, 1 ink, top row first).
EM_JS(void, page_printed, (const uint8_t* ink, int width, int height),
      { Daubster.printed(HEAPU8.slice(ink, ink + width * height), width, height); });

}  // namespace

void WebPrinter::write(uint8_t byte) {
  if (jobs_.feed(byte)) print_page(jobs_.take_job());
}

void WebPrinter::time_passes(uint64_t now_us) {
  if (jobs_.time_passes(now_us, true)) print_page(jobs_.take_job());
}

void WebPrinter::finish() {
  if (jobs_.finish()) print_page(jobs_.take_job());
}

void WebPrinter::print_page(const std::vector<uint8_t>& job) {
  const printer::Page page = printer::render_page(job);
  page_printed(page.ink.data(), page.width, page.height);
}

}  // namespace web
