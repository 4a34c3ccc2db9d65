// A shaft outline measured in the CAD host: a polyline whose first point lies on the axis at the
// shaft's left end, followed by the corners of the outline's upper half from left to right. A
// horizontal segment makes a cylinder, a slanted one a cone, a vertical one a step.
#pragma once

#include <string>

#include "shaft/shaft_model.h"

// Program message of a polyline that gives no shaft.
constexpr int kMsgNoMeasuredShaft = 183;

namespace Module1 {

// Replaces the outer elements by the steps of `points` ("x1,y1,x2,y2,..." in drawing units; a
// piece without a number reads as 0, a final number without a partner is ignored): at most 25
// elements; a point on or below the axis ends the list. The first element becomes current.
// False, with the model unchanged, when no element results. Other records' values beyond those
// the steps give keep what the table held.
bool BuildShaftFromPoints(const std::string& points, ShaftModel& model);

}  // namespace Module1
