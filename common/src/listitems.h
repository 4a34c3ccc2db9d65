// Items of DXF lists built by the wrappers: one new item per value, linked in order.
#pragma once

#include <initializer_list>

#include "cad/resbuf.h"
#include "common/ename.h"
#include "common/geometry.h"

namespace tqlist {

inline resbuf* pointItem(int code, const CTQPoint3d& p) {
  resbuf* item = acutNewRb(code);
  p.toAds(item->resval.rpoint);
  return item;
}

inline resbuf* realItem(int code, double value) {
  resbuf* item = acutNewRb(code);
  item->resval.rreal = value;
  return item;
}

inline resbuf* stringItem(int code, const char* value) {
  resbuf* item = acutNewRb(code);
  acutNewString(value, item->resval.rstring);
  return item;
}

// Links the items in order; null items are skipped.
inline resbuf* chain(std::initializer_list<resbuf*> items) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (resbuf* item : items) {
    if (!item) continue;
    *tail = item;
    tail = &item->rbnext;
  }
  return head;
}

inline resbuf* intItem(int code, int value) {
  resbuf* item = acutNewRb(code);
  item->resval.rint = static_cast<short>(value);
  return item;
}

inline resbuf* enameItem(int code, const CTQEname& name) {
  resbuf* item = acutNewRb(code);
  name.getAdsName(item->resval.rlname);
  return item;
}

// A world point in the object coordinate system of the normal.
inline CTQPoint3d toOcs(const CTQPoint3d& wcs, const CTQPoint3d& normal) {
  CTQPoint3d p = wcs;
  return p.transToEcs(0, normal);
}

}  // namespace tqlist
