// The Picture Store panel: Keep, Catalogue, Fetch, New cat., Quit, Revert, Overlay, Print and
// Help; the one-line entry for names and paths; the New cat. dialogue and the Catalogue
// listing. A catalogue is the current drive and its current directory; pictures in it are the
// files whose names begin with the grave accent.
#include "store/store.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "core/canvas.h"
#include "core/help_texts.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/messages.h"
#include "core/panels.h"
#include "core/services.h"
#include "platform/pens.h"
#include "store/dos_calls.h"
#include "store/printing.h"

namespace store {

namespace {

constexpr uint16_t PROMPT_COLOUR = 12;
constexpr uint16_t ENTRY_COLOUR = 13;
constexpr uint16_t UNDERLINE_COLOUR = 14;
constexpr uint16_t LISTING_COLOUR = 14;
// Normal files and directories.
constexpr uint16_t LISTING_ATTRIBUTES = machine::ATTRIBUTE_DIRECTORY;
// A page holds two columns of this many names, so 24 in all.
constexpr uint8_t PAGE_ROWS = 12;
// Cell rows count upwards, so a page fills downwards from row 20 to row 9.
constexpr uint8_t FIRST_LISTING_ROW = 20;
constexpr char LISTING_PATTERN[] = "`*.*";
constexpr char CUT_MARK[] = "...";

constexpr const char* ILLEGAL_DRIVE[] = {"Illegal drive letter."};
constexpr const char* NO_PATH[] = {"I cannot follow that path."};
constexpr const char* NO_PICTURES[] = {"There are no pictures here."};

// The text drawing takes zero-terminated text, so the single character gets a terminator of its
// own.
void draw_character(uint8_t column, uint8_t row, char c, uint16_t colour) {
  const char text[2] = {c, '\0'};
  platform::draw_cell_text(column, row, text, colour);
}

// Expects letters already folded to capitals, as edit_entry_line does. Key 0 is ruled out first
// because strchr would match it against the terminator of the extra characters.
bool entry_character(uint8_t key, const char* extra) {
  return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == '_' ||
         (key != 0 && std::strchr(extra, key) != nullptr);
}

// The found file name without its prefix and its full stop is the picture name again.
void draw_listed_name(uint8_t column, uint8_t row) {
  const auto& data = store_state.listing_find_data;
  const char* found = reinterpret_cast<const char*>(data.data()) + machine::FIND_NAME_OFFSET;
  const std::size_t space = machine::FIND_DATA_BYTES - machine::FIND_NAME_OFFSET;
  // Zeroed, and handed on one byte short, so the last byte stays as the terminator whatever the
  // length of the name.
  char name[14] = {};
  // By pointer and length: the web build's standard library has no iterator-pair string_view.
  const auto length = static_cast<std::size_t>(std::find(found, found + space, '\0') - found);
  common::picture_name_of(std::string_view(found, length), std::span<char>(name, sizeof name - 1));
  platform::draw_cell_text(column, row, name, LISTING_COLOUR);
}

}  // namespace

// Must follow every change of picture_name: the file calls use picture_file_name, which would
// otherwise still name the previous picture.
void build_picture_file_name() {
  const auto& name = store_state.picture_name;
  const auto length =
      static_cast<std::size_t>(std::find(name.begin(), name.end(), '\0') - name.begin());
  common::picture_file_name(std::string_view(name.data(), length), store_state.picture_file_name);
}

// Drive 0 is A, so drive 2 with the directory PICS gives "C:PICS". The text is cleared first
// because the copies below bring no terminator with them.
void build_catalogue_text(uint8_t drive, const char* directory) {
  auto& text = store_state.catalogue_text;
  text.fill('\0');
  text[0] = static_cast<char>('A' + drive);
  text[1] = ':';
  const std::size_t length = std::strlen(directory);
  if (length <= CATALOGUE_PATH_MAX) {
    std::memcpy(text.data() + 2, directory, length);
    return;
  }
  // Too long to show whole: its tail, marked as cut.
  const std::size_t cut = std::strlen(CUT_MARK);
  std::memcpy(text.data() + 2, CUT_MARK, cut);
  // The mark counts towards the maximum: its three characters are taken from the tail, so the cut
  // text fills exactly CATALOGUE_PATH_MAX characters after the drive.
  const std::size_t tail = CATALOGUE_PATH_MAX - cut;
  std::memcpy(text.data() + 2 + cut, directory + length - tail, tail);
}

// Puts back the canvas that list_catalogue saved, and does nothing when no listing is up. It has
// to run before anything saves or reads the canvas, or the listing would be taken as part of the
// picture.
void remove_listing() {
  if (!store_state.listing_shown) return;
  core::restore_canvas();
  core::canvas.snapshot_valid = false;
  store_state.listing_shown = false;
}

// Returns the number of characters typed, 0 for ENTER alone and -1 for ESC. entry_buffer needs
// room for maximum + 1 characters, and is terminated only when ENTER ends the entry.
int edit_entry_line(uint8_t maximum, const char* extra_characters) {
  // Centres the line on column 20: a maximum of 8 takes columns 16 to 23.
  const auto start = static_cast<uint8_t>(20 - maximum / 2);
  for (uint8_t i = 0; i < maximum; ++i)
    draw_character(static_cast<uint8_t>(start + i), 0, '_', UNDERLINE_COLOUR);
  auto& buffer = store_state.entry_buffer;
  uint8_t count = 0;
  for (;;) {
    uint8_t key = core::read_key();
    if (key == 0) continue;
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    if (key == core::KEY_ENTER) break;
    if (key == core::KEY_ESCAPE) return -1;
    if (key == core::KEY_BACKSPACE || key == core::KEY_DELETE) {
      if (count > 0) {
        --count;
        const auto cell = static_cast<uint8_t>(start + count);
        // Drawing the same character in the panel's colour erases it; the underline is then put
        // back in its cell.
        draw_character(cell, 0, buffer[count], core::PANEL_COLOUR);
        draw_character(cell, 0, '_', UNDERLINE_COLOUR);
      }
      continue;
    }
    if (count < maximum && entry_character(key, extra_characters)) {
      draw_character(static_cast<uint8_t>(start + count), 0, static_cast<char>(key), ENTRY_COLOUR);
      buffer[count++] = static_cast<char>(key);
    }
  }
  buffer[count] = '\0';
  return count;
}

// Returns false only on ESC, with the picture name untouched. ENTER alone keeps the name on show.
bool ask_picture_name() {
  core::clear_panel_area();
  platform::draw_cell_text(0, 3, "Type in the name of your picture,", PROMPT_COLOUR);
  platform::draw_cell_text(0, 2, "or press ENTER for", PROMPT_COLOUR);
  platform::draw_cell_text(19, 2, store_state.picture_name.data(), ENTRY_COLOUR);
  const int n = edit_entry_line(PICTURE_NAME_MAX, NAME_EXTRA_CHARACTERS);
  if (n == -1) return false;
  if (n > 0) {
    // Without the clearing, typing CAT over HOUSE would leave CATSE, as only the n typed
    // characters are copied.
    store_state.picture_name.fill('\0');
    std::memcpy(store_state.picture_name.data(), store_state.entry_buffer.data(),
                static_cast<std::size_t>(n));
  }
  build_picture_file_name();
  return true;
}

bool check_drive_and_path() {
  const char* entry = store_state.entry_buffer.data();
  if (entry[1] == ':') {
    const int number = entry[0] - 'A';
    // This call counts drives from 1, with 0 for the current one, while catalogue_drive counts
    // from 0: C is number 2 and is asked about as 3.
    platform::call_dos(
        {.function = dos::fn::FREE_SPACE, .dx = static_cast<uint16_t>((number + 1) & 0xFF)});
    // A digit before the colon gives a negative number and is refused as well.
    if (number < 0 || dos::result().ax == dos::NO_SUCH_DRIVE) {
      core::show_message_box(ILLEGAL_DRIVE, 1);
      return false;
    }
    store_state.catalogue_drive = static_cast<uint8_t>(number);
    if (entry[2] == '\0') return true;
  }
  // The path goes in whole, drive letter included. DOS then changes the directory of that drive
  // without making it current; choose_catalogue selects the drive afterwards.
  const dos::FarAddress path = dos::text_address(entry);
  if (platform::call_dos(
          {.function = dos::fn::CHANGE_DIRECTORY, .dx = path.offset, .ds = path.segment}) == -1) {
    core::show_message_box(NO_PATH, 1);
    return false;
  }
  return true;
}

void choose_catalogue() {
  store_state.catalogue_drive =
      static_cast<uint8_t>(platform::call_dos({.function = dos::fn::CURRENT_DRIVE}) & 0xFF);
  auto& directory = store_state.directory_text;
  directory.fill('\0');
  const machine::FarAddress at = dos::buffer_address(std::as_writable_bytes(std::span(directory)));
  if (platform::call_dos(
          {.function = dos::fn::CURRENT_DIRECTORY, .si = at.offset, .ds = at.segment}) == -1)
    directory.fill('\0');
  // Guarantees an end for the strlen in build_catalogue_text.
  directory.back() = '\0';
  build_catalogue_text(store_state.catalogue_drive, directory.data());

  core::clear_panel_area();
  platform::draw_cell_text(0, 3, "Enter a drive and/or path name, or press", PROMPT_COLOUR);
  platform::draw_cell_text(0, 2, "ENTER to keep", PROMPT_COLOUR);
  platform::draw_cell_text(14, 2, store_state.catalogue_text.data(), ENTRY_COLOUR);
  // Both ENTER alone and ESC leave the drive and directory as they are.
  const int n = edit_entry_line(CATALOGUE_PATH_MAX, PATH_EXTRA_CHARACTERS);
  if (n > 0 && check_drive_and_path())
    platform::call_dos({.function = dos::fn::SELECT_DRIVE, .dx = store_state.catalogue_drive});
}

// On entry listing_find_data must already hold a name not yet drawn, from FIND_FIRST or from the
// page before. Returns true when a further name is waiting for the next page.
bool show_catalogue_page() {
  core::draw_framed_box(39, 68, 264, 220, 10, 1);
  uint8_t column = 7;
  uint8_t row_index = 0;
  uint8_t page_column = 0;
  for (;;) {
    draw_listed_name(column, static_cast<uint8_t>(FIRST_LISTING_ROW - row_index));
    if (platform::call_dos({.function = dos::fn::FIND_NEXT}) == -1) return false;
    // After the 12th name the second column starts; after the 24th, a 25th already found ends the
    // page. With exactly 24 names FIND_NEXT fails first, so no empty page follows.
    if (++row_index == PAGE_ROWS) {
      if (page_column == 1) return true;  // the name just found opens the next page
      row_index = 0;
      page_column = 1;
      column = 21;
    }
  }
}

void list_catalogue() {
  // The listing has its own find area, apart from the one file_access_test uses, and FIND_NEXT
  // carries on from what is stored here.
  const dos::FarAddress area = dos::buffer_address(std::span(store_state.listing_find_data));
  platform::call_dos({.function = dos::fn::SET_FIND_AREA, .dx = area.offset, .ds = area.segment});
  const dos::FarAddress pattern = dos::text_address(LISTING_PATTERN);
  if (platform::call_dos({.function = dos::fn::FIND_FIRST,
                          .cx = LISTING_ATTRIBUTES,
                          .dx = pattern.offset,
                          .ds = pattern.segment}) == -1) {
    core::show_message_box(NO_PICTURES, 1);
    return;
  }
  // Saved before the first box is drawn, for remove_listing to restore, and only once a picture is
  // found, so an empty catalogue leaves the snapshot alone.
  core::save_canvas();
  while (show_catalogue_page()) core::wait_any_press(5, 7);
  store_state.listing_shown = true;
}

// A case that breaks opens the panel again; one that returns leaves the Picture Store.
void store_panel() {
  core::wait_release();
  for (;;) {
    core::open_panel(core::PANEL_STORE);
    core::wait_panel_press();
    const uint8_t hit = core::highlight_hit_until_release();
    switch (hit) {
      case STORE_KEEP:
        // Takes the listing down itself on each of its ways out.
        keep_picture();
        return;
      case STORE_CATALOGUE:
        // An earlier listing must go first, or list_catalogue would save it as the canvas.
        remove_listing();
        list_catalogue();
        break;
      case STORE_FETCH:
      case STORE_OVERLAY:
        // The listing stays up while the name is typed, and ESC goes back to the panel with it
        // still there.
        if (ask_picture_name()) {
          remove_listing();
          store_state.fetch_overlays = hit == STORE_OVERLAY;
          fetch_picture();
          return;
        }
        break;
      case STORE_NEW_CATALOGUE:
        remove_listing();
        choose_catalogue();
        break;
      case STORE_QUIT:
        remove_listing();
        return;
      case STORE_REVERT:
        if (store_state.picture_kept) {
          remove_listing();
          // The name may have changed since the last Keep, through a Fetch for instance, so both
          // it and the file name are set back.
          store_state.picture_name = store_state.last_kept_name;
          build_picture_file_name();
          fetch_picture();
          return;
        }
        break;
      case STORE_PRINT:
        // Printing reads its pixels from the screen, so a listing left up would be printed.
        remove_listing();
        print_panel();
        return;
      case STORE_HELP_BUTTON:
        remove_listing();
        core::show_help_page(core::STORE_HELP);
        break;
      default:  // a press on no button: the panel stays
        break;
    }
  }
}

}  // namespace store
