// Editing the geometry a dimension measures by typing its new value (DIMGEOMEDT): a measured
// circle (or circle symbol) is scaled about its centre with its dimension and centre lines; other
// linear dimensions stretch what lies inside their stretch windows (stretchedit.h).
#pragma once

#include "common/ename.h"
#include "common/geometry.h"
#include "common/matrix3d.h"

class CTQDimension;
class CTQSelectionSet;

// "The new value must be greater than 0.": a size typed for the geometry that is zero or less.
inline constexpr int kMsgSizeNotPositive = 111;

// The entities a crossing polygon of UCS points selects; false when none.
bool tqSelectCrossingPolygon(const CTQPointArray& ucsPoints, CTQSelectionSet& names);
// The pick aperture in drawing units: VIEWSIZE / SCREENSIZE.y x PICKBOX (3, 1.0 and (1, 1) when
// unreadable).
double tqPickAperture();
// The size of a variable-sized marker: VIEWSIZE / SCREENSIZE.y x the named pixel variable.
double tqPixelsToDrawing(const char* variable, int fallback);
// Whether one of the objects the dimension's reactors (group 330) name is a DIMASSOC.
bool tqIsAssociative(CTQDimension& dimension);
// The value the dimension shows (its measurement times DIMLFAC); false when unreadable.
bool tqShownValue(CTQDimension& dimension, double& value);
// DIMLFAC of the dimension, 1 when 0.
double tqEffectiveDimlfac(CTQDimension& dimension);

class CTQDimGeometry {
 public:
  explicit CTQDimGeometry(CTQDimension& dimension) : m_dimension(dimension) {}

  // The circle of a diameter or radius dimension (at group 15), or of a linear one whose prefix
  // holds "%%C" (at group 13).
  bool find();
  // The first circle (arc when allowed) or circle symbol that a crossing window of the pick
  // aperture about the point (UCS) selects.
  bool findAtPoint(const CTQPoint3d& ucsPoint, bool arcsAllowed);
  // Asks for the new value and scales the geometry, the dimension and the centre lines: 1, or 3
  // when the measured value cannot be read.
  int editSize();
  // The dimension after the geometry was transformed by m.
  void updateDimension(const CTQMatrix3d& m);
  // Centre lines through the old circle lengthened by the change of its size.
  void adjustCenterLines(double change);

  const CTQEname& geometry() const { return m_geometry; }
  const CTQPoint3d& centre() const { return m_centre; }
  double radius() const { return m_radius; }
  int kind() const { return m_kind; }

 private:
  CTQDimension& m_dimension;
  CTQEname m_geometry;
  CTQPoint3d m_centre;
  double m_radius = 0.0;
  CTQPoint3d m_normal = CTQPoint3d(0, 0, 1);
  double m_diameterFactor = 1.0;
  int m_kind = 0;   // 0 radius, 1 diameter, 2 linear diameter
};

void cmdDimgeomedt();
