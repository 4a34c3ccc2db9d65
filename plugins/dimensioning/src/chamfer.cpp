// The tables of the chamfer dimensions and the chamfer text dialog's model.
#include "chamfer.h"

#include <cmath>
#include <cstdio>

#include "cad/convert.h"

namespace {

// Sizes up to this count as no X extent, so rounding left over from the midpoint of a line along Y
// does not pass for a leg.
constexpr double kNoChamferExtent = 1e-10;

}  // namespace

double tqChamferSize(const CTQPoint3d& a, const CTQPoint3d& b) {
  // For (0,0)-(3,5) the midpoint's x is 1.5, giving 2 * |1.5 - 3| = 3, and Y is not looked at;
  // (2,0)-(2,4) gives 0 along X and so falls back to 4.
  const CTQPoint3d m = a.midPoint(b);
  const double size = 2.0 * std::fabs(m.x - b.x);
  return size <= kNoChamferExtent ? 2.0 * std::fabs(m.y - b.y) : size;
}

CString tqChamferLabel(double size, double lfac) {
  char text[64];
  std::snprintf(text, sizeof text, "C%g", size * lfac);
  return CString(text);
}

bool tqChamferAxisParallel(const CTQPoint3d& direction, const CTQPoint3d& ucsX, const CTQPoint3d& ucsY) {
  const CTQPoint3d d = direction.normal();
  return d.isParallelTo(ucsX.normal()) || d.isParallelTo(ucsY.normal());
}

double tqChamferAngleToAxis(const CTQPoint3d& direction, const CTQPoint3d& axis) {
  const double angle = CTQVector3d(direction).angleTo(axis);
  // 135 degrees folds to 45, so swapping the line's ends gives the same angle.
  return angle > M_PI / 2.0 ? M_PI - angle : angle;
}

CString tqChamferAngleText(double angle, int precision) {
  char degrees[64] = "";
  // Mode 0 writes decimal degrees; 45 degrees at precision 0 ends as "<>x45%%d", where the host
  // replaces "<>" by the measured value and "%%d" by the degree sign.
  acdbAngToS(angle, 0, precision, degrees, sizeof degrees);
  CString text("<>x");
  text += degrees;
  text += "%%d";
  return text;
}

CTQDimChamferModel::CTQDimChamferModel(const CString& initial, const CStringList& configured)
    : m_edit(initial), m_result(initial) {
  for (POSITION pos = configured.GetHeadPosition(); pos;) m_texts.push_back(configured.GetNext(pos));
}

CString CTQDimChamferModel::listLine(int index, const CString& suffix) const {
  if (index < 0 || index >= count()) return CString();
  return m_texts[index] + suffix;
}

void CTQDimChamferModel::select(int index) {
  if (index < 0 || index >= count()) return;
  // Only the edit changes here; the result keeps its text until ok().
  m_edit = m_texts[index] + "%%d";
}

void CTQDimChamferModel::activate(int index) {
  select(index);
  ok();
}
