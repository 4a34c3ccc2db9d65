// The dimensioning module's handle on the outside limits-and-fits library DuDezUri: where the
// library lies and the help callback it gets. The library itself is loaded on first use.
#pragma once

#include "mfc/cstring.h"

class CDUDezUriLib {
 public:
  typedef void (*HelpCallback)(int context);

  void setFileName(const CString& file) { fileName_ = file; }
  const CString& fileName() const { return fileName_; }
  void setHelpCallback(HelpCallback help) { help_ = help; }
  HelpCallback helpCallback() const { return help_; }

 private:
  CString fileName_;
  HelpCallback help_ = nullptr;
};
