// The editor and its reactors: command start and end (every command, nested ones included, with
// the global name in upper case without "_" or "."), AutoLISP evaluations, drawings opened,
// saved and closed, system variables changed, deep clones and the pick-first set. The editor is
// the system registry's "AcEditor" entry (also reachable as acedEditor).
#pragma once

#include <cstddef>

#include "cad/adesk.h"
#include "cad/rx.h"

class AcDbDatabase;
class AcDbIdMapping;

class AcEditorReactor : public AcRxObject {
 public:
  virtual void commandWillStart(const char* cmdStr);
  virtual void commandEnded(const char* cmdStr);
  virtual void commandCancelled(const char* cmdStr);
  virtual void commandFailed(const char* cmdStr);
  virtual void unknownCommand(const char* cmdStr, void* unused);
  virtual void lispWillStart(const char* firstLine);
  virtual void lispEnded();
  virtual void lispCancelled();
  virtual void beginDwgOpen(const char* fileName);
  virtual void endDwgOpen(const char* fileName);
  virtual void beginSave(AcDbDatabase* db, const char* intendedName);
  virtual void saveComplete(AcDbDatabase* db, const char* actualName);
  virtual void beginClose(AcDbDatabase* db);
  virtual void sysVarWillChange(const char* varName);
  virtual void sysVarChanged(const char* varName, Adesk::Boolean success);
  virtual void beginDeepClone(AcDbDatabase* destDb, AcDbIdMapping& idMap);
  virtual void endDeepClone(AcDbIdMapping& idMap);
  virtual void pickfirstModified();
};

class AcEditor : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcEditor* cast(const AcRxObject* obj);
  AcRxClass* isA() const override;
  void addReactor(AcEditorReactor* reactor);
  void removeReactor(AcEditorReactor* reactor);
};

extern AcEditor* acedEditor;

namespace cad {

// Calls `fn` on every editor reactor, in the order they were added. A reactor removed during
// the walk is not called afterwards; one added during the walk is called from the next event on.
template <class Fn>
void forEachEditorReactor(Fn fn);

// Tells the editor reactors of a deep clone made by the host (COPY, INSERT, WBLOCK...).
void notifyBeginDeepClone(AcDbDatabase* destDb, AcDbIdMapping& idMap);
void notifyEndDeepClone(AcDbIdMapping& idMap);

// Host internals.
std::size_t editorReactorCount();
AcEditorReactor* editorReactorAt(std::size_t i);

template <class Fn>
void forEachEditorReactor(Fn fn) {
  // Snapshot semantics by index: reactors added during the walk come after the current count.
  std::size_t n = editorReactorCount();
  for (std::size_t i = 0; i < n; ++i) {
    AcEditorReactor* r = editorReactorAt(i);
    if (r) fn(r);
  }
}

}  // namespace cad
