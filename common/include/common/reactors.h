// The application event handler (CTQAppEventHandler) and the two host reactors the library
// attaches for a module that has one: the editor reactor collects object ids during a command
// and hands the valid ones to the handler when the command ends; the document-manager reactor
// reports the document that became current.
#pragma once

#include "cad/adscodes.h"
#include "cad/reactors.h"
#include "cad/documents.h"
#include "cad/editorreactors.h"
#include "cad/ids.h"
#include "mfc/collections.h"

// The interface through which a module hears of host events. The defaults do nothing; those
// that answer, answer RTNORM (slot 3 also sets its out-argument to 0). Slots marked "module"
// are never called by the library: each module gives them its own meaning.
class CTQAppEventHandler {
 public:
  virtual int onListItem3(const ads_name name);                          //  0 command end, list 3
  virtual int onListItem1(const ads_name name);                          //  1 command end, list 1
  virtual int onListItem2(const ads_name name);                          //  2 command end, list 2
  virtual int hook3(void* a, void* b, int* out);                         //  3 module
  virtual int hook4(void* a);                                            //  4 module
  virtual int hook5(void* a);                                            //  5 module
  virtual int hook6(void* a, void* b);                                   //  6 module
  virtual void hook7(void* a, void* b);                                  //  7 module
  virtual void hook8(void* a);                                           //  8 module
  virtual void commandWillStart(const char* globalName);                 //  9
  virtual void commandEnded(const char* globalName);                     // 10 ended, cancelled or failed
  virtual void hook11(void* a);                                          // 11 module
  virtual void hook12();                                                 // 12 module
  virtual void beginDwgOpen(const char* fileName);                       // 13 (always null)
  virtual void hook14(void* a);                                          // 14 module
  virtual void hook15(void* a, void* b);                                 // 15 module
  virtual void documentBecameCurrent(const char* fileName, int, int);    // 16 (file name, 0, 0)
  virtual int hook17(void*, void*, void*, void*, void*, void*);          // 17 module
  virtual int hook18(void*, void*, void*, void*, void*, void*);          // 18 module
  virtual int hook19(void*, void*, void*, void*, void*, void*);          // 19 module
  virtual int hook20(void*, void*, void*, void*, void*, void*);          // 20 module
  virtual int hook21(void*, void*, void*, void*, void*, void*);          // 21 module
  virtual void sysVarChanged(const char* varName, int success);          // 22
  virtual void hook23(const char* text);                                 // 23 module
  virtual void hook24(const char* text);                                 // 24 module

  virtual ~CTQAppEventHandler();
};

typedef CArray<AcDbObjectId, AcDbObjectId> CTQObjectIdList;

// The editor reactor of a module. Module code (typically its own database reactor) appends the
// ids of objects touched during a command to the three lists while `busy` is 0; at the end of
// the command the library hands the still valid objects to the handler: list 1 to slot 1, list 2
// to slot 2, list 3 to slot 0.
class CTQEditorReactor : public AcEditorReactor {
 public:
  CTQEditorReactor();

  // Empties the three lists and clears the busy flag.
  void clearLists();

  void commandWillStart(const char* cmdStr) override;
  void commandEnded(const char* cmdStr) override;
  void commandCancelled(const char* cmdStr) override;   // as commandEnded
  void commandFailed(const char* cmdStr) override;      // as commandEnded
  void beginDwgOpen(const char* fileName) override;
  void sysVarChanged(const char* varName, Adesk::Boolean success) override;

  CTQObjectIdList list1, list2, list3;
  // Commands running, the ones a command runs included: only the outermost one's start empties
  // the lists, so a command that runs another keeps what it touched before.
  int running = 0;
  int busy = 0;   // 1 while a drawing loads and while the lists are handed out: collect nothing

 private:
  void handOut(CTQObjectIdList& list, int slot);
};

// The library's database reactor of a module with an event handler: the ids of objects appended,
// modified and erased during a command go to list 1, 2 and 3 of the module's editor reactor,
// except while the object is being undone or the editor reactor is busy.
class CTQDatabaseReactor : public AcDbDatabaseReactor {
 public:
  void objectAppended(const AcDbDatabase* db, const AcDbObject* obj) override;
  void objectModified(const AcDbDatabase* db, const AcDbObject* obj) override;
  void objectErased(const AcDbDatabase* db, const AcDbObject* obj, bool erased = true) override;

 private:
  void collect(const AcDbObject* obj, int list);
};

class CTQDocManagerReactor : public AcApDocManagerReactor {
 public:
  void documentBecameCurrent(AcApDocument* doc) override;
};

// Create the module's reactors, keep them in its application object and attach them to the
// host (the editor of the system registry's "AcEditor" entry, the document manager); the
// removers detach and delete them (nothing happens when there is none).
void tqAddEditorReactor();
void tqRemoveEditorReactor();
void tqAddDocManagerReactor();
void tqRemoveDocManagerReactor();
// The library's database reactor: made (replacing one the template made before) and attached to
// the working database, detached from it, deleted. A database reactor the module keeps itself
// (any other class) is left to the module.
void tqAddDatabaseReactor();
void tqAttachDatabaseReactor();
void tqDetachDatabaseReactor();
void tqRemoveDatabaseReactor();
// The same for a given application object.
class CTQModuleApp;
void tqRemoveEditorReactor(CTQModuleApp& app);
void tqRemoveDocManagerReactor(CTQModuleApp& app);
