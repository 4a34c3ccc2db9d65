// The line, circle, arc, ellipse, construction-line and ray wrappers: lists built from values,
// centres converted between world coordinates and the object coordinate system of the normal,
// point-on tests and the dispatch of intersections by the other curve's kind.
#include "common/curves.h"

#include <cmath>

#include "common/intersect.h"
#include "listitems.h"

using namespace tqlist;

// --- CTQLine ----------------------------------------------------------------------------------------

int CTQLine::createFromPoints(const CTQPoint3d& start, const CTQPoint3d& end) {
  createList(start, end);
  return make();
}

// Only fills the wrapper's list. The drawing gets the line when make() runs, as in
// createFromPoints, so a caller can still change groups between the two steps.
int CTQLine::createList(const CTQPoint3d& start, const CTQPoint3d& end) {
  return setNewList(chain({stringItem(0, "LINE"), pointItem(10, start), pointItem(11, end)}));
}

int CTQLine::isPointOn(const CTQPoint3d& point, const CTQTol& tol) { return tqIsPointOnLine(*this, point, tol); }

// The first cast that succeeds picks the routine. A null object or a kind without a branch gives 0
// and leaves the points array as it was.
int CTQLine::intersectWith(CTQEntity* other, CTQPointArray& points) {
  if (!other) return 0;
  if (CTQLine* line = CTQLine::cast(other)) return tqIntersectLineLine(*this, *line, points);
  if (CTQCircle* circle = CTQCircle::cast(other)) return tqIntersectLineCircle(*this, *circle, points);
  if (CTQArc* arc = CTQArc::cast(other)) return tqIntersectLineArc(*this, *arc, points);
  return 0;
}

// --- CTQCircle --------------------------------------------------------------------------------------

int CTQCircle::createFromCenter(const CTQPoint3d& center, double radius, const CTQPoint3d& normal) {
  createList(center, radius, normal);
  return make();
}

// Takes the centre in world coordinates, but group 10 of a circle is kept in the coordinate system
// of its normal. With the normal (0,0,-1) the X axis is reversed, so the world centre (5,2,0) is
// stored as (-5,2,0). Group 210 must carry the same normal, or the centre reads back elsewhere.
int CTQCircle::createList(const CTQPoint3d& center, double radius, const CTQPoint3d& normal) {
  return setNewList(chain({stringItem(0, "CIRCLE"), pointItem(10, toOcs(center, normal)), realItem(40, radius),
                           pointItem(210, normal)}));
}

// Undoes the conversion of createList with the normal now in the list. Without a group 10 the
// origin is converted instead.
CTQPoint3d CTQCircle::getCenter() {
  CTQPoint3d center = groupPoint(10, tqOrigin);
  return center.transFromEcs(getNormal(), 0);
}

// The centre is converted with the current normal. If the normal is to change too, set it first,
// because a later change makes the same stored numbers mean another world point.
int CTQCircle::setCenter(const CTQPoint3d& center) { return changed(setPoint(10, toOcs(center, getNormal()))); }

int CTQCircle::isPointOn(const CTQPoint3d& point, const CTQTol& tol) {
  return tqIsPointOnCircle(*this, point, tol);
}

// The shared routines expect the line before the circle and the circle before the arc, so this
// object changes its place in the argument list with the other's kind.
int CTQCircle::intersectWith(CTQEntity* other, CTQPointArray& points) {
  if (!other) return 0;
  if (CTQLine* line = CTQLine::cast(other)) return tqIntersectLineCircle(*line, *this, points);
  if (CTQCircle* circle = CTQCircle::cast(other)) return tqIntersectCircleCircle(*this, *circle, points);
  if (CTQArc* arc = CTQArc::cast(other)) return tqIntersectCircleArc(*this, *arc, points);
  if (CTQXline* xline = CTQXline::cast(other)) return tqIntersectLineCircleCore(*xline, *this, points);
  return 0;
}

// --- CTQArc -----------------------------------------------------------------------------------------

int CTQArc::createFromCenter(const CTQPoint3d& center, const CTQPoint3d& normal, double radius, double startAngle,
                             double endAngle) {
  createList(center, normal, radius, startAngle, endAngle);
  return make();
}

// The angles are in radians and count from the X axis of the normal's coordinate system, which
// pointAtAngle rebuilds when it turns an angle into a world point.
int CTQArc::createList(const CTQPoint3d& center, const CTQPoint3d& normal, double radius, double startAngle,
                       double endAngle) {
  return setNewList(chain({stringItem(0, "ARC"), pointItem(10, toOcs(center, normal)), realItem(40, radius),
                           realItem(50, startAngle), realItem(51, endAngle), pointItem(210, normal)}));
}

// The arbitrary axis of the normal is the direction of angle 0. It is turned about the normal,
// brought to length 1 and scaled by the radius. With centre (0,0,0), normal (0,0,1), radius 2 and
// angle pi/2 the result is (0,2,0).
CTQPoint3d CTQArc::pointAtAngle(double angle) {
  const CTQPoint3d normal = getNormal();
  CTQPoint3d direction = normal.arbitraryAxis();
  direction.rotateBy(angle, normal).normalize();
  return getCenter() + direction * getRadius();
}

double CTQArc::getSweep() {
  const double a = getStartAngle(), b = getEndAngle();
  constexpr double kTwoPi = 6.283185307179586476925;
  return b > a ? b - a : kTwoPi - (a - b);
}

int CTQArc::isPointOn(const CTQPoint3d& point, const CTQTol& tol) { return tqIsPointOnArc(*this, point, tol); }

int CTQArc::intersectWith(CTQEntity* other, CTQPointArray& points) {
  if (!other) return 0;
  if (CTQLine* line = CTQLine::cast(other)) return tqIntersectLineArc(*line, *this, points);
  if (CTQCircle* circle = CTQCircle::cast(other)) return tqIntersectCircleArc(*circle, *this, points);
  if (CTQArc* arc = CTQArc::cast(other)) return tqIntersectArcArc(*this, *arc, points);
  return 0;
}

// --- CTQEllipse -------------------------------------------------------------------------------------

int CTQEllipse::createFromCenter(const CTQPoint3d& center, const CTQPoint3d& normal, const CTQPoint3d& majorAxis,
                                 double ratio, double startParam, double endParam) {
  createList(center, normal, majorAxis, ratio, startParam, endParam);
  return make();
}

// The 100 markers are needed here because the host refuses to make an ellipse without them, while
// it accepts lines, circles and arcs in the short form. Groups 41 and 42 are ellipse parameters,
// not true angles; 0 and 2 pi close the curve.
int CTQEllipse::createList(const CTQPoint3d& center, const CTQPoint3d& normal, const CTQPoint3d& majorAxis,
                           double ratio, double startParam, double endParam) {
  return setNewList(chain({stringItem(0, "ELLIPSE"), stringItem(100, "AcDbEntity"), stringItem(100, "AcDbEllipse"),
                           pointItem(10, toOcs(center, normal)), pointItem(11, toOcs(majorAxis, normal)),
                           pointItem(210, normal), realItem(40, ratio), realItem(41, startParam),
                           realItem(42, endParam)}));
}

CTQPoint3d CTQEllipse::getMajorAxis() {
  CTQPoint3d axis = groupPoint(11, tqXAxis);
  return axis.transFromEcsDisp(getNormal(), 0);
}

CTQPoint3d CTQEllipse::getMinorAxis() { return getMajorAxis().crossProduct(getNormal()) * getRatio(); }

// --- CTQXline and CTQRay ----------------------------------------------------------------------------

int CTQXline::createFromPoints(const CTQPoint3d& base, const CTQPoint3d& direction) {
  createList(base, direction);
  return make();
}

int CTQXline::createList(const CTQPoint3d& base, const CTQPoint3d& direction) {
  return setNewList(chain({stringItem(0, "XLINE"), stringItem(100, "AcDbEntity"), stringItem(100, "AcDbXline"),
                           pointItem(10, base), pointItem(11, direction)}));
}

// For a circle this calls the same routine with the same argument order as
// CTQCircle::intersectWith, so the pair is handled alike from either side.
int CTQXline::intersectWith(CTQEntity* other, CTQPointArray& points) {
  if (!other) return 0;
  if (CTQCircle* circle = CTQCircle::cast(other)) return tqIntersectLineCircleCore(*this, *circle, points);
  if (CTQXline* xline = CTQXline::cast(other)) return tqIntersectLines(*this, *xline, points);
  return 0;
}

// Builds the list only; make() still has to be called to put the ray into the drawing.
int CTQRay::createList(const CTQPoint3d& base, const CTQPoint3d& direction) {
  return setNewList(chain({stringItem(0, "RAY"), stringItem(100, "AcDbEntity"), stringItem(100, "AcDbRay"),
                           pointItem(10, base), pointItem(11, direction)}));
}
