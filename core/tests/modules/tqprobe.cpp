// A test module built like every feature module (tqprobe.arx): the entry-point template, a
// service, commands and AutoLISP functions registered at each drawing start, numbered messages
// of its own message file, an event handler that prints what it is handed, and a database
// reactor that collects the objects a command appends (list 1), modifies (list 2) and erases
// (list 3).
#include <string>

#include "cad/commands.h"
#include "cad/database.h"
#include "cad/dbobject.h"
#include "cad/documents.h"
#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/reactors.h"
#include "cad/services.h"
#include "common/lispargs.h"
#include "common/moduleapp.h"
#include "common/reactors.h"
#include "win/modules.h"

namespace {

// "<type> <handle>" of an entity name.
std::string describe(const ads_name name) {
  AcDbObjectId id;
  acdbGetObjectId(id, name);
  std::string type = "(erased)";
  if (resbuf* list = acdbEntGet(name)) {
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 0) type = rb->resval.rstring;
    acutRelRb(list);
  }
  return type + " " + id.handle().ascii();
}

class ProbeSrv : public CTQSrv {
 public:
  ProbeSrv() { registerAs("TQProbeSrv"); }
  virtual int answer() { return 42; }   // slot 1
};

class ProbeHandler : public CTQAppEventHandler {
 public:
  int onListItem3(const ads_name name) override { return report(0, name); }
  int onListItem1(const ads_name name) override {
    report(1, name);
    // An object made while the lists are handed out is not collected.
    const double at[3] = {0, 0, 0};
    resbuf* point = acutBuildList(RTDXF0, "POINT", 10, at, 0);
    acdbEntMake(point);
    acutRelRb(point);
    return RTNORM;
  }
  int onListItem2(const ads_name name) override { return report(2, name); }
  void commandWillStart(const char* name) override { acutPrintf("\n[handler] slot 9 %s", name); }
  void commandEnded(const char* name) override { acutPrintf("\n[handler] slot 10 %s", name); }
  void sysVarChanged(const char* name, int success) override {
    acutPrintf("\n[handler] slot 22 %s %d", name, success);
  }

 private:
  int report(int slot, const ads_name name) {
    acutPrintf("\n[handler] slot %d %s", slot, describe(name).c_str());
    return RTNORM;
  }
};

class ProbeDbReactor : public AcDbDatabaseReactor {
 public:
  void objectAppended(const AcDbDatabase*, const AcDbObject* obj) override { collect(obj, 1); }
  void objectModified(const AcDbDatabase*, const AcDbObject* obj) override { collect(obj, 2); }
  void objectErased(const AcDbDatabase*, const AcDbObject* obj, bool erased) override {
    if (erased) collect(obj, 3);
  }

 private:
  static void collect(const AcDbObject* obj, int list) {
    CTQEditorReactor* reactor = tqGetApp() ? tqGetApp()->m_pEditorReactor : nullptr;
    if (!reactor || reactor->busy || obj->isUndoing() || !AcDbEntity::cast(obj)) return;
    CTQObjectIdList& ids = list == 1 ? reactor->list1 : list == 2 ? reactor->list2 : reactor->list3;
    for (int i = 0; i < ids.GetSize(); ++i)
      if (ids[i] == obj->objectId()) return;
    ids.Add(obj->objectId());
  }
};

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// TQHELLO: messages of the module's own file, one of them missing.
void cmdHello() {
  CTQModuleApp* app = tqGetApp();
  acutPrintf("\n%s", app->getMessage(1));
  acutPrintf("\n%s", app->getMessage(7));
}

// TQMAKE: a circle made, the first entity of the drawing changed to layer "MOVED", the last one
// (made before this command) erased.
void cmdMake() {
  ads_name first, last;
  bool haveFirst = acdbEntNext(nullptr, first) == RTNORM;
  bool haveLast = acdbEntLast(last) == RTNORM;
  const double centre[3] = {5, 5, 0};
  resbuf* circle = acutBuildList(RTDXF0, "CIRCLE", 10, centre, 40, 2.0, 0);
  acdbEntMake(circle);
  acutRelRb(circle);
  if (haveFirst) {
    resbuf* list = acdbEntGet(first);
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 8) {
        acutDelString(rb->resval.rstring);
        acutNewString("MOVED", rb->resval.rstring);
      }
    acdbEntMod(list);
    acutRelRb(list);
  }
  if (haveLast && !ads_name_equal(first, last)) acdbEntDel(last);
}

// TQASK: a circle made, then a point asked for (the script cancels it).
void cmdAsk() {
  const double centre[3] = {20, 20, 0};
  resbuf* circle = acutBuildList(RTDXF0, "CIRCLE", 10, centre, 40, 1.0, 0);
  acdbEntMake(circle);
  acutRelRb(circle);
  ads_point p;
  acedGetPoint(nullptr, "\nA point: ", p);
}

// BROWSER: makes a circle; nothing of it reaches the handler.
void cmdBrowser() {
  const double centre[3] = {30, 30, 0};
  resbuf* circle = acutBuildList(RTDXF0, "CIRCLE", 10, centre, 40, 1.0, 0);
  acdbEntMake(circle);
  acutRelRb(circle);
}

// (TQprobe number): a message of the module's file.
int lispProbe() {
  CTQLispArgs args;
  int number = 0;
  if (!args.getInt(number)) return RSERR;
  acedRetStr(tqGetApp()->getMessage(number));
  return RSRSLT;
}

// (c:TQpcmd), also the command TQPCMD.
int lispPcmd() {
  acutPrintf("\npcmd ran, service answers %d", static_cast<ProbeSrv*>(tqFindService("TQProbeSrv"))->answer());
  acedRetVoid();
  return RSRSLT;
}

class ProbeApp : public CTQModuleApp {
 public:
  BOOL initServices() override {
    new ProbeSrv;
    return TRUE;
  }
  BOOL initApplication() override {
    acutPrintf("\n[tqprobe] instance handle %s", m_hModule && m_hModule == GetModuleHandleA("tqprobe.arx")
                                                      ? "is the module's"
                                                      : "is wrong");
    m_pEventHandler = new ProbeHandler;
    m_pDbReactor = new ProbeDbReactor;
    return TRUE;
  }
  BOOL onLoadDrawing() override {
    if (AcDbDatabase* db = workingDb()) db->addReactor(m_pDbReactor);
    m_nextLispCode = 3000;
    addLispFunction("probe", lispProbe);
    addLispFunction("c:pcmd", lispPcmd);
    addCommand("HELLO", cmdHello, ACRX_CMD_MODAL);
    addCommand("MAKE", cmdMake, ACRX_CMD_MODAL);
    addCommand("ASK", cmdAsk, ACRX_CMD_MODAL);
    acedRegCmds->addCommand("TQPROBE", "BROWSER", "BROWSER", ACRX_CMD_MODAL, cmdBrowser);
    acutPrintf("\n[tqprobe] drawing loaded, next AutoLISP code %d", m_nextLispCode);
    return TRUE;
  }
  BOOL onUnloadDrawing() override {
    if (AcDbDatabase* db = workingDb()) db->removeReactor(m_pDbReactor);
    return TRUE;
  }
  BOOL onUnloadApp() override {
    acutPrintf("\n[tqprobe] unloaded");
    return TRUE;
  }
  int ExitInstance() override {
    acutPrintf("\n[tqprobe] exit, service %s", tqDeleteService("TQProbeSrv") ? "freed" : "not freed here");
    return 1;
  }
  ~ProbeApp() override { delete m_pDbReactor; }
};

ProbeApp theApp;
CTQModuleDetach theDetach(theApp);

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
