// Pictures as PNG, both ways, for the people around the child: a picture file turned into a
// PNG anyone can open or print, and any PNG turned into a picture file the Picture Store
// fetches. The picture file's pixels are read and written by the machine's own image service
// (a screen restored from the file, a screen saved into one), never decoded a second time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/canvas_geometry.h"
#include "host/picture_png/colour_dither.h"

namespace machine {
class Graphics;
}

namespace picture_png {

using common::CANVAS_BOTTOM;
using common::CANVAS_HEIGHT;
using common::CANVAS_WIDTH;
using common::PICTURE_BYTES;

// What import takes: no side longer than this, and no more pixels in all. A photo from any
// camera of today fits; a file claiming more is refused before anything is read.
inline constexpr uint32_t MAX_PNG_SIDE = 20'000;
inline constexpr uint64_t MAX_PNG_PIXELS = 64'000'000;
// Interlaced PNGs are read whole rather than row by row, so they are held to a smaller size.
inline constexpr uint64_t MAX_INTERLACED_PIXELS = 16'000'000;

// The canvas as palette indices 0..15, top row first, CANVAS_WIDTH a row.
using CanvasPixels = std::vector<uint8_t>;

// One line saying what went wrong (no program-name prefix), or nothing when all went well.
using Problem = std::optional<std::string>;

// 0xRRGGBB for each palette index: what each index shows.
using Colours = std::array<uint32_t, 16>;

// The standard colours: index i shows hardware colour i.
Colours standard_colours();

// The pixels of a picture file's bytes (at least PICTURE_BYTES; a longer file is read only as
// far as that, and its header is not looked at, as Fetch does). A shorter one is refused.
Problem picture_pixels(std::span<const std::byte> picture, CanvasPixels& pixels);

// The picture file's bytes for canvas pixels, as Keep writes them.
std::vector<std::byte> picture_bytes(const CanvasPixels& pixels);

// The nearest of the standard colours to an RGB colour, by the distance below.
uint8_t nearest_colour(uint8_t r, uint8_t g, uint8_t b);

// Reads any PNG, fits it into the canvas keeping its proportions (averaging the pixels each
// canvas pixel covers, or repeating pixels when it is smaller), centres it on colour 0 and
// maps each pixel to its nearest colour, or diffuses the colours (Colouring::Dithered).
// Transparent parts are laid over colour 0, so an Overlay of the picture leaves the canvas
// showing there.
Problem read_png_canvas(const std::filesystem::path& path, CanvasPixels& pixels,
                        Colouring colouring = Colouring::Nearest);

// Writes canvas pixels as a 16-colour indexed PNG in the given colours, through a temporary
// file in the same folder, so the file is there whole or not at all. With replace false an
// existing file is refused and left alone.
Problem write_canvas_png(const std::filesystem::path& path, const CanvasPixels& pixels,
                         const Colours& colours, bool replace);

// The same into a file already open; false when a write fails.
bool write_canvas_png_to(std::FILE* file, const CanvasPixels& pixels, const Colours& colours);

// What each palette index of a machine's screen shows now, whatever the palette was changed to.
Colours colours_on_show(const machine::Graphics& screen);

// Writes bytes to a file the same way.
Problem write_file_whole(const std::filesystem::path& path, std::span<const std::byte> bytes,
                         bool replace);

// The PNG copy kept beside a picture file: the picture's name as the child typed it, which is
// the file's DOS name without its grave accent and full stop, then ".png" ("`ABCDEFG.HIJ" is
// "ABCDEFGHIJ.png"). Nothing for a file that is no picture.
std::optional<std::string> png_copy_name(std::string_view dos_name);

// Reads the picture file and writes its pixels beside it under png_copy_name, in the given
// colours, replacing an older copy.
Problem write_png_copy(const std::filesystem::path& picture_file, std::string_view dos_name,
                       const Colours& colours);

// The same for a JPEG (a one-line refusal when built without libjpeg).
Problem read_jpeg_canvas(const std::filesystem::path& path, CanvasPixels& pixels,
                         Colouring colouring = Colouring::Nearest);

// A picture opened into the store takes the first free of OPENED, OPENED2, ... OPENED9 (its
// file the name after a grave accent); nothing when all are taken.
inline constexpr int MAX_OPENED_NAMES = 9;
std::optional<std::string> free_opened_name(const std::filesystem::path& store);

// A PNG or JPEG given to the window, put in the store folder as the first free of OPENED,
// OPENED2, ... OPENED9 (never replacing a picture), in the nearest colours.
struct Opened {
  std::string name;                    // the picture's name, when it is there
  std::optional<std::string> problem;  // one line, when it is not
};
Opened open_into_store(const std::filesystem::path& image, const std::filesystem::path& store);
// The one line that tells the grown-ups: where to Fetch it, or why it is not there.
std::string told(const Opened& opened, const std::filesystem::path& image);

// The two commands: a picture file to a PNG in the standard colours, and a PNG to a picture
// file. Neither replaces an existing output.
Problem export_picture(const std::filesystem::path& picture, const std::filesystem::path& png);
Problem import_picture(const std::filesystem::path& png, const std::filesystem::path& picture,
                       Colouring colouring = Colouring::Nearest);

}  // namespace picture_png
