// Helpers the drafting commands share: a list that switches every layer of the drawing off and
// back to how it was, switching one layer off or on by its entity name, the pick of a straight
// segment of a line or polyline, and a spline's flattening.
#pragma once

#include <vector>

#include "cad/geometry.h"
#include "common/ename.h"
#include "common/geometry.h"
#include "common/resbuflist.h"
#include "mfc/collections.h"

// One record per layer of the drawing, in table order: its entity name, whether it was off when
// the list was built, and its name. Layers added later are not in it.
class CTQLayerOffList {
 public:
  struct Record {
    CTQEname name;
    int off = 0;
    CString layerName;
  };

  // Reads the layer table; 0 (the list unchanged) when it cannot be read.
  int build();
  // Every listed layer off (1) or on (0).
  void switchAll(int off);
  // Every listed layer back to its state when the list was built.
  void restore();
  // Appends the listed layers' names in order.
  void names(CStringList& out) const;

  int count() const { return static_cast<int>(records_.GetSize()); }
  const Record& at(int i) const { return records_[i]; }

 private:
  CArray<Record, const Record&> records_;
};

// Switches the layer of the entity name off (1) or on (0); 0 when the name is no layer.
int tqSetLayerOff(const CTQEname& layer, int off);

// Lets the user pick a straight segment: a line, or a straight segment of a polyline, outside
// block references. The picked segment's list goes to `segment` (its owner); `pick` gets the
// pick point (group 18) and `isPolyline` 1 when the segment belongs to a polyline. 0 for
// nothing picked, an arc or circle, or a pick inside a block reference.
int tqPickPolylineLineSegment(const char* prompt, CTQResbufList& segment, CTQPoint3d& pick, int& isPolyline);

class CTQEntity;
// The points of the flattening of a spline (world coordinates; see AcDbSpline::flattening);
// false when the entity is no spline or has no curve.
bool tqSplineFlattening(CTQEntity& spline, std::vector<AcGePoint3d>& points);
