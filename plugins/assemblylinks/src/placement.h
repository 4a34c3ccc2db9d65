// Link placement: a change of a part runs down its tree of links, each child put on its parent's
// pin in one of the placement modes; the reference commands TQREF ... TQREFDW and TQSHOWTOPS.
#pragma once

#include "cad/transactions.h"
#include "xlinks.h"

namespace placement {

// 0 place with the extrusion; 1 with the high offset added; 2 the low offset; 3 the explode
// factor; 4 highlight the children only; 5 check only; 6 draw the path between the pins;
// 7 repeat the last of the modes 0-3 used.
enum Mode { kPlace = 0, kHigh = 1, kLow = 2, kExplode = 3, kHighlight = 4, kCheck = 5, kPath = 6, kRepeat = 7 };

// Applies every link of the part's children; 0 when Escape stopped the walk or the current
// space has no links.
int propagateLinks(AcTransaction* tr, AcDbObjectId part, int mode, int first);
// Places the link's child from the parent; 0 asks the caller to remove the link.
int applyLink(AcTransaction* tr, AcDbObjectId parent, const XLink& link, int mode, int first);

// Applies the links of every root part of the current space (TQREF and its variants answered
// without a pick); stops at a held Escape.
void placeFromRoots(AcTransaction* tr, int mode);

// The placement modes' commands (TQREF = mode 0 ... TQREFDW = mode 6) and TQSHOWTOPS.
void cmdReference(int mode);
void cmdShowTops();

// The last of the modes 0-3 used (mode 7 repeats it).
int lastLinkMode();

}  // namespace placement
