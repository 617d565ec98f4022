// The painting tools' record (brush, Polys, Jars, Area) and the references each part is reached
// through.
#include "paint/paint_record.h"

namespace paint {

PaintRecord paint_record;

BrushState& brush = paint_record.brush;
PolysState& polys = paint_record.polys;
JarState& jar_state = paint_record.jar_state;
AreaState& area = paint_record.area;

}  // namespace paint
