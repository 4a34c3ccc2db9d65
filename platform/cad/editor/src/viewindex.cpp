// The view plane's axes, the tree of boxes of the pick and snap indexes, and their stamp.
#include "viewindex.h"

#include <algorithm>
#include <limits>

#include "cad/database.h"
#include "db/core.h"
#include "internal.h"

namespace cad {

namespace {
// Projects onto the view plane and sorts boxes there so that a query can skip whole groups of
// them. build separates the boxes and buildNode recursively reorders mOrder, so each leaf is a run
// of box numbers in it. The stamp records the state an index was built from and is compared before
// the index is used again.
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

ViewAxes viewAxes() {
  ViewAxes a;
  AcApDocument* doc = curDoc();
  AcGeVector3d dir = doc ? viewOf(doc).direction : AcGeVector3d(0, 0, 1);
  if (dir.isZeroLength()) return a;
  a.z = dir.normal();
  a.x = arbitraryXAxis(a.z);
  a.y = a.z.crossProduct(a.x).normal();
  return a;
}

// Inverted bounds make the first add set both ends, with no special case for it.
BoxTree::Box::Box() {
  lo[0] = lo[1] = kInf;
  hi[0] = hi[1] = -kInf;
}

void BoxTree::Box::add(const AcGePoint2d& p) {
  lo[0] = std::min(lo[0], p.x);
  lo[1] = std::min(lo[1], p.y);
  hi[0] = std::max(hi[0], p.x);
  hi[1] = std::max(hi[1], p.y);
}

// Box numbers stay the positions in the given vector. Empty boxes enter neither list, so no query
// visits them.
void BoxTree::build(std::vector<Box> boxes) {
  mBoxes = std::move(boxes);
  mInfinite.clear();
  mOrder.clear();
  mNodes.clear();
  for (int i = 0; i < static_cast<int>(mBoxes.size()); ++i) {
    const Box& b = mBoxes[static_cast<size_t>(i)];
    if (b.infinite) mInfinite.push_back(i);
    else if (!b.isEmpty()) mOrder.push_back(i);
  }
  // The first node pushed is the root, number 0, where query starts.
  if (!mOrder.empty()) buildNode(0, static_cast<int>(mOrder.size()));
}

// A node over mOrder[first, first + count): a leaf of a few boxes, else split at the median of the
// box centres along the longer side.
int BoxTree::buildNode(int first, int count) {
  Node n;
  n.lo[0] = n.lo[1] = kInf;
  n.hi[0] = n.hi[1] = -kInf;
  for (int k = first; k < first + count; ++k) {
    const Box& b = mBoxes[static_cast<size_t>(mOrder[static_cast<size_t>(k)])];
    for (int a = 0; a < 2; ++a) {
      n.lo[a] = std::min(n.lo[a], b.lo[a]);
      n.hi[a] = std::max(n.hi[a], b.hi[a]);
    }
  }
  // Kept as a number because the recursive calls grow mNodes, which may move its elements and
  // invalidate a reference.
  int index = static_cast<int>(mNodes.size());
  mNodes.push_back(n);
  constexpr int kLeafSize = 8;
  // A leaf keeps left at -1, which is how query recognises it.
  if (count <= kLeafSize) {
    mNodes[static_cast<size_t>(index)].first = first;
    mNodes[static_cast<size_t>(index)].count = count;
    return index;
  }
  int axis = n.hi[0] - n.lo[0] >= n.hi[1] - n.lo[1] ? 0 : 1;
  auto begin = mOrder.begin() + first, mid = begin + count / 2, end = begin + count;
  // Only the split matters, not full order. Halving by count, as 20 into 10 and 10, then 5 and 5,
  // keeps the tree shallow even when centres coincide, which query's fixed stack relies on.
  std::nth_element(begin, mid, end, [&](int a, int b) {
    const Box& p = mBoxes[static_cast<size_t>(a)];
    const Box& q = mBoxes[static_cast<size_t>(b)];
    return p.lo[axis] + p.hi[axis] < q.lo[axis] + q.hi[axis];
  });
  int left = buildNode(first, count / 2);
  int right = buildNode(first + count / 2, count - count / 2);
  mNodes[static_cast<size_t>(index)].left = left;
  mNodes[static_cast<size_t>(index)].right = right;
  return index;
}

// d must not be null. Comparing Z is enough for the axes, since viewAxes derives X and Y from it.
bool ViewIndexStamp::current(AcDbDatabase* d, const ViewAxes& axes) const {
  return db == d && serial == d->serial() && space == d->currentSpaceId() && changes == dbi(d).changes &&
         dir.isEqualTo(axes.z);
}

void ViewIndexStamp::take(AcDbDatabase* d, const ViewAxes& axes) {
  db = d;
  serial = d->serial();
  space = d->currentSpaceId();
  changes = dbi(d).changes;
  dir = axes.z;
}

}  // namespace cad
