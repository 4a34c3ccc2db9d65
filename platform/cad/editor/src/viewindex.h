// What the indexes of picks and object snaps share: the view plane's axes (points compared by
// their projections along the view direction), a tree of boxes in that plane, and the stamp that
// tells when an index of the current space must be made again.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/geometry.h"
#include "cad/ids.h"
#include "cad/terminal.h"

class AcDbDatabase;

namespace cad {

struct ViewAxes {
  AcGeVector3d x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  AcGePoint2d flat(const AcGePoint3d& p) const {
    AcGeVector3d v = p.asVector();
    return AcGePoint2d(v.dotProduct(x), v.dotProduct(y));
  }
};

// The axes of the current view (those of its display coordinates).
ViewAxes viewAxes();

// Boxes in the view plane, numbered in the order given, and a tree over them. A box of no finite
// extent is visited by every query.
class BoxTree {
 public:
  struct Box {
    double lo[2], hi[2];
    bool infinite = false;
    Box();  // empty: lo above hi
    void add(const AcGePoint2d& p);
    bool isEmpty() const { return !infinite && lo[0] > hi[0]; }
  };

  void build(std::vector<Box> boxes);
  const Box& box(int i) const { return mBoxes[static_cast<size_t>(i)]; }
  // Calls visit(i) for each box that meets the box lo..hi (in no set order).
  template <class F>
  void query(const double lo[2], const double hi[2], const F& visit) const;

 private:
  struct Node {
    double lo[2], hi[2];
    int left = -1, right = -1;
    int first = 0, count = 0;
  };
  int buildNode(int first, int count);
  std::vector<Box> mBoxes;
  std::vector<int> mInfinite;  // always visited
  std::vector<int> mOrder;     // finite boxes in tree order
  std::vector<Node> mNodes;
};

template <class F>
void BoxTree::query(const double lo[2], const double hi[2], const F& visit) const {
  for (int i : mInfinite) visit(i);
  if (mNodes.empty()) return;
  int stack[128];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Node& n = mNodes[static_cast<size_t>(stack[--depth])];
    if (n.lo[0] > hi[0] || n.hi[0] < lo[0] || n.lo[1] > hi[1] || n.hi[1] < lo[1]) continue;
    if (n.left < 0) {
      for (int k = n.first; k < n.first + n.count; ++k) {
        int i = mOrder[static_cast<size_t>(k)];
        const Box& b = mBoxes[static_cast<size_t>(i)];
        if (b.lo[0] <= hi[0] && b.hi[0] >= lo[0] && b.lo[1] <= hi[1] && b.hi[1] >= lo[1]) visit(i);
      }
      continue;
    }
    stack[depth++] = n.left;
    stack[depth++] = n.right;
  }
}

// What an index of the shown entities of the current space was made from: the drawing, its
// current space, its count of changes and the view direction.
struct ViewIndexStamp {
  const AcDbDatabase* db = nullptr;
  long serial = 0;
  AcDbObjectId space;
  uint64_t changes = 0;
  AcGeVector3d dir;

  bool current(AcDbDatabase* d, const ViewAxes& axes) const;
  void take(AcDbDatabase* d, const ViewAxes& axes);  // after building (which opens for read only)
};

AcDbDatabase* currentDatabase();

// The one index of a kind (with a `stamp` and a `build(axes)`) of the current drawing, made
// again when stale; null without a drawing or when the cancel point stopped its making.
template <class Index>
const Index* currentViewIndex(const ViewAxes& axes) {
  static auto* index = new Index;
  AcDbDatabase* db = currentDatabase();
  if (!db) return nullptr;
  if (!index->stamp.current(db, axes)) {
    index->build(axes);
    if (loopCancelled()) {  // stopped at the cancel point: made again next time
      index->stamp = ViewIndexStamp();
      return nullptr;
    }
    index->stamp.take(db, axes);
  }
  return index;
}

}  // namespace cad
