// Dimensions of every kind and leaders. A dimension keeps its style (group 3), per-dimension
// overrides (extended data "ACAD": 1000 "DSTYLE", 1002 "{", pairs of 1070 group code and value,
// 1002 "}"), its measurement (group 42) and its anonymous block "*Dn" (lines, arrowheads, the
// text as MTEXT, definition points), which the host builds again whenever the dimension is
// created or changed. The dimension-variable accessors answer the effective value (override,
// else style); their setters write an override.
#pragma once

#include <string>
#include <vector>

#include "cad/dimvars.h"
#include "cad/entity.h"

#define CAD_DIMVAR_DIM_ACCESSORS(NAME, name, Name, code, type, def) CAD_DIMVAR_DIM_##type(name, Name)
#define CAD_DIMVAR_DIM_I16(name, Name) int16_t name() const; Acad::ErrorStatus set##Name(int16_t v);
#define CAD_DIMVAR_DIM_DBL(name, Name) double name() const; Acad::ErrorStatus set##Name(double v);
#define CAD_DIMVAR_DIM_STR(name, Name) std::string name() const; Acad::ErrorStatus set##Name(const char* v);
#define CAD_DIMVAR_DIM_BLK(name, Name) AcDbObjectId name() const; Acad::ErrorStatus set##Name(AcDbObjectId id); Acad::ErrorStatus set##Name(const char* blockName);
#define CAD_DIMVAR_DIM_STY(name, Name) AcDbObjectId name() const; Acad::ErrorStatus set##Name(AcDbObjectId id);

namespace cad {
// Effective values of dimension variables for a dimension or leader (override, else its style,
// else the default). Numbers for I16/DBL, text for STR, block or style names for BLK/STY.
struct DimValue {
  double number = 0;
  std::string text;
  AcDbObjectId id;
};
DimValue effectiveDimVar(const AcDbEntity* dimOrLeader, int code);
Acad::ErrorStatus setDimVarOverride(AcDbEntity* dimOrLeader, int code, const DimValue& v);
// Removes every "DSTYLE" override (the rest of the "ACAD" extended data stays).
Acad::ErrorStatus clearDimVarOverrides(AcDbEntity* dimOrLeader);
// Records as overrides the drawing's current dimension variables (its header) that differ from
// the entity's style, as a dimension command does; answers how many were recorded.
int recordDimVarOverrides(AcDbEntity* dimOrLeader, AcDbDatabase* db);
// Formats a measurement as the dimension shows it (DIMLFAC with its paper-space sign rule,
// DIMRND, DIMLUNIT, DIMDEC, DIMZIN, DIMDSEP, DIMPOST; angles with DIMAUNIT, DIMADEC, DIMAZIN).
std::string formatMeasurement(const AcDbEntity* dim, double value, bool angular);
// The arrow block a DIMBLK, DIMBLK1, DIMBLK2 or DIMLDRBLK value names: "" or "." none (the
// default arrowhead; `id` null), a block of the drawing, or a built-in arrow ("_DOT", "DOT",
// ...) made on first use. False for any other name.
bool arrowBlockFor(AcDbDatabase* db, const std::string& name, AcDbObjectId& id);
}  // namespace cad

class AcDbDimension : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDimension);
  CAD_FIELD_MEMBERS();
  ~AcDbDimension() override;
  AcDbObjectId dimensionStyle() const { return mStyle; }
  Acad::ErrorStatus setDimensionStyle(AcDbObjectId id);
  // The text override: "" shows the measurement, "<>" in it stands for the measurement.
  char* dimensionText() const;
  const char* dimensionTextConst() const { return mText.c_str(); }
  Acad::ErrorStatus setDimensionText(const char* text);
  AcGePoint3d textPosition() const;  // WCS
  Acad::ErrorStatus setTextPosition(const AcGePoint3d& p);
  bool isUsingDefaultTextPosition() const { return (mFlags & 128) == 0; }
  Acad::ErrorStatus useSetTextPosition();
  Acad::ErrorStatus useDefaultTextPosition();
  double textRotation() const { return mTextRotation; }
  Acad::ErrorStatus setTextRotation(double a);
  double horizontalRotation() const { return mHorizRotation; }
  Acad::ErrorStatus setHorizontalRotation(double a);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  AcDbObjectId dimBlockId() const { return mBlock; }
  Acad::ErrorStatus setDimBlockId(AcDbObjectId id);
  // The measured value (distance, radius, diameter or angle in radians), from the points.
  Acad::ErrorStatus measurement(double& value) const;
  virtual double computeMeasurement() const { return 0; }
  virtual bool isAngular() const { return false; }
  int16_t dimKind() const { return static_cast<int16_t>(mFlags & 7); }
  int16_t typeFlags() const { return mFlags; }
  // Builds the "*Dn" block again (done by the host whenever the dimension changes).
  Acad::ErrorStatus recomputeDimBlock(bool forceUpdate = true);
  CAD_DIMVARS(CAD_DIMVAR_DIM_ACCESSORS)
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& set) const override;
  // Host internals.
  AcGePoint3d defPoint() const { return mDefPoint; }
  void setDefPointRaw(const AcGePoint3d& p) { mDefPoint = p; }
  AcGePoint3d rawTextPosition() const { return mTextPos; }
  // Transforms the kind's own points.
  virtual void transformKindPoints(const AcGeMatrix3d& m) { (void)m; }
  static void measurementOut(const AcDbObject* o, cad::DxfStream& s);
  static void measurementIn(AcDbObject* o, cad::DxfStream& s, bool first);
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  void fieldsChanged() override;
 protected:
  AcDbDimension();
  AcGePoint3d mDefPoint;  // 10, WCS
  AcGePoint3d mTextPos;   // 11, OCS
  AcGePoint3d mInsert;    // 12, OCS
  int16_t mFlags = 32;
  std::string mText;
  double mTextRotation = 0, mHorizRotation = 0, mSpacing = 1;
  int16_t mAttach = 5, mSpacingStyle = 1;
  AcGeVector3d mNormal{0, 0, 1};
  AcDbObjectId mStyle, mBlock;
  bool mMeasurementInFile = true;  // group 42: written unless a file read gave none
};

class AcDbAlignedDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAlignedDimension);
  CAD_FIELD_MEMBERS();
  AcDbAlignedDimension();
  AcDbAlignedDimension(const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point, const AcGePoint3d& dimLinePoint,
                       const char* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d xLine1Point() const { return mX1; }
  AcGePoint3d xLine2Point() const { return mX2; }
  AcGePoint3d dimLinePoint() const { return mDefPoint; }
  Acad::ErrorStatus setXLine1Point(const AcGePoint3d& p);
  Acad::ErrorStatus setXLine2Point(const AcGePoint3d& p);
  Acad::ErrorStatus setDimLinePoint(const AcGePoint3d& p);
  double oblique() const { return mOblique; }
  Acad::ErrorStatus setOblique(double a);
  double computeMeasurement() const override;
  void transformKindPoints(const AcGeMatrix3d& m) override;
 protected:
  AcGePoint3d mX1, mX2;
  double mRotation = 0, mOblique = 0;
};

class AcDbRotatedDimension : public AcDbAlignedDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRotatedDimension);
  CAD_FIELD_MEMBERS();
  AcDbRotatedDimension();
  AcDbRotatedDimension(double rotation, const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                       const AcGePoint3d& dimLinePoint, const char* dimText = nullptr,
                       AcDbObjectId dimStyle = AcDbObjectId::kNull);
  double rotation() const { return mRotation; }
  Acad::ErrorStatus setRotation(double a);
  double computeMeasurement() const override;
};

namespace cad {
// Radial and diametric dimensions: the defining point (centre or far chord point), a chord point
// on the curve and a leader length; the kinds differ in their type flags and which point is which.
template <int16_t kTypeFlags>
class ChordDimension : public AcDbDimension {
 public:
  AcGePoint3d chordPoint() const { return mChord; }
  Acad::ErrorStatus setChordPoint(const AcGePoint3d& p) { mChord = p; return Acad::eOk; }
  double leaderLength() const { return mLeader; }
  Acad::ErrorStatus setLeaderLength(double l) { mLeader = l; return Acad::eOk; }
  double computeMeasurement() const override { return mDefPoint.distanceTo(mChord); }
  void transformKindPoints(const AcGeMatrix3d& m) override { mChord = m * mChord; }
  ChordDimension(const AcGePoint3d& defPoint, const AcGePoint3d& chordPoint, double leaderLength,
                 const char* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull)
      : mChord(chordPoint), mLeader(leaderLength) {
    mFlags = kTypeFlags;
    mDefPoint = defPoint;
    mText = dimText ? dimText : "";
    mStyle = dimStyle;
  }
 protected:
  ChordDimension() { mFlags = kTypeFlags; }
  // Groups 15 and 40 under the subclass marker, after the common dimension groups.
  static const FieldTable* chordFieldTable(const char* marker);
  AcGePoint3d mChord;
  double mLeader = 0;
};
}  // namespace cad

class AcDbRadialDimension : public cad::ChordDimension<36> {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRadialDimension);
  CAD_FIELD_MEMBERS();
  AcDbRadialDimension() = default;
  using ChordDimension::ChordDimension;  // (center, chordPoint, leaderLength, dimText, dimStyle)
  AcGePoint3d center() const { return mDefPoint; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& p) { mDefPoint = p; return Acad::eOk; }
};

class AcDbDiametricDimension : public cad::ChordDimension<35> {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDiametricDimension);
  CAD_FIELD_MEMBERS();
  AcDbDiametricDimension() = default;
  AcDbDiametricDimension(const AcGePoint3d& chordPoint, const AcGePoint3d& farChordPoint, double leaderLength,
                         const char* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull)
      : ChordDimension(farChordPoint, chordPoint, leaderLength, dimText, dimStyle) {}
  AcGePoint3d farChordPoint() const { return mDefPoint; }
  Acad::ErrorStatus setFarChordPoint(const AcGePoint3d& p) { mDefPoint = p; return Acad::eOk; }
};

class AcDb2LineAngularDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDb2LineAngularDimension);
  CAD_FIELD_MEMBERS();
  AcDb2LineAngularDimension();
  AcDb2LineAngularDimension(const AcGePoint3d& xLine1Start, const AcGePoint3d& xLine1End,
                            const AcGePoint3d& xLine2Start, const AcGePoint3d& xLine2End,
                            const AcGePoint3d& arcPoint, const char* dimText = nullptr,
                            AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d xLine1Start() const { return mL1s; }
  AcGePoint3d xLine1End() const { return mL1e; }
  AcGePoint3d xLine2Start() const { return mL2s; }
  AcGePoint3d xLine2End() const { return mDefPoint; }
  AcGePoint3d arcPoint() const { return mArc; }
  bool isAngular() const override { return true; }
  double computeMeasurement() const override;
  void transformKindPoints(const AcGeMatrix3d& m) override;
  // Vertex (intersection of the two lines); false when parallel.
  bool vertex(AcGePoint3d& v) const;
 private:
  AcGePoint3d mL1s, mL1e, mL2s, mArc;
};

class AcDb3PointAngularDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3PointAngularDimension);
  CAD_FIELD_MEMBERS();
  AcDb3PointAngularDimension();
  AcDb3PointAngularDimension(const AcGePoint3d& centerPoint, const AcGePoint3d& xLine1Point,
                             const AcGePoint3d& xLine2Point, const AcGePoint3d& arcPoint,
                             const char* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d centerPoint() const { return mCenter; }
  AcGePoint3d xLine1Point() const { return mX1; }
  AcGePoint3d xLine2Point() const { return mX2; }
  AcGePoint3d arcPoint() const { return mDefPoint; }
  bool isAngular() const override { return true; }
  double computeMeasurement() const override;
  void transformKindPoints(const AcGeMatrix3d& m) override;
 private:
  AcGePoint3d mX1, mX2, mCenter;
  AcGePoint3d mFifth;  // 16: a further defining point other writers give, kept as they gave it
};

class AcDbOrdinateDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbOrdinateDimension);
  CAD_FIELD_MEMBERS();
  AcDbOrdinateDimension();
  AcDbOrdinateDimension(bool useXAxis, const AcGePoint3d& definingPoint, const AcGePoint3d& leaderEndPoint,
                        const char* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  bool isUsingXAxis() const { return (mFlags & 64) != 0; }
  bool isUsingYAxis() const { return !isUsingXAxis(); }
  Acad::ErrorStatus useXAxis();
  Acad::ErrorStatus useYAxis();
  AcGePoint3d origin() const { return mDefPoint; }
  AcGePoint3d definingPoint() const { return mP13; }
  AcGePoint3d leaderEndPoint() const { return mP14; }
  double computeMeasurement() const override;
  void transformKindPoints(const AcGeMatrix3d& m) override;
 private:
  AcGePoint3d mP13, mP14;
};

class AcDbLeader : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLeader);
  CAD_FIELD_MEMBERS();
  AcDbLeader();
  Acad::ErrorStatus appendVertex(const AcGePoint3d& p);
  void removeLastVertex();
  int numVertices() const { return static_cast<int>(mVerts.size()); }
  AcGePoint3d vertexAt(int i) const;
  Acad::ErrorStatus setVertexAt(int i, const AcGePoint3d& p);
  AcDbObjectId dimensionStyle() const { return mStyle; }
  Acad::ErrorStatus setDimensionStyle(AcDbObjectId id);
  AcDbObjectId annotationObjId() const { return mAnnotation; }
  Acad::ErrorStatus attachAnnotation(AcDbObjectId id);
  Acad::ErrorStatus detachAnnotation();
  bool hasArrowHead() const { return mArrow != 0; }
  void enableArrowHead();
  void disableArrowHead();
  bool isSplined() const { return mPathType != 0; }
  AcGeVector3d normal() const { return mNormal; }
  // Overall scale (DIMSCALE override), and the arrow block (DIMLDRBLK override) by name.
  double dimscale() const;
  Acad::ErrorStatus setDimscale(double v);
  AcDbObjectId dimldrblk() const;
  Acad::ErrorStatus setDimldrblk(const char* blockName);
  Acad::ErrorStatus setDimldrblk(AcDbObjectId id);
  double dimasz() const;
  // Moves the last vertex to the annotation's attachment point (when there is one).
  Acad::ErrorStatus evaluateLeader();
  Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& set) const override;
  static void vertsOut(const AcDbObject* o, cad::DxfStream& s);
  static void vertsIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void vertsReset(AcDbObject* o);
  static void countOut(const AcDbObject* o, cad::DxfStream& s);
 private:
  AcDbObjectId mStyle;
  int16_t mArrow = 1, mPathType = 0, mAnnotationType = 3, mHookDir = 0, mHook = 0;
  double mTextHeight = 0, mTextWidth = 0;
  std::vector<AcGePoint3d> mVerts;
  int16_t mColorByLayer = 256;
  AcDbObjectId mAnnotation;
  AcGeVector3d mNormal{0, 0, 1}, mHorizontal{1, 0, 0};
  AcGeVector3d mBlockOffset, mAnnotationOffset;
};
