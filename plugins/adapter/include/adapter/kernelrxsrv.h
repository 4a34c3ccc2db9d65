// The configuration kernel and the message files as host services: "TQKernelService"
// (TQKernelRxSrv) answers what the core's TQKernelSrv answers, looked up at each call;
// "TQMessageSrv" (CTQRxMessageSrv) keeps a table of message files of its own, one handle each.
// Operations start at slot 6 (after the host object's six); the order below is the interface.
#pragma once

#include "adapter/lookup.h"
#include "cad/geometry.h"
#include "mfc/collections.h"
#include "mfc/cstring.h"
#include "win/registry.h"

class TQKernelRxSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(TQKernelRxSrv)

  virtual int isMcad() = 0;                                                                   // 6
  virtual CString getStandardName() = 0;                                                      // 7
  virtual double getScale() = 0;                                                              // 8
  virtual int setScale(double scale) = 0;                                                     // 9
  virtual double getDimScale() = 0;                                                           // 10
  virtual double setDimFactor(double factor) = 0;                                             // 11
  virtual int reserved12(int) = 0;                                                            // 12: 0
  virtual int getDwgMark() = 0;                                                               // 13
  virtual int notInitialize() = 0;                                                            // 14
  virtual int isDwgInitialized() = 0;                                                         // 15
  virtual int isDesktopHost() = 0;                                                            // 16
  virtual CString getDdeString() = 0;                                                         // 17
  virtual CString getDdeTopic() = 0;                                                          // 18
  virtual int reserved19() = 0;                                                               // 19: 0
  virtual int getProfileString(const char* section, const char* key, CString& value,
                               const char* file = nullptr) = 0;                               // 20
  virtual int getProfileInt(const char* section, const char* key, int* value,
                            const char* file = nullptr) = 0;                                  // 21
  virtual int getProfileDist(const char* section, const char* key, double* value,
                             const char* file = nullptr) = 0;                                 // 22
  virtual int getProfileAngle(const char* section, const char* key, double* value,
                              const char* file = nullptr) = 0;                                // 23
  virtual int getProfileBool(const char* section, const char* key, int* value,
                             const char* file = nullptr) = 0;                                 // 24
  // The point is left as it was unless the key was read.
  virtual int getProfilePoint(const char* section, const char* key, AcGePoint3d* value,
                              const char* file = nullptr) = 0;                                // 25
  virtual int getProfileList(const char* section, const char* key, CStringList* items,
                             const char* file = nullptr) = 0;                                 // 26
  virtual int getSectionKeys(const char* section, CStringList* keys, const char* file = nullptr) = 0;  // 27
  virtual int getSectionValues(const char* section, const char* prefix, CStringList* values,
                               const char* file = nullptr) = 0;                               // 28
  virtual int writeProfileString(const char* section, const char* key, const char* value,
                                 const char* file = nullptr) = 0;                             // 29
  virtual int writeProfileInt(const char* section, const char* key, int value,
                              const char* file = nullptr) = 0;                                // 30
  virtual int writeProfileReal(const char* section, const char* key, double value,
                               const char* file = nullptr) = 0;                               // 31
  virtual int writeProfileBool(const char* section, const char* key, int value,
                               const char* file = nullptr) = 0;                               // 32
  virtual int writeProfilePoint(const char* section, const char* key, AcGePoint3d value,
                                const char* file = nullptr) = 0;                              // 33
  virtual int getRegString(HKEY root, const char* subKey, const char* valueName, CString& value) = 0;  // 34
  virtual int getRegStringAbs(HKEY root, const char* key, const char* valueName, CString& value) = 0; // 35
  virtual int setRegString(HKEY root, const char* subKey, const char* valueName, const char* value) = 0;  // 36
  virtual int setRegStringAbs(HKEY root, const char* key, const char* valueName, const char* value) = 0; // 37
  virtual const char* getMessage(int number) = 0;                                             // 38
  virtual CString getHomeDir() = 0;                                                           // 39
  virtual CString getLocalDir() = 0;                                                          // 40
  virtual CString getTempDir() = 0;                                                           // 41
  virtual CString getEmptyString() = 0;                                                       // 42: ""
  virtual int findFile(const char* name, CString& path) = 0;                                  // 43
  virtual CString getCfgFile() = 0;                                                           // 44
  virtual CString getEmptyStringAgain() = 0;                                                  // 45: ""
  virtual int showHelp(int context, const char* topic) = 0;                                   // 46
  virtual int reserved47() = 0;                                                               // 47: 0
  virtual int loadMenuGroup(CString section, CString& group) = 0;                             // 48
};

class CTQRxMessageSrv : public AcRxService {
 public:
  TQ_HOST_SERVICE_DESC(CTQRxMessageSrv)

  // The handle of a message file: the entry already loaded from exactly this path (case
  // counts), else a new entry; -1 when the file gives no message.
  virtual int loadMessageFile(const char* path) = 0;                                          // 6
  // Empties the entry (its handle is never given out again); 0 for a handle outside the table.
  virtual int unloadMessageFile(int handle) = 0;                                              // 7
  // 1 with the text of the number (borrowed from the file; a missing number reads
  // "Msg no. <n> not found" from one buffer that the next miss overwrites); 0 for a handle
  // outside the table or an emptied one, the text untouched.
  virtual int getMessage(int handle, int number, const char** text) = 0;                      // 8
};
