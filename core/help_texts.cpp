// The help pages, line by line. Each page's lines lie one after another, top line first; the
// page shows them from row 23 downwards, and an empty line still takes its row.
#include "core/help_texts.h"

#include <cstddef>
#include <iterator>
#include <string>

namespace core {

namespace {

// A line must fit between column 1 and the right edge of the screen.
template <std::size_t N>
consteval bool lines_fit(const char* const (&lines)[N]) {
  // The screen has 40 columns, 0 to 39, and show_help_page starts each line at column 1, so 39
  // characters end exactly in the last column and a 40th would not fit. char_traits::length is
  // used because it works at compile time, where std::strlen need not. An empty line has length 0
  // and passes.
  for (const char* line : lines)
    if (std::char_traits<char>::length(line) > 39) return false;
  return true;
}

// Blank rows must be empty strings, never null pointers: draw_lines reads the first character of
// each line to decide whether to draw it. Line i lands on row 23 - i, so the title is on row 23
// and "Have fun!", at index 14, on row 9.
constexpr const char* MAIN_LINES[] = {
    "           Daubster v1.1j",
    "",
    "",
    "Moving the mouse will move a pointer",
    "on the screen.  In the large painting",
    "area,  pressing a mouse button makes",
    "the pointer paint things.",
    "",
    "Select a new colour by 'pressing' on",
    "the colour palette on the right.",
    "",
    "Select different painting methods by",
    "pressing on one of the words below.",
    "",
    "             Have fun!",
};
// The count guards against a lost comma. The compiler would join the two neighbouring strings into
// one, and where one of them is empty the result still passes the width check; here the count
// would drop to 14 and stop the build. Change the number whenever lines are added or removed.
static_assert(std::size(MAIN_LINES) == 15 && lines_fit(MAIN_LINES));

// The octal escape \033 is a single character, so it takes one of the 39 columns.
constexpr const char* TYPING_LINES[] = {
    "You can now put letters on the canvas",
    "by typing them on the keyboard.   Use",
    // Character 27 shows as the left arrow of the rub-out key.
    "the \033 key to rub out any mistakes.",
    "You can set the place that letters",
    "start from by clicking - watch how the",
    "pointer changes.",
    "",
    "The panel below controls the way your",
    "typing appears.   Bold, Tall and Wide",
    "alter the size and shape of letters.",
    "'Padding' is the space between letters.",
    "'Leading' is the space between lines.",
    "",
    "You can move your typing around the",
    "canvas by dragging on it.  When it's",
    "right, just click somewhere outside",
    "the typing.",
};
// Seventeen lines fill rows 23 to 7. The "press anything" prompt is drawn on row 5, so a page may
// grow to 18 lines; a 19th would share the prompt's row. lines_fit looks at width only, so this
// limit has to be kept by hand.
static_assert(std::size(TYPING_LINES) == 17 && lines_fit(TYPING_LINES));

constexpr const char* AREA_LINES[] = {
    "",
    "",
    "The Area panel lets you move or copy",
    "parts of your picture from one place",
    "on the canvas to another.",
    "",
    "Use the mouse to mark out an area.",
    "You can move it by dragging inside",
    "the rectangle.   Play with the other",
    "buttons to see what they do...",
};
static_assert(std::size(AREA_LINES) == 10 && lines_fit(AREA_LINES));

// The three empty lines push the first text down to row 20. The Wipe line is exactly 39 characters
// and cannot grow.
constexpr const char* QUIT_LINES[] = {
    "",
    "",
    "",
    "Wipe cleans the picture off the canvas.",
    "",
    "Exit  ends Daubster altogether.",
    "",
    "",
    "If you want to keep your picture,",
    "select Cancel now, and then select",
    "the Store button from the main panel.",
};
static_assert(std::size(QUIT_LINES) == 11 && lines_fit(QUIT_LINES));

// The wording follows the palette bar: 8 rows by 2 columns make the 16 base colours, counted
// upwards from the bottom of the bar because y runs up. It must change with the area
// over_base_colours accepts.
constexpr const char* PALETTE_LINES[] = {
    "",
    "",
    "The first 8 rows of colours in the",
    "two columns of the palette are your",
    "16 base colours.",
    "",
    "Click on any of them to cycle it",
    "through the spectrum of available",
    "colours.",
    "",
    "Use Revert to restore the original",
    "palette (press the R key in dire",
    "emergency!).",
};
static_assert(std::size(PALETTE_LINES) == 13 && lines_fit(PALETTE_LINES));

// Strings are drawn as they stand, with no wrapping, so the indents and the breaks of continued
// lines are typed in here.
constexpr const char* STORE_LINES[] = {
    "This is the Picture Store. You can put",
    "your canvases in here for safe keeping.",
    "The canvases will stay in the store",
    "even when the computer is switched off.",
    "",
    " Keep   puts a canvas into the store.",
    " Fetch  gets a canvas from the store.",
    " Revert gets the last canvas you kept.",
    " Print  produces a copy of your canvas",
    "         on a printer (if connected).",
    "",
    " Catalogue  lists the pictures kept in",
    "  the store.",
    "",
    " New cat.   lets you select another",
    "  catalogue (but don't worry about it!)",
};
static_assert(std::size(STORE_LINES) == 16 && lines_fit(STORE_LINES));

constexpr const char* ZOOM_LINES[] = {
    "",
    "Zoom magnifies parts of your picture",
    "for you to work on in detail. It shows",
    "points of your picture as fat squares.",
    "",
    "Drawing on the canvas lets you draw",
    "fat points.  `Flip colours' flips the",
    "colour of the point where you start",
    "drawing.  The colour flips between",
    "the background colour and your palette",
    "selection.  Set the background colour",
    "by clicking on the square below.",
    "",
    "`View Canvas' lets you check how the",
    "whole picture is doing.  When viewing",
    "the canvas, you can also move the zoom",
    "area or mark out a new one.",
};
static_assert(std::size(ZOOM_LINES) == 17 && lines_fit(ZOOM_LINES));

// The 4 by 4 block matches Pattern, which holds four row words of four 4-bit pixels each.
constexpr const char* PATTERN_EDITOR_LINES[] = {
    "You can now edit the colour patterns...",
    "",
    "Click on a pattern to select it for",
    "editing.",
    "",
    "The box shows the pattern on the left",
    "and a 4 by 4 block of fat points on",
    "the right.  You can draw in the fat",
    "points to change the pattern.  Only",
    "base colours work on the fat points.",
    "",
    "If you like the new pattern, use 'Save",
    "pattern' to keep it.",
    "",
    "Click on 'Patterns' or the selection",
    "pad at the bottom of the palette to",
    "change between palettes.",
};
static_assert(std::size(PATTERN_EDITOR_LINES) == 17 && lines_fit(PATTERN_EDITOR_LINES));

}  // namespace

// The line arrays are private to this file and reached through these records, which point at them
// without owning them. The count is taken from the array, so the two cannot disagree; it must fit
// a uint8_t, and brace initialisation rejects a larger constant. constinit ensures that the
// records are ready before any start-up code runs.
constinit const HelpText MAIN_HELP{MAIN_LINES, std::size(MAIN_LINES)};
constinit const HelpText TYPING_HELP{TYPING_LINES, std::size(TYPING_LINES)};
constinit const HelpText AREA_HELP{AREA_LINES, std::size(AREA_LINES)};
constinit const HelpText QUIT_HELP{QUIT_LINES, std::size(QUIT_LINES)};
constinit const HelpText PALETTE_HELP{PALETTE_LINES, std::size(PALETTE_LINES)};
constinit const HelpText STORE_HELP{STORE_LINES, std::size(STORE_LINES)};
constinit const HelpText ZOOM_HELP{ZOOM_LINES, std::size(ZOOM_LINES)};
constinit const HelpText PATTERN_EDITOR_HELP{PATTERN_EDITOR_LINES, std::size(PATTERN_EDITOR_LINES)};

}  // namespace core
