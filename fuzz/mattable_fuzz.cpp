// The material database's files of any bytes: the same bytes as a material table (opened in two
// languages; one that opens and saves must open again from what was saved), as Matdb.ini, the
// symbol texts and the unit files read when the database opens.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "materials/mat_db.h"
#include "materials/mat_symbols.h"
#include "materials/mat_table.h"
#include "materials/mat_tables.h"
#include "materials/matdb_module.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace {

struct Session {
  Session() {
    Common::GlobalStandalone = true;
    Common::GlobalQuiet = true;
    root.copyFromInstall("bin/matdb.lng");
    root.copyFromInstall("bin/MatDb.msg");
    root.copyFromInstall("bin/calc.lng");
    root.write("bin/Mat/.keep", "");
    root.write("bin/Db/.keep", "");
    MultiMsg::LoadMessages();
  }
  std::string table(const std::string& name) const { return win::windowsPath(root.native("bin/Mat")) + "\\" + name; }
  win::test::TempRoot root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  session.root.write("bin/Mat/F.tb", bytes);
  for (const char* language : {"EN", "CS"}) {
    std::string shown = language;
    CMatTable table;
    if (!table.OpenTable(session.table("F.tb"), true, shown)) continue;
    MatSymbolList columns;
    MatRowList rows;
    int32_t count = 0;
    table.GetData(columns, rows, count);
    std::string languages;
    table.GetLanguages(languages, false);
    if (!table.Save(session.table("G.tb"))) continue;
    CMatTable again;
    std::string same = language;
    if (!again.OpenTable(session.table("G.tb"), true, same)) std::abort();   // saved, yet unreadable
    if (again.GetDataRowCount() != table.GetDataRowCount()) std::abort();
  }

  for (const char* file : {"Matdb.ini", "Symbols.lng", "Units.mm.lng", "Units.in.lng"})
    session.root.write(std::string("bin/Db/") + file, bytes);
  CMatDB db;
  std::string path = win::windowsPath(session.root.native("bin/Db")), why, language = "EN";
  if (db.OpenDB(path, why, false, language) && db.Symbols) {
    db.Symbols->ReadFromDB();
  }
  win::recorder().clear();
  return 0;
}
