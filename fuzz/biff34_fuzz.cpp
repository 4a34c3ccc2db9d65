// Excel 3.0 and 4.0 files of any bytes: the reader refuses them with a damaged-database error or
// gives sheets whose records have exactly one value per field.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dao/dao.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    for (const dao::Sheet& sheet : dao::ReadBiff34(bytes))
      for (const auto& record : sheet.Table.Records)
        if (record.size() != sheet.Table.Fields.size()) std::abort();
  } catch (const dao::Error& e) {
    if (e.Number() != dao::kDamagedDatabase) std::abort();
  }
  return 0;
}
