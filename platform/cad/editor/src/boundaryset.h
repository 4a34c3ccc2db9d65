// The boundary set of -BOUNDARY and -BHATCH: entities turned into the lines and arcs of the loop
// engine, in the XY plane of the world. Curves that are no lines or arcs (ellipses, splines, arcs
// out of the plane) become chords within 1e-4 of the set's size; texts, and the texts of
// dimensions, may count by their boxes (the host's text extents rule).
#pragma once

#include <vector>

#include "boundary/loops.h"
#include "cad/ids.h"

namespace cad {

struct BoundarySet {
  std::vector<boundary::Piece> pieces;
  size_t entities = 0;  // entities that gave at least one piece
  bool cut = false;     // a block reference drew more than budget::kBlockLeaves objects: the rest left out
};

// Lines, arcs, circles, ellipses, splines, polylines, regions, and what block references hold
// (layer on and thawed inside them too); with `textBoxes`, texts and dimension texts by boxes.
// `extent`: the size of the drawing the ids are a part of, when larger than theirs (chords as
// fine as in the whole). The session's cancel point stops it (the caller asks loopCancelled).
BoundarySet boundarySetOf(const std::vector<AcDbObjectId>& ids, bool textBoxes, double extent = 0);

}  // namespace cad
