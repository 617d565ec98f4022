// Picture files: Keep writes the canvas into the current catalogue, Fetch, Overlay and Revert
// read one back. A file is the CanvasSnapshot byte for byte, 29,968 bytes: the image header,
// then 208 rows of 72 little-endian words, top row first, four pixels a word.
//
// Keep never puts the picture already kept at risk: it writes the whole new picture to a file
// of its own first (a new file DOS names, unique to this Keep, so copies sharing a folder never
// meet in it) and only when every byte is written and the file closed does that file take the
// picture's name, in one step. Fetch reads into a buffer of its own, so a short file leaves
// the canvas and the Undo picture alone; it takes the pixels from the file, not the header.
#include <algorithm>
#include <array>

#include "core/canvas.h"
#include "core/messages.h"
#include "platform/firmware.h"
#include "store/dos_calls.h"
#include "store/store.h"

namespace store {

namespace {

constexpr uint16_t ANY_ENTRY = 0xFFF7;  // every kind of entry except volume labels
constexpr uint8_t ACCESS_READ = 0;
constexpr int KIND_EXISTS = 0;
constexpr int KIND_WRITE = 2;
constexpr int KIND_READ = 4;

constexpr const char* DISK_FULL[] = {"The picture store disk is full.", "",
                                     "Use a new disk, or change the", "picture store drive."};
constexpr const char* NAME_IN_USE[] = {"Sorry, that name is in use,", "please try another."};
constexpr const char* COULD_NOT_CREATE[] = {"Could not create"};
constexpr const char* OUT_OF_SPACE[] = {"Ran out of disk space..."};
constexpr const char* CANNOT_FIND[] = {"I cannot find that."};
constexpr const char* PICTURE_IN_USE[] = {"Sorry, that picture is in use."};
constexpr const char* COULD_NOT_OPEN[] = {"Could not open"};

const char* file_name() {
  return store_state.picture_file_name.data();
}

const char* keep_file() {
  return store_state.keep_file_name.data();
}

void delete_keep_file() {
  const dos::FarAddress name = dos::text_address(keep_file());
  platform::call_dos({.function = dos::fn::DELETE_FILE, .dx = name.offset, .ds = name.segment});
}

}  // namespace

bool disk_has_room(uint32_t bytes) {
  platform::call_dos({.function = dos::fn::FREE_SPACE});
  const machine::DosResult& r = dos::result();
  if (r.ax == dos::NO_SUCH_DRIVE) return false;
  const uint32_t cluster = static_cast<uint32_t>(r.ax) * r.cx;
  if (cluster == 0) return false;
  return r.bx >= bytes / cluster + 1;
}

int file_access_test(const char* name, int kind) {
  const dos::FarAddress area = dos::buffer_address(std::span(store_state.access_find_data));
  platform::call_dos({.function = dos::fn::SET_FIND_AREA, .dx = area.offset, .ds = area.segment});
  const dos::FarAddress pattern = dos::text_address(name);
  if (platform::call_dos({.function = dos::fn::FIND_FIRST,
                          .cx = ANY_ENTRY,
                          .dx = pattern.offset,
                          .ds = pattern.segment}) == -1)
    return -1;
  const auto attributes =
      std::to_integer<uint8_t>(store_state.access_find_data[machine::FIND_ATTRIBUTE_OFFSET]);
  if (kind == KIND_WRITE && (attributes & machine::ATTRIBUTE_READ_ONLY) != 0) return -1;
  return 0;
}

void write_picture_file() {
  // An empty path: the current directory; DOS writes the name it made there.
  store_state.keep_file_name.fill('\0');
  const dos::FarAddress path =
      dos::buffer_address(std::as_writable_bytes(std::span(store_state.keep_file_name)));
  const int16_t handle = platform::call_dos(
      {.function = dos::fn::CREATE_UNIQUE_FILE, .dx = path.offset, .ds = path.segment});
  if (handle == -1) {
    core::show_message_box(COULD_NOT_CREATE, 1);
    return;
  }
  core::save_canvas();
  const dos::FarAddress picture = dos::buffer_address(core::canvas.snapshot);
  const int16_t written = platform::call_dos({.function = dos::fn::WRITE_FILE,
                                              .bx = static_cast<uint16_t>(handle),
                                              .cx = PICTURE_BYTES,
                                              .dx = picture.offset,
                                              .ds = picture.segment});
  const bool closed = platform::call_dos({.function = dos::fn::CLOSE_FILE,
                                          .bx = static_cast<uint16_t>(handle)}) != -1;
  if (written != static_cast<int16_t>(PICTURE_BYTES) || !closed) {
    delete_keep_file();  // the picture kept before stays as it was
    core::show_message_box(OUT_OF_SPACE, 1);
    return;
  }
  const machine::FarAddress from = dos::text_address(keep_file());
  const machine::FarAddress to = dos::text_address(file_name());
  if (platform::call_dos({.function = dos::fn::REPLACE_FILE,
                          .dx = from.offset,
                          .di = to.offset,
                          .ds = from.segment,
                          .es = to.segment}) == -1) {
    delete_keep_file();
    core::show_message_box(COULD_NOT_CREATE, 1);
  }
}

void keep_picture() {
  if (!disk_has_room(PICTURE_BYTES)) {
    remove_listing();
    core::show_message_box(DISK_FULL, 4);
    return;
  }
  if (!ask_picture_name()) {
    remove_listing();
    return;
  }
  if (file_access_test(file_name(), KIND_EXISTS) == 0) {
    if (file_access_test(file_name(), KIND_WRITE) == 0) {
      if (core::ask_yes_no("Replace existing copy?") == 0) {
        remove_listing();
        return;
      }
    } else {
      remove_listing();
      core::show_message_box(NAME_IN_USE, 2);
      return;
    }
  }
  remove_listing();
  write_picture_file();
  store_state.picture_kept = true;
  store_state.last_kept_name = store_state.picture_name;
}

void read_picture_file() {
  // The header is the graphics layer's own; a file from another machine carries that
  // machine's. Only the pixels are taken from the file, under the header ours writes.
  std::array<std::byte, core::SNAPSHOT_HEADER_BYTES> header{};
  platform::save_image(store_state.fetch_buffer, core::canvas_rect.x0, core::canvas_rect.y0,
                       core::canvas_rect.x1, core::canvas_rect.y1);
  std::copy_n(store_state.fetch_buffer.begin(), header.size(), header.begin());
  const dos::FarAddress name = dos::text_address(file_name());
  const int16_t handle = platform::call_dos(
      {.function = dos::fn::OPEN_FILE, .al = ACCESS_READ, .dx = name.offset, .ds = name.segment});
  if (handle == -1) {
    core::show_message_box(COULD_NOT_OPEN, 1);
    return;
  }
  const dos::FarAddress buffer = dos::buffer_address(store_state.fetch_buffer);
  const int16_t read = platform::call_dos({.function = dos::fn::READ_FILE,
                                           .bx = static_cast<uint16_t>(handle),
                                           .cx = PICTURE_BYTES,
                                           .dx = buffer.offset,
                                           .ds = buffer.segment});
  platform::call_dos({.function = dos::fn::CLOSE_FILE, .bx = static_cast<uint16_t>(handle)});
  if (read != static_cast<int16_t>(PICTURE_BYTES)) return;  // a short file changes nothing
  std::copy(header.begin(), header.end(), store_state.fetch_buffer.begin());
  core::canvas.snapshot = store_state.fetch_buffer;
  if (!store_state.fetch_overlays) {
    core::canvas.snapshot_valid = true;
    core::restore_canvas();
  } else {
    platform::overlay_image(core::canvas.snapshot, core::canvas_rect.x0, core::canvas_rect.y0, 0);
  }
}

void fetch_picture() {
  if (file_access_test(file_name(), KIND_EXISTS) != 0) {
    core::show_message_box(CANNOT_FIND, 1);
    return;
  }
  if (file_access_test(file_name(), KIND_READ) != 0) {
    core::show_message_box(PICTURE_IN_USE, 1);
    return;
  }
  read_picture_file();
}

}  // namespace store
