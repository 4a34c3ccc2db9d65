// The commands that edit one picked dimension (precision, justification, text angle and
// position, frame, extension lines, oblique angle, brackets, limits, changed value, arc symbol,
// default text and reset, prefixes, symbol parts, arrowheads).
#pragma once

#include "cad/commands.h"

class CTQDimension;

// The handler of the text editing command `name` (without "TQ"), or null when it is none of them.
AcRxFunctionPtr tqDimTextCommand(const char* name);

// A split fit dissolved: key 497's second integer 0, the partner's key 505 and the dimension's
// own removed (the extended data saved when anything changed).
void tqDissolveFit(CTQDimension& dimension);
