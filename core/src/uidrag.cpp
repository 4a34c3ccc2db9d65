// Interactive dragging of the interaction service: the host's drag with a sample function that
// turns every cursor position into a move, rotation, axis move or scaling of the selection, with
// an optional rubber-band line and ORTHOMODE snapping; typed values, keywords and point keywords.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "cad/convert.h"
#include "cad/input.h"
#include "cad/reach.h"
#include "cad/selection.h"
#include "common/optbarsrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "core/kernel.h"
#include "core/uisrv_impl.h"

namespace {

using cad::kPi;

void toAds(const CTQPoint3d& p, ads_point out) { p.toAds(out); }

// The transformation of the drag kind for the cursor point p (UCS); 0 for an unknown kind.
int dragMatrix(const CTQUIDocState& state, const ads_point p, double a, CTQMatrix3d& m) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return 0;
  const CTQPoint3d X = utils->getUcsXDir(), Y = utils->getUcsYDir(), Z = utils->getUcsZDir();
  const CTQPoint3d B = state.m_dragBase, P = tqUcsToWcs(tqPoint3dFromAds(p));
  const CTQPoint3d b = tqWcsToUcs(B);
  const double length = (P - B).length();
  switch (state.m_dragKind) {
    case 0: m.setToTranslation(P - B); return 1;
    case 1: m.setToRotationAxis(a, Z, B); return 1;
    case 2: m.setToTranslation(X * (p[0] - b.x)); return 1;
    case 3: m.setToTranslation(Y * (p[1] - b.y)); return 1;
    case 4: {
      const double d = (P - B).angleTo(Y, Z) < kPi ? length : -length;
      m.setToTranslation(Z * d);
      return 1;
    }
    case 5: m.setToScaling(std::fabs(length / state.m_scaleRef), B); return 1;
    case 6: {
      CTQMatrix3d rotation, scaling;
      rotation.setToRotationAxis(a, Z, B);
      scaling.setToScaling(std::fabs(length / state.m_scaleRef), B);
      m.setToProduct(rotation, scaling);
      return 1;
    }
    case 7: {
      const double c = (P - B).angleTo(state.m_dragRefDir, Z);
      m.setToTranslation(state.m_dragRefDir * (length * std::cos(c)));
      return 1;
    }
    default: return 0;
  }
}

int dragSample(ads_point p, ads_matrix out) {
  CTQUIDocState& state = CTQUISrv::docData();
  int ortho = 0;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (state.m_rubberBand == 1 && utils) utils->getVarInt("ORTHOMODE", &ortho);
  ads_point b;
  toAds(tqWcsToUcs(state.m_dragBase), b);
  double a = acutAngle(b, p);
  if (ortho == 1) {
    const double axes[] = {0, kPi / 2, kPi, 3 * kPi / 2, 2 * kPi};
    for (int i = 0; i < 5; ++i) {
      if (std::fabs(i == 0 ? a : axes[i] - a) < kPi / 4) {
        a = axes[i];
        if (i % 2 == 0)
          p[1] = b[1];
        else
          p[0] = b[0];
        break;
      }
    }
  }
  if (state.m_rubberBand) {
    ads_point last;
    toAds(state.m_dragLast, last);
    if (!state.m_firstSample) acedGrDraw(b, last, -1, 0);
    acedGrDraw(b, p, -1, 0);
  }
  state.m_dragLast = tqPoint3dFromAds(p);
  state.m_firstSample = 0;
  CTQMatrix3d m;
  if (!dragMatrix(state, p, a, m)) return RTERROR;
  std::memcpy(out, m.entry, sizeof m.entry);
  state.m_dragMatrix = m;
  if (state.m_dragCallback) {
    ads_point copy = {p[0], p[1], p[2]};
    state.m_dragCallback(copy);
  }
  return RTNORM;
}

// The point a typed value stands for (UCS); NotNumber when the text is not a value of the kind,
// Refused with the reason when the value lies beyond a drawing's reach, Refused without one for
// a size of the scaling drags that is not above 0.
cad::NumberRead typedPoint(const CTQUIDocState& state, const char* text, ads_point out, std::string& reason) {
  double v = 0.0;
  const CTQPoint3d b = tqWcsToUcs(state.m_dragBase);
  const bool size = state.m_dragKind == 5 || state.m_dragKind == 6;
  const cad::NumberRead read = cad::readNumber(
      text, state.m_dragKind == 1 ? cad::NumberKind::Angle : cad::NumberKind::Distance, cad::NumberRange(), v, reason);
  if (read != cad::NumberRead::Value) return read;
  if (size && v <= 0.0) return cad::NumberRead::Refused;
  if (state.m_dragKind == 1) {
    ads_point base;
    toAds(b, base);
    acutPolar(base, v, 1.0, out);
    return read;
  }
  CTQPoint3d p = b;
  switch (state.m_dragKind) {
    case 2: p.x += v; break;
    case 3: p.y += v; break;
    case 4: p.z += v; break;
    default: {
      // Along the last cursor direction; along the UCS X axis before the cursor has moved.
      CTQPoint3d direction = (state.m_dragLast - b).normal();
      if (direction.length() == 0.0) direction = CTQPoint3d(1, 0, 0);
      p = b + direction * v;
    }
  }
  toAds(p, out);
  return read;
}

// Why the drag's transformation cannot be made: its first value beyond a drawing's reach (the
// host's rule, as the host's transformation of a selection takes it), unrounded; empty when none.
std::string beyondReachOfDrag(const CTQMatrix3d& m) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const double v = m.entry[r][c];
      if (cad::withinReach(v)) continue;
      char text[32];
      const std::string exact(text, std::to_chars(text, text + sizeof text, v).ptr);
      return std::string(c == 3 ? "The move by " : "The scale factor ") + exact +
             " lies beyond a drawing's reach (-1e10 to 1e10).";
    }
  return {};
}

// A scaling drag (kinds 5 and 6) whose point lies on the base would scale to nothing.
bool scalesToNothing(const CTQUIDocState& state, const ads_point p) {
  return (state.m_dragKind == 5 || state.m_dragKind == 6) &&
         (tqUcsToWcs(tqPoint3dFromAds(p)) - state.m_dragBase).length() == 0.0;
}

}  // namespace

int CTQUISrv::redrawSS(const ads_name ss, int mode) {
  int count = 0;
  ads_name member;
  while (acedSSName(ss, count, member) == RTNORM) {
    acedRedraw(member, mode);
    ++count;
  }
  return count;
}

void CTQUISrv::setDragScaleRef(double reference) { docData().m_scaleRef = reference; }
void CTQUISrv::setDragMode(int redrawMode) { docData().m_dragRedrawMode = redrawMode; }
void CTQUISrv::setDragRefDirection(const CTQPoint3d& direction) { docData().m_dragRefDir = direction; }
void CTQUISrv::setDragCallback(TQDragCallback callback) { docData().m_dragCallback = callback; }

int CTQUISrv::dragObjects(int kind, const char* prompt, const char* keywordSpec, CTQSelectionSet* set,
                          const ads_point base, ads_point result, int* keywordIndex, int rubberBand) {
  ads_name ss;
  if (!set || !set->addToSelectionSet(ss)) return RTERROR;
  const int r = dragGen(kind, prompt, keywordSpec, ss, base, result, keywordIndex, rubberBand);
  acedSSFree(ss);
  return r;
}

int CTQUISrv::dragGen(int kind, const char* prompt, const char* keywordSpec, const ads_name ss,
                      const ads_point base, ads_point result, int* keywordIndex, int rubberBand) {
  tqKernel().suppressRightClickMenu(1, 0);
  CTQUIDocState& state = docData();
  if ((kind == 5 || kind == 6) && state.m_scaleRef == 0.0) state.m_scaleRef = 1.0;
  const CString text = keywordSpec ? tqFormatWithSpec(prompt, keywordSpec) : CString(prompt ? prompt : "");
  state.m_dragKind = kind;
  state.m_rubberBand = rubberBand;
  CString keywords;
  int defaultIndex = 0;
  if (keywordSpec) parseKeywordPrompt(keywordSpec, &keywords, &defaultIndex);
  state.m_dragBase = tqUcsToWcs(tqPoint3dFromAds(base));
  OptbarSrv* optbar = keywordSpec ? tqOptbarSrv() : nullptr;
  if (optbar) optbar->showForCommand(keywordSpec, tqKernel().getMessage(24), 0);
  state.m_firstSample = 1;
  state.m_dragLast = tqPoint3dFromAds(base);
  if (state.m_dragRedrawMode != -1) {
    redrawSS(ss, state.m_dragRedrawMode);
    state.m_dragRedrawMode = -1;
  } else {
    redrawSS(ss, rubberBand ? 3 : 2);
  }

  int code = RTERROR;
  bool apply = false;
  ads_matrix m;
  for (;;) {
    acedInitGet(RSG_OTHER, keywords);
    const int r = acedDragGen(ss, text, 0, dragSample, result);
    bool point = false;
    if (r == RTNORM) {
      point = true;
    } else if (r == RTNONE) {
      code = defaultIndex ? static_cast<int>(RTKWORD) : static_cast<int>(RTNONE);
      if (defaultIndex && keywordIndex) *keywordIndex = defaultIndex;
    } else if (r == RTSTR || r == RTKWORD) {
      char typed[512] = "";
      acedGetInput(typed, sizeof typed);
      if (!typed[0] && defaultIndex == 0) {
        std::memcpy(result, base, sizeof(ads_point));
        code = RTNONE;
        break;
      }
      if (invokePointKeyword(typed, result)) {
        point = true;
      } else if (keywordSpec && (r == RTKWORD || !typed[0])) {
        code = RTKWORD;
        if (keywordIndex) *keywordIndex = r == RTKWORD ? matchKeyword(typed, keywordSpec) : defaultIndex;
        break;
      } else {
        std::string reason;
        const cad::NumberRead read = typedPoint(state, typed, result, reason);
        if (read == cad::NumberRead::NotNumber) {
          acutPrintf("%s", tqKernel().getMessage(25));
          continue;
        }
        if (read == cad::NumberRead::Refused) {
          if (reason.empty()) acutPrintf("%s", tqKernel().getMessage(kMsgSizeNotZero));
          else acutPrintf("\n%s", reason.c_str());
          continue;
        }
        point = true;
      }
    } else {
      code = RTERROR;
    }
    if (point) {
      // A size of nothing is asked again, as the host's own size prompts do.
      if (scalesToNothing(state, result)) {
        acutPrintf("%s", tqKernel().getMessage(kMsgSizeNotZero));
        continue;
      }
      apply = dragSample(result, m) == RTNORM;
      // A move or scale beyond the reach is refused, naming its value, and asked again.
      const std::string far = apply ? beyondReachOfDrag(state.m_dragMatrix) : std::string();
      if (!far.empty()) {
        acutPrintf("\n%s", far.c_str());
        continue;
      }
      code = apply ? RTNORM : RTERROR;
    }
    break;
  }
  // What the host does not transform is not reported as done.
  if (apply && acedXformSS(ss, state.m_dragMatrix.entry) != RTNORM) code = RTERROR;

  if (rubberBand && !state.m_firstSample) {
    ads_point b, last;
    toAds(tqWcsToUcs(state.m_dragBase), b);
    toAds(state.m_dragLast, last);
    acedGrDraw(b, last, -1, 0);
  }
  redrawSS(ss, rubberBand ? 4 : 1);
  if (optbar) optbar->hide();
  state.m_scaleRef = 0.0;
  state.m_dragCallback = nullptr;
  tqKernel().suppressRightClickMenu(0, 0);
  return code;
}
