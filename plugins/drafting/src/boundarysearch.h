// BOUNDARY: the closed boundary around a picked point drawn as new lines and arcs. The geometry
// shown in the view (with block pieces, polyline pieces and text boxes as aids) is handed to the
// outside library "boundary.dll", bound on first use and kept for the life of the process. All
// geometry and the picked point go to the library in world coordinates.
#pragma once

#include "cad/adscodes.h"
#include "common/geometry.h"
#include "common/wrapperarrays.h"

class CTQBlock;
class CTQText;
struct BoundaryLoop;   // a loop the library answers (boundary/boundary.h)

// Binds the library's five entry points (once); 1 when all are bound.
int tqLoadBoundaryLibrary();
// The entities of the view (a crossing window over the whole view); 1 when any.
int tqSelectEntitiesInView(CTQEntityArray& out);
// Aids for the search, made in the drawing and appended to `out`: the pieces of block references
// (recursively), four lines around every text and every dimension's text, and the pieces of
// polylines and hatches.
void tqCollectBoundaryAids(const CTQEntityArray& source, CTQEntityArray& out);
// Copies of the reference's entities in the current space; pieces on layer "0" take the
// reference's layer and BYBLOCK pieces become BYLAYER. 1 when the reference was exploded.
int tqExplodeBlockPieces(CTQBlock& reference, CTQEntityArray& out);
// Four lines around the text box, a gap DIMGAP x 0.5 x height / DIMTXT wide, on the text's layer.
int tqAddTextBoxLines(CTQText& text, CTQEntityArray& out);
// The number of pieces the library gets: 1 a line or arc, 2 a circle.
int tqCountBoundarySegments(const CTQEntityArray& entities);
void tqFeedBoundaryLibrary(const CTQEntityArray& entities);
// The loops around the world point as new (not yet made) lines and arcs; 1 when one was found.
int tqFindBoundaryAt(const CTQPoint3d& worldPoint, CTQEntityArray& out);
// The loop's segments as new lines and arcs; answers the next loop.
const BoundaryLoop* tqBoundaryLoopToEntities(const BoundaryLoop* loop, CTQEntityArray& out);
void tqBoundarySpinner();
// BOUNDARY after the point prompt: in one undo step the aids are made, the view set and the aids
// fed, the loops around the (UCS) point made on the current layer or message 24 printed, and
// the aids erased. The aids' wrappers join the view set. 1 when a boundary was made.
int tqDrawBoundaryAround(CTQEntityArray& view, const ads_point point);

void cmdBoundary();
