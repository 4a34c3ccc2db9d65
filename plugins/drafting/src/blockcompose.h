// Block composition: BLKCOMP closes an open block edit (the block redefined for all its
// references, or copied for the edited one) or makes a new block of selected objects, and tells
// the block's reference whether the block holds mask geometry.
#pragma once

#include "mfc/cstring.h"

// A block name for a copy of `base` that the drawing does not hold: "<base>0", "<base>1", ...;
// a product name "ZELK<xx>..." gets a new unique name of the same two-letter kind.
CString makeUniqueBlockName(const char* base);

void cmdBlockCompose();
