// Block references (INSERT, with owned ATTRIB sub-entities and a closing SEQEND) and the BLOCK and
// ENDBLK entities that begin and end a block definition.
//
// blockTransform() maps block-definition coordinates to world coordinates WITHOUT the block's base
// point: P + R.S.p (P position, R rotation about the normal, S the scale factors). Callers that
// need the base point compose it with a translation by -origin (the definition's base point).
#pragma once

#include <vector>

#include "cad/entity.h"

class AcDbAttribute;
class AcDbObjectIterator;

class AcDbBlockReference : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockReference);
  CAD_FIELD_MEMBERS();
  AcDbBlockReference();
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
  ~AcDbBlockReference() override;
  AcDbObjectId blockTableRecord() const { return mBlock; }
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
  AcGePoint3d position() const;  // WCS
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  double rotation() const { return mRotation; }
  Acad::ErrorStatus setRotation(double a);
  AcGeScale3d scaleFactors() const { return AcGeScale3d(mSx, mSy, mSz); }
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& s);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  AcGeMatrix3d blockTransform() const;
  // The columns and rows of a multiple insert (MINSERT) as the file holds them; 1 and 1 plainly.
  int columns() const { return mColumns; }
  int rows() const { return mRows; }
  // The copies a multiple insert draws (columns by rows, each at least 1): 1 plainly.
  long copyCount() const;
  // The transform of copy k (row by row, 0 the reference itself): blockTransform() moved by the
  // column and row spacing along the reference's rotated axes (spacing is not scaled).
  AcGeMatrix3d copyTransform(long k) const;
  // The attributes (skipping erased ones); the caller deletes the iterator.
  AcDbObjectIterator* attributeIterator() const;
  // Adds an attribute (not yet in a database) to a reference that is in one; it stays open.
  Acad::ErrorStatus appendAttribute(AcDbAttribute* attr);
  Acad::ErrorStatus appendAttribute(AcDbObjectId& id, AcDbAttribute* attr);
  Acad::ErrorStatus openAttribute(AcDbAttribute*& attr, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  // The definition's entities placed by the reference, once for each copy of a multiple insert
  // (as the host explodes: attribute definitions come out as they are, the reference's
  // attributes are dropped; circles and arcs under non-uniform scaling become ellipses).
  Acad::ErrorStatus explode(AcDbVoidPtrArray& set) const override;
  void subEntityIds(AcDbObjectIdArray& ids) const override;
  // Host internals.
  const std::vector<AcDbObjectId>& attributeIds() const { return mAttributes; }
  std::vector<AcDbObjectId>& attributeIdsForWrite() { return mAttributes; }
  AcDbObjectId seqendId() const { return mSeqEnd; }
  void setSeqendId(AcDbObjectId id) { mSeqEnd = id; }
  void dropSubEntities() override;
  void ensureSeqend();
  static void followOut(const AcDbObject* o, cad::DxfStream& s);
  static void subsOut(const AcDbObject* o, cad::DxfStream& s);
  static void subsIn(AcDbObject* o, cad::DxfStream& s, bool first);
  std::vector<AcDbAttribute*> pendingAttributes;  // appended with the reference
 private:
  AcDbObjectId mBlock;
  AcGePoint3d mPosition;  // OCS
  double mSx = 1, mSy = 1, mSz = 1;
  double mRotation = 0;
  AcGeVector3d mNormal{0, 0, 1};
  int16_t mColumns = 1, mRows = 1;
  double mColumnSpacing = 0, mRowSpacing = 0;
  std::vector<AcDbObjectId> mAttributes;
  AcDbObjectId mSeqEnd;
};

// The BLOCK entity of a definition: its list shows the record's name, flags and base point.
class AcDbBlockBegin : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockBegin);
  CAD_FIELD_MEMBERS();
  static void recordOut(const AcDbObject* o, cad::DxfStream& s);
  static void recordIn(AcDbObject* o, cad::DxfStream& s, bool first);
};

class AcDbBlockEnd : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockEnd);
  CAD_FIELD_MEMBERS();
};
