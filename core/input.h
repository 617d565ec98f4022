// Input polling: one key, the pointer, the two buttons, the grid and the Op button rule.
#pragma once

#include <array>
#include <cstdint>

#include "platform/firmware.h"

namespace core {

struct InputState {
  uint8_t last_key = 0;
  int16_t pointer_x = 0;
  int16_t pointer_y = 0;
  int16_t canvas_x = 0;
  int16_t canvas_y = 0;
  bool press_button = false;
  bool op_button = false;
  bool op_button_option = false;
  bool grid_option = false;  // Whizzo's Grid: the tools that place points snap to it
  int16_t grid_mask = -1;
  platform::FarAddress key_state_table{};
};
extern InputState& input;  // a part of core::core_record

struct KeyStateBit {
  uint8_t byte_offset;
  uint8_t mask;
};
// clang-format off
inline constexpr std::array<KeyStateBit, 13> KEY_STATE_BITS{{
    {5, 0x04}, {6, 0x10}, {3, 0x20}, {10, 0x04}, {9, 0x80}, {10, 0x01}, {10, 0x02},
    {9, 0x08}, {9, 0x10}, {9, 0x20}, {8, 0x80}, {9, 0x01}, {9, 0x02},
}};
// clang-format on

uint8_t read_key();
void poll_input();
void set_grid(int on);
void fetch_key_state_table();
int key_state_held(int n);

}  // namespace core
