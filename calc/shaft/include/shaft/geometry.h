// Geometry shared by the element drawing and the feature rules: circular cuts into a round
// shaft (notch width, arc radius and depth, slot run-out), the inverse cosine they use, the
// shaft's length and the element boundary nearest to a position along the axis.
#pragma once

#include <cstdint>

#include "shaft/shaft_model.h"

namespace Module1 {

// Width at the surface of a circular notch of radius R cut to depth H (2R from H >= R on, 0
// for a negative H).
float NotchWidth(double R, double H);
// Radius of a circular arc of width W and depth H; 0 when W is 0 or H is not positive.
float NotchRadius(double W, double H);
// Depth at which an arc of radius R is W wide; 0 when R is not positive or W > 2R.
float NotchDepth(double R, double W);
// atan(-x / sqrt(1 - x^2)) + pi/2; 0 for x outside (-1, 1), so ArcCos(-1) is 0.
double ArcCos(double x);
// Half the chord of a circle of radius R at depth t from its edge (the run-out of a slot cut by
// a disc); 1 when that is 0 or cannot be computed.
float SlotRunOut(double R, double t);

// Sum of the outer elements' lengths.
double GetOuterLength(const ShaftModel& model);
inline double GetShaftLength(const ShaftModel& model) { return GetOuterLength(model); }

// The element boundary nearest to x: the element whose middle lies beyond x and where it starts
// (x itself when it is where an element starts, so that a boundary snaps to itself); right of the
// last element's middle (x > 0) the end of the shaft and count + 1. Both outputs are
// left as they are when neither applies (no elements, or only elements of length 0 and x <= 0).
void GetElementAtPosition(const ShaftModel& model, double x, double& boundaryX, int16_t& index);

}  // namespace Module1
