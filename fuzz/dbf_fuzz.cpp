// dBase files of any bytes: the reader refuses them with a damaged-database error or one of a
// code page it cannot read, or gives records of exactly one value per field.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dao/dao.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const dao::Recordset rs = dao::ReadDbf(bytes);
    for (const auto& record : rs.Records)
      if (record.size() != rs.Fields.size()) std::abort();
  } catch (const dao::Error& e) {
    if (e.Number() != dao::kDamagedDatabase && e.Number() != dao::kUnreadableCodePage) std::abort();
  }
  return 0;
}
