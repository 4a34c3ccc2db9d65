// Symbol tables (blocks, layers, linetypes, text styles, dimension styles, registered
// applications, UCSs, views, viewports) and their records. Names compare without case; records
// keep the order they were added in (the block table lists model and paper space first).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "cad/dimvars.h"
#include "cad/entity.h"

namespace cad {
struct DxfValue;
}
class AcDbSymbolTableRecord;
class AcDbSymbolTableIterator;
class AcDbBlockTableRecordIterator;
class AcDbBlockBegin;
class AcDbBlockEnd;

class AcDbSymbolTable : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSymbolTable);
  CAD_FIELD_MEMBERS();
  // Record by name (erased records only with getErasedRecord).
  Acad::ErrorStatus getAt(const char* name, AcDbObjectId& id, bool getErasedRecord = false) const;
  Acad::ErrorStatus getAt(const char* name, AcDbSymbolTableRecord*& rec, AcDb::OpenMode mode,
                          bool openErasedRec = false) const;
  bool has(const char* name) const;
  bool has(AcDbObjectId id) const;
  // Adds a new record (the table must be open for write). A name that exists is refused with
  // eDuplicateRecordName; a record without a name with eInvalidSymbolTableName.
  Acad::ErrorStatus add(AcDbSymbolTableRecord* rec);
  Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* rec);
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& it, bool atBeginning = true, bool skipDeleted = true) const;
  // Host internals.
  const std::vector<AcDbObjectId>& recordIds() const { return mRecords; }
  void hostStateOut(AcDbDwgFiler* filer) const override;
  void hostStateIn(AcDbDwgFiler* filer) override;
  virtual const char* tableName() const;   // "LAYER"
  virtual AcRxClass* recordClass() const;
  void appendRecordId(AcDbObjectId id);
  void removeRecordId(AcDbObjectId id);
  // Puts these records first, in this order, the others after them as they were.
  void moveRecordsFirst(const std::vector<AcDbObjectId>& first);
 protected:
  std::vector<AcDbObjectId> mRecords;
 private:
  // Positions in mRecords by upper-case name (erased records too), made again when a record of
  // any table was renamed or the list changed other than by appending.
  const std::unordered_multimap<std::string, uint32_t>& nameIndex() const;
  mutable std::unordered_multimap<std::string, uint32_t> mByName;
  mutable uint64_t mIndexEpoch = 0;  // 0: not made
};

namespace cad {
bool cancelPoint();  // cad/terminal.h

// Walks a copy of a list of ids (table records, a block's entities) forward or back, skipping
// erased ones when asked, and opens the current one as a T. A loop stopped at the cancel point
// ends the walk.
template <class T>
class IdIterator {
 public:
  IdIterator(std::vector<AcDbObjectId> ids, bool skipDeleted) : mIds(std::move(ids)), mSkip(skipDeleted) {}
  void start(bool atBeginning = true, bool skipDeleted = true) {
    mSkip = skipDeleted;
    mPos = atBeginning ? 0 : static_cast<int>(mIds.size()) - 1;
    skip(atBeginning);
  }
  bool done() const { return mPos < 0 || mPos >= static_cast<int>(mIds.size()); }
  void step(bool forward = true, bool skipDeleted = true) {
    mSkip = skipDeleted;
    mPos += forward ? 1 : -1;
    if (cancelPoint()) mPos = static_cast<int>(mIds.size());  // stopped: done
    skip(forward);
  }
  Acad::ErrorStatus seek(AcDbObjectId id) {
    for (size_t k = 0; k < mIds.size(); ++k)
      if (mIds[k] == id) {
        mPos = static_cast<int>(k);
        return Acad::eOk;
      }
    return Acad::eKeyNotFound;
  }

 protected:
  Acad::ErrorStatus currentId(AcDbObjectId& id) const {
    if (done()) return Acad::eInvalidIndex;
    id = mIds[mPos];
    return Acad::eOk;
  }
  Acad::ErrorStatus openCurrent(T*& obj, AcDb::OpenMode mode, bool openErased) const {
    obj = nullptr;
    if (done()) return Acad::eInvalidIndex;
    return acdbOpenObject(obj, mIds[mPos], mode, openErased);
  }

 private:
  void skip(bool forward) {
    if (!mSkip) return;
    while (!done() && mIds[mPos].isErased()) mPos += forward ? 1 : -1;
  }
  std::vector<AcDbObjectId> mIds;
  int mPos = 0;
  bool mSkip = true;
};
}  // namespace cad

class AcDbSymbolTableIterator : public cad::IdIterator<AcDbSymbolTableRecord> {
 public:
  using IdIterator::IdIterator;
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const { return currentId(id); }
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& rec, AcDb::OpenMode mode, bool openErased = false) const {
    return openCurrent(rec, mode, openErased);
  }
};

class AcDbSymbolTableRecord : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord);
  CAD_FIELD_MEMBERS();
  Acad::ErrorStatus getName(char*& name) const;  // malloc'ed
  Acad::ErrorStatus getName(std::string& name) const;
  const char* name() const { return mName.c_str(); }
  // Renames; refused when another record of the table has the name.
  Acad::ErrorStatus setName(const char* name);
  bool isDependent() const { return (mFlags & 16) != 0; }
  bool isResolved() const { return (mFlags & 32) != 0; }
  int16_t flags() const { return mFlags; }
  // Host internals: the name row of every record kind (renames reach the tables' name index).
  static void nameSet(AcDbObject* o, const cad::DxfValue& v);
 protected:
  std::string mName;
  int16_t mFlags = 0;
};

// --- block table ---------------------------------------------------------------------------
class AcDbBlockTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockTable);
  const char* tableName() const override { return "BLOCK_RECORD"; }
  AcRxClass* recordClass() const override;
};

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord);
  CAD_FIELD_MEMBERS();
  AcDbBlockTableRecord();
  ~AcDbBlockTableRecord() override;
  // Adds the entity to the database and to this block; the entity stays open for write.
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* ent);
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* ent);
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& it, bool atBeginning = true, bool skipDeleted = true) const;
  // The block references of this block in its database (not erased, including those inside
  // other blocks).
  Acad::ErrorStatus getBlockReferenceIds(AcDbObjectIdArray& ids, bool directOnly = true, bool forceValidity = false) const;
  AcGePoint3d origin() const { return mOrigin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& p);
  bool hasAttributeDefinitions() const;
  bool isAnonymous() const { return (mBlockFlags & 1) != 0; }
  bool isFromExternalReference() const { return (mBlockFlags & 4) != 0; }
  bool isFromOverlayReference() const { return (mBlockFlags & 8) != 0; }
  bool isLayout() const;  // *Model_Space, *Paper_Space...
  const char* pathName() const { return mPath.c_str(); }
  Acad::ErrorStatus setPathName(const char* path);
  const char* comments() const { return mComments.c_str(); }
  Acad::ErrorStatus setComments(const char* text);
  int16_t blockFlags() const { return mBlockFlags; }
  // Host internals.
  const std::vector<AcDbObjectId>& entityIds() const { return mEntities; }
  std::vector<AcDbObjectId>& entityIdsForWrite() {
    mLiveKnown = false;
    return mEntities;
  }
  // The entities not erased, in the list's order: kept up to date by appends and erases (an erase
  // costs the same however many came before it; those erased leave the list in one pass when it
  // is next asked for), made again from the whole list after any other change (undo, a read, a
  // copy).
  const std::vector<AcDbObjectId>& liveEntityIds() const;
  void appendEntityId(AcDbObjectId id);
  void noteEntityErased(AcDbObjectId id, bool erased);
  AcDbObjectId blockBeginId() const { return mBegin; }
  AcDbObjectId blockEndId() const { return mEnd; }
  AcDbObjectId& blockBeginIdRef() { return mBegin; }
  AcDbObjectId& blockEndIdRef() { return mEnd; }
  AcDbObjectId layoutId() const { return mLayout; }
  void setLayoutId(AcDbObjectId id) { mLayout = id; }
  void setBlockFlags(int16_t f) { mBlockFlags = f; }
  void hostStateOut(AcDbDwgFiler* filer) const override;
  void hostStateIn(AcDbDwgFiler* filer) override;
  // Makes the BLOCK and ENDBLK entities of a record added to a database.
  void ensureBeginEnd();
 private:
  friend struct cad::ObjectCore;
  std::vector<AcDbObjectId> mEntities;
  mutable std::vector<AcDbObjectId> mLive;
  mutable uint64_t mLiveEpoch = 0;
  mutable bool mLiveKnown = false;
  mutable bool mLiveErased = false;  // mLive may still hold entities erased since it was made
  AcDbObjectId mBegin, mEnd, mLayout;
  AcGePoint3d mOrigin;
  int16_t mBlockFlags = 0;  // 1 anonymous, 2 has attributes, 4 xref, 8 overlay, 16 dependent
  std::string mPath, mComments;
 public:
};

class AcDbBlockTableRecordIterator : public cad::IdIterator<AcDbEntity> {
 public:
  using IdIterator::IdIterator;
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const { return currentId(id); }
  Acad::ErrorStatus getEntity(AcDbEntity*& ent, AcDb::OpenMode mode, bool openErased = false) const {
    return openCurrent(ent, mode, openErased);
  }
};

// The host's one rule for the names of table records that a drawing can keep: 1 to 255
// characters, no control character and none of < > / \ " : ; ? * , = ` (nor | with pipeTest
// non-zero; "|" joins an external reference's name to its own record names). RTNORM when the name
// is valid, RTERROR otherwise. Layers made or renamed by -LAYER, entmake, entmod, the API and
// entities' group 8 are refused unless their name passes (with pipeTest 1 unless the layer is
// marked as an external reference's, flag 16); the DXF reader repairs by the same rule.
int acdbSNValid(const char* name, int pipeTest);

// --- layers, linetypes, styles, applications -----------------------------------------------
class AcDbLayerTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLayerTable);
  const char* tableName() const override { return "LAYER"; }
  AcRxClass* recordClass() const override;
};

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord);
  CAD_FIELD_MEMBERS();
  AcDbLayerTableRecord();
  bool isFrozen() const { return (mFlags & 1) != 0; }
  Acad::ErrorStatus setIsFrozen(bool v);
  bool isOff() const { return mColor < 0; }
  void setIsOff(bool v);
  bool isLocked() const { return (mFlags & 4) != 0; }
  void setIsLocked(bool v);
  bool VPDFLT() const { return (mFlags & 2) != 0; }
  void setVPDFLT(bool v);
  bool isPlottable() const { return mPlot; }
  Acad::ErrorStatus setIsPlottable(bool v);
  AcCmColor color() const;
  void setColor(const AcCmColor& c);
  AcDbObjectId linetypeObjectId() const { return mLinetype; }
  void setLinetypeObjectId(AcDbObjectId id);
  AcDb::LineWeight lineWeight() const { return static_cast<AcDb::LineWeight>(mLineWeight); }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight w);
 private:
  int16_t mColor = 7;  // negative: off
  AcDbObjectId mLinetype;
  bool mPlot = true;
  int16_t mLineWeight = -3;
  AcDbObjectId mPlotStyle;
 public:
};

class AcDbLinetypeTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLinetypeTable);
  const char* tableName() const override { return "LTYPE"; }
  AcRxClass* recordClass() const override;
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLinetypeTableRecord);
  CAD_FIELD_MEMBERS();
  struct Dash {
    double length = 0;
    int16_t shapeFlags = 0;  // 74: 0 plain, 2 text, 4 shape
    int16_t shapeNumber = 0;
    AcDbObjectId style;
    double scale = 1, rotation = 0, xOffset = 0, yOffset = 0;
    std::string text;
  };
  const char* comments() const { return mComments.c_str(); }
  Acad::ErrorStatus setComments(const char* s);
  double patternLength() const { return mPatternLength; }
  void setPatternLength(double v);
  int numDashes() const { return static_cast<int>(mDashes.size()); }
  void setNumDashes(int n);
  double dashLengthAt(int i) const;
  void setDashLengthAt(int i, double v);
  const std::vector<Dash>& dashes() const { return mDashes; }
 private:
  friend struct cad::ObjectCore;
  std::string mComments;
  int16_t mAlignment = 65;  // 'A'
  double mPatternLength = 0;
  std::vector<Dash> mDashes;
 public:
  static void dashesOut(const AcDbObject* o, cad::DxfStream& s);
  static void dashesIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void dashesReset(AcDbObject* o);
};

class AcDbTextStyleTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbTextStyleTable);
  const char* tableName() const override { return "STYLE"; }
  AcRxClass* recordClass() const override;
};

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbTextStyleTableRecord);
  CAD_FIELD_MEMBERS();
  double textSize() const { return mSize; }
  Acad::ErrorStatus setTextSize(double v);
  double xScale() const { return mWidth; }
  Acad::ErrorStatus setXScale(double v);
  double obliquingAngle() const { return mOblique; }
  Acad::ErrorStatus setObliquingAngle(double v);
  double priorSize() const { return mPrior; }
  void setPriorSize(double v);
  uint8_t flagBits() const { return static_cast<uint8_t>(mGen); }  // 2 backwards, 4 upside down
  void setFlagBits(uint8_t v);
  bool isVertical() const { return (mFlags & 4) != 0; }
  void setIsVertical(bool v);
  bool isShapeFile() const { return (mFlags & 1) != 0; }
  void setIsShapeFile(bool v);
  Acad::ErrorStatus fileName(char*& name) const;
  const char* fileName() const { return mFont.c_str(); }
  Acad::ErrorStatus setFileName(const char* name);
  Acad::ErrorStatus bigFontFileName(char*& name) const;
  const char* bigFontFileName() const { return mBigFont.c_str(); }
  Acad::ErrorStatus setBigFontFileName(const char* name);
 private:
  double mSize = 0, mWidth = 1, mOblique = 0, mPrior = 0.2;
  int16_t mGen = 0;
  std::string mFont = "txt", mBigFont;
 public:
};

class AcDbRegAppTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRegAppTable);
  const char* tableName() const override { return "APPID"; }
  AcRxClass* recordClass() const override;
};

class AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRegAppTableRecord);
  CAD_FIELD_MEMBERS();
};

// --- dimension styles ----------------------------------------------------------------------
#define CAD_DIMVAR_REC_ACCESSORS(NAME, name, Name, code, type, def) CAD_DIMVAR_REC_##type(name, Name)
#define CAD_DIMVAR_REC_I16(name, Name) int16_t name() const; Acad::ErrorStatus set##Name(int16_t v);
#define CAD_DIMVAR_REC_DBL(name, Name) double name() const; Acad::ErrorStatus set##Name(double v);
#define CAD_DIMVAR_REC_STR(name, Name) const char* name() const; Acad::ErrorStatus set##Name(const char* v);
#define CAD_DIMVAR_REC_BLK(name, Name) AcDbObjectId name() const; Acad::ErrorStatus set##Name(AcDbObjectId id); Acad::ErrorStatus set##Name(const char* blockName);
#define CAD_DIMVAR_REC_STY(name, Name) AcDbObjectId name() const; Acad::ErrorStatus set##Name(AcDbObjectId id);

class AcDbDimStyleTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDimStyleTable);
  const char* tableName() const override { return "DIMSTYLE"; }
  AcRxClass* recordClass() const override;
};

class AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDimStyleTableRecord);
  CAD_FIELD_MEMBERS();
  AcDbDimStyleTableRecord();
  CAD_DIMVARS(CAD_DIMVAR_REC_ACCESSORS)
  // Host internals: values by group code (see dimvars.h).
  struct Value {
    double number = 0;
    std::string text;
    AcDbObjectId id;
  };
  const Value& valueByCode(int code) const;
  void setValueByCode(int code, const Value& v);
  static void varsOut(const AcDbObject* o, cad::DxfStream& s);
  static void varsIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void varsReset(AcDbObject* o);
 private:
  std::vector<Value> mValues;  // in dimvars.h order
};

// --- UCS, views, viewports -------------------------------------------------------------------
class AcDbUCSTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbUCSTable);
  const char* tableName() const override { return "UCS"; }
  AcRxClass* recordClass() const override;
};

class AcDbUCSTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbUCSTableRecord);
  CAD_FIELD_MEMBERS();
  AcGePoint3d origin() const { return mOrigin; }
  void setOrigin(const AcGePoint3d& p);
  AcGeVector3d xAxis() const { return mX; }
  void setXAxis(const AcGeVector3d& v);
  AcGeVector3d yAxis() const { return mY; }
  void setYAxis(const AcGeVector3d& v);
 private:
  AcGePoint3d mOrigin;
  AcGeVector3d mX{1, 0, 0}, mY{0, 1, 0};
  int16_t mOrthoType = 0;
  double mElevation = 0;
};

class AcDbViewTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewTable);
  const char* tableName() const override { return "VIEW"; }
  AcRxClass* recordClass() const override;
};

class AcDbViewTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewTableRecord);
  CAD_FIELD_MEMBERS();
  AcGePoint2d centerPoint() const { return mCenter; }
  double height() const { return mHeight; }
  double width() const { return mWidth; }
 private:
  double mHeight = 1, mWidth = 1, mLens = 50, mFront = 0, mBack = 0, mTwist = 0;
  AcGePoint2d mCenter;
  AcGeVector3d mDirection{0, 0, 1};
  AcGePoint3d mTarget;
  int16_t mViewMode = 0, mRenderMode = 0, mUcsFlag = 0;
};

class AcDbViewportTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewportTable);
  const char* tableName() const override { return "VPORT"; }
  AcRxClass* recordClass() const override;
};

class AcDbViewportTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewportTableRecord);
  CAD_FIELD_MEMBERS();
  AcGePoint2d centerPoint() const { return mCenter; }
  void setCenterPoint(const AcGePoint2d& p);
  double height() const { return mHeight; }
  void setHeight(double h);
  double aspectRatio() const { return mAspect; }
  void setAspectRatio(double a);
 private:
  AcGePoint2d mLowerLeft{0, 0}, mUpperRight{1, 1}, mCenter{0, 0}, mSnapBase{0, 0}, mSnap{0.5, 0.5}, mGrid{0.5, 0.5};
  AcGeVector3d mDirection{0, 0, 1};
  AcGePoint3d mTarget;
  double mHeight = 10, mAspect = 1.5, mLens = 50, mFront = 0, mBack = 0, mSnapAngle = 0, mTwist = 0;
  int16_t mViewMode = 0, mCircleZoom = 1000, mFastZoom = 1, mUcsIcon = 3, mSnapOn = 0, mGridOn = 0, mSnapStyle = 0, mSnapIso = 0;
  int16_t mUcsFollows = 1, mOrthoType = 0;  // the viewport's UCS: saved with it (65), orthographic kind
  AcGePoint3d mUcsOrigin;
  AcGeVector3d mUcsXAxis{1, 0, 0}, mUcsYAxis{0, 1, 0};
  double mElevation = 0;
};
