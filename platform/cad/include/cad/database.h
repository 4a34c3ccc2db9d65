// AcDbDatabase: one drawing. It owns its objects (tables, dictionaries, entities), gives out ids
// and handles, keeps the drawing's header variables, journals changes for undo and transactions,
// notifies database reactors, reads and writes drawing files (DXF text, also under ".dwg" names),
// and copies objects between drawings (deep clone, insert, wblock).
#pragma once

#include <string>
#include <vector>

#include "cad/audit.h"
#include "cad/dbobject.h"
#include "cad/dimvars.h"
#include "cad/header.h"
#include "cad/transactions.h"
#include "cad/undo.h"

class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbTextStyleTable;
class AcDbDimStyleTable;
class AcDbRegAppTable;
class AcDbUCSTable;
class AcDbViewTable;
class AcDbViewportTable;
class AcDbSymbolTable;
class AcDbDictionary;
class AcDbDatabaseReactor;
class AcDbIdMapping;
class AcCmColor;

namespace cad {
struct DatabaseImpl;
// The process ends once its drawings are closed: a database destroyed from then on leaves its
// objects' memory to the system instead of freeing it object by object (not while a plug-in's
// class is registered, whose objects' destructors may do more, nor under a sanitizer).
void endingProcess();
}  // namespace cad

#define CAD_DIMVAR_DB_ACCESSORS(NAME, name, Name, code, type, def) CAD_DIMVAR_DB_##type(name, Name)
#define CAD_DIMVAR_DB_I16(name, Name) int16_t name() const; Acad::ErrorStatus set##Name(int16_t v);
#define CAD_DIMVAR_DB_DBL(name, Name) double name() const; Acad::ErrorStatus set##Name(double v);
#define CAD_DIMVAR_DB_STR(name, Name) const char* name() const; Acad::ErrorStatus set##Name(const char* v);
#define CAD_DIMVAR_DB_BLK(name, Name) AcDbObjectId name() const; Acad::ErrorStatus set##Name(const char* blockName);
#define CAD_DIMVAR_DB_STY(name, Name) AcDbObjectId name() const; Acad::ErrorStatus set##Name(AcDbObjectId styleId);

class AcDbDatabase : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDatabase);
  // buildDefaultDrawing: the tables with their standard records ("0", "CONTINUOUS", "STANDARD",
  // model and paper space, ...). Without it the database is empty until readDwgFile fills it.
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase() override;
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;

  // --- tables and dictionaries ---
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& t, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& t, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& t, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& t, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbDimStyleTable*& t, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbRegAppTable*& t, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbUCSTable*& t, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbViewTable*& t, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbViewportTable*& t, AcDb::OpenMode mode);
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode mode) { return getSymbolTable(t, mode); }
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode mode) { return getSymbolTable(t, mode); }
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode mode) { return getSymbolTable(t, mode); }
  Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& t, AcDb::OpenMode mode) { return getSymbolTable(t, mode); }
  Acad::ErrorStatus getDimStyleTable(AcDbDimStyleTable*& t, AcDb::OpenMode mode) { return getSymbolTable(t, mode); }
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& t, AcDb::OpenMode mode) { return getSymbolTable(t, mode); }
  AcDbObjectId blockTableId() const;
  AcDbObjectId layerTableId() const;
  AcDbObjectId linetypeTableId() const;
  AcDbObjectId textStyleTableId() const;
  AcDbObjectId dimStyleTableId() const;
  AcDbObjectId regAppTableId() const;
  AcDbObjectId UCSTableId() const;
  AcDbObjectId viewTableId() const;
  AcDbObjectId viewportTableId() const;
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);
  Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);
  AcDbObjectId namedObjectsDictionaryId() const;
  AcDbObjectId groupDictionaryId() const;
  AcDbObjectId modelSpaceId() const;
  AcDbObjectId paperSpaceId() const;
  // The space new entities of the list interface go to: model space when TILEMODE is 1.
  AcDbObjectId currentSpaceId() const;
  AcDbObjectId byLayerLinetype() const;
  AcDbObjectId byBlockLinetype() const;
  AcDbObjectId continuousLinetype() const;

  // --- identity ---
  // The id of a handle; with createIfNotFound an id is reserved for a handle not yet loaded.
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle,
                                    int xRefId = 0);
  AcDbHandle handseed() const;
  // Adds an object that belongs to no symbol table or block (an ownerless object, a dictionary
  // entry before setAt). The object stays open for write.
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* obj);
  Acad::ErrorStatus addAcDbObject(AcDbObject* obj);
  int approxNumObjects() const;

  // --- header variables ---
  bool getHeaderVar(const char* name, cad::HeaderValue& value) const;
  // Type-checked; journaled for undo; header reactors are told.
  Acad::ErrorStatus setHeaderVar(const char* name, const cad::HeaderValue& value);
  // Whether the database was read from a drawing file, and whether that file gave the header
  // variable a value, itself or through its metric unit (the measurement and the sheet the
  // reader sets for it); name with or without "$", any case; false for a drawing made anew.
  bool readFromFile() const;
  bool headerVarGiven(const char* name) const;
  AcDbObjectId clayer() const;
  Acad::ErrorStatus setClayer(AcDbObjectId layerId);
  AcDbObjectId celtype() const;
  Acad::ErrorStatus setCeltype(AcDbObjectId linetypeId);
  AcCmColor cecolor() const;
  Acad::ErrorStatus setCecolor(const AcCmColor& color);
  double celtscale() const;
  AcDb::LineWeight celweight() const;
  AcDbObjectId textstyle() const;
  Acad::ErrorStatus setTextstyle(AcDbObjectId styleId);
  AcDbObjectId dimstyle() const;
  // Makes the style current and copies its values into the drawing's dimension variables.
  Acad::ErrorStatus setDimstyle(AcDbObjectId styleId);
  bool tilemode() const;
  Acad::ErrorStatus setTilemode(bool mode);
  double ltscale() const;
  Acad::ErrorStatus setLtscale(double v);
  double textsize() const;
  Acad::ErrorStatus setTextsize(double v);
  AcGePoint3d insbase() const;
  Acad::ErrorStatus setInsbase(const AcGePoint3d& p);
  AcGePoint2d limmin() const;
  AcGePoint2d limmax() const;
  Acad::ErrorStatus setLimmin(const AcGePoint2d& p);
  Acad::ErrorStatus setLimmax(const AcGePoint2d& p);
  AcGePoint3d extmin() const;
  AcGePoint3d extmax() const;
  // Recomputes EXTMIN/EXTMAX from the model-space entities.
  Acad::ErrorStatus updateExt(bool bBestFit = false);
  AcGePoint3d ucsorg() const;
  AcGeVector3d ucsxdir() const;
  AcGeVector3d ucsydir() const;
  CAD_DIMVARS(CAD_DIMVAR_DB_ACCESSORS)

  // --- drawing files ---
  // Reads a drawing file (DXF text; ".dwg" paths hold the same text) into this database, which
  // must be empty (made without a default drawing). Windows paths are mapped by the platform. A
  // name that is no regular file (a FIFO, a device) is refused without waiting for it.
  Acad::ErrorStatus readDwgFile(const char* fileName, int shmode = 0x40, bool allowCPConversion = false,
                                const char* password = nullptr);
  // readDwgFile that also reads a stream (a pipe, a FIFO, a device) to its end: the drawing a
  // user gives to open. A terminating signal noted while it waits fails it (eFileAccessErr, errno
  // EINTR).
  Acad::ErrorStatus readDwgFileOrStream(const char* fileName);
  Acad::ErrorStatus saveAs(const char* fileName);
  Acad::ErrorStatus dxfIn(const char* fileName);
  Acad::ErrorStatus dxfOut(const char* fileName, int precision = 16);
  const char* originalFileName() const;
  // What the last read or save found and fixed (numbered codes, see dxf.h).
  const std::vector<cad::AuditEntry>& auditLog() const;

  // --- copying ---
  // Clones objects that share one owner into the owner `ownerId` of this database (a block
  // record or a dictionary), with owned objects (attributes, vertices, extension dictionaries);
  // references among the clones are translated through the mapping unless deferred.
  Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId ownerId, AcDbIdMapping& idMap,
                                     bool deferXlation = false);
  // The same across databases: referenced symbol-table records and blocks come along (records
  // that exist by name are kept, or replaced with kDrcReplace).
  Acad::ErrorStatus wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId ownerId, AcDbIdMapping& idMap,
                                       AcDb::DuplicateRecordCloning drc, bool deferXlation = false);
  // The model space of `source` becomes the block `blockName` of this database (its base point
  // is source's INSBASE). An existing block of that name is redefined in place, so references
  // keep their block.
  Acad::ErrorStatus insert(AcDbObjectId& blockId, const char* blockName, AcDbDatabase* source,
                           bool preserveSourceDatabase = true);
  // The model space of `source`, transformed, is added to this model space.
  Acad::ErrorStatus insert(const AcGeMatrix3d& xform, AcDbDatabase* source, bool preserveSourceDatabase = true);
  // A new database holding copies of the entities (coordinates kept; its INSBASE is basePoint).
  Acad::ErrorStatus wblock(AcDbDatabase*& output, const AcDbObjectIdArray& ids, const AcGePoint3d& basePoint);
  Acad::ErrorStatus wblock(AcDbDatabase*& output);

  // --- linetypes, lineweights ---
  // Loads a linetype from a linetype file (.lin); "*" loads all.
  Acad::ErrorStatus loadLineTypeFile(const char* ltname, const char* filename);
  static AcDb::LineWeight getNearestLineWeight(int weight);

  // --- reactors, undo, transactions ---
  Acad::ErrorStatus addReactor(AcDbDatabaseReactor* reactor);
  Acad::ErrorStatus removeReactor(AcDbDatabaseReactor* reactor);
  AcDbTransactionManager* transactionManager();
  cad::UndoJournal& undoJournal();
  bool isUndoing() const;

  // Host internals.
  cad::DatabaseImpl& impl() const { return *mImpl; }
  long serial() const;

 private:
  cad::DatabaseImpl* mImpl;
};

class AcDbHostApplicationServices {
 public:
  virtual ~AcDbHostApplicationServices() = default;
  AcDbDatabase* workingDatabase() const { return mWorking; }
  void setWorkingDatabase(AcDbDatabase* db) { mWorking = db; }
 private:
  AcDbDatabase* mWorking = nullptr;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
// The database of a handle's entity names etc. when none is given: the working database.
AcDbDatabase* acdbCurDwg();
