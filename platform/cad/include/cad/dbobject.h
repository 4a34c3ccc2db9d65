// AcDbObject: the base of every database object. Identity (id, handle, owner), opening and
// closing (read, write, upgrade, downgrade), erase and unerase, extended data per registered
// application, extension dictionary, persistent reactors, and the filers (DWG and DXF) through
// which every class reads and writes its fields.
#pragma once

#include "cad/filer.h"
#include "cad/geometry.h"
#include "cad/ids.h"
#include "cad/resbuf.h"
#include "cad/rx.h"
#include "cad/status.h"

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum Visibility { kVisible = 0, kInvisible = 1 };
enum DuplicateRecordCloning {
  kDrcNotApplicable = 0,
  kDrcIgnore = 1,
  kDrcReplace = 2,
  kDrcXrefMangleName = 3,
  kDrcMangleName = 4,
  kDrcUnmangleName = 5,
};
enum DeepCloneType {
  kDcCopy = 0,
  kDcExplode = 1,
  kDcBlock = 2,
  kDcXrefBind = 3,
  kDcSymTableMerge = 4,
  kDcInsert = 6,
  kDcWblock = 7,
  kDcObjects = 8,
  kDcXrefInsert = 9,
  kDcInsertCopy = 10,
  kDcWblkObjects = 11,
};
enum LineWeight {
  kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18,
  kLnWt020 = 20, kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50,
  kLnWt053 = 53, kLnWt060 = 60, kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100,
  kLnWt106 = 106, kLnWt120 = 120, kLnWt140 = 140, kLnWt158 = 158, kLnWt200 = 200, kLnWt211 = 211,
  kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3,
};
}  // namespace AcDb

namespace cad {
struct FieldTable;
struct ObjectCore;
}  // namespace cad
class AcDbIdMapping;

// Declares the field table of a host class and its one-level binary filing.
#define CAD_FIELD_MEMBERS()                                             \
 public:                                                                \
  static const cad::FieldTable* fieldTableOf();                        \
  const cad::FieldTable* fieldTable() const override;                  \
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;         \
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override

class AcDbObject : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbObject);
  AcDbObject();
  ~AcDbObject() override;
  AcDbObject(const AcDbObject&) = delete;
  AcDbObject& operator=(const AcDbObject&) = delete;
  // Objects live in slots of the host's object storage, not each in a heap block of its own.
  static void* operator new(size_t bytes);
  static void operator delete(void* p, size_t bytes);

  AcDbObjectId objectId() const;
  AcDbObjectId ownerId() const;
  Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
  void getAcDbHandle(AcDbHandle& handle) const;
  AcDbHandle handle() const;
  AcDbDatabase* database() const;

  // Ends an open. A write open whose object changed notifies the database reactors.
  // An object that was never added to a database is left alone (delete it yourself).
  Acad::ErrorStatus close();
  Acad::ErrorStatus upgradeOpen();    // a single read open becomes a write open
  Acad::ErrorStatus downgradeOpen();  // a write open becomes a read open
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const;
  bool isErased() const;
  bool isNewObject() const;
  bool isUndoing() const;
  bool isModified() const;
  // True for an object kept as read because its class refused its record (eMakeMeProxy); it
  // is written back unchanged.
  bool isAProxy() const;
  void assertReadEnabled() const;
  // Called by a class that records its own undo (recordsOwnUndo) before each change: autoUndo
  // journals its whole state (once a step), recordModified marks it changed at the close.
  // Other classes are journaled whole at their write open and need not call it.
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);

  // Own undo records, for objects holding many small parts (a store of links): such a class
  // answers true, its write opens take no copy of the whole object, and each change files what
  // undoes it to undoFiler() (null while nothing is recorded: undo off, undoing, a file read).
  // Undoing hands each record back to applyPartialUndo, newest first, the filer at its start.
  virtual bool recordsOwnUndo() const { return false; }
  AcDbDwgFiler* undoFiler();
  virtual Acad::ErrorStatus applyPartialUndo(AcDbDwgFiler* undoFiler, AcRxClass* classObj);
  void assertNotifyEnabled() const {}

  // erase(true) erases, erase(false) restores; the object must be open for write.
  Acad::ErrorStatus erase(bool erasing = true);

  // Extended data: a chain of 1001 sections (all applications for null, else the named one);
  // the caller frees it. setXData replaces the sections of the applications it names; an
  // application with no items after its 1001 loses its data. Applications must be registered.
  resbuf* xData(const char* regappName = nullptr) const;
  Acad::ErrorStatus setXData(const resbuf* xdata);

  AcDbObjectId extensionDictionary() const;
  Acad::ErrorStatus createExtensionDictionary();
  Acad::ErrorStatus releaseExtensionDictionary();

  void addPersistentReactor(AcDbObjectId reactorId);
  Acad::ErrorStatus removePersistentReactor(AcDbObjectId reactorId);
  AcDbObjectIdArray persistentReactorIds() const;

  virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
  virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
  virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  // Copying: deepClone within the object's database (COPY, MIRROR, EXPLODE, BLOCK, arrays ...),
  // wblockClone into another one (a drawing inserted, objects written out). The host calls one
  // of them for every object it copies, what an object owns included. The base makes the copy
  // under the owner (open for write until the whole clone ends), records the pair in the map
  // and copies what the object owns. A class overrides them to learn that it is being copied:
  // it calls the base, then changes its clone. Outside a clone of the host: eNotApplicable.
  virtual Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                      bool isPrimary = true) const;
  virtual Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                        bool isPrimary = true) const;

  // Host internals: the class's field table (null for classes without fields).
  virtual const cad::FieldTable* fieldTable() const;
  // Host internals: state kept by the host whatever a subclass files (erase flag, the entries
  // of dictionaries, the entities of block records).
  virtual void hostStateOut(AcDbDwgFiler* filer) const;
  virtual void hostStateIn(AcDbDwgFiler* filer);
  // Host internals: called after the fields changed through a list or a file.
  virtual void fieldsChanged() {}
  cad::ObjectCore& core() const { return *mCore; }

 private:
  cad::ObjectCore* mCore;
};

// Opens an object by id. Fails with eWasErased for an erased object (unless openErased), with
// eWasOpenForWrite/eWasOpenForRead when the open conflicts, with eOnLockedLayer for a write open
// of an entity on a locked layer, and with eNotThatKindOfClass for the typed form.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false);
template <class T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
  AcDbObject* o = nullptr;
  obj = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(o, id, mode, openErased);
  if (es != Acad::eOk) return es;
  obj = T::cast(o);
  if (!obj) {
    o->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}
