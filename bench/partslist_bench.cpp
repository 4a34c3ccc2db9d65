// A bill of materials of 10 000 rows with 20 000 links (two occurrences a row, one balloon each,
// half the balloons in paper space): rows in rank order, the largest numbers, the balloon check
// over both spaces (every balloon opened), and the records of the bill and its rows written and
// read (through a filer that keeps typed values). Each should take well under a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/tables.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "tapefiler.h"

namespace {

constexpr int kRows = 10000;
// Two links a row. Both vectors the constructor fills, carriers and balloons, must reach this
// length, since row r takes entries 2r and 2r + 1 of each.
constexpr int kLinks = 2 * kRows;

// One drawing with the bill, made once for every benchmark.
struct Bill {
  AcDbDatabase db{true, true};
  AcDbObjectId bomId;
  std::vector<AcDbObjectId> rows;

  Bill() {
    // Set before tqCreateBom, which is given no database of its own.
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    tqBomRegisterClasses();
    AcDbBlockTable* table = nullptr;
    db.getBlockTable(table, AcDb::kForWrite);
    auto* part = new AcDbBlockTableRecord;
    part->setName("PART");
    AcDbObjectId partId;
    table->add(partId, part);
    part->close();
    table->close();
    std::vector<AcDbObjectId> carriers, balloons;
    for (AcDbObjectId space : {db.modelSpaceId(), db.paperSpaceId()}) {
      AcDbBlockTableRecord* record = nullptr;
      acdbOpenObject(record, space, AcDb::kForWrite);
      // Each space gets 10 000 passes of two references. In model space the first is a carrier and
      // the second a balloon; in paper space the roles swap. Either way both vectors grow by one a
      // pass, to 20 000 each, and entry n of one lies in the same space as entry n of the other.
      for (int k = 0; k < kLinks / 2; ++k) {
        AcDbObjectId id;
        auto* ref = new AcDbBlockReference(AcGePoint3d(k % 100, k / 100, 0), partId);
        record->appendAcDbEntity(id, ref);
        ref->close();
        (space == db.modelSpaceId() ? carriers : balloons).push_back(id);
        ref = new AcDbBlockReference(AcGePoint3d(k % 100, k / 100 + 0.5, 0), partId);
        record->appendAcDbEntity(id, ref);
        ref->close();
        (space == db.modelSpaceId() ? balloons : carriers).push_back(id);
      }
      record->close();
    }
    tqCreateBom("Bench", "ISO_BOM.dft", bomId);
    TQPBom* bom = nullptr;
    acdbOpenObject(bom, bomId, AcDb::kForWrite);
    uint32_t seed = 12345;
    for (int r = 0; r < kRows; ++r) {
      // A fixed seed and wrapping unsigned arithmetic give the same sequence on every run. The
      // upper half modulo 500 is used: the first row gets 54236 % 500 = 236. Ten thousand rows
      // share at most 500 values, so the ordering has to cope with many ties.
      seed = seed * 1103515245u + 12345u;
      AcDbObjectId rowId;
      bom->addRow(std::to_string(r + 1).c_str(), ("PART " + std::to_string(r)).c_str(),
                  static_cast<Adesk::Int16>((seed >> 16) % 500), rowId);
      TQPBomRow* row = nullptr;
      acdbOpenObject(row, rowId, AcDb::kForWrite);
      for (int k = 0; k < 2; ++k) {
        // Row 4999 takes entries 9998 and 9999, the last in model space; row 5000 starts at 10000,
        // the first in paper space. No row straddles the two.
        const int n = 2 * r + k;
        TQPartPlace place;
        place.idLink = carriers[n];
        place.idReference = carriers[n];
        row->addLink(place);
        row->addBalloon(carriers[n], carriers[n], balloons[n]);
      }
      row->close();
      rows.push_back(rowId);
    }
    bom->close();
  }
};

// Built on the first call. Each benchmark calls it before its timed loop, so the construction is
// not measured.
Bill& bill() {
  static Bill b;
  return b;
}

void BM_RowsByRank(benchmark::State& state) {
  Bill& b = bill();
  for (auto _ : state) {
    TQPBom* bom = nullptr;
    acdbOpenObject(bom, b.bomId, AcDb::kForRead);
    // The caller owns the iterator and reads it after the bill is closed. Only its first row is
    // read, so the time is that of obtaining the iterator, not of walking the rows.
    std::unique_ptr<BomRowIterator> it(bom->rowsByRank());
    bom->close();
    benchmark::DoNotOptimize(it->objectId());
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_RowsByRank)->Unit(benchmark::kMillisecond);

void BM_MaxNumbers(benchmark::State& state) {
  Bill& b = bill();
  for (auto _ : state) {
    TQPBom* bom = nullptr;
    acdbOpenObject(bom, b.bomId, AcDb::kForRead);
    int position = 0, rank = 0;
    bom->maxNumbers(position, rank);
    bom->close();
    benchmark::DoNotOptimize(position + rank);
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_MaxNumbers)->Unit(benchmark::kMillisecond);

void BM_PruneBalloons(benchmark::State& state) {
  Bill& b = bill();
  const std::vector<std::string> spaces = {"*Model_Space", "*Paper_Space"};
  for (auto _ : state) {
    TQPBom* bom = nullptr;
    acdbOpenObject(bom, b.bomId, AcDb::kForRead);
    AcDbObjectIdArray bare;
    bom->pruneBalloons(spaces, bare);
    bom->close();
    benchmark::DoNotOptimize(bare.length());
  }
  state.counters["balloons"] = kLinks;
}
BENCHMARK(BM_PruneBalloons)->Unit(benchmark::kMillisecond);

// The bill's record and every row's, in one tape.
void writeRecords(Bill& b, bomtest::TapeFiler& tape) {
  TQPBom* bom = nullptr;
  acdbOpenObject(bom, b.bomId, AcDb::kForRead);
  bom->dwgOutFields(&tape);
  bom->close();
  for (const AcDbObjectId& id : b.rows) {
    TQPBomRow* row = nullptr;
    acdbOpenObject(row, id, AcDb::kForRead);
    row->dwgOutFields(&tape);
    row->close();
  }
}

void BM_RecordsWritten(benchmark::State& state) {
  Bill& b = bill();
  size_t values = 0;
  for (auto _ : state) {
    bomtest::TapeFiler tape;
    tape.tape.reserve(static_cast<size_t>(kRows) * 40);  // the test filer's own growth is not measured
    writeRecords(b, tape);
    values = tape.tape.size();
  }
  state.counters["records"] = kRows + 1;
  state.counters["values"] = static_cast<double>(values);
}
BENCHMARK(BM_RecordsWritten)->Unit(benchmark::kMillisecond);



void BM_RecordsRead(benchmark::State& state) {
  Bill& b = bill();
  bomtest::TapeFiler tape;
  // Written once, outside the timing; each run only rewinds the tape and reads it into fresh local
  // objects.
  writeRecords(b, tape);
  for (auto _ : state) {
    tape.rewind();
    TQPBom bomCopy;
    bomCopy.dwgInFields(&tape);
    size_t links = 0;
    for (size_t k = 0; k < b.rows.size(); ++k) {
      TQPBomRow rowCopy;
      rowCopy.dwgInFields(&tape);
      links += rowCopy.links().size();
    }
    // Two links from each of 10 000 rows must add up to 20 000, which shows that the rows were
    // read back in step with the tape.
    if (links != static_cast<size_t>(kLinks)) state.SkipWithError("links lost");
  }
  state.counters["records"] = kRows + 1;
}
BENCHMARK(BM_RecordsRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
