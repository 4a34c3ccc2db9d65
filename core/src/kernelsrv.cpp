// CTQKernelSrv: every slot forwards to the core's kernel object.
#include "core/kernelsrv_impl.h"

#include "cad/dbobject.h"
#include "cad/entlist.h"
#include "core/kernel.h"

// Notes the newest object added to the database, overwriting the one before.
// CTQKernelSrv::resetLastAppended clears the note and getLastAppended turns it into an entity
// name.
void CTQCoreDbReactor::objectAppended(const AcDbDatabase*, const AcDbObject* obj) {
  // Stores the id rather than the pointer, because the pointer must not be used once the object
  // has been closed, while the id stays usable.
  if (obj) lastAppended = obj->objectId();
}

namespace {

// The cast is unchecked, so the application's m_pDbReactor must hold a CTQCoreDbReactor or null.
// The result is null when there is no application or no reactor yet, and the callers have to test
// for that.
CTQCoreDbReactor* coreDbReactor() {
  CTQModuleApp* app = tqGetApp();
  return app ? static_cast<CTQCoreDbReactor*>(app->m_pDbReactor) : nullptr;
}

}  // namespace

// The object is registered under this literal, so changing the text changes the name it is
// registered under.
CTQKernelSrv::CTQKernelSrv() { registerAs("TQKernelSrv"); }

// Like the slots after it, this asks tqKernel() anew on each call and stores nothing here, so a
// caller sees the kernel's state at that moment.
int CTQKernelSrv::isMcad() { return tqKernel().isMcad(); }
// Returned by value: the caller gets its own string, and changing it does not alter the kernel's
// standard name.
CString CTQKernelSrv::getStandardName() { return tqKernel().standardName; }
double CTQKernelSrv::getScale() { return tqKernel().getScale(); }
int CTQKernelSrv::setScale(double scale) { return tqKernel().setScale(scale); }
double CTQKernelSrv::getDimScale() { return tqKernel().getDimScale(); }
double CTQKernelSrv::setDimFactor(double factor) { return tqKernel().setDimFactor(factor); }
// Reads dwgMark, a different kernel field from the appDwgMark returned by getAppDwgMark; the two
// are not interchangeable.
int CTQKernelSrv::getDwgMark() { return tqKernel().dwgMark; }
int CTQKernelSrv::notInitialize() { return tqKernel().notInitialize(); }
// Reads the same dwgInitEnabled field as lispIsDwgInitialized, so service callers and AutoLISP get
// the same answer.
int CTQKernelSrv::isDwgInitialized() { return tqKernel().dwgInitEnabled; }
int CTQKernelSrv::isDesktopHost() { return tqKernel().desktopHost; }
int CTQKernelSrv::isMechanicalHost() { return tqKernel().mechanicalHost; }
int CTQKernelSrv::isLtHost() { return tqKernel().ltHost; }
CString CTQKernelSrv::getDdeString() { return tqKernel().ddeString; }
CString CTQKernelSrv::getDdeTopic() { return tqKernel().ddeTopic; }

// Call this before an operation whose new object is wanted. If nothing is appended afterwards,
// getLastAppended then gives an empty name instead of an older object. Without a reactor it does
// nothing.
void CTQKernelSrv::resetLastAppended() {
  if (CTQCoreDbReactor* reactor = coreDbReactor()) reactor->lastAppended = AcDbObjectId();
}

// Gives the name of the last object appended since the reset. When several were appended, only the
// last is known.
CTQEname CTQKernelSrv::getLastAppended() {
  CTQCoreDbReactor* reactor = coreDbReactor();
  ads_name name = {0, 0};
  // The order of the tests matters: the reactor is checked before it is used, and a null id ends
  // the test before acdbGetAdsName. An id that cannot be turned into a name also gives an empty
  // result.
  if (!reactor || reactor->lastAppended.isNull() || acdbGetAdsName(name, reactor->lastAppended) != Acad::eOk)
    return CTQEname();
  return CTQEname(name);
}

// The return value tells success and the text comes back through value. The file pointer is passed
// on unchanged, including null, which is also what the AutoLISP functions pass when no file is
// given.
int CTQKernelSrv::getProfileString(const char* section, const char* key, CString& value, const char* file) {
  return tqKernel().getProfileString(section, key, value, file);
}
int CTQKernelSrv::getProfileInt(const char* section, const char* key, int* value, const char* file) {
  return tqKernel().getProfileInt(section, key, value, file);
}
int CTQKernelSrv::getProfileDist(const char* section, const char* key, double* value, const char* file) {
  return tqKernel().getProfileDist(section, key, value, file);
}
// Has the same parameters as getProfileDist, so a mix-up compiles without complaint; the kernel
// has a separate reader for each.
int CTQKernelSrv::getProfileAngle(const char* section, const char* key, double* value, const char* file) {
  return tqKernel().getProfileAngle(section, key, value, file);
}
int CTQKernelSrv::getProfileBool(const char* section, const char* key, int* value, const char* file) {
  return tqKernel().getProfileBool(section, key, value, file);
}
int CTQKernelSrv::getProfilePoint(const char* section, const char* key, AcGePoint3d* value, const char* file) {
  return tqKernel().getProfilePoint(section, key, value, file);
}
int CTQKernelSrv::getProfileList(const char* section, const char* key, CStringList* items, const char* file) {
  return tqKernel().getProfileList(section, key, items, file);
}
int CTQKernelSrv::getSectionKeys(const char* section, CStringList* keys, const char* file) {
  return tqKernel().getSectionKeys(section, keys, file);
}
int CTQKernelSrv::getSectionValues(const char* section, const char* prefix, CStringList* values, const char* file) {
  return tqKernel().getSectionValues(section, prefix, values, file);
}
// Forwards the write alone. The writeRefusal check and the takeStoredStandard step belong to
// lispWpps and are not carried out in this slot.
int CTQKernelSrv::writeProfileString(const char* section, const char* key, const char* value, const char* file) {
  return tqKernel().writeProfileString(section, key, value, file);
}
int CTQKernelSrv::writeProfileInt(const char* section, const char* key, int value, const char* file) {
  return tqKernel().writeProfileInt(section, key, value, file);
}
int CTQKernelSrv::writeProfileReal(const char* section, const char* key, double value, const char* file) {
  return tqKernel().writeProfileReal(section, key, value, file);
}
// The value goes on as it is; lispWppb, in contrast, reduces it to 1 or 0 first.
int CTQKernelSrv::writeProfileBool(const char* section, const char* key, int value, const char* file) {
  return tqKernel().writeProfileBool(section, key, value, file);
}
int CTQKernelSrv::writeProfilePoint(const char* section, const char* key, AcGePoint3d value, const char* file) {
  return tqKernel().writeProfilePoint(section, key, value, file);
}
// Uses a different kernel function from getRegStringAbs, although the parameters have the same
// types; the write slots are paired in the same way.
int CTQKernelSrv::getRegString(HKEY root, const char* subKey, const char* valueName, CString& value) {
  return tqKernel().getRegString(root, subKey, valueName, value);
}
int CTQKernelSrv::getRegStringAbs(HKEY root, const char* key, const char* valueName, CString& value) {
  return tqKernel().getRegStringAbs(root, key, valueName, value);
}
int CTQKernelSrv::setRegString(HKEY root, const char* subKey, const char* valueName, const char* value) {
  return tqKernel().setRegString(root, subKey, valueName, value);
}
int CTQKernelSrv::setRegStringAbs(HKEY root, const char* key, const char* valueName, const char* value) {
  return tqKernel().setRegStringAbs(root, key, valueName, value);
}
// Hands out the kernel's own pointer, not a copy as the CString getters do. The callers in the
// layer commands and in lispSetScale use it at once and do not free it.
const char* CTQKernelSrv::getMessage(int number) { return tqKernel().getMessage(number); }
CString CTQKernelSrv::getHomeDir() { return tqKernel().homeDir; }
CString CTQKernelSrv::getLocalDir() { return tqKernel().localDir; }
CString CTQKernelSrv::getTempDir() { return tqKernel().tempDir; }
int CTQKernelSrv::findFile(const char* name, CString& path) { return tqKernel().findFile(name, path); }
CString CTQKernelSrv::getCfgFile() { return tqKernel().cfgFile; }
CString CTQKernelSrv::getIniFile() { return tqKernel().iniFile; }
int CTQKernelSrv::getLinFile(CString& path) { return tqKernel().getLinFile(path); }
// The topic may be null: lispHelp passes null when the user named none.
int CTQKernelSrv::showHelp(int context, const char* topic) { return tqKernel().showHelp(context, topic); }
int CTQKernelSrv::loadMenuGroup(CString section, CString& group) { return tqKernel().loadMenuGroup(section, group); }
int CTQKernelSrv::setStandard(const char* name) { return tqKernel().setStandard(name); }
int CTQKernelSrv::getAppDwgMark() { return tqKernel().appDwgMark; }
