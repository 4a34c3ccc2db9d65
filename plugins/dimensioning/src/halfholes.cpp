// DIMHALF and DIMHOLES.
#include "halfholes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cad/adscodes.h"
#include "cad/input.h"
#include "chamfer.h"
#include "common/blockdef.h"
#include "common/curves.h"
#include "common/kernelsrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "creation.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "eventhandler.h"

namespace {

constexpr int kMsgAxisLine = 76, kMsgContourPoint = 106, kMsgPointOnAxis = 118;

// A quarter of pi in radians, 45 degrees.
constexpr double kDefaultHoleAngle = 0.7853981633974483;

}  // namespace

// Counts the conversions before the format is used: exactly one real and nothing else is needed to
// pass the value to it. "Angle <%.1f>: " qualifies; one with "%d" or without a conversion is
// printed as plain text with the value after it. The result is cut at 255 characters.
CString tqRealPrompt(const char* format, double degrees) {
  int reals = 0;
  bool other = false;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    // "%%" prints a percent sign and takes no argument.
    if (*p == '%') continue;
    while (*p && std::strchr("0123456789.-+ #", *p)) ++p;
    if (*p && std::strchr("gfeGFE", *p))
      ++reals;
    else
      other = true;
    // A format that ends inside a conversion must stop here, or the loop's increment would step
    // past the NUL.
    if (!*p) break;
  }
  char text[256];
  if (reals == 1 && !other)
    std::snprintf(text, sizeof text, format, degrees);
  else
    std::snprintf(text, sizeof text, "%s <%g>: ", format, degrees);
  return CString(text);
}

resbuf* tqHalfDimensionVariables(double lfac) {
  // DIMTMOVE 3 is outside the host's range: the host refuses it and DIMTMOVE keeps its value.
  return acutBuildList(RTSTR, "DIMTMOVE", RTSHORT, 3, RTSTR, "DIMSAH", RTSHORT, 1, RTSTR, "DIMTIX", RTSHORT, 1,
                       RTSTR, "DIMBLK2", RTSTR, "P-HLFARW", RTSTR, "DIMSE2", RTSHORT, 1, RTSTR, "DIMLFAC", RTREAL,
                       2.0 * lfac, RTSTR, "DIMPOST", RTSTR, "%%c<>", RTNONE);
}

void cmdDimhalf() {
  CTQDimApp* app = tqDimApp();
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!app || !ui || !utils) return;
  {
    // DIMBLK2 names this block, so it has to be in the drawing before the dimension command runs.
    CTQBlockDef arrow;
    arrow.openOrLoad("P-HLFARW", "P-HLFARW");
  }
  CTQPoint3d m, n;
  if (!tqPickWorldLine(tqDimMessage(kMsgAxisLine), m, n)) return;
  const CTQPoint3d u = n - m;
  // A point on the axis is its own foot: the host would get one point twice. Asked again.
  CTQPoint3d h, foot;
  for (;;) {
    ads_point at;
    if (ui->getPointNoBase(tqDimMessage(kMsgContourPoint), at) != 1) return;
    h = tqUcsToWcs(tqPoint3dFromAds(at));
    // The foot of the perpendicular from h on the axis: for an axis from (0,0) to (10,0) and h at
    // (3,4), the factor is 30 / 100 and the foot (3,0).
    foot = m + u * ((h - m).dotProduct(u) / u.dotProduct(u));
    if (!h.isEqualWithin(foot, CTQTol())) break;
    acutPrintf("%s", tqDimMessage(kMsgPointOnAxis));
  }
  // The dimension line runs square to the axis: u (10,0) gives v (0,1), which is 90 degrees when
  // the UCS axes are those of the world.
  const CTQPoint3d v = CTQPoint3d(-u.y, u.x, 0.0).normal();
  const double angle = utils->getUcsXDir().angleTo(v, utils->getUcsZDir());
  char degrees[64];
  std::snprintf(degrees, sizeof degrees, "%f", utils->rad2Deg(angle));
  // The answers follow the order of the command's prompts. The foot goes second, so the settings
  // for the second side, DIMBLK2 and DIMSE2, apply at the axis.
  CStringList answers;
  answers.AddTail("_none");
  answers.AddTail(utils->pointToString(tqWcsToUcs(h)));
  answers.AddTail("_none");
  answers.AddTail(utils->pointToString(tqWcsToUcs(foot)));
  answers.AddTail("_r");
  answers.AddTail(degrees);
  app->runDimCommandWithInputs("_DIMLINEAR", answers, tqHalfDimensionVariables(tqGetDimLfac()));
}

void cmdDimholes() {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  TQKernelSrv* kernel = tqKernelSrv();
  if (!ui || !utils || !kernel) return;
  CTQEntityArray selected;
  if (!selected.select() || selected.GetSize() == 0) return;
  double angle = kDefaultHoleAngle;
  if (!kernel->getProfileAngle("Dimstyle", "_zlq_dimdiamangle", &angle)) angle = kDefaultHoleAngle;
  const CString prompt = tqRealPrompt(tqDimMessage(16), utils->rad2Deg(angle));
  // Asked in a copy, so that a cancelled input leaves the angle as it was.
  double asked = angle;
  if (ui->getAngleNoBase(prompt, &asked, "GETANGLE") == 1) angle = asked;
  // Stored in degrees while the code works in radians, and stored even if the shown angle was
  // kept.
  kernel->writeProfileReal("Dimstyle", "_zlq_dimdiamangle", utils->rad2Deg(angle));
  tqDimensionHoles(selected, angle);
}

void tqDimensionHoles(CTQEntityArray& selected, double angle) {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return;
  tqDimWatchOff();
  CTQPoint3d direction = utils->getUcsXDir();
  direction.rotateBy(angle, utils->getUcsZDir());
  {
    CTQEntityArray parts;
    const int count = static_cast<int>(selected.GetSize());
    // The parts go to an array of their own, so the selection keeps its length and order for the
    // loops below.
    for (int i = 0; i < count; ++i) selected[i]->explode(parts);
    auto dimension = [&](CTQEntity* entity) {
      CTQCircle* circle = CTQCircle::cast(entity);
      // The circle cast alone does not keep arcs out, so they are refused separately.
      if (!circle || CTQArc::cast(entity)) return;
      // The point lies on the outline at the asked angle: for radius 10 and 45 degrees in a world
      // UCS, about 7.07 right of and above the centre.
      tqDimDiameterAt(*circle, circle->getCenter() + direction * circle->getRadius(), nullptr);
    };
    for (int i = 0; i < count; ++i) dimension(selected[i]);
    for (int i = 0; i < static_cast<int>(parts.GetSize()); ++i) dimension(parts[i]);
    // Erased only after their circles have been dimensioned, since the loop above reads them.
    parts.eraseAll();
    if (ui) ui->updateDisplay();
  }
  tqDimWatchOn();
}
