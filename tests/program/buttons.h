// Main-panel button numbers as tests press them, taken from the program's own tools and main
// panel so that a test never carries a second copy of the layout.
#pragma once

#include "core/tools.h"
#include "program/main_panel.h"

inline constexpr int MAIN_DRAW = core::TOOL_DRAW;
inline constexpr int MAIN_BRUSH = core::TOOL_BRUSH;
inline constexpr int MAIN_UNDO = program::BUTTON_UNDO;
inline constexpr int MAIN_LINE = core::TOOL_LINE;
inline constexpr int MAIN_RUBBER = core::TOOL_RUBBER;
inline constexpr int MAIN_ZOOM = core::TOOL_ZOOM;
inline constexpr int MAIN_POLYS = core::TOOL_POLYS;
inline constexpr int MAIN_FILL = core::TOOL_FILL;
inline constexpr int MAIN_TYPING = core::TOOL_TYPING;
inline constexpr int MAIN_AREA = core::TOOL_AREA;
inline constexpr int MAIN_JAR_1 = program::BUTTON_JAR_1;
inline constexpr int MAIN_JAR_2 = program::BUTTON_JAR_2;
// Jar-1 to Jar-4 by Jar index.
inline constexpr int MAIN_JARS[4] = {program::BUTTON_JAR_1, program::BUTTON_JAR_2,
                                     program::BUTTON_JAR_3, program::BUTTON_JAR_4};
