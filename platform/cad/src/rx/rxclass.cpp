// Runtime classes and the class registry (by class name and by DXF name).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#include <string>

#include "cad/rx.h"
#include "db/customrecords.h"

namespace {

// Keeps the process-wide registry of runtime classes and answers ancestry questions about them.
// Application classes enter through newAcRxClass and the host's own through hostClass; both link a
// class to its parent at construction and file it by name and, if it has one, by DXF name.
// Deleting an application class takes it out of both maps but keeps the object in a retired list,
// so pointers to it, including those held by derived classes, stay valid.
char* dupString(const char* s) {
  s = s ? s : "";
  size_t n = std::strlen(s) + 1;
  char* r = new char[n];
  std::memcpy(r, s, n);
  return r;
}

struct Registry {
  std::map<std::string, AcRxClass*> byName;
  std::map<std::string, AcRxClass*> byDxf;
  std::vector<AcRxClass*> retired;  // deleted classes, kept for objects that still answer isA()
};

Registry& registry() {
  // Created on first use, so classes can register during static initialisation, and not destroyed
  // at exit, so late lookups still work.
  static Registry* r = new Registry;  // lives for the process
  return *r;
}

std::string upper(const char* s) {
  std::string r = s ? s : "";
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace

AcRxObject::~AcRxObject() = default;
AcRxClass* AcRxObject::isA() const { return AcRxObject::desc(); }
AcRxObject* AcRxObject::clone() const { return nullptr; }
Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }
bool AcRxObject::isEqualTo(const AcRxObject* other) const { return other == this; }
AcRx::Ordering AcRxObject::comparedTo(const AcRxObject*) const { return AcRx::kNotOrderable; }

AcRxClass* AcRxObject::desc() {
  static AcRxClass* d = cad::hostClass("AcRxObject", nullptr, nullptr, nullptr);
  return d;
}

// Goes through the virtual isA, so the answer follows the object's actual class. A null class
// gives false.
bool AcRxObject::isKindOf(const AcRxClass* cls) const {
  AcRxClass* mine = isA();
  return mine && cls && mine->isDerivedFrom(cls);
}

AcRxClass::AcRxClass(const char* name, AcRxClass* parent, AppPseudoConstructor ctor, const char* dxfName,
                     const char* appName, int dwgVersion, int maintVersion, int proxyFlags, bool host)
    : mName(dupString(name)),
      mDxfName(dupString(dxfName)),
      mAppName(dupString(appName)),
      mParent(parent),
      mCtor(ctor),
      mDwgVersion(dwgVersion),
      mMaintVersion(maintVersion),
      mProxyFlags(proxyFlags),
      mHost(host) {
  mDepth = parent ? parent->mDepth + 1 : 0;
  // Stores every ancestor, the class itself included, at the index of its depth, up to kLine
  // entries. A direct child of a root has the root at 0 and itself at 1.
  for (const AcRxClass* c = this; c; c = c->mParent)
    if (c->mDepth < kLine) mLine[c->mDepth] = c;
}

// An ancestor at depth d can only sit at mLine[d], so one comparison settles it. Only ancestors at
// depth kLine or beyond need the walk up the parents. A class counts as derived from itself.
bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  if (!other || other->mDepth > mDepth) return false;
  if (other->mDepth < kLine) return mLine[other->mDepth] == other;
  for (const AcRxClass* c = this; c; c = c->mParent)
    if (c == other) return true;
  return false;
}

AcRxClass* acrxFindAcRxClass(const char* className) {
  auto& r = registry();
  auto it = r.byName.find(className ? className : "");
  return it == r.byName.end() ? nullptr : it->second;
}

AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int dwgVersion, int maintVersion,
                        int proxyFlags, AppPseudoConstructor ctor, const char* dxfName, const char* appName) {
  // Host classes must be in place first, so that the parent is found by name and a clash with a
  // host class is noticed.
  cad::registerHostClasses();
  auto& r = registry();
  AcRxClass* parent = acrxFindAcRxClass(parentClassName);
  if (AcRxClass* old = acrxFindAcRxClass(className)) {
    // Registering the same class again returns the existing one. Versions, proxy flags and
    // application name are not compared; a different parent, constructor or DXF name ends the
    // process.
    bool same = !old->isHostClass() && old->myParent() == parent && old->constructor() == ctor &&
                std::strcmp(old->dxfName(), dxfName ? dxfName : "") == 0;
    if (same) return old;
    std::fprintf(stderr, "Class mismatch\n");
    std::fflush(stderr);
    std::abort();
  }
  auto* cls = new AcRxClass(className, parent, ctor, dxfName, appName, dwgVersion, maintVersion, proxyFlags, false);
  r.byName[className] = cls;
  // A later application class takes over a DXF name already in use, whereas hostClass leaves an
  // existing entry alone.
  if (dxfName && *dxfName) r.byDxf[upper(dxfName)] = cls;
  return cls;
}

AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int proxyFlags,
                        AppPseudoConstructor ctor, const char* dxfName, const char* appName) {
  return newAcRxClass(className, parentClassName, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, proxyFlags, ctor,
                      dxfName, appName);
}

// Nothing is left to do here, since each class gets its parent and depth in its constructor.
void acrxBuildClassHierarchy() {}

bool deleteAcRxClass(AcRxClass* cls) {
  if (!cls || cls->isHostClass()) return false;
  auto& r = registry();
  for (auto it = r.byName.begin(); it != r.byName.end(); ++it)
    if (it->second == cls) {
      r.byName.erase(it);
      break;
    }
  // Searches by pointer, not by DXF name, because another class may have taken that name over and
  // its entry must stay.
  for (auto it = r.byDxf.begin(); it != r.byDxf.end(); ++it)
    if (it->second == cls) {
      r.byDxf.erase(it);
      break;
    }
  r.retired.push_back(cls);
  return true;
}

namespace cad {

// Matches without regard to case, as keys are stored in upper case. Empty names are not filed, so
// null or empty gives null.
AcRxClass* classByDxfName(const char* dxfName) {
  registerHostClasses();
  auto& r = registry();
  auto it = r.byDxf.find(upper(dxfName));
  return it == r.byDxf.end() ? nullptr : it->second;
}

std::vector<AcRxClass*> customClasses() {
  std::vector<AcRxClass*> out;
  for (const auto& [name, cls] : registry().byName)
    if (!cls->isHostClass()) out.push_back(cls);
  return out;
}

std::vector<AcRxClass*> retiredCustomClasses() {
  std::vector<AcRxClass*> out;
  for (AcRxClass* cls : registry().retired)
    if (!cls->isHostClass()) out.push_back(cls);
  return out;
}

AcRxClass* hostClass(const char* name, AcRxClass* parent, AppPseudoConstructor ctor, const char* dxfName) {
  auto& r = registry();
  auto it = r.byName.find(name);
  if (it != r.byName.end()) return it->second;
  auto* cls = new AcRxClass(name, parent, ctor, dxfName, "ObjectDBX Classes", AcDb::kDHL_CURRENT, 0, 0, true);
  r.byName[name] = cls;
  if (dxfName && *dxfName && !r.byDxf.count(upper(dxfName))) r.byDxf[upper(dxfName)] = cls;
  return cls;
}

}  // namespace cad
