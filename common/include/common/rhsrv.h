// TQRhSrv: the service of the Rundholm parts program's own module, which no module of this
// product registers; callers look it up at every use (tqRhSrv) and skip their step without it.
// The operations are the service's slot table, in order.
#pragma once

#include "common/moduleapp.h"
#include "mfc/cstring.h"

class TQRhSrv : public CTQSrv {
 public:
  virtual int reserved1(int) = 0;                                  // 1
  // Converts the information data of the current drawing (mode 0).
  virtual int convertInfo(int mode) = 0;                           // 2
  // Opens the exchange protocol of that name in the outside list editor; the result is unused.
  virtual int runRequest(const char* protocolName) = 0;            // 3
  // The folder of the list format files, ending in a path separator.
  virtual void getFormatFolder(CString* folder) = 0;               // 4
};

// The registered service, looked up now; null when the parts program's module is not loaded.
inline TQRhSrv* tqRhSrv() { return static_cast<TQRhSrv*>(tqFindService("TQRhSrv")); }
