// The library's three dialogs (headless, driven by the UI input): a tolerance zone, a fit of a
// hole and a shaft zone, and an angular tolerance. Each answers IDOK or IDCANCEL and changes its
// arguments only on IDOK. F1 and the Help button call the help callback with the dialog's id.
#pragma once

#include <string>

#include "fits/dudezuri.h"
#include "fits/iso286.h"

namespace fits {

void setHelpCallback(DuDezUriHelpProc help);

// The zone dialog: the nominal size and a hole or shaft zone (the present one preselected).
int runZoneDialog(double& size, std::string& symbol);

struct FitAnswer {
  std::string fit;   // "H7/g6"
  Deviations hole, shaft;   // um
};
// The fit dialog: the nominal size, a usual fit of the hole or shaft basis system, or any hole
// and shaft zone; the present fit preselected.
int runFitDialog(double& size, const std::string& present, FitAnswer& answer);

struct AngleAnswer {
  int unit = 0;           // 0 degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians
  double upper = 0, lower = 0;   // in that unit (degrees for 0 and 1)
  int limits = 0;
  int decimals = 4;
};
// The angular tolerance dialog for an angle (degrees) of a side or cone length (mm): an angle
// grade AT1..AT12 or a general tolerance class f, m, c, v fills the deviations.
int runAngleDialog(double angle, double length, AngleAnswer& answer);

}  // namespace fits
