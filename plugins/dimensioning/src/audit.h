// The dimension audit: every dimension's arc symbol and underline moved to its text, and the
// tolerances of dimensions with DIMTOL on drawn as separate texts beside the dimension text
// (one plus-minus text, or an upper and a lower deviation), tied to it by keys 500 and 501.
#pragma once

#include "common/geometry.h"

class CTQDimension;
struct CTQDimTextPlace;

// DIMAUDIT.
void cmdDimaudit();

// The value rounded to n decimals, halves away from zero.
double tqRoundDecimals(double value, int n);
// The texts of the dimension's tolerance written, reused (unless fresh) or made; 1 when written.
// DIMTOL off erases them and answers 0.
int tqUpdateToleranceTexts(CTQDimension& dimension, int fresh);
// The insertion points of the upper (or only) and the lower tolerance text; 0 without a text.
int tqToleranceTextPoints(CTQDimension& dimension, CTQPoint3d& upper, CTQPoint3d& lower);
// The same for a placed text: texts of height h, g apart, justified by DIMTOLJ j (0 bottom, 1
// middle, 2 top); a symmetric tolerance has only the upper point.
void tqTolerancePointsAt(const CTQDimTextPlace& text, double h, double g, int j, bool symmetric, CTQPoint3d& upper,
                         CTQPoint3d& lower);
