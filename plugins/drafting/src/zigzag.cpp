// ZIGZAG: the settings, the vertices of one segment with its marks, and the command loop that
// draws a polyline per segment on the break-line layer and redraws the last one after a keyword.
#include "zigzag.h"

#include <algorithm>
#include <cmath>

#include "cad/adscodes.h"
#include "cad/input.h"
#include "common/kernelsrv.h"
#include "common/optbarsrv.h"
#include "common/polylines.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "keywordprompt.h"
#include "layerswitch.h"
#include "mechapp.h"

namespace {

constexpr int kMsgFirstPoint = 3, kMsgNextPoint = 4, kMsgNextOr = 5, kMsgKeywords = 16;
constexpr int kMsgOneMarkOnly = 167, kMsgNoOption = 168, kMsgNoLength = 187;
// The keywords that move a single mark (Back, Ahead, Opposite).
constexpr int kFirstMarkMove = 5;
constexpr int kBreakLayer = 14;

// One mark from P, h high from peak to trough: P, then up by t at +a, down by 2t at -a, up by t
// at +a (turned about n), with t sin a = h / 2.
void addZig(CTQPoint3d p, const CTQPoint3d& d, const CTQPoint3d& n, double h, CTQPointArray& out) {
  const double t = h / (2 * std::sin(kTQZigzagAngle));
  CTQPoint3d up = d, down = d;
  up.rotateBy(kTQZigzagAngle, n);
  down.rotateBy(-kTQZigzagAngle, n);
  out.Add(p);
  p = p + up * t;
  out.Add(p);
  p = p + down * (2 * t);
  out.Add(p);
  p = p + up * t;
  out.Add(p);
}

// A point in the object coordinate system of the normal.
CTQPoint3d toOcs(const CTQPoint3d& p, const CTQPoint3d& normal) {
  const CTQPoint3d x = normal.arbitraryAxis(), y = normal.crossProduct(x);
  return CTQPoint3d(p.dotProduct(x), p.dotProduct(y), p.dotProduct(normal));
}

CTQPoint3d ucsNormal() {
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils ? utils->getUcsZDir().normal() : tqZAxis;
}

// The polyline of the segment on the break-line layer; the null name when none was made.
CTQEname drawSegment(const CTQZigzagSettings& settings, const CTQPoint3d& a, const CTQPoint3d& b) {
  const CTQPoint3d normal = ucsNormal();
  CTQPointArray world, ocs;
  tqZigzagVertices(settings, a, b, normal, world);
  double elevation = 0.0;
  for (int i = 0; i < world.GetSize(); ++i) {
    CTQPoint3d p = toOcs(world[i], normal);
    elevation = p.z;
    p.z = 0.0;
    ocs.Add(p);
  }
  CTQDefinedLayerSwitch layer;
  layer.set(kBreakLayer);
  CTQPolyline polyline;
  polyline.create(CTQPoint3d(0, 0, elevation), ocs, normal);
  layer.restore();
  return polyline.getEntityName();
}

}  // namespace

void CTQZigzagSettings::read() {
  count = 1;
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  kernel->getProfileDist("Drawing", "zigzag1", &position);
  kernel->getProfileDist("Drawing", "zigzag2", &height);
  kernel->getProfileDist("Drawing", "zigzag3", &step);
  scale = kernel->getScale();
}

bool CTQZigzagSettings::apply(int index) {
  switch (index) {
    case 1: ++count; return true;
    case 2: count = std::max(count - 1, 0); return true;
    case 3: height *= step; return true;
    case 4: if (step != 0.0) height /= step; return true;
    case 5: if (count == 1) position = std::clamp(position - 0.1, 0.0, 1.0); return true;
    case 6: if (count == 1) position = std::clamp(position + 0.1, 0.0, 1.0); return true;
    case 7: if (count == 1) position = 1.0 - position; return true;
    default: return false;
  }
}

void tqZigzagVertices(const CTQZigzagSettings& settings, const CTQPoint3d& a, const CTQPoint3d& b,
                      const CTQPoint3d& normal, CTQPointArray& out) {
  const double h = settings.scale * settings.height;
  const double w = 2 * h / std::tan(kTQZigzagAngle);
  const double length = a.distanceTo(b);
  const CTQPoint3d d = (b - a).normal();
  int n = settings.count;
  while (n > 0 && 4 * n * w > length) --n;
  out.Add(a);
  // A mark runs w along the segment, centred on its place.
  if (n == 1) {
    const double start = std::clamp(length * settings.position - w / 2, 0.0, std::max(length - w, 0.0));
    addZig(a + d * start, d, normal, h, out);
  } else if (n >= 2) {
    const double s = length / (n + 1);
    for (int i = 1; i <= n; ++i) addZig(a + d * (s * i - w / 2), d, normal, h, out);
  }
  out.Add(b);
}

void cmdDrawZigzagLine() {
  CTQZigzagSettings settings;
  settings.read();
  TQUISrv* ui = tqUISrv();
  if (!ui) return;
  const bool toolbar = tqOptbarSrv() != nullptr;
  ads_point base;
  if (ui->getPointEx(nullptr, tqDraftMessage(kMsgFirstPoint), base, 0) != RTNORM) return;
  const CString keywordList = tqDraftMessage(kMsgKeywords);
  CString keywords;
  int defaultIndex = 0;
  ui->parseKeywordPrompt(keywordList, &keywords, &defaultIndex);
  CString prompt = tqDraftMessage(kMsgNextPoint);
  CTQEname last;
  CTQPoint3d lastA, lastB;
  for (bool first = true;; first = false) {
    ads_point point;
    const int r = ui->getPointEx(base, prompt, point, 0);
    if (r != RTNORM && r != RTKWORD) break;
    if (first && toolbar)
      if (OptbarSrv* optbar = tqOptbarSrv()) optbar->showMenuForPrompt(nullptr, "ZIGZAGLINE", nullptr, nullptr, 0);
    if (r == RTNORM && tqPoint3dFromAds(base).distanceTo(tqPoint3dFromAds(point)) <= CTQTol().equalPoint()) {
      acutPrintf("%s", tqDraftMessage(kMsgNoLength));
    } else if (r == RTNORM) {
      lastA = tqUcsToWcs(tqPoint3dFromAds(base));
      lastB = tqUcsToWcs(tqPoint3dFromAds(point));
      last = drawSegment(settings, lastA, lastB);
      prompt = tqKeywordPrompt(tqDraftMessage(kMsgNextOr), keywordList);
      for (int i = 0; i < 3; ++i) base[i] = point[i];
    } else {
      CString keyword;
      ui->getLastKeyword(&keyword);
      const int index = last.isNull() ? 0 : ui->matchKeyword(keyword, keywordList);
      if (index >= kFirstMarkMove && settings.count != 1) {
        acutPrintf("%s", tqDraftMessage(kMsgOneMarkOnly));
      } else if (settings.apply(index)) {
        CTQEntity old;
        if (old.open(last)) old.erase();
        last = drawSegment(settings, lastA, lastB);
      } else {
        acutPrintf("%s", tqDraftMessage(kMsgNoOption));
      }
    }
    ui->initGet(0, keywords);
  }
  if (toolbar)
    if (OptbarSrv* optbar = tqOptbarSrv()) optbar->hide();
}
