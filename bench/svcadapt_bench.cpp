// The utilities host service on a drawing of 100 000 lines: the entity ids of model space (slot
// 48), the ids made a selection set (slot 62) and the set made ids again (slot 61). Each should
// take well under 100 ms. Also 1 000 segment searches (slots 82 and 81) on a lightweight polyline
// of 10 000 segments, under 100 ms each batch.
#include <vector>

#include <benchmark/benchmark.h>

#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/polylines.h"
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

// The utilities service with the pick-box variables answered here (no core in the benchmark):
// PICKBOX 3, VIEWSIZE 256, a screen 768 pixels high, so a tolerance of 1.
class BenchUtils final : public UtilsRxSrv {
 public:
  int getVarInt(CString, int* out) override { *out = 3; return 1; }
  int getVarReal(CString, double* out) override { *out = 256; return 1; }
  int getVarPoint2d(const char*, AcGePoint2d* out) override { *out = AcGePoint2d(1024, 768); return 1; }
};

constexpr int kSegments = 10000, kSearches = 1000;

// A zigzag of line segments, each tenth an arc (bulge 0.5), closed.
AcDbPolyline* zigzag() {
  static AcDbPolyline* polyline = [] {
    auto* p = new AcDbPolyline;
    for (int k = 0; k < kSegments; ++k) p->addVertexAt(k, AcGePoint2d(10.0 * k, k % 2 ? 5.0 : 0.0), k % 10 == 9 ? 0.5 : 0.0);
    p->setClosed(true);
    return p;
  }();
  return polyline;
}

AcGePoint3d middle(const AcGeLineSeg3d& line) { return line.midPoint(); }
AcGePoint3d middle(const AcGeCircArc3d& arc) { return arc.pointAt((arc.startAng() + arc.endAng()) / 2); }

// 1 000 points, each the middle of a segment of the wanted kind, spread over the polyline, so
// that most searches walk far.
template <class Segment, class Search, class Read>
void searches(benchmark::State& state, Search search, Read read) {
  BenchUtils utils;
  AcDbPolyline* p = zigzag();
  std::vector<AcGePoint3d> points;
  for (int k = 0; static_cast<int>(points.size()) < kSearches; ++k) {
    Segment segment;
    if (read(*p, static_cast<unsigned int>((k * 37) % kSegments), segment) == Acad::eOk) points.push_back(middle(segment));
  }
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (const AcGePoint3d& at : points) {
      Segment segment;
      found += (utils.*search)(p, at, segment);
    }
  }
  state.counters["found"] = found;
}

void BM_LineSegmentSearches(benchmark::State& state) {
  searches<AcGeLineSeg3d>(state, &UtilsRxSrv::getPolylineLineSeg,
                          [](const AcDbPolyline& p, unsigned int i, AcGeLineSeg3d& s) { return p.getLineSegAt(i, s); });
}
BENCHMARK(BM_LineSegmentSearches)->Unit(benchmark::kMillisecond);

void BM_ArcSegmentSearches(benchmark::State& state) {
  searches<AcGeCircArc3d>(state, &UtilsRxSrv::getPolylineArcSeg,
                          [](const AcDbPolyline& p, unsigned int i, AcGeCircArc3d& s) { return p.getArcSegAt(i, s); });
}
BENCHMARK(BM_ArcSegmentSearches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
