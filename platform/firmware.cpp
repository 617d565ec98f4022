// Binding the program to a machine: its fixed storage mapped into far memory, the attribute
// blocks written word by word, and the one place that raises the firmware interrupt.
#include "platform/firmware.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// The one place that binds: it maps storage into the machine's far memory and raises its
// firmware interrupt, so it sees the machine itself, not only the contract.
#include "machine/machine.h"
#include "platform/firmware_calls.h"

namespace platform {
namespace {

machine::Machine* bound = nullptr;
binding::BlockAddresses addresses{};
// The fixed point list and text buffer, mapped once when the machine is bound.
FarAddress point_list_address{};
FarAddress text_buffer_address{};

// Scratch storage handed to the firmware by far address. It lives outside firmware_state so
// that the mapping stays valid whatever the program resets; its contents matter only during
// one call.
std::array<uint16_t, 2 * binding::POINT_LIST_CAPACITY> point_list{};
std::array<char, binding::TEXT_BUFFER_BYTES> text_buffer{};

template <std::size_t N>
FarAddress map_block(machine::FarMemory& memory, std::array<uint16_t, N>& block) {
  return memory.map(std::as_writable_bytes(std::span(block)));
}

template <std::size_t N, typename... Words>
void write_block(std::array<uint16_t, N>& block, Words... words) {
  static_assert(sizeof...(Words) <= N);
  std::size_t i = 0;
  ((block[i++] = words), ...);
}

}  // namespace

void bind_machine(machine::Machine& m) {
  bound = &m;
  machine::FarMemory& memory = m.memory();
  // The blocks are mapped by their addresses inside the one firmware_state object, which a
  // reset overwrites in place, so these addresses stay right for the life of the machine.
  AttributeBlocks& blocks = firmware_state.blocks;
  addresses.line = map_block(memory, blocks.line);
  addresses.fill = map_block(memory, blocks.fill);
  addresses.circle = map_block(memory, blocks.circle);
  addresses.seed_fill = map_block(memory, blocks.seed_fill);
  addresses.marker = map_block(memory, blocks.marker);
  addresses.text = map_block(memory, blocks.text);
  point_list_address = memory.map(std::as_writable_bytes(std::span(point_list)));
  text_buffer_address = memory.map(std::as_writable_bytes(std::span(text_buffer)));
}

machine::Machine& bound_machine() {
  if (bound == nullptr) throw std::logic_error("firmware call before bind_machine");
  return *bound;
}

FarAddress far_address(std::span<std::byte> bytes) {
  if (bytes.empty()) return FarAddress{};
  return bound_machine().memory().map(bytes);
}

FarAddress far_address(std::span<const std::byte> bytes) {
  if (bytes.empty()) return FarAddress{};
  return bound_machine().memory().map_read_only(bytes);
}

// --- attribute blocks ------------------------------------------------------------------------

void set_line_attributes(uint16_t style, uint16_t pattern_slot, uint16_t colour_word,
                         uint16_t zero3, uint16_t zero4) {
  write_block(firmware_state.blocks.line, style, pattern_slot, colour_word, zero3, zero4);
}

void set_fill_attributes(uint16_t style, uint16_t pattern_slot, uint16_t colour_word,
                         uint16_t zero3, uint16_t zero4) {
  write_block(firmware_state.blocks.fill, style, pattern_slot, colour_word, zero3, zero4);
}

void set_circle_attributes(uint16_t style, uint16_t pattern_slot, uint16_t colour_word,
                           uint16_t zero3, uint16_t zero4) {
  write_block(firmware_state.blocks.circle, style, pattern_slot, colour_word, zero3, zero4);
}

void set_seed_fill_attributes(uint16_t style, uint16_t pattern_slot, uint16_t colour_word,
                              uint16_t zero3, uint16_t zero4, uint16_t zero5, uint16_t zero6) {
  write_block(firmware_state.blocks.seed_fill, style, pattern_slot, colour_word, zero3, zero4,
              zero5, zero6);
}

void set_marker_attributes(uint16_t kind, uint16_t size_x, uint16_t size_y, uint16_t colour_word,
                           uint16_t address_offset, uint16_t address_segment) {
  write_block(firmware_state.blocks.marker, kind, size_x, size_y, colour_word, address_offset,
              address_segment);
}

// Words 5 and 6 (the font address) are left alone: callers set the font first and the
// attributes after it.
void set_text_attributes(uint16_t zero0, uint16_t magnify_y, uint16_t magnify_x,
                         uint16_t colour_word, uint16_t font_selector) {
  write_block(firmware_state.blocks.text, zero0, magnify_y, magnify_x, colour_word, font_selector);
}

void set_text_font(std::span<const std::byte> font) {
  const FarAddress address = far_address(font);
  firmware_state.blocks.text[5] = address.offset;
  firmware_state.blocks.text[6] = address.segment;
}

namespace binding {

const BlockAddresses& block_addresses() {
  return addresses;
}

FarAddress load_point_list(std::span<const Point> points, uint16_t& count) {
  const std::size_t n = std::min(points.size(), POINT_LIST_CAPACITY);
  // A loop rather than a call to copy the bytes: the lists are a few points, and timing shows
  // the library call costing more than the copy.
  for (std::size_t i = 0; i < n; ++i) {
    point_list[2 * i] = word(points[i].x);
    point_list[2 * i + 1] = word(points[i].y);
  }
  count = static_cast<uint16_t>(n);
  return point_list_address;
}

FarAddress load_text(const char* text, int16_t length, int16_t& length_word) {
  const std::size_t room = text_buffer.size() - 1;
  std::size_t n = 0;
  if (text != nullptr) {
    if (length < 0) {
      while (n < room && text[n] != '\0') ++n;
    } else {
      n = std::min(static_cast<std::size_t>(length), room);
    }
    std::memcpy(text_buffer.data(), text, n);
  }
  text_buffer[n] = '\0';
  length_word = length < 0 ? int16_t{-1} : static_cast<int16_t>(n);
  return text_buffer_address;
}

void call(uint16_t subsystem, uint16_t function, std::span<uint16_t> block) {
  // Graphics and pointer functions take BX 0; the printer and keyboard-state functions 1.
  const bool device_call =
      subsystem == machine::SUBSYSTEM_PRINTER || subsystem == machine::SUBSYSTEM_KEYBOARD;
  bound_machine().firmware(subsystem, function, device_call ? 1 : 0, block);
}

}  // namespace binding
}  // namespace platform
