// Excel 3.0 and 4.0 files of any bytes: the reader refuses them with a damaged-database error or
// gives sheets whose records have exactly one value per field. A file read whole lists the same
// sheets without their cells, and each sheet whose name is its own reads alone as it read with
// the others. The same bytes as a later version's workbook: what its sheets claim is read or
// refused as damaged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dao/dao.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    dao::ReadWorkbookClaims(bytes);
  } catch (const dao::Error& e) {
    if (e.Number() != dao::kDamagedDatabase) std::abort();
  }

  std::vector<dao::Sheet> sheets;
  try {
    sheets = dao::ReadBiff34(bytes);
  } catch (const dao::Error& e) {
    if (e.Number() != dao::kDamagedDatabase) std::abort();
    return 0;
  }
  for (const dao::Sheet& sheet : sheets)
    for (const auto& record : sheet.Table.Records)
      if (record.size() != sheet.Table.Fields.size()) std::abort();

  const bool workbook = dao::IsBiff4Workbook(bytes);
  std::vector<std::string> names;
  try {
    names = dao::Biff34SheetNames(bytes);
    if (names.size() != (workbook ? sheets.size() : 0)) std::abort();
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] != sheets[i].Name) std::abort();
      if (std::count(names.begin(), names.end(), names[i]) != 1) continue;
      const dao::Recordset alone = dao::ReadBiff34Sheet(bytes, names[i], names[i], 0);
      if (alone.Fields != sheets[i].Table.Fields || alone.Records != sheets[i].Table.Records) std::abort();
    }
    if (!workbook) {
      const dao::Recordset alone = dao::ReadBiff34Sheet(bytes, "", "file", 0);
      if (alone.Fields != sheets[0].Table.Fields || alone.Records != sheets[0].Table.Records) std::abort();
    }
  } catch (const dao::Error&) {
    std::abort();   // what reads whole lists and reads alone
  }
  return 0;
}
