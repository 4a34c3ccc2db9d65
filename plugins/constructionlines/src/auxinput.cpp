// The construction commands' input and construction routines: points, segment and circle picks,
// construction lines and circles on the construction layer, the two constructions and the
// distance-list input.
#include "auxinput.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cad/commands.h"
#include "cad/input.h"
#include "common/curves.h"
#include "common/layersrv.h"
#include "common/optbarsrv.h"
#include "common/tqstring.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"

namespace {

// The point of the first item of the group, when there is one.
bool groupPoint(CTQResbufList& list, int code, CTQPoint3d& out) {
  // A missing group leaves `out` untouched, so callers must test the result before they use the
  // point.
  resbuf* item = list.find(code);
  if (!item) return false;
  out = tqPoint3dFromAds(item->resval.rpoint);
  return true;
}

// The type must match one of the three names in full, ignoring case, and a null type answers
// false. A polyline segment therefore passes only when its list names it as one of these.
bool isStraightType(const char* type) {
  for (const char* name : {"LINE", "XLINE", "RAY"})
    if (type && strcasecmp(type, name) == 0) return true;
  return false;
}

// The segment list of a nested pick; null when nothing was picked or the piece is not straight.
std::unique_ptr<CTQResbufList> pickStraight() {
  TQUISrv* ui = tqUISrv();
  if (!ui) return nullptr;
  auto list = std::make_unique<CTQResbufList>(ui->nentSelPSegment(tqAuxMessage(10)));
  resbuf* type = list->find(0);
  // The list must begin with group 0 holding the entity type. Any other head, or an empty list,
  // counts as a failed pick, and the list is released by its owner.
  if (!type || type->restype != 0 || !isStraightType(type->resval.rstring)) return nullptr;
  return list;
}

// An item that reads wholly as a finite number.
bool isFiniteNumber(const CString& item) {
  const char* text = item.GetString();
  // An empty item is refused first, because strtod would stop at once on the terminator and the
  // end test below would accept it as 0. "5abc" fails that end test, and "inf" fails the
  // finiteness test.
  if (!*text) return false;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  return end && *end == '\0' && std::isfinite(value);
}

// The prompt holds exactly one conversion, a floating-point one (and "%%" escapes): the only
// format a message may give for the default value.
bool takesOneReal(const char* format) {
  // The text is later used as a printf format with one double, so any other conversion would read
  // a wrong argument. "%.2f" passes, "100%% of %g" passes because the escape is not counted, while
  // "%d", "%*f", a trailing "%" or two conversions fail.
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0123456789.", *p)) ++p;
    if (!*p || !std::strchr("eEfFgG", *p)) return false;
    ++conversions;
  }
  return conversions == 1;
}

// True while a CTQAuxConstructionLayerScope holds the construction layer current.
bool g_layerHeld = false;

// Makes one entity with the construction layer current; 0 when the layer cannot be set.
template <typename Make>
int onConstructionLayer(Make make) {
  int made = 0;
  // Inside a batch scope the layer is already current, so the entity is made directly and the
  // scope's destructor does the restoring. Otherwise this call switches the layer and restores it
  // around the single entity.
  if (g_layerHeld) {
    made = make();
  } else {
    TQLayerSrv* layers = tqLayerSrv();
    if (!layers || !layers->setCurrentLayer(kTQAuxConstructionLayer)) return 0;
    made = make();
    if (TQLayerSrv* again = tqLayerSrv()) again->restoreCurrentLayer();
  }
  return made;
}

}  // namespace

int tqAuxRoundMade(int made) {
  if (made) acedKeepRound();
  return made;
}

const char* tqAuxMessage(int number) {
  CTQModuleApp* app = tqGetApp();
  return app ? app->getMessage(number) : "";
}

int tqAuxPickPoint(CTQPoint3d& out) {
  TQUISrv* ui = tqUISrv();
  ads_point p = {0, 0, 0};
  if (!ui || ui->getPointNoBase(tqAuxMessage(1), p) != 1) return 0;
  out = tqUcsToWcs(tqPoint3dFromAds(p));
  return 1;
}

int tqAuxPickPointFrom(const CTQPoint3d& base, CTQPoint3d& out) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return 0;
  // The prompt works in UCS coordinates: the world base is converted on the way in and the answer
  // is converted back on the way out.
  ads_point from, p = {0, 0, 0};
  tqWcsToUcs(base).toAds(from);
  if (ui->getPoint(from, tqAuxMessage(2), p, 0) != 1) return 0;
  out = tqUcsToWcs(tqPoint3dFromAds(p));
  return 1;
}

int tqAuxPickSegment(CTQPoint3d& start, CTQPoint3d& end) {
  std::unique_ptr<CTQResbufList> list = pickStraight();
  CTQPoint3d s, e;
  // Both end points are read before either output is written, so a failed pick leaves the caller's
  // points unchanged.
  if (!list || !groupPoint(*list, 10, s) || !groupPoint(*list, 11, e)) return 0;
  start = tqUcsToWcs(s);
  end = tqUcsToWcs(e);
  return 1;
}

int tqAuxPickSegmentAt(CTQPoint3d& start, CTQPoint3d& end, CTQPoint3d& pick) {
  std::unique_ptr<CTQResbufList> list = pickStraight();
  CTQPoint3d s, e, at;
  if (!list || !groupPoint(*list, 10, s) || !groupPoint(*list, 11, e) || !groupPoint(*list, 18, at)) return 0;
  start = tqUcsToWcs(s);
  end = tqUcsToWcs(e);
  pick = tqUcsToWcs(at);
  return 1;
}

int tqAuxPickCircle(CTQPoint3d& centre, double& radius, CTQPoint3d& pick) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return 0;
  CTQEntity* picked = nullptr;
  ads_point at = {0, 0, 0};
  CTQMatrix3d xform;
  resbuf* containers = nullptr;
  const int ok = ui->nentSelP(tqAuxMessage(11), &picked, at, &xform, &containers);
  if (containers) acutRelRb(containers);
  // The picked entity is owned from here on, so every return below frees it, including the one for
  // a failed pick. The container list is not needed and has been released already.
  std::unique_ptr<CTQEntity> entity(picked);
  if (!ok || !entity) return 0;
  CTQCircle* circle = CTQCircle::cast(entity.get());
  // An arc is handled through its circle base, so its centre and radius are read in the same way.
  if (!circle) circle = CTQArc::cast(entity.get());
  if (!circle) return 0;
  centre = circle->getCenter().transformBy(xform);
  radius = circle->getRadius() * tqAuxMatrixScale(xform);
  pick = tqPoint3dFromAds(at);
  return 1;
}

CTQAuxConstructionLayerScope::CTQAuxConstructionLayerScope() {
  // A scope opened inside another leaves `held_` false, so its destructor does nothing and only
  // the outermost scope restores the layer. The flag also stays false when the layer cannot be
  // set, and each entity then tries its own switch.
  if (g_layerHeld) return;
  TQLayerSrv* layers = tqLayerSrv();
  held_ = g_layerHeld = layers && layers->setCurrentLayer(kTQAuxConstructionLayer);
}

CTQAuxConstructionLayerScope::~CTQAuxConstructionLayerScope() {
  if (!held_) return;
  // The flag is cleared before the layer is restored, so later constructions switch the layer for
  // themselves again.
  g_layerHeld = false;
  if (TQLayerSrv* layers = tqLayerSrv()) layers->restoreCurrentLayer();
}

int tqAuxMakeXline(const CTQPoint3d& point, const CTQPoint3d& direction) {
  return onConstructionLayer([&] {
    CTQXline line;
    return line.createFromPoints(point, direction);
  });
}

int tqAuxMakeCircle(const CTQPoint3d& centre, double radius) {
  return onConstructionLayer([&] {
    TQUtilsSrv* utils = tqUtilsSrv();
    const CTQPoint3d normal = utils ? utils->getUcsZDir() : tqZAxis;
    CTQCircle circle;
    return circle.createFromCenter(centre, radius, normal);
  });
}

int tqAuxLineThrough(const CTQPoint3d& a, const CTQPoint3d& b) {
  // Coinciding points have no direction to normalise, so they are refused before the subtraction.
  if (a.distanceTo(b) <= tqDefaultTol.equalPoint()) return 0;
  return tqAuxMakeXline(a, (a - b).normal());
}

bool tqAuxPerpendicularPoints(const CTQPoint3d& v, const CTQPoint3d& b, double r, CTQPointArray& points) {
  points.RemoveAll();
  CTQXline across(b, v.arbitraryAxis());
  CTQCircle circle(b, r, tqZAxis);
  return across.intersectWith(&circle, points) && points.GetSize() == 2;
}

bool tqAuxTangentPoints(const CTQPoint3d& a, const CTQPoint3d& b, double r, CTQPointArray& points) {
  points.RemoveAll();
  const double dist = a.distanceTo(b);
  // The tangent length is a leg of the right triangle whose hypotenuse is the distance and whose
  // other leg is r. With distance 5 and r 3 it is sqrt(25 - 9) = 4, and the circle of radius 4
  // about a crosses the given one at the contact points. Without this test the root could be of a
  // negative number.
  if (dist <= r) return false;
  CTQCircle circle(b, r, tqZAxis);
  CTQCircle fromA(a, std::sqrt(dist * dist - r * r), tqZAxis);
  return fromA.intersectWith(&circle, points) && points.GetSize() == 2;
}

int tqAuxGetDistances(const CTQPoint3d* base, const char* prompt, double defaultValue,
                      CArray<double, double>& values, const char* optionContext) {
  OptbarSrv* toolbar = optionContext ? tqOptbarSrv() : nullptr;
  if (toolbar) toolbar->showMenuForPrompt(nullptr, optionContext, nullptr, nullptr, 0);
  CString text(prompt ? prompt : "");
  // A prompt that does not hold exactly one floating-point conversion is shown unformatted, even
  // when there is a default.
  if (defaultValue >= 0 && takesOneReal(text)) text.Format(prompt, defaultValue);
  ads_point from;
  if (base) base->toAds(from);
  int answered = 0;
  for (;;) {
    // The settings hold only for the next input call, so they are made again in each round. 132 is
    // 128 (any typed text is accepted) plus 4 (a negative distance is refused).
    acedInitGet(132, nullptr);
    double value = 0.0;
    const int rc = acedGetDist(base ? from : nullptr, text, &value);
    // Emptied in every round, so values from an earlier call or a rejected answer are never mixed
    // with the new ones.
    values.RemoveAll();
    if (rc == RTNORM && std::isfinite(value)) {
      values.Add(value);
      answered = 1;
      break;
    }
    if (rc == RTKWORD) {
      char typed[512] = "";
      // RTKWORD means that the text was not a plain distance, and the text itself is fetched here.
      // "5;abc;7.5" is split into three items, "abc" is dropped, and 5 and 7.5 are returned. When
      // no item remains, the message is printed and the question is put again.
      if (acedGetInput(typed, sizeof typed) != RTNORM) break;
      CStringList items, numbers;
      CTQString(typed).split(items, ';');
      for (POSITION pos = items.GetHeadPosition(); pos;) {
        const CString& item = items.GetNext(pos);
        if (isFiniteNumber(item)) numbers.AddTail(item);
      }
      if (TQUtilsSrv* utils = tqUtilsSrv()) utils->stringListToRealArray(numbers, values);
      answered = values.GetSize() > 0 ? 1 : 0;
      if (answered) break;
    } else if (rc == RTNONE && defaultValue >= 0) {
      values.Add(defaultValue);
      answered = 1;
      break;
    } else if (rc != RTNORM) {
      break;   // Escape, or Enter without a default
    }
    // No distance in the answer (or one too large): said, and asked again.
    acutPrintf("%s", tqAuxMessage(26));
  }
  // Each way out of the loop is a break, so the toolbar is hidden after an answer and after a
  // cancel alike.
  if (toolbar) {
    if (OptbarSrv* again = tqOptbarSrv()) again->hide();
  }
  return answered;
}

double tqAuxMatrixScale(const CTQMatrix3d& m) {
  double largest = 0.0;
  for (int column = 0; column < 3; ++column) {
    // A column is the image of one axis, so its length is the scale along that axis. A block
    // scaled 2, 1, 1 gives 2.
    const CTQPoint3d axis(m.entry[0][column], m.entry[1][column], m.entry[2][column]);
    largest = std::max(largest, axis.length());
  }
  return largest;
}

double tqAuxAngleBetween(const CTQPoint3d& a, const CTQPoint3d& b) {
  const double la = a.length(), lb = b.length();
  if (la == 0.0 || lb == 0.0) return 0.0;
  // Rounding can push the quotient of parallel vectors slightly past 1, where acos would give NaN;
  // the clamp prevents this.
  return std::acos(std::clamp(a.dotProduct(b) / (la * lb), -1.0, 1.0));
}
