// Drawing files of any bytes through the DXF reader: it refuses or opens without a fault, and
// what it opened is written and read back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cad/dxf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  AcDbDatabase db(false, true);
  std::vector<cad::AuditEntry> audit;
  if (cad::readDxfText(&db, text, &audit) != Acad::eOk) return 0;
  std::string saved;
  if (cad::writeDxfText(&db, saved) != Acad::eOk) std::abort();
  AcDbDatabase back(false, true);
  if (cad::readDxfText(&back, saved) != Acad::eOk) std::abort();
  return 0;
}
