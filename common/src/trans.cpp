// CTQPoint3d conversions between the host's coordinate systems (WCS, UCS, display) and the
// object coordinate system of a normal, through acedTrans.
#include "common/geometry.h"

#include "cad/input.h"
#include "cad/resbuf.h"

namespace {

// Names a coordinate system for acedTrans by number; 0 is WCS and 1 is UCS, as ucsToWcs() and
// wcsToUcs() use them.
resbuf systemCode(int code) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(code);
  return rb;
}

// A point instead of a number tells acedTrans to use the object coordinate system of that normal.
resbuf normalOf(const CTQPoint3d& normal) {
  resbuf rb{};
  rb.restype = RT3DPOINT;
  normal.toAds(rb.resval.rpoint);
  return rb;
}

void convert(CTQPoint3d& p, const resbuf& from, const resbuf& to, int displacement) {
  ads_point in, out;
  p.toAds(in);
  // When the host refuses, p keeps its old coordinates and the caller is not told.
  if (acedTrans(in, &from, &to, displacement, out) == RTNORM) p = tqPoint3dFromAds(out);
}

}  // namespace

CTQPoint3d& CTQPoint3d::trans(int from, int to) {
  convert(*this, systemCode(from), systemCode(to), 0);
  return *this;
}

CTQPoint3d& CTQPoint3d::ucsToWcs() { return trans(1, 0); }

CTQPoint3d& CTQPoint3d::wcsToUcs() { return trans(0, 1); }

CTQPoint3d& CTQPoint3d::transToEcs(int from, const CTQPoint3d& normal) {
  convert(*this, systemCode(from), normalOf(normal), 0);
  return *this;
}

CTQPoint3d& CTQPoint3d::transFromEcs(const CTQPoint3d& normal, int to) {
  convert(*this, normalOf(normal), systemCode(to), 0);
  return *this;
}

CTQPoint3d& CTQPoint3d::transFromEcsDisp(const CTQPoint3d& normal, int to) {
  // The 1 makes acedTrans treat the point as a displacement: it is turned but not shifted by the
  // origin.
  convert(*this, normalOf(normal), systemCode(to), 1);
  return *this;
}

CTQPoint3d tqUcsToWcs(const CTQPoint3d& p) {
  // trans() works in place, hence the copy.
  CTQPoint3d copy = p;
  return copy.ucsToWcs();
}

CTQPoint3d tqWcsToUcs(const CTQPoint3d& p) {
  CTQPoint3d copy = p;
  return copy.wcsToUcs();
}
