// Filled and surface entities and records: SOLID (2D), TRACE, 3DFACE, SHAPE, VIEWPORT, the
// modeler records REGION / 3DSOLID / BODY (their geometry kept as the text lines of the drawing
// file), and the generic entity that keeps an entity of an unknown type with its groups.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cad/entity.h"

class AcDbCurve;
namespace cad::modeler {
struct Shape;
struct Solid;
}

class AcDbTrace : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbTrace);
  CAD_FIELD_MEMBERS();
  AcDbTrace();
  AcDbTrace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
  Acad::ErrorStatus getPointAt(int i, AcGePoint3d& p) const;  // WCS
  Acad::ErrorStatus setPointAt(int i, const AcGePoint3d& p);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double t);
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  static void cornersOut(const AcDbObject* o, cad::DxfStream& s);
  static void cornersIn(AcDbObject* o, cad::DxfStream& s, bool first);
 protected:
  AcGePoint3d mPt[4];  // OCS
  double mThickness = 0;
  AcGeVector3d mNormal{0, 0, 1};
};

// A SOLID with three points has its fourth point equal to the third.
class AcDbSolid : public AcDbTrace {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSolid);
  CAD_FIELD_MEMBERS();
  AcDbSolid();
  AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2);
  AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
};

class AcDbFace : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbFace);
  CAD_FIELD_MEMBERS();
  AcDbFace();
  AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
           bool e0 = true, bool e1 = true, bool e2 = true, bool e3 = true);
  Acad::ErrorStatus getVertexAt(int i, AcGePoint3d& p) const;
  Acad::ErrorStatus setVertexAt(int i, const AcGePoint3d& p);
  bool isEdgeVisibleAt(int i) const { return ((mInvisible >> (i & 3)) & 1) == 0; }
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  static void cornersOut(const AcDbObject* o, cad::DxfStream& s);
  static void cornersIn(AcDbObject* o, cad::DxfStream& s, bool first);
 private:
  AcGePoint3d mPt[4];
  int16_t mInvisible = 0;
};

class AcDbShape : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbShape);
  CAD_FIELD_MEMBERS();
  AcGePoint3d position() const;
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  double size() const { return mSize; }
  Acad::ErrorStatus setSize(double s);
  const char* name() const { return mName.c_str(); }
  Acad::ErrorStatus setName(const char* n);
  double rotation() const { return mRotation; }
  Acad::ErrorStatus setRotation(double a);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double t);
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
 private:
  AcGePoint3d mPosition;  // OCS
  double mSize = 1, mRotation = 0, mWidth = 1, mOblique = 0, mThickness = 0;
  std::string mName;
  AcGeVector3d mNormal{0, 0, 1};
};

// The modeler record shared by regions, solids and bodies: its geometry is kept as the data lines
// of the drawing file. Regions and solids made by this host write their own record there (read
// back whole); records of other programs are kept as read.
class AcDbModelerGeometry : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbModelerGeometry);
  CAD_FIELD_MEMBERS();
  const std::vector<std::string>& dataLines() const { return mLines; }
  void setDataLines(std::vector<std::string> lines);
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  static void linesOut(const AcDbObject* o, cad::DxfStream& s);
  static void linesIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void linesReset(AcDbObject* o);
 protected:
  int16_t mVersion = 1;
  std::vector<std::string> mLines;
  uint64_t mGeneration = 0;  // counts the changes of the lines
};

namespace AcDb {
enum BoolOperType { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };
}

// A plane region: loops of lines, circular and elliptical arcs (splines flattened to their
// chord tolerance). Booleans work on outlines flattened to chords within 1e-5 of the shapes'
// size; the result keeps those chords.
class AcDbRegion : public AcDbModelerGeometry {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRegion);
  CAD_FIELD_MEMBERS();
  AcDbRegion();
  ~AcDbRegion() override;
  // Regions from closed curves (lines, arcs, circles, ellipses, splines, polylines with bulges),
  // one per closed loop. The caller owns the new regions.
  static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curves, AcDbVoidPtrArray& regions);
  bool isNull() const;
  Acad::ErrorStatus getArea(double& area) const;
  Acad::ErrorStatus getPerimeter(double& perimeter) const;
  Acad::ErrorStatus getPlane(AcGePlane& plane) const;
  // Area properties in the frame (origin, xAxis, yAxis) of the region's plane: moments of inertia
  // about the frame's x and y axes (∫y² dA, ∫x² dA), product ∫xy dA, principal moments and axes
  // about the centroid, radii of gyration, and the extents in the frame.
  Acad::ErrorStatus getAreaProp(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                                double& perimeter, double& area, AcGePoint2d& centroid, double momInertia[2],
                                double& prodInertia, double prinMoments[2], AcGeVector2d prinAxes[2],
                                double radiiGyration[2], AcGePoint2d& extentsLow, AcGePoint2d& extentsHigh) const;
  // this := this op other; the other region is emptied. On failure both stay as they were.
  Acad::ErrorStatus booleanOper(AcDb::BoolOperType op, AcDbRegion* other);
  // Its loops as WCS polygons (curves by `perTurn` chords a full turn).
  std::vector<std::vector<AcGePoint3d>> outlines(int perTurn = 64) const;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& set) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  // Host internals: the region's shape, read from its lines.
  const cad::modeler::Shape& shape() const;
  void setShape(const cad::modeler::Shape& s);
 private:
  mutable std::shared_ptr<cad::modeler::Shape> mShape;
  mutable uint64_t mShapeGeneration = ~0ull;
};

// A 3D solid kept as the record of how it was made: a primitive centred at the origin, an
// extrusion, revolution or sweep of a region, or a Boolean of two solids (kept as its operands,
// with no mass properties and no faces).
class AcDb3dSolid : public AcDbModelerGeometry {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3dSolid);
  CAD_FIELD_MEMBERS();
  AcDb3dSolid();
  ~AcDb3dSolid() override;
  bool isNull() const;
  Acad::ErrorStatus createBox(double xLen, double yLen, double zLen);
  Acad::ErrorStatus createFrustum(double height, double xRadius, double yRadius, double topXRadius);
  Acad::ErrorStatus createTorus(double majorRadius, double minorRadius);
  Acad::ErrorStatus createWedge(double xLen, double yLen, double zLen);
  Acad::ErrorStatus createSphere(double radius);
  // From a region: by height along its normal with a taper angle (positive tapers inwards), along
  // a path curve (line, arc, circle, ellipse, spline, polyline), or about an axis in its plane that
  // does not cut it.
  Acad::ErrorStatus extrude(const AcDbRegion* region, double height, double taperAngle = 0);
  Acad::ErrorStatus extrudeAlongPath(const AcDbRegion* region, const AcDbEntity* path);
  Acad::ErrorStatus revolve(const AcDbRegion* region, const AcGePoint3d& axisPoint, const AcGeVector3d& axisDir,
                            double angle);
  // this := this op other, kept as a record of both; the other solid is emptied.
  Acad::ErrorStatus booleanOper(AcDb::BoolOperType op, AcDb3dSolid* other);
  // Density 1: moments of inertia about the world axes, products (xy, yz, zx), principal moments
  // (ascending) and axes about the centroid, radii of gyration, extents.
  Acad::ErrorStatus getMassProp(double& volume, AcGePoint3d& centroid, double momInertia[3], double prodInertia[3],
                                double prinMoments[3], AcGeVector3d prinAxes[3], double radiiGyration[3],
                                AcDbExtents& extents) const;
  // Its planar faces as regions.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& set) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  // Host internals: the solid's record, read from its lines.
  const cad::modeler::Solid& record() const;
  void setRecord(const cad::modeler::Solid& s);
 private:
  mutable std::shared_ptr<cad::modeler::Solid> mSolid;
  mutable uint64_t mSolidGeneration = ~0ull;
};

class AcDbBody : public AcDbModelerGeometry {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBody);
  CAD_FIELD_MEMBERS();
};

class AcDbViewport : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewport);
  CAD_FIELD_MEMBERS();
  AcGePoint3d centerPoint() const { return mCenter; }
  Acad::ErrorStatus setCenterPoint(const AcGePoint3d& p);
  double width() const { return mWidth; }
  double height() const { return mHeight; }
  Acad::ErrorStatus setWidth(double w);
  Acad::ErrorStatus setHeight(double h);
  AcGePoint2d viewCenter() const { return mViewCenter; }
  Acad::ErrorStatus setViewCenter(const AcGePoint2d& p);
  double viewHeight() const { return mViewHeight; }
  Acad::ErrorStatus setViewHeight(double h);
  AcGeVector3d viewDirection() const { return mViewDir; }
  Acad::ErrorStatus setViewDirection(const AcGeVector3d& v);
  AcGePoint3d viewTarget() const { return mTarget; }
  Acad::ErrorStatus setViewTarget(const AcGePoint3d& p);
  double twistAngle() const { return mTwist; }
  Acad::ErrorStatus setTwistAngle(double a);
  int16_t number() const { return mId; }
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  static void frozenOut(const AcDbObject* o, cad::DxfStream& s);
  static void frozenIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void frozenReset(AcDbObject* o);
 private:
  AcGePoint3d mCenter;
  double mWidth = 0, mHeight = 0;
  int16_t mStatus = 1, mId = 2;
  AcGePoint2d mViewCenter, mSnapBase, mSnap{0.5, 0.5}, mGrid{0.5, 0.5};
  AcGeVector3d mViewDir{0, 0, 1};
  AcGePoint3d mTarget;
  double mLens = 50, mFront = 0, mBack = 0, mViewHeight = 1, mSnapAngle = 0, mTwist = 0;
  int16_t mCircleZoom = 1000;
  std::vector<AcDbObjectId> mFrozen;
  int32_t mFlags = 32864;
  AcDbObjectId mClip;
  std::string mSheet;
  int16_t mRender = 0, mUcsPerViewport = 0, mUcsIcon = 0;
  AcGePoint3d mUcsOrigin;
  AcGeVector3d mUcsX{1, 0, 0}, mUcsY{0, 1, 0};
  int16_t mOrtho = 0;
  double mElevation = 0;
};

// An entity of a type the host does not know: common entity data as usual, the rest kept.
class AcDbGenericEntity : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbGenericEntity);
  CAD_FIELD_MEMBERS();
  AcDbGenericEntity();
  ~AcDbGenericEntity() override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  const char* dxfName() const;
  void setDxfName(const char* name);
  struct Groups;
  Groups& groups() const { return *mGroups; }
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
 private:
  Groups* mGroups;
};
