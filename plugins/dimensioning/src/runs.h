// Running dimensions: the variable sets that new run members ask of the host while their
// dimension command runs, and which extension line of a continued dimension becomes the origin.
#pragma once

#include "cad/resbuf.h"
#include "common/geometry.h"

// The variables of a linear run member: DIMDLE 0.0, DIMTMOVE 2, DIMSAH 1, DIMSE2 (justification 1
// or 3) or DIMSE1 = suppress, DIMTOFL 1, DIMJUST, DIMTAD, DIMUPT 0, then the origin block on
// DIMBLK2 (justification 1 or 3) or DIMBLK1 and the end arrow on the other one, each left out
// when its name is "-1". Both blocks are loaded into the drawing when absent. The caller owns it.
resbuf* tqRunDimVarsLinear(const char* originBlock, const char* endArrow, int suppress, int justification,
                           int vertical);
// The same for an angular member: justification 1 or 4 takes the first extension line's
// variables (DIMSE1, origin on DIMBLK1), 2 and 3 the second one's.
resbuf* tqRunDimVarsAngular(const char* originBlock, const char* endArrow, int suppress, int justification,
                            int vertical);

// The distance of the extension line origin from the picked point along a linear dimension's
// direction (radians in the UCS); both points in the UCS.
double tqRunLinearDistance(const CTQPoint3d& picked, const CTQPoint3d& extensionOrigin, double direction);
// The distance of the picked point from the point at the arc's radius on the extension line.
double tqRunAngularDistance(const CTQPoint3d& picked, const CTQPoint3d& vertex, const CTQPoint3d& extensionOrigin,
                            double radius);
// The side of a continued dimension: 1 when the first extension line is nearer to the picked
// point (the second one is the origin), else 2 (a tie takes the first one as the origin).
int tqRunSide(double firstDistance, double secondDistance);

class CTQDimension;

// DIMRUN (continues a selected linear or angular dimension) and DIMRUNBOTH (horizontal and
// vertical pairs from a picked origin).
void cmdDimrun();
void cmdDimrunboth();

// The drawing's last entity as a dimension wrapper (the caller's), or null.
CTQDimension* tqGetLastDimension();
// The same, but only when the last entity is not the one noted before the host command ran
// ({0, 0}: the drawing was empty), so that a command that made nothing hands out nothing.
CTQDimension* tqGetNewDimension(const long before[2]);
// The drawing's last entity now ({0, 0} when empty), to be noted before a host command.
void tqNoteLastEntity(long out[2]);
