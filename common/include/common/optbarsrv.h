// OptbarSrv: the command option toolbar module's service, registered as "OptbarSrv" while that
// module is loaded. Callers look it up before every use (tqOptbarSrv) and skip the toolbar step
// without it. The operations are the service's slot table, in order.
#pragma once

#include "common/moduleapp.h"
#include "mfc/cstring.h"

class OptbarSrv : public CTQSrv {
 public:
  // The toolbar with one button for each option of the keyword list ("/" between
  // options) and the label text; the result is unused.
  virtual int showForCommand(const char* keywordSpec, const char* text, int flag) = 0;          // 1
  // The toolbar with the entries of one section of the option menu file (null: "option.mnu"
  // found through the kernel, else beside the toolbar module); the result is unused.
  virtual int showMenuForPrompt(const char* menuFile, const char* section, const char* keywords,
                                const char* text, int flag) = 0;                               // 2
  virtual void hide() = 0;                                                                     // 3
  // Stores the value under the upper-case name for the toolbar's value fields; an empty value
  // removes the name.
  virtual void setValue(const char* name, CString value) = 0;                                  // 4
};

// The registered toolbar service, looked up now; null when the toolbar module is not loaded.
inline OptbarSrv* tqOptbarSrv() { return static_cast<OptbarSrv*>(tqFindService("OptbarSrv")); }
