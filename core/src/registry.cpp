// The service registry: the table behind TQAddSrvToList, TQGetSrv and TQDelSrvFromList, and the
// sweep at the core's shutdown.
#include "core/registry.h"

#include <set>
#include <utility>
#include <vector>

#include "mfc/collections.h"

namespace {

// Made at first use and freed by the sweep, so that it outlives every static object of the core
// (the sweep runs while the core's library is being detached).
CMapStringToPtr* g_services = nullptr;

CMapStringToPtr& services() {
  if (!g_services) g_services = new CMapStringToPtr;
  return *g_services;
}

}  // namespace

int TQAddSrvToList(const char* name, void* object) {
  services().SetAt(name ? name : "", object);
  return 1;
}

void* TQGetSrv(const char* name) {
  void* object = nullptr;
  return services().Lookup(name ? name : "", object) ? object : nullptr;
}

int TQDelSrvFromList(const char* name) { return services().RemoveKey(name ? name : "") ? 1 : 0; }

void tqSweepServiceRegistry() {
  std::vector<std::pair<CString, void*>> entries;
  CMapStringToPtr& map = services();
  CString name;
  void* object = nullptr;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    map.GetNextAssoc(pos, name, object);
    if (object) entries.emplace_back(name, object);
  }
  std::set<void*> freed;
  for (auto& [serviceName, service] : entries) {
    if (!freed.insert(service).second) continue;
    auto* srv = static_cast<CTQSrv*>(service);
    srv->setActive(FALSE);
    delete srv;
  }
  delete g_services;
  g_services = nullptr;
}
