// The editing service of drawlib on large selections: a polar array of 6 over 5 000 lines (five
// rotated copies of all of them, 25 000 new lines) and a copy of 10 000 block references that
// each own an attribute (the copies looked up per source in the clone mapping). Each should take
// well under 1 s. Every iteration works on a fresh drawing, made while the clock is stopped.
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

}  // namespace

BENCHMARK_MAIN();
