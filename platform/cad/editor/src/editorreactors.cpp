// The editor object and its reactors (kept in the order added; removal during a notification is
// safe), the default notifications, and the deep-clone notifications of host operations.
#include "cad/editorreactors.h"

#include <algorithm>

#include "cad/clone.h"
#include "internal.h"

// Holds one process-wide list of editor reactors and passes deep-clone events on to it. The
// default handlers do nothing, so a reactor overrides just the events it cares about. Adding
// appends to the list, while removing one reactor or dropping those of a module only nulls the
// slot, so positions stay stable and readers must expect nulls. Creating the editor object also
// hooks the end of deep clones, which then reaches the reactors through notifyEndDeepClone.
void AcEditorReactor::commandWillStart(const char*) {}
void AcEditorReactor::commandEnded(const char*) {}
void AcEditorReactor::commandCancelled(const char*) {}
void AcEditorReactor::commandFailed(const char*) {}
void AcEditorReactor::unknownCommand(const char*, void*) {}
void AcEditorReactor::lispWillStart(const char*) {}
void AcEditorReactor::lispEnded() {}
void AcEditorReactor::lispCancelled() {}
void AcEditorReactor::beginDwgOpen(const char*) {}
void AcEditorReactor::endDwgOpen(const char*) {}
void AcEditorReactor::beginSave(AcDbDatabase*, const char*) {}
void AcEditorReactor::saveComplete(AcDbDatabase*, const char*) {}
void AcEditorReactor::beginClose(AcDbDatabase*) {}
void AcEditorReactor::sysVarWillChange(const char*) {}
void AcEditorReactor::sysVarChanged(const char*, Adesk::Boolean) {}
void AcEditorReactor::beginDeepClone(AcDbDatabase*, AcDbIdMapping&) {}
void AcEditorReactor::endDeepClone(AcDbIdMapping&) {}
void AcEditorReactor::pickfirstModified() {}

namespace {

// Removed reactors leave a null slot until no notification is running.
struct ReactorList {
  std::vector<AcEditorReactor*> items;
};

ReactorList& reactors() {
  // Allocated on first use and not deleted, so the list works during static initialization and
  // still exists while other statics are destroyed.
  static auto* r = new ReactorList;
  return *r;
}

}  // namespace

AcRxClass* AcEditor::desc() {
  static AcRxClass* d = cad::hostClass("AcEditor", AcRxObject::desc(), nullptr, nullptr);
  return d;
}
AcEditor* AcEditor::cast(const AcRxObject* obj) {
  return obj && obj->isKindOf(desc()) ? const_cast<AcEditor*>(static_cast<const AcEditor*>(obj)) : nullptr;
}
AcRxClass* AcEditor::isA() const { return desc(); }

void AcEditor::addReactor(AcEditorReactor* reactor) {
  if (!reactor) return;
  auto& list = reactors().items;
  // A reactor already listed is not added twice. One that was removed and is added again goes to
  // the end, not to its old slot.
  if (std::find(list.begin(), list.end(), reactor) == list.end()) list.push_back(reactor);
}

void AcEditor::removeReactor(AcEditorReactor* reactor) {
  for (auto& r : reactors().items)
    if (r == reactor) r = nullptr;
}

AcEditor* acedEditor = cad::editorObject();

namespace cad {

AcEditor* editorObject() {
  // The initializer runs once, so the listener is registered once; a second registration would
  // send each reactor endDeepClone twice per clone.
  static auto* e = [] {
    // Every deep clone of the database ends with endDeepClone to the editor reactors.
    addDeepCloneListener([](AcDbIdMapping& map) { notifyEndDeepClone(map); });
    return new AcEditor;
  }();
  return e;
}

std::size_t editorReactorCount() { return reactors().items.size(); }

// Null means either an index past the end or a removed reactor, so loop up to
// editorReactorCount(), which counts null slots too, rather than stopping at the first null.
AcEditorReactor* editorReactorAt(std::size_t i) {
  auto& list = reactors().items;
  return i < list.size() ? list[i] : nullptr;
}

void notifyBeginDeepClone(AcDbDatabase* destDb, AcDbIdMapping& idMap) {
  forEachEditorReactor([&](AcEditorReactor* r) { r->beginDeepClone(destDb, idMap); });
}

void notifyEndDeepClone(AcDbIdMapping& idMap) {
  forEachEditorReactor([&](AcEditorReactor* r) { r->endDeepClone(idMap); });
}

void forgetEditorReactorsOf(Module* m) {
  for (auto& r : reactors().items)
    if (r && moduleOfObject(r) == m) r = nullptr;
}

}  // namespace cad
