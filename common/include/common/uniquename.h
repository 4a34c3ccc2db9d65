// Unique names for blocks and other records the product makes: "ZELK" + infix + eight
// characters (seven base-36 digits of the tick count and one of the volume serial number), or
// the eight characters alone for an empty infix.
#pragma once

#include "mfc/cstring.h"
#include "win/types.h"

// The serial number of drive C the names carry (0 when it cannot be read).
DWORD tqVolumeSerial();
// A name that differs from the last one this module made and names no block of the drawing.
CString tqMakeUniqueName(const char* infix);
// The same with the serial read once beforehand, for many names in a row.
CString tqMakeUniqueName(const char* infix, DWORD volumeSerial);
