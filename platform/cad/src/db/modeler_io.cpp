// Host internals: the data lines of regions and solids. The first line names the record
// ("cadhost region 1", "cadhost solid 1"); numbers are written with 17 digits so that a record
// read back is the record written.
#include <cstdio>
#include <sstream>

#include "db/modeler.h"

namespace cad::modeler {

namespace {

// Each reader compares the first line with its own head exactly, so a region's lines are refused
// by readSolid and a solid's by readShape.
const char* kRegionHead = "cadhost region 1";
const char* kSolidHead = "cadhost solid 1";

// The longest text a finite double can give here, such as -1.7976931348623157e+308, has 24
// characters and fits the buffer with its end mark.
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

struct Out {
  std::vector<std::string> lines;
  void add(const std::string& tag, std::initializer_list<double> values) {
    std::string s = tag;
    for (double v : values) s += " " + num(v);
    lines.push_back(s);
  }
};

// The "loop" line carries the number of edges, which is how readShapeBody knows where a loop ends:
// a triangle is "loop 3" and three "line" lines. "endshape" ends the list of loops.
void writeShape(const Shape& s, Out& o) {
  o.add("plane", {s.origin.x, s.origin.y, s.origin.z, s.xAxis.x, s.xAxis.y, s.xAxis.z, s.yAxis.x, s.yAxis.y, s.yAxis.z});
  for (const Loop& l : s.loops) {
    o.add("loop", {static_cast<double>(l.size())});
    for (const Edge& e : l) {
      // An edge is stored with the fields its type uses: an arc's ends are not written because
      // they follow from c, u, v, t0 and sweep.
      if (e.curved) o.add("arc", {e.c.x, e.c.y, e.u.x, e.u.y, e.v.x, e.v.y, e.t0, e.sweep});
      else o.add("line", {e.p0.x, e.p0.y, e.p1.x, e.p1.y});
    }
  }
  o.lines.push_back("endshape");
}

// Writer and reader share these names: readSolidBody finds a kind by comparing the text with each
// result, so changing a name makes records already written unreadable.
const char* kindName(Solid::Kind k) {
  switch (k) {
    case Solid::Kind::Empty: return "empty";
    case Solid::Kind::Box: return "box";
    case Solid::Kind::Frustum: return "frustum";
    case Solid::Kind::Torus: return "torus";
    case Solid::Kind::Wedge: return "wedge";
    case Solid::Kind::Sphere: return "sphere";
    case Solid::Kind::Extrusion: return "extrusion";
    case Solid::Kind::Revolution: return "revolution";
    case Solid::Kind::Sweep: return "sweep";
    case Solid::Kind::Boolean: return "boolean";
  }
  return "empty";
}

// The order of lines is kind, frame, sizes, then what the kind needs. Operands are written by
// recursion, each one after an "operand" line and closed by its own "endsolid", so nesting needs
// no counts.
void writeSolid(const Solid& s, Out& o) {
  o.lines.push_back(std::string("kind ") + kindName(s.kind));
  o.add("frame", {s.origin.x, s.origin.y, s.origin.z, s.xAxis.x, s.xAxis.y, s.xAxis.z, s.yAxis.x, s.yAxis.y, s.yAxis.z,
                  s.zAxis.x, s.zAxis.y, s.zAxis.z});
  o.add("sizes", {s.a, s.b, s.c, s.d});
  if (s.kind == Solid::Kind::Extrusion || s.kind == Solid::Kind::Revolution || s.kind == Solid::Kind::Sweep)
    writeShape(s.profile, o);
  if (s.kind == Solid::Kind::Revolution)
    o.add("axis", {s.axisPoint.x, s.axisPoint.y, s.axisPoint.z, s.axisDir.x, s.axisDir.y, s.axisDir.z});
  for (const Edge3& e : s.path) {
    if (e.curved)
      o.add("patharc", {e.c.x, e.c.y, e.c.z, e.u.x, e.u.y, e.u.z, e.v.x, e.v.y, e.v.z, e.t0, e.sweep});
    else
      o.add("pathline", {e.p0.x, e.p0.y, e.p0.z, e.p1.x, e.p1.y, e.p1.z});
  }
  for (const Solid& op : s.operands) {
    o.lines.push_back("operand");
    writeSolid(op, o);
  }
  o.lines.push_back("endsolid");
}

// A cursor over the lines that all the read functions share; tag and v describe the line last
// read, and pos is already one past it.
struct In {
  explicit In(const std::vector<std::string>& l) : lines(l) {}
  // Held by reference, so the caller's vector must outlive the cursor.
  const std::vector<std::string>& lines;
  size_t pos = 0;
  std::string tag;
  std::vector<double> v;
  // Splits a line into its tag and the numbers after it. Reading stops at the first text that is
  // not a number, so "kind box" leaves v empty.
  bool next() {
    if (pos >= lines.size()) return false;
    std::istringstream is(lines[pos++]);
    is >> tag;
    v.clear();
    double d;
    while (is >> d) v.push_back(d);
    return !tag.empty();
  }
};

// Expects the plane line first and succeeds only on reaching "endshape". When it returns false, s
// may already hold part of the shape.
bool readShapeBody(In& in, Shape& s) {
  s = Shape();
  if (!in.next() || in.tag != "plane" || in.v.size() != 9) return false;
  s.origin = AcGePoint3d(in.v[0], in.v[1], in.v[2]);
  s.xAxis = AcGeVector3d(in.v[3], in.v[4], in.v[5]);
  s.yAxis = AcGeVector3d(in.v[6], in.v[7], in.v[8]);
  while (in.next()) {
    if (in.tag == "endshape") return true;
    if (in.tag != "loop" || in.v.size() != 1) return false;
    Loop l;
    // Exactly this many edge lines must follow; an "endshape" met too early is neither a line nor
    // an arc and fails the read.
    for (int k = static_cast<int>(in.v[0]); k > 0; --k) {
      if (!in.next()) return false;
      Edge e;
      if (in.tag == "line" && in.v.size() == 4) {
        e.p0 = AcGePoint2d(in.v[0], in.v[1]);
        e.p1 = AcGePoint2d(in.v[2], in.v[3]);
      } else if (in.tag == "arc" && in.v.size() == 8) {
        e.curved = true;
        e.c = AcGePoint2d(in.v[0], in.v[1]);
        e.u = AcGeVector2d(in.v[2], in.v[3]);
        e.v = AcGeVector2d(in.v[4], in.v[5]);
        e.t0 = in.v[6];
        e.sweep = in.v[7];
      } else {
        return false;
      }
      l.push_back(e);
    }
    s.loops.push_back(std::move(l));
  }
  return false;
}

// After the kind line the others may come in any order, and a line that is absent leaves the
// default of Solid in place. An unknown tag or a wrong count of numbers fails the read.
bool readSolidBody(In& in, Solid& s, int depth) {
  static const Solid::Kind kinds[] = {Solid::Kind::Empty,  Solid::Kind::Box,       Solid::Kind::Frustum,
                                      Solid::Kind::Torus,  Solid::Kind::Wedge,     Solid::Kind::Sphere,
                                      Solid::Kind::Extrusion, Solid::Kind::Revolution, Solid::Kind::Sweep,
                                      Solid::Kind::Boolean};
  // Bounds the recursion through operands: the outermost solid has depth 0, so an operand nested
  // 65 levels down is refused.
  if (depth > 64) return false;
  s = Solid();
  if (!in.next() || in.tag != "kind") return false;
  // The name is not a number and so is not in v; it is taken from the line's text after the five
  // characters of "kind ".
  std::string name = in.lines[in.pos - 1].substr(5);
  bool found = false;
  for (Solid::Kind k : kinds)
    if (name == kindName(k)) {
      s.kind = k;
      found = true;
    }
  if (!found) return false;
  while (in.next()) {
    const auto& v = in.v;
    if (in.tag == "endsolid") return true;
    if (in.tag == "frame" && v.size() == 12) {
      s.origin = AcGePoint3d(v[0], v[1], v[2]);
      s.xAxis = AcGeVector3d(v[3], v[4], v[5]);
      s.yAxis = AcGeVector3d(v[6], v[7], v[8]);
      s.zAxis = AcGeVector3d(v[9], v[10], v[11]);
    } else if (in.tag == "sizes" && v.size() == 4) {
      s.a = v[0], s.b = v[1], s.c = v[2], s.d = v[3];
    } else if (in.tag == "plane") {
      // The plane line belongs to the shape, so the cursor steps back and readShapeBody reads it
      // again as its own first line.
      --in.pos;
      if (!readShapeBody(in, s.profile)) return false;
    } else if (in.tag == "axis" && v.size() == 6) {
      s.axisPoint = AcGePoint3d(v[0], v[1], v[2]);
      s.axisDir = AcGeVector3d(v[3], v[4], v[5]);
    } else if (in.tag == "pathline" && v.size() == 6) {
      Edge3 e;
      e.p0 = AcGePoint3d(v[0], v[1], v[2]);
      e.p1 = AcGePoint3d(v[3], v[4], v[5]);
      s.path.push_back(e);
    } else if (in.tag == "patharc" && v.size() == 11) {
      Edge3 e;
      e.curved = true;
      e.c = AcGePoint3d(v[0], v[1], v[2]);
      e.u = AcGeVector3d(v[3], v[4], v[5]);
      e.v = AcGeVector3d(v[6], v[7], v[8]);
      e.t0 = v[9];
      e.sweep = v[10];
      s.path.push_back(e);
    } else if (in.tag == "operand") {
      // The nested call consumes everything up to the operand's own "endsolid", after which this
      // loop goes on with the outer solid.
      Solid op;
      if (!readSolidBody(in, op, depth + 1)) return false;
      s.operands.push_back(std::move(op));
    } else {
      return false;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> linesOf(const Shape& s) {
  Out o;
  o.lines.push_back(kRegionHead);
  writeShape(s, o);
  return o.lines;
}

std::vector<std::string> linesOf(const Solid& s) {
  Out o;
  o.lines.push_back(kSolidHead);
  writeSolid(s, o);
  return o.lines;
}

bool readShape(const std::vector<std::string>& lines, Shape& s) {
  if (lines.empty() || lines[0] != kRegionHead) return false;
  In in(lines);
  in.pos = 1;
  return readShapeBody(in, s);
}

bool readSolid(const std::vector<std::string>& lines, Solid& s) {
  if (lines.empty() || lines[0] != kSolidHead) return false;
  In in(lines);
  in.pos = 1;
  return readSolidBody(in, s, 0);
}

}  // namespace cad::modeler
