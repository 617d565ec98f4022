// Error diffusion into the 16 colours, for photographs: each pixel takes its nearest colour
// (the same weighted distance as nearest_colour) and passes what that colour missed by on to
// the pixels not yet mapped, so an area keeps its mean colour as a mixture of dots where the
// nearest colour alone would turn it one flat, often grey, colour.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace picture_png {

// How a fitted image becomes the 16 colours: each pixel its nearest (flat areas stay flat,
// which Fill needs), or diffused.
enum class Colouring { Nearest, Dithered };

// Maps width x height pixels of 8-bit red, green and blue (rgb, top row first, three bytes a
// pixel) to standard colour indices, a byte a pixel, by Floyd–Steinberg diffusion in
// serpentine order.
std::vector<uint8_t> dither_colours(std::span<const uint8_t> rgb, int width, int height);

}  // namespace picture_png
