// Pictures as PNG both ways: export and import round-trip a picture exactly, PNGs of every
// kind and shape land fitted and centred in the nearest colours, and bad input gives one line
// and leaves no file behind.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/picture_png/picture_png.h"
#include "machine/machine.h"
#include "png_files.h"
#include "program/child_process.h"

namespace {

namespace fs = std::filesystem;
using picture_png::CANVAS_HEIGHT;
using picture_png::CANVAS_WIDTH;
using picture_png::CanvasPixels;
using test_png::Image;
using test_support::TempFolder;

// Checks the conversion between picture files and PNGs by writing real files into a temporary
// folder, converting them, and reading the results back. The converters answer with std::nullopt
// on success and a line of text on failure, which is why success is compared with std::nullopt
// throughout. Import and failure cases sit in tables that pair an input with its expected result,
// and one loop runs each table. Varied pixels come from a small generator with fixed seeds, so a
// failure repeats from run to run.
std::vector<std::byte> file_bytes(const fs::path& path) {
  const std::string text = test_support::read_whole_file(path);
  std::vector<std::byte> bytes(text.size());
  std::transform(text.begin(), text.end(), bytes.begin(),
                 [](char c) { return static_cast<std::byte>(c); });
  return bytes;
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the next
// call can read the file. An existing file is emptied first, and binary mode keeps the bytes as
// they are.
void put_bytes(const fs::path& path, std::span<const std::byte> bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Directory order is unspecified, so the names are sorted to compare with a fixed list. The order
// is by character code: capitals, then the backquote, then small letters, and the expected lists
// must follow it.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Steps the caller's seed, letting the product wrap at 32 bits, and returns the upper 16 bits
// because the low bits of such a generator repeat quickly. Seed 7 becomes 1025555898 and returns
// 15648, whose low four bits are 0.
uint32_t lcg(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 16;
}

// The canvas pixel at column x of row y (rows from the top).
uint8_t at(const CanvasPixels& pixels, int x, int y) {
  // Rows are stored one after another, so with a canvas 288 wide, column 1 of row 2 is entry 577.
  return pixels[static_cast<std::size_t>(y) * CANVAS_WIDTH + static_cast<std::size_t>(x)];
}

// Takes random pixels to a picture file, to a PNG and back to a second picture file, checking each
// stage, so an error in one direction can't be hidden by the opposite error in the other.
TEST(PicturePng, ExportThenImportGivesBackThePictureExactly) {
  TempFolder folder;
  CanvasPixels pixels(static_cast<std::size_t>(CANVAS_WIDTH) * CANVAS_HEIGHT);
  uint32_t seed = 7;
  for (uint8_t& p : pixels) p = static_cast<uint8_t>(lcg(seed) & 0x0F);
  // A known value here lets the packing check below name its expected result without depending on
  // the generator.
  pixels[0] = 5;  // the top left corner
  const std::vector<std::byte> picture = picture_png::picture_bytes(pixels);
  ASSERT_EQ(picture.size(), picture_png::PICTURE_BYTES);
  // The top row comes first after the header, its first pixel in the high half of the
  // second byte of the row's first word.
  EXPECT_EQ(std::to_integer<int>(picture[17]) >> 4, 5);
  const fs::path file = folder.path() / "`DOODLES";
  put_bytes(file, picture);

  const fs::path png = folder.path() / "doodles.png";
  ASSERT_EQ(picture_png::export_picture(file, png), std::nullopt);
  const test_png::Indexed shown = test_png::read_indexed(png);
  ASSERT_TRUE(shown.ok);
  EXPECT_EQ(shown.width, 288u);
  EXPECT_EQ(shown.height, 208u);
  EXPECT_EQ(shown.bit_depth, 4);
  ASSERT_EQ(shown.palette.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    // The mask drops the top byte of the machine's colour entry, leaving red, green and blue to
    // compare with the PNG palette.
    const uint32_t want = machine::HARDWARE_COLOURS[i] & 0xFFFFFF;
    const png_color c = shown.palette[i];
    EXPECT_EQ(uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue, want) << "colour " << i;
  }
  EXPECT_EQ(shown.pixels, pixels);

  // Another machine's header in front of the same pixels gives the same PNG, as Fetch would.
  std::vector<std::byte> foreign = picture;
  // Only the 16 header bytes change; the pixel words after them stay the same.
  std::fill(foreign.begin(), foreign.begin() + 16, std::byte{0xEE});
  put_bytes(folder.path() / "`FOREIGN", foreign);
  ASSERT_EQ(picture_png::export_picture(folder.path() / "`FOREIGN", folder.path() / "f.png"),
            std::nullopt);
  EXPECT_EQ(test_png::read_indexed(folder.path() / "f.png").pixels, pixels);

  const fs::path back = folder.path() / "`BACK";
  ASSERT_EQ(picture_png::import_picture(png, back), std::nullopt);
  // The whole file is compared, so import must write the same header and packing as picture_bytes,
  // not just the same colours.
  EXPECT_EQ(file_bytes(back), picture);
  EXPECT_EQ(names_in(folder.path()),
            (std::vector<std::string>{"`BACK", "`DOODLES", "`FOREIGN", "doodles.png", "f.png"}))
      << "no temporary file is left behind";
}

// A row of 8-bit samples, any number a pixel.
std::vector<png_byte> row_of(png_uint_32 width,
                             std::function<std::vector<png_byte>(png_uint_32)> pixel) {
  // Calls pixel once for each column from left to right and joins what it returns. A pixel may
  // give any number of bytes, such as six for 16-bit RGB, or none when the caller fills the row
  // itself.
  std::vector<png_byte> row;
  for (png_uint_32 x = 0; x < width; ++x) {
    const std::vector<png_byte> samples = pixel(x);
    row.insert(row.end(), samples.begin(), samples.end());
  }
  return row;
}

// Builds rows from the top down, so a pixel function that draws on a seed gets its values in a
// fixed order. The depth and colour type are only recorded: nothing is packed or checked here, and
// the samples must already be in the PNG's own byte layout.
Image make(png_uint_32 width, png_uint_32 height, int colour_type, int bit_depth,
           std::function<std::vector<png_byte>(png_uint_32, png_uint_32)> pixel) {
  Image image;
  image.width = width;
  image.height = height;
  image.colour_type = colour_type;
  image.bit_depth = bit_depth;
  for (png_uint_32 y = 0; y < height; ++y)
    image.rows.push_back(row_of(width, [&](png_uint_32 x) { return pixel(x, y); }));
  return image;
}

// What an import must give: where the picture lands (rows from the top), and the colour it
// must have at each canvas point inside; everything outside is colour 0.
struct ImportCase {
  const char* name;
  Image image;
  // The landing area in canvas pixels, with the right and bottom edges outside it. The smaller of
  // 288 / width and 208 / height sets the scale: 300 x 300 becomes 208 x 208, with left = (288 -
  // 208) / 2 = 40.
  int left, top, width, height;
  std::function<uint8_t(int x, int y)> colour;  // canvas point inside the landing area
};

std::vector<ImportCase> import_cases() {
  std::vector<ImportCase> cases;
  {
    // Photo-like: 16-bit colour with noise, in four quadrants of red, green, yellow and
    // light cyan; 600 x 400 shrinks to 288 x 192.
    uint32_t seed = 99;
    // The order is top left, top right, bottom left, bottom right, and must match the list of
    // expected colour numbers below.
    const std::array<std::array<int, 3>, 4> quadrants{
        {{0xAA, 0, 0}, {0xFF, 0xFF, 0x55}, {0, 0xAA, 0}, {0x55, 0xFF, 0xFF}}};
    Image image = make(600, 400, PNG_COLOR_TYPE_RGB, 16, [&](png_uint_32 x, png_uint_32 y) {
      const auto& q = quadrants[(y >= 200 ? 2 : 0) + (x >= 300 ? 1 : 0)];
      std::vector<png_byte> samples;
      for (int c : q) {
        // The noise runs from -24 to 24, little enough to leave each quadrant's nearest colour
        // unchanged after shrinking. Multiplying by 257 widens 8 bits to 16 by repeating the byte,
        // so 0xAA becomes 0xAAAA.
        const int v = std::clamp(c + static_cast<int>(lcg(seed) % 49) - 24, 0, 255) * 257;
        // PNG stores 16-bit samples high byte first.
        samples.push_back(static_cast<png_byte>(v >> 8));
        samples.push_back(static_cast<png_byte>(v));
      }
      return samples;
    });
    // The scale is 288 / 600 = 0.48, so 400 rows become 192 and (208 - 192) / 2 = 8 are left
    // above. The quadrants meet at x = 300 * 0.48 = 144 and y = 8 + 200 * 0.48 = 104.
    cases.push_back({"photo-like", std::move(image), 0, 8, 288, 192, [](int x, int y) -> uint8_t {
                       const uint8_t colours[] = {4, 14, 2, 11};
                       return colours[(y >= 104 ? 2 : 0) + (x >= 144 ? 1 : 0)];
                     }});
  }
  // Grey at 2 bits: four bands, black, dark grey, light grey and white.
  {
    // Four pixels share a byte at this depth, so the pixel function gives nothing and the rows are
    // filled in afterwards.
    Image image = make(288, 208, PNG_COLOR_TYPE_GRAY, 2,
                       [](png_uint_32, png_uint_32) { return std::vector<png_byte>{}; });
    for (auto& row : image.rows) {
      row.assign(72, 0);
      // The leftmost pixel takes the top two bits. For x = 145 the band is 2, the byte is 36 and
      // the shift is 4, which adds 0x20.
      for (int x = 0; x < 288; ++x)
        row[x / 4] |= static_cast<png_byte>((x / 72) << (6 - 2 * (x % 4)));
    }
    // The picture already has the canvas's size, so the bands stay 72 wide. Levels 0 to 3 stand
    // for 0, 85, 170 and 255.
    cases.push_back({"grey", std::move(image), 0, 0, 288, 208, [](int x, int) -> uint8_t {
                       return std::array<uint8_t, 4>{0, 8, 7, 15}[x / 72];
                     }});
  }
  // Alpha: a tall 198 x 208 of white, opaque, two-thirds opaque and clear, in three bands.
  cases.push_back({"alpha",
                   make(198, 208, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                        [](png_uint_32 x, png_uint_32) {
                          // Transparency is expected to show black behind it: white at alpha 170
                          // gives 255 * 170 / 255 = 170, which is light grey, and alpha 0 gives
                          // black.
                          const png_byte alpha[] = {255, 170, 0};
                          return std::vector<png_byte>{255, 255, 255, alpha[x / 66]};
                        }),
                   45, 0, 198, 208, [](int x, int) -> uint8_t {
                     // The picture is centred without scaling, so its left margin of 45 must come
                     // off before dividing into bands of 66.
                     return std::array<uint8_t, 3>{15, 7, 0}[(x - 45) / 66];
                   }});
  // One pixel from a palette with a transparency entry fills a centred square.
  {
    Image image = make(1, 1, PNG_COLOR_TYPE_PALETTE, 8,
                       [](png_uint_32, png_uint_32) { return std::vector<png_byte>{1}; });
    image.palette = {{0, 0, 0}, {0xAA, 0, 0}};
    // One alpha value for each palette entry: entry 0 is clear and entry 1, the one used, is
    // opaque. Mixing up the two would give black instead of red.
    image.transparency = {0, 255};
    cases.push_back(
        {"1 x 1", std::move(image), 40, 0, 208, 208, [](int, int) -> uint8_t { return 4; }});
  }
  // 10,000 x 10 shrinks to one row across the middle.
  cases.push_back({"10000 x 10",
                   make(10000, 10, PNG_COLOR_TYPE_RGB, 8,
                        [](png_uint_32 x, png_uint_32) {
                          // At 288 / 10000 the height would be 0.288 of a row, so this case needs
                          // the importer to keep at least one. It lands at (208 - 1) / 2 = 103,
                          // and the colour change at 5000 moves to 144.
                          return x < 5000 ? std::vector<png_byte>{0, 0, 0xAA}
                                          : std::vector<png_byte>{255, 255, 255};
                        }),
                   0, 103, 288, 1, [](int x, int) -> uint8_t { return x < 144 ? 1 : 15; }});
  // Interlaced, which is read whole.
  {
    Image image = make(300, 300, PNG_COLOR_TYPE_RGB, 8, [](png_uint_32, png_uint_32) {
      return std::vector<png_byte>{0xFF, 0x55, 0xFF};
    });
    image.interlaced = true;
    cases.push_back(
        {"interlaced", std::move(image), 40, 0, 208, 208, [](int, int) -> uint8_t { return 13; }});
  }
  return cases;
}

// Each case is written as a PNG, imported and unpacked again, and then the whole canvas is
// checked, margins included.
TEST(PicturePng, ImportFitsAnyPngIntoTheCanvasInTheNearestColours) {
  TempFolder folder;
  const std::vector<ImportCase> cases = import_cases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ImportCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // All cases share one folder, and import refuses an output that already exists, so the index
    // keeps the names apart.
    const fs::path png = folder.path() / ("in" + std::to_string(i) + ".png");
    ASSERT_TRUE(test_png::write(png, c.image));
    const fs::path picture = folder.path() / ("`PIC" + std::to_string(i));
    ASSERT_EQ(picture_png::import_picture(png, picture), std::nullopt);
    CanvasPixels pixels;
    ASSERT_EQ(picture_png::picture_pixels(file_bytes(picture), pixels), std::nullopt);
    // Stops after five wrong pixels, since a misplaced picture could otherwise report up to 59,904
    // of them.
    int wrong = 0;
    for (int y = 0; y < CANVAS_HEIGHT && wrong < 5; ++y) {
      for (int x = 0; x < CANVAS_WIDTH && wrong < 5; ++x) {
        const bool inside =
            x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
        // The colour function is called only inside the landing area, because some of them index a
        // small array by position and would run past its ends elsewhere.
        const uint8_t want = inside ? c.colour(x, y) : 0;
        if (at(pixels, x, y) != want) {
          ++wrong;
          ADD_FAILURE() << "canvas (" << x << ", " << y << " from the top) is "
                        << int{at(pixels, x, y)} << ", expected " << int{want};
        }
      }
    }
  }
}

// A PNG whose header claims the given size, followed by an empty IDAT and IEND (all
// checksums right): the size is all a reader can judge before the pixels.
std::vector<std::byte> png_claiming(uint32_t width, uint32_t height) {
  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto word = [&](std::vector<unsigned char>& to, uint32_t v) {
    // PNG numbers are stored high byte first: 30000 is written as 00 00 75 30.
    for (int shift = 24; shift >= 0; shift -= 8)
      to.push_back(static_cast<unsigned char>(v >> shift));
  };
  // The length counts the data alone, while the checksum covers the type and the data but not the
  // length. An empty chunk therefore still has a length of 0 and a checksum over its four type
  // letters.
  auto chunk = [&](const char* type, std::vector<unsigned char> data) {
    word(bytes, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    word(bytes, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
  };
  std::vector<unsigned char> header;
  word(header, width);
  word(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, not interlaced
  chunk("IHDR", header);
  chunk("IDAT", {});
  chunk("IEND", {});
  std::vector<std::byte> out(bytes.size());
  std::transform(bytes.begin(), bytes.end(), out.begin(),
                 [](unsigned char c) { return std::byte{c}; });
  return out;
}

struct BadCase {
  const char* name;
  // Chooses the converter to call, and with it the input and output names.
  bool exporting;
  // Runs in a fresh folder and may create the input, the output, both or neither.
  std::function<void(const fs::path& in, const fs::path& out)> prepare;
  const char* says;  // part of the one line
};

TEST(PicturePng, BadInputGivesOneLineAndLeavesNoFileBehind) {
  const std::vector<std::byte> picture = picture_png::picture_bytes(
      CanvasPixels(static_cast<std::size_t>(CANVAS_WIDTH) * CANVAS_HEIGHT, 3));
  // The raw picture goes into a scratch folder of its own, so only the PNG appears in the folder
  // whose contents are compared.
  auto good_png = [&](const fs::path& path) {
    TempFolder scratch;
    put_bytes(scratch.path() / "p", picture);
    ASSERT_EQ(picture_png::export_picture(scratch.path() / "p", path), std::nullopt);
  };
  const std::string text = "not a picture at all\n";
  const std::vector<std::byte> text_bytes(
      reinterpret_cast<const std::byte*>(text.data()),
      reinterpret_cast<const std::byte*>(text.data() + text.size()));
  // The two oversized cases differ in shape: 30,000 x 30,000 is long on both sides, while 20,000 x
  // 4,000 has shorter sides but still makes 80 million pixels.
  const std::vector<BadCase> cases = {
      {"import: not a PNG", false, [&](auto& in, auto&) { put_bytes(in, text_bytes); },
       "is not a PNG file"},
      {"import: cut short", false,
       [&](auto& in, auto&) {
         good_png(in);
         std::vector<std::byte> bytes = file_bytes(in);
         // Half the file still begins with the PNG signature, so the importer has to get past that
         // check and fail later, with a different message from the one for plain text.
         bytes.resize(bytes.size() / 2);
         fs::remove(in);
         put_bytes(in, bytes);
       },
       "is damaged or cut short"},
      {"import: huge", false, [&](auto& in, auto&) { put_bytes(in, png_claiming(30'000, 30'000)); },
       "is 30000 x 30000 pixels, more than can be imported"},
      {"import: too many pixels", false,
       [&](auto& in, auto&) { put_bytes(in, png_claiming(20'000, 4'000)); },
       "more than can be imported"},
      {"import: no such file", false, [](auto&, auto&) {}, "cannot read"},
      {"import: output exists", false,
       [&](auto& in, auto& out) {
         good_png(in);
         put_bytes(out, text_bytes);
       },
       "already exists"},
      {"import: output folder missing", false, [&](auto& in, auto&) { good_png(in); },
       "cannot write"},
      {"export: too short", true, [&](auto& in, auto&) { put_bytes(in, text_bytes); },
       "too short for a picture"},
      {"export: output exists", true,
       [&](auto& in, auto& out) {
         put_bytes(in, picture);
         put_bytes(out, text_bytes);
       },
       "already exists"},
      {"export: output folder missing", true, [&](auto& in, auto&) { put_bytes(in, picture); },
       "cannot write"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path in = folder.path() / (c.exporting ? "`IN" : "in.png");
    fs::path out = folder.path() / (c.exporting ? "out.png" : "`OUT");
    // The end of the case's name decides this path, so renaming a "folder missing" case changes
    // what it tests.
    if (std::string(c.name).ends_with("folder missing")) out = folder.path() / "missing" / "out";
    c.prepare(in, out);
    // Taken after prepare, so the files it made are expected. The later comparison catches a
    // partial output, a leftover temporary file or a newly created "missing" folder.
    const std::vector<std::string> before = names_in(folder.path());
    const std::string out_before = fs::exists(out) ? test_support::read_whole_file(out) : "";
    const picture_png::Problem problem =
        c.exporting ? picture_png::export_picture(in, out) : picture_png::import_picture(in, out);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
    EXPECT_EQ(problem->find('\n'), std::string::npos) << "one line: " << *problem;
    EXPECT_EQ(names_in(folder.path()), before) << "nothing new in the folder";
    // An output that was there beforehand must keep its contents, which the list of names alone
    // would not show.
    if (!out_before.empty()) {
      EXPECT_EQ(test_support::read_whole_file(out), out_before);
    }
  }
}

TEST(PicturePng, ACopyInShownColoursReplacesTheOldOneAndShowsEachIndexAsItsColour) {
  TempFolder folder;
  CanvasPixels pixels(static_cast<std::size_t>(CANVAS_WIDTH) * CANVAS_HEIGHT, 2);
  picture_png::Colours colours = picture_png::standard_colours();
  // Three different channel values, so a swap of red, green and blue can't pass unnoticed.
  colours[2] = 0x123456;
  const fs::path png = folder.path() / "DOODLES.png";
  // Ten junk bytes already hold the name; with true as the last argument the write must succeed
  // over them, where export_picture refuses.
  put_bytes(png, std::vector<std::byte>(10, std::byte{1}));
  ASSERT_EQ(picture_png::write_canvas_png(png, pixels, colours, true), std::nullopt);
  const test_png::Indexed shown = test_png::read_indexed(png);
  ASSERT_TRUE(shown.ok);
  EXPECT_EQ(shown.pixels, pixels);
  ASSERT_EQ(shown.palette.size(), 16u);
  EXPECT_EQ(shown.palette[2].red, 0x12);
  EXPECT_EQ(shown.palette[2].green, 0x34);
  EXPECT_EQ(shown.palette[2].blue, 0x56);
}

TEST(PicturePng, ThePngCopyIsNamedFromThePictureName) {
  // The backquote marks a picture name: it is dropped along with the dot, and .png is added. Names
  // without the mark give no copy name, nor does a backquote with nothing after it.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"`ABCDEFG.HIJ", "ABCDEFGHIJ.png"},
      {"`SUNFLOW.ERS", "SUNFLOWERS.png"},
      {"`DOODLES", "DOODLES.png"},
      {"`A", "A.png"},
      {"KEEPING.$$$", std::nullopt},  // Keep's own file
      {"CAT.PNG", std::nullopt},
      {"`", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [dos_name, want] : cases)
    EXPECT_EQ(picture_png::png_copy_name(dos_name), want) << dos_name;
}

TEST(PicturePng, ThePngCopyOfAPictureFileSitsBesideItInTheColoursGiven) {
  TempFolder folder;
  CanvasPixels pixels(static_cast<std::size_t>(CANVAS_WIDTH) * CANVAS_HEIGHT);
  uint32_t seed = 11;
  for (uint8_t& p : pixels) p = static_cast<uint8_t>(lcg(seed) & 0x0F);
  const fs::path file = folder.path() / "`SUNFLOW.ERS";
  put_bytes(file, picture_png::picture_bytes(pixels));
  picture_png::Colours colours = picture_png::standard_colours();
  // Changes one entry from the standard set, so the check below fails if the copy ignores the
  // colours it is given.
  colours[3] = 0xFF5555;
  // Only the picture's path and DOS name are passed; the copy's own name and folder are worked out
  // from them.
  ASSERT_EQ(picture_png::write_png_copy(file, "`SUNFLOW.ERS", colours), std::nullopt);
  const test_png::Indexed shown = test_png::read_indexed(folder.path() / "SUNFLOWERS.png");
  ASSERT_TRUE(shown.ok);
  EXPECT_EQ(shown.pixels, pixels);
  ASSERT_EQ(shown.palette.size(), 16u);
  EXPECT_EQ(shown.palette[3].red, 0xFF);
  EXPECT_EQ(shown.palette[3].green, 0x55);
  EXPECT_EQ(shown.palette[3].blue, 0x55);

  // A short file is no picture: one line, and no copy.
  put_bytes(folder.path() / "`SHORT", std::vector<std::byte>(100));
  const picture_png::Problem problem =
      picture_png::write_png_copy(folder.path() / "`SHORT", "`SHORT", colours);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->find('\n'), std::string::npos) << *problem;
  // The list shows both that the short file produced no PNG and that neither call left a temporary
  // file.
  EXPECT_EQ(names_in(folder.path()),
            (std::vector<std::string>{"SUNFLOWERS.png", "`SHORT", "`SUNFLOW.ERS"}));
}

}  // namespace
