// The editing service of drawlib on large selections: a polar array of 6 over 5 000 lines (five
// rotated copies of all of them, 25 000 new lines) and a copy of 10 000 block references that
// each own an attribute (the copies looked up per source in the clone mapping); the drawing
// service's import of a DXF file of 100 000 lines, arcs, circles and texts, moved and turned.
// Each should take well under 1 s. Every iteration works on a fresh drawing, made while the clock is stopped.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "services.h"

namespace {

// A new current drawing with `count` entities made by `make` in model space; their ids.
template <class Make>
AcDbObjectIdArray freshDrawing(int count, Make make) {
  cad::closeAllDocuments();
  AcDbDatabase* db = cad::newDocument("Bench.dwg")->database();
  AcDbObjectIdArray ids;
  AcDbBlockTableRecord* model = nullptr;
  acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite);
  for (int k = 0; k < count; ++k) ids.append(make(db, model, k));
  model->close();
  return ids;
}

AcDbObjectId line(AcDbDatabase*, AcDbBlockTableRecord* model, int k) {
  auto* l = new AcDbLine(AcGePoint3d(10 + k % 100, k / 100, 0), AcGePoint3d(11 + k % 100, k / 100, 0));
  AcDbObjectId id;
  model->appendAcDbEntity(id, l);
  l->close();
  return id;
}

// A reference to the block "PART" (made with the first one) with one attribute.
AcDbObjectId partWithAttribute(AcDbDatabase* db, AcDbBlockTableRecord* model, int k) {
  static AcDbObjectId part;
  if (k == 0) {
    AcDbBlockTable* table = nullptr;
    db->getBlockTable(table, AcDb::kForWrite);
    auto* record = new AcDbBlockTableRecord;
    record->setName("PART");
    table->add(part, record);
    auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1);
    record->appendAcDbEntity(circle);
    circle->close();
    record->close();
    table->close();
  }
  auto* reference = new AcDbBlockReference(AcGePoint3d(k % 100 * 3.0, k / 100 * 3.0, 0), part);
  AcDbObjectId id;
  model->appendAcDbEntity(id, reference);
  reference->appendAttribute(new AcDbAttribute(AcGePoint3d(k % 100 * 3.0, k / 100 * 3.0 + 1, 0), "P", "NO"));
  reference->close();
  return id;
}

// Times `operation` (ids, copies) -> copies expected, each time on a fresh drawing of `count`
// entities with the editing service's target in its model space.
template <class Make, class Operation>
void timeOnFreshDrawings(benchmark::State& state, int count, Make make, Operation operation, int expected) {
  XavEditSrv edit;
  for (auto _ : state) {
    state.PauseTiming();
    const AcDbObjectIdArray ids = freshDrawing(count, make);
    edit.setSpaceId(acdbHostApplicationServices()->workingDatabase()->modelSpaceId());
    AcDbObjectIdArray copies;
    state.ResumeTiming();
    if (!operation(edit, ids, copies) || copies.length() != expected) state.SkipWithError("the operation failed");
  }
  cad::closeAllDocuments();
}

void BM_PolarArrayOf6Over5000Lines(benchmark::State& state) {
  timeOnFreshDrawings(state, 5000, line, [](XavEditSrv& edit, const AcDbObjectIdArray& ids, AcDbObjectIdArray& copies) {
    return edit.arrayIds(ids, AcGePoint3d(0, 0, 0), 6, copies);
  }, 5 * 5000);
}
BENCHMARK(BM_PolarArrayOf6Over5000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Copy10000ReferencesWithAttributes(benchmark::State& state) {
  timeOnFreshDrawings(state, 10000, partWithAttribute,
                      [](XavEditSrv& edit, const AcDbObjectIdArray& ids, AcDbObjectIdArray& copies) {
                        return edit.copyIds(ids, copies);
                      }, 10000);
}
BENCHMARK(BM_Copy10000ReferencesWithAttributes)->Unit(benchmark::kMillisecond)->Iterations(3);

// A DXF file of `count` entities in turn LINE, ARC, CIRCLE and TEXT on four layers (CR LF ends).
std::string writeDxf(int count) {
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/drawlib_bench.dxf";
  std::ofstream out(path, std::ios::binary);
  out << "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (int k = 0; k < count; ++k) {
    const double x = k % 300, y = k / 300;
    out << "  0\r\n" << (k % 4 == 0 ? "LINE" : k % 4 == 1 ? "ARC" : k % 4 == 2 ? "CIRCLE" : "TEXT") << "\r\n  5\r\n"
        << std::hex << k + 32 << std::dec << "\r\n100\r\nAcDbEntity\r\n  8\r\n" << k % 4 << "\r\n 10\r\n" << x
        << "\r\n 20\r\n" << y << "\r\n 30\r\n0.0\r\n";
    if (k % 4 == 0) out << " 11\r\n" << x + 0.5 << "\r\n 21\r\n" << y << "\r\n";
    if (k % 4 == 1 || k % 4 == 2) out << " 40\r\n0.25\r\n";
    if (k % 4 == 1) out << " 50\r\n30\r\n 51\r\n150\r\n";
    if (k % 4 == 3) out << " 40\r\n0.2\r\n  1\r\nPart " << k << "\r\n 72\r\n1\r\n 11\r\n" << x << "\r\n 21\r\n" << y << "\r\n";
  }
  out << "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  return path;
}

void BM_ImportOf100000Entities(benchmark::State& state) {
  constexpr int kCount = 100000;
  const std::string path = writeDxf(kCount);
  XavDrawSrv draw;
  for (auto _ : state) {
    state.PauseTiming();
    freshDrawing(0, line);
    const AcDbObjectId model = acdbHostApplicationServices()->workingDatabase()->modelSpaceId();
    draw.setSpaceId(model);
    state.ResumeTiming();
    if (!draw.importDxf(path.c_str(), AcGePoint3d(100, 50, 0), 0.5, 0)) state.SkipWithError("the import failed");
  }
  std::remove(path.c_str());
  cad::closeAllDocuments();
}
BENCHMARK(BM_ImportOf100000Entities)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
