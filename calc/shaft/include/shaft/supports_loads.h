// Supports and loads on the shaft: the grid a dragged one snaps to, the free place a new one
// gets, the element under a position, the tables kept in order of element and position, adding
// and removing, and the calculation inputs' defaults (result intervals, the reduced-stress
// factor of the hypothesis list, the starting supports, load and material).
#pragma once

#include <string>

#include "shaft/shaft_model.h"

namespace Module1 {

// The step of the drag grid for a shaft of length L (10 down to 0.005).
double DragGridStep(double L);
// x clamped to 0..L and rounded down onto the drag grid.
double SnapToDragGrid(double x, double L);
// The step of the free-position scan for a shaft of length L (20 down to 0.02).
double FreePositionStep(double L);

// The first free position for a new support (or load) of a shaft of length L: no existing
// entry (the last record, the new one, is left out) lies closer than the scan step. Scans
// backward from L - step when `reverse`, else forward from 0, never leaving 0..L; when no
// place is free, the scan's first candidate.
double GetOptimalNearest(const ShaftModel& model, bool support, bool reverse, double L);

// The element (1-based) holding the absolute position x: the first whose running length sum
// reaches x, so a boundary belongs to the left element; `xrel` receives x less the element's
// start. Below 0: element 1 at 0; beyond the shaft: the last element at its length.
int GetElementFromPos(const ShaftModel& model, double x, double& xrel);

// Puts the current support (load) at its place in the table ordered by element and position;
// an entry equal to others lands in front of them. Returns the new current index.
int MoveP(ShaftModel& model);
int MoveZ(ShaftModel& model);

// Adding and removing; the current entry follows. Returns 0, or the number of the program
// message that refuses the command (185, 186: ten supports or twenty loads already; 187, 188:
// the last two supports or the last load stay), the tables then unchanged.
int AddSupport(ShaftModel& model);
int AddLoad(ShaftModel& model);
int RemoveSupport(ShaftModel& model);
int RemoveLoad(ShaftModel& model);
// The current load's two planes change places (forces, moments, line loads); the axial force
// and the torque stay.
void RotateCurrentLoad(ShaftModel& model);

// A dragged support (load) put on position x (already on the grid): its element and the
// position within it. A drop also sets the absolute position and re-sorts the table; the
// moves while dragging round the position to 2 decimals (half to even) and leave the
// absolute position alone.
void PlaceSupportAt(ShaftModel& model, double x, bool drop);
void PlaceLoadAt(ShaftModel& model, double x, bool drop);

// A bearing's outer diameter on a shaft of diameter d when the stored one does not exceed it:
// 1.3 d plus a margin of 10 mm (inch shafts: the same, rounded up to 1/16 inch).
double DefaultBearingDiameter(double d, bool inch);

// The default number of result intervals: the steps of the 1-2-5 series fitting 400..1000 times
// into the shaft, rounded; 600 for a shaft without length.
int DefaultNdx(double L);
// The reduced-stress factor of the hypothesis list's entry: 0 (HMH) gives 3, any other 4.
double AlfaForHypothesis(int listIndex);
// The calculation's starting inputs: shear factor 1.188 and HMH, one load in the middle of the
// shaft (on the element there), two supports in the middle of the first and the last element (the first
// one axial), and steel (E, G and density in the model as the inputs show them).
void InitCalcInputs(ShaftModel& model);

}  // namespace Module1
