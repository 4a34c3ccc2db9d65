// The material import on any bytes: as delimited text with each separator the import offers,
// and as an SQLite database file opened read-only, each of its tables read whole; both end in the
// lists a new table is made from. A damaged database is refused with an error, never changed.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dao/dao.h"
#include "materials/mat_editor_dialogs.h"
#include "materials/mat_tables.h"
#include "win/files.h"
#include "win/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static win::test::TempRoot root;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  for (char separator : {'\t', ';', ',', ' '}) {
    std::vector<std::vector<std::string>> lines;
    DB_Im::SplitDelimited(bytes, separator, lines);
    if (lines.size() < 2) continue;
    std::vector<std::vector<std::optional<std::string>>> records;
    for (size_t i = 1; i < lines.size(); ++i) {
      std::vector<std::optional<std::string>> record(lines[i].begin(), lines[i].end());
      record.resize(lines[0].size());
      records.push_back(std::move(record));
    }
    MatTableImport read;
    int replaced = 0;
    DB_Im::TableLists(lines[0], records, read, replaced);
  }

  const std::string path = root.native("tmp/import.db");
  root.write("tmp/import.db", bytes);
  try {
    std::unique_ptr<dao::Database> db = dao::OpenDatabase(path, false, true, "");
    int tables = 0;
    for (const dao::TableDef& def : db->TableDefs()) {
      if (def.Attributes != 0 || ++tables > 4) continue;
      try {
        dao::Recordset rs = db->OpenRecordset(def.Name);
        MatTableImport read;
        int replaced = 0;
        DB_Im::TableLists(rs.Fields, rs.Records, read, replaced);
      } catch (const dao::Error&) {
      }
    }
  } catch (const dao::Error&) {
  }
  if (root.read("tmp/import.db") != bytes) std::abort();   // opened read-only: the file is the user's
  return 0;
}
