// Parts lists of a bill of 10 000 rows whose cell texts wait in the real protocol store (a folder
// of protocol files under a temporary root): the list built in 10 pages of 1 000 rows, then every
// page rebuilt in place (each under 2 s); and the list editor's answer for a second bill of 10 000
// rows, without tables, applied with 100 merges and 100 deletions (under 1 s).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "common/xavlink.h"
#include "realstore.h"
#include "core/kernel.h"
#include "core/kernelsrv_impl.h"
#include "coreservices.h"
#include "partsformats.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/partslist.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root.h"

namespace {

constexpr int kRows = 10000;
constexpr int kPages = 10;

// The temporary root with the store, the services, the configuration and a drawing.
struct Setting {
  std::string format;

  Setting() {
    char folder[] = "/tmp/partslist-table-XXXXXX";
    win::setRoot(mkdtemp(folder));
    bindRealStore();

    bindCoreServices();
    new CTQKernelSrv;
    const std::string root = win::root();
    format = root + "/ISO_BOM.dft";
    std::string text;
    win::readFile(std::string(TORQ_SOURCE) + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft", text);
    win::writeFileAtomic(format, text);
    win::writeFileAtomic(root + "/active.cfg",
                         "[BomKey]\nKey1=NAME\n[BomAttribs]\nNAME=NAME\n[BomAttribsDef]\nITEM=ITEM,POS\nNAME=NAME\n"
                         "[DrawingData]\nUTDrawingName=BENCH\n");
    new BenchFormatsService(root + "/");
    tqKernel().cfgFile = win::windowsPath(root + "/active.cfg").c_str();
    cad::newDocument("Bench.dwg");
    tqBomRegisterClasses();
  }
  ~Setting() { std::filesystem::remove_all(win::root()); }
};

Setting& setting() {
  static Setting s;
  return s;
}

// A bill of 10 000 rows and the list editor's answer about it.
struct Bill {
  AcDbObjectId bomId;
  CString answer;
  std::string name;
  std::string format;

  explicit Bill(const char* billName) : name(billName), format(setting().format) {
    tqCreateBom(billName, "ISO_BOM.dft", bomId);

    CTQExchangeProtocol protocol;
    protocol.createNew();
    answer = protocol.name;
    protocol.beginChanges();
    protocol.putGlobalData("UTDrawingName", "BENCH");
    protocol.putGlobalData("BomName", billName);
    protocol.putGlobalData("FormatFile", "ISO_BOM.dft");
    protocol.putGlobalData("ActionType", "1");
    protocol.putGlobalData("BOMActionType", "0");
    TQPBom* bom = nullptr;
    acdbOpenObject(bom, bomId, AcDb::kForWrite);
    for (int r = 0; r < kRows; ++r) {
      AcDbObjectId rowId;
      const std::string n = std::to_string(r + 1);
      bom->addRow(n.c_str(), ("PART" + n).c_str(), static_cast<Adesk::Int16>(r % 30000 + 1), rowId);
      const std::string key = std::to_string(rowId.asOldId());
      protocol.putKeyWord("BOMRows", key.c_str(), "x");
      protocol.putKeyWord(key.c_str(), "rank", n.c_str());
      protocol.putKeyWord(key.c_str(), "editNumItem", "0");
      protocol.putKeyWord(key.c_str(), "position", n.c_str());
      protocol.putKeyWord(key.c_str(), "ColumnValues", (n + "#1#Part " + n + "#GB-" + n + "#S235JR#1.0").c_str());
      // 100 rows merge their successor, 100 others go.
      if (r % 100 == 0 && r + 1 < kRows) protocol.putKeyWord("BOMChange", key.c_str(), "3,");
      if (r % 100 == 50) protocol.putKeyWord("BOMChange", key.c_str(), "2");
    }
    bom->close();
    protocol.endChanges();
    protocol.close();
  }
};

Bill& bill() {
  static Bill b("BIG");
  return b;
}

Bill& answered() {
  static Bill b("ANSWERED");
  return b;
}

void prepare(CTQPartsList& worker, Bill& b) {
  CString name = b.answer;
  worker.protocol.open(name);
  worker.bomId = b.bomId;
  worker.bomName = b.name.c_str();
  worker.formatPath = b.format.c_str();
}

void BM_BuildTenPages(benchmark::State& state) {
  Bill& b = bill();
  int built = 0;
  for (auto _ : state) {
    CTQPartsList worker;
    prepare(worker, b);
    // Each page: its corner, then a height of the heading (two lines) and 1 000 rows of 7.
    std::string script;
    for (int page = 0; page < kPages; ++page)
      script += std::to_string(200 * page) + ",0\n" + std::to_string(200 * page) + ",7014\n";
    cad::commandLine().addScript(script);
    acdbOpenObject(worker.bom, b.bomId, AcDb::kForWrite);
    built = worker.insertTable();
    worker.bom->close();
    worker.bom = nullptr;
  }
  TQPBom* bom = nullptr;
  acdbOpenObject(bom, b.bomId, AcDb::kForRead);
  const size_t pages = bom->tables().size();
  bom->close();
  if (built != 1 || pages != kPages) state.SkipWithError("the pages were not built");
  state.counters["rows"] = kRows;
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_BuildTenPages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RefreshInPlace(benchmark::State& state) {
  Bill& b = bill();
  int refreshed = 0;
  for (auto _ : state) {
    CTQPartsList worker;
    prepare(worker, b);
    refreshed = worker.refreshTables();
  }
  if (refreshed != 1) state.SkipWithError("the tables were not rebuilt");
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_RefreshInPlace)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ApplyAnswer(benchmark::State& state) {
  Bill& b = answered();
  int applied = 0;
  for (auto _ : state) {
    CTQPartsList worker(b.answer);
    applied = worker.run();
  }
  TQPBom* bom = nullptr;
  acdbOpenObject(bom, b.bomId, AcDb::kForRead);
  const int left = bom->rowIds().length();
  bom->close();
  if (applied != 1 || left != kRows - 100) state.SkipWithError("the answer was not applied");
  state.counters["rows"] = kRows;
  state.counters["rows left"] = left;
}
BENCHMARK(BM_ApplyAnswer)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
