// The request for the list editor about a bill of 1 000 rows and 5 000 part occurrences, each
// occurrence a sub-protocol of its own, written into the real protocol store (a folder of
// protocol files under a temporary root). The whole request should take well under 2 s. And a
// bill of 1 500 parts (150 rows of 10) as a bill command sends it: the request written, then
// removed from the store with its parts, in wall time (waits for the disk count).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/xavlink.h"
#include "realstore.h"
#include "gearbox.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/partcollector.h"
#include "win/root.h"

namespace {

constexpr int kRows = 1000;
constexpr int kOccurrencesPerRow = 5;

struct Bill {
  AcDbDatabase db{true, true};
  AcDbObjectId bomId;
  std::string root;

  Bill(int rows, int occurrencesPerRow) {
    char folder[] = "/tmp/partslist-request-XXXXXX";
    root = mkdtemp(folder);
    activate();
    bindRealStore();

    tqBomRegisterClasses();
    gearbox::makeBlocks(&db);
    tqCreateBom("GEARBOX", "ISO_BOM.dft", bomId);
    TQPBom* bom = nullptr;
    acdbOpenObject(bom, bomId, AcDb::kForWrite);
    for (int r = 0; r < rows; ++r) {
      AcDbObjectId rowId;
      bom->addRow(std::to_string(r + 1).c_str(), ("PART" + std::to_string(r)).c_str(),
                  static_cast<Adesk::Int16>(r + 1), rowId);
      TQPBomRow* row = nullptr;
      acdbOpenObject(row, rowId, AcDb::kForWrite);
      for (int o = 0; o < occurrencesPerRow; ++o) {
        const AcGePoint3d at(10.0 * o, 10.0 * r, 0);
        TQPartPlace place;
        place.key = "PART" + std::to_string(r);
        place.idLink = place.idReference =
            gearbox::insert(&db, db.modelSpaceId(), gearbox::kScrew.block, at, 0, &gearbox::kScrew);
        row->addLink(place);
      }
      row->close();
    }
    bom->close();
  }
  ~Bill() { std::filesystem::remove_all(root); }

  // Its root and drawing are the process's.
  void activate() {
    win::setRoot(root);
    acdbHostApplicationServices()->setWorkingDatabase(&db);
  }
};

Bill& bill() {
  static Bill b(kRows, kOccurrencesPerRow);
  b.activate();
  return b;
}

// The attribute sets of the configuration shipped, each with its tags.
void defineSets(CTQPartCollector& collector) {
  for (const char* set : {"BOMPOSITION:POS", "QTY:QTY", "NAME:NAME", "DESIGNATION:DESIGNATION", "MATERIAL:MATERIAL",
                          "MASS:MASS"}) {
    const std::string text = set;
    const CString variable = text.substr(0, text.find(':')).c_str();
    const CString tag = text.substr(text.find(':') + 1).c_str();
    collector.tagToVariable.SetAt(tag, variable);
    collector.firstTags.emplace_back(variable, tag);
  }
}

void BM_WriteRequest(benchmark::State& state) {
  Bill& b = bill();
  CTQPartCollector collector(b.bomId);
  defineSets(collector);
  int written = 0;
  for (auto _ : state) {
    CTQExchangeProtocol protocol;
    protocol.createNew();
    CTQExchangeProtocol::noteRequest(protocol.name);
    written = collector.writeRequest(protocol, 1, 0);
    protocol.close();
  }
  if (written != 1) state.SkipWithError("the request was not written");
  state.counters["rows"] = kRows;
  state.counters["occurrences"] = kRows * kOccurrencesPerRow;
}
BENCHMARK(BM_WriteRequest)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BillOf1500Parts(benchmark::State& state) {
  static Bill b(150, 10);
  b.activate();
  CTQPartCollector collector(b.bomId);
  defineSets(collector);
  int written = 0, erased = 0;
  size_t left = 0;
  for (auto _ : state) {
    CTQExchangeProtocol protocol;
    protocol.createNew();
    written = collector.writeRequest(protocol, 1, 0);
    const CString name = protocol.name;
    protocol.close();
    erased = CTQExchangeProtocol::eraseRequest(name);
  }
  for (const auto& entry : std::filesystem::directory_iterator(b.root + "/protocols"))
    if (entry.path().filename().string()[0] != '.') ++left;
  if (written != 1 || erased != 1 || left != 0) state.SkipWithError("the request was not written and removed");
  state.counters["parts"] = 1500;
}
BENCHMARK(BM_BillOf1500Parts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
