// The per-drawing record of the geometry-editing command between its runs: two integers and
// three points, made with their defaults on first use and dropped with the drawing. What the
// fields mean is the command's.
#pragma once

#include "common/docstatemap.h"
#include "common/geometry.h"

struct CTQGeomDocRecord {
  int mode = 0;
  int flag = 1;
  CTQPoint3d points[3];
};

class CTQGeomDocReactor : public CTQDocStateMap<CTQGeomDocRecord> {
 public:
  CTQGeomDocRecord& recordOf(AcApDocument* doc) { return stateOf(doc); }
};

// The module's one map.
CTQGeomDocReactor& tqGeomDocReactor();
