// Point, distance, angle and string input of the interaction service: the point prompt engine
// with the armed initget values of the document, the outside point finders, typed distances and
// angles, and the composed point inputs (relative, polar, midpoint, intersection).
#include <strings.h>

#include <cstring>

#include "cad/geometry.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/convert.h"
#include "cad/ucs.h"
#include "common/lispargs.h"
#include "common/optbarsrv.h"
#include "common/tqstring.h"
#include "common/utilssrv.h"
#include "core/kernel.h"
#include "core/uisrv_impl.h"

namespace {

const char* message(int number) { return tqKernel().getMessage(number); }

void copyPoint(const ads_point from, ads_point to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// A LINE description's two points (groups 10 and 11); false for any other list.
bool linePoints(const resbuf* list, ads_point a, ads_point b) {
  if (!list || (list->restype != 0 && list->restype != RTDXF0) || strcasecmp(list->resval.rstring, "LINE") != 0)
    return false;
  bool haveA = false, haveB = false;
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == 10) copyPoint(rb->resval.rpoint, a), haveA = true;
    if (rb->restype == 11) copyPoint(rb->resval.rpoint, b), haveB = true;
  }
  return haveA && haveB;
}

// Whether `text` names one of the words of an initget keyword list (local or global, as the
// host hands a matched keyword back).
bool isKeywordOf(const char* text, const CString& keywords) {
  const char* word = text[0] == '_' ? text + 1 : text;
  CStringList items;
  CTQString(keywords).split(items, ' ');
  for (POSITION pos = items.GetHeadPosition(); pos;) {
    CString item = items.GetNext(pos);
    if (item.Left(1) == "_") item = item.Mid(1);
    if (!item.IsEmpty() && item.CompareNoCase(word) == 0) return true;
  }
  return false;
}

}  // namespace

int CTQUISrv::getPointEx(const double* base, const char* prompt, ads_point out, int corner) {
  const int flags = docData().m_initFlags;
  const CString keywords = docData().m_keywords;
  docData().m_lastKeyword.Empty();
  int r = RTERROR;
  char text[512] = "";
  bool answered = false, keyword = false, pointKeyword = false;
  for (bool repeated = false;; repeated = true) {
    answered = keyword = pointKeyword = false;
    text[0] = '\0';
    // Arbitrary text is taken so that the point keywords reach invokePointKeyword.
    if (acedInitGet(flags | RSG_OTHER, keywords) != RTNORM) return repeated ? RTKWORD : RTERROR;
    tqKernel().suppressRightClickMenu(1, 0);
    r = corner && base ? acedGetCorner(base, prompt, out) : acedGetPoint(base, prompt, out);
    tqKernel().suppressRightClickMenu(0, 0);
    if (r == RTKWORD) {
      keyword = true;
      answered = acedGetInput(text, sizeof text) == RTNORM;
    } else if (r == RTNORM) {
      answered = true;
    }
    if (r == RTKWORD && answered && ((!text[0] && (flags & RSG_NONULL)) || text[0] == '\n')) continue;
    if (keyword && answered && text[0]) {
      pointKeyword = invokePointKeyword(text, out) != 0;
      // Text that is neither a point nor a word the caller takes is a typo: the prompt again.
      if (!pointKeyword && !(flags & RSG_OTHER) && !isKeywordOf(text, keywords)) {
        acutPrintf("%s", message(26));
        continue;
      }
    }
    break;
  }
  docData().m_initFlags = 0;
  docData().m_keywords.Empty();
  if (!answered) return r;
  if (keyword && !pointKeyword) {
    docData().m_lastKeyword = text;
    return RTKWORD;
  }
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->setVarPoint("LASTPOINT", tqPoint3dFromAds(out));
  return RTNORM;
}

int CTQUISrv::getPoint(const ads_point base, const char* prompt, ads_point out, int corner) {
  return getPointEx(base, prompt, out, corner) == RTNORM ? 1 : 0;
}

int CTQUISrv::getPointNoBase(const char* prompt, ads_point out) {
  return getPointEx(nullptr, prompt, out, 0) == RTNORM ? 1 : 0;
}

int CTQUISrv::invokePointKeyword(const char* keyword, ads_point out) {
  if (!keyword) return 0;
  const char* function = nullptr;
  if (std::strstr(keyword, "_LOCATE"))
    function = "C:#ZLQ_LOCATE";
  else if (std::strstr(keyword, "_NPOINT") || std::strstr(keyword, "ID_N"))
    function = "#ZLQ_NPOINT";
  if (!function) return 0;
  resbuf* call = acutBuildList(RTSTR, function, RTNONE);
  resbuf* result = nullptr;
  const int r = acedInvoke(call, &result);
  acutRelRb(call);
  CTQLispArgs reader(result);
  ads_point p;
  if (r != RTNORM || !reader.getPoint(p)) return 0;
  copyPoint(p, out);
  return 1;
}

int CTQUISrv::getValue(int angle, const double* base, const char* prompt, double* out, const char* menuSection) {
  // The option toolbar shows the caller's menu section during the prompt. Without a base, a
  // picked point hands the prompt to the operation from that point, which shows it again.
  OptbarSrv* optbar = menuSection ? tqOptbarSrv() : nullptr;
  if (optbar) optbar->showMenuForPrompt(nullptr, menuSection, nullptr, nullptr, 0);
  auto answer = [optbar](int result) {
    if (optbar) optbar->hide();
    return result;
  };
  const int flags = docData().m_initFlags;
  const CString keywords = docData().m_keywords;
  // Typed or picked, a value the flags refuse or beyond the drawing's reach is said and asked
  // again.
  auto refused = [flags](double v) {
    const std::string reason = cad::rangeReason(v, cad::NumberRange());
    if (!reason.empty()) {
      acutPrintf("\n%s", reason.c_str());
      return true;
    }
    if (!((flags & RSG_NOZERO) && v == 0.0) && !((flags & RSG_NONEG) && v < 0.0)) return false;
    acutPrintf("%s", message(kMsgSizeNotZero));
    return true;
  };
  for (;;) {
    // A typed value comes back as text; "x,y" is a point, as at the host's own prompts, and
    // without a base the value is then measured from it to a second point.
    initGet(flags | RSG_OTHER, keywords);
    ads_point p;
    const int r = getPointEx(base, prompt, p, 0);
    if (r == RTKWORD) {
      CString text;
      getLastKeyword(&text);
      double v = 0.0;
      std::string reason;
      const cad::NumberRead read = cad::readNumber(
          text.GetString(), angle ? cad::NumberKind::Angle : cad::NumberKind::Distance, cad::NumberRange(), v, reason);
      if (read == cad::NumberRead::NotNumber) {
        acutPrintf("%s", message(angle ? 38 : 37));
        continue;
      }
      if (read == cad::NumberRead::Refused) {
        acutPrintf("\n%s", reason.c_str());
        continue;
      }
      if (refused(v)) continue;
      *out = v;
      return answer(1);
    }
    if (base) {
      if (r != RTNORM) return answer(0);
      const CTQPoint3d from = tqPoint3dFromAds(base), to = tqPoint3dFromAds(p);
      if (!angle) {
        const double distance = from.distanceTo(to);
        if (refused(distance)) continue;
        *out = distance;
        return answer(1);
      }
      TQUtilsSrv* utils = tqUtilsSrv();
      if (!utils) return answer(0);
      const CTQPoint3d v = (tqUcsToWcs(to) - tqUcsToWcs(from)).normal();
      *out = utils->getUcsXDir().angleTo(v, utils->getUcsZDir());
      return answer(1);
    }
    if (r == RTERROR || r == RTCAN) return answer(0);
    if (r == RTNONE) {
      if (!(flags & RSG_NONULL)) return answer(0);
      acutPrintf("%s", message(25));
      continue;
    }
    initGet(flags, keywords);
    return angle ? getAngle(p, message(18), out, menuSection) : getDist(p, prompt, out, menuSection);
  }
}

int CTQUISrv::getDist(const ads_point base, const char* prompt, double* out, const char* menuSection) {
  return getValue(0, base, prompt, out, menuSection);
}

int CTQUISrv::getDistNoBase(const char* prompt, double* out, const char* menuSection) {
  return getValue(0, nullptr, prompt, out, menuSection);
}

int CTQUISrv::getAngle(const ads_point base, const char* prompt, double* out, const char* menuSection) {
  return getValue(1, base, prompt, out, menuSection);
}

int CTQUISrv::getAngleNoBase(const char* prompt, double* out, const char* menuSection) {
  return getValue(1, nullptr, prompt, out, menuSection);
}

// The answer is an offset from the base in the caller's coordinate system: base + p. The rubber
// band starts at the base.
int CTQUISrv::getRelativePoint(const ads_point base, ads_point out) {
  // The answer is read in a UCS whose origin is moved to the base, with LASTPOINT on it, so that
  // "x,y", "@x,y" and "d<a" all count from the base. The axes stay: the base plus the answer is
  // the point in the caller's UCS.
  TQUtilsSrv* utils = tqUtilsSrv();
  AcGeMatrix3d ucs;
  ads_point world;
  if (!utils || acedGetCurrentUCS(ucs) != Acad::eOk || !acdbUcs2Wcs(base, world, false)) return 0;
  AcGeMatrix3d moved = ucs;
  for (int i = 0; i < 3; ++i) moved(i, 3) = world[i];
  if (acedSetCurrentUCS(moved) != Acad::eOk) return 0;
  ads_point lastBefore = {0, 0, 0};
  const int hadLast = utils->getVarPoint("LASTPOINT", lastBefore);
  utils->setVarPoint("LASTPOINT", CTQPoint3d(0, 0, 0));
  const ads_point origin = {0, 0, 0};
  ads_point p;
  const int answered = getPoint(origin, message(20), p, 0);
  acedSetCurrentUCS(ucs);
  if (!answered) {
    if (hadLast) utils->setVarPoint("LASTPOINT", tqPoint3dFromAds(lastBefore));
    return 0;
  }
  for (int i = 0; i < 3; ++i) out[i] = base[i] + p[i];
  utils->setVarPoint("LASTPOINT", tqPoint3dFromAds(out));
  return 1;
}

int CTQUISrv::getRelativePointFrom(ads_point out) {
  ads_point base;
  if (!getPointNoBase(message(19), base)) return 0;
  return getRelativePoint(base, out);
}

int CTQUISrv::getPolarPoint(ads_point out) {
  ads_point base;
  double angle = 0.0, distance = 0.0;
  if (!getPointNoBase(message(21), base)) return 0;
  if (!getAngle(base, message(22), &angle, nullptr)) return 0;
  if (!getDist(base, message(23), &distance, nullptr)) return 0;
  acutPolar(base, angle, distance, out);
  return 1;
}

int CTQUISrv::getMidPoint(ads_point out) {
  ads_point a, b;
  if (!getPointNoBase(message(17), a)) return 0;
  if (!getPoint(a, message(18), b, 0)) return 0;
  for (int i = 0; i < 3; ++i) out[i] = (a[i] + b[i]) / 2;
  return 1;
}

int CTQUISrv::getIntersectionPoint(ads_point out) {
  ads_point p1, p2, q1, q2;
  resbuf* first = nentSelPSegment(nullptr);
  const bool firstLine = linePoints(first, p1, p2);
  acutRelRb(first);
  if (!firstLine) return 0;
  resbuf* second = nentSelPSegment(nullptr);
  const bool secondLine = linePoints(second, q1, q2);
  acutRelRb(second);
  if (!secondLine) return 0;
  ads_point crossing;
  if (acdbInters(p1, p2, q1, q2, 0, crossing) != RTNORM) return 0;
  if (!getRelativePoint(crossing, out)) copyPoint(crossing, out);
  return 1;
}
