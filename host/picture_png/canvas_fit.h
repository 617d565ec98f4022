// Any image into the canvas, whatever decoded it: RGBA rows are taken one at a time and added
// into the canvas pixels they fall in, so a large photo needs memory for one row, not for the
// whole image. The image is fitted keeping its proportions (averaging the pixels each canvas
// pixel covers, or repeating pixels when it is smaller), centred on colour 0, laid over colour 0
// where it is transparent, and each pixel mapped to its nearest colour (nearest_colour), or
// diffused (colour_dither.h).
#pragma once

#include <cstdint>
#include <vector>

#include "host/picture_png/colour_dither.h"
#include "host/picture_png/picture_png.h"

namespace picture_png {

class CanvasFitter {
 public:
  // An image of this size begins; its rows follow top first, each given once.
  void begin(uint32_t width, uint32_t height);
  // Row y: width pixels of 8-bit red, green, blue and alpha, not premultiplied.
  void add_row(uint32_t y, const uint8_t* rgba);
  void finish(CanvasPixels& pixels, Colouring colouring = Colouring::Nearest) const;

 private:
  // Where the picture lands: the largest rectangle of the image's proportions that fits the
  // canvas, centred.
  struct Fit {
    int width = CANVAS_WIDTH;
    int height = CANVAS_HEIGHT;
    int left = 0;
    int top = 0;
  };

  Fit fit_;
  std::vector<uint32_t> column_low_, column_high_, row_low_, row_high_;
  std::vector<uint64_t> sums_;      // per canvas pixel of the fit: red, green, blue
  std::vector<uint64_t> row_sums_;  // the same for one source row
  std::size_t first_row_ = 0;
};

}  // namespace picture_png
