// Unique names from the tick count and the volume serial number, checked against the last name
// of the module and the drawing's blocks.
#include "common/uniquename.h"

#include "common/records.h"
#include "win/clock.h"

namespace {

char digit36(unsigned value) { return static_cast<char>(value < 10 ? '0' + value : 'A' + (value - 10)); }

CString gLastUniqueName;
// The clock read for the last name and the tick that name took: names made faster than the
// clock moves start after it instead of trying every name made since that reading again.
DWORD gLastClock = 0;
DWORD gLastTicks = 0;
bool gMadeOne = false;

}  // namespace

DWORD tqVolumeSerial() {
  DWORD serial = 0;
  if (!GetVolumeInformationA("c:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0)) serial = 0;
  return serial;
}

CString tqMakeUniqueName(const char* infix) { return tqMakeUniqueName(infix, tqVolumeSerial()); }

CString tqMakeUniqueName(const char* infix, DWORD volumeSerial) {
  const char volume = digit36(volumeSerial % 36u);
  const CString head = infix && *infix ? CString("ZELK") + infix : CString();
  // A name already made or held by the drawing takes the next tick's name instead: never wait
  // for the clock, never hand out a name that is taken.
  const DWORD clock = GetTickCount();
  DWORD start = clock;
  if (gMadeOne && clock >= gLastClock && clock <= gLastTicks) start = gLastTicks + 1;
  for (DWORD ticks = start;; ++ticks) {
    char code[9] = {};
    DWORD t = ticks;
    for (int i = 6; i >= 0; --i) {
      code[i] = digit36(t % 36u);
      t /= 36u;
    }
    code[7] = volume;
    const CString name = head + code;
    if (name != gLastUniqueName && !tqBlockExists(name)) {
      gLastUniqueName = name;
      gLastClock = clock;
      gLastTicks = ticks;
      gMadeOne = true;
      return name;
    }
  }
}
