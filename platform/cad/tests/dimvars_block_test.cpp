// What a dimension's block draws for each dimension variable: one row per variable and value on
// a dimension made through the list interface, with its overrides as "ACAD" "DSTYLE" extended
// data. A row checks the block's MTEXT (contents, place, rotation), its lines, its arrowheads
// (SOLIDs with the tip as third and fourth vertex, or arrow block references) and its arcs.
// Also: the paper-space sign rule of DIMLFAC, degenerate dimensions, and overrides outside their
// range read from a file.
#include <cmath>
#include <functional>
#include <map>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/dxf.h"
#include "cad/surfaces.h"
#include "cad/text.h"
#include "support.h"
#include "win/version.h"

using namespace cadtest;

namespace {

using cad::kPi;

// Builds a list group by group.
class List {
 public:
  // The string is copied into the node, so a temporary may be passed.
  List& str(int code, const std::string& s) {
    resbuf* rb = acutNewRb(code);
    acutNewString(s.c_str(), rb->resval.rstring);
    return add(rb);
  }
  // A group without a value, used for the -3 that opens the extended data.
  List& marker(int code) { return add(acutNewRb(code)); }
  List& real(int code, double v) {
    resbuf* rb = acutNewRb(code);
    rb->resval.rreal = v;
    return add(rb);
  }
  List& shortv(int code, int v) {
    resbuf* rb = acutNewRb(code);
    rb->resval.rint = static_cast<short>(v);
    return add(rb);
  }
  List& point(int code, const AcGePoint3d& p) {
    resbuf* rb = acutNewRb(code);
    rb->resval.rpoint[0] = p.x;
    rb->resval.rpoint[1] = p.y;
    rb->resval.rpoint[2] = p.z;
    return add(rb);
  }
  // Hands the chain over and empties the list. Both pointers are cleared together: a tail left
  // behind would make the next add write into a chain that now belongs to the caller.
  resbuf* release() {
    resbuf* r = head_;
    head_ = tail_ = nullptr;
    return r;
  }
  // Frees only a chain that was never released.
  ~List() { acutRelRb(head_); }

 private:
  // The conditional chooses where the node is hooked in: after the tail, or as the head when the
  // list is empty. Returning the list lets calls be chained.
  List& add(resbuf* rb) {
    (tail_ ? tail_->rbnext : head_) = rb;
    tail_ = rb;
    return *this;
  }
  resbuf* head_ = nullptr;
  resbuf* tail_ = nullptr;
};

using P = AcGePoint3d;

// An override: a number (1070 or 1040 by the variable's type) or a name (1000 text, or the
// handle of the arrow block it names).
struct Ov {
  // The variable's DXF group code, which make looks up to learn the value's type. Numeric rows
  // leave `text` null; name rows fill `number` with 0 just to reach the third member.
  int code;
  double number = 0;
  const char* text = nullptr;
};

enum class Kind { Rotated, Vertical, Short, ShortVertical, Aligned, Radial, Diametric, Angular3, Angular2, Ordinate };

// Every row's dimension: DIMTXT 2.5, DIMASZ 2.5, DIMGAP 0.625, DIMEXO 0.625, DIMEXE 1.25,
// DIMDEC 2, aligned texts (DIMTIH, DIMTOH 0). A rotated dimension from (0,0) to (25,0) with its
// line at y 10 (vertical: from (0,0) to (0,25), line at x 10; short: 8 long); a radius 5 about the
// origin; a diameter from (-5,0) to (5,0); a right angle at the origin; 45 degrees between two
// lines; the X ordinate of (7,3).
const std::vector<Ov> kBase = {{140, 2.5}, {41, 2.5}, {147, 0.625}, {42, 0.625}, {44, 1.25},
                               {271, 2},   {73, 0},   {74, 0}};

// What a block holds.
struct View {
  // Taken from the last MTEXT met; the tests also check that `mtexts` is 1, which makes it the
  // only one.
  std::string text;
  P textAt;
  double textRot = 0;
  int mtexts = 0;
  std::vector<std::pair<P, P>> lines;
  std::vector<std::array<P, 4>> solids;
  std::vector<std::pair<P, std::string>> inserts;
  // Runs parallel to `inserts`: the same index gives the X scale of that reference.
  std::vector<double> insertScales;
  int arcs = 0;
  bool finite = true;  // no NaN or infinite coordinate anywhere

  // Wants both ends to match within 1e-6, in either direction. A longer line that merely covers
  // the segment does not count, which is how a broken dimension line is told from a whole one.
  bool hasLine(const P& a, const P& b) const {
    for (const auto& [p, q] : lines)
      if ((p.distanceTo(a) < 1e-6 && q.distanceTo(b) < 1e-6) || (p.distanceTo(b) < 1e-6 && q.distanceTo(a) < 1e-6))
        return true;
    return false;
  }
  // Only ends are compared, so a line that passes over the point without ending there gives false.
  bool lineThrough(const P& a) const {  // a line with an end at `a`
    for (const auto& [p, q] : lines)
      if (p.distanceTo(a) < 1e-6 || q.distanceTo(a) < 1e-6) return true;
    return false;
  }
  // A SOLID arrowhead with its tip at `tip`: the tip is its third and fourth vertex; `back` is
  // where its body lies (the middle of the first two vertices).
  bool solidTip(const P& tip, const P& back) const {
    // Checking the middle of the base as well fixes direction and size: with the tip at (0,10) and
    // arrow size 2.5, an inside arrow has its back at (2.5,10) and an outside one at (-2.5,10).
    for (const auto& s : solids)
      if (s[2].distanceTo(tip) < 1e-6 && s[3].distanceTo(tip) < 1e-6 &&
          (s[0] + (s[1] - s[0]) * 0.5).distanceTo(back) < 1e-6)
        return true;
    return false;
  }
  bool insertAt(const P& p, const std::string& block) const {
    for (const auto& [at, name] : inserts)
      if (at.distanceTo(p) < 1e-6 && name == block) return true;
    return false;
  }
};

class DimVarsBlockTest : public DbTest {
 protected:
  // A dimension of a kind through the list interface; `user` places its text (group 11, 128).
  AcDbObjectId make(Kind kind, const std::vector<Ov>& rowOverrides, const P* user = nullptr, bool paper = false,
                    const char* text = "") {
    // Keyed by group code, so a row's value replaces the base value of the same variable: {271, 0}
    // in a row wins over {271, 2} in kBase. The overrides are then written in ascending code
    // order.
    std::map<int, Ov> ov;
    for (const Ov& o : kBase) ov[o.code] = o;
    for (const Ov& o : rowOverrides) ov[o.code] = o;
    List l;
    l.str(0, "DIMENSION").str(100, "AcDbEntity");
    if (paper) l.shortv(67, 1);
    l.str(100, "AcDbDimension");
    int flags = 0;
    // The groups of the kind's own subclass must follow the common AcDbDimension groups, but the
    // switch comes earlier because it also supplies group 10 and the flags. They are therefore
    // kept as a function and added after groups 11, 70 and 1.
    std::function<void()> kindGroups;
    switch (kind) {
      case Kind::Rotated: case Kind::Vertical: case Kind::Short: case Kind::ShortVertical: case Kind::Aligned: {
        bool vertical = kind == Kind::Vertical || kind == Kind::ShortVertical;
        double len = kind == Kind::Short || kind == Kind::ShortVertical ? 8 : 25;
        P a(0, 0, 0), b = vertical ? P(0, len, 0) : P(len, 0, 0), dl = vertical ? P(10, 0, 0) : P(0, 10, 0);
        // The points are 25 apart (15, 20, 25), and (-8,6) is at right angles to that direction at
        // distance 10, so the sizes equal those of the rotated dimension.
        if (kind == Kind::Aligned) b = P(15, 20, 0), dl = P(-8, 6, 0);
        l.point(10, dl);
        flags = kind == Kind::Aligned ? 1 : 0;
        // `a` and `b` are captured by value because they go out of scope before the function is
        // called; `l` outlives the call and is taken by reference.
        kindGroups = [&l, a, b, kind, vertical] {
          l.str(100, "AcDbAlignedDimension").point(13, a).point(14, b);
          // A rotated dimension is an aligned one with an angle and a second subclass marker; an
          // aligned one stops after its two points.
          if (kind != Kind::Aligned) l.real(50, vertical ? kPi / 2 : 0).str(100, "AcDbRotatedDimension");
        };
        break;
      }
      case Kind::Radial: case Kind::Diametric:
        // Group 10 is the centre for a radius, and the far end of the diameter otherwise. With
        // (5,0) in group 15 the measurements are 5 and 10.
        l.point(10, kind == Kind::Radial ? P(0, 0, 0) : P(-5, 0, 0));
        flags = kind == Kind::Radial ? 4 : 3;
        kindGroups = [&l, kind] {
          l.str(100, kind == Kind::Radial ? "AcDbRadialDimension" : "AcDbDiametricDimension").point(15, P(5, 0, 0)).real(40, 0);
        };
        break;
      case Kind::Angular3:
        // The point lies between the two legs, which selects the 90 degree angle and not the 270
        // degree one.
        l.point(10, P(7, 7, 0));
        flags = 5;
        kindGroups = [&l] {
          l.str(100, "AcDb3PointAngularDimension").point(13, P(10, 0, 0)).point(14, P(0, 10, 0)).point(15, P(0, 0, 0));
        };
        break;
      case Kind::Angular2:
        // The second line runs from group 15 at the origin to this point. The arc point (8,3) lies
        // between it and the X axis, so 45 degrees are measured.
        l.point(10, P(10, 10, 0));
        flags = 2;
        kindGroups = [&l] {
          l.str(100, "AcDb2LineAngularDimension").point(13, P(0, 0, 0)).point(14, P(10, 0, 0)).point(15, P(0, 0, 0)).point(16, P(8, 3, 0));
        };
        break;
      case Kind::Ordinate:
        l.point(10, P(0, 0, 0));
        // 6 is the ordinate type and 64 marks it as an X ordinate, so the value is the 7 of (7,3).
        flags = 6 | 64;
        kindGroups = [&l] { l.str(100, "AcDbOrdinateDimension").point(13, P(7, 3, 0)).point(14, P(7, -4, 0)); };
        break;
    }
    if (user) l.point(11, *user);
    // The type is combined with 32 on every dimension and with 128 when the text has a user
    // position. A radius gives 4 | 32 = 36, or 164 with the text placed.
    l.shortv(70, flags | 32 | (user ? 128 : 0)).str(1, text);
    kindGroups();
    resbuf* chain = l.release();
    // Only the head comes back from release, so the end is searched for here to hang the extended
    // data on.
    resbuf* last = chain;
    while (last->rbnext) last = last->rbnext;
    List x;
    x.marker(-3).str(1001, "ACAD").str(1000, "DSTYLE").str(1002, "{");
    // Each override becomes two groups: a 1070 with the variable's code, then the value in the
    // group that its type calls for.
    for (const auto& [code, o] : ov) {
      x.shortv(1070, code);
      // A row may use only codes that dimVarByCode knows, since the type found here decides how
      // the value is written.
      const cad::DimVarInfo* info = cad::dimVarByCode(code);
      if (info->type == cad::DimType::BLK) {
        // Arrow names are resolved to a block in `db` and stored as its handle; a null id is
        // written as handle "0".
        AcDbObjectId id;
        EXPECT_TRUE(cad::arrowBlockFor(db, o.text, id)) << o.text;
        x.str(1005, id.isNull() ? "0" : id.handle().ascii());
      } else if (info->type == cad::DimType::STR) {
        x.str(1000, o.text);
      } else if (info->type == cad::DimType::I16) {
        // Characters travel as numbers as well: the ',' given for DIMDSEP is written as 44.
        x.shortv(1070, static_cast<int>(o.number));
      } else {
        x.real(1040, o.number);
      }
    }
    x.str(1002, "}");
    // Joins both lists into one. Releasing `x` keeps its destructor from freeing nodes that now
    // belong to the joined chain.
    last->rbnext = x.release();
    Chain c(chain);
    ads_name name;
    EXPECT_EQ(acdbEntMakeX(c, name), RTNORM);
    AcDbObjectId id;
    acdbGetObjectId(id, name);
    return id;
  }

  // Collects what the dimension's block holds. If the dimension or its block cannot be opened, the
  // view comes back empty, and the callers' check for one MTEXT fails.
  View view(AcDbObjectId dimId) {
    View r;
    AcDbDimension* d = nullptr;
    if (acdbOpenObject(d, dimId, AcDb::kForRead) != Acad::eOk) return r;
    AcDbObjectId blockId = d->dimBlockId();
    d->close();
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, blockId, AcDb::kForRead) != Acad::eOk) return r;
    // Passes the point through unchanged, so it can wrap a value where it is stored. It can only
    // clear the flag, so one bad coordinate marks the whole view.
    auto finite = [&](const P& p) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) r.finite = false;
      return p;
    };
    for (auto id : btr->entityIds()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* m = AcDbMText::cast(e)) {
        ++r.mtexts;
        r.text = m->contentsConst();
        r.textAt = finite(m->location());
        r.textRot = m->rotation();
      } else if (auto* ln = AcDbLine::cast(e)) {
        r.lines.push_back({finite(ln->startPoint()), finite(ln->endPoint())});
      } else if (auto* s = AcDbSolid::cast(e)) {
        std::array<P, 4> pts;
        // The comma operator puts two steps in the loop body: fetch the vertex, then test it.
        for (int k = 0; k < 4; ++k) s->getPointAt(k, pts[k]), finite(pts[k]);
        r.solids.push_back(pts);
      } else if (auto* ref = AcDbBlockReference::cast(e)) {
        AcDbBlockTableRecord* arrow = nullptr;
        // Stays empty if the arrow's block cannot be opened, and then no insertAt check for a
        // named block matches.
        std::string name;
        if (acdbOpenObject(arrow, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
          name = arrow->name();
          arrow->close();
        }
        r.inserts.push_back({finite(ref->position()), name});
        r.insertScales.push_back(ref->scaleFactors().sx);
      } else if (auto* a = AcDbArc::cast(e)) {
        ++r.arcs;
        finite(a->center());
        if (!std::isfinite(a->radius())) r.finite = false;
      } else if (auto* pt = AcDbPoint::cast(e)) {
        // Definition points are not recorded, but their coordinates still count for the finite
        // check.
        finite(pt->position());
      }
      e->close();
    }
    btr->close();
    return r;
  }
};

struct VarRow {
  const char* what;
  Kind kind;
  std::vector<Ov> overrides;
  std::function<void(const View&)> check;
  // Comes last with a default, so that only rows with a user text position have to name it.
  const P* user = nullptr;
};

// Above the middle of the 25 long line, 10 higher than the line itself.
const P kUserAbove(12.5, 20, 0);
// Beyond the radius of 5 on the X axis, so the text lies outside the circle.
const P kUserOutside(15, 0, 0);

}  // namespace

TEST_F(DimVarsBlockTest, EachVariableShowsInTheBlock) {
  // The two ends of the dimension line of Kind::Rotated, where the arrow tips are expected.
  const P q1(0, 10, 0), q2(25, 10, 0);
  const VarRow rows[] = {
      // the base: text centred on the line, which breaks around it; arrows inside
      {"base", Kind::Rotated, {}, [&](const View& v) {
         EXPECT_EQ(v.text, "25.00");
         EXPECT_TRUE(v.textAt.isEqualTo(P(12.5, 10, 0)));
         EXPECT_NEAR(v.textRot, 0, 1e-12);
         // The text is 7.5 wide. Half of it plus the gap is 3.75 + 0.625 = 4.375, so the line
         // stops at x 8.125 and goes on from 16.875.
         EXPECT_TRUE(v.hasLine(q1, P(12.5 - 3.75 - 0.625, 10, 0)));
         EXPECT_TRUE(v.hasLine(P(12.5 + 3.75 + 0.625, 10, 0), q2));
         EXPECT_TRUE(v.solidTip(q1, P(2.5, 10, 0)));
         EXPECT_TRUE(v.solidTip(q2, P(22.5, 10, 0)));
         // Starts 0.625 from the measured point and ends 1.25 past the dimension line: 10 + 1.25 =
         // 11.25.
         EXPECT_TRUE(v.hasLine(P(0, 0.625, 0), P(0, 11.25, 0)));  // DIMEXO, DIMEXE
       }},
      // DIMTAD: above, outside (away from the points), below; DIMTVP when centred
      {"DIMTAD 1", Kind::Rotated, {{77, 1}}, [&](const View& v) {
         // Line height plus gap plus half the text height: 10 + 0.625 + 1.25 = 11.875. Below the
         // line, in the DIMTAD 4 row, the same sum gives 8.125.
         EXPECT_TRUE(v.textAt.isEqualTo(P(12.5, 11.875, 0)));
         EXPECT_TRUE(v.hasLine(q1, q2));  // the line is whole under the text
       }},
      {"DIMTAD 2", Kind::Rotated, {{77, 2}}, [&](const View& v) { EXPECT_TRUE(v.textAt.isEqualTo(P(12.5, 11.875, 0))); }},
      {"DIMTAD 4", Kind::Rotated, {{77, 4}}, [&](const View& v) { EXPECT_TRUE(v.textAt.isEqualTo(P(12.5, 8.125, 0))); }},
      {"DIMTVP 1", Kind::Rotated, {{145, 1}}, [&](const View& v) { EXPECT_TRUE(v.textAt.isEqualTo(P(12.5, 12.5, 0))); }},
      // DIMJUST: next to the first or second extension line, over the first one
      {"DIMJUST 1", Kind::Rotated, {{280, 1}}, [&](const View& v) { EXPECT_TRUE(v.textAt.isEqualTo(P(6.875, 10, 0))); }},
      {"DIMJUST 2", Kind::Rotated, {{280, 2}}, [&](const View& v) { EXPECT_TRUE(v.textAt.isEqualTo(P(18.125, 10, 0))); }},
      {"DIMJUST 3", Kind::Rotated, {{280, 3}}, [&](const View& v) {
         // Turned along the extension line, the text starts one gap above the dimension line and
         // is centred half its length further: 10 + 0.625 + 3.75 = 14.375.
         EXPECT_TRUE(v.textAt.isEqualTo(P(0, 14.375, 0)));
         EXPECT_NEAR(v.textRot, kPi / 2, 1e-9);
         EXPECT_TRUE(v.hasLine(q1, q2));
       }},
      // DIMTIH and DIMTOH on a vertical dimension (text inside), and on a short one (outside)
      {"DIMTIH 0", Kind::Vertical, {}, [&](const View& v) { EXPECT_NEAR(v.textRot, kPi / 2, 1e-9); }},
      {"DIMTIH 1", Kind::Vertical, {{73, 1}}, [&](const View& v) {
         EXPECT_NEAR(v.textRot, 0, 1e-9);
         // Turning the text does not move it: it stays in the middle of the line at x 10 that runs
         // from y 0 to 25.
         EXPECT_TRUE(v.textAt.isEqualTo(P(10, 12.5, 0)));
       }},
      {"DIMTOH 0", Kind::ShortVertical, {{289, 0}}, [&](const View& v) { EXPECT_NEAR(v.textRot, kPi / 2, 1e-9); }},
      {"DIMTOH 1", Kind::ShortVertical, {{74, 1}, {289, 0}}, [&](const View& v) {
         EXPECT_NEAR(v.textRot, 0, 1e-9);
         EXPECT_GT(v.textAt.y, 8);  // outside, beyond the second extension line
       }},
      // DIMATFIT on an 8 long dimension: the text (7.25 with its gaps) and the arrows (5)
      // fit alone, not together
      {"DIMATFIT 0", Kind::Short, {{289, 0}}, [&](const View& v) {
         EXPECT_TRUE(v.solidTip(q1, P(-2.5, 10, 0)));  // arrows outside, pointing in
         EXPECT_TRUE(v.solidTip(P(8, 10, 0), P(10.5, 10, 0)));
         EXPECT_TRUE(v.hasLine(P(-5, 10, 0), q1));      // their tails
         EXPECT_FALSE(v.hasLine(q1, P(8, 10, 0)));      // no line between the extension lines
         // Both are outside, and the text comes after the arrow and its tail, 2.5 each. "8.00" is
         // 6 wide, so its centre is at 8 + 5 + 0.625 + 3 = 16.625.
         EXPECT_TRUE(v.textAt.isEqualTo(P(8 + 5 + 0.625 + 3, 10, 0)));
       }},
      {"DIMATFIT 1", Kind::Short, {{289, 1}}, [&](const View& v) {
         EXPECT_TRUE(v.solidTip(q1, P(-2.5, 10, 0)));
         // The text keeps the middle of the 8 long line and the arrows give way.
         EXPECT_TRUE(v.textAt.isEqualTo(P(4, 10, 0)));
       }},
      {"DIMATFIT 2", Kind::Short, {{289, 2}}, [&](const View& v) {
         EXPECT_TRUE(v.solidTip(q1, P(2.5, 10, 0)));
         EXPECT_TRUE(v.hasLine(q1, P(8, 10, 0)));
         // The arrows stay inside, so no arrow or tail pushes the text out: one gap and half its
         // width give 11.625.
         EXPECT_TRUE(v.textAt.isEqualTo(P(8 + 0.625 + 3, 10, 0)));
       }},
      {"DIMATFIT 3", Kind::Short, {{289, 3}}, [&](const View& v) {
         // Value 3 lets the fit decide; with these sizes it ends like value 1, with the text
         // inside and the arrows outside.
         EXPECT_TRUE(v.solidTip(q1, P(-2.5, 10, 0)));
         EXPECT_TRUE(v.textAt.isEqualTo(P(4, 10, 0)));
       }},
      {"DIMTIX 1", Kind::Short, {{289, 2}, {174, 1}}, [&](const View& v) {
         // DIMATFIT 2 alone would move the text out. DIMTIX holds it between the extension lines,
         // and so the arrows leave instead.
         EXPECT_TRUE(v.textAt.isEqualTo(P(4, 10, 0)));
         EXPECT_TRUE(v.solidTip(q1, P(-2.5, 10, 0)));
       }},
      // DIMSOXD: no arrowheads outside; DIMTOFL: the line between them all the same
      {"DIMSOXD 1", Kind::Short, {{289, 0}, {175, 1}}, [&](const View& v) {
         EXPECT_TRUE(v.solids.empty());
         // The tails go together with the arrowheads.
         EXPECT_FALSE(v.hasLine(P(-5, 10, 0), q1));
       }},
      {"DIMTOFL 1", Kind::Short, {{289, 0}, {172, 1}}, [&](const View& v) { EXPECT_TRUE(v.hasLine(q1, P(8, 10, 0))); }},
      // DIMTMOVE when the text does not fit: beside the line, over it with a leader, over it
      {"DIMTMOVE 0", Kind::Short, {{289, 2}, {279, 0}}, [&](const View& v) { EXPECT_NEAR(v.textAt.y, 10, 1e-9); }},
      {"DIMTMOVE 1", Kind::Short, {{289, 2}, {279, 1}}, [&](const View& v) {
         // The leader ends at (10.5, 13.125); one gap and half the text width further gives x
         // 14.125. The height is 10 + 0.625 + 2.5 = 13.125.
         EXPECT_TRUE(v.textAt.isEqualTo(P(8 + 2.5 + 0.625 + 3, 10 + 0.625 + 2.5, 0)));
         EXPECT_TRUE(v.hasLine(P(8, 10, 0), P(8 + 2.5, 13.125, 0)));
       }},
      {"DIMTMOVE 2", Kind::Short, {{289, 2}, {279, 2}}, [&](const View& v) {
         EXPECT_NEAR(v.textAt.y, 13.125, 1e-9);
         // This is where the leader of the DIMTMOVE 1 row ended, so no line may end there now.
         EXPECT_FALSE(v.lineThrough(P(10.5, 13.125, 0)));
       }},
      // text at the user's place: the line follows it (DIMTMOVE 0, or DIMUPT 1), a leader
      // reaches it (DIMTMOVE 1), or it stands alone (DIMTMOVE 2)
      {"user, DIMTMOVE 0", Kind::Rotated, {{279, 0}}, [&](const View& v) {
         EXPECT_TRUE(v.textAt.isEqualTo(kUserAbove));
         // The whole dimension line has moved from y 10 to the height of the text, and the arrow
         // tip moves with it.
         EXPECT_TRUE(v.solidTip(P(0, 20, 0), P(2.5, 20, 0)));
       }, &kUserAbove},
      {"user, DIMTMOVE 1", Kind::Rotated, {{279, 1}}, [&](const View& v) {
         EXPECT_TRUE(v.solidTip(q1, P(2.5, 10, 0)));
         // The leader goes from the middle of the line up to one gap below the text: 20 - 1.25 -
         // 0.625 = 18.125.
         EXPECT_TRUE(v.hasLine(P(12.5, 10, 0), P(12.5, 20 - 1.875, 0)));
       }, &kUserAbove},
      {"user, DIMTMOVE 2", Kind::Rotated, {{279, 2}}, [&](const View& v) {
         EXPECT_TRUE(v.solidTip(q1, P(2.5, 10, 0)));
         EXPECT_FALSE(v.lineThrough(P(12.5, 18.125, 0)));
         // The text no longer sits on the line, so the line is not broken.
         EXPECT_TRUE(v.hasLine(q1, q2));
       }, &kUserAbove},
      {"user, DIMUPT 1", Kind::Rotated, {{279, 2}, {288, 1}}, [&](const View& v) {
         // DIMUPT 1 wins over DIMTMOVE 2 here: the line follows the text to y 20, where the row
         // above left it at y 10.
         EXPECT_TRUE(v.solidTip(P(25, 20, 0), P(22.5, 20, 0)));
       }, &kUserAbove},
      // suppressed extension lines and dimension line halves
      {"DIMSE1 1", Kind::Rotated, {{75, 1}}, [&](const View& v) {
         EXPECT_FALSE(v.hasLine(P(0, 0.625, 0), P(0, 11.25, 0)));
         EXPECT_TRUE(v.hasLine(P(25, 0.625, 0), P(25, 11.25, 0)));
       }},
      {"DIMSE2 1", Kind::Rotated, {{76, 1}}, [&](const View& v) { EXPECT_FALSE(v.hasLine(P(25, 0.625, 0), P(25, 11.25, 0))); }},
      {"DIMSD1 1", Kind::Rotated, {{281, 1}}, [&](const View& v) {
         // The suppressed half takes its arrowhead along, so one solid is left, at the other end.
         EXPECT_EQ(v.solids.size(), 1u);
         EXPECT_FALSE(v.hasLine(q1, P(8.125, 10, 0)));
         EXPECT_TRUE(v.solidTip(q2, P(22.5, 10, 0)));
       }},
      {"DIMSD2 1", Kind::Rotated, {{282, 1}}, [&](const View& v) {
         EXPECT_EQ(v.solids.size(), 1u);
         EXPECT_TRUE(v.solidTip(q1, P(2.5, 10, 0)));
         EXPECT_FALSE(v.hasLine(P(16.875, 10, 0), q2));
       }},
      // DIMGAP < 0: a frame |DIMGAP| around the text
      {"DIMGAP -1", Kind::Rotated, {{147, -1}}, [&](const View& v) {
         // The frame lies 1 outside the text on each side: 12.5 -/+ 4.75 gives x 7.75 and 17.25,
         // and 10 -/+ 2.25 gives y 7.75 and 12.25. The dimension line stops at the frame.
         EXPECT_TRUE(v.hasLine(P(7.75, 7.75, 0), P(17.25, 7.75, 0)));
         EXPECT_TRUE(v.hasLine(P(17.25, 12.25, 0), P(7.75, 12.25, 0)));
         EXPECT_TRUE(v.hasLine(q1, P(7.75, 10, 0)));
       }},
      // arrowheads: ticks with DIMDLE, an arrow block, one block beside a solid
      {"DIMTSZ 1", Kind::Rotated, {{142, 1}, {46, 2}}, [&](const View& v) {
         EXPECT_TRUE(v.solids.empty());
         EXPECT_TRUE(v.lineThrough(P(-2, 10, 0)));
         EXPECT_TRUE(v.lineThrough(P(27, 10, 0)));
       }},
      {"DIMDLE, oblique arrows", Kind::Rotated, {{342, 0, "_OBLIQUE"}, {46, 2}}, [&](const View& v) {
         EXPECT_TRUE(v.lineThrough(P(-2, 10, 0)));
         EXPECT_TRUE(v.insertAt(q2, "_OBLIQUE"));
       }},
      {"DIMDLE, arrowheads", Kind::Rotated, {{46, 2}}, [&](const View& v) { EXPECT_FALSE(v.lineThrough(P(-2, 10, 0))); }},
      {"DIMBLK _DOT", Kind::Rotated, {{342, 0, "_DOT"}}, [&](const View& v) {
         EXPECT_TRUE(v.insertAt(q1, "_DOT"));
         EXPECT_TRUE(v.insertAt(q2, "_DOT"));
         // The block is scaled by the arrow size, 2.5, at a DIMSCALE of 1.
         EXPECT_DOUBLE_EQ(v.insertScales.at(0), 2.5);
       }},
      {"DIMSAH", Kind::Rotated, {{173, 1}, {343, 0, "_OPEN"}, {344, 0, ""}}, [&](const View& v) {
         // DIMSAH lets the ends differ: code 343 names the first arrow and 344 the second, which
         // stays a solid here.
         EXPECT_TRUE(v.insertAt(q1, "_OPEN"));
         EXPECT_TRUE(v.solidTip(q2, P(22.5, 10, 0)));
       }},
      // DIMSCALE: sizes scaled
      {"DIMSCALE 1.5", Kind::Rotated, {{40, 1.5}}, [&](const View& v) { EXPECT_TRUE(v.solidTip(q1, P(3.75, 10, 0))); }},
      // the text: tolerances, limits, DIMTFAC, DIMTOLJ, DIMTZIN, symmetric deviations
      {"DIMTOL 1", Kind::Rotated, {{71, 1}, {47, 0.1}, {48, 0.05}, {272, 2}}, [&](const View& v) {
         // The deviations are stacked, upper before lower. DIMTM is given as a positive 0.05 and
         // shown with a minus sign.
         EXPECT_EQ(v.text, "\\A1;25.00\\S+0.10^-0.05;");
       }},
      {"DIMTZIN 8", Kind::Rotated, {{71, 1}, {47, 0.1}, {48, 0.05}, {272, 3}, {284, 8}}, [&](const View& v) {
         // Three decimals would give 0.100 and 0.050; only the trailing zeros of the tolerances
         // are dropped, and the main value keeps "25.00".
         EXPECT_EQ(v.text, "\\A1;25.00\\S+0.1^-0.05;");
       }},
      {"DIMTFAC 0.7", Kind::Rotated, {{71, 1}, {47, 0.1}, {48, 0.05}, {272, 2}, {146, 0.7}}, [&](const View& v) {
         // The braces limit the height factor to the stacked part, so the main number keeps its
         // full height.
         EXPECT_EQ(v.text, "\\A1;25.00{\\H0.7x;\\S+0.10^-0.05;}");
       }},
      {"DIMTOLJ 0", Kind::Rotated, {{71, 1}, {47, 0.1}, {48, 0.05}, {272, 2}, {283, 0}}, [&](const View& v) {
         EXPECT_EQ(v.text, "\\A0;25.00\\S+0.10^-0.05;");
       }},
      {"symmetric", Kind::Rotated, {{71, 1}, {47, 0.1}, {48, 0.1}, {272, 1}}, [&](const View& v) {
         // Equal deviations are written once with the plus-minus code, without a stack or an
         // alignment prefix.
         EXPECT_EQ(v.text, "25.00%%p0.1");
       }},
      {"DIMLIM 1", Kind::Rotated, {{72, 1}, {47, 0.1}, {48, 0.05}, {272, 2}}, [&](const View& v) {
         // The limits replace the measurement: 25 + 0.1 = 25.10 over 25 - 0.05 = 24.95.
         EXPECT_EQ(v.text, "\\A1;\\S25.10^24.95;");
       }},
      {"DIMTOL below zero", Kind::Rotated, {{71, 1}, {47, -0.02}, {48, 0.05}, {272, 2}}, [&](const View& v) {
         // A negative upper deviation shows its own minus sign in place of the plus.
         EXPECT_EQ(v.text, "\\A1;25.00\\S-0.02^-0.05;");
       }},
      // numbers: DIMLFAC, DIMRND, DIMZIN, DIMDSEP, DIMPOST, DIMLUNIT
      {"DIMLFAC 2", Kind::Rotated, {{144, 2}}, [&](const View& v) { EXPECT_EQ(v.text, "50.00"); }},
      {"DIMRND 2", Kind::Rotated, {{45, 2}}, [&](const View& v) { EXPECT_EQ(v.text, "26.00"); }},
      {"DIMZIN 8", Kind::Rotated, {{78, 8}}, [&](const View& v) { EXPECT_EQ(v.text, "25"); }},
      {"DIMDSEP ,", Kind::Rotated, {{278, ','}}, [&](const View& v) { EXPECT_EQ(v.text, "25,00"); }},
      {"DIMPOST", Kind::Rotated, {{3, 0, "<> mm"}}, [&](const View& v) { EXPECT_EQ(v.text, "25.00 mm"); }},
      {"DIMLUNIT 1", Kind::Rotated, {{277, 1}}, [&](const View& v) { EXPECT_EQ(v.text, "2.50E+01"); }},
      // other kinds
      {"aligned", Kind::Aligned, {}, [&](const View& v) {
         EXPECT_EQ(v.text, "25.00");
         EXPECT_NEAR(v.textRot, std::atan2(20, 15), 1e-9);
       }},
      {"radius", Kind::Radial, {}, [&](const View& v) {
         EXPECT_EQ(v.text, "R5.00");
         // The tip is on the circle and the body points back to the centre.
         EXPECT_TRUE(v.solidTip(P(5, 0, 0), P(2.5, 0, 0)));
       }},
      {"radius, DIMPOST prefix", Kind::Radial, {{3, 0, "RAD <>"}}, [&](const View& v) { EXPECT_EQ(v.text, "RAD 5.00"); }},
      {"radius, text outside", Kind::Radial, {}, [&](const View& v) {
         EXPECT_TRUE(v.solidTip(P(5, 0, 0), P(7.5, 0, 0)));  // the arrow points in from outside
         EXPECT_TRUE(v.lineThrough(P(5, 0, 0)));
         EXPECT_TRUE(v.textAt.isEqualTo(kUserOutside));
       }, &kUserOutside},
      {"DIMCEN 1", Kind::Radial, {{141, 1}}, [&](const View& v) { EXPECT_TRUE(v.hasLine(P(-1, 0, 0), P(1, 0, 0))); }},
      {"diameter", Kind::Diametric, {{71, 1}, {47, 0.1}, {48, 0.1}, {272, 1}}, [&](const View& v) {
         EXPECT_EQ(v.text, "%%c10.00%%p0.1");
         EXPECT_TRUE(v.solidTip(P(5, 0, 0), P(2.5, 0, 0)));
         EXPECT_TRUE(v.solidTip(P(-5, 0, 0), P(-2.5, 0, 0)));
       }},
      {"angle", Kind::Angular3, {{179, 1}}, [&](const View& v) {
         // One decimal comes from the override {179, 1}; the two-line row below does without it
         // and shows a whole number of degrees.
         EXPECT_EQ(v.text, "90.0%%d");
         EXPECT_EQ(v.arcs, 1);
         EXPECT_EQ(v.solids.size(), 2u);
       }},
      {"angle, DIMSE1", Kind::Angular3, {{75, 1}}, [&](const View& v) { EXPECT_EQ(v.lines.size(), 1u); }},
      {"two lines", Kind::Angular2, {{71, 1}, {47, 0.5}, {48, 0.25}, {272, 2}}, [&](const View& v) {
         // Each deviation carries its own degree sign, like the main value.
         EXPECT_EQ(v.text, "\\A1;45%%d\\S+0.50%%d^-0.25%%d;");
       }},
      {"ordinate", Kind::Ordinate, {{147, -0.5}}, [&](const View& v) {
         EXPECT_EQ(v.text, "7.00");
         EXPECT_EQ(v.lines.size(), 5u);  // the leader and the frame
       }},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + " " + rows[i].what);
    AcDbObjectId id = make(rows[i].kind, rows[i].overrides, rows[i].user);
    View v = view(id);
    // Checked for every row before its own check, which can then take `text` and `textAt` as
    // belonging to the only MTEXT.
    EXPECT_EQ(v.mtexts, 1);
    EXPECT_TRUE(v.finite);
    rows[i].check(v);
  }
}

TEST_F(DimVarsBlockTest, NegativeLinearFactorCountsOnlyInPaperSpace) {
  for (bool paper : {false, true}) {
    SCOPED_TRACE(paper ? "paper space" : "model space");
    // With factor -2 model space leaves the 25 as it is, while paper space uses the size of the
    // factor: 25 * 2 = 50.
    View v = view(make(Kind::Rotated, {{144, -2}, {271, 0}}, nullptr, paper));
    EXPECT_EQ(v.text, paper ? "50" : "25");
  }
  View v = view(make(Kind::Rotated, {{144, -0.5}, {271, 1}}, nullptr, true));
  EXPECT_EQ(v.text, "12.5");
}

TEST_F(DimVarsBlockTest, LocaleDecimalSymbolForDesktopUnits) {
  char dec[16] = {0};
  // The returned length includes the ending zero, so a result above 1 means there is at least one
  // character.
  ASSERT_GT(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, dec, sizeof dec), 1);
  View v = view(make(Kind::Rotated, {{277, 6}, {278, ';'}}));
  EXPECT_EQ(v.text, std::string("25") + dec + "00");  // the locale's symbol, not DIMDSEP
}

TEST_F(DimVarsBlockTest, DegenerateDimensionsMeasureZeroWithoutNaN) {
  struct Case {
    const char* what;
    // A function, not a finished id, so that each dimension is made inside the loop under its own
    // trace.
    std::function<AcDbObjectId()> make;
  } cases[] = {
      // coincident definition points
      {"points together", [&] {
         // Starts from a normal dimension and moves its points afterwards, so the block has to be
         // rebuilt from the degenerate ones.
         AcDbObjectId id = make(Kind::Rotated, {});
         AcDbRotatedDimension* d = nullptr;
         acdbOpenObject(d, id, AcDb::kForWrite);
         d->setXLine1Point(P(3, 3, 0));
         d->setXLine2Point(P(3, 3, 0));
         d->setDimLinePoint(P(3, 3, 0));
         d->close();
         return id;
       }},
      // a zero-length dimension line: the points lie across its direction
      {"zero-length line", [&] {
         AcDbObjectId id = make(Kind::Rotated, {});
         AcDbRotatedDimension* d = nullptr;
         acdbOpenObject(d, id, AcDb::kForWrite);
         // Both points now have x 0 and the dimension measures along X, so the value is 0 although
         // the points are 30 apart.
         d->setXLine2Point(P(0, 30, 0));
         d->close();
         return id;
       }},
      {"aligned, points together", [&] {
         AcDbObjectId id = make(Kind::Aligned, {{141, -1}});
         AcDbAlignedDimension* d = nullptr;
         acdbOpenObject(d, id, AcDb::kForWrite);
         d->setXLine2Point(P(0, 0, 0));
         d->close();
         return id;
       }},
      // a zero radius
      {"zero radius", [&] {
         AcDbObjectId id = make(Kind::Radial, {{141, -1}});
         AcDbRadialDimension* d = nullptr;
         acdbOpenObject(d, id, AcDb::kForWrite);
         // Puts the chord point on the centre, which leaves a radius of 0 and no direction for the
         // arrow.
         d->setChordPoint(P(0, 0, 0));
         d->close();
         return id;
       }},
      {"angle, points together", [&] {
         const double o[3] = {0, 0, 0};
         // All three points are the origin, so neither leg has a direction. The flags 37 are the
         // type 5 with the 32 that make also sets.
         Chain l(acutBuildList(RTDXF0, "DIMENSION", 100, "AcDbEntity", 100, "AcDbDimension", 10, o, 70, 37, 1, "",
                               100, "AcDb3PointAngularDimension", 13, o, 14, o, 15, o, 0));
         ads_name name;
         EXPECT_EQ(acdbEntMakeX(l, name), RTNORM);
         AcDbObjectId id;
         acdbGetObjectId(id, name);
         return id;
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    View v = view(c.make());
    EXPECT_TRUE(v.finite);
    EXPECT_EQ(v.mtexts, 1);
    // One form for each kind: linear, radius and angle. The angle has no decimals because that
    // list carries no overrides.
    EXPECT_TRUE(v.text == "0.00" || v.text == "R0.00" || v.text == "0%%d") << v.text;
  }
}

TEST_F(DimVarsBlockTest, OverrideOutsideItsRangeIsKeptButTheStyleValueBuilds) {
  AcDbObjectId id = make(Kind::Rotated, {{77, 9}, {271, 20}, {144, 0}, {140, -3}});
  TempDir dir;
  std::string file = dir.file("range.dxf");
  ASSERT_EQ(cad::writeDxfFile(db, file), Acad::eOk);
  // The handle is what identifies the dimension in the second database; its id there is a
  // different one.
  AcDbHandle handle = id.handle();
  auto* other = new AcDbDatabase(false, true);
  ASSERT_EQ(cad::readDxfFile(other, file, nullptr), Acad::eOk);
  AcDbObjectId again;
  ASSERT_EQ(other->getAcDbObjectId(again, false, handle), Acad::eOk);
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, again, AcDb::kForRead), Acad::eOk);
  // The getters return the override itself, even where the block below is built with the style's
  // value.
  EXPECT_EQ(d->dimtad(), 9);  // kept as read
  EXPECT_EQ(d->dimdec(), 20);
  EXPECT_EQ(d->dimlfac(), 0);
  d->close();
  acdbHostApplicationServices()->setWorkingDatabase(other);
  View v = view(again);
  EXPECT_EQ(v.text, "25.0000");                              // DIMDEC 4, DIMLFAC 1 of the style
  EXPECT_TRUE(v.textAt.isEqualTo(P(12.5, 10, 0)));           // DIMTAD 0
  EXPECT_TRUE(v.finite);
  // The first database becomes the working one again before `other` is deleted, so the host is not
  // left pointing at a deleted database.
  acdbHostApplicationServices()->setWorkingDatabase(db);
  delete other;
}

// A filled arrowhead's tip is its SOLID's third and fourth vertex: the built-in arrow block and
// a leader's explode; a leader with DIMLDRBLK explodes into a reference of that block.
TEST_F(DimVarsBlockTest, SolidArrowheadsEndInTheirTip) {
  AcDbObjectId arrow;
  ASSERT_TRUE(cad::arrowBlockFor(db, "_CLOSEDFILLED", arrow));
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, arrow, AcDb::kForRead), Acad::eOk);
  int solids = 0;
  for (auto id : btr->entityIds()) {
    AcDbSolid* s = nullptr;
    // Entities of another class fail to open as AcDbSolid and are passed over.
    if (acdbOpenObject(s, id, AcDb::kForRead) != Acad::eOk) continue;
    ++solids;
    P p2, p3;
    s->getPointAt(2, p2);
    s->getPointAt(3, p3);
    // The block's origin is the point placed at the end of the dimension line, so the tip has to
    // be exactly there.
    EXPECT_TRUE(p2.isEqualTo(P(0, 0, 0)));
    EXPECT_TRUE(p3.isEqualTo(P(0, 0, 0)));
    s->close();
  }
  btr->close();
  EXPECT_EQ(solids, 1);

  for (const char* block : {"", "_DOT"}) {
    SCOPED_TRACE(std::string("DIMLDRBLK \"") + block + "\"");
    auto* leader = new AcDbLeader;
    leader->appendVertex(P(0, 0, 0));
    leader->appendVertex(P(10, 0, 0));
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(ms->appendAcDbEntity(id, leader), Acad::eOk);
    ms->close();
    EXPECT_EQ(leader->setDimldrblk(block), Acad::eOk);
    // The explode below shows that the value set before this refused call is still in force.
    EXPECT_EQ(leader->setDimldrblk("NOSUCH"), Acad::eKeyNotFound);  // refused, the value stays
    AcDbVoidPtrArray parts;
    ASSERT_EQ(leader->explode(parts), Acad::eOk);
    leader->close();
    int tips = 0, refs = 0;
    for (void* p : parts) {
      auto* e = static_cast<AcDbEntity*>(p);
      if (auto* s = AcDbSolid::cast(e)) {
        P p0, p1, p2, p3;
        s->getPointAt(0, p0), s->getPointAt(1, p1), s->getPointAt(2, p2), s->getPointAt(3, p3);
        // Adds 1 for a solid whose tip is the leader's first vertex and whose base lies towards
        // the second, at positive x.
        tips += p2.isEqualTo(P(0, 0, 0)) && p3.isEqualTo(P(0, 0, 0)) && p0.x > 0 && p1.x > 0;
      }
      if (auto* r = AcDbBlockReference::cast(e)) refs += r->position().isEqualTo(P(0, 0, 0));
      // The exploded parts are not in any database and belong to the caller.
      delete e;
    }
    // `*block` is the name's first character, false for the empty name: that pass expects one
    // solid and no reference, the other the reverse.
    EXPECT_EQ(tips, *block ? 0 : 1);
    EXPECT_EQ(refs, *block ? 1 : 0);
  }
}
