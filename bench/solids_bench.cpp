// Mass properties of solids made from regions: a disc with a flat, revolved by three quarters of
// a turn, and the same profile swept along a path of straight pieces and arcs (a polyline with
// bulges). Each run asks getMassProp of the record; the counters give the volume's relative error
// against Pappus-Guldinus (the profile's centroid times the length its path).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "cad/curves.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A disc of radius 1 about (0, 0) in the world XZ plane, cut flat at x = 0.5 (lines and an arc).
std::unique_ptr<AcDbRegion> profile(double at, double& area, double& cx) {
  double a = std::acos(0.5);
  AcDbVoidPtrArray curves, out;
  AcDbArc arc(AcGePoint3d(at, 0, 0), AcGeVector3d::kZAxis, 1, a, 2 * kPi - a);
  AcDbLine flat(arc.pointAtAngle(2 * kPi - a), arc.pointAtAngle(a));
  curves.append(&arc);
  curves.append(&flat);
  AcDbRegion::createFromCurves(curves, out);
  auto r = std::unique_ptr<AcDbRegion>(static_cast<AcDbRegion*>(out[0]));
  r->transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kXAxis));
  // segment cut off: area (a - sin a cos a), centroid at 2 sin³a / (3 (a - sin a cos a))
  double seg = a - std::sin(a) * std::cos(a);
  area = kPi - seg;
  cx = at - (2 * std::pow(std::sin(a), 3) / 3) / area;
  return r;
}

void report(benchmark::State& state, const AcDb3dSolid& s, double expected) {
  double volume = 0, mom[3], prod[3], prin[3], gyr[3];
  AcGePoint3d c;
  AcGeVector3d axes[3];
  AcDbExtents ext;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.getMassProp(volume, c, mom, prod, prin, axes, gyr, ext));
  }
  state.counters["volume"] = volume;
  state.counters["rel_error"] = std::fabs(volume - expected) / expected;
}

void BM_RevolutionMassProps(benchmark::State& state) {
  double area = 0, cx = 0;
  auto r = profile(5, area, cx);
  AcDb3dSolid s;
  if (s.revolve(r.get(), AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.5 * kPi) != Acad::eOk) {
    state.SkipWithError("revolve refused");
    return;
  }
  report(state, s, area * cx * 1.5 * kPi);
}
BENCHMARK(BM_RevolutionMassProps)->Unit(benchmark::kMillisecond);

void BM_SweepMassProps(benchmark::State& state) {
  double area = 0, cx = 0;
  auto r = profile(10, area, cx);
  // from (10, 0) along +Y, a quarter turn of radius 10 about the origin... as a polyline: a
  // straight piece, a quarter arc (bulge tan(pi/8)) and another straight piece, all tangent.
  AcDbPolyline path(0);
  path.addVertexAt(0, AcGePoint2d(10, -20), 0);
  path.addVertexAt(1, AcGePoint2d(10, 0), std::tan(kPi / 8));
  path.addVertexAt(2, AcGePoint2d(0, 10), 0);
  path.addVertexAt(3, AcGePoint2d(-20, 10), 0);
  r->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, -20, 0)));
  AcDb3dSolid s;
  if (s.extrudeAlongPath(r.get(), &path) != Acad::eOk) {
    state.SkipWithError("sweep refused");
    return;
  }
  // Pappus: the centroid runs 20 + (pi/2) cx + 20
  report(state, s, area * (40 + kPi / 2 * cx));
}
BENCHMARK(BM_SweepMassProps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
