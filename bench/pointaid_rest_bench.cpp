// One cursor rest of the tracking aid in drawings of 5 000 and 20 000 lines and circles with 50 of
// them acquired: the host pick under the cursor, the acquisition of the entity found, the snap
// candidates of every kind, the choice and the markers with the tracking lines drawn and
// erased. It should stay under 10 ms at 20 000. The same rests each after a change of the drawing
// (the host's pick index made again), and the acquisition of a spline of 10 000 fit points.
// The first rest prints the heap it keeps per entity of the drawing (the host's indexes).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/utilssrv.h"
#include "common/wrappers.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"
#include "tracker.h"
#include "coreservices.h"

namespace {

AcDbObjectId append(AcDbEntity* entity) {
  entity->setDatabaseDefaults();
  tqUtilsSrv()->appendEntity(entity, 0);
  const AcDbObjectId id = entity->objectId();
  entity->close();
  return id;
}

void startHost() {
  cad::resetEditorState();
  cad::newDocument("Rest.dwg");
  bindCoreServices();
  new CTQUtilsSrv;
  tqRegisterWrapperClasses();
}

void stopHost() {
  tqSweepServiceRegistry();
  cad::closeAllDocuments();
}

void everySettingOn(CPointaidTracker& tracker) {
  for (int s = 0; s < kSettingCount; ++s) tracker.setSetting(s, s != kSet3d);
  tracker.setBasePoint(AcGePoint3d(-3, -3, 0));
  tracker.updateTolerances();
}

// A drawing of `count` entities in rows of 100: lines 1.5 long on a grid of 2, every tenth a
// circle; with the 50 acquired, the entities around the cursor's corner of the drawing.
struct RestDrawing {
  std::vector<AcDbObjectId> ids, acquired;
  explicit RestDrawing(int count) {
    for (int row = 0; row < count / 100; ++row)
      for (int col = 0; col < 100; ++col) {
        const AcGePoint3d p(col * 2.0, row * 2.0, 0);
        ids.push_back(col % 10 == 9 ? append(new AcDbCircle(p, AcGeVector3d(0, 0, 1), 0.6))
                                    : append(new AcDbLine(p, p + AcGeVector3d(1.5, 0.3, 0))));
      }
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 10; ++col) acquired.push_back(ids[row * 100 + col]);
  }
};

// One rest at the cursor: the host pick, the acquisition of the entity found, the snap choice and
// the markers. Answers the snap chosen.
int rest(CPointaidTracker& tracker, const AcGePoint3d& cursor) {
  ads_name ent = {0, 0};
  ads_point pick = {cursor.x, cursor.y, cursor.z};
  ads_matrix xform;
  resbuf* containers = nullptr;
  if (acedNEntSelP(nullptr, ent, pick, 1, xform, &containers) == RTNORM) {
    if (containers) acutRelRb(containers);
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) == Acad::eOk) tracker.addEntity(id);
  }
  const int chosen = tracker.evaluateSnapsAt(cursor);
  tracker.eraseMarkers();
  return chosen;
}

// Rests of the cursor while the drawing stays as it is (the host's pick index made at the first).
// With `changed`, the drawing changes before each rest (a line far off moved), so that each rest
// pays for the index made again.
void cursorRests(benchmark::State& state, bool changed) {
  startHost();
  RestDrawing drawing(static_cast<int>(state.range(0)));
  CPointaidTracker tracker(1);
  everySettingOn(tracker);
  const double m = tracker.markerSize();
  // The cursor rests next to the end of the line at (10,10), not yet acquired.
  const AcGePoint3d cursor(11.5 + 0.2 * m, 10.3 + 0.1 * m, 0);
  auto heap = [] {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);  // small blocks and mapped ones
  };
  const double heapBefore = heap();
  int chosen = rest(tracker, cursor);
  const double kept = heap() - heapBefore;
  for (auto _ : state) {
    state.PauseTiming();
    tracker.clearTracking();
    for (const AcDbObjectId& id : drawing.acquired) tracker.addEntity(id);
    if (changed) {
      AcDbEntity* far = nullptr;
      if (acdbOpenObject(far, drawing.ids.back(), AcDb::kForWrite) == Acad::eOk) {
        far->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0.001, 0, 0)));
        far->close();
      }
    }
    state.ResumeTiming();
    chosen = rest(tracker, cursor);
  }
  state.counters["entities"] = static_cast<double>(drawing.ids.size());
  state.counters["acquired"] = static_cast<double>(drawing.acquired.size() + 1);
  state.counters["snapped"] = chosen;
  state.counters["kind"] = tracker.snapKind();
  if (!changed) state.counters["first_rest_bytes_per_entity"] = kept / static_cast<double>(drawing.ids.size());
  stopHost();
}

void BM_CursorRest(benchmark::State& state) { cursorRests(state, false); }
void BM_CursorRestAfterChange(benchmark::State& state) { cursorRests(state, true); }

void BM_AcquireLongSpline(benchmark::State& state) {
  startHost();
  std::vector<AcGePoint3d> fit;
  for (int i = 0; i < 10000; ++i) fit.emplace_back(i * 0.1, (i % 7) * 0.05, 0);
  const AcDbObjectId spline = append(new AcDbSpline(fit, AcGeVector3d(), AcGeVector3d()));
  CPointaidTracker tracker(1);
  for (auto _ : state) {
    tracker.clearTracking();
    benchmark::DoNotOptimize(tracker.addEntity(spline));
  }
  state.counters["lines"] = static_cast<double>(tracker.list(CPointaidTracker::kAxisLines).items().size());
  stopHost();
}

}  // namespace

BENCHMARK(BM_CursorRest)->Unit(benchmark::kMillisecond)->Iterations(50)->Arg(5000)->Arg(20000);
BENCHMARK(BM_CursorRestAfterChange)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(5000)->Arg(20000);
BENCHMARK(BM_AcquireLongSpline)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
