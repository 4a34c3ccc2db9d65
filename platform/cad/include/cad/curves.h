// Lines and curves: LINE, POINT, CIRCLE, ARC, ELLIPSE, XLINE, RAY, SPLINE. Circles and arcs keep
// their centre in the object coordinate system of their normal (as in the drawing file); the
// accessors answer world coordinates. An ellipse is stored in world coordinates; its list form
// (acdbEntGet) gives centre and major axis in the coordinate system of its normal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cad/entity.h"

namespace cad {
struct SplineFlat;
struct SplineNet;
}

class AcDbLine : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLine);
  CAD_FIELD_MEMBERS();
  AcDbLine();
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
  AcGePoint3d startPoint() const { return mStart; }
  AcGePoint3d endPoint() const { return mEnd; }
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& p);
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& p);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const override { p = mStart; return Acad::eOk; }
  Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const override { p = mEnd; return Acad::eOk; }
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
 private:
  AcGePoint3d mStart, mEnd;
  double mThickness = 0;
  AcGeVector3d mNormal{0, 0, 1};
};

class AcDbPoint : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPoint);
  CAD_FIELD_MEMBERS();
  AcDbPoint();
  explicit AcDbPoint(const AcGePoint3d& p);
  AcGePoint3d position() const { return mPosition; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double ecsRotation() const { return mAngle; }
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
 private:
  AcGePoint3d mPosition;
  double mThickness = 0;
  AcGeVector3d mNormal{0, 0, 1};
  double mAngle = 0;
};

class AcDbCircle : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbCircle);
  CAD_FIELD_MEMBERS();
  AcDbCircle();
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGePoint3d center() const;  // WCS
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  double radius() const { return mRadius; }
  Acad::ErrorStatus setRadius(double r);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double t);
  bool isClosed() const override { return true; }
  Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const override { return getStartPoint(p); }
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  // Under a scaling that is not the same in every direction of its plane the copy is an ellipse.
  Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& ent) const override;
 protected:
  AcGePoint3d mCenter;  // OCS
  double mRadius = 0;
  AcGeVector3d mNormal{0, 0, 1};
  double mThickness = 0;
};

class AcDbArc : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbArc);
  CAD_FIELD_MEMBERS();
  AcDbArc();
  AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle, double endAngle);
  AcGePoint3d center() const;
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  double radius() const { return mRadius; }
  Acad::ErrorStatus setRadius(double r);
  double startAngle() const { return mStartAngle; }
  double endAngle() const { return mEndAngle; }
  Acad::ErrorStatus setStartAngle(double a);
  Acad::ErrorStatus setEndAngle(double a);
  double totalAngle() const;
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double t);
  Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const override;
  AcGePoint3d pointAtAngle(double a) const;  // WCS point of an OCS angle
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  // Under a scaling that is not the same in every direction of its plane the copy is an
  // elliptical arc.
  Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& ent) const override;
 private:
  AcGePoint3d mCenter;  // OCS
  double mRadius = 0, mStartAngle = 0, mEndAngle = 0, mThickness = 0;
  AcGeVector3d mNormal{0, 0, 1};
};

class AcDbEllipse : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbEllipse);
  CAD_FIELD_MEMBERS();
  AcDbEllipse();
  AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
              double radiusRatio, double startParam = 0.0, double endParam = 6.283185307179586);
  AcGePoint3d center() const { return mCenter; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  AcGeVector3d normal() const { return mNormal; }
  AcGeVector3d majorAxis() const { return mMajor; }
  AcGeVector3d minorAxis() const;
  double radiusRatio() const { return mRatio; }
  Acad::ErrorStatus setRadiusRatio(double r);
  double startParam() const { return mStart; }
  double endParam() const { return mEnd; }
  Acad::ErrorStatus setStartParam(double p);
  Acad::ErrorStatus setEndParam(double p);
  Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                        double radiusRatio, double startParam = 0.0, double endParam = 6.283185307179586);
  Acad::ErrorStatus get(AcGePoint3d& center, AcGeVector3d& normal, AcGeVector3d& majorAxis, double& radiusRatio,
                        double& startParam, double& endParam) const;
  bool isClosed() const override;
  AcGePoint3d pointAtParam(double t) const;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const override { p = pointAtParam(mStart); return Acad::eOk; }
  Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const override { p = pointAtParam(mEnd); return Acad::eOk; }
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  static void ocsPointOut(const AcDbObject* o, cad::DxfStream& s);
  static void ocsPointIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void ocsAxisOut(const AcDbObject* o, cad::DxfStream& s);
  static void ocsAxisIn(AcDbObject* o, cad::DxfStream& s, bool first);
  void fieldsChanged() override;
 private:
  AcGePoint3d mCenter;  // WCS
  AcGeVector3d mMajor{1, 0, 0};
  AcGeVector3d mNormal{0, 0, 1};
  double mRatio = 1, mStart = 0, mEnd = 6.283185307179586;
  // Lists give centre and axis in the OCS of the normal, which may come after them.
  bool mPendingOcs = false;
  bool mPendingOcsAxis = false;
  AcGePoint3d mListCenter;
  AcGeVector3d mListMajor;
};

class AcDbXline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbXline);
  CAD_FIELD_MEMBERS();
  AcGePoint3d basePoint() const { return mBase; }
  Acad::ErrorStatus setBasePoint(const AcGePoint3d& p);
  AcGeVector3d unitDir() const { return mDir; }
  Acad::ErrorStatus setUnitDir(const AcGeVector3d& v);
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
 protected:
  AcGePoint3d mBase;
  AcGeVector3d mDir{1, 0, 0};
};

class AcDbRay : public AcDbXline {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRay);
  CAD_FIELD_MEMBERS();
};

class AcDbSpline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSpline);
  CAD_FIELD_MEMBERS();
  AcDbSpline();
  // An interpolating spline through fit points (degree 3), with optional end tangents.
  AcDbSpline(const std::vector<AcGePoint3d>& fitPoints, const AcGeVector3d& startTangent,
             const AcGeVector3d& endTangent, int order = 4, double fitTolerance = 0.0);
  AcDbSpline(int degree, const std::vector<AcGePoint3d>& controlPoints, const std::vector<double>& knots,
             const std::vector<double>& weights = {}, bool closed = false);
  int degree() const { return mDegree; }
  int numControlPoints() const { return static_cast<int>(mControl.size()); }
  int numFitPoints() const { return static_cast<int>(mFit.size()); }
  Acad::ErrorStatus getControlPointAt(int i, AcGePoint3d& p) const;
  Acad::ErrorStatus getFitPointAt(int i, AcGePoint3d& p) const;
  Acad::ErrorStatus getFitTangents(AcGeVector3d& start, AcGeVector3d& end) const;
  const std::vector<double>& knots() const { return mKnots; }
  bool isClosed() const override { return (mFlags & 1) != 0; }
  bool isRational() const { return (mFlags & 4) != 0; }
  // A point of the curve at t from startKnot() to endKnot() (0 to 1 through fit points); the
  // control or fit points as a polyline when it has no curve.
  AcGePoint3d evaluate(double t) const;
  double startKnot() const;
  double endKnot() const;
  // The curve its flattening follows, at t within the ends of pieceBreaks(), and its derivative
  // there (from the piece that ends at t when fromLeft). False when the spline has no curve.
  bool curveAt(double t, AcGePoint3d& p, AcGeVector3d& derivative, bool fromLeft = false) const;
  // The parameters where its smooth pieces meet, both ends included: the distinct knots of the
  // domain, or the fit points' chord lengths. Empty when the spline has no curve.
  std::vector<double> pieceBreaks() const;
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  // A polyline approximation in WCS (n points per knot span).
  std::vector<AcGePoint3d> sample(int perSpan = 8) const;
  // Snap points and intersections of a spline are those of its flattening: chords that leave
  // the curve by at most kChordTolerance times the diagonal of the box of its control points
  // (fit points when it has none), found by halving each quarter of a knot span until the
  // curve's middle point is that close. A spline given by fit points alone is the curve the
  // format defines through them, wherever it is used (drawn, snapped to, hatched, bounded,
  // offset): the cubic of continuous curvature with chord-length parameters from 0 to 1, whose
  // end derivatives are the given end tangents (else the five-point estimate) scaled to the
  // length of the fit polygon; a closed one is the periodic cubic through them.
  static constexpr double kChordTolerance = 1e-4;
  // The points of the flattening in WCS and the unit end tangents; false when the spline has
  // no curve (fewer than two distinct points, a degree or a count beyond cad/budgets.h).
  bool flattening(std::vector<AcGePoint3d>& points, AcGeVector3d& startTangent, AcGeVector3d& endTangent) const;
  // Why the spline is beyond the host's budgets (cad/budgets.h: its degree, its control or fit
  // points); empty when within them.
  std::string beyondBudget() const;
  // Host internals: the flattening and its pieces, made again when the spline has changed.
  const cad::SplineFlat& flat() const;
  static void countsOut(const AcDbObject* o, cad::DxfStream& s);
  static void knotsOut(const AcDbObject* o, cad::DxfStream& s);
  static void knotsIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void weightsOut(const AcDbObject* o, cad::DxfStream& s);
  static void weightsIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void ctrlOut(const AcDbObject* o, cad::DxfStream& s);
  static void ctrlIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void fitOut(const AcDbObject* o, cad::DxfStream& s);
  static void fitIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void arraysReset(AcDbObject* o);
 private:
  // The curve (its own net, or the cubic through its fit points) into `net`; false when it has
  // none. Made aside, so that what only samples the curve (its extents) keeps no flattening.
  bool curveNet(cad::SplineNet& net) const;
  // The flattening made last, when the spline has not changed since (else null).
  const cad::SplineFlat* currentFlat() const;
  AcGeVector3d mNormal{0, 0, 1};
  int16_t mFlags = 8;  // 8 planar
  int16_t mDegree = 3;
  double mKnotTol = 1e-10, mCtrlTol = 1e-10, mFitTol = 1e-10;
  AcGeVector3d mStartTan, mEndTan;
  std::vector<double> mKnots, mWeights;
  std::vector<AcGePoint3d> mControl, mFit;
  mutable std::shared_ptr<const cad::SplineFlat> mFlat;  // the last flattening, with its input
};
