// Half dimensions of parts drawn to their axis and the diameters of many holes at one angle.
#pragma once

#include "cad/resbuf.h"
#include "mfc/cstring.h"

class CTQEntityArray;

// DIMHALF: a linear dimension from a contour point to the axis, showing twice the length with
// the diameter sign and a half arrow at the axis.
void cmdDimhalf();
// DIMHOLES: a diameter dimension on every selected circle (also inside blocks), the leaders at
// the remembered angle.
void cmdDimholes();
// DIMHOLES after its input: the diameters of the selected circles and of those their explosion
// gives (the exploded parts erased again), the leaders at the angle from the UCS X axis.
void tqDimensionHoles(CTQEntityArray& selected, double angle);
// The variables of a half dimension (the caller owns the list): DIMTMOVE 3, DIMSAH 1, DIMTIX 1,
// DIMBLK2 "P-HLFARW", DIMSE2 1, DIMLFAC twice the factor, DIMPOST "%%c<>".
resbuf* tqHalfDimensionVariables(double lfac);

// The prompt from a format of the message file that should take one real; a format with any
// other conversion is shown with the value appended instead of being handed a wrong argument.
CString tqRealPrompt(const char* format, double value);
