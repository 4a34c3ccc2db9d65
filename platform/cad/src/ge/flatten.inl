// Adaptive flattening of a parametric curve: each interval between breaks is cut into four, and
// each chord is halved while the curve's middle point lies farther than the tolerance from it.
#pragma once

namespace cad::ge {

namespace detail {

inline double chordDistance(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& m) {
  AcGeVector3d d = b - a;
  double l2 = d.lengthSqrd();
  if (l2 == 0) return m.distanceTo(a);
  double t = (m - a).dotProduct(d) / l2;
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  return m.distanceTo(a + d * t);
}

template <class F>
void refine(const F& f, double ta, const AcGePoint3d& pa, double tb, const AcGePoint3d& pb, double tol, int depth,
            std::vector<AcGePoint3d>& out) {
  double tm = 0.5 * (ta + tb);
  AcGePoint3d pm = f(tm);
  if (depth < 14 && chordDistance(pa, pb, pm) > tol) {
    refine(f, ta, pa, tm, pm, tol, depth + 1, out);
    refine(f, tm, pm, tb, pb, tol, depth + 1, out);
    return;
  }
  out.push_back(pb);
}

}  // namespace detail

template <class F>
void flatten(const F& f, const std::vector<double>& breaks, double tol, std::vector<AcGePoint3d>& out) {
  if (breaks.size() < 2) return;
  AcGePoint3d prev = f(breaks.front());
  out.push_back(prev);
  for (size_t k = 0; k + 1 < breaks.size(); ++k) {
    double a = breaks[k], b = breaks[k + 1];
    if (!(b > a)) continue;
    for (int q = 1; q <= 4; ++q) {
      double tb = a + (b - a) * q / 4.0;
      AcGePoint3d pb = f(tb);
      detail::refine(f, a + (b - a) * (q - 1) / 4.0, prev, tb, pb, tol, 0, out);
      prev = pb;
    }
  }
}

}  // namespace cad::ge
