// RECTANG: the dialog loop with its picks in the drawing, the registry settings, and the
// outline, axes, drags and group of buildRectangle. The command is undone back to its mark
// when the rectangle is not finished.
#include "rectangle.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cad/commands.h"
#include "cad/convert.h"
#include "cad/entlist.h"
#include "cad/selection.h"
#include "common/curves.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/polylines.h"
#include "common/tqstring.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "mechapp.h"
#include "rectangledlg.h"
#include "win/settingsfiles.h"

namespace {

// Shows the Rectangle dialog again and again until the user accepts or cancels it, then draws what
// was chosen. Settings come from the registry and pass into the dialog and back out on each round;
// a pick code closes the dialog so that one size can be asked for in the drawing. On OK the
// settings are saved and an undo mark is set before buildRectangle draws the outline and axes,
// lets the user drag them and groups them. Its result decides whether the drawing goes back to
// that mark. Services are fetched where they are needed and tested for null.
constexpr char kRectangleKey[] = "Rectangle";
constexpr int kRectMsgRotation = 7, kRectMsgPlace = 34, kRectMsgWidth = 63, kRectMsgHeight = 64, kRectMsgRadius = 66, kRectMsgDistA = 68,
              kRectMsgDistB = 69;
constexpr int kOutlineLayer = 0, kAxisLayer = 4;
constexpr int kRectDragMove = 0, kRectDragRotate = 1;
// The sum of the host's input bits 1 (no empty answer), 2 (no zero) and 4 (no negative).
constexpr int kNoEmptyZeroNegative = 7;

// An absent kernel service counts as a missing value, so callers keep their default in both cases.
bool readValue(const char* name, CString& value) {
  TQKernelSrv* kernel = tqKernelSrv();
  return kernel && kernel->getRegString(HKEY_CURRENT_USER, kRectangleKey, name, value);
}

// Only a missing value leaves out alone. Text without leading digits reads as 0, and the range is
// not checked here.
void readInt(const char* name, int& out) {
  CString value;
  if (readValue(name, value)) out = static_cast<int>(std::strtol(value, nullptr, 10));
}

// A stored size that is no number within the drawing's reach keeps the default.
void readReal(const char* name, double& out) {
  CString value;
  double read = 0.0;
  std::string reason;
  if (readValue(name, value) &&
      cad::readNumber(value.GetString(), cad::NumberKind::Real, cad::NumberRange(), read, reason) == cad::NumberRead::Value)
    out = read;
}

// Takes every value as a double. The cast for integers is needed because %d must receive an int
// through the variable arguments, while %f must receive a double.
void writeValue(const char* name, const char* format, double value, bool integer) {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  CString text;
  if (integer) text.Format(format, static_cast<int>(value));
  else text.Format(format, value);
  kernel->setRegString(HKEY_CURRENT_USER, kRectangleKey, name, text);
}

// Splits one profile string at each '|', so "10|20|30" gives three items. A missing service or
// string leaves the list empty.
void standardList(const char* key, CStringList& items) {
  items.RemoveAll();
  CString text;
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->getProfileString("Environment", key, text);
  if (!text.IsEmpty()) CTQString(text).split(items, '|');
}

CTQEname lastRectEntity() {
  // Starts as zeros so that the name is defined even when acdbEntLast finds no entity.
  ads_name name = {0, 0};
  acdbEntLast(name);
  return CTQEname(name);
}

// "_none" and the point in the UCS, as the host's PLINE takes it.
void addPoint(resbuf*& tail, const CTQPoint3d& wcs) {
  CTQPoint3d ucs = wcs;
  ucs.wcsToUcs();
  ads_point p;
  ucs.toAds(p);
  // acutBuildList returns two linked nodes here. The loop after it moves tail, the caller's own
  // pointer, to the last one, ready for the next append.
  tail->rbnext = acutBuildList(RTSTR, "_none", RT3DPOINT, p, RTNONE);
  while (tail->rbnext) tail = tail->rbnext;
}

// Appends one node, so tail moves on by one step, unlike in addPoint.
void addWord(resbuf*& tail, const char* word) {
  tail->rbnext = acutBuildList(RTSTR, word, RTNONE);
  tail = tail->rbnext;
}

CTQEname makeRectLine(const CTQPoint3d& from, const CTQPoint3d& to) {
  CTQLine line;
  line.createFromPoints(from, to);
  return line.getEntityName();
}

// Asks one size in the drawing; a cancelled pick keeps the value.
void pickDistance(int message, const char* toolbar, double& value) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return;
  CString prompt;
  prompt.Format("\n%s: ", tqDraftMessage(message));
  // The input bits hold for the next input call only, so nothing may ask the user between this
  // line and the distance prompt.
  ui->initGet(kNoEmptyZeroNegative, nullptr);
  // A local copy takes the answer, and value changes only when the call succeeds.
  double picked = value;
  if (ui->getDistNoBase(prompt, &picked, toolbar)) value = picked;
}

// The prompt answers in radians while the settings hold degrees. A cancelled prompt leaves degrees
// as it was.
void pickAngle(double& degrees) {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!ui || !utils) return;
  ui->initGet(kNoEmptyZeroNegative, nullptr);
  double radians = 0.0;
  if (ui->getAngleNoBase(tqDraftMessage(kRectMsgRotation), &radians, "GETANGLE")) degrees = utils->rad2Deg(radians);
}

}  // namespace

void loadRectangleSettings(TQRectangleSettings& s) {
  // The defaults go in first, since each read below writes only when it finds a usable value.
  s = TQRectangleSettings();
  readInt("iType", s.type);
  readInt("iAlign", s.align);
  // Goes through an int because readInt cannot write a bool. A missing value leaves 1, so the axes
  // are on.
  int axis = 1;
  readInt("bAxis", axis);
  s.axis = axis != 0;
  readReal("dWidth", s.width);
  readReal("dHeight", s.height);
  readReal("dDistA", s.distA);
  readReal("dDistB", s.distB);
  readReal("dRadius", s.radius);
  readReal("dAngle", s.angle);
}

// The dialog's choices, remembered when the user makes them (an Escape later keeps them).
void saveRectangleSettings(const TQRectangleSettings& s) {
  // Lives until the function returns, so it spans all the writes below.
  win::UserStateWrites userState;
  writeValue("iType", "%d", s.type, true);
  writeValue("iAlign", "%d", s.align, true);
  writeValue("bAxis", "%d", s.axis ? 1 : 0, true);
  writeValue("dWidth", "%f", s.width, false);
  writeValue("dHeight", "%f", s.height, false);
  writeValue("dDistA", "%f", s.distA, false);
  writeValue("dDistB", "%f", s.distB, false);
  writeValue("dAngle", "%f", s.angle, false);
  writeValue("dRadius", "%f", s.radius, false);
}

CTQEname makeClosedPolyline(const CTQPointArray& points) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return CTQEname();
  CTQPolyline polyline;
  if (!polyline.create(CTQPoint3d(0, 0, 0), points, utils->getUcsZDir())) return CTQEname();
  // Closing adds the last side, so the points must not repeat the first one: four corners give
  // four sides.
  polyline.setClosed(1);
  polyline.update();
  return polyline.getEntityName();
}

CTQEname makeRoundedOutline(const CTQPointArray& points, int kind) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return CTQEname();
  if (kind == kTQOutlineCircle) {
    if (points.GetSize() < 2) return CTQEname();
    CTQCircle circle;
    if (!circle.createFromCenter(points[0], points[0].distanceTo(points[1]), utils->getUcsZDir())) return CTQEname();
    return circle.getEntityName();
  }
  // A kind that is neither circle nor obround is drawn from eight points.
  const int count = kind == kTQOutlineObround ? 4 : 8;
  if (points.GetSize() < count) return CTQEname();
  // Noted before PLINE runs. If the last entity is still the same afterwards, nothing was drawn
  // and the result is a null name.
  const CTQEname before = lastRectEntity();
  resbuf* list = acutBuildList(RTSTR, "_pline", RTNONE);
  resbuf* tail = list;
  // Two points, then alternately a tangent arc and a line to each next point; the closing
  // segment is an arc.
  addPoint(tail, points[0]);
  addPoint(tail, points[1]);
  for (int i = 2; i < count; ++i) {
    addWord(tail, i % 2 == 0 ? "_a" : "_l");
    addPoint(tail, points[i]);
  }
  // The loop ends on an odd index, in line mode. Without this switch the closing segment would be
  // straight.
  addWord(tail, "_a");
  addWord(tail, "_cl");
  acedCmd(list);
  acutRelRb(list);
  const CTQEname last = lastRectEntity();
  return last == before ? CTQEname() : last;
}

bool buildRectangle(const TQRectangleSettings& s, const CTQPoint3d& base) {
  TQUtilsSrv* utils = tqUtilsSrv();
  TQUISrv* ui = tqUISrv();
  TQLayerSrv* layers = tqLayerSrv();
  // The layer service may be missing; the drawing then goes on the current layer.
  if (!utils || !ui) return false;
  const CTQPoint3d x = utils->getUcsXDir(), y = utils->getUcsYDir();
  TQRectangleOutline outline;
  if (!tqRectangleOutline(s, base, x, y, outline)) return false;

  if (layers) layers->setCurrentLayer(kOutlineLayer);
  const CTQEname made = outline.kind == kTQOutlinePolyline ? makeClosedPolyline(outline.points)
                                                           : makeRoundedOutline(outline.points, outline.kind);
  // Restored before the null test, so that a failed outline does not leave the user on another
  // layer.
  if (layers) layers->restoreCurrentLayer();
  if (made.isNull()) return false;
  CTQSelectionSet set;
  set.Add(made);

  const CTQPoint3d centre = tqRectangleAlignPoint(8, s.width, s.height, base, x, y);
  if (s.axis) {
    // Used when no profile value is found. With it, a width of 100 gives axis arms of 100 / 2 + 2
    // = 52 from the centre.
    double extension = 2.0;
    if (TQKernelSrv* kernel = tqKernelSrv()) kernel->getProfileDist("Drawing", "AxisLength", &extension);
    if (layers) layers->setCurrentLayer(kAxisLayer);
    const double halfW = s.width / 2.0 + extension, halfH = s.height / 2.0 + extension;
    set.Add(makeRectLine(centre, centre + x * halfW));
    set.Add(makeRectLine(centre, centre - x * halfW));
    set.Add(makeRectLine(centre, centre + y * halfH));
    set.Add(makeRectLine(centre, centre - y * halfH));
    if (layers) layers->restoreCurrentLayer();
  }

  // Must be the same point that the preview's square number stands for, as the user drags the
  // rectangle by it. It is computed in WCS and converted for the drag.
  CTQPoint3d from = tqRectangleAlignPoint(s.align, s.width, s.height, base, x, y);
  from.wcsToUcs();
  ads_point start, placed, turned;
  from.toAds(start);
  from.toAds(placed);
  if (ui->dragObjects(kRectDragMove, tqDraftMessage(kRectMsgPlace), nullptr, &set, start, placed, nullptr, 1) != RTNORM)
    return false;
  // Turns about the point where the move ended. Only RTERROR counts as failure: a cancelled turn
  // keeps the rectangle where it was placed.
  if (ui->dragObjects(kRectDragRotate, tqDraftMessage(kRectMsgRotation), nullptr, &set, placed, turned, nullptr, 1) ==
      RTERROR)
    return false;

  ads_name ss;
  // Failing to build the selection set only skips the grouping; the rectangle still counts as
  // finished.
  if (set.addToSelectionSet(ss)) {
    acedCommand(RTSTR, "_-group", RTSTR, "", RTSTR, "*", RTSTR, "", RTPICKS, ss, RTSTR, "", RTNONE);
    // The host allows a limited number of open selection sets, so this one is released at once.
    acedSSFree(ss);
  }
  return true;
}

void cmdRectangle() {
  TQRectangleSettings settings;
  loadRectangleSettings(settings);
  CStringList lengths, distances, angles;
  standardList("TQStdRectLength", lengths);
  standardList("TQChfDist", distances);
  standardList("TQStdRectAngle", angles);

  CTQResourceOverride resources;
  CTQRectangleDlg dialog;
  for (;;) {
    // The distances are passed twice because they also serve as the standard radii.
    dialog.setStandardLists(lengths, distances, distances, angles);
    dialog.setValues(settings);
    const INT_PTR code = dialog.DoModal();
    // Read after each run, so that values typed before a pick survive into the next round.
    settings = dialog.getValues();
    switch (code) {
      case IDCANCEL:
        return;
      case 5000: pickDistance(kRectMsgWidth, "GETDISTANCE", settings.width); break;
      case 5001: pickDistance(kRectMsgHeight, "GETDISTANCE", settings.height); break;
      case 5003:
        pickDistance(kRectMsgDistA, "GETDISTANCE", settings.distA);
        // Keeps the chamfer consistent after a pick: distances of 10 and 10 set the angle to 45.
        tqLinkPickedChamferValue(settings, kTQFieldDistA);
        break;
      case 5004:
        pickDistance(kRectMsgDistB, "GETDISTANCE", settings.distB);
        tqLinkPickedChamferValue(settings, kTQFieldDistB);
        break;
      case 5005: pickDistance(kRectMsgRadius, "GETRADIUS", settings.radius); break;
      case 5002:
        pickAngle(settings.angle);
        tqLinkPickedChamferValue(settings, kTQFieldAngle);
        break;
      case IDOK:
        saveRectangleSettings(settings);
        // The mark must precede the first entity. When buildRectangle returns false, the outline
        // and axes already drawn are undone back to it.
        tqDraftUndo("_m");
        tqDraftUndo(buildRectangle(settings, CTQPoint3d(0, 0, 0)) ? "_e" : "_b");
        return;
      default:
        // A dialog that could not run (-1) ends the command rather than showing it again.
        if (code < 0) return;
        // Leaves only the switch, so the loop shows the dialog again with the current settings.
        break;
    }
  }
}
