// Hatches: boundary loops (polyline loops with bulges, or edges: lines, arcs, ellipse arcs and
// splines kept as read), the pattern (predefined, user-defined or custom, with its definition
// lines), seed points. Coordinates of loops are in the hatch's own plane (OCS of the normal).
#pragma once

#include <string>
#include <vector>

#include "cad/entity.h"

class AcDbHatch : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbHatch);
  CAD_FIELD_MEMBERS();
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  enum HatchLoopType { kDefault = 0, kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 16 };
  enum EdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };
  struct Edge {
    int16_t type = kLine;
    AcGePoint2d a, b;                 // line ends; arc/ellipse centre (a), ellipse major end (b)
    double radius = 0, start = 0, end = 0;  // arc: radius and angles; ellipse: ratio in radius
    bool ccw = true;
    // spline edges
    int32_t degree = 3;
    bool rational = false, periodic = false;
    std::vector<double> knots, weights;
    std::vector<AcGePoint2d> control, fit;
    AcGeVector2d startTangent, endTangent;
    bool hasTangents = false;
  };
  struct Loop {
    int32_t flags = kExternal;
    bool polyline = false;
    bool closed = true;
    bool hasBulge = false;
    std::vector<AcGePoint2d> points;  // polyline loops
    std::vector<double> bulges;
    std::vector<Edge> edges;          // edge loops
    std::vector<AcDbObjectId> boundary;
  };
  struct PatternLine {
    double angle = 0;
    AcGePoint2d base;
    AcGeVector2d offset;
    std::vector<double> dashes;
  };
  AcDbHatch();
  ~AcDbHatch() override;
  double elevation() const { return mElevation.z; }
  Acad::ErrorStatus setElevation(double e);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  bool associative() const { return mAssociative; }
  Acad::ErrorStatus setAssociative(bool v);
  HatchStyle hatchStyle() const { return static_cast<HatchStyle>(mStyle); }
  Acad::ErrorStatus setHatchStyle(HatchStyle s);
  HatchPatternType patternType() const { return static_cast<HatchPatternType>(mPatternType); }
  const char* patternName() const { return mPattern.c_str(); }
  // A user-defined pattern: lines at the angle, `space` apart (crossed with double).
  Acad::ErrorStatus setPattern(HatchPatternType type, const char* name);
  double patternAngle() const { return mAngle; }
  Acad::ErrorStatus setPatternAngle(double a);
  double patternSpace() const { return mSpace; }
  Acad::ErrorStatus setPatternSpace(double s);
  double patternScale() const { return mScale; }
  Acad::ErrorStatus setPatternScale(double s);
  bool patternDouble() const { return mDouble; }
  Acad::ErrorStatus setPatternDouble(bool v);
  bool isSolidFill() const { return mSolid; }
  int numLoops() const { return static_cast<int>(mLoops.size()); }
  // A loop from boundary entities (lines, arcs, circles, ellipses, polylines) given by id.
  Acad::ErrorStatus appendLoop(int32_t loopType, const AcDbObjectIdArray& ids);
  Acad::ErrorStatus appendLoop(const Loop& loop);
  const Loop& loopAt(int i) const { return mLoops.at(i); }
  Acad::ErrorStatus removeLoopAt(int i);
  // Builds the pattern definition lines of a user-defined pattern (predefined patterns keep the
  // lines read from the drawing file).
  Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
  const std::vector<PatternLine>& patternLines() const { return mLines; }
  // The definition lines of a predefined or custom pattern, placed (scaled and turned) already.
  Acad::ErrorStatus setPatternLines(const std::vector<PatternLine>& lines);
  // The pattern lines clipped to the loops (even-odd), in WCS.
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> hatchSegments() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& set) const override;
  static void loopsOut(const AcDbObject* o, cad::DxfStream& s);
  static void loopsIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void loopsReset(AcDbObject* o);
  static void patternOut(const AcDbObject* o, cad::DxfStream& s);
  static void patternIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void patternReset(AcDbObject* o);
  static void seedsOut(const AcDbObject* o, cad::DxfStream& s);
  static void seedsIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void seedsReset(AcDbObject* o);
 private:
  void clearLoops();
  AcGePoint3d mElevation;
  AcGeVector3d mNormal{0, 0, 1};
  std::string mPattern = "SOLID";
  bool mSolid = true, mAssociative = false, mDouble = false;
  int16_t mStyle = 0, mPatternType = 1;
  double mAngle = 0, mScale = 1, mSpace = 1, mPixel = 0;
  std::vector<Loop> mLoops;
  std::vector<PatternLine> mLines;
  std::vector<AcGePoint2d> mSeeds;
};
