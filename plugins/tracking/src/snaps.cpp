// Snap evaluation of a cursor rest: the curves near the cursor, one candidate per enabled kind,
// the choice, and what is shown (the kind's marker and the tracking lines through the point with
// the markers of their origins). Markers are DCS offsets drawn through the display matrix.
#include <cmath>

#include "cad/input.h"
#include "tracker.h"

// Turns a cursor position into a snapped point and draws the result. evaluateSnaps gathers the
// curves near cursor_, lets each enabled kind offer one candidate, has chooseSnap pick one, and
// hands over to showSnap through snapped_ and snapKind_. showSnap then draws the marker and the
// tracking lines that run through the point. Two lists stay in fields afterwards: markers_ in DCS,
// drawn through display_, and segments_ in UCS, drawn without a matrix. Coordinates must be
// converted to suit the list they go into.
int CPointaidTracker::evaluateSnapsAt(const AcGePoint3d& cursorWcs) {
  cursor_ = cursorWcs;
  return evaluateSnaps();
}

// Returns 1 when a kind was chosen, whatever showSnap returns. Otherwise the markers are erased
// and snapped_ remains the bare cursor position.
int CPointaidTracker::evaluateSnaps() {
  metric_.screen = g_pointaid3d != 0;
  snapped_ = cursor_;
  snapKind_ = kSnapNone;
  const double tolerance = matchTol_.equalPoint();
  const int* s = settings_;
  const bool base = basePointSet_ != 0;

  CTrackList::Collection near;
  // Acquired entities are always collected; the lists below join only when their setting is on,
  // and the last four also need a base point.
  lists_[kAcquired].collectNear(cursor_, tolerance, metric_, near);
  struct Source {
    int list;
    bool on;
  };
  const Source sources[] = {
      {kExtensions, s[kSetXEnts] != 0},      {kAxisLines, s[kSetVEnts] != 0},
      {kCogLines, s[kSetCogEnts] != 0},      {kPerpLines, base && s[kSetPer]},
      {kTanLines, base && s[kSetTan]},       {kParLines, base && s[kSetPar]},
      {kAngleRays, base && s[kSetActiveAng]}};
  for (const Source& source : sources)
    if (source.on) lists_[source.list].collectNear(cursor_, tolerance, metric_, near);
  // Centres are looked up in centres_ and not among the near curves, so an empty collection ends
  // the evaluation only when centre snaps are off.
  if (!s[kSetCen] && near.empty()) {
    eraseMarkers();
    return 0;
  }

  SnapCandidates found;
  AcGePoint3d p;
  const CTrackList& entities = lists_[kAcquired];
  if (s[kSetInt]) {
    // With one of these settings on, curves may meet beyond their ends; otherwise the intersection
    // has to lie on both of them.
    const bool extend = s[kSetXEnts] || s[kSetVEnts] || s[kSetPer] || s[kSetTan] || s[kSetPar] || s[kSetCogEnts];
    if (entities.snapIntersections(near, extend ? AcDb::kExtendBoth : AcDb::kOnBothOperands, cursor_, tolerance,
                                   metric_, p))
      found.set(kSnapInt, p);
  }
  struct Mode {
    int setting;
    AcDb::OsnapMode mode;
    int kind;
  };
  const Mode modes[] = {{kSetEnd, AcDb::kOsModeEnd, kSnapEnd},
                        {kSetQua, AcDb::kOsModeQuad, kSnapQua},
                        {kSetMid, AcDb::kOsModeMid, kSnapMid},
                        {kSetNea, AcDb::kOsModeNear, kSnapNea}};
  for (const Mode& m : modes)
    if (s[m.setting] && entities.snapMode(near, m.mode, cursor_, base_, tolerance, metric_, p)) found.set(m.kind, p);
  if (s[kSetCen] && CTrackList::nearestWithin(centres_, cursor_, tolerance, metric_, p)) found.set(kSnapCen, p);
  if (s[kSetIns] && CTrackList::nearestWithin(textPoints_, cursor_, tolerance, metric_, p)) found.set(kSnapIns, p);
  if (base && s[kSetPer] &&
      lists_[kPerpLines].snapFoot(near, AcDb::kOsModePerp, cursor_, base_, tolerance, metric_, p))
    found.set(kSnapPer, p);
  if (base && s[kSetTan] &&
      lists_[kTanLines].snapFoot(near, AcDb::kOsModeTan, cursor_, base_, tolerance, metric_, p))
    found.set(kSnapTan, p);

  // p served as scratch for the searches above, but found holds copies, so it can take the result
  // here. It is valid only if a kind was chosen.
  snapKind_ = chooseSnap(found, cursor_, markerSize_, metric_, p);
  if (snapKind_ == kSnapNone) {
    eraseMarkers();
    return 0;
  }
  snapped_ = p;
  showSnap();
  return 1;
}

// Takes a WCS point and adds the shape's offsets after the change to DCS, so the marker faces the
// viewer and keeps its size in any view direction. Returns null for a kind without a shape;
// otherwise the list belongs to the caller.
resbuf* CPointaidTracker::makeMarker(const AcGePoint3d& p, int kind) const {
  const std::vector<MarkerPart> shape = markerShape(kind, markerSize_, symbolColor_);
  if (shape.empty()) return nullptr;
  const AcGePoint3d dcs = toDcs(p);
  VectorList list;
  for (const MarkerPart& part : shape) {
    list.colour(part.colour);
    for (size_t i = 0; i + 1 < part.points.size(); i += 2)
      list.segment(AcGePoint3d(dcs.x + part.points[i].x, dcs.y + part.points[i].y, 0.0),
                   AcGePoint3d(dcs.x + part.points[i + 1].x, dcs.y + part.points[i + 1].y, 0.0));
  }
  return list.take();
}

// Unlike makeMarker it does not convert the centre: the polygon lies in the coordinates c is given
// in, at c's own z. layoutCallouts passes DCS points.
resbuf* CPointaidTracker::makePolygon(const AcGePoint3d& c, double radius, int colour, int n) const {
  const MarkerPart part = polygonShape(radius, colour, n);
  if (part.points.empty()) return nullptr;
  VectorList list;
  list.colour(colour);
  for (size_t i = 0; i + 1 < part.points.size(); i += 2)
    list.segment(AcGePoint3d(c.x + part.points[i].x, c.y + part.points[i].y, c.z),
                 AcGePoint3d(c.x + part.points[i + 1].x, c.y + part.points[i + 1].y, c.z));
  return list.take();
}

// An elliptical arc as chords (UCS) from its start to its end parameter.
void CPointaidTracker::appendCurvePolygon(VectorList& list, const AcDbEllipse* arc) {
  double a0 = arc->startParam(), a1 = arc->endParam();
  // An arc that runs through parameter 0, say from 5.5 to 1.0, would end before it starts; adding
  // a full turn makes the end 7.283.
  if (a1 <= a0) a1 += 6.283185307179586;
  // The constant is 12 degrees, so a full circle gets 30 chords. A radius ratio of 0.5 halves the
  // step to 6 degrees, giving a flatter ellipse more chords for its sharper ends. The ratio must
  // be positive or the loop would not advance.
  const double step = arc->radiusRatio() * 0.20943951023931953;
  std::vector<AcGePoint3d> points;
  for (double a = a0; a < a1; a += step) points.push_back(toUcs(arc->pointAtParam(a)));
  // The steps rarely land on the end parameter, so the end point is added separately.
  points.push_back(toUcs(arc->pointAtParam(a1)));
  if (points.size() < 2) return;
  list.colour(-256);
  for (size_t i = 0; i + 1 < points.size(); ++i) list.segment(points[i], points[i + 1]);
}

int CPointaidTracker::showSnap() {
  // Has to come first, because the fields that hold the lists now on the screen are overwritten
  // below.
  eraseMarkers();
  // A snap within the marker size of the base point is shown as an endpoint marker without
  // tracking lines; snapKind_ keeps the kind that was chosen.
  if (basePointSet_ && snapped_.distanceTo(base_) < markerSize_) {
    markers_ = makeMarker(snapped_, kSnapEnd);
    if (markers_) acedGrVecs(markers_, display_);
    return 1;
  }
  resbuf* marker = makeMarker(snapped_, snapKind_);
  if (!marker) return 0;
  VectorList markers;
  markers.join(marker);

  CTrackList::Collection through;
  if (snapKind_ != kSnapEnd && snapKind_ != kSnapCen) {
    // The default tolerance is far tighter than the one used for the cursor, so only curves that
    // really pass through the snapped point are collected.
    const double fine = AcGeTol().equalPoint();
    const int* s = settings_;
    const std::pair<int, bool> sources[] = {
        {kExtensions, s[kSetXEnts] != 0}, {kAxisLines, s[kSetVEnts] != 0}, {kTanLines, s[kSetTan] != 0},
        {kParLines, s[kSetPar] != 0},     {kPerpLines, s[kSetPer] != 0},   {kAngleRays, s[kSetActiveAng] != 0},
        {kCogLines, s[kSetCogEnts] != 0}};
    for (const auto& source : sources)
      if (source.second) lists_[source.first].collectNear(snapped_, fine, metric_, through);
  }
  VectorList segments;
  segments.colour(-256);
  bool drawn = false;
  std::vector<AcGeVector3d> shown;
  // All these curves pass through the same point, so parallel ones coincide on the screen.
  // Opposite directions count as parallel too; the later ray or xline then adds neither a segment
  // nor an origin marker. A new direction is recorded as a side effect.
  auto newDirection = [&](const AcGeVector3d& d) {
    for (const AcGeVector3d& known : shown)
      if (known.isParallelTo(d)) return false;
    shown.push_back(d);
    return true;
  };
  for (const AcDbEntity* curve : through) {
    // The first list that knows the curve supplies its tag, which serves as the marker kind for
    // the curve's origin. If no list knows it, the tag stays 0, for which makeMarker returns null.
    int tag = 0;
    for (const CTrackList& list : lists_)
      if ((tag = list.tagOf(curve)) != 0) break;
    if (auto* ray = AcDbRay::cast(curve)) {
      if (!newDirection(ray->unitDir())) continue;
      segments.segment(toUcs(ray->basePoint()), toUcs(ray->basePoint() + ray->unitDir() * halfLength_));
      if (resbuf* m = makeMarker(ray->basePoint(), tag)) markers.join(m);
      drawn = true;
    } else if (auto* xline = AcDbXline::cast(curve)) {
      if (!newDirection(xline->unitDir())) continue;
      // An xline has no end, so it is drawn for halfLength_ to both sides of the snapped point,
      // whereas a ray starts at its base point.
      segments.segment(toUcs(snapped_ + xline->unitDir() * halfLength_), toUcs(snapped_ - xline->unitDir() * halfLength_));
      if (resbuf* m = makeMarker(xline->basePoint(), tag)) markers.join(m);
      drawn = true;
    } else if (auto* arc = AcDbEllipse::cast(curve)) {
      VectorList polygon;
      appendCurvePolygon(polygon, arc);
      if (!polygon.empty()) {
        segments.join(polygon.take());
        drawn = true;
      }
      if (resbuf* m = makeMarker(arc->center(), kSnapCen)) markers.join(m);
    } else if (auto* line = AcDbLine::cast(curve)) {
      segments.segment(toUcs(line->startPoint()), toUcs(line->endPoint()));
      drawn = true;
    }
  }
  markers_ = markers.take();
  acedGrVecs(markers_, display_);
  // 0 here means that no tracking line was drawn; the snap marker is on the screen all the same.
  if (!drawn) return 0;
  segments_ = segments.take();
  acedGrVecs(segments_, nullptr);
  return 1;
}
