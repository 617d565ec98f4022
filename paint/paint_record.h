// The painting tools' part of the program state: one record of their parts.
#pragma once

#include "paint/area.h"
#include "paint/brush.h"
#include "paint/jars.h"
#include "paint/polys.h"

namespace paint {

// Each part starts from its default member initialisers and is reached through a reference
// of its own (paint::brush, paint::area, ...).
struct PaintRecord {
  BrushState brush;
  PolysState polys;
  JarState jar_state;
  AreaState area;
};
extern PaintRecord paint_record;

}  // namespace paint
