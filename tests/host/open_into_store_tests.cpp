// A picture given to the window goes into the store as OPENED, OPENED2, ... : PNG and JPEG
// fitted in the 16 colours, never replacing a picture (whatever the case of its file name),
// and anything else refused in one line with nothing written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/picture_png/picture_png.h"
#include "png_files.h"
#include "program/child_process.h"

#ifdef DAUBSTER_HAVE_JPEG
#include <jpeglib.h>
#endif

namespace {

namespace fs = std::filesystem;
using picture_png::CanvasPixels;

// A 64 x 32 image, all light green (hardware colour 10, 0x55FF55).
bool write_green_png(const fs::path& path) {
  // The Image defaults stand, 8 bits and RGB, so a row is three bytes a pixel: 64 * 3 = 192 bytes.
  test_png::Image image;
  image.width = 64;
  image.height = 32;
  for (png_uint_32 y = 0; y < image.height; ++y) {
    std::vector<png_byte> row;
    for (png_uint_32 x = 0; x < image.width; ++x) row.insert(row.end(), {0x55, 0xFF, 0x55});
    image.rows.push_back(row);
  }
  return test_png::write(path, image);
}

#ifdef DAUBSTER_HAVE_JPEG
bool write_green_jpeg(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before jpeg_create_compress, which already reports its
  // failures through it. The standard one prints its message and exits the process on a fatal
  // error, so the calls below have no results to check.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = 640;
  info.image_height = 320;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults are worked out from in_color_space, so that is set first. They also set a quality
  // of their own, so jpeg_set_quality has to follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One row buffer serves all 320 scanlines, because every line of the picture is the same.
  std::vector<JSAMPLE> row(640 * 3);
  for (std::size_t x = 0; x < 640; ++x) {
    row[x * 3] = 0x55;
    row[x * 3 + 1] = 0xFF;
    row[x * 3 + 2] = 0x55;
  }
  JSAMPROW rows[1] = {row.data()};
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
  // Finishing writes out what the compressor still holds, so it comes before the destroy and the
  // fclose. The library does not close the stream it was given.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Buffered bytes may reach the disk only at the close, so a full disk can first show here.
  return std::fclose(file) == 0;
}
#endif

// The middle pixel of a picture file in the store.
int middle_colour(const fs::path& picture) {
  const std::string text = test_support::read_whole_file(picture);
  std::vector<std::byte> bytes(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<std::byte>(text[i]);
  CanvasPixels pixels;
  // A true result is a problem. The -1 matches no colour, so the caller's comparison with 10 fails
  // instead of reading unfilled pixels.
  if (picture_png::picture_pixels(bytes, pixels)) return -1;
  // Pixels lie row by row, so this is row 104, column 144.
  return pixels[104 * picture_png::CANVAS_WIDTH + 144];
}

// The steps share one store and depend on their order: each expected name follows from the files
// left by the steps before it.
TEST(OpenIntoStore, PicturesTakeTheFirstFreeOpenedNameAndNeverReplaceOne) {
  test_support::TempFolder folder;
  const fs::path store = folder.path() / "store";
  fs::create_directory(store);
  const fs::path png = folder.path() / "garden.png";
  ASSERT_TRUE(write_green_png(png));
  // A picture the child kept as opened2, in another case: Fetch would find it as OPENED2.
  std::ofstream(store / "`opened2") << "the child's";

  const picture_png::Opened first = picture_png::open_into_store(png, store);
  EXPECT_EQ(first.name, "OPENED");
  EXPECT_EQ(first.problem, std::nullopt);
  EXPECT_EQ(middle_colour(store / "`OPENED"), 10);
  EXPECT_EQ(picture_png::told(first, png),
            "the picture 'garden.png' is in the Picture Store as OPENED: Fetch OPENED to see it");
  // OPENED was taken by the first call and `opened2 counts as OPENED2, so the next free name is
  // OPENED3.
  const picture_png::Opened second = picture_png::open_into_store(png, store);
  EXPECT_EQ(second.name, "OPENED3");
  EXPECT_EQ(test_support::read_whole_file(store / "`opened2"), "the child's");

#ifdef DAUBSTER_HAVE_JPEG
  const fs::path jpeg = folder.path() / "photo.jpg";
  ASSERT_TRUE(write_green_jpeg(jpeg));
  const picture_png::Opened photo = picture_png::open_into_store(jpeg, store);
  EXPECT_EQ(photo.name, "OPENED4") << photo.problem.value_or("");
  EXPECT_EQ(middle_colour(store / "`OPENED4"), 10);
#endif

  // All nine names taken: refused, nothing replaced.
  for (int n = 5; n <= 9; ++n)
    ASSERT_EQ(picture_png::open_into_store(png, store).name, "OPENED" + std::to_string(n));
  // The child's `opened2 is one of the nine, so eight opened pictures are enough to fill the
  // names.
  const picture_png::Opened full = picture_png::open_into_store(png, store);
  EXPECT_EQ(full.name, "");
  EXPECT_NE(full.problem.value_or("").find("OPENED to OPENED9 are all in the store"),
            std::string::npos);
}

TEST(OpenIntoStore, WhatIsNoPictureIsOneLineAndNothingIsWritten) {
  test_support::TempFolder folder;
  const fs::path store = folder.path() / "store";
  fs::create_directory(store);
  std::ofstream(folder.path() / "notes.txt") << "words, not a picture";
  // The eight signature bytes are right and what follows is no PNG chunk, so a look at the
  // signature alone would let this file through.
  std::ofstream(folder.path() / "cut.png") << "\x89PNG\r\n\x1a\n short";
  fs::create_directory(folder.path() / "a-folder");
  for (const char* name : {"notes.txt", "cut.png", "a-folder", "missing.png"}) {
    SCOPED_TRACE(name);
    const fs::path image = folder.path() / name;
    const picture_png::Opened opened = picture_png::open_into_store(image, store);
    EXPECT_EQ(opened.name, "");
    // This has to be an ASSERT, since the lines below dereference the problem.
    ASSERT_TRUE(opened.problem.has_value());
    EXPECT_EQ(opened.problem->find('\n'), std::string::npos);
    // On a refusal told gives back the problem unchanged; the Fetch sentence is for a picture that
    // was stored.
    EXPECT_EQ(picture_png::told(opened, image), *opened.problem);
    EXPECT_NE(opened.problem->find(name), std::string::npos) << *opened.problem;
  }
  // Checked after all four refusals, so a half-written file left by one of them would be caught
  // too.
  EXPECT_TRUE(fs::is_empty(store));
}

}  // namespace
