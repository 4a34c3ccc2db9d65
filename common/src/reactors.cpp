// The application event handler's defaults, the editor reactor that collects object ids during a
// command and hands them to the handler at its end, the document-manager reactor, and the
// functions that attach and detach both for the module's application object.
#include "common/reactors.h"

#include <strings.h>

#include "cad/database.h"
#include "cad/dbobject.h"
#include "cad/entlist.h"
#include "cad/services.h"
#include "common/moduleapp.h"

// --- CTQAppEventHandler: defaults ------------------------------------------------------------------

int CTQAppEventHandler::onListItem3(const ads_name) { return RTNORM; }
int CTQAppEventHandler::onListItem1(const ads_name) { return RTNORM; }
int CTQAppEventHandler::onListItem2(const ads_name) { return RTNORM; }
// The default writes 0 to the result when the caller gives a place for it, so it is never left
// unset.
int CTQAppEventHandler::hook3(void*, void*, int* out) {
  if (out) *out = 0;
  return RTNORM;
}
int CTQAppEventHandler::hook4(void*) { return RTNORM; }
int CTQAppEventHandler::hook5(void*) { return RTNORM; }
int CTQAppEventHandler::hook6(void*, void*) { return RTNORM; }
void CTQAppEventHandler::hook7(void*, void*) {}
void CTQAppEventHandler::hook8(void*) {}
void CTQAppEventHandler::commandWillStart(const char*) {}
void CTQAppEventHandler::commandEnded(const char*) {}
void CTQAppEventHandler::hook11(void*) {}
void CTQAppEventHandler::hook12() {}
void CTQAppEventHandler::beginDwgOpen(const char*) {}
void CTQAppEventHandler::hook14(void*) {}
void CTQAppEventHandler::hook15(void*, void*) {}
void CTQAppEventHandler::documentBecameCurrent(const char*, int, int) {}
int CTQAppEventHandler::hook17(void*, void*, void*, void*, void*, void*) { return RTNORM; }
int CTQAppEventHandler::hook18(void*, void*, void*, void*, void*, void*) { return RTNORM; }
int CTQAppEventHandler::hook19(void*, void*, void*, void*, void*, void*) { return RTNORM; }
int CTQAppEventHandler::hook20(void*, void*, void*, void*, void*, void*) { return RTNORM; }
int CTQAppEventHandler::hook21(void*, void*, void*, void*, void*, void*) { return RTNORM; }
void CTQAppEventHandler::sysVarChanged(const char*, int) {}
void CTQAppEventHandler::hook23(const char*) {}
void CTQAppEventHandler::hook24(const char*) {}
CTQAppEventHandler::~CTQAppEventHandler() = default;

namespace {

// Looked up afresh for every event, since the application object or its handler may be absent or
// replaced between two calls. Callers must test for null.
CTQAppEventHandler* handler() {
  CTQModuleApp* app = tqGetApp();
  return app ? app->m_pEventHandler : nullptr;
}

// Null when the registry has no editor under this name; the callers then skip the registration.
AcEditor* hostEditor() { return AcEditor::cast(acrxSysRegistry()->at(ACAD_EDITOR)); }

}  // namespace

// --- CTQEditorReactor ------------------------------------------------------------------------------

CTQEditorReactor::CTQEditorReactor() {
  list1.SetSize(0, 8);
  list2.SetSize(0, 8);
  list3.SetSize(0, 8);
}

// Also ends the busy state, so database events are collected again afterwards.
void CTQEditorReactor::clearLists() {
  list1.SetSize(0, 8);
  list2.SetSize(0, 8);
  list3.SetSize(0, 8);
  busy = 0;
}

void CTQEditorReactor::commandWillStart(const char* cmdStr) {
  // running counts commands in progress. The first start takes it from 0 to 1 and clears the
  // lists; a transparent command inside takes it from 1 to 2 and keeps the ids collected so far.
  if (running++ == 0) clearLists();
  if (CTQAppEventHandler* h = handler()) h->commandWillStart(cmdStr);
}

// Runs at the end of nested commands too, handing out what has been collected up to then. The
// handler's commandEnded comes first, while busy is still 0, so changes made there are collected
// and handed out below.
void CTQEditorReactor::commandEnded(const char* cmdStr) {
  // The test keeps the count from going negative when an end arrives without a start, for instance
  // when the reactor was attached during a command.
  if (running > 0) --running;
  if (CTQAppEventHandler* h = handler()) h->commandEnded(cmdStr);
  // For an unnamed command or BROWSER, in any letter case, the collected ids are dropped without
  // being handed out.
  if (!cmdStr || !*cmdStr || strcasecmp(cmdStr, "BROWSER") == 0) {
    clearLists();
    return;
  }
  // The handler's own changes do not mark the drawing as modified beyond what the command did.
  AcApDocManager* manager = acDocManagerPtr();
  AcApDocument* doc = manager ? manager->curDocument() : nullptr;
  if (doc) doc->pushDbmod();
  // While this is set, collect ignores database events, so changes the handler makes do not grow
  // the lists being walked.
  busy = 1;
  // Appended objects go out first, then modified, then erased. Slot 0 takes the default branch of
  // handOut and reaches onListItem3.
  handOut(list1, 1);
  handOut(list2, 2);
  handOut(list3, 0);
  clearLists();
  // Must match pushDbmod above; a return added between the two would leave the saved state
  // unrestored.
  if (doc) doc->popDbmod();
}

// A cancelled or failed command may already have changed objects, so it is treated like a normal
// end; this also keeps running balanced.
void CTQEditorReactor::commandCancelled(const char* cmdStr) { commandEnded(cmdStr); }

void CTQEditorReactor::commandFailed(const char* cmdStr) { commandEnded(cmdStr); }

void CTQEditorReactor::beginDwgOpen(const char*) {
  if (CTQAppEventHandler* h = handler()) h->beginDwgOpen(nullptr);
}

void CTQEditorReactor::sysVarChanged(const char* varName, Adesk::Boolean success) {
  if (CTQAppEventHandler* h = handler()) h->sysVarChanged(varName, success ? 1 : 0);
}

// Fetches the handler again at each step, because the call before may have removed it, and copies
// the id out of the list before the handler can empty that list.
void CTQEditorReactor::handOut(CTQObjectIdList& list, int slot) {
  // The size is read at every step: the handler may empty the lists (clearLists) meanwhile.
  for (int i = 0; i < list.GetSize(); ++i) {
    CTQAppEventHandler* h = handler();
    if (!h) return;
    AcDbObjectId id = list[i];
    ads_name name;
    // Ids that no longer lead to an entity name are skipped, and the rest of the list still goes
    // out.
    if (!id.isValid() || acdbGetAdsName(name, id) != Acad::eOk) continue;
    switch (slot) {
      case 1: h->onListItem1(name); break;
      case 2: h->onListItem2(name); break;
      default: h->onListItem3(name); break;
    }
  }
}

// --- CTQDatabaseReactor ---------------------------------------------------------------------------

void CTQDatabaseReactor::objectAppended(const AcDbDatabase*, const AcDbObject* obj) { collect(obj, 1); }

void CTQDatabaseReactor::objectModified(const AcDbDatabase*, const AcDbObject* obj) { collect(obj, 2); }

void CTQDatabaseReactor::objectErased(const AcDbDatabase*, const AcDbObject* obj, bool) { collect(obj, 3); }

// The lists belong to the editor reactor, not to this one; without an editor reactor nothing is
// collected. Changes replayed by an undo are skipped as well.
void CTQDatabaseReactor::collect(const AcDbObject* obj, int list) {
  CTQModuleApp* app = tqGetApp();
  CTQEditorReactor* editor = app ? app->m_pEditorReactor : nullptr;
  if (!obj || !editor || editor->busy || obj->isUndoing()) return;
  switch (list) {
    case 1: editor->list1.Add(obj->objectId()); break;
    case 2: editor->list2.Add(obj->objectId()); break;
    default: editor->list3.Add(obj->objectId()); break;
  }
}

// --- CTQDocManagerReactor --------------------------------------------------------------------------

void CTQDocManagerReactor::documentBecameCurrent(AcApDocument* doc) {
  // The handler must accept a null name, which it gets when no document is current.
  if (CTQAppEventHandler* h = handler()) h->documentBecameCurrent(doc ? doc->fileName() : nullptr, 0, 0);
}

// --- attaching and detaching -----------------------------------------------------------------------

void tqAddEditorReactor() {
  CTQModuleApp* app = tqGetApp();
  if (!app) return;
  // Removing the earlier reactor first makes repeated calls leave exactly one, with no events
  // delivered twice.
  tqRemoveEditorReactor(*app);
  // Stored before it is registered, and kept even without a host editor, since collect finds its
  // lists through this pointer.
  app->m_pEditorReactor = new CTQEditorReactor;
  if (AcEditor* editor = hostEditor()) editor->addReactor(app->m_pEditorReactor);
}

// The order matters: the host lets go of the reactor before it is deleted. The null set at the end
// makes a second call do nothing.
void tqRemoveEditorReactor(CTQModuleApp& app) {
  if (!app.m_pEditorReactor) return;
  if (AcEditor* editor = hostEditor()) editor->removeReactor(app.m_pEditorReactor);
  delete app.m_pEditorReactor;
  app.m_pEditorReactor = nullptr;
}

void tqRemoveEditorReactor() {
  if (CTQModuleApp* app = tqGetApp()) tqRemoveEditorReactor(*app);
}

void tqAddDocManagerReactor() {
  CTQModuleApp* app = tqGetApp();
  if (!app) return;
  // As with the editor reactor, an earlier one is removed first so that no document event arrives
  // twice.
  tqRemoveDocManagerReactor(*app);
  app->m_pDocReactor = new CTQDocManagerReactor;
  if (AcApDocManager* manager = acDocManagerPtr()) manager->addReactor(app->m_pDocReactor);
}

// Unregisters before deleting, so the host holds no pointer to a deleted reactor.
void tqRemoveDocManagerReactor(CTQModuleApp& app) {
  if (!app.m_pDocReactor) return;
  if (AcApDocManager* manager = acDocManagerPtr()) manager->removeReactor(app.m_pDocReactor);
  delete app.m_pDocReactor;
  app.m_pDocReactor = nullptr;
}

void tqRemoveDocManagerReactor() {
  if (CTQModuleApp* app = tqGetApp()) tqRemoveDocManagerReactor(*app);
}

namespace {

// The library's own database reactor of the module; null when the module keeps its own or none.
CTQDatabaseReactor* libraryDbReactor() {
  CTQModuleApp* app = tqGetApp();
  return app ? dynamic_cast<CTQDatabaseReactor*>(app->m_pDbReactor) : nullptr;
}

AcDbDatabase* hostDatabase() {
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  return services ? services->workingDatabase() : nullptr;
}

}  // namespace

void tqAddDatabaseReactor() {
  CTQModuleApp* app = tqGetApp();
  // A reactor of another type in m_pDbReactor belongs to the module and is left in place. One of
  // the library's own is removed and replaced by a new one.
  if (!app || (app->m_pDbReactor && !libraryDbReactor())) return;
  tqRemoveDatabaseReactor();
  // Only created here; it receives events once tqAttachDatabaseReactor has added it to a database.
  app->m_pDbReactor = new CTQDatabaseReactor;
}

// Works on the database that is current at the time of the call, so each drawing needs its own
// call while it is the working one. Does nothing when the module uses its own reactor.
void tqAttachDatabaseReactor() {
  CTQDatabaseReactor* reactor = libraryDbReactor();
  AcDbDatabase* db = hostDatabase();
  if (reactor && db) db->addReactor(reactor);
}

void tqDetachDatabaseReactor() {
  CTQDatabaseReactor* reactor = libraryDbReactor();
  AcDbDatabase* db = hostDatabase();
  if (reactor && db) db->removeReactor(reactor);
}

void tqRemoveDatabaseReactor() {
  CTQDatabaseReactor* reactor = libraryDbReactor();
  if (!reactor) return;
  // Detached from every drawing first: the host must not call a deleted reactor.
  if (AcApDocManager* manager = acDocManagerPtr()) {
    // The iterator belongs to the caller and is deleted after the loop. Documents without a
    // database are passed over.
    AcApDocumentIterator* it = manager->newAcApDocumentIterator();
    for (; it && !it->done(); it->step())
      if (AcApDocument* doc = it->document(); doc && doc->database()) doc->database()->removeReactor(reactor);
    delete it;
  }
  // tqGetApp() cannot be null here, because the reactor above was found through it.
  tqGetApp()->m_pDbReactor = nullptr;
  delete reactor;
}
