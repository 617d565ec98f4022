// The tests press buttons by the program's own names for them (buttons.h), so a name that
// pointed at the wrong button would move the program and its tests together. Each name is
// checked here against the label the child sees on that button.
#include <gtest/gtest.h>

#include <string>

#include "core/panels.h"
#include "program/buttons.h"

namespace {

// Compares a hand-written table of button names with the labels in core::PANEL_DIRECTORY. Each row
// ties a panel and a button number to the label expected there, and the single test walks the rows
// in order. It checks that the number lies within the panel's button count before using it to
// reach the button, then compares the label text. Only constants and the directory are read, so no
// program is run and no fixture is needed.
struct NamedButton {
  core::PanelId panel;
  // Counted from 1, as the buttons.h names are, so button n is entry n - 1 of the panel's buttons.
  // The valid range is 1 to the panel's button_count.
  int button;
  // The constant's spelling, used only in failure messages, since the number alone would not tell
  // which name is wrong.
  const char* name;
  // Must match the directory's label character for character, including the colon in "Size:" and
  // the full stop in "New cat.". A blank button is a single space, not an empty string.
  const char* label;
};

// The test sees only what is listed here, so a new name in buttons.h needs its own row to be
// checked, and a relabelled button needs its row changed too. The labels are typed out rather than
// taken from the directory, because a copied label would agree with whatever button the name
// pointed at. Labels may repeat within a panel: on the Typing panel both TYPING_PADDING_2 and
// TYPING_LEADING_2 expect "2".
constexpr NamedButton NAMED_BUTTONS[] = {
    {core::PANEL_MAIN, MAIN_DRAW, "MAIN_DRAW", "Draw"},
    {core::PANEL_MAIN, MAIN_BRUSH, "MAIN_BRUSH", "Brush"},
    {core::PANEL_MAIN, MAIN_UNDO, "MAIN_UNDO", "Undo"},
    {core::PANEL_MAIN, MAIN_WHIZZO, "MAIN_WHIZZO", "Whizzo"},
    {core::PANEL_MAIN, MAIN_LINE, "MAIN_LINE", "Line"},
    {core::PANEL_MAIN, MAIN_RUBBER, "MAIN_RUBBER", "Rubber"},
    {core::PANEL_MAIN, MAIN_ZOOM, "MAIN_ZOOM", "Zoom"},
    {core::PANEL_MAIN, MAIN_POLYS, "MAIN_POLYS", "Polys"},
    {core::PANEL_MAIN, MAIN_FILL, "MAIN_FILL", "Fill"},
    {core::PANEL_MAIN, MAIN_STORE, "MAIN_STORE", "Store"},
    {core::PANEL_MAIN, MAIN_QUIT, "MAIN_QUIT", "Quit"},
    {core::PANEL_MAIN, MAIN_TYPING, "MAIN_TYPING", "Typing"},
    {core::PANEL_MAIN, MAIN_AREA, "MAIN_AREA", "Area"},
    {core::PANEL_MAIN, MAIN_HELP_BUTTON, "MAIN_HELP_BUTTON", "Help"},
    {core::PANEL_MAIN, MAIN_JAR_1, "MAIN_JAR_1", "Jar-1"},
    {core::PANEL_MAIN, MAIN_JAR_2, "MAIN_JAR_2", "Jar-2"},
    {core::PANEL_MAIN, MAIN_JAR_3, "MAIN_JAR_3", "Jar-3"},
    {core::PANEL_MAIN, MAIN_JAR_4, "MAIN_JAR_4", "Jar-4"},
    {core::PANEL_MAIN, MAIN_BLANK_UPPER, "MAIN_BLANK_UPPER", " "},
    {core::PANEL_MAIN, MAIN_BLANK_LOWER, "MAIN_BLANK_LOWER", " "},

    {core::PANEL_STORE, STORE_KEEP, "STORE_KEEP", "Keep"},
    {core::PANEL_STORE, STORE_CATALOGUE, "STORE_CATALOGUE", "Catalogue"},
    {core::PANEL_STORE, STORE_FETCH, "STORE_FETCH", "Fetch"},
    {core::PANEL_STORE, STORE_NEW_CATALOGUE, "STORE_NEW_CATALOGUE", "New cat."},
    {core::PANEL_STORE, STORE_QUIT, "STORE_QUIT", "Quit"},
    {core::PANEL_STORE, STORE_REVERT, "STORE_REVERT", "Revert"},
    {core::PANEL_STORE, STORE_OVERLAY, "STORE_OVERLAY", "Overlay"},
    {core::PANEL_STORE, STORE_PRINT, "STORE_PRINT", "Print"},
    {core::PANEL_STORE, STORE_HELP_BUTTON, "STORE_HELP_BUTTON", "Help"},
    {core::PANEL_PRINT, PRINT_NEGATIVE, "PRINT_NEGATIVE", "Negative"},
    {core::PANEL_PRINT, PRINT_START, "PRINT_START", "Start print"},
    {core::PANEL_PRINT, PRINT_QUIT, "PRINT_QUIT", "Quit"},

    {core::PANEL_QUIT, QUIT_WIPE, "QUIT_WIPE", "Wipe"},
    {core::PANEL_QUIT, QUIT_CANCEL, "QUIT_CANCEL", "Cancel"},
    {core::PANEL_QUIT, QUIT_EXIT, "QUIT_EXIT", "Exit"},
    {core::PANEL_QUIT, QUIT_HELP_BUTTON, "QUIT_HELP_BUTTON", "Help"},
    {core::PANEL_YES_NO, YES_NO_YES, "YES_NO_YES", "Yes"},
    {core::PANEL_YES_NO, YES_NO_NO, "YES_NO_NO", "No"},

    {core::PANEL_BRUSH, BRUSH_BLOCK, "BRUSH_BLOCK", "Block"},
    {core::PANEL_BRUSH, BRUSH_ROUND, "BRUSH_ROUND", "Round"},
    {core::PANEL_BRUSH, BRUSH_AIRBRUSH, "BRUSH_AIRBRUSH", "Airbrush"},
    {core::PANEL_BRUSH, BRUSH_STIPPLE, "BRUSH_STIPPLE", "Stipple"},
    {core::PANEL_BRUSH, BRUSH_VAST, "BRUSH_VAST", "Vast"},
    {core::PANEL_BRUSH, BRUSH_LARGE, "BRUSH_LARGE", "Large"},
    {core::PANEL_BRUSH, BRUSH_MEDIUM, "BRUSH_MEDIUM", "Medium"},
    {core::PANEL_BRUSH, BRUSH_TINY, "BRUSH_TINY", "Tiny"},
    {core::PANEL_BRUSH, BRUSH_QUIT, "BRUSH_QUIT", "Quit"},

    {core::PANEL_POLYS, POLYS_SQUARE, "POLYS_SQUARE", "Square"},
    {core::PANEL_POLYS, POLYS_QUIT, "POLYS_QUIT", "Quit"},
    {core::PANEL_POLYS, POLYS_OBLONG, "POLYS_OBLONG", "Oblong"},
    {core::PANEL_POLYS, POLYS_FILLED, "POLYS_FILLED", "Filled"},
    {core::PANEL_POLYS, POLYS_CIRCLE, "POLYS_CIRCLE", "Circle"},

    {core::PANEL_AREA, AREA_COPY, "AREA_COPY", "Copy"},
    {core::PANEL_AREA, AREA_UP_DOWN_FLIP, "AREA_UP_DOWN_FLIP", "Up-down flip"},
    {core::PANEL_AREA, AREA_QUIT, "AREA_QUIT", "Quit"},
    {core::PANEL_AREA, AREA_MOVE, "AREA_MOVE", "Move"},
    {core::PANEL_AREA, AREA_ACROSS_FLIP, "AREA_ACROSS_FLIP", "Across flip"},
    {core::PANEL_AREA, AREA_HELP_BUTTON, "AREA_HELP_BUTTON", "Help"},
    {core::PANEL_AREA, AREA_OPAQUE, "AREA_OPAQUE", "Opaque"},

    {core::PANEL_TYPING, TYPING_BOLD, "TYPING_BOLD", "Bold"},
    {core::PANEL_TYPING, TYPING_PADDING, "TYPING_PADDING", "Padding:"},
    {core::PANEL_TYPING, TYPING_MONO, "TYPING_MONO", "Mono"},
    {core::PANEL_TYPING, TYPING_PADDING_1, "TYPING_PADDING_1", "1"},
    {core::PANEL_TYPING, TYPING_PADDING_2, "TYPING_PADDING_2", "2"},
    {core::PANEL_TYPING, TYPING_PADDING_3, "TYPING_PADDING_3", "3"},
    {core::PANEL_TYPING, TYPING_QUIT, "TYPING_QUIT", "Quit"},
    {core::PANEL_TYPING, TYPING_TALL, "TYPING_TALL", "Tall"},
    {core::PANEL_TYPING, TYPING_LEADING, "TYPING_LEADING", "Leading:"},
    {core::PANEL_TYPING, TYPING_NO_LEADING, "TYPING_NO_LEADING", "None"},
    {core::PANEL_TYPING, TYPING_LEADING_2, "TYPING_LEADING_2", "2"},
    {core::PANEL_TYPING, TYPING_LEADING_4, "TYPING_LEADING_4", "4"},
    {core::PANEL_TYPING, TYPING_LEADING_6, "TYPING_LEADING_6", "6"},
    {core::PANEL_TYPING, TYPING_HELP_BUTTON, "TYPING_HELP_BUTTON", "Help"},
    {core::PANEL_TYPING, TYPING_WIDE, "TYPING_WIDE", "Wide"},
    {core::PANEL_TYPING, TYPING_SIZE, "TYPING_SIZE", "Size:"},
    {core::PANEL_TYPING, TYPING_SIZE_9, "TYPING_SIZE_9", "9"},
    {core::PANEL_TYPING, TYPING_SIZE_12, "TYPING_SIZE_12", "12"},

    {core::PANEL_WHIZZO, WHIZZO_PATTERNS, "WHIZZO_PATTERNS", "Patterns"},
    {core::PANEL_WHIZZO, WHIZZO_OP_BUTTON, "WHIZZO_OP_BUTTON", "Op button"},
    {core::PANEL_WHIZZO, WHIZZO_QUIT, "WHIZZO_QUIT", "Quit"},
    {core::PANEL_WHIZZO, WHIZZO_MESS, "WHIZZO_MESS", "Mess"},
    {core::PANEL_WHIZZO, WHIZZO_AMPLIFY, "WHIZZO_AMPLIFY", "Amplify"},
    {core::PANEL_WHIZZO, WHIZZO_EDIT_PATTERN, "WHIZZO_EDIT_PATTERN", "Edit pattern"},
    {core::PANEL_WHIZZO, WHIZZO_GRID, "WHIZZO_GRID", "Grid"},
    {core::PANEL_PALETTE_EDITOR, PALETTE_EDITOR_QUIT, "PALETTE_EDITOR_QUIT", "Quit"},
    {core::PANEL_PALETTE_EDITOR, PALETTE_EDITOR_HELP_BUTTON, "PALETTE_EDITOR_HELP_BUTTON", "Help"},
    {core::PANEL_PALETTE_EDITOR, PALETTE_EDITOR_REVERT, "PALETTE_EDITOR_REVERT", "Revert"},
    {core::PANEL_PATTERN_EDITOR, PATTERN_EDITOR_PATTERNS, "PATTERN_EDITOR_PATTERNS", "Patterns"},
    {core::PANEL_PATTERN_EDITOR, PATTERN_EDITOR_QUIT, "PATTERN_EDITOR_QUIT", "Quit"},
    {core::PANEL_PATTERN_EDITOR, PATTERN_EDITOR_SAVE, "PATTERN_EDITOR_SAVE", "Save pattern"},
    {core::PANEL_PATTERN_EDITOR, PATTERN_EDITOR_HELP_BUTTON, "PATTERN_EDITOR_HELP_BUTTON", "Help"},

    {core::PANEL_ZOOM, ZOOM_VIEW_CANVAS, "ZOOM_VIEW_CANVAS", "View canvas"},
    {core::PANEL_ZOOM, ZOOM_QUIT, "ZOOM_QUIT", "Quit"},
    {core::PANEL_ZOOM, ZOOM_FLIP_BACKGROUND, "ZOOM_FLIP_BACKGROUND", "Flip background"},
    {core::PANEL_ZOOM, ZOOM_HELP_BUTTON, "ZOOM_HELP_BUTTON", "Help"},
};

TEST(PanelButtonNames, EachNamesTheButtonWithItsLabel) {
  for (const NamedButton& named : NAMED_BUTTONS) {
    // The panel id is used directly as the index, so the directory has to stay in PanelId order.
    const core::PanelDef& panel = core::PANEL_DIRECTORY[named.panel];
    // Both range checks are fatal because the label lookup below depends on them: button 0 would
    // read entry -1. A failure here ends the whole test, so the rows after it are not checked in
    // that run.
    ASSERT_GE(named.button, 1) << named.name;
    // Equality is allowed, since on a panel of n buttons number n is the last one and reads entry
    // n - 1.
    ASSERT_LE(named.button, panel.button_count) << named.name << " is past the panel's buttons";
    // Making a std::string compares the characters; with two plain char pointers EXPECT_EQ would
    // compare addresses. A wrong label does not stop the loop, so one run reports every mismatched
    // row it reaches.
    EXPECT_EQ(std::string(panel.buttons[named.button - 1].label), named.label)
        << named.name << " is button " << named.button << " of panel " << int(named.panel);
  }
}

}  // namespace
