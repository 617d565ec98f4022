// The Picture Store: its panel, catalogues (a drive and its current directory), picture names
// and their files, and the picture files themselves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/picture_names.h"
#include "core/canvas.h"
#include "machine/contract.h"

namespace store {

using common::PICTURE_NAME_MAX;
inline constexpr std::size_t CATALOGUE_PATH_MAX = 24;
inline constexpr std::size_t PICTURE_BYTES = core::SNAPSHOT_BYTES;  // 29,968
using common::PICTURE_FILE_PREFIX;
inline constexpr char NAME_EXTRA_CHARACTERS[] = "/-";
inline constexpr char PATH_EXTRA_CHARACTERS[] = "/-:\\.";

// The Picture Store panel's buttons.
enum StoreButton : uint8_t {
  STORE_KEEP = 1,
  STORE_CATALOGUE = 2,
  STORE_FETCH = 3,
  STORE_NEW_CATALOGUE = 4,
  STORE_QUIT = 5,
  STORE_REVERT = 6,
  STORE_OVERLAY = 7,
  STORE_PRINT = 8,
  STORE_HELP_BUTTON = 9,
};

struct StoreState {
  std::array<char, PICTURE_NAME_MAX + 1> picture_name{'D', 'o', 'o', 'd', 'l', 'e', 's'};
  std::array<char, PICTURE_NAME_MAX + 1> last_kept_name{};
  bool picture_kept = false;
  bool fetch_overlays = false;
  bool listing_shown = false;
  uint8_t catalogue_drive = 0;
  // The drive letter, ":" and at most CATALOGUE_PATH_MAX characters of path.
  std::array<char, 2 + CATALOGUE_PATH_MAX + 1> catalogue_text{};
  std::array<char, CATALOGUE_PATH_MAX + 1> entry_buffer{};
  // The prefix, 7 characters, a full stop, 3 more and the terminator.
  std::array<char, common::PICTURE_FILE_NAME_MAX + 1> picture_file_name{'`', 'D', 'o', 'o',
                                                                        'd', 'l', 'e', 's'};
  std::array<char, machine::DIRECTORY_TEXT_BYTES> directory_text{};
  std::array<std::byte, machine::FIND_DATA_BYTES> listing_find_data{};
  std::array<std::byte, machine::FIND_DATA_BYTES> access_find_data{};
  // The file Keep writes first, named by DOS (CREATE_UNIQUE_FILE in the current directory): a
  // name of its own for every Keep, and none a picture can have (pictures begin with the
  // prefix), so a Keep cut short never shows in a listing.
  std::array<char, 13> keep_file_name{};
  // A Fetch reads here, so a short file leaves the Undo picture as it was.
  std::array<std::byte, PICTURE_BYTES> fetch_buffer{};
};
extern StoreState& store_state;  // a part of store::store_record

// Part of the Picture Store panel.
void store_panel();
bool ask_picture_name();
int edit_entry_line(uint8_t maximum, const char* extra_characters);
void choose_catalogue();
bool check_drive_and_path();
void list_catalogue();
// True when the page is full and more names follow.
bool show_catalogue_page();
void remove_listing();
void build_picture_file_name();
// The current directory as catalogue_text shows it: the drive letter, ":", then the path, or
// when that is longer than CATALOGUE_PATH_MAX its tail after "...".
void build_catalogue_text(uint8_t drive, const char* directory);

// Picture files.
void keep_picture();
void fetch_picture();
void write_picture_file();
void read_picture_file();
bool disk_has_room(uint32_t bytes);
int file_access_test(const char* name, int kind);

}  // namespace store
