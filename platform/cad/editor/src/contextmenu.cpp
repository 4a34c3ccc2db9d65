// Object context menus: providers per class, asked by the host's context menu over objects.
#include <algorithm>

#include "cad/commands.h"
#include "cad/entity.h"
#include "internal.h"
#include "win/menumodel.h"

namespace cad {

namespace {

// Keeps a process-wide list that pairs a class with the context object supplying its menu. Opening
// a menu takes the class of the first selected object, or AcDbEntity when there is none to read,
// and asks matching providers in order of registration until one returns a menu. A nonzero item id
// also runs that item unless the menu refuses it. Contexts are held as plain pointers, so they
// must be removed, singly or by module, before they die.
struct Provider {
  AcRxClass* cls;
  AcEdUIContext* context;
};

std::vector<Provider>& providers() {
  static auto* p = new std::vector<Provider>;
  return *p;
}

}  // namespace

void forgetContextMenusOf(Module* m) {
  auto& list = providers();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Provider& p) { return moduleOfObject(p.context) == m; }),
             list.end());
}

bool openObjectContextMenu(const AcDbObjectIdArray& ids, Adesk::UInt32 itemId, std::string& refused) {
  refused.clear();
  // The class of the first object decides which providers are asked (most derived first).
  AcRxClass* cls = AcDbEntity::desc();
  if (!ids.isEmpty()) {
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, ids[0], AcDb::kForRead) == Acad::eOk) {
      cls = obj->isA();
      obj->close();
    }
  }
  // Iterates over a copy, because the context's callbacks may add or remove providers and so
  // invalidate iterators into the shared vector.
  std::vector<Provider> list = providers();
  for (const Provider& p : list) {
    if (!cls || !cls->isDerivedFrom(p.cls)) continue;
    void* menu = p.context->getMenuContext(cls, ids);
    if (!menu) continue;
    p.context->OnUpdateMenu();
    if (itemId) {
      refused = win::menuItemRefusal(*static_cast<HMENU*>(menu), itemId);
      if (refused.empty()) p.context->onCommand(itemId);
    }
    return true;
  }
  return false;
}

}  // namespace cad

bool acedAddObjectContextMenu(AcRxClass* cls, AcEdUIContext* context, const void*) {
  if (!cls || !context) return false;
  cad::providers().push_back({cls, context});
  return true;
}

bool acedRemoveObjectContextMenu(AcRxClass* cls, AcEdUIContext* context) {
  auto& list = cad::providers();
  auto it = std::find_if(list.begin(), list.end(), [&](const cad::Provider& p) { return p.cls == cls && p.context == context; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
