// "TQKernelService": the core's configuration kernel (TQKernelSrv) for host applications. Every
// operation but four constants looks the kernel up in the core's registry and answers what it
// answers; without a kernel the answer is the operation's failure value.
#include "common/kernelsrv.h"
#include "services_impl.h"

namespace {

// Passes configuration calls from host applications on to the core's kernel. Nothing is cached:
// each forwarded call asks tqKernelSrv() again, runs the lambda on what it finds, and falls back
// to the failure value when it finds none. The failure argument also fixes the return type,
// because Result is deduced from it alone. A double operation must therefore say 0.0: with a plain
// 0 a scale of 2.5 would come back as 2. The reserved operations and the empty strings answer
// without asking the kernel.
template <class Call, class Result>
Result forward(Call call, Result failure) {
  TQKernelSrv* kernel = tqKernelSrv();
  return kernel ? call(*kernel) : failure;
}

// The expression is pasted after "k.", so it must begin with a member of TQKernelSrv. Capturing by
// reference is enough because the lambda runs before forward returns, while the caller's arguments
// are still alive. Commas are harmless as long as they stand inside the call's own parentheses.
#define KERNEL(expression, failure) forward([&](TQKernelSrv& k) { return k.expression; }, failure)

}  // namespace

int KernelRxSrv::isMcad() { return KERNEL(isMcad(), 0); }
CString KernelRxSrv::getStandardName() { return KERNEL(getStandardName(), CString()); }
// Without a kernel the scale is 0.0, so a caller that divides by it has to test it first.
double KernelRxSrv::getScale() { return KERNEL(getScale(), 0.0); }
int KernelRxSrv::setScale(double scale) { return KERNEL(setScale(scale), 0); }
double KernelRxSrv::getDimScale() { return KERNEL(getDimScale(), 0.0); }
double KernelRxSrv::setDimFactor(double factor) { return KERNEL(setDimFactor(factor), 0.0); }
// The argument is unnamed because it is not read; the answer is 0 with or without a kernel.
int KernelRxSrv::reserved12(int) { return 0; }
int KernelRxSrv::getDwgMark() { return KERNEL(getDwgMark(), 0); }
int KernelRxSrv::notInitialize() { return KERNEL(notInitialize(), 0); }
int KernelRxSrv::isDwgInitialized() { return KERNEL(isDwgInitialized(), 0); }
int KernelRxSrv::isDesktopHost() { return KERNEL(isDesktopHost(), 0); }
CString KernelRxSrv::getDdeString() { return KERNEL(getDdeString(), CString()); }
CString KernelRxSrv::getDdeTopic() { return KERNEL(getDdeTopic(), CString()); }
int KernelRxSrv::reserved19() { return 0; }

// Without a kernel the output is not written at all, so a caller must look at the answer before
// using value; the other reads that fill an output behave alike.
int KernelRxSrv::getProfileString(const char* section, const char* key, CString& value, const char* file) {
  return KERNEL(getProfileString(section, key, value, file), 0);
}
int KernelRxSrv::getProfileInt(const char* section, const char* key, int* value, const char* file) {
  return KERNEL(getProfileInt(section, key, value, file), 0);
}
int KernelRxSrv::getProfileDist(const char* section, const char* key, double* value, const char* file) {
  return KERNEL(getProfileDist(section, key, value, file), 0);
}
int KernelRxSrv::getProfileAngle(const char* section, const char* key, double* value, const char* file) {
  return KERNEL(getProfileAngle(section, key, value, file), 0);
}
int KernelRxSrv::getProfileBool(const char* section, const char* key, int* value, const char* file) {
  return KERNEL(getProfileBool(section, key, value, file), 0);
}

// The kernel writes into a temporary that starts as the caller's point; the caller's point
// changes only when the key was read, as with every other profile read.
int KernelRxSrv::getProfilePoint(const char* section, const char* key, AcGePoint3d* value, const char* file) {
  // A null value is allowed: the kernel then writes into a default point and the answer still
  // tells whether the key was read.
  AcGePoint3d temporary = value ? *value : AcGePoint3d();
  const int found = KERNEL(getProfilePoint(section, key, &temporary, file), 0);
  if (found && value) *value = temporary;
  return found;
}

int KernelRxSrv::getProfileList(const char* section, const char* key, CStringList* items, const char* file) {
  return KERNEL(getProfileList(section, key, items, file), 0);
}
int KernelRxSrv::getSectionKeys(const char* section, CStringList* keys, const char* file) {
  return KERNEL(getSectionKeys(section, keys, file), 0);
}
int KernelRxSrv::getSectionValues(const char* section, const char* prefix, CStringList* values, const char* file) {
  return KERNEL(getSectionValues(section, prefix, values, file), 0);
}
// An answer of 0 without a kernel means that nothing was written; the value is not kept for a
// later try. The same holds for the other write operations.
int KernelRxSrv::writeProfileString(const char* section, const char* key, const char* value, const char* file) {
  return KERNEL(writeProfileString(section, key, value, file), 0);
}
int KernelRxSrv::writeProfileInt(const char* section, const char* key, int value, const char* file) {
  return KERNEL(writeProfileInt(section, key, value, file), 0);
}
int KernelRxSrv::writeProfileReal(const char* section, const char* key, double value, const char* file) {
  return KERNEL(writeProfileReal(section, key, value, file), 0);
}
int KernelRxSrv::writeProfileBool(const char* section, const char* key, int value, const char* file) {
  return KERNEL(writeProfileBool(section, key, value, file), 0);
}
int KernelRxSrv::writeProfilePoint(const char* section, const char* key, AcGePoint3d value, const char* file) {
  return KERNEL(writeProfilePoint(section, key, value, file), 0);
}

int KernelRxSrv::getRegString(HKEY root, const char* subKey, const char* valueName, CString& value) {
  return KERNEL(getRegString(root, subKey, valueName, value), 0);
}
int KernelRxSrv::getRegStringAbs(HKEY root, const char* key, const char* valueName, CString& value) {
  return KERNEL(getRegStringAbs(root, key, valueName, value), 0);
}
int KernelRxSrv::setRegString(HKEY root, const char* subKey, const char* valueName, const char* value) {
  return KERNEL(setRegString(root, subKey, valueName, value), 0);
}
int KernelRxSrv::setRegStringAbs(HKEY root, const char* key, const char* valueName, const char* value) {
  return KERNEL(setRegStringAbs(root, key, valueName, value), 0);
}

// The kernel's pointer is passed through uncopied. Without a kernel the caller gets an empty
// literal, not null.
const char* KernelRxSrv::getMessage(int number) { return KERNEL(getMessage(number), ""); }
CString KernelRxSrv::getHomeDir() { return KERNEL(getHomeDir(), CString()); }
CString KernelRxSrv::getLocalDir() { return KERNEL(getLocalDir(), CString()); }
CString KernelRxSrv::getTempDir() { return KERNEL(getTempDir(), CString()); }
CString KernelRxSrv::getEmptyString() { return CString(); }
int KernelRxSrv::findFile(const char* name, CString& path) { return KERNEL(findFile(name, path), 0); }
CString KernelRxSrv::getCfgFile() { return KERNEL(getCfgFile(), CString()); }
CString KernelRxSrv::getEmptyStringAgain() { return getEmptyString(); }
int KernelRxSrv::showHelp(int context, const char* topic) { return KERNEL(showHelp(context, topic), 0); }
int KernelRxSrv::reserved47() { return 0; }
// The section is a by-value copy that lives until this method returns, so the lambda can refer to
// it during the call.
int KernelRxSrv::loadMenuGroup(CString section, CString& group) { return KERNEL(loadMenuGroup(section, group), 0); }
