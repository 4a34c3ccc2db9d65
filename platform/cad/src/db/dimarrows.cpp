// Arrowheads: the built-in arrow blocks ("_CLOSEDFILLED", "_DOT", ...), the names DIMBLK,
// DIMBLK1, DIMBLK2 and DIMLDRBLK take, the arrowhead entities of dimension blocks and leaders,
// and the leader's explode. A filled arrowhead is a SOLID whose third and fourth vertices are
// its tip, as readers of dimension blocks expect.
#include <cmath>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "db/core.h"
#include "db/dimbuild.h"

namespace cad {

namespace {

// Turns arrow names into block ids, and block ids into entities placed at a tip. builtinArrow maps
// a user's spelling to a name in this table, and ensureArrowBlock finds the block or creates and
// draws it on first use. arrowBlockFor adds the reading of blank names on top. arrowhead then
// needs only the id, a null one standing for the plain filled triangle, so drawing creates no
// block records. Dimension building and the leader's explode both end in arrowhead, whose results
// the caller must add or delete.
const char* const kArrowNames[] = {"_CLOSEDFILLED", "_CLOSEDBLANK", "_CLOSED", "_DOT", "_ARCHTICK", "_OBLIQUE",
                                   "_OPEN", "_ORIGIN", "_ORIGIN2", "_OPEN90", "_OPEN30", "_DOTSMALL", "_DOTBLANK",
                                   "_SMALL", "_BOXBLANK", "_BOXFILLED", "_DATUMBLANK", "_DATUMFILLED", "_INTEGRAL",
                                   "_NONE"};

// Unit arrow geometry: tip at the origin, the arrow pointing along +X (its body on -X).
void fillArrow(AcDbBlockTableRecord* btr, const std::string& name) {
  // Takes ownership of the entity: it is closed once appended and deleted if the append fails.
  auto add = [&](AcDbEntity* e) {
    e->setColorIndex(0);  // BYBLOCK
    if (appendEntityTo(btr, e) == Acad::eOk) closeObject(e);
    else delete e;
  };
  AcGePoint3d o(0, 0, 0);
  auto square = [&](double r) {
    // SOLID corners run in a zigzag, the last two swapped against perimeter order; going round the
    // square would draw a bow tie.
    return new AcDbSolid(AcGePoint3d(-r, -r, 0), AcGePoint3d(r, -r, 0), AcGePoint3d(-r, r, 0), AcGePoint3d(r, r, 0));
  };
  if (name == "_DOT" || name == "_DOTSMALL") {
    add(square(name == "_DOT" ? 0.25 : 0.0625));
  } else if (name == "_DOTBLANK" || name == "_ORIGIN" || name == "_ORIGIN2") {
    add(new AcDbCircle(o, AcGeVector3d::kZAxis, 0.5));
  } else if (name == "_ARCHTICK" || name == "_OBLIQUE") {
    add(new AcDbLine(AcGePoint3d(-0.5, -0.5, 0), AcGePoint3d(0.5, 0.5, 0)));
  } else if (name == "_OPEN" || name == "_OPEN30" || name == "_OPEN90" || name == "_CLOSED" || name == "_CLOSEDBLANK") {
    // Half the opening at x = -1: tan(15°) gives a 30° arrow, 1 gives 90°, and 1/6 about 19°.
    double h = name == "_OPEN30" ? std::tan(kPi / 12) : name == "_OPEN90" ? 1.0 : 1.0 / 6.0;
    add(new AcDbLine(o, AcGePoint3d(-1, h, 0)));
    add(new AcDbLine(o, AcGePoint3d(-1, -h, 0)));
    if (name == "_CLOSED" || name == "_CLOSEDBLANK") add(new AcDbLine(AcGePoint3d(-1, h, 0), AcGePoint3d(-1, -h, 0)));
  } else if (name == "_BOXBLANK" || name == "_BOXFILLED" || name == "_SMALL") {
    double r = name == "_SMALL" ? 0.25 : 0.5;
    if (name == "_BOXFILLED") {
      add(square(r));
    } else {
      add(new AcDbLine(AcGePoint3d(-r, -r, 0), AcGePoint3d(r, -r, 0)));
      add(new AcDbLine(AcGePoint3d(r, -r, 0), AcGePoint3d(r, r, 0)));
      add(new AcDbLine(AcGePoint3d(r, r, 0), AcGePoint3d(-r, r, 0)));
      add(new AcDbLine(AcGePoint3d(-r, r, 0), AcGePoint3d(-r, -r, 0)));
    }
  } else if (name == "_DATUMBLANK" || name == "_DATUMFILLED") {
    if (name == "_DATUMFILLED") {
      add(new AcDbSolid(AcGePoint3d(-1, 0.5, 0), AcGePoint3d(-1, -0.5, 0), o));
    } else {
      add(new AcDbLine(o, AcGePoint3d(-1, 0.5, 0)));
      add(new AcDbLine(o, AcGePoint3d(-1, -0.5, 0)));
      add(new AcDbLine(AcGePoint3d(-1, 0.5, 0), AcGePoint3d(-1, -0.5, 0)));
    }
  } else if (name == "_INTEGRAL") {
    add(new AcDbArc(AcGePoint3d(0.44, -0.09, 0), 0.45, kPi * 0.55, kPi * 0.95));
    add(new AcDbArc(AcGePoint3d(-0.44, 0.09, 0), 0.45, kPi * 1.55, kPi * 1.95));
  } else if (name == "_NONE") {
    // nothing drawn
  } else {  // _CLOSEDFILLED
    // Any table name without a branch above would also end up here, so a new name needs its own
    // branch.
    add(new AcDbSolid(AcGePoint3d(-1, 1.0 / 6.0, 0), AcGePoint3d(-1, -1.0 / 6.0, 0), o));
  }
}

}  // namespace

std::string builtinArrow(const std::string& name) {
  std::string u = upperName(name);
  // The underscore is optional for callers: "DOT" becomes "_DOT". An empty name becomes "_", which
  // matches nothing and returns empty.
  if (u.empty() || u[0] != '_') u = "_" + u;
  for (const char* a : kArrowNames)
    if (u == a) return u;
  return {};
}

AcDbObjectId ensureArrowBlock(AcDbDatabase* db, const std::string& name, bool asNamed) {
  if (name.empty() || !db) return AcDbObjectId::kNull;
  AcDbObjectId id = findRecord(db, kBlockTbl, name);
  if (!id.isNull()) return id;
  std::string arrow = builtinArrow(name);
  if (arrow.empty()) return AcDbObjectId::kNull;
  // Looks again under the table's spelling, so that "DOT" reuses an existing "_DOT". With asNamed
  // this is skipped and a block is made under the caller's own spelling, still drawn from the
  // table's name.
  if (!asNamed) id = findRecord(db, kBlockTbl, arrow);
  if (!id.isNull()) return id;
  auto* table = tableOf(db, kBlockTbl);
  if (!table) return AcDbObjectId::kNull;
  auto* btr = new AcDbBlockTableRecord;
  btr->setName(asNamed ? name.c_str() : arrow.c_str());
  if (addRecordInternal(table, btr, id, AcDbHandle()) != Acad::eOk) {
    delete btr;
    return AcDbObjectId::kNull;
  }
  fillArrow(btr, arrow);
  closeObject(btr);
  return id;
}

bool arrowBlockFor(AcDbDatabase* db, const std::string& name, AcDbObjectId& id) {
  id = AcDbObjectId::kNull;
  size_t a = name.find_first_not_of(' '), b = name.find_last_not_of(' ');
  std::string n = a == std::string::npos ? "" : name.substr(a, b - a + 1);
  // Blank or "." succeeds with a null id, meaning the default arrowhead; an unknown name also
  // leaves a null id but returns false, so callers must check the result.
  if (n.empty() || n == ".") return true;
  id = ensureArrowBlock(db, n);
  return !id.isNull();
}

std::vector<AcDbEntity*> arrowhead(const AcGePoint3d& tip, const AcGeVector3d& dirIn, const AcGeVector3d& normal,
                                   double size, AcDbObjectId block, double tick) {
  std::vector<AcDbEntity*> out;
  AcGeVector3d dir = dirIn.normal();
  if (dir.isZeroLength()) dir = arbitraryXAxis(normal);
  // Has unit length only if the normal is a unit vector at right angles to dir; otherwise the
  // arrowhead's width is off.
  AcGeVector3d perp = normal.crossProduct(dir);
  // A tick wins over the block. With tick 2, dir +X and normal +Z it runs from (-1, -1) to (1, 1)
  // around the tip.
  if (tick > 0) {
    auto* l = new AcDbLine(tip - (dir + perp) * (tick / 2), tip + (dir + perp) * (tick / 2));
    l->setNormal(normal);
    out.push_back(l);
    return out;
  }
  if (!block.isNull()) {
    auto* ref = new AcDbBlockReference(AcGePoint3d::kOrigin, block);
    ref->setNormal(normal);
    ref->setPosition(tip);
    // Block rotation is measured in the plane's own axes, not the world's: with normal -Z, a world
    // +X direction becomes a rotation of pi.
    AcGeVector3d od = wcsToOcs(dir, normal);
    ref->setRotation(std::atan2(od.y, od.x));
    ref->setScaleFactors(AcGeScale3d(size > 0 ? size : 1));
    out.push_back(ref);
    return out;
  }
  // The base lies size behind the tip and is a third as wide: size 3 gives a base 1 wide, the
  // proportions of "_CLOSEDFILLED".
  AcGePoint3d back = tip - dir * size;
  auto* s = new AcDbSolid;
  s->setNormal(normal);
  s->setPointAt(0, back + perp * (size / 6));
  s->setPointAt(1, back - perp * (size / 6));
  s->setPointAt(2, tip);
  s->setPointAt(3, tip);
  out.push_back(s);
  return out;
}

}  // namespace cad

Acad::ErrorStatus AcDbLeader::explode(AcDbVoidPtrArray& set) const {
  // Written as i + 1 < size() because size() - 1 would wrap round on an empty list.
  for (size_t i = 0; i + 1 < mVerts.size(); ++i) {
    auto* l = new AcDbLine(mVerts[i], mVerts[i + 1]);
    l->setPropertiesFrom(this);
    set.append(l);
  }
  if (mArrow && mVerts.size() > 1) {
    // Points from the second vertex out through the first, so the tip sits on the leader's start.
    // If the two coincide there is no direction and the arrowhead is left out.
    AcGeVector3d dir = mVerts[0] - mVerts[1];
    if (!dir.isZeroLength()) {
      cad::DimVarSet vars(this);
      double scale = vars.num(40) > 0 ? vars.num(40) : 1;
      // No tick is passed, so its default of 0 applies and a leader gets a block or a solid.
      for (AcDbEntity* e : cad::arrowhead(mVerts[0], dir, mNormal.normal(), vars.num(41) * scale, vars.id(341))) {
        e->setPropertiesFrom(this);
        set.append(e);
      }
    }
  }
  return Acad::eOk;
}
