// ZIGZAG: break lines made of thin-line polylines with zigzag marks, one polyline per segment;
// keywords after a segment change the number, place and size of its marks and redraw it.
#pragma once

#include "common/geometry.h"

// The settings of one ZIGZAG run ([Drawing] zigzag1/2/3 and the drawing scale).
struct CTQZigzagSettings {
  int count = 1;            // marks per segment
  double position = 0.35;   // where a single mark sits, a fraction of the segment's length
  double height = 3.0;      // the mark's height, peak to trough, at drawing scale 1
  double step = 1.3;        // factor of the Higher and Lower keywords
  double scale = 1.0;       // drawing scale
  // Keys that are missing keep their defaults.
  void read();
  // The keyword action by its 1-based index (More, Fewer, Higher, Lower, Back, Ahead,
  // Opposite); false for an index that has none. A single mark stepped Back or Ahead stays
  // within its segment: the position is held between 0 and 1.
  bool apply(int index);
};

// The mark angle (radians).
constexpr double kTQZigzagAngle = 1.247;

// The vertices of one segment from A to B (world), the marks turned about the normal: A, four
// points per mark, B. A mark is h high (the height times the scale) and w = 2h / tan a long;
// a single mark is centred at the position times the length (held on the segment), n marks at
// the n points that part the segment equally. Marks that do not fit (4 x n x w longer than the
// segment) are dropped.
void tqZigzagVertices(const CTQZigzagSettings& settings, const CTQPoint3d& a, const CTQPoint3d& b,
                      const CTQPoint3d& normal, CTQPointArray& out);

void cmdDrawZigzagLine();
