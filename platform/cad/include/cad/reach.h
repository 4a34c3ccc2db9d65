// The reach of a drawing: what an entity may hold so that a drawing file keeps it and opens again.
// No point (groups 10 to 18) with a coordinate beyond +-1e10 (kDrawingReach), no elevation,
// thickness, size or scale (38 to 41, 43) beyond it, nothing that is no number. One rule on every
// road: the open refuses a drawing holding such an entity, appending one to a block fails
// (eInvalidExtents), a command that leaves one is taken back whole, a module's record that would
// become one stays a record, and the save refuses.
#pragma once

#include <string>

#include "cad/geometry.h"

class AcDbEntity;

namespace cad {

// |value| <= 1e10; false for a value that is no number.
bool withinReach(double value);
bool withinReach(const AcGePoint3d& point);
// Why a drawing cannot hold the entity as it is: its first value beyond the reach, unrounded
// ("the TEXT's group 10 (4.4e+50, 0, 0) lies beyond a drawing's reach (-1e10 to 1e10)"); empty
// when it can.
std::string beyondReachOf(const AcDbEntity* entity);

}  // namespace cad
