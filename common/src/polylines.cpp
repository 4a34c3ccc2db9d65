// The polyline, vertex, sequence-end, lightweight-polyline and pin wrappers: complex polylines
// made and copied item by item, vertices found by walking the drawing, segments formed from
// bulges in the object coordinate system of the normal and handed out in world coordinates.
#include "common/polylines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "cad/entlist.h"
#include "cad/polylines.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "listitems.h"

using namespace tqlist;

namespace {

using cad::kTwoPi;

CTQPoint3d fromOcs(const CTQPoint3d& ocs, const CTQPoint3d& normal) {
  CTQPoint3d p = ocs;
  return p.transFromEcs(normal, 0);
}

// atan2 answers between -pi and pi; negative angles are moved up one turn. For (0, -1) that turns
// -pi/2 into 3 pi/2.
double angleOf(double dx, double dy) {
  double a = std::atan2(dy, dx);
  return a < 0.0 ? a + kTwoPi : a;
}

// The bulge belongs to the segment that starts at this vertex; 0 means straight.
struct LwVertex {
  CTQPoint3d point;
  double bulge = 0.0;
};

// The first segment of `count` whose isPointOn answers 1.
template <class Segment>
CTQEntity* findSegment(int count, Segment segment, const CTQPoint3d& point, const CTQTol& tol) {
  // Each call of segment makes a new object. The misses are deleted here, and the hit passes to
  // the caller, who must delete it.
  for (int i = 0; i < count; ++i) {
    CTQEntity* candidate = segment(i);
    if (candidate && candidate->isPointOn(point, tol)) return candidate;
    delete candidate;
  }
  return nullptr;
}

}  // namespace

// Takes both points in the object coordinate system of the normal and returns a new line or arc in
// world coordinates, owned by the caller. The bulge is the tangent of a quarter of the arc's
// included angle.
CTQEntity* tqPolylineSegment(const CTQPoint3d& p1, const CTQPoint3d& p2, double bulge, const CTQPoint3d& normal) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y, chord = std::hypot(dx, dy);
  // Also keeps the divisions by chord and bulge below from dividing by zero.
  if (bulge == 0.0 || chord == 0.0) return new CTQLine(fromOcs(p1, normal), fromOcs(p2, normal));
  // The centre lies on the chord's perpendicular bisector, h (1 - b^2) / (2 b) to the left of the
  // chord direction (to the right for a clockwise segment with a small bulge).
  const double h = chord * 0.5;
  // The chord's unit direction turned a quarter counterclockwise.
  const CTQPoint3d left(-dy / chord, dx / chord, 0.0);
  // For (0,0) to (2,0), h is 1. A bulge of 1 gives offset 0, so the centre is (1,0) and the radius
  // 1, a half circle. A bulge of 0.5 gives 0.75 / 1, so the centre is (1,0.75) and the radius
  // 1.25.
  CTQPoint3d center = p1.midPoint(p2) + left * (h * (1.0 - bulge * bulge) / (2.0 * bulge));
  center.z = p1.z;
  const double radius = std::hypot(p1.x - center.x, p1.y - center.y);
  double start = angleOf(p1.x - center.x, p1.y - center.y), end = angleOf(p2.x - center.x, p2.y - center.y);
  // An arc runs counterclockwise from start to end, while a negative bulge travels clockwise from
  // p1 to p2, so the two angles change places.
  if (bulge < 0.0) std::swap(start, end);
  return new CTQArc(fromOcs(center, normal), normal, radius, start, end);
}

// --- CTQVertex and CTQSeqEnd ------------------------------------------------------------------------

int CTQVertex::create(const CTQPoint3d& point, double bulge, double startWidth, double endWidth) {
  setNewList(chain({stringItem(0, "VERTEX"), pointItem(10, point), realItem(40, startWidth),
                     realItem(41, endWidth), realItem(42, bulge)}));
  return make();
}

int CTQSeqEnd::create(const CTQEname& owner) {
  setNewList(chain({stringItem(0, "SEQEND"), owner.isNull() ? nullptr : enameItem(-2, owner)}));
  return make();
}

// --- CTQPolyline ------------------------------------------------------------------------------------

int CTQPolyline::create(const CTQPoint3d& elevation, const CTQPointArray& points, const CTQPoint3d& normal) {
  // The order is fixed: header, then the vertices, then the sequence end that completes the
  // polyline.
  setNewList(chain({stringItem(0, "POLYLINE"), pointItem(10, elevation), pointItem(210, normal)}));
  make();
  for (int i = 0; i < points.GetSize(); ++i) {
    CTQVertex vertex;
    // The points carry no bulge or width, so every segment comes out straight.
    vertex.create(points[i], 0.0, 0.0, 0.0);
  }
  CTQSeqEnd end;
  // The sequence end names the finished polyline as its owner; opening that turns this wrapper
  // from the header list into the polyline in the drawing.
  if (end.create(CTQEname())) open(end.getOwner());
  return hasItems();
}

// Empties the array first, then fills it in drawing order. Answers 1 when at least one vertex was
// found, and 0 for a polyline without an entity name.
int CTQPolyline::getVertices(CTQEntityArray& vertices) {
  vertices.deleteAll();
  CTQEname name = getEntityName();
  if (name.isNull()) return 0;
  ads_name walk;
  name.getAdsName(walk);
  // acdbEntNext steps from the polyline's header into its vertices, with walk serving as both the
  // current and the next name. The first entity that is not a vertex, normally the sequence end,
  // stops the walk and its wrapper is deleted.
  while (acdbEntNext(walk, walk) == RTNORM) {
    CTQObject* wrapper = CTQObject::createFromName(CTQEname(walk));
    CTQVertex* vertex = wrapper ? CTQVertex::cast(wrapper) : nullptr;
    if (!vertex) {
      delete wrapper;
      break;
    }
    vertices.Add(vertex);
  }
  return vertices.GetSize() ? 1 : 0;
}

// Adds to the array without emptying it. The points are as stored in the vertices, not converted
// to world coordinates.
int CTQPolyline::getPoints(CTQPointArray& points) {
  CTQEntityArray vertices;
  if (!getVertices(vertices)) return 0;
  for (int i = 0; i < vertices.GetSize(); ++i) points.Add(static_cast<CTQVertex*>(vertices[i])->getPoint());
  return 1;
}

int CTQPolyline::getVertexCount() {
  CTQEntityArray vertices;
  getVertices(vertices);
  return vertices.GetSize();
}

// Reads all vertices for one segment; code that needs many should read them once and call
// segmentOf, as explode does.
CTQEntity* CTQPolyline::getSegment(int index) {
  CTQEntityArray vertices;
  getVertices(vertices);
  return segmentOf(vertices, index);
}

// Segment i joins vertex i to the next. With four vertices, index 3 joins the last to the first on
// a closed polyline and gives null on an open one. The casts below rely on getVertices letting
// only CTQVertex objects in.
CTQEntity* CTQPolyline::segmentOf(CTQEntityArray& vertices, int index) {
  const int count = vertices.GetSize();
  if (index < 0 || index >= count) return nullptr;
  int next = index + 1;
  if (next == count) {
    if (!isClosed()) return nullptr;
    next = 0;
  }
  auto* from = static_cast<CTQVertex*>(vertices[index]);
  auto* to = static_cast<CTQVertex*>(vertices[next]);
  // 3D polylines and meshes hold world points; planar ones object coordinates at the elevation.
  if (flagBit(8 | 16 | 64)) return new CTQLine(from->getPoint(), to->getPoint());
  const double z = getElevationPoint().z;
  CTQPoint3d p1 = from->getPoint(), p2 = to->getPoint();
  // The polyline's elevation replaces whatever z the vertices hold, which keeps the segment in one
  // plane.
  p1.z = p2.z = z;
  return tqPolylineSegment(p1, p2, from->getBulge(), getNormal());
}

int CTQPolyline::faceEdges(CTQEntityArray& vertices, CTQEntityArray& lines) {
  // Position vertices carry flags 64 and 128, face records 128 alone.
  std::vector<CTQPoint3d> positions;
  // Edges already drawn, the smaller vertex number first. Faces 1-2-3 and 3-2-4 both give the pair
  // (2,3), so the shared edge becomes one line.
  std::set<std::pair<int, int>> drawn;
  const int before = lines.GetSize();
  for (int i = 0; i < vertices.GetSize(); ++i) {
    auto* vertex = static_cast<CTQVertex*>(vertices[i]);
    const int flags = vertex->getFlags();
    if (flags & 64) {
      // Face records number the positions from 1 in this order, so positions must come before the
      // faces that use them.
      positions.push_back(vertex->getPoint());
      continue;
    }
    if (!(flags & 128)) continue;
    // An index of 0 is an unused corner and is dropped, so a triangle has n = 3 and its third edge
    // runs back to the first corner.
    int corners[4] = {0, 0, 0, 0}, n = 0;
    for (int k = 0; k < 4; ++k)
      if (const int index = vertex->getFaceIndex(k)) corners[n++] = index;
    for (int k = 0; k < n; ++k) {
      const int from = std::abs(corners[k]), to = std::abs(corners[(k + 1) % n]);
      // A negative index hides the edge that starts at that corner. The insert stands last so that
      // a hidden or invalid edge is not noted as drawn, and a neighbouring face can still draw it.
      if (corners[k] < 0 || from == to || from > static_cast<int>(positions.size()) ||
          to > static_cast<int>(positions.size()) || !drawn.insert({std::min(from, to), std::max(from, to)}).second)
        continue;
      lines.Add(new CTQLine(positions[from - 1], positions[to - 1]));
    }
  }
  return lines.GetSize() - before;
}

CTQEntity* CTQPolyline::findSegmentAt(const CTQPoint3d& point, const CTQTol& tol) {
  return findSegment(getVertexCount(), [this](int i) { return getSegment(i); }, point, tol);
}

int CTQPolyline::explode(CTQEntityArray& entities) {
  // The vertices are read once: reading them for every segment made a mesh of a thousand
  // vertices take a million reads.
  CTQEntityArray vertices;
  getVertices(vertices);
  CTQEntityArray pieces;
  // pieces only lists the segments; they are passed on to entities and must outlive this array.
  pieces.setOwns(0);
  if (isPolyfaceMesh()) {
    faceEdges(vertices, pieces);
  } else {
    // Five vertices give five segments when closed and four when open. An open polyline without
    // vertices gives -1, and the loop does not run.
    const int segments = vertices.GetSize() - (isClosed() ? 0 : 1);
    for (int i = 0; i < segments; ++i)
      if (CTQEntity* segment = segmentOf(vertices, i)) pieces.Add(segment);
  }
  for (int i = 0; i < pieces.GetSize(); ++i) {
    CTQEntity* segment = pieces[i];
    segment->update();
    segment->setPropertiesFrom(*this);
    segment->update();
    entities.Add(segment);
  }
  return pieces.GetSize() ? 1 : 0;
}

int CTQPolyline::duplicateWith(int withXData) {
  // The vertices are read before the header is copied, so the walk starts from the source
  // polyline. The copies then follow in the order create uses.
  CTQEntityArray vertices;
  getVertices(vertices);
  if (withXData)
    CTQEntity::duplicateWithXData();
  else
    CTQEntity::duplicate();
  for (int i = 0; i < vertices.GetSize(); ++i) {
    if (withXData)
      vertices[i]->duplicateWithXData();
    else
      vertices[i]->duplicate();
  }
  CTQSeqEnd end;
  // As in create, the sequence end's owner is the new polyline, so this wrapper ends up on the
  // copy.
  if (end.create(CTQEname())) open(end.getOwner());
  return hasItems();
}

int CTQPolyline::duplicate() { return duplicateWith(0); }

int CTQPolyline::duplicateWithXData() { return duplicateWith(1); }

// --- CTQLWPolyline ----------------------------------------------------------------------------------

namespace {

// A group 10 starts a vertex, and a group 42 after it sets that vertex's bulge; one that comes
// before any vertex is ignored. Group 10 holds only x and y, so z comes from the elevation.
std::vector<LwVertex> lwVertices(CTQResbufList& list, double elevation) {
  std::vector<LwVertex> vertices;
  for (resbuf* item = list.getHead(); item; item = item->rbnext) {
    if (item->restype == 10) {
      vertices.push_back({CTQPoint3d(item->resval.rpoint[0], item->resval.rpoint[1], elevation), 0.0});
    } else if (item->restype == 42 && !vertices.empty()) {
      vertices.back().bulge = item->resval.rreal;
    }
  }
  return vertices;
}

}  // namespace

// Adds the points in object coordinates without emptying the array, and answers 1 even when there
// are none.
int CTQLWPolyline::getPoints(CTQPointArray& points) {
  for (const LwVertex& v : lwVertices(*this, getElevation())) points.Add(v.point);
  return 1;
}

CTQEntity* CTQLWPolyline::getSegment(int index) {
  const std::vector<LwVertex> vertices = lwVertices(*this, getElevation());
  const int count = static_cast<int>(vertices.size());
  if (index < 0 || index >= count) return nullptr;
  int next = index + 1;
  if (next == count) {
    if (!isClosed()) return nullptr;
    next = 0;
  }
  return tqPolylineSegment(vertices[index].point, vertices[next].point, vertices[index].bulge, getNormal());
}

CTQEntity* CTQLWPolyline::findSegmentAt(const CTQPoint3d& point, const CTQTol& tol) {
  return findSegment(getVertexCount(), [this](int i) { return getSegment(i); }, point, tol);
}

// Here the host's own explode makes the pieces, unlike CTQPolyline, which builds them from its
// vertices.
int CTQLWPolyline::explode(CTQEntityArray& entities) {
  CTQEname name = getEntityName();
  AcDbObjectId id;
  if (name.isNull() || acdbGetObjectId(id, name.adsName()) != Acad::eOk) return 0;
  AcDbPolyline* polyline = nullptr;
  if (acdbOpenObject(polyline, id, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbVoidPtrArray pieces;
  const Acad::ErrorStatus es = polyline->explode(pieces);
  // Closed before the result is tested, so a failed explode does not leave the polyline open.
  polyline->close();
  if (es != Acad::eOk) return 0;
  return tqAppendPieces(*this, pieces, entities);
}

// --- CTQPin -----------------------------------------------------------------------------------------

int CTQPin::create(const CTQPoint3d& position, const CTQPoint3d& xAxis, const CTQPoint3d& yAxis,
                   const CTQPoint3d& zAxis, double size) {
  createList(position, xAxis, yAxis, zAxis, size);
  return make();
}

// Only fills the item list; create follows it with make().
int CTQPin::createList(const CTQPoint3d& position, const CTQPoint3d& xAxis, const CTQPoint3d& yAxis,
                       const CTQPoint3d& zAxis, double size) {
  return setNewList(chain({stringItem(0, "ASSEMBLYPIN"), stringItem(100, "AcDbEntity"), stringItem(100, "AssemblyPin"),
                           pointItem(10, position), pointItem(210, xAxis), pointItem(211, yAxis),
                           pointItem(212, zAxis), realItem(40, size)}));
}
