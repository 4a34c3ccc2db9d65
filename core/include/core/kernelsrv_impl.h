// CTQKernelSrv: the core's implementation of TQKernelSrv, each slot a forwarding to the one
// kernel object; and the core's database reactor that remembers the last appended object.
#pragma once

#include "cad/reactors.h"
#include "common/kernelsrv.h"

// Remembers the id of the last object appended to the database it is attached to.
class CTQCoreDbReactor : public AcDbDatabaseReactor {
 public:
  // Each append overwrites the id kept before, so when one operation appends several objects only
  // the last of them can be asked for afterwards.
  void objectAppended(const AcDbDatabase* db, const AcDbObject* obj) override;
  // Kept as an id and not as the object's pointer, because the pointer handed to the notification
  // is not meant to be held after it returns, while an id can be opened later.
  AcDbObjectId lastAppended;
};

class CTQKernelSrv final : public TQKernelSrv {
 public:
  // Registers the service under "TQKernelSrv".
  CTQKernelSrv();

  int isMcad() override;
  CString getStandardName() override;
  double getScale() override;
  // The kernel sets no factor outside 1:1000000 to 1000000:1 and answers 0 for it, so the result
  // has to be checked before the new scale is relied on.
  int setScale(double scale) override;
  double getDimScale() override;
  double setDimFactor(double factor) override;
  // The number in a reserved name is its place in this list counted from isMcad as 1: setDimFactor
  // is 6, this one 7, getDwgMark 8. It ignores its argument.
  int reserved7(int) override { return 0; }
  int getDwgMark() override;
  int notInitialize() override;
  int isDwgInitialized() override;
  int isDesktopHost() override;
  int isMechanicalHost() override;
  int isLtHost() override;
  CString getDdeString() override;
  CString getDdeTopic() override;
  // Belongs before the operation whose result is wanted; otherwise getLastAppended can still name
  // an object from earlier work when that operation appends nothing.
  void resetLastAppended() override;
  CTQEname getLastAppended() override;
  // The kernel's own method defaults file to nullptr; this override declares no default, so a call
  // through this class has to pass it.
  int getProfileString(const char* section, const char* key, CString& value, const char* file) override;
  int getProfileInt(const char* section, const char* key, int* value, const char* file) override;
  int getProfileDist(const char* section, const char* key, double* value, const char* file) override;
  int getProfileAngle(const char* section, const char* key, double* value, const char* file) override;
  int getProfileBool(const char* section, const char* key, int* value, const char* file) override;
  int getProfilePoint(const char* section, const char* key, AcGePoint3d* value, const char* file) override;
  int getProfileList(const char* section, const char* key, CStringList* items, const char* file) override;
  int getSectionKeys(const char* section, CStringList* keys, const char* file) override;
  int getSectionValues(const char* section, const char* prefix, CStringList* values, const char* file) override;
  // Can answer 0 because of the value itself: a General, Default standard that is not among the
  // active configuration's standards is refused.
  int writeProfileString(const char* section, const char* key, const char* value, const char* file) override;
  int writeProfileInt(const char* section, const char* key, int value, const char* file) override;
  int writeProfileReal(const char* section, const char* key, double value, const char* file) override;
  int writeProfileBool(const char* section, const char* key, int value, const char* file) override;
  int writeProfilePoint(const char* section, const char* key, AcGePoint3d value, const char* file) override;
  int getRegString(HKEY root, const char* subKey, const char* valueName, CString& value) override;
  int getRegStringAbs(HKEY root, const char* key, const char* valueName, CString& value) override;
  int setRegString(HKEY root, const char* subKey, const char* valueName, const char* value) override;
  int setRegStringAbs(HKEY root, const char* key, const char* valueName, const char* value) override;
  const char* getMessage(int number) override;
  CString getHomeDir() override;
  CString getLocalDir() override;
  CString getTempDir() override;
  // The per-user folder is searched before the home folder, so a user's copy of a file wins over
  // the installed one.
  int findFile(const char* name, CString& path) override;
  CString getCfgFile() override;
  CString getIniFile() override;
  int getLinFile(CString& path) override;
  // The second argument takes the place of the one the kernel's showHelp calls file.
  int showHelp(int context, const char* topic) override;
  int reserved45() override { return 0; }
  int loadMenuGroup(CString section, CString& group) override;
  int reserved47() override { return 0; }
  int reserved48() override { return 0; }
  int reserved49() override { return 0; }
  int setStandard(const char* name) override;
  int getAppDwgMark() override;
};
