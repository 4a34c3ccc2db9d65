// Picking internals: entity outlines in WCS (the wireframe that picks and windows test), the
// leaves of block references with their transformation and containers, the screen projection
// (the view's DCS), and the tests of picks, windows, crossings, polygons and fences.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cad/budgets.h"
#include "cad/entity.h"
#include "cad/geometry.h"
#include "viewindex.h"

namespace cad {

struct Outline {
  std::vector<std::vector<AcGePoint3d>> lines;  // polylines, WCS
  std::vector<std::vector<AcGePoint3d>> areas;  // text boxes (also among the lines): a pick inside touches
  bool infinite = false;                        // an XLINE or RAY (base, dir)
  bool ray = false;
  AcGePoint3d base;
  AcGeVector3d dir;
};

// One drawn piece of a top-level entity: the entity itself, or an entity inside its block
// (recursively), with the matrix from its own coordinates to WCS and its block references
// (outermost first).
struct Leaf {
  AcDbObjectId id;
  AcGeMatrix3d xform;
  std::vector<AcDbObjectId> containers;
  Outline outline;
  bool attribute = false;  // an attribute of the top-level block reference
};

void outlineOf(const AcDbEntity* e, const AcGeMatrix3d& xf, Outline& out);
// The leaves of a top-level entity, at most budget::kBlockLeaves (false: the rest left out).
bool collectLeaves(AcDbObjectId top, std::vector<Leaf>& leaves, bool outlines = true);
// The leaves of a top-level entity inside the block references whose boxes (WCS) `reaches`
// takes, at most budget::kBlockLeaves (false: the rest left out).
bool collectLeavesReaching(AcDbObjectId top, const std::function<bool(const AcDbExtents&)>& reaches,
                           std::vector<Leaf>& leaves, bool outlines);
// The top-level entities of the current space in drawing order; with `visibleOnly` those that
// are shown (not erased, visible, layer on and thawed).
std::vector<AcDbObjectId> spaceEntities(bool visibleOnly);
// Entities of model and paper space (the "X" mode).
std::vector<AcDbObjectId> allEntities();
bool isShown(const AcDbEntity* e);

AcGePoint2d toScreen(const AcGePoint3d& wcs);
double screenDistance(const Outline& o, const AcGePoint2d& p);
bool insideRect(const Outline& o, const AcGePoint2d& lo, const AcGePoint2d& hi);
bool crossesRect(const Outline& o, const AcGePoint2d& lo, const AcGePoint2d& hi);

// The sides of a selection polygon (closed) or fence on the screen in a tree of their boxes: an
// object is tested against the sides near it, so a selection costs as its sides plus the objects
// it meets, not as their product.
class AreaEdges {
 public:
  AreaEdges(const std::vector<AcGePoint2d>& points, bool closed);
  bool closed() const { return mClosed; }
  // Whether a side meets the segment a..b (touching counts; `properly`: crossing inside both).
  bool crosses(const AcGePoint2d& a, const AcGePoint2d& b, bool properly = false) const;
  // Whether a side meets the box lo..hi or has an end inside it.
  bool meetsBox(const AcGePoint2d& lo, const AcGePoint2d& hi) const;
  // Whether p lies inside the closed sides (even-odd rule).
  bool contains(const AcGePoint2d& p) const;

 private:
  std::vector<AcGePoint2d> mPoints;
  bool mClosed;
  BoxTree mTree;  // side k runs from mPoints[k] to the next
  double mRight = 0;
};

bool insidePolygon(const Outline& o, const AreaEdges& poly);
bool crossesPolygon(const Outline& o, const AreaEdges& poly);
bool crossesFence(const Outline& o, const AreaEdges& fence);

// A selection area on the screen: a window (lo..hi), a closed polygon or a fence (points).
struct ScreenArea {
  enum Kind { Window, Polygon, Fence } kind = Window;
  AcGePoint2d lo, hi;
  std::vector<AcGePoint2d> points;
};
// The shown entities of the current space that the area takes: with `whole` those whose every
// drawn piece lies inside, otherwise those of which one piece touches it. A block reference is
// looked into only where its box crosses the area's edge (`cut` when a reference drew more than
// budget::kBlockLeaves pieces there and the rest were left out). Empty when the cancel point stopped it.
std::vector<AcDbObjectId> entitiesInArea(const ScreenArea& area, bool whole, bool& cut);

struct Hit {
  AcDbObjectId top;         // the top-level entity
  AcDbObjectId leaf;        // the innermost entity
  AcGeMatrix3d xform;
  std::vector<AcDbObjectId> containers;  // outermost first
  double distance = 0;
};
// The nearest shown entity within the pick box of a WCS point (newest on a tie); a pick inside the
// box of a text (a dimension's too) is at no distance from it. Searched in an index of the
// current space's boxes in the view plane.
bool pickNearest(const AcGePoint3d& wcs, Hit& hit);
// A pick answer typed as a handle: "#2F" or "#2F@10,5" (pick point in UCS; without one, a point
// of the entity). False when no such entity exists.
bool parseHandlePick(const std::string& text, AcDbObjectId& id, AcGePoint3d& pt, bool& hasPoint);

// Whether a point lies inside a closed polygon (even-odd rule).
bool pointInPolygon(const AcGePoint2d& p, const std::vector<AcGePoint2d>& poly);

}  // namespace cad
