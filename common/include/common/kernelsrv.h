// TQKernelSrv: the configuration kernel of the core module as every module sees it, registered as
// "TQKernelSrv". Settings of the configuration file and the drawing's copy of it, the module INI,
// registry values of the product, installation folders, the current standard, the drawing scale,
// the host kind, messages, help and menu groups. The core module holds the implementation.
#pragma once

#include "cad/geometry.h"
#include "common/ename.h"
#include "common/moduleapp.h"
#include "mfc/collections.h"
#include "win/registry.h"

// Profile operations take a section, a key and an optional INI file: null means the active
// configuration file together with the drawing's copy of it. Reads answer 1 when found.
class TQKernelSrv : public CTQSrv {
 public:
  // The trailing numbers follow the declaration order, and a compiled caller reaches a virtual
  // method by its position in the table. Inserting, removing or reordering a method here shifts
  // those after it, so every module that includes this header must then be rebuilt together with
  // the core module.
  virtual int isMcad() = 0;                                                                   // 1
  virtual CString getStandardName() = 0;                                                      // 2
  virtual double getScale() = 0;                                                              // 3
  virtual int setScale(double scale) = 0;                                                     // 4
  virtual double getDimScale() = 0;                                                           // 5
  // Answers a double, unlike setScale, whose int result comes back separately from the value
  // passed in; don't test this result as a success flag.
  virtual double setDimFactor(double factor) = 0;                                             // 6
  // The reserved methods keep the positions of their neighbours. Being pure virtual, they still
  // need a body in the implementation, with this same signature.
  virtual int reserved7(int) = 0;                                                             // 7
  virtual int getDwgMark() = 0;                                                               // 8
  virtual int notInitialize() = 0;                                                            // 9
  virtual int isDwgInitialized() = 0;                                                         // 10
  virtual int isDesktopHost() = 0;                                                            // 11
  virtual int isMechanicalHost() = 0;                                                         // 12
  virtual int isLtHost() = 0;                                                                 // 13
  virtual CString getDdeString() = 0;                                                         // 14
  virtual CString getDdeTopic() = 0;                                                          // 15
  virtual void resetLastAppended() = 0;                                                       // 16
  // The name comes back by value, so the caller's holder does not change when a later call answers
  // another entity. Test it with isNull before passing it to tqEntGet.
  virtual CTQEname getLastAppended() = 0;                                                     // 17
  // The result tells only whether the key was found; the text comes back through `value`. The
  // default for `file` is taken from the class the call is made through, so an override reached
  // through this interface gets null whatever default it declares itself.
  virtual int getProfileString(const char* section, const char* key, CString& value,
                               const char* file = nullptr) = 0;                               // 18
  // A stored 0 and a missing key differ only in the result: for a key holding 0 the call answers 1
  // and `*value` is 0. Set `*value` to the fallback beforehand and test the result.
  virtual int getProfileInt(const char* section, const char* key, int* value,
                            const char* file = nullptr) = 0;                                  // 19
  // Distances and angles have separate reads, but both fill a double, so the compiler does not
  // notice when one is called in place of the other.
  virtual int getProfileDist(const char* section, const char* key, double* value,
                             const char* file = nullptr) = 0;                                 // 20
  virtual int getProfileAngle(const char* section, const char* key, double* value,
                              const char* file = nullptr) = 0;                                // 21
  // The flag is a whole int, so a C++ bool's address cannot be passed.
  virtual int getProfileBool(const char* section, const char* key, int* value,
                             const char* file = nullptr) = 0;                                 // 22
  virtual int getProfilePoint(const char* section, const char* key, AcGePoint3d* value,
                              const char* file = nullptr) = 0;                                // 23
  virtual int getProfileList(const char* section, const char* key, CStringList* items,
                             const char* file = nullptr) = 0;                                 // 24
  virtual int getSectionKeys(const char* section, CStringList* keys, const char* file = nullptr) = 0;  // 25
  virtual int getSectionValues(const char* section, const char* prefix, CStringList* values,
                               const char* file = nullptr) = 0;                               // 26
  // Pass the same `file` as the matching read: a setting read from a named INI file but written
  // without the name goes to the active configuration instead.
  virtual int writeProfileString(const char* section, const char* key, const char* value,
                                 const char* file = nullptr) = 0;                             // 27
  // A double passed here is converted to int without an error, so 2.5 would be stored as 2;
  // fractional values belong in writeProfileReal.
  virtual int writeProfileInt(const char* section, const char* key, int value,
                              const char* file = nullptr) = 0;                                // 28
  virtual int writeProfileReal(const char* section, const char* key, double value,
                               const char* file = nullptr) = 0;                               // 29
  virtual int writeProfileBool(const char* section, const char* key, int value,
                               const char* file = nullptr) = 0;                               // 30
  virtual int writeProfilePoint(const char* section, const char* key, AcGePoint3d value,
                                const char* file = nullptr) = 0;                              // 31
  // Registry values (REG_SZ); the relative forms work below the product's key.
  virtual int getRegString(HKEY root, const char* subKey, const char* valueName, CString& value) = 0;  // 32
  // Takes the same parameter types as the relative form, so a mix-up compiles: a full key path
  // given to getRegString is looked for below the product's key.
  virtual int getRegStringAbs(HKEY root, const char* key, const char* valueName, CString& value) = 0; // 33
  virtual int setRegString(HKEY root, const char* subKey, const char* valueName, const char* value) = 0;  // 34
  virtual int setRegStringAbs(HKEY root, const char* key, const char* valueName, const char* value) = 0; // 35
  // Hands out a bare pointer where the folder getters answer a CString; the caller doesn't own the
  // text and must not free it.
  virtual const char* getMessage(int number) = 0;                                             // 36
  virtual CString getHomeDir() = 0;                                                           // 37
  virtual CString getLocalDir() = 0;                                                          // 38
  virtual CString getTempDir() = 0;                                                           // 39
  virtual int findFile(const char* name, CString& path) = 0;                                  // 40
  virtual CString getCfgFile() = 0;                                                           // 41
  virtual CString getIniFile() = 0;                                                           // 42
  virtual int getLinFile(CString& path) = 0;                                                  // 43
  virtual int showHelp(int context, const char* topic) = 0;                                   // 44
  virtual int reserved45() = 0;                                                               // 45
  // `section` is passed as a copy, while `group` is a reference through which the call can hand
  // back text.
  virtual int loadMenuGroup(CString section, CString& group) = 0;                             // 46
  virtual int reserved47() = 0;                                                               // 47
  virtual int reserved48() = 0;                                                               // 48
  virtual int reserved49() = 0;                                                               // 49
  virtual int setStandard(const char* name) = 0;                                              // 50
  // Add new methods after this one, so that the existing positions 1 to 51 stay as they are.
  virtual int getAppDwgMark() = 0;                                                            // 51
};

// The registered kernel service, looked up now; null when the core has none.
inline TQKernelSrv* tqKernelSrv() { return static_cast<TQKernelSrv*>(tqFindService("TQKernelSrv")); }
