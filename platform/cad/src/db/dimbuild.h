// Host internals shared by the dimension files: the dimension variables of one dimension or
// leader read once (its overrides and its style), the text a dimension shows, and the arrow
// blocks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cad/dimensions.h"

class AcDbDimStyleTableRecord;

namespace cad {

// The dimension variables of a dimension or leader: its "DSTYLE" overrides and its style's
// record, read once. `effective` answers the value as stored (override, else style, else
// default); `usable` skips a value outside its variable's range (an override read from a file
// stays as read, the block is built from the style's value, or the default).
class DimVarSet {
 public:
  explicit DimVarSet(const AcDbEntity* e);
  DimValue effective(int code) const;
  DimValue usable(int code) const;
  double num(int code) const { return usable(code).number; }
  int16_t flag(int code) const { return static_cast<int16_t>(usable(code).number); }
  AcDbObjectId id(int code) const { return usable(code).id; }

 private:
  bool overrideOf(int code, DimValue& v) const;
  DimValue styleValue(const DimVarInfo* info) const;
  std::vector<std::pair<int, DimValue>> mOverrides;
  const AcDbDimStyleTableRecord* mStyle = nullptr;
};

// The factor of linear measurements: DIMLFAC, whose negative value counts by its magnitude in
// paper space and as 1 in model space.
double linearFactor(const AcDbEntity* dim, const DimVarSet& v);

// A number as the dimension shows its measurement (DIMLUNIT, DIMDEC or DIMTDEC, DIMZIN or
// DIMTZIN, DIMDSEP, or the locale's decimal symbol for DIMLUNIT 6); `tolerance` picks the
// tolerance's precision and zero rule.
std::string dimNumber(const DimVarSet& v, double value, bool tolerance);
std::string dimAngle(const DimVarSet& v, double radians, bool tolerance);

// The MTEXT contents of a dimension: its text override ("<>" the measurement, " " none) around
// the measurement with its prefix, DIMPOST, and the tolerance (DIMTOL) or limits (DIMLIM) as
// stacked text. `stackChars` answers the longer stacked line's length in characters (0 when
// none) and `mainChars` the rest, for the width of the text.
struct DimText {
  std::string contents;
  int mainChars = 0;
  int stackChars = 0;
  double stackScale = 1;  // DIMTFAC of the stacked part
};
DimText dimensionText(const AcDbDimension* d, const DimVarSet& v, double value, bool angular,
                      const std::string& prefix);

// The arrowhead at `tip` pointing along `dir` (unit) in the plane of `normal`: a reference of
// the arrow block scaled by `size`, or with no block a SOLID whose third and fourth vertices are
// the tip; a tick of `tick` length instead when `tick` > 0. The entities are made, not added.
std::vector<AcDbEntity*> arrowhead(const AcGePoint3d& tip, const AcGeVector3d& dir, const AcGeVector3d& normal,
                                   double size, AcDbObjectId block, double tick = 0);

}  // namespace cad
