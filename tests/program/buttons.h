// Panel button numbers as tests press them, taken from the program's own panel definitions so
// that a test never carries a second copy of a layout.
#pragma once

#include "colour/palette_editor.h"
#include "colour/pattern_editor.h"
#include "colour/whizzo.h"
#include "colour/zoom.h"
#include "core/messages.h"
#include "core/tools.h"
#include "paint/area.h"
#include "paint/brush.h"
#include "paint/brush_panel.h"
#include "paint/polys.h"
#include "program/main_panel.h"
#include "program/quit_panel.h"
#include "store/printing.h"
#include "store/store.h"
#include "typing/typing.h"

// The main panel: the tools by their numbers, and the buttons that are not tools.
inline constexpr int MAIN_DRAW = core::TOOL_DRAW;
// A tool's number is also its button number on the main panel, so this one constant serves both to
// press the button and to look for its marker.
inline constexpr int MAIN_BRUSH = core::TOOL_BRUSH;
// Buttons that are not tools take their numbers from program instead of core, but they are pressed
// on the same panel in the same way.
inline constexpr int MAIN_UNDO = program::BUTTON_UNDO;
inline constexpr int MAIN_WHIZZO = program::BUTTON_WHIZZO;
inline constexpr int MAIN_LINE = core::TOOL_LINE;
inline constexpr int MAIN_RUBBER = core::TOOL_RUBBER;
inline constexpr int MAIN_ZOOM = core::TOOL_ZOOM;
inline constexpr int MAIN_POLYS = core::TOOL_POLYS;
inline constexpr int MAIN_FILL = core::TOOL_FILL;
inline constexpr int MAIN_STORE = program::BUTTON_STORE;
// The panel prefix is needed because these constants are global: program and typing each have a
// BUTTON_QUIT and a BUTTON_HELP.
inline constexpr int MAIN_QUIT = program::BUTTON_QUIT;
inline constexpr int MAIN_TYPING = core::TOOL_TYPING;
inline constexpr int MAIN_AREA = core::TOOL_AREA;
inline constexpr int MAIN_HELP_BUTTON = program::BUTTON_HELP;
// The four jars appear again in MAIN_JARS, where index 0 is Jar-1 and index 3 is Jar-4. Use the
// array to loop over them, and change both places if the jars change.
inline constexpr int MAIN_JAR_1 = program::BUTTON_JAR_1;
inline constexpr int MAIN_JAR_2 = program::BUTTON_JAR_2;
inline constexpr int MAIN_JAR_3 = program::BUTTON_JAR_3;
inline constexpr int MAIN_JAR_4 = program::BUTTON_JAR_4;
// The two blank buttons, which a press finds and the main panel ignores.
inline constexpr int MAIN_BLANK_UPPER = program::BUTTON_BLANK_UPPER;
inline constexpr int MAIN_BLANK_LOWER = program::BUTTON_BLANK_LOWER;
// Jar-1 to Jar-4 by Jar index.
inline constexpr int MAIN_JARS[4] = {program::BUTTON_JAR_1, program::BUTTON_JAR_2,
                                     program::BUTTON_JAR_3, program::BUTTON_JAR_4};

// The Picture Store panel and the print panel it opens.
inline constexpr int STORE_KEEP = store::STORE_KEEP;
// Has the same name as the constant it copies, so a test that adds a using-directive for store
// would make the unqualified name ambiguous.
inline constexpr int STORE_CATALOGUE = store::STORE_CATALOGUE;
inline constexpr int STORE_FETCH = store::STORE_FETCH;
inline constexpr int STORE_NEW_CATALOGUE = store::STORE_NEW_CATALOGUE;
inline constexpr int STORE_QUIT = store::STORE_QUIT;
inline constexpr int STORE_REVERT = store::STORE_REVERT;
inline constexpr int STORE_OVERLAY = store::STORE_OVERLAY;
inline constexpr int STORE_PRINT = store::STORE_PRINT;
inline constexpr int STORE_HELP_BUTTON = store::STORE_HELP_BUTTON;
// From here the numbers belong to the print panel, so a press must name that panel and not the
// Picture Store. A button number means nothing without its panel.
inline constexpr int PRINT_NEGATIVE = store::PRINT_NEGATIVE;
inline constexpr int PRINT_START = store::PRINT_START;
inline constexpr int PRINT_QUIT = store::PRINT_QUIT;

// The Quit panel and the Yes/No question.
inline constexpr int QUIT_WIPE = program::QUIT_WIPE;
inline constexpr int QUIT_CANCEL = program::QUIT_CANCEL;
inline constexpr int QUIT_EXIT = program::QUIT_EXIT;
inline constexpr int QUIT_HELP_BUTTON = program::QUIT_HELP_BUTTON;
// The answers come from core, while the Quit panel's own buttons come from program.
inline constexpr int YES_NO_YES = core::BUTTON_YES;
inline constexpr int YES_NO_NO = core::BUTTON_NO;

// The Brush panel: its shapes, its sizes and Quit.
inline constexpr int BRUSH_BLOCK = paint::SHAPE_BLOCK;
// A shape's button number is also the value kept in paint::brush.brush_shape, so tests compare the
// two directly.
inline constexpr int BRUSH_ROUND = paint::SHAPE_ROUND;
inline constexpr int BRUSH_AIRBRUSH = paint::SHAPE_AIRBRUSH;
inline constexpr int BRUSH_STIPPLE = paint::SHAPE_STIPPLE;
// The sizes double as brush_size values in the same way. They are identifiers, not measurements:
// choosing Vast gives a half size of 10 and a divisor of 20.
inline constexpr int BRUSH_VAST = paint::SIZE_VAST;
inline constexpr int BRUSH_LARGE = paint::SIZE_LARGE;
inline constexpr int BRUSH_MEDIUM = paint::SIZE_MEDIUM;
inline constexpr int BRUSH_TINY = paint::SIZE_TINY;
// Neither a shape nor a size, so the marker check on the Brush panel expects it to stay unmarked.
inline constexpr int BRUSH_QUIT = paint::BRUSH_PANEL_QUIT;

// The Polys panel: its shapes, Filled and Quit.
inline constexpr int POLYS_SQUARE = paint::POLY_SQUARE;
// In paint, the POLY_ names are the shapes and the POLYS_PANEL_ names are the other buttons, Quit
// and Filled. All of them get the POLYS_ prefix here.
inline constexpr int POLYS_QUIT = paint::POLYS_PANEL_QUIT;
inline constexpr int POLYS_OBLONG = paint::POLY_OBLONG;
inline constexpr int POLYS_FILLED = paint::POLYS_PANEL_FILLED;
inline constexpr int POLYS_CIRCLE = paint::POLY_CIRCLE;

// The Area panel.
inline constexpr int AREA_COPY = paint::AREA_COPY;
inline constexpr int AREA_UP_DOWN_FLIP = paint::AREA_UP_DOWN_FLIP;
inline constexpr int AREA_QUIT = paint::AREA_QUIT;
inline constexpr int AREA_MOVE = paint::AREA_MOVE;
inline constexpr int AREA_ACROSS_FLIP = paint::AREA_ACROSS_FLIP;
// The source constant is plain AREA_HELP; the longer ending matches the other help buttons in this
// header.
inline constexpr int AREA_HELP_BUTTON = paint::AREA_HELP;
inline constexpr int AREA_OPAQUE = paint::AREA_OPAQUE;

// The Typing panel.
inline constexpr int TYPING_BOLD = typing::BUTTON_BOLD;
inline constexpr int TYPING_PADDING = typing::BUTTON_PADDING;
inline constexpr int TYPING_MONO = typing::BUTTON_MONO;
// The digit is part of the name. Pass the constant to a press, not the digit, since the button's
// number is whatever typing defines.
inline constexpr int TYPING_PADDING_1 = typing::BUTTON_PADDING_1;
inline constexpr int TYPING_PADDING_2 = typing::BUTTON_PADDING_2;
inline constexpr int TYPING_PADDING_3 = typing::BUTTON_PADDING_3;
inline constexpr int TYPING_QUIT = typing::BUTTON_QUIT;
inline constexpr int TYPING_TALL = typing::BUTTON_TALL;
inline constexpr int TYPING_LEADING = typing::BUTTON_LEADING;
// A button with its own constant, separate from TYPING_LEADING and from the numbered leadings.
inline constexpr int TYPING_NO_LEADING = typing::BUTTON_NO_LEADING;
inline constexpr int TYPING_LEADING_2 = typing::BUTTON_LEADING_2;
inline constexpr int TYPING_LEADING_4 = typing::BUTTON_LEADING_4;
inline constexpr int TYPING_LEADING_6 = typing::BUTTON_LEADING_6;
inline constexpr int TYPING_HELP_BUTTON = typing::BUTTON_HELP;
inline constexpr int TYPING_WIDE = typing::BUTTON_WIDE;
inline constexpr int TYPING_SIZE = typing::BUTTON_SIZE;
// The ending again belongs to the name, as with the paddings and leadings; TYPING_SIZE is another
// button.
inline constexpr int TYPING_SIZE_9 = typing::BUTTON_SIZE_9;
inline constexpr int TYPING_SIZE_12 = typing::BUTTON_SIZE_12;

// Whizzo, and the palette editor and pattern editor it opens.
inline constexpr int WHIZZO_PATTERNS = colour::WHIZZO_PATTERNS;
inline constexpr int WHIZZO_OP_BUTTON = colour::WHIZZO_OP_BUTTON;
// Whizzo and its two editors each have a Quit of their own, so choose the one for the panel that
// is open at that point in the script.
inline constexpr int WHIZZO_QUIT = colour::WHIZZO_QUIT;
inline constexpr int WHIZZO_MESS = colour::WHIZZO_MESS;
inline constexpr int WHIZZO_AMPLIFY = colour::WHIZZO_AMPLIFY;
inline constexpr int WHIZZO_EDIT_PATTERN = colour::WHIZZO_EDIT_PATTERN;
inline constexpr int WHIZZO_GRID = colour::WHIZZO_GRID;
// The palette editor's numbers start here and the pattern editor's follow. Their source names in
// colour already carry the panel, so they are copied unchanged.
inline constexpr int PALETTE_EDITOR_QUIT = colour::PALETTE_EDITOR_QUIT;
inline constexpr int PALETTE_EDITOR_HELP_BUTTON = colour::PALETTE_EDITOR_HELP_BUTTON;
inline constexpr int PALETTE_EDITOR_REVERT = colour::PALETTE_EDITOR_REVERT;
// Not interchangeable with WHIZZO_PATTERNS: that one is for a press on Whizzo, this one for a
// press in the pattern editor.
inline constexpr int PATTERN_EDITOR_PATTERNS = colour::PATTERN_EDITOR_PATTERNS;
inline constexpr int PATTERN_EDITOR_QUIT = colour::PATTERN_EDITOR_QUIT;
inline constexpr int PATTERN_EDITOR_SAVE = colour::PATTERN_EDITOR_SAVE;
inline constexpr int PATTERN_EDITOR_HELP_BUTTON = colour::PATTERN_EDITOR_HELP_BUTTON;

// Zoom.
inline constexpr int ZOOM_VIEW_CANVAS = colour::ZOOM_VIEW_CANVAS;
// Leaves Zoom, whereas MAIN_ZOOM is the main panel button for the Zoom tool.
inline constexpr int ZOOM_QUIT = colour::ZOOM_QUIT;
inline constexpr int ZOOM_FLIP_BACKGROUND = colour::ZOOM_FLIP_BACKGROUND;
inline constexpr int ZOOM_HELP_BUTTON = colour::ZOOM_HELP_BUTTON;
