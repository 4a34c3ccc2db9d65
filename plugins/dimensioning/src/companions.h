// The entities drawn beside a dimension (value underline, arc-length symbol, extension arc,
// separate tolerance texts): where the geometry of each comes from, and the adjustments the
// event handler runs on a changed or copied dimension.
#pragma once

#include "common/geometry.h"
#include "eventhandler.h"

class CTQDimension;

// The placed text of a dimension: its box in world coordinates.
struct CTQDimTextPlace {
  CTQPoint3d position;    // insertion point, moved by the dimension's block offset
  CTQPoint3d middle;      // centre of the box
  CTQPoint3d direction;   // unit vector along the text
  CTQPoint3d normal;
  CTQPoint3d up;          // normal x direction
  double width = 0.0, height = 0.0, rotation = 0.0;
  int attachment = 7;
};

// The dimension's text (the first multiline text of its block, else its first text); 0 without one.
int tqDimTextPlace(CTQDimension& dimension, CTQDimTextPlace& place);

// The underline of a text placed at attachment `attachment` (7: the point is its bottom left;
// otherwise its centre), `gap` below the box.
void tqUnderlineAt(const CTQDimTextPlace& text, double gap, CTQPoint3d& start, CTQPoint3d& end);
// The new angles of an extension arc (centre c, radius r, from `start` to `end`) that must reach
// the chord point at `chordAngle` from the dimension's centre: the end nearer the chord point
// moves to the chord point's angle plus `extra` beyond it.
void tqExtendArcTo(const CTQPoint3d& centre, double radius, double start, double end, double chordAngle,
                   double extra, double& newStart, double& newEnd);

// The adjustment steps run by the event handler on a modified or appended (copied) dimension.
class CTQDimCompanions : public CTQDimAdjuster {
 public:
  void adjustModified(CTQDimension& dimension) override;
  void adjustCopied(CTQDimension& dimension) override;
  // The underline gap factor is read once for all the dimensions of one command end.
  void beginAdjustments() override;
  void endAdjustments() override;
};
