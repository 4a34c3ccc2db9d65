// A test module (tqents.arx) that draws through the entity wrappers the way feature modules do;
// each command prints what it made and measured.
//   TQECURVES  lines, circles and arcs (one with normal -Z), their intersections and point tests
//   TQEPOLY    a polyline with a half-circle segment, its segments and its explode; a lightweight
//              polyline with normal -Z exploded by the host
//   TQEBLOCK   a block whose base point is not the origin, a reference with its attributes
//   TQEDIMS    every kind of dimension with overrides, their measurements, a leader with a note
#include <array>
#include <cmath>

#include "cad/input.h"
#include "common/blockdef.h"
#include "common/intersect.h"
#include "common/moduleapp.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// Coordinates as printed: rounding noise below 1e-9 shown as 0.
double shown(double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; }

void printPoints(const char* what, const CTQPointArray& points) {
  acutPrintf("\n%s:", what);
  if (points.GetSize() == 0) acutPrintf(" none");
  for (int i = 0; i < points.GetSize(); ++i) acutPrintf(" (%.4g, %.4g)", shown(points[i].x), shown(points[i].y));
}

// The two full circles, radius 5 about (8, 0) and about the origin, meet at (4, 3) and (4, -3). Of
// these, only (4, 3) lies on the first-quadrant arc and neither lies on the second-quadrant one,
// so the two arc cases differ in outcome although the arcs share centre, radius and angles.
void cmdCurves() {
  CTQLine line;
  line.createFromPoints({-10, 0.5, 0}, {10, 0.5, 0});
  CTQCircle circle;
  circle.createFromCenter({8, 0, 0}, 5, {0, 0, 1});
  CTQArc up, down;
  up.createFromCenter({0, 0, 0}, {0, 0, 1}, 5, 0, kHalfPi);
  // With normal -Z the arc's own x axis is world -x, so the same angles 0 to 90 degrees run from
  // (-5, 0) to (0, 5) in world coordinates.
  down.createFromCenter({0, 0, 0}, {0, 0, -1}, 5, 0, kHalfPi);
  CTQPointArray points;
  line.intersectWith(&circle, points);
  printPoints("line x circle", points);
  // The array is shared by all three cases; emptying it keeps the points of one case out of the
  // next printout.
  points.RemoveAll();
  circle.intersectWith(&up, points);
  printPoints("circle x arc +Z (first quadrant)", points);
  points.RemoveAll();
  circle.intersectWith(&down, points);
  printPoints("circle x arc -Z (second quadrant)", points);
  const CTQPoint3d s = down.getStartPoint(), e = down.getEndPoint();
  // The tested point is the arc's middle, 5 cos 45° = 3.5355339 on each axis; the tolerance of
  // 1e-6 leaves room for its being rounded to seven decimals.
  acutPrintf("\narc -Z runs from (%g, %g) to (%g, %g); (-3.5355, 3.5355) on it: %d", shown(s.x), shown(s.y),
             shown(e.x), shown(e.y),
             down.isPointOn({-3.5355339, 3.5355339, 0}, CTQTol(1e-6, 1e-12)));
}

void cmdPolyline() {
  CTQPointArray points;
  points.Add({0, 30, 0});
  points.Add({40, 30, 0});
  points.Add({40, 50, 0});
  points.Add({0, 50, 0});
  CTQPolyline polyline;
  polyline.create({0, 0, 0}, points, {0, 0, 1});
  CTQEntityArray vertices;
  polyline.getVertices(vertices);
  // A bulge is the tangent of a quarter of the included angle, so 1.0 means 180 degrees. It
  // belongs to the vertex where the segment starts: vertex 1 stands for the stretch from (40, 30)
  // to (40, 50).
  static_cast<CTQVertex*>(vertices[1])->setBulge(1.0);
  vertices.deleteAll();
  polyline.setClosed(1);
  polyline.update();
  acutPrintf("\npolyline: %d vertices, closed %d", polyline.getVertexCount(), polyline.isClosed());
  // A closed polyline has as many segments as vertices, the last one running back to vertex 0,
  // which is why the vertex count bounds the loop.
  for (int i = 0; i < polyline.getVertexCount(); ++i) {
    CTQEntity* segment = polyline.getSegment(i);
    if (CTQArc* arc = CTQArc::cast(segment)) {
      const CTQPoint3d c = arc->getCenter();
      acutPrintf("\n  segment %d: arc, centre (%g, %g), radius %g", i, c.x, c.y, arc->getRadius());
    } else if (CTQLine* l = CTQLine::cast(segment)) {
      acutPrintf("\n  segment %d: line to (%g, %g)", i, l->getEndPoint().x, l->getEndPoint().y);
    }
    // The caller owns each segment. The cast pointers refer to this same object, so it goes only
    // after both branches are done with it.
    delete segment;
  }
  CTQEntityArray pieces;
  polyline.explode(pieces);
  acutPrintf("\nexploded into %d lines and arcs", pieces.GetSize());

  // A lightweight polyline with normal -Z is exploded by the host into world-placed pieces.
  const double a[3] = {0, 60, 0}, b[3] = {20, 60, 0}, c[3] = {20, 70, 0}, down[3] = {0, 0, -1};
  CTQLWPolyline light;
  // Each 42 is the bulge of the vertex before it. The points are object coordinates: under normal
  // -Z, x changes sign, so b and c lie at world (-20, 60) and (-20, 70), and the half circle
  // between them is centred on (-20, 65).
  light.setNewList(acutBuildList(RTDXF0, "LWPOLYLINE", 100, "AcDbEntity", 100, "AcDbPolyline", 90, 3, 70, 0, 10, a,
                                 42, 0.0, 10, b, 42, 1.0, 10, c, 210, down, RTNONE));
  light.update();
  CTQEntity* arcSegment = light.getSegment(1);
  CTQEntityArray parts;
  light.explode(parts);
  acutPrintf("\nlightweight polyline -Z: %d pieces", parts.GetSize());
  for (int i = 0; i < parts.GetSize(); ++i) acutPrintf(" %s", parts[i]->getDxfName().GetString());
  if (CTQArc* arc = CTQArc::cast(arcSegment)) {
    // This relies on the pieces coming in segment order, piece 1 matching segment 1. The size
    // check guards the index, so 0 is also printed when there are fewer than two pieces.
    const int onHostArc = parts.GetSize() > 1 ? parts[1]->isPointOn(arc->getStartPoint(), CTQTol(1e-9, 1e-12)) : 0;
    acutPrintf("; its arc segment: centre (%g, %g), on the exploded arc %d", shown(arc->getCenter().x),
               shown(arc->getCenter().y), onHostArc);
  }
  delete arcSegment;
}

void cmdBlock() {
  CTQBlockDef definition;
  // Entities made between begin and end go into the definition. The wrappers are temporaries, but
  // what they create stays in the block.
  definition.begin("TQ_SHAFTMARK", 0, {10, 10, 0});
  CTQCircle().createFromCenter({10, 10, 0}, 3, {0, 0, 1});
  CTQAttributeDef().create({14, 10, 0}, 2.5, "M10", "SIZE", "Thread size", 0, "");
  definition.end();
  CTQBlock reference;
  // The base point (10, 10) lands on (100, 50). The attribute, 4 to the right of the base, is
  // scaled to 8 and turned by 90 degrees, which puts it at (100, 58) with height 5.
  reference.createInsert("TQ_SHAFTMARK", {100, 50, 0}, kHalfPi, 2, 2, 1, 1);
  CTQEntityArray attributes;
  reference.getAttributes(attributes);
  for (int i = 0; i < attributes.GetSize(); ++i) {
    auto* attribute = static_cast<CTQAttribute*>(attributes[i]);
    const CTQPoint3d p = attribute->getPosition();
    acutPrintf("\nattribute %s = %s at (%g, %g), height %g", attribute->getTag().GetString(),
               attribute->getText().GetString(), p.x, p.y, attribute->getHeight());
  }
}

void cmdDimensions() {
  CTQRotatedDimension rotated;
  // At angle 0 only the horizontal distance counts, 30; the aligned dimension below measures the
  // same two points directly, sqrt(30² + 10²) = 31.6228.
  rotated.create({0, -20, 0}, {30, -10, 0}, {0, -30, 0}, 0.0, "");
  rotated.setDimgap(1.5);
  rotated.setPrefix("L=");
  rotated.update();
  CTQAlignedDimension aligned;
  aligned.create({0, -20, 0}, {30, -10, 0}, {-3, -12, 0}, "<> mm");
  CTQDiametricDimension().create({60, -20, 0}, {68, -20, 0}, "");
  CTQRadialDimension().create({60, -20, 0}, {60, -16, 0}, "");
  CTQ3PointAngularDimension().create({80, -20, 0}, {90, -20, 0}, {80, -10, 0}, {87, -13, 0}, "");
  CTQ2LineAngularDimension().create({100, -20, 0}, {110, -20, 0}, {100, -19, 0}, {108, -12, 0}, {106, -15, 0}, "");
  CTQOrdinateDimension().create({0, 0, 0}, {30, -10, 0}, {30, -40, 0}, 1, "");
  double value = 0;
  rotated.getMeasurement(value);
  acutPrintf("\nrotated: %g (pattern \"%s\", gap %g)", value, rotated.getTextPattern().GetString(),
             rotated.getDimgap());
  aligned.getMeasurement(value);
  acutPrintf("\naligned: %.4f (pattern \"%s\")", value, aligned.getTextPattern().GetString());
  CTQMtext note;
  // The temporary array lives until the end of the statement, which is enough because
  // acutBuildList copies the point into its buffer.
  note.setNewList(acutBuildList(RTDXF0, "MTEXT", 10, std::array<double, 3>{45, 5, 0}.data(), 40, 2.5, 1,
                                "Ground", RTNONE));
  // The note must be in the drawing before the leader is created, since the leader is given its
  // entity name.
  note.update();
  CTQPointArray vertices;
  vertices.Add({30, -10, 0});
  vertices.Add({45, 5, 0});
  CTQLeader leader;
  leader.create(vertices, note.getEntityName());
  CTQMtext* annotation = leader.getMtextEntity();
  acutPrintf("\nleader note: %s", annotation ? annotation->getText().GetString() : "none");
  // The annotation is a wrapper of its own, separate from note, and is released here; deleting
  // null does nothing.
  delete annotation;
}

class EntitiesApp : public CTQModuleApp {
 public:
  BOOL onLoadDrawing() override {
    // addCommand puts "TQ" in front, so this one is typed as TQECURVES.
    addCommand("ECURVES", cmdCurves, ACRX_CMD_MODAL);
    addCommand("EPOLY", cmdPolyline, ACRX_CMD_MODAL);
    addCommand("EBLOCK", cmdBlock, ACRX_CMD_MODAL);
    addCommand("EDIMS", cmdDimensions, ACRX_CMD_MODAL);
    return TRUE;
  }
};

EntitiesApp theApp;
// Declared after theApp, so it is destroyed first, while the application it refers to still
// exists.
CTQModuleDetach theDetach(theApp);

}  // namespace

// The host looks this function up by name, so it has to stay outside the unnamed namespace.
TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
