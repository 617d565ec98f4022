// The colour tools' record (Zoom, Whizzo, the pattern editor) and the references each of them is
// reached through.
#include "colour/colour_record.h"

namespace colour {

ColourRecord colour_record;

ZoomState& zoom = colour_record.zoom;
WhizzoState& whizzo = colour_record.whizzo;
PatternEditorState& pattern_editor = colour_record.pattern_editor;

}  // namespace colour
