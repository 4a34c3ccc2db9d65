// Polylines: the lightweight polyline (LWPOLYLINE, one entity with repeated vertex groups) and the
// complex polyline (POLYLINE header owning VERTEX entities and a closing SEQEND) in its 2D, 3D,
// polygon-mesh and polyface-mesh forms. Bulge = tan(included angle / 4), positive counter-clockwise.
#pragma once

#include <vector>

#include "cad/entity.h"

namespace cad {
// A forward declaration is enough here because headerRows() only names the type inside a return
// type. Code that defines or calls headerRows() needs the complete FieldRow.
struct FieldRow;
}

class AcDbObjectIterator;

// Keeps its whole outline in one vector of 2D vertices; elevation, normal and thickness are stored
// once for the entity. The 2D points lie in the plane set by mNormal and mElevation, so a vertex
// read as AcGePoint2d is not a world position unless the normal is Z.
class AcDbPolyline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolyline);
  CAD_FIELD_MEMBERS();
  enum SegType { kLine, kArc, kCoincident, kPoint, kEmpty };
  struct Vertex {
    AcGePoint2d pt;
    // Widths and bulge belong to the segment that leaves this vertex for the next one. By the
    // tangent rule a bulge of 1 is a half circle (tan(180/4 degrees)), about 0.414 is a quarter
    // circle, 0 is a straight segment, and a negative value turns clockwise.
    double startWidth = 0, endWidth = 0, bulge = 0;
  };
  AcDbPolyline();
  explicit AcDbPolyline(unsigned int numVerts);
  unsigned int numVerts() const { return static_cast<unsigned int>(mVerts.size()); }
  // The widths default to -1, not to the 0 of Vertex, so an omitted width can be told from an
  // explicit width of zero.
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge = 0, double startWidth = -1,
                                double endWidth = -1);
  Acad::ErrorStatus removeVertexAt(unsigned int index);
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& pt) const;
  // The type of the output argument picks the coordinate system: AcGePoint2d gets the stored plane
  // coordinates, AcGePoint3d the world point.
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& pt) const;  // WCS
  Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& pt);
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
  // Ask this before getLineSegAt() or getArcSegAt(), since each of them answers only for its own
  // kind of segment.
  SegType segType(unsigned int index) const;
  // Segment index (from vertex index to the next) in WCS; eNotApplicable when it is not of that
  // type. An arc segment runs counter-clockwise about the polyline's normal from its start
  // angle, measured from the X axis of the normal's coordinate system (so a segment of negative
  // bulge starts at the segment's end vertex).
  Acad::ErrorStatus getLineSegAt(unsigned int index, AcGeLineSeg3d& seg) const;
  // For example, with normal +Z, a segment from (0,0) to (2,0) with bulge -1 runs clockwise over
  // (1,1). The arc is reported about centre (1,0) from angle 0 at (2,0) to 180 degrees at (0,0),
  // so its start point is the segment's end.
  Acad::ErrorStatus getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const;
  // mFlags packs independent switches: bit 1 is closed, bit 128 is plinegen. Assigning the whole
  // word changes both.
  bool isClosed() const override { return (mFlags & 1) != 0; }
  void setClosed(bool v);
  bool hasPlinegen() const { return (mFlags & 128) != 0; }
  double elevation() const { return mElevation; }
  void setElevation(double e);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return mNormal; }
  void setNormal(const AcGeVector3d& n);
  // Answers the stored entity-wide width without looking at the vertices, whose own widths may
  // differ.
  double constantWidth() const { return mConstWidth; }
  Acad::ErrorStatus setConstantWidth(double w);
  // A live reference to the stored vector: adding or removing vertices can invalidate iterators
  // and element pointers taken from it.
  const std::vector<Vertex>& vertices() const { return mVerts; }
  Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  // The set holds plain void pointers and deletes nothing, so the caller has to take charge of the
  // entities placed in it.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& set) const override;
  // These stream functions are static and take a plain AcDbObject, so they must cast it back to
  // this class to reach the vertices.
  static void vertsOut(const AcDbObject* o, cad::DxfStream& s);
  static void vertsIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void vertsReset(AcDbObject* o);
  static void countOut(const AcDbObject* o, cad::DxfStream& s);
 private:
  std::vector<Vertex> mVerts;
  int16_t mFlags = 0;
  double mConstWidth = 0, mElevation = 0, mThickness = 0;
  AcGeVector3d mNormal{0, 0, 1};
};

namespace AcDb {
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
// The numbers do not line up with Poly2dType: the quadratic spline is 2 there and 1 here. Never
// cast one enum to the other.
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
}  // namespace AcDb

class AcDbVertex : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbVertex);
  CAD_FIELD_MEMBERS();
  AcGePoint3d position() const { return mPosition; }  // OCS for 2D vertices, WCS otherwise
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  int16_t vertexFlags() const { return mVFlags; }
  void setVertexFlags(int16_t f);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
 protected:
  AcGePoint3d mPosition;
  int16_t mVFlags = 0;
};

class AcDb2dVertex : public AcDbVertex {
 public:
  ACRX_DECLARE_MEMBERS(AcDb2dVertex);
  CAD_FIELD_MEMBERS();
  AcDb2dVertex();
  AcDb2dVertex(const AcGePoint3d& position, double bulge = 0, double startWidth = 0, double endWidth = 0,
               double tangent = 0);
  double bulge() const { return mBulge; }
  Acad::ErrorStatus setBulge(double b);
  double startWidth() const { return mStartWidth; }
  double endWidth() const { return mEndWidth; }
  Acad::ErrorStatus setStartWidth(double w);
  Acad::ErrorStatus setEndWidth(double w);
  // Has no setter beside it, unlike the bulge and the widths; the constructor takes it as its last
  // argument.
  double tangent() const { return mTangent; }
 private:
  double mStartWidth = 0, mEndWidth = 0, mBulge = 0, mTangent = 0;
};

// Adds no data to AcDbVertex. The separate runtime class is what lets cast() and isA() tell this
// kind of vertex from the others.
class AcDb3dPolylineVertex : public AcDbVertex {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3dPolylineVertex);
  CAD_FIELD_MEMBERS();
  AcDb3dPolylineVertex();
  explicit AcDb3dPolylineVertex(const AcGePoint3d& p);
};

class AcDbPolygonMeshVertex : public AcDbVertex {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolygonMeshVertex);
  CAD_FIELD_MEMBERS();
  AcDbPolygonMeshVertex();
};

class AcDbPolyFaceMeshVertex : public AcDbVertex {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolyFaceMeshVertex);
  CAD_FIELD_MEMBERS();
  AcDbPolyFaceMeshVertex();
};

// Derives from AcDbVertex, so appendVertex() accepts it like a real vertex. Code that walks
// vertices through the base class must check the class before using a position.
class AcDbFaceRecord : public AcDbVertex {
 public:
  ACRX_DECLARE_MEMBERS(AcDbFaceRecord);
  CAD_FIELD_MEMBERS();
  AcDbFaceRecord();
  // The mask wraps the corner number into 0 to 3, so no index leaves the array: 4 reads corner 0
  // and -1 reads corner 3.
  int16_t vertexAt(int i) const { return mIndex[i & 3]; }
  void setVertexAt(int i, int16_t v);
  static void indexOut(const AcDbObject* o, cad::DxfStream& s);
  static void indexIn(AcDbObject* o, cad::DxfStream& s, bool first);
 private:
  int16_t mIndex[4] = {0, 0, 0, 0};
};

class AcDbSequenceEnd : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSequenceEnd);
  CAD_FIELD_MEMBERS();
};

// The header of a complex polyline: its vertices and SEQEND are owned sub-entities.
class AcDbComplexPolyline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbComplexPolyline);
  ~AcDbComplexPolyline() override;
  // Adds a vertex (not yet in a database) to a header that is in one; it stays open.
  Acad::ErrorStatus appendVertex(AcDbVertex* vertex);
  // Same as the other overload, but also hands back the id that the vertex receives from the
  // database.
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDbVertex* vertex);
  // The caller deletes the iterator.
  AcDbObjectIterator* vertexIterator() const;
  int numVerts() const;
  bool isClosed() const override { return (mFlags & 1) != 0; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();
  int16_t polyFlags() const { return mFlags; }
  double elevation() const { return mElevation.z; }
  Acad::ErrorStatus setElevation(double e);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double t);
  double defaultStartWidth() const { return mStartWidth; }
  double defaultEndWidth() const { return mEndWidth; }
  Acad::ErrorStatus setDefaultStartWidth(double w);
  Acad::ErrorStatus setDefaultEndWidth(double w);
  // Vertex positions in WCS with their bulges (0 for 3D forms).
  void getVertices(std::vector<AcGePoint3d>& pts, std::vector<double>* bulges = nullptr) const;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  // Positions live in the vertex entities and not in the header, so a transform has to reach both.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& set) const override;
  void subEntityIds(AcDbObjectIdArray& ids) const override;
  // Host internals.
  const std::vector<AcDbObjectId>& vertexIds() const { return mVertices; }
  // Hands out the list itself, so edits are unchecked. The caller must keep the ids in drawing
  // order and matched to the entities the header owns.
  std::vector<AcDbObjectId>& vertexIdsForWrite() { return mVertices; }
  AcDbObjectId seqendId() const { return mSeqEnd; }
  // Only stores the id; an earlier SEQEND is neither erased nor released here.
  void setSeqendId(AcDbObjectId id) { mSeqEnd = id; }
  void dropSubEntities() override;
  void ensureSeqend();
  static std::vector<cad::FieldRow> headerRows(const char* marker);
  static void subsOut(const AcDbObject* o, cad::DxfStream& s);
  static void subsIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void followOut(const AcDbObject* o, cad::DxfStream& s);
  // Holds pointers because ids are made by databases: a vertex built before its header is appended
  // has none to put in mVertices.
  std::vector<AcDbVertex*> pendingVertices;  // appended with the header
 protected:
  // Protected, so only the concrete forms below can be created.
  AcDbComplexPolyline() = default;
  AcGePoint3d mElevation;  // group 10 (0, 0, elevation)
  int16_t mFlags = 0;
  double mThickness = 0, mStartWidth = 0, mEndWidth = 0;
  // mM and mN change meaning with the derived class. Values 8 and 6 are a grid of 8 by 6 vertices
  // in AcDbPolygonMesh, but 8 vertices and 6 faces in AcDbPolyFaceMesh.
  int16_t mM = 0, mN = 0, mSmoothM = 0, mSmoothN = 0, mCurveType = 0;
  AcGeVector3d mNormal{0, 0, 1};
  std::vector<AcDbObjectId> mVertices;
  // Kept apart from mVertices, so loops over the vertices do not meet the closing entity. It is
  // null until one is set.
  AcDbObjectId mSeqEnd;
  friend struct cad::ObjectCore;
};

class AcDb2dPolyline : public AcDbComplexPolyline {
 public:
  ACRX_DECLARE_MEMBERS(AcDb2dPolyline);
  CAD_FIELD_MEMBERS();
  AcDb2dPolyline();
  // A polyline not in a database; its vertices are appended with it (appendAcDbEntity).
  AcDb2dPolyline(AcDb::Poly2dType type, const std::vector<AcGePoint3d>& vertices, double elevation = 0,
                 bool closed = false, double defStartWidth = 0, double defEndWidth = 0,
                 const std::vector<double>* bulges = nullptr);
  AcDb::Poly2dType polyType() const;
};

class AcDb3dPolyline : public AcDbComplexPolyline {
 public:
  ACRX_DECLARE_MEMBERS(AcDb3dPolyline);
  CAD_FIELD_MEMBERS();
  AcDb3dPolyline();
  AcDb3dPolyline(AcDb::Poly3dType type, const std::vector<AcGePoint3d>& vertices, bool closed = false);
};

class AcDbPolygonMesh : public AcDbComplexPolyline {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolygonMesh);
  CAD_FIELD_MEMBERS();
  AcDbPolygonMesh();
  // A method despite its member-like name; it reads the inherited mM.
  int16_t mSize() const { return mM; }
  int16_t nSize() const { return mN; }
};

class AcDbPolyFaceMesh : public AcDbComplexPolyline {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPolyFaceMesh);
  CAD_FIELD_MEMBERS();
  AcDbPolyFaceMesh();
  // Reads the count stored in the header, whereas the inherited numVerts() is a separate query.
  // Being int16_t, the stored count cannot exceed 32767.
  int16_t numVertices() const { return mM; }
  int16_t numFaces() const { return mN; }
};

// Walks owned sub-entities (vertices, attributes), skipping erased ones.
class AcDbObjectIterator {
 public:
  // Takes the ids by value, so the walk runs over a snapshot: vertices appended to the owner later
  // are not visited.
  explicit AcDbObjectIterator(std::vector<AcDbObjectId> ids);
  bool done() const;
  // To walk in reverse, pair start(true) with step(true).
  void step(bool backwards = false, bool skipErased = true);
  void start(bool atEnd = false);
  AcDbObjectId objectId() const;
  AcDbEntity* entity();  // opened for read; close it
  void setPosition(AcDbObjectId id);
 private:
  // The direction matters: with B erased in A, B, C, stepping back from C lands on B and must go
  // on to A. Skipping forwards would return to C and the walk would never end.
  void skip(bool backwards);
  std::vector<AcDbObjectId> mIds;
  // Signed, so a backwards walk can stand at -1, before the first id.
  int mPos = 0;
};
