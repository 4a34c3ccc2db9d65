// Object snaps of point input: the OSMODE bits, the override names typed before a point, and the
// search for the snap point nearest to a pick among the objects within the aperture.
#pragma once

#include <string>

#include "cad/geometry.h"

namespace cad {

// OSMODE bits.
enum SnapBits {
  kSnapEnd = 1, kSnapMid = 2, kSnapCen = 4, kSnapNode = 8, kSnapQuad = 16, kSnapInt = 32, kSnapIns = 64,
  kSnapPerp = 128, kSnapTan = 256, kSnapNear = 512, kSnapsSuppressed = 16384
};

// The bits of a snap override ("_end", "INT", "end,_int", "_none"; names shortened to three
// letters or more). False when the text is no override. "_none" and the modes the host does not
// build (extension, parallel, quick) give no bits.
bool parseSnapOverride(const std::string& text, int& bits);

// The snap point (UCS) of the modes nearest to a UCS pick among the shown objects within APERTURE
// pixels of it, nested ones included: the nearest point of any mode but "nearest", which is taken
// only when no other lies within the aperture. Intersections count only within the aperture.
// Perpendicular and tangent points are taken from `from` (UCS) and not without it. False when
// there is none.
bool snapPoint(int bits, const AcGePoint3d& pick, const AcGePoint3d* from, AcGePoint3d& out);

// The running snaps of the current drawing (OSMODE, nothing while bit 16384 is set).
int runningSnaps();

}  // namespace cad
