// Nothing painted dies when the page closes or reloads, as far as a closing page may write: the
// page asks for the canvas as a picture file's bytes as it goes (web_rescue_take), keeps them
// in the browser's local storage, which takes them at once, and at its next start hands them
// back (web_rescue_keep), to be kept in the RESCUED catalogue of drive C: as the desktop's
// host does (host/rescue). The picture is the screen as it was, the program's pointer included
// when it was over the canvas: the program is not called again while the page closes.
#include "host/web/web_rescue.h"

#include <emscripten.h>

#include <cstddef>
#include <string>
#include <vector>

#include "common/canvas_geometry.h"
#include "host/rescue/rescue.h"

namespace web {

namespace {

machine::Graphics* rescue_screen = nullptr;
std::vector<std::byte> picture;
std::string answer;

}  // namespace

void rescue_from(machine::Graphics& screen) {
  rescue_screen = &screen;
}

}  // namespace web

extern "C" {

// The canvas as a picture file's bytes (web_rescue_bytes of them), or 0 when nothing is painted.
EMSCRIPTEN_KEEPALIVE const std::byte* web_rescue_take() {
  if (web::rescue_screen == nullptr) return nullptr;
  web::picture.assign(common::PICTURE_BYTES, std::byte{0});
  if (!web::rescue_screen->save_image(web::picture, common::CANVAS_LEFT, common::CANVAS_BOTTOM,
                                      common::CANVAS_RIGHT, common::CANVAS_TOP))
    return nullptr;
  if (rescue::blank_picture(web::picture)) return nullptr;
  return web::picture.data();
}

EMSCRIPTEN_KEEPALIVE int web_rescue_bytes() {
  return static_cast<int>(web::picture.size());
}

// Keeps bytes the page kept from the last time in /store/RESCUED. Returns 1 when kept (the
// picture's name in web_rescue_answer) or 0 with the line there.
EMSCRIPTEN_KEEPALIVE int web_rescue_keep(const std::byte* bytes, int count) {
  rescue::Settings settings;
  settings.store = "/store";
  const rescue::Outcome outcome = rescue::keep_picture(
      settings, std::span<const std::byte>(bytes, static_cast<std::size_t>(count)));
  web::answer = outcome.name.empty() ? outcome.problem.value_or("") : outcome.name;
  return outcome.name.empty() ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE const char* web_rescue_answer() {
  return web::answer.c_str();
}

}  // extern "C"
