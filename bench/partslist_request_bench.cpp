// The request for the list editor about a bill of 1 000 rows and 5 000 part occurrences, each
// occurrence a sub-protocol of its own, written into the real protocol store (a folder of
// protocol files under a temporary root). The whole request should take well under 2 s.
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

  Bill() {
    char folder[] = "/tmp/partslist-request-XXXXXX";
    win::setRoot(mkdtemp(folder));
    bindRealStore();

    acdbHostApplicationServices()->setWorkingDatabase(&db);
    tqBomRegisterClasses();
    gearbox::makeBlocks(&db);
    tqCreateBom("GEARBOX", "ISO_BOM.dft", bomId);
    TQPBom* bom = nullptr;
    acdbOpenObject(bom, bomId, AcDb::kForWrite);
    for (int r = 0; r < kRows; ++r) {
      AcDbObjectId rowId;
      bom->addRow(std::to_string(r + 1).c_str(), ("PART" + std::to_string(r)).c_str(),
                  static_cast<Adesk::Int16>(r + 1), rowId);
      TQPBomRow* row = nullptr;
      acdbOpenObject(row, rowId, AcDb::kForWrite);
      for (int o = 0; o < kOccurrencesPerRow; ++o) {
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
  ~Bill() { std::filesystem::remove_all(win::root()); }
};

Bill& bill() {
  static Bill b;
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
    written = collector.writeRequest(protocol, 1, 0);
    protocol.close();
  }
  if (written != 1) state.SkipWithError("the request was not written");
  state.counters["rows"] = kRows;
  state.counters["occurrences"] = kRows * kOccurrencesPerRow;
}
BENCHMARK(BM_WriteRequest)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
