// The bore of the shaft as a row of inner elements along the axis: holes bored from the left
// end, one solid middle element (diameter 0, mark 1) and holes bored from the right end, whose
// lengths add up to the outer length. The row's rules (the middle element found and the holes
// fitted into the outer length, a hole's length checked, the holes repositioned after an outer
// length changed, holes added and removed) and the widest bore that the outer elements around
// a hole allow.
#pragma once

#include <optional>

#include "shaft/shaft_model.h"

namespace InnerElements {

// The number of the middle element, the row made consistent first: exactly one record has mark
// 1 and diameter 0, the holes fit into the outer length in table order (a hole that reaches
// past it is cut, the records after it get length 0) and the middle element takes what the
// holes leave. An empty row: 1, and record 1 gets the outer length.
int GetMiddleHole(ShaftModel& model);

// A row read from a protocol put into that form without moving a bore: the protocol lists the
// bores from the left end, each after the one before it, and the shaft is solid past the last.
// Records past the shaft's end are cut to it; a solid last record, or a solid record where the
// row fills the shaft exactly, becomes the middle element, else one is added at the end (a
// record of no length makes room for it when the row is full). False when there is no room.
bool SettleLoadedBores(ShaftModel& model);

// The length to store when hole n is asked to take `newLength`: shortening always fits, growth
// fits into the middle element; beyond that the longest length that fits, and `cut` is set.
double CheckHoleLength(ShaftModel& model, int n, double newLength, bool& cut);

// After the outer length changed: the row refitted, then the holes counted from both ends; the
// first that does not fit and every record after it get length 0 and the position `rest`.
// False when a record had to be cut so (the caller warns).
bool RepositeInnerElements(ShaftModel& model);

// A hole added at the right or the left end (nothing with six records), made current: the
// diameter of the end hole next to it plus one step (2 mm, 1/8 in), its length; missing sizes
// 10 mm (3/8 in). A shaft without a bore row gets its solid middle element first. False when
// nothing was added.
bool AddHole(ShaftModel& model, bool right);
// The current hole removed (never the middle element); false when nothing was removed.
bool RemoveHole(ShaftModel& model);
// The current record moved off the middle element: one place to the left, or to the right when
// the middle element is the first record and another follows.
void MoveOffMiddle(ShaftModel& model);

// Where hole n starts and ends along the axis: holes before the middle element counted from
// the left end, holes after it from the right end.
void HoleSpan(const ShaftModel& model, int n, double& from, double& to);
// The smallest outer diameter over [from, to] (a cone by its smaller end); none without an
// outer element there.
std::optional<double> SmallestOuterDiameter(const ShaftModel& model, double from, double to);
// Whether hole n may take diameter d with length `length`: narrower than every outer element
// around it. A diameter of 0 (no hole) always fits.
bool HoleFits(const ShaftModel& model, int n, double d, double length);
// Whether an outer table change from `before` to `after` keeps every hole narrower than the
// shaft around it, the holes refitted to the new outer length first. A bore row that did not
// fit before never counts against the change.
bool BoreStillFits(const ShaftModel& before, const ShaftModel& after);

// The record number of hole list entry k (from 1): k below the middle element, else k + 1.
int RecordOfListEntry(int entry, int middle);

}  // namespace InnerElements
