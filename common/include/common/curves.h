// The wrappers of the simple curves: lines, circles, arcs, ellipses, construction lines and
// rays. They create their entity from geometric values, read and set their defining values, test
// whether a point lies on them and intersect with each other (the routines of intersect.h).
// Circle, arc and ellipse centres are stored in the object coordinate system of the normal and
// answered in world coordinates; line and construction-line points are stored as they are.
#pragma once

#include "common/wrapperclass.h"

TQ_WRAPPER_CLASS_BODY(CTQLine, CTQEntity, "LINE")
  CTQLine() = default;
  // A built list that is not yet in the drawing.
  CTQLine(const CTQPoint3d& start, const CTQPoint3d& end) { createList(start, end); }

  // Builds the list and makes the entity; 1 when the host took it.
  virtual int createFromPoints(const CTQPoint3d& start, const CTQPoint3d& end);
  virtual int createList(const CTQPoint3d& start, const CTQPoint3d& end);
  virtual CTQPoint3d getStartPoint() { return groupPoint(10, tqOrigin); }
  virtual CTQPoint3d getEndPoint() { return groupPoint(11, tqOrigin); }
  virtual int setStartPoint(const CTQPoint3d& p) { return changed(setPoint(10, p)); }
  virtual int setEndPoint(const CTQPoint3d& p) { return changed(setPoint(11, p)); }
  int isPointOn(const CTQPoint3d& point, const CTQTol& tol) override;
  int intersectWith(CTQEntity* other, CTQPointArray& points) override;
};

TQ_WRAPPER_CLASS_BODY(CTQCircle, CTQEntity, "CIRCLE")
  CTQCircle() = default;
  CTQCircle(const CTQPoint3d& center, double radius, const CTQPoint3d& normal) {
    createList(center, radius, normal);
  }

  virtual int createFromCenter(const CTQPoint3d& center, double radius, const CTQPoint3d& normal);
  // The centre is given in world coordinates.
  virtual int createList(const CTQPoint3d& center, double radius, const CTQPoint3d& normal);
  virtual CTQPoint3d getCenter();
  virtual double getRadius() { return groupReal(40, 0.0); }
  virtual int setCenter(const CTQPoint3d& center);
  virtual int setRadius(double value) { return changed(setReal(40, value)); }
  int isPointOn(const CTQPoint3d& point, const CTQTol& tol) override;
  int intersectWith(CTQEntity* other, CTQPointArray& points) override;
};

// Angles in radians, counter-clockwise about the normal from the X axis of its object
// coordinate system.
TQ_WRAPPER_CLASS_BODY(CTQArc, CTQCircle, "ARC")
  CTQArc() = default;
  CTQArc(const CTQPoint3d& center, const CTQPoint3d& normal, double radius, double startAngle, double endAngle) {
    createList(center, normal, radius, startAngle, endAngle);
  }

  using CTQCircle::createFromCenter;
  using CTQCircle::createList;
  virtual int createFromCenter(const CTQPoint3d& center, const CTQPoint3d& normal, double radius,
                               double startAngle, double endAngle);
  virtual int createList(const CTQPoint3d& center, const CTQPoint3d& normal, double radius, double startAngle,
                         double endAngle);
  virtual double getStartAngle() { return groupReal(50, 0.0); }
  virtual double getEndAngle() { return groupReal(51, 0.0); }
  virtual CTQPoint3d getStartPoint() { return pointAtAngle(getStartAngle()); }
  virtual CTQPoint3d getEndPoint() { return pointAtAngle(getEndAngle()); }
  virtual int setStartAngle(double value) { return changed(setReal(50, value)); }
  virtual int setEndAngle(double value) { return changed(setReal(51, value)); }
  // The counter-clockwise angle from start to end, in (0, 2 pi]: equal angles are a full turn.
  double getSweep();
  int isPointOn(const CTQPoint3d& point, const CTQTol& tol) override;
  int intersectWith(CTQEntity* other, CTQPointArray& points) override;

 private:
  CTQPoint3d pointAtAngle(double angle);
};

// Group 40 of an ellipse is its axis ratio: getRadius and setRadius read and write the ratio.
TQ_WRAPPER_CLASS_BODY(CTQEllipse, CTQCircle, "ELLIPSE")
  using CTQCircle::createFromCenter;
  using CTQCircle::createList;
  // Centre and major axis in world coordinates; parameters in radians.
  virtual int createFromCenter(const CTQPoint3d& center, const CTQPoint3d& normal, const CTQPoint3d& majorAxis,
                               double ratio, double startParam, double endParam);
  virtual int createList(const CTQPoint3d& center, const CTQPoint3d& normal, const CTQPoint3d& majorAxis,
                         double ratio, double startParam, double endParam);
  virtual CTQPoint3d getMajorAxis();
  // The major axis crossed with the normal, times the ratio.
  virtual CTQPoint3d getMinorAxis();
  virtual double getRatio() { return getRadius(); }
  virtual double getStartParam() { return groupReal(41, 0.0); }
  virtual double getEndParam() { return groupReal(42, kTwoPi); }
  virtual int isFull() { return getStartParam() == 0.0 && getEndParam() == kTwoPi ? 1 : 0; }
  virtual int setMajorAxis(const CTQPoint3d& v) { return changed(setPoint(11, v)); }
  virtual int setRatio(double value) { return setRadius(value); }
  virtual int setStartParam(double value) { return changed(setReal(41, value)); }
  virtual int setEndParam(double value) { return changed(setReal(42, value)); }

  static constexpr double kTwoPi = 6.283185307179586;
};

// An infinite line through a base point along a direction.
TQ_WRAPPER_CLASS_BODY(CTQXline, CTQEntity, "XLINE")
  CTQXline() = default;
  CTQXline(const CTQPoint3d& base, const CTQPoint3d& direction) { createList(base, direction); }

  virtual int createFromPoints(const CTQPoint3d& base, const CTQPoint3d& direction);
  virtual int createList(const CTQPoint3d& base, const CTQPoint3d& direction);
  virtual CTQPoint3d getBasePoint() { return groupPoint(10, tqOrigin); }
  virtual CTQPoint3d getDirection() { return groupPoint(11, tqXAxis); }
  virtual int setStartPoint(const CTQPoint3d& p) { return changed(setPoint(10, p)); }
  virtual int setDirection(const CTQPoint3d& v) { return changed(setPoint(11, v)); }
  int intersectWith(CTQEntity* other, CTQPointArray& points) override;
};

// A half-infinite line from its base point; it differs from the construction line only in its list.
TQ_WRAPPER_CLASS_BODY(CTQRay, CTQXline, "RAY")
  CTQRay() = default;
  CTQRay(const CTQPoint3d& base, const CTQPoint3d& direction) { createList(base, direction); }
  int createList(const CTQPoint3d& base, const CTQPoint3d& direction) override;
};
