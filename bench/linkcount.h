// The number of links in a drawing's model-space link store (0 without a store).
#pragma once

#include "linkstore.h"

inline int linkCount(AcDbDatabase* db) {
  XLinks* x = nullptr;
  if (!linkstore::getLinksObject(nullptr, x, linkstore::kRead, db, linkstore::kModelSpace)) return 0;
  const int n = x->count();
  x->close();
  return n;
}
