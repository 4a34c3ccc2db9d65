// Paradox tables of any bytes, read through the folder a material import opens: the input is a
// table (.db) and its memo file (.mb), a 32-bit little-endian length of the table first. The
// reader refuses them with a damaged-database error or one of a code page it cannot read, or
// gives records of exactly one value per field; it never changes either file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "dao/dao.h"
#include "win/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static win::test::TempRoot root;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t tableBytes = 0;
  for (size_t i = 0; i < 4 && i < size; ++i) tableBytes |= size_t{data[i]} << (8 * i);
  const std::string rest = size < 4 ? bytes : bytes.substr(4);
  if (tableBytes > rest.size()) tableBytes = rest.size();
  const std::string table = rest.substr(0, tableBytes), memo = rest.substr(tableBytes);
  root.write("px/t.db", table);
  if (memo.empty())
    std::remove(root.native("px/t.mb").c_str());
  else
    root.write("px/t.mb", memo);
  try {
    const std::unique_ptr<dao::Database> db = dao::OpenDatabase(root.native("px"), false, true, "Paradox 4.X;");
    for (const dao::TableDef& def : db->TableDefs()) {
      try {
        const dao::Recordset rs = db->OpenRecordset(def.Name);
        for (const auto& record : rs.Records)
          if (record.size() != rs.Fields.size()) std::abort();
      } catch (const dao::Error& e) {
        if (e.Number() != dao::kDamagedDatabase && e.Number() != dao::kUnreadableCodePage) std::abort();
      }
    }
  } catch (const dao::Error& e) {
    if (e.Number() != dao::kDamagedDatabase && e.Number() != dao::kUnreadableCodePage) std::abort();
  }
  if (root.read("px/t.db") != table || (!memo.empty() && root.read("px/t.mb") != memo)) std::abort();
  return 0;
}
