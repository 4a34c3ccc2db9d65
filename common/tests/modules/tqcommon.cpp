// A test module (tqcommon.arx) built on the plug-in library alone, the way feature modules are:
// unique names, the library's database reactor behind an event handler, and a record class of
// its own with a service, to show what stays behind when the module goes.
//   TQCNAMES   two unique names made in one tick: whether they differ and whether a block has one
//   TQCRECORD  a record object (a number and a text) under "TQCOMMON" in the named objects
//   TQCSHOW    the record read back, or the class the drawing keeps it as
//   TQCBLOCK   a block of the block library loaded by name, with a reference at the origin
// The start prints whether the record class and the service are registered already; with USERI5
// set to 1 it registers both and then fails.
#include <string>

#include "cad/database.h"
#include "cad/dictionaries.h"
#include "cad/entlist.h"
#include "cad/filer.h"
#include "cad/input.h"
#include "cad/sysvars.h"
#include "common/blockdef.h"
#include "common/moduleapp.h"
#include "common/reactors.h"
#include "common/records.h"
#include "common/transaction.h"
#include "common/uniquename.h"
#include "common/wrapperarrays.h"

namespace {

class TQCommonRecord : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(TQCommonRecord);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(f);
    if (es != Acad::eOk) return es;
    f->writeInt32(number);
    f->writeString(text);
    return f->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
    Acad::ErrorStatus es = AcDbObject::dwgInFields(f);
    if (es != Acad::eOk) return es;
    f->readInt32(&number);
    f->readString(text);
    return f->filerStatus();
  }
  Adesk::Int32 number = 0;
  std::string text;
};
ACRX_DXF_DEFINE_MEMBERS(TQCommonRecord, AcDbObject, AcDb::kDHL_1800, 0, 0, TQCOMMONRECORD, TQCOMMON)

class CommonSrv : public CTQSrv {
 public:
  CommonSrv() { registerAs("TQCommonSrv"); }
  virtual int answer() { return 7; }   // slot 1
};

std::string typeOf(const ads_name name) {
  std::string type = "?";
  if (resbuf* list = acdbEntGet(name)) {
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 0) type = rb->resval.rstring;
    acutRelRb(list);
  }
  return type;
}

class CommonHandler : public CTQAppEventHandler {
 public:
  int onListItem1(const ads_name name) override { return report("appended", name); }
  int onListItem2(const ads_name name) override { return report("modified", name); }
  int onListItem3(const ads_name name) override { return report("erased", name); }

 private:
  static int report(const char* what, const ads_name name) {
    // Objects the host gives no list for are left out.
    const std::string type = typeOf(name);
    if (type != "?") acutPrintf("\n[tqcommon] %s %s", what, type.c_str());
    return RTNORM;
  }
};

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

void cmdNames() {
  const CString first = tqMakeUniqueName("CM"), second = tqMakeUniqueName("CM");
  acutPrintf("\nnames differ: %s; a block named so: %s", first != second ? "yes" : "no",
             tqBlockExists(first) || tqBlockExists(second) ? "yes" : "no");
}

// The dictionary "TQCOMMON" of the named objects, opened for write through the transaction.
AcDbDictionary* ownDictionary(AcDbTransactionManager* tm) {
  AcDbObject* object = nullptr;
  if (tm->getObject(object, workingDb()->namedObjectsDictionaryId(), AcDb::kForWrite) != Acad::eOk) return nullptr;
  auto* named = AcDbDictionary::cast(object);
  AcDbObject* own = nullptr;
  if (named->getAt("TQCOMMON", own, AcDb::kForWrite) == Acad::eOk) {
    auto* dictionary = AcDbDictionary::cast(own);
    own->close();
    if (tm->getObject(own, dictionary->objectId(), AcDb::kForWrite) == Acad::eOk) return AcDbDictionary::cast(own);
    return nullptr;
  }
  auto* dictionary = new AcDbDictionary;
  AcDbObjectId id;
  if (named->setAt("TQCOMMON", dictionary, id) != Acad::eOk) {
    delete dictionary;
    return nullptr;
  }
  tm->addNewlyCreatedDBRObject(dictionary);
  return dictionary;
}

void cmdRecord() {
  int number = 0;
  if (acedGetInt("\nNumber: ", &number) != RTNORM) return;
  AcDbTransactionManager* tm = tqCurDocTransactionManager();
  if (!tm) return;
  tm->startTransaction();
  AcDbDictionary* dictionary = ownDictionary(tm);
  if (!dictionary) {
    tm->abortTransaction();
    return;
  }
  auto* record = new TQCommonRecord;
  record->number = number;
  record->text = "kept by the host";
  AcDbObjectId id;
  if (dictionary->setAt("RECORD", record, id) != Acad::eOk) {
    delete record;
    tm->abortTransaction();
    return;
  }
  tm->addNewlyCreatedDBRObject(record);
  tm->endTransaction();
  acutPrintf("\nrecord %d made", number);
}

void cmdShow() {
  AcDbObjectId id;
  {
    CTQObjectPtr named(workingDb()->namedObjectsDictionaryId(), AcDb::kForRead);
    AcDbObject* own = nullptr;
    auto* dictionary = named.as<AcDbDictionary>();
    if (!dictionary || dictionary->getAt("TQCOMMON", own, AcDb::kForRead) != Acad::eOk) {
      acutPrintf("\nno record");
      return;
    }
    AcDbDictionary::cast(own)->getAt("RECORD", id);
    own->close();
  }
  CTQObjectPtr record(id, AcDb::kForRead);
  if (auto* mine = record.as<TQCommonRecord>())
    acutPrintf("\nrecord %d, %s", static_cast<int>(mine->number), mine->text.c_str());
  else if (record)
    acutPrintf("\nrecord kept as %s", record->isA() ? record->isA()->name() : "?");
  acutPrintf("\nclosed: %d", record.close());
}

void cmdBlock() {
  char name[133] = "";
  if (acedGetString(0, "\nBlock: ", name, sizeof name) != RTNORM) return;
  CTQBlockDef block;
  const int loaded = block.openOrLoad(name, name);
  CTQEntityArray entities;
  if (loaded) block.getEntities(entities);
  acutPrintf("\nblock %s loaded %d with %d entities", name, loaded, static_cast<int>(entities.GetSize()));
  if (!loaded) return;
  const double origin[3] = {0, 0, 0};
  resbuf* insert = acutBuildList(RTDXF0, "INSERT", 2, name, 10, origin, RTNONE);
  acdbEntMake(insert);
  acutRelRb(insert);
}

class CommonApp : public CTQModuleApp {
 public:
  BOOL initServices() override {
    acutPrintf("\n[tqcommon] before the start: record class %s, service %s",
               acrxFindAcRxClass("TQCommonRecord") ? "registered" : "absent",
               tqFindService("TQCommonSrv") ? "registered" : "absent");
    new CommonSrv;
    return TRUE;
  }
  BOOL initApplication() override {
    TQCommonRecord::rxInit();
    acrxBuildClassHierarchy();
    resbuf fail = {};
    if (acedGetVar("USERI5", &fail) == RTNORM && fail.restype == RTSHORT && fail.resval.rint == 1) return FALSE;
    m_pEventHandler = new CommonHandler;
    return TRUE;
  }
  BOOL onLoadDrawing() override {
    addCommand("CNAMES", cmdNames, ACRX_CMD_MODAL);
    addCommand("CRECORD", cmdRecord, ACRX_CMD_MODAL);
    addCommand("CSHOW", cmdShow, ACRX_CMD_MODAL);
    addCommand("CBLOCK", cmdBlock, ACRX_CMD_MODAL);
    return TRUE;
  }
};

CommonApp theApp;
CTQModuleDetach theDetach(theApp);

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
