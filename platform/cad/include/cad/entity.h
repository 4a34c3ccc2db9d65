// AcDbEntity: what every graphical object has (layer, linetype, colour, linetype scale,
// lineweight, visibility, its space), extents, transformation, explode; AcDbCurve; AcCmColor.
#pragma once

#include <vector>

#include "cad/dbobject.h"

class AcCmColor {
 public:
  AcCmColor() = default;
  Acad::ErrorStatus setColorIndex(short index) { mIndex = index; return Acad::eOk; }
  short colorIndex() const { return mIndex; }
  bool isByLayer() const { return mIndex == 256; }
  bool isByBlock() const { return mIndex == 0; }
  Acad::ErrorStatus setByLayer() { mIndex = 256; return Acad::eOk; }
  Acad::ErrorStatus setByBlock() { mIndex = 0; return Acad::eOk; }
  bool operator==(const AcCmColor& c) const { return mIndex == c.mIndex; }
 private:
  short mIndex = 256;
};

using AcGePoint3dArray = AcArray<AcGePoint3d>;

namespace Adesk {
typedef intptr_t GsMarker;
}  // namespace Adesk

namespace AcDb {
// Object snap modes of getOsnapPoints.
enum OsnapMode {
  kOsModeEnd = 1, kOsModeMid = 2, kOsModeCen = 3, kOsModeNode = 4, kOsModeQuad = 5, kOsModeIntersec = 6,
  kOsModeIns = 7, kOsModePerp = 8, kOsModeTan = 9, kOsModeNear = 10
};
// Which operands of intersectWith are extended: lines to infinity, arcs to whole circles and
// ellipses, splines along their end tangents, polylines at their first and last segment.
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };
}  // namespace AcDb

class AcDbEntity : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbEntity);
  CAD_FIELD_MEMBERS();
  AcDbEntity();
  ~AcDbEntity() override;

  AcDbObjectId blockId() const { return ownerId(); }
  AcDbObjectId layerId() const { return mLayer; }
  char* layer() const;  // malloc'ed name; free with acutDelString
  Acad::ErrorStatus setLayer(const char* name, bool doSubents = true);
  Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true);
  AcDbObjectId linetypeId() const { return mLinetype; }
  char* linetype() const;
  Acad::ErrorStatus setLinetype(const char* name, bool doSubents = true);
  Acad::ErrorStatus setLinetype(AcDbObjectId id, bool doSubents = true);
  AcCmColor color() const;
  Acad::ErrorStatus setColor(const AcCmColor& c, bool doSubents = true);
  short colorIndex() const { return mColor; }
  Acad::ErrorStatus setColorIndex(short index, bool doSubents = true);
  double linetypeScale() const { return mLtScale; }
  Acad::ErrorStatus setLinetypeScale(double s, bool doSubents = true);
  AcDb::LineWeight lineWeight() const { return static_cast<AcDb::LineWeight>(mLineWeight); }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight w, bool doSubents = true);
  AcDb::Visibility visibility() const { return mInvisible ? AcDb::kInvisible : AcDb::kVisible; }
  Acad::ErrorStatus setVisibility(AcDb::Visibility v, bool doSubents = true);
  bool isPaperSpace() const;  // owned by a paper-space block record

  // Current layer, linetype, colour, linetype scale and lineweight of the database (the working
  // database when null).
  void setDatabaseDefaults(AcDbDatabase* db = nullptr);
  // Layer, colour, linetype, linetype scale, lineweight and visibility of another entity.
  Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, bool doSubents = true);

  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& ent) const;
  // New entities, not in a database, that together show this one (the caller owns them).
  virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
  // Snap points of a mode, appended: lines, rays, construction lines, circles, arcs, ellipses,
  // splines and polylines (per segment) answer end, mid, centre, quadrant, perpendicular and
  // tangent (from lastPoint) and nearest (to pickPoint, in space). eNotApplicable for other
  // entities and modes; the marker and the view transform are not used.
  virtual Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker gsSelectionMark,
                                           const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                           const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints) const;
  // Intersection points with another curve (with itself: its own crossings), appended.
  // Parallel and coincident pieces give no point; curves of zero length are skipped.
  virtual Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                          Adesk::GsMarker thisGsMarker = 0, Adesk::GsMarker otherGsMarker = 0) const;
  // The lines that show an entity of a class the host does not draw itself (polylines in the
  // entity's coordinates; one point is a dot); picks test against them. False: the host tests
  // the box of its extents.
  virtual bool drawnLines(std::vector<std::vector<AcGePoint3d>>& lines) const {
    (void)lines;
    return false;
  }
  Acad::ErrorStatus highlight() const { return Acad::eOk; }
  Acad::ErrorStatus unhighlight() const { return Acad::eOk; }
  Acad::ErrorStatus draw() { return Acad::eOk; }
  // Host internals: a copy of this entity's fields in a new object (not in a database).
  AcDbEntity* copyEntity() const;
  // Host internals: the sub-entities this entity owns (attributes, vertices, the end marker).
  virtual void subEntityIds(AcDbObjectIdArray& ids) const { (void)ids; }
  // Host internals: forgets the sub-entities (a copy that is not in a database).
  virtual void dropSubEntities() {}
  // Host internals: group 67 as given in a list (the owner decides once in a database).
  int16_t spaceFlag() const { return mSpace; }
  void setSpaceFlag(int16_t v) { mSpace = v; }

 protected:
  AcDbObjectId mLayer;
  AcDbObjectId mLinetype;
  int16_t mColor = 256;
  double mLtScale = 1.0;
  int16_t mLineWeight = -1;
  bool mInvisible = false;
  int16_t mSpace = 0;  // group 67 as read; the owner decides
  friend struct cad::ObjectCore;
};

// Opens an entity by id; eNotThatKindOfClass when the object is not an entity.
inline Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode,
                                            bool openErased = false) {
  return acdbOpenObject(ent, id, mode, openErased);
}

class AcDbCurve : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbCurve);
  virtual bool isClosed() const { return false; }
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const { (void)p; return Acad::eNotApplicable; }
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const { (void)p; return Acad::eNotApplicable; }
};
