// The parts program's service answering the folder of the list formats, for the parts-list
// benchmarks that run the module without the parts program. Made with new: the registry owns it.
#pragma once

#include <string>

#include "common/rhsrv.h"
#include "mfc/cstring.h"

class BenchFormatsService : public TQRhSrv {
 public:
  explicit BenchFormatsService(const std::string& folder) : folder_(folder.c_str()) { registerAs("TQRhSrv"); }
  int reserved1(int) override { return 0; }
  int convertInfo(int) override { return 0; }
  int runRequest(const char*) override { return 0; }
  void getFormatFolder(CString* folder) override { *folder = folder_; }

 private:
  CString folder_;
};
