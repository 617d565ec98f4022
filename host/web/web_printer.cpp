// Print jobs to pages the person can print from the browser.
#include "host/web/web_printer.h"

#include <emscripten.h>

#include "host/printer/page.h"

namespace web {
namespace {

constexpr uint8_t ESC = 0x1B;

// The page script copies the ink at once (one byte a pixel, 1 ink, top row first).
EM_JS(void, page_printed, (const uint8_t* ink, int width, int height),
      { Daubster.printed(HEAPU8.slice(ink, ink + width * height), width, height); });

}  // namespace

void WebPrinter::write(uint8_t byte) {
  job_.push_back(byte);
  const printer::Event e = reader_.feed(byte);
  if (e.kind == printer::Event::Kind::Reset && job_.size() > 2) {
    // The job before stopped part-way: it is a page of its own, without this reset's ESC @.
    job_.resize(job_.size() - 2);
    end_job();
    job_ = {ESC, '@'};
  } else if (e.kind == printer::Event::Kind::FormFeed) {
    end_job();
  }
}

void WebPrinter::finish() {
  if (!job_.empty()) end_job();
}

void WebPrinter::end_job() {
  std::vector<uint8_t> job;
  job.swap(job_);
  reader_ = printer::EscpReader{};
  const printer::Page page = printer::render_page(job);
  page_printed(page.ink.data(), page.width, page.height);
}

}  // namespace web
