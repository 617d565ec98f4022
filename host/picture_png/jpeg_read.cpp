// A JPEG into the canvas, for photos given to the window: libjpeg decodes it a row at a time
// to RGB (grey and CMYK photos included), which the canvas fitter takes as opaque RGBA rows.
// Large photos are decoded at a fraction of their size, which the canvas could not show anyway.
// Built without libjpeg (DAUBSTER_HAVE_JPEG unset), a JPEG is refused in one line.
#include <cerrno>
#include <cstddef>
#include <cstdio>  // before jpeglib.h, which needs FILE and size_t
#ifdef DAUBSTER_HAVE_JPEG
#include <jpeglib.h>
#endif

#include <csetjmp>
#include <cstring>

#include "common/in_quotes.h"
#include "host/picture_png/canvas_fit.h"
#include "host/picture_png/picture_png.h"

namespace picture_png {

using common::in_quotes;

#ifdef DAUBSTER_HAVE_JPEG
namespace {

// What libjpeg's error handler leaves for us: it is left by longjmp.
struct JpegErrors {
  jpeg_error_mgr manager{};
  std::jmp_buf back{};
  char message[JMSG_LENGTH_MAX] = {};
};

void on_error(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->back, 1);
}

void on_message(j_common_ptr, int) {}  // a benign oddity is not worth a line

struct Decoded {
  bool damaged = false;
  bool too_large = false;
  JDIMENSION width = 0, height = 0;
};

// Nothing with a destructor lives here: libjpeg leaves by longjmp. The rows' storage is the
// caller's.
void decode(std::FILE* file, CanvasFitter& fitter, std::vector<uint8_t>& rgb,
            std::vector<uint8_t>& rgba, JpegErrors& errors, Decoded& out) {
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = on_error;
  errors.manager.emit_message = on_message;
  if (setjmp(errors.back)) {
    jpeg_destroy_decompress(&info);
    out.damaged = true;
    return;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  out.width = info.image_width;
  out.height = info.image_height;
  if (info.image_width > MAX_PNG_SIDE || info.image_height > MAX_PNG_SIDE ||
      uint64_t{info.image_width} * info.image_height > MAX_PNG_PIXELS) {
    jpeg_destroy_decompress(&info);
    out.too_large = true;
    return;
  }
  info.out_color_space = JCS_RGB;
  // The largest reduction that still leaves at least twice the canvas each way.
  info.scale_num = 1;
  info.scale_denom = 1;
  while (info.scale_denom < 8 && info.image_width / (info.scale_denom * 2) >= 2 * CANVAS_WIDTH &&
         info.image_height / (info.scale_denom * 2) >= 2 * CANVAS_HEIGHT)
    info.scale_denom *= 2;
  jpeg_start_decompress(&info);
  fitter.begin(info.output_width, info.output_height);
  rgb.assign(std::size_t{info.output_width} * 3, 0);
  rgba.assign(std::size_t{info.output_width} * 4, 0xFF);
  JSAMPROW row = rgb.data();
  while (info.output_scanline < info.output_height) {
    const JDIMENSION y = info.output_scanline;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    for (std::size_t x = 0; x < info.output_width; ++x) std::memcpy(&rgba[x * 4], &rgb[x * 3], 3);
    fitter.add_row(y, rgba.data());
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

}  // namespace

Problem read_jpeg_canvas(const std::filesystem::path& path, CanvasPixels& pixels,
                         Colouring colouring) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr)
    return "cannot read " + in_quotes(path.string()) + ": " + std::strerror(errno);
  CanvasFitter fitter;
  std::vector<uint8_t> rgb, rgba;
  JpegErrors errors;
  Decoded decoded;
  decode(file, fitter, rgb, rgba, errors, decoded);
  std::fclose(file);
  if (decoded.too_large)
    return in_quotes(path.string()) + " is " + std::to_string(decoded.width) + " x " +
           std::to_string(decoded.height) + " pixels, more than can be opened";
  if (decoded.damaged)
    return in_quotes(path.string()) + " is damaged or cut short (" + errors.message + ")";
  fitter.finish(pixels, colouring);
  return std::nullopt;
}

#else

Problem read_jpeg_canvas(const std::filesystem::path& path, CanvasPixels&, Colouring) {
  return in_quotes(path.string()) +
         " is a JPEG, and this Daubster was built without JPEG support: save it as a PNG";
}

#endif

}  // namespace picture_png
