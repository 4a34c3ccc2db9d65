// Walks of nested block references. A block may hold a reference to itself, directly or through
// other blocks (a drawing file can say so); a walk keeps the blocks it is inside and stops at a
// reference to one of them, the reference that closes the cycle, instead of going round forever.
#pragma once

#include <vector>

#include "cad/ids.h"

namespace cad {

// The blocks a walk is inside, outermost first.
class BlockWalk {
 public:
  // Goes into a reference's block: false, and nothing entered, when the walk is inside that
  // block already (the reference closes a cycle and is not followed).
  bool enter(AcDbObjectId block);
  // Comes out of the block entered last.
  void leave();

 private:
  std::vector<AcDbObjectId> mInside;
};

}  // namespace cad
