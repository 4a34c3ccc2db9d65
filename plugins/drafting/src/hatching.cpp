// HATCH and the six hatch presets: internal points picked by the user, then the host's -BHATCH
// with a user-defined pattern, on defined layer 2 and in one undo step.
#include "hatching.h"

#include "cad/commands.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "keywordprompt.h"
#include "mechapp.h"

namespace {

// Collects an angle, a spacing and a crossing flag, then internal points, and sends them to the
// host as one command. cmdHatch asks the three values with the host's variables as defaults, while
// the presets read spacing and angle from the settings; both ways meet in tqHatchByPoints, which
// checks the spacing, gathers the points and switches the layer around the call. Settings, host
// variables and prompts give angles in radians; tqHatchByPoints and the command list take degrees.
constexpr int kHatchMsgInternalPoint = 25;
constexpr int kHatchMsgAngle = 28, kHatchMsgSpacing = 29, kHatchMsgCrossed = 30, kHatchMsgYes = 31, kHatchMsgNo = 32;
constexpr int kHatchMsgBadSpacing = 161;
constexpr int kHatchLayer = 2;

// Returns rb as the new tail, so rb has to be a single node; the builder below passes one-node
// lists.
resbuf* item(resbuf* tail, resbuf* rb) {
  if (tail) tail->rbnext = rb;
  return rb;
}

double toDegrees(double radians) {
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils ? utils->rad2Deg(radians) : radians * 57.29577951308232;
}

// A preset: the spacing key times the drawing scale, the angle key in degrees, single lines.
void hatchPreset(const char* spacingKey, const char* angleKey) {
  TQKernelSrv* kernel = tqKernelSrv();
  const double scale = kernel ? kernel->getScale() : 1.0;
  // A setting of 3 at a scale of 50 gives a spacing of 150. A missing key reads 0.0, which
  // tqHatchByPoints refuses.
  tqHatchByPoints(tqHatchSetting(spacingKey) * scale, toDegrees(tqHatchSetting(angleKey)), 0);
  acedRetVoid();
}

}  // namespace

double tqHatchSetting(const char* key) {
  double value = 0.0;
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->getProfileDist("Drawing", key, &value);
  return value;
}

resbuf* tqBuildHatchCommand(double angleDegrees, double spacing, int crossed, const CTQPointArray& points,
                            int withOsnapOff) {
  resbuf* head = acutBuildList(RTSTR, "_-bhatch", RTSTR, "_p", RTSTR, "_u", RTREAL, angleDegrees, RTREAL, spacing,
                               RTSTR, crossed ? "_y" : "_n", RTNONE);
  // acutBuildList returns the head, but the points have to go behind the last node, so that one is
  // looked up first.
  resbuf* tail = head;
  while (tail && tail->rbnext) tail = tail->rbnext;
  for (int i = 0; i < points.GetSize(); ++i) {
    // "_none" holds for one point, so it is repeated before each; a running object snap could
    // otherwise move the picked point.
    if (withOsnapOff) tail = item(tail, acutBuildList(RTSTR, "_none", RTNONE));
    ads_point p;
    points[i].toAds(p);
    tail = item(tail, acutBuildList(RT3DPOINT, p, RTNONE));
  }
  item(tail, acutBuildList(RTSTR, "", RTNONE));
  return head;
}

int tqHatchByPoints(double spacing, double angleDegrees, int crossed) {
  // The host would ask the spacing again and take the next answer for it.
  if (!(spacing > 0.0)) {
    acutPrintf("%s", tqDraftMessage(kHatchMsgBadSpacing));
    return 0;
  }
  TQUISrv* ui = tqUISrv();
  if (!ui) return 0;
  CTQPointArray points;
  ads_point p;
  while (ui->getPointNoBase(tqDraftMessage(kHatchMsgInternalPoint), p)) points.Add(tqPoint3dFromAds(p));
  if (points.GetSize() == 0) return 0;
  TQLayerSrv* layers = tqLayerSrv();
  // The layer changes after the last early return, so none of those returns has a layer to
  // restore.
  if (layers) layers->setCurrentLayer(kHatchLayer);
  resbuf* command = tqBuildHatchCommand(angleDegrees, spacing, crossed, points, 1);
  acedCmd(command);
  acutRelRb(command);
  if (layers) layers->restoreCurrentLayer();
  return 1;
}

void cmdHatch() {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!ui || !utils) return;
  double radians = 0.0;
  utils->getVarReal("hpang", &radians);
  double angle = utils->rad2Deg(radians);
  CString prompt;
  prompt.Format("\n%s <%g>: ", tqDraftMessage(kHatchMsgAngle), angle);
  double typed = 0.0;
  // Without a typed angle the default stays, already in degrees; a typed one comes in radians, so
  // 0.785398 becomes 45.
  if (ui->getAngleNoBase(prompt, &typed, "GETANGLE")) angle = utils->rad2Deg(typed);

  double spacing = 0.0;
  utils->getVarReal("hpspace", &spacing);
  prompt.Format("\n%s <%g>: ", tqDraftMessage(kHatchMsgSpacing), spacing);
  if (ui->getDistNoBase(prompt, &typed, "GETDISTANCE")) spacing = typed;

  int doubled = 0;
  utils->getVarInt("hpdouble", &doubled);
  CString keywords;
  if (doubled == 0)
    keywords.Format("%s/<%s>", tqDraftMessage(kHatchMsgYes), tqDraftMessage(kHatchMsgNo));
  else
    keywords.Format("%s/<%s>", tqDraftMessage(kHatchMsgNo), tqDraftMessage(kHatchMsgYes));
  int k = 0;
  if (!ui->getKword(tqKeywordPrompt(tqDraftMessage(kHatchMsgCrossed), keywords), keywords, &k, nullptr, nullptr, 1)) return;
  // k is a place in the list just built, whose order depends on hpdouble: with 0 it is Yes/No and
  // place 1 means crossed, with 1 it is No/Yes and place 2 does.
  const int crossed = (doubled == 0 && k == 1) || (doubled == 1 && k == 2) ? 1 : 0;
  tqHatchByPoints(spacing, angle, crossed);
  acedRetVoid();
}

void cmdHatchSmall() { hatchPreset("hpSpace0", "hpAng0"); }
void cmdHatchMiddle() { hatchPreset("hpSpace1", "hpAng0"); }
void cmdHatchLarge() { hatchPreset("hpSpace2", "hpAng0"); }
void cmdHatchSmallN() { hatchPreset("hpSpace0", "hpAng1"); }
void cmdHatchMiddleN() { hatchPreset("hpSpace1", "hpAng1"); }
void cmdHatchLargeN() { hatchPreset("hpSpace2", "hpAng1"); }
