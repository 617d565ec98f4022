// Every button of every panel: cell column, text row, label cells, label.
#include <array>

#include "core/panels.h"

namespace core {

namespace {

// The blank buttons hold one space, so a space key finds them (and the owner ignores them).
constexpr std::array<ButtonDef, 20> MAIN_BUTTONS{{
    {0, 3, 6, "Draw"},   {8, 3, 6, "Brush"},  {16, 3, 5, "Undo"},  {24, 3, 6, "Whizzo"},
    {33, 3, 5, "Jar-1"}, {0, 2, 6, "Line"},   {8, 2, 6, "Rubber"}, {16, 2, 5, "Zoom"},
    {24, 2, 6, " "},     {33, 2, 5, "Jar-2"}, {0, 1, 6, "Polys"},  {8, 1, 6, "Fill"},
    {16, 1, 5, "Store"}, {24, 1, 6, "Quit"},  {33, 1, 5, "Jar-3"}, {0, 0, 6, "Typing"},
    {8, 0, 6, " "},      {16, 0, 5, "Area"},  {24, 0, 6, "Help"},  {33, 0, 5, "Jar-4"},
}};

// A button's number is its place in its table counted from 1, so Keep is 1 and Help is 9. The
// first letters here all differ, so hit_by_key can reach every button: "c" is 99, which masked
// with 95 gives 67, "C", and finds Catalogue.
constexpr std::array<ButtonDef, 9> STORE_BUTTONS{{
    {1, 3, 4, "Keep"},
    {13, 3, 9, "Catalogue"},
    {1, 2, 5, "Fetch"},
    {13, 2, 9, "New cat."},
    {30, 2, 4, "Quit"},
    {1, 1, 6, "Revert"},
    {1, 0, 7, "Overlay"},
    {13, 0, 5, "Print"},
    {30, 0, 4, "Help"},
}};

// The order must match QuitButton in core/quit_panel.cpp, where Wipe is 1 and Exit is 3; swapping
// entries would change what a press does.
constexpr std::array<ButtonDef, 4> QUIT_BUTTONS{{
    {8, 2, 4, "Wipe"},
    {18, 2, 6, "Cancel"},
    {8, 0, 4, "Exit"},
    {18, 0, 4, "Help"},
}};

// Labels in one column share the longest one's width, so their right markers line up: Block and
// Airbrush both end at cell 0 + 8 + 1 = 9.
constexpr std::array<ButtonDef, 9> BRUSH_BUTTONS{{
    {0, 3, 8, "Block"},
    {12, 3, 6, "Vast"},
    {30, 3, 4, "Quit"},
    {0, 2, 8, "Round"},
    {12, 2, 6, "Large"},
    {0, 1, 8, "Airbrush"},
    {12, 1, 6, "Medium"},
    {0, 0, 8, "Stipple"},
    {12, 0, 6, "Tiny"},
}};

// Quit and Help can start no further right: their right marker falls on cell 34 + 4 + 1 = 39, the
// last of the 40 columns.
constexpr std::array<ButtonDef, 7> AREA_BUTTONS{{
    {0, 2, 4, "Copy"},
    {18, 2, 12, "Up-down flip"},
    {34, 2, 4, "Quit"},
    {0, 0, 4, "Move"},
    {18, 0, 12, "Across flip"},
    {34, 0, 4, "Help"},
    {7, 1, 6, "Opaque"},
}};

constexpr std::array<ButtonDef, 7> WHIZZO_BUTTONS{{
    {0, 2, 8, "Patterns"},
    {15, 2, 9, "Op button"},
    {30, 2, 4, "Quit"},
    {0, 1, 4, "Mess"},
    {15, 1, 9, "Amplify"},
    {0, 0, 12, "Edit pattern"},
    {15, 0, 4, "Grid"},
}};

// Some buttons share a cell with their neighbour's marker; the earlier one wins the hit.
constexpr std::array<ButtonDef, 18> TYPING_BUTTONS{{
    {0, 2, 4, "Bold"},
    {7, 2, 8, "Padding:"},
    {16, 2, 4, "Mono"},
    {22, 2, 1, "1"},
    {25, 2, 1, "2"},
    {28, 2, 1, "3"},
    {33, 2, 4, "Quit"},
    {0, 1, 4, "Tall"},
    {7, 1, 8, "Leading:"},
    {16, 1, 4, "None"},
    {22, 1, 1, "2"},
    {25, 1, 1, "4"},
    {28, 1, 1, "6"},
    {33, 1, 4, "Help"},
    {0, 0, 4, "Wide"},
    {7, 0, 5, "Size:"},
    {15, 0, 1, "9"},
    {18, 0, 2, "12"},
}};

// Numbers run along the rows, so the shapes are not consecutive: Square is 1, Oblong 3 and Circle
// 5.
constexpr std::array<ButtonDef, 5> POLYS_BUTTONS{{
    {0, 2, 6, "Square"},
    {28, 2, 4, "Quit"},
    {0, 1, 6, "Oblong"},
    {14, 1, 6, "Filled"},
    {0, 0, 6, "Circle"},
}};

constexpr std::array<ButtonDef, 3> PRINT_BUTTONS{{
    {0, 2, 8, "Negative"},
    {15, 2, 11, "Start print"},
    {31, 2, 4, "Quit"},
}};

constexpr std::array<ButtonDef, 3> PALETTE_EDITOR_BUTTONS{{
    {30, 2, 4, "Quit"},
    {30, 0, 4, "Help"},
    {20, 0, 6, "Revert"},
}};

// Yes must stay first, because ask_yes_no returns 1 only for button 1. Both sit on row 0, clear of
// the question on row 2.
constexpr std::array<ButtonDef, 2> YES_NO_BUTTONS{{
    {15, 0, 3, "Yes"},
    {25, 0, 2, "No"},
}};

constexpr std::array<ButtonDef, 4> ZOOM_BUTTONS{{
    {1, 2, 11, "View canvas"},
    {28, 2, 4, "Quit"},
    {1, 0, 15, "Flip background"},
    {28, 0, 4, "Help"},
}};

constexpr std::array<ButtonDef, 4> PATTERN_EDITOR_BUTTONS{{
    {4, 2, 8, "Patterns"},
    {28, 2, 4, "Quit"},
    {4, 0, 12, "Save pattern"},
    {28, 0, 4, "Help"},
}};

// Takes the count from the array's type, so it cannot disagree with the table. The result points
// into the table, which must therefore have static storage.
template <std::size_t N>
constexpr PanelDef panel(const std::array<ButtonDef, N>& buttons) {
  // button_count is a uint8_t, so 256 buttons would be stored as 0.
  static_assert(N < 256);
  return PanelDef{static_cast<uint8_t>(N), buttons.data()};
}

}  // namespace

// The order must follow PanelId, since select_panel uses the id as the index and ignores ids from
// 14 up.
const std::array<PanelDef, 14> PANEL_DIRECTORY{{
    {0, nullptr},
    panel(MAIN_BUTTONS),
    panel(STORE_BUTTONS),
    panel(QUIT_BUTTONS),
    panel(BRUSH_BUTTONS),
    panel(AREA_BUTTONS),
    panel(WHIZZO_BUTTONS),
    panel(TYPING_BUTTONS),
    panel(POLYS_BUTTONS),
    panel(PRINT_BUTTONS),
    panel(PALETTE_EDITOR_BUTTONS),
    panel(YES_NO_BUTTONS),
    panel(ZOOM_BUTTONS),
    panel(PATTERN_EDITOR_BUTTONS),
}};

}  // namespace core
