// An audit note: what reading a drawing (or checking a list) found and whether it was fixed. The
// numbered codes are listed in dxf.h.
#pragma once

#include <string>

namespace cad {

struct AuditEntry {
  int code;
  std::string handle;  // the object's handle, when there is one
  std::string message;
  bool fixed;
};

}  // namespace cad
