// The system registry and its dictionaries: the service dictionary, the class dictionary (a
// view of the runtime class registry), the dynamic linker, and the registry entries of the
// command stack and the editor.
#include "cad/services.h"

#include <set>
#include <type_traits>

#include "cad/editorreactors.h"
#include "cad/modules.h"
#include "internal.h"

namespace {

// The class registry seen as a dictionary (classes by name).
class ClassDictionary : public AcRxDictionary {
 public:
  // Every lookup goes straight to the runtime class registry, so a class found there is visible
  // here without being copied into mEntries.
  AcRxObject* at(const char* key) const override { return acrxFindAcRxClass(key); }
  bool has(const char* key) const override { return acrxFindAcRxClass(key) != nullptr; }
  // The view is read-only: this and remove() ignore their arguments and return null, so nothing is
  // ever stored through them.
  AcRxObject* atPut(const char*, AcRxObject*) override { return nullptr; }
  AcRxObject* remove(const char*) override { return nullptr; }
};

class DynamicLinker : public AcRxDynamicLinker {};

// Names are only added to this set, so it still knows a service after its dictionary entry is
// gone. It is allocated once and never freed, which keeps it usable during static destruction.
std::set<std::string>& everRegistered() {
  static auto* s = new std::set<std::string>;
  return *s;
}

AcRxDictionary& serviceDictionary() {
  static auto* d = new AcRxDictionary(false);
  return *d;
}

}  // namespace

// --- AcRxDictionary ---------------------------------------------------------------------------

AcRxClass* AcRxDictionary::desc() {
  // The parent's desc() is an argument here, so the parent class exists before this one is made;
  // the static makes that happen once.
  static AcRxClass* d = cad::hostClass("AcRxDictionary", AcRxObject::desc(), nullptr, nullptr);
  return d;
}
AcRxDictionary* AcRxDictionary::cast(const AcRxObject* obj) {
  return obj && obj->isKindOf(desc()) ? const_cast<AcRxDictionary*>(static_cast<const AcRxDictionary*>(obj)) : nullptr;
}
AcRxClass* AcRxDictionary::isA() const { return desc(); }

AcRxDictionary::~AcRxDictionary() {
  // Without mDelete the dictionary merely points at its values, and their owners must outlive the
  // entries.
  if (mDelete)
    for (auto& [k, v] : mEntries) delete v;
}

AcRxObject* AcRxDictionary::at(const char* key) const {
  if (!key) return nullptr;
  auto it = mEntries.find(key);
  // Null can mean an absent key or a key stored with a null object; has() tells the two apart.
  return it == mEntries.end() ? nullptr : it->second;
}

AcRxObject* AcRxDictionary::atPut(const char* key, AcRxObject* obj) {
  if (!key) return nullptr;
  // A new key gets a null slot here, so the first put of "A" returns null and a second put returns
  // the first object. The replaced object is not deleted, even with mDelete; the caller has to
  // deal with it.
  AcRxObject*& slot = mEntries[key];
  AcRxObject* old = slot;
  slot = obj;
  return old;
}

bool AcRxDictionary::has(const char* key) const { return key && mEntries.count(key) != 0; }

AcRxObject* AcRxDictionary::remove(const char* key) {
  if (!key) return nullptr;
  auto it = mEntries.find(key);
  if (it == mEntries.end()) return nullptr;
  // The object is handed back undeleted, so from here on the destructor no longer covers it.
  AcRxObject* obj = it->second;
  mEntries.erase(it);
  return obj;
}

int AcRxDictionary::numEntries() const { return static_cast<int>(mEntries.size()); }

// The caller owns the iterator and must delete it.
AcRxDictionaryIterator* AcRxDictionary::newIterator() { return new AcRxDictionaryIterator(this); }

AcRxDictionaryIterator::AcRxDictionaryIterator(const AcRxDictionary* dict) : mSnapshot(dict->mEntries) {
  mIt = mSnapshot.begin();
}
bool AcRxDictionaryIterator::done() const { return mIt == mSnapshot.end(); }
// Returns whether an entry is left to read: over two entries the first call gives true, the second
// false, and further calls stay at the end.
bool AcRxDictionaryIterator::next() {
  if (mIt != mSnapshot.end()) ++mIt;
  return !done();
}
const char* AcRxDictionaryIterator::key() const { return done() ? nullptr : mIt->first.c_str(); }
AcRxObject* AcRxDictionaryIterator::object() const { return done() ? nullptr : mIt->second; }

// --- services and the dynamic linker ------------------------------------------------------------

AcRxClass* AcRxService::desc() {
  static AcRxClass* d = cad::hostClass("AcRxService", AcRxObject::desc(), nullptr, nullptr);
  return d;
}
AcRxService* AcRxService::cast(const AcRxObject* obj) {
  return obj && obj->isKindOf(desc()) ? const_cast<AcRxService*>(static_cast<const AcRxService*>(obj)) : nullptr;
}
AcRxClass* AcRxService::isA() const { return desc(); }

AcRxClass* AcRxDynamicLinker::desc() {
  static AcRxClass* d = cad::hostClass("AcRxDynamicLinker", AcRxObject::desc(), nullptr, nullptr);
  return d;
}
AcRxDynamicLinker* AcRxDynamicLinker::cast(const AcRxObject* obj) {
  return obj && obj->isKindOf(desc()) ? const_cast<AcRxDynamicLinker*>(static_cast<const AcRxDynamicLinker*>(obj))
                                      : nullptr;
}
AcRxClass* AcRxDynamicLinker::isA() const { return desc(); }

// The first registration wins: if X is stored under a name and Y is offered later, X stays and is
// returned, so a caller sees by comparing pointers whether its own object was taken.
AcRxObject* AcRxDynamicLinker::registerService(const char* serviceName, AcRxService* service) {
  if (!serviceName || !*serviceName) return nullptr;
  AcRxDictionary& dict = serviceDictionary();
  everRegistered().insert(serviceName);
  if (AcRxObject* existing = dict.at(serviceName)) return existing;
  dict.atPut(serviceName, service);
  return service;
}

AcRxObject* AcRxDynamicLinker::getService(const char* serviceName) { return serviceDictionary().at(serviceName); }

bool AcRxDynamicLinker::loadModule(const char* fileName, bool printIt, bool) {
  if (!fileName) return false;
  if (acedArxLoad(fileName) == RTNORM) return true;
  (void)printIt;
  // A failed load still counts as success when the module is already loaded, so the loaded list is
  // searched for the name, ignoring case and accepting a match anywhere in an entry. The list must
  // be released after the search.
  resbuf* loaded = acedArxLoaded();
  bool found = false;
  std::string name = cad::upper(fileName);
  for (resbuf* rb = loaded; rb; rb = rb->rbnext)
    if (cad::upper(rb->resval.rstring).find(name) != std::string::npos) found = true;
  acutRelRb(loaded);
  return found;
}

bool AcRxDynamicLinker::unloadModule(const char* fileName, bool) { return acedArxUnload(fileName) == RTNORM; }

bool AcRxDynamicLinker::loadApp(const char* appName, int, bool printIt, bool asCmd) {
  return loadModule(appName, printIt, asCmd);
}

// --- the system registry ------------------------------------------------------------------------

AcRxDictionary* acrxSysRegistry() {
  // Built on first use. The functions called in this initialiser must not call acrxSysRegistry()
  // themselves, since re-entering a static's initialisation is undefined.
  static AcRxDictionary* reg = [] {
    auto* r = new AcRxDictionary(false);
    // This is the same object the linker uses, so a service registered through either route is
    // found through both.
    r->atPut(ACRX_SERVICE_DICTIONARY, &serviceDictionary());
    r->atPut(ACRX_CLASS_DICTIONARY, new ClassDictionary);
    r->atPut(ACRX_DYNAMIC_LINKER, new DynamicLinker);
    r->atPut(ACRX_COMMAND_DOCK, cad::commandStackObject());
    r->atPut(ACAD_EDITOR, cad::editorObject());
    return r;
  }();
  return reg;
}

bool acrxServiceIsRegistered(const char* serviceName) {
  if (!serviceName) return false;
  // The set answers for services registered through the linker, even after removal; the dictionary
  // adds those put into it directly.
  return everRegistered().count(serviceName) != 0 || serviceDictionary().has(serviceName);
}

namespace cad {

// Drops the entries whose objects belong to m from both dictionaries, without deleting the
// objects. The names stay in everRegistered(), so acrxServiceIsRegistered() keeps returning true
// for services that came through the linker.
void forgetServicesOf(Module* m) {
  for (AcRxDictionary* dict : {&serviceDictionary(), acrxSysRegistry()}) {
    // Keys are gathered as string copies first and removed after the walk, so no entry is erased
    // while the iterator is in use.
    std::vector<std::string> gone;
    AcRxDictionaryIterator it(dict);
    for (; !it.done(); it.next())
      if (moduleOfObject(it.object()) == m) gone.push_back(it.key());
    for (const std::string& k : gone) dict->remove(k.c_str());
  }
}

}  // namespace cad
