// Curve queries as the tracking aid makes them: intersectWith over every pair of 1,000 mixed
// curves (each with itself too; lines, arcs, circles, whole and partial ellipses, splines,
// construction lines, rays, lightweight and 2D polylines with bulges, scattered over a 200 by 200
// field), on both operands and extended; and getOsnapPoints of every mode on each curve. The
// counters give the pairs asked and the points answered.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "cad/curves.h"
#include "cad/polylines.h"

namespace {

// The kind follows k % 10, so 1,000 curves hold 100 of each. None is added to a database, so the
// returned pointers own the curves and delete them.
std::vector<std::unique_ptr<AcDbEntity>> mixedCurves(int n) {
  // The fixed seed gives both benchmarks the same curves. Some kinds draw extra numbers from this
  // generator, so one more or one fewer draw moves every later curve.
  std::mt19937 rng(60);
  std::uniform_real_distribution<double> pos(0, 200), size(2, 20), ang(0, 6.283185307179586), unit(-1, 1);
  std::vector<std::unique_ptr<AcDbEntity>> out;
  for (int k = 0; k < n; ++k) {
    AcGePoint3d c(pos(rng), pos(rng), 0);
    double s = size(rng), a = ang(rng);
    AcGeVector3d dir(std::cos(a), std::sin(a), 0);
    switch (k % 10) {
      case 0: out.emplace_back(new AcDbLine(c, c + dir * s)); break;
      // The arc sweeps 2 radians from a; the end angle may pass a full turn, as a = 6 gives 8.
      case 1: out.emplace_back(new AcDbArc(c, AcGeVector3d::kZAxis, s, a, a + 2)); break;
      case 2: out.emplace_back(new AcDbCircle(c, AcGeVector3d::kZAxis, s / 2)); break;
      case 3: out.emplace_back(new AcDbEllipse(c, AcGeVector3d::kZAxis, dir * s, 0.5)); break;
      case 4: out.emplace_back(new AcDbEllipse(c, AcGeVector3d::kZAxis, dir * s, 0.3, 0.5, 3.5)); break;
      case 5: {
        std::vector<AcGePoint3d> ctrl;
        for (int i = 0; i < 6; ++i) ctrl.push_back(c + AcGeVector3d(i * s / 3, unit(rng) * s, 0));
        // Degree 3 with 6 control points needs 6 + 3 + 1 = 10 knots; the four equal knots at each
        // end make the curve start and end on its outer control points.
        out.emplace_back(new AcDbSpline(3, ctrl, {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1}));
        break;
      }
      case 6: {
        auto* x = new AcDbXline;
        x->setBasePoint(c);
        x->setUnitDir(dir);
        out.emplace_back(x);
        break;
      }
      case 7: {
        auto* r = new AcDbRay;
        r->setBasePoint(c);
        r->setUnitDir(dir);
        out.emplace_back(r);
        break;
      }
      case 8: {
        auto* p = new AcDbPolyline;
        // A bulge is the tangent of a quarter of the arc's angle and belongs to the segment
        // leaving its vertex: 0.5 turns segments 1-2 and 3-4 into arcs of about 106 degrees.
        for (int i = 0; i < 5; ++i) p->addVertexAt(i, AcGePoint2d(c.x + i * s / 4, c.y + unit(rng) * s / 2), i % 2 ? 0.5 : 0);
        out.emplace_back(p);
        break;
      }
      default: {
        std::vector<AcGePoint3d> v;
        std::vector<double> b;
        for (int i = 0; i < 4; ++i) {
          v.push_back(c + AcGeVector3d(unit(rng) * s, unit(rng) * s, 0));
          b.push_back(i % 2 ? -0.4 : 0);
        }
        // Closed, so the bulge of vertex 3 shapes the segment back to vertex 0; the negative sign
        // makes the arcs run clockwise.
        out.emplace_back(new AcDb2dPolyline(AcDb::k2dSimplePoly, v, 0, true, 0, 0, &b));
      }
    }
  }
  return out;
}

void BM_IntersectAllPairs(benchmark::State& state) {
  auto curves = mixedCurves(1000);
  auto type = static_cast<AcDb::Intersect>(state.range(0));
  long pairs = 0, points = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counters describe one pass however many are timed: 1000 * 1001 /
    // 2 = 500,500 pairs.
    pairs = points = 0;
    AcGePoint3dArray pts;
    for (size_t i = 0; i < curves.size(); ++i)
      for (size_t j = i; j < curves.size(); ++j) {
        // intersectWith appends to the array, so points left from an earlier pair would be counted
        // again.
        pts.removeAll();
        curves[i]->intersectWith(curves[j].get(), type, pts);
        ++pairs;
        points += pts.length();
      }
    benchmark::DoNotOptimize(points);
  }
  state.counters["pairs"] = static_cast<double>(pairs);
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_IntersectAllPairs)->Arg(AcDb::kOnBothOperands)->Arg(AcDb::kExtendBoth)->Unit(benchmark::kMillisecond);

void BM_OsnapEveryMode(benchmark::State& state) {
  auto curves = mixedCurves(1000);
  const AcDb::OsnapMode modes[] = {AcDb::kOsModeEnd,  AcDb::kOsModeMid, AcDb::kOsModeCen, AcDb::kOsModeQuad,
                                   AcDb::kOsModePerp, AcDb::kOsModeTan, AcDb::kOsModeNear};
  long queries = 0, points = 0;
  for (auto _ : state) {
    // One pass asks 1000 curves * 7 modes = 7000 queries.
    queries = points = 0;
    AcGePoint3dArray pts;
    for (const auto& c : curves)
      for (AcDb::OsnapMode m : modes) {
        pts.removeAll();
        // The pick point is the middle of the field; the last point, from which perpendicular and
        // tangent snaps are drawn, lies off it.
        c->getOsnapPoints(m, 0, AcGePoint3d(100, 100, 0), AcGePoint3d(37, 151, 0), AcGeMatrix3d::kIdentity, pts);
        ++queries;
        points += pts.length();
      }
    benchmark::DoNotOptimize(points);
  }
  state.counters["queries"] = static_cast<double>(queries);
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_OsnapEveryMode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
