// Runtime classes: AcRxObject (its first six virtual operations are the destructor, isA, clone,
// copyFrom, isEqualTo and comparedTo), AcRxClass with its parent chain, and the class registry
// that host classes and custom classes of plug-ins register in (by class name and by DXF name).
#pragma once

#include "cad/status.h"

class AcRxClass;
class AcRxObject;

namespace AcRx {
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
}  // namespace AcRx

namespace AcDb {
enum DwgVersion { kDHL_CURRENT = 0, kDHL_1015 = 23, kDHL_1500 = 24, kDHL_1800 = 25, kDHL_1800a = 25 };
enum MaintenanceReleaseVersion { kMReleaseCurrent = 0, kMRelease0 = 0 };
}  // namespace AcDb

typedef AcRxObject* (*AppPseudoConstructor)();

class AcRxObject {
 public:
  virtual ~AcRxObject();
  virtual AcRxClass* isA() const;
  virtual AcRxObject* clone() const;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
  virtual bool isEqualTo(const AcRxObject* other) const;
  virtual AcRx::Ordering comparedTo(const AcRxObject* other) const;

  static AcRxClass* desc();
  static AcRxObject* cast(const AcRxObject* obj) { return const_cast<AcRxObject*>(obj); }
  bool isKindOf(const AcRxClass* cls) const;
};

// A runtime class is itself an object, so the class dictionary can hand classes out.
class AcRxClass : public AcRxObject {
 public:
  static AcRxClass* cast(const AcRxObject* obj) {
    return dynamic_cast<AcRxClass*>(const_cast<AcRxObject*>(obj));
  }
  AcRxClass(const char* name, AcRxClass* parent, AppPseudoConstructor ctor, const char* dxfName,
            const char* appName, int dwgVersion, int maintVersion, int proxyFlags, bool hostClass);
  const char* name() const { return mName; }
  const char* dxfName() const { return mDxfName; }
  const char* appName() const { return mAppName; }
  AcRxClass* myParent() const { return mParent; }
  bool isDerivedFrom(const AcRxClass* other) const;
  AcRxObject* create() const { return mCtor ? mCtor() : nullptr; }
  AppPseudoConstructor constructor() const { return mCtor; }
  int proxyFlags() const { return mProxyFlags; }
  int dwgVersion() const { return mDwgVersion; }
  int maintenanceVersion() const { return mMaintVersion; }
  // True for the host's own classes; false for classes registered by plug-ins (custom classes),
  // whose own data the drawing file stores through their DWG filer.
  bool isHostClass() const { return mHost; }

 private:
  static constexpr int kLine = 12;  // ancestors kept by depth: a derivation test is one compare
  char* mName;
  char* mDxfName;
  char* mAppName;
  AcRxClass* mParent;
  AppPseudoConstructor mCtor;
  int mDwgVersion, mMaintVersion, mProxyFlags;
  bool mHost;
  int mDepth = 0;                      // AcRxObject's class: 0
  const AcRxClass* mLine[kLine] = {};  // mLine[d]: the ancestor at depth d (this class at mDepth)
};

// Registers a custom class under its name. Registering the same class again (same parent, DXF
// name and constructor) answers the first registration; a different class under a name that is
// taken is fatal: the process prints "Class mismatch" and aborts.
AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int proxyFlags,
                        AppPseudoConstructor ctor, const char* dxfName, const char* appName);
AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int dwgVersion,
                        int maintVersion, int proxyFlags, AppPseudoConstructor ctor,
                        const char* dxfName, const char* appName);
// Parents are resolved at registration; kept for plug-ins that call it after registering.
void acrxBuildClassHierarchy();
// Removes a class from the registry; objects of the class keep working until deleted.
bool deleteAcRxClass(AcRxClass* cls);
AcRxClass* acrxFindAcRxClass(const char* className);

namespace cad {
AcRxClass* classByDxfName(const char* dxfName);
// Host classes are registered once, in a fixed order, by cad::registerHostClasses (called by
// every database constructor).
void registerHostClasses();
AcRxClass* hostClass(const char* name, AcRxClass* parent, AppPseudoConstructor ctor, const char* dxfName);
}  // namespace cad

// Declares desc(), cast() and isA() for a class.
#define ACRX_DECLARE_MEMBERS(CLASS_NAME)                                                  \
 public:                                                                                  \
  static AcRxClass* desc();                                                               \
  static CLASS_NAME* cast(const AcRxObject* inPtr) {                                      \
    return (inPtr == nullptr || !inPtr->isKindOf(CLASS_NAME::desc()))                     \
               ? nullptr                                                                  \
               : const_cast<CLASS_NAME*>(static_cast<const CLASS_NAME*>(inPtr));          \
  }                                                                                       \
  AcRxClass* isA() const override;                                                        \
  static AcRxClass* gpDesc;                                                               \
  static void rxInit();                                                                   \
  static AcRxObject* pseudoConstructor()

// Defines the members of a custom class with its DXF name and application name (plug-ins).
// CLASS_NAME::rxInit() registers the class; desc() answers it afterwards.
#define ACRX_DXF_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINTENANCE_VERSION,  \
                                PROXY_FLAGS, DXF_NAME, APP)                                \
  AcRxClass* CLASS_NAME::gpDesc = nullptr;                                                 \
  AcRxClass* CLASS_NAME::desc() {                                                          \
    if (!gpDesc) gpDesc = acrxFindAcRxClass(#CLASS_NAME);                                  \
    return gpDesc;                                                                         \
  }                                                                                        \
  AcRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }                        \
  AcRxObject* CLASS_NAME::pseudoConstructor() { return new CLASS_NAME(); }                 \
  void CLASS_NAME::rxInit() {                                                              \
    gpDesc = newAcRxClass(#CLASS_NAME, #PARENT_CLASS, DWG_VERSION, MAINTENANCE_VERSION,    \
                          PROXY_FLAGS, &CLASS_NAME::pseudoConstructor, #DXF_NAME, #APP);   \
  }
