// Chamfer dimensions: the label size of a chamfer line, the refusal of axis-parallel lines, the
// angle of the length-and-angle dimension and the model of the chamfer text dialog.
#pragma once

#include "common/geometry.h"
#include "mfc/cstring.h"
#include "mfc/collections.h"

// Twice the half extent along X of the line A-B, or along Y when that is zero.
double tqChamferSize(const CTQPoint3d& a, const CTQPoint3d& b);
// "C" and the size times the dimension factor, as "%g" writes it.
CString tqChamferLabel(double size, double lfac);
// Whether the chamfer direction is parallel to one of the UCS axes (no chamfer then).
bool tqChamferAxisParallel(const CTQPoint3d& direction, const CTQPoint3d& ucsX, const CTQPoint3d& ucsY);
// The angle between the chamfer direction and an axis, folded to at most pi/2.
double tqChamferAngleToAxis(const CTQPoint3d& direction, const CTQPoint3d& axis);
// "<>x" + the angle in degrees (precision as DIMADEC; -1 the host's default) + "%%d".
CString tqChamferAngleText(double angle, int precision);

// The chamfer text dialog without its window: the configured texts, the edit's text and the
// result. A list choice puts the configured text and "%%d" into the edit; OK takes the edit,
// Cancel leaves the initial text as the result.
class CTQDimChamferModel {
 public:
  CTQDimChamferModel(const CString& initial, const CStringList& configured);

  int count() const { return static_cast<int>(m_texts.size()); }
  // The list box's line of entry i: the configured text followed by the suffix message.
  CString listLine(int index, const CString& suffix) const;
  const CString& edit() const { return m_edit; }
  void setEdit(const CString& text) { m_edit = text; }
  // A list entry chosen; an index outside the list changes nothing.
  void select(int index);
  // A double-click on an entry: chosen, then OK.
  void activate(int index);
  void ok() { m_result = m_edit; }
  void cancel() {}
  const CString& result() const { return m_result; }

 private:
  std::vector<CString> m_texts;
  CString m_edit;
  CString m_result;
};

// The reason a picked line is refused (its end points in world coordinates), or null.
using CTQLineRefusal = const char* (*)(const CTQPoint3d& a, const CTQPoint3d& b);
// A LINE picked (also nested in a block or a polyline), its end points in world coordinates.
// Another kind of object, a part of a dimension, a line of zero length and a line `refuse`
// names a reason for are refused with the reason and asked again; false on Enter, Escape or
// a pick of empty space.
// `topLine` (an ads_name) gets the line when it is no part of a block or polyline, else zeros.
bool tqPickWorldLine(const char* prompt, CTQPoint3d& a, CTQPoint3d& b, CTQLineRefusal refuse = nullptr,
                     long* topLine = nullptr);
// A chamfer line whose label TQDIMCHAM made was changed: the label follows it ("C" and the leg at
// 45 degrees, else the leg and the angle). 1 when the line carries such a label.
int tqFollowChamferLine(const long* line);

// The four chamfer dimensions: the "C" label (DIMCHAM), one leg and the angle (DIMCHAM1), both
// legs (DIMCHAM2) and the length with the angle in one dimension (DIMCHAM3).
void cmdDimcham();
void cmdDimcham1();
void cmdDimcham2();
void cmdDimcham3();
