// The utilities host service on a drawing of 100 000 lines: the entity ids of model space (slot
// 48), the ids made a selection set (slot 62) and the set made ids again (slot 61). Each should
// take well under 100 ms.
#include <benchmark/benchmark.h>

#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/selection.h"
#include "cad/tables.h"
#include "services_impl.h"

namespace {

constexpr int kEntities = 100000;

// A drawing with the lines in model space, made once.
AcDbDatabase* drawing() {
  static AcDbDatabase* db = [] {
    AcApDocument* doc = cad::newDocument("Bench.dwg");
    AcDbDatabase* d = doc->database();
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, d->modelSpaceId(), AcDb::kForWrite);
    for (int k = 0; k < kEntities; ++k) {
      auto* line = new AcDbLine(AcGePoint3d(k, 0, 0), AcGePoint3d(k + 1, 1, 0));
      AcDbObjectId id;
      ms->appendAcDbEntity(id, line);
      line->close();
    }
    ms->close();
    return d;
  }();
  return db;
}

void BM_BlockEntityIds(benchmark::State& state) {
  UtilsRxSrv utils;
  const AcDbObjectId space = drawing()->modelSpaceId();
  for (auto _ : state) {
    AcDbObjectIdArray ids;
    benchmark::DoNotOptimize(utils.getBlockEntityIds(space, ids));
    if (ids.length() != kEntities) state.SkipWithError("not every entity");
  }
}
BENCHMARK(BM_BlockEntityIds)->Unit(benchmark::kMillisecond);

void BM_IdsToSelectionSet(benchmark::State& state) {
  UtilsRxSrv utils;
  AcDbObjectIdArray ids;
  utils.getBlockEntityIds(drawing()->modelSpaceId(), ids);
  for (auto _ : state) {
    ads_name ss;
    benchmark::DoNotOptimize(utils.idsToSs(ids, ss));
    state.PauseTiming();
    acedSSFree(ss);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_IdsToSelectionSet)->Unit(benchmark::kMillisecond);

void BM_SelectionSetToIds(benchmark::State& state) {
  UtilsRxSrv utils;
  AcDbObjectIdArray ids;
  utils.getBlockEntityIds(drawing()->modelSpaceId(), ids);
  ads_name ss;
  utils.idsToSs(ids, ss);
  for (auto _ : state) {
    AcDbObjectIdArray back;
    benchmark::DoNotOptimize(utils.ssToIds(ss, back));
    if (back.length() != kEntities) state.SkipWithError("not every member");
  }
  acedSSFree(ss);
}
BENCHMARK(BM_SelectionSetToIds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
