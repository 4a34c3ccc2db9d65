// The anonymous block of a dimension ("*Dn"): dimension and extension lines, arrowheads (solid
// triangles, or references of an arrow block), the text as MTEXT and the definition points on
// layer "DEFPOINTS"; the built-in arrow blocks; measurement text; leader explode.
#include <cmath>
#include <cstdio>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "db/core.h"

namespace cad {

namespace {

const char* const kArrowNames[] = {"_CLOSEDFILLED", "_CLOSEDBLANK", "_CLOSED", "_DOT", "_ARCHTICK", "_OBLIQUE",
                                   "_OPEN", "_ORIGIN", "_ORIGIN2", "_OPEN90", "_OPEN30", "_DOTSMALL", "_DOTBLANK",
                                   "_SMALL", "_BOXBLANK", "_BOXFILLED", "_DATUMBLANK", "_DATUMFILLED", "_INTEGRAL",
                                   "_NONE"};

std::string builtinArrow(const std::string& name) {
  std::string u = upperName(name);
  if (u.empty() || u[0] != '_') u = "_" + u;
  for (const char* a : kArrowNames)
    if (u == a) return u;
  return {};
}

// Unit arrow geometry: tip at the origin, the arrow pointing along +X (its body on -X).
void fillArrow(AcDbBlockTableRecord* btr, const std::string& name) {
  auto add = [&](AcDbEntity* e) {
    e->setColorIndex(0);  // BYBLOCK
    if (appendEntityTo(btr, e) == Acad::eOk) closeObject(e);
    else delete e;
  };
  AcGePoint3d o(0, 0, 0);
  if (name == "_DOT" || name == "_DOTSMALL") {
    double r = name == "_DOT" ? 0.25 : 0.0625;
    auto* s = new AcDbSolid(AcGePoint3d(-r, -r, 0), AcGePoint3d(r, -r, 0), AcGePoint3d(-r, r, 0), AcGePoint3d(r, r, 0));
    add(s);
  } else if (name == "_DOTBLANK" || name == "_ORIGIN" || name == "_ORIGIN2") {
    add(new AcDbCircle(o, AcGeVector3d::kZAxis, 0.5));
  } else if (name == "_ARCHTICK" || name == "_OBLIQUE") {
    add(new AcDbLine(AcGePoint3d(-0.5, -0.5, 0), AcGePoint3d(0.5, 0.5, 0)));
  } else if (name == "_OPEN" || name == "_OPEN30" || name == "_OPEN90" || name == "_CLOSED" || name == "_CLOSEDBLANK") {
    double h = name == "_OPEN30" ? std::tan(kPi / 12) : name == "_OPEN90" ? 1.0 : 1.0 / 6.0;
    add(new AcDbLine(o, AcGePoint3d(-1, h, 0)));
    add(new AcDbLine(o, AcGePoint3d(-1, -h, 0)));
    if (name == "_CLOSED" || name == "_CLOSEDBLANK") add(new AcDbLine(AcGePoint3d(-1, h, 0), AcGePoint3d(-1, -h, 0)));
  } else if (name == "_BOXBLANK" || name == "_BOXFILLED" || name == "_SMALL") {
    double r = name == "_SMALL" ? 0.25 : 0.5;
    if (name == "_BOXFILLED") {
      add(new AcDbSolid(AcGePoint3d(-r, -r, 0), AcGePoint3d(r, -r, 0), AcGePoint3d(-r, r, 0), AcGePoint3d(r, r, 0)));
    } else {
      add(new AcDbLine(AcGePoint3d(-r, -r, 0), AcGePoint3d(r, -r, 0)));
      add(new AcDbLine(AcGePoint3d(r, -r, 0), AcGePoint3d(r, r, 0)));
      add(new AcDbLine(AcGePoint3d(r, r, 0), AcGePoint3d(-r, r, 0)));
      add(new AcDbLine(AcGePoint3d(-r, r, 0), AcGePoint3d(-r, -r, 0)));
    }
  } else if (name == "_DATUMBLANK" || name == "_DATUMFILLED") {
    if (name == "_DATUMFILLED") add(new AcDbSolid(o, AcGePoint3d(-1, 0.5, 0), AcGePoint3d(-1, -0.5, 0)));
    else {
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
    add(new AcDbSolid(o, AcGePoint3d(-1, 1.0 / 6.0, 0), AcGePoint3d(-1, -1.0 / 6.0, 0)));
  }
}

}  // namespace

AcDbObjectId ensureArrowBlock(AcDbDatabase* db, const std::string& name) {
  if (name.empty() || !db) return AcDbObjectId::kNull;
  AcDbObjectId id = findRecord(db, kBlockTbl, name);
  if (!id.isNull()) return id;
  std::string arrow = builtinArrow(name);
  if (arrow.empty()) return AcDbObjectId::kNull;
  id = findRecord(db, kBlockTbl, arrow);
  if (!id.isNull()) return id;
  auto* table = tableOf(db, kBlockTbl);
  if (!table) return AcDbObjectId::kNull;
  auto* btr = new AcDbBlockTableRecord;
  btr->setName(arrow.c_str());
  if (addRecordInternal(table, btr, id, AcDbHandle()) != Acad::eOk) {
    delete btr;
    return AcDbObjectId::kNull;
  }
  fillArrow(btr, arrow);
  closeObject(btr);
  return id;
}

std::string formatMeasurement(const AcDbEntity* dim, double value, bool angular) {
  auto num = [&](int code) { return effectiveDimVar(dim, code).number; };
  char buf[64];
  std::string text;
  if (angular) {
    int dec = static_cast<int>(num(179));
    if (dec < 0) dec = static_cast<int>(num(271));
    double deg = value * 180.0 / kPi;
    std::snprintf(buf, sizeof buf, "%.*f", dec, deg);
    text = buf;
  } else {
    double v = value * num(144);
    double rnd = num(45);
    if (rnd > 0) v = std::round(v / rnd) * rnd;
    int dec = static_cast<int>(num(271));
    std::snprintf(buf, sizeof buf, "%.*f", dec < 0 ? 0 : dec, v);
    text = buf;
  }
  int zin = static_cast<int>(num(angular ? 79 : 78));
  size_t dot = text.find('.');
  if (dot != std::string::npos && (zin & 8)) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if ((zin & 4) && text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  if ((zin & 4) && text.rfind("-0.", 0) == 0) text.erase(1, 1);
  int sep = static_cast<int>(num(278));
  if (!angular && sep != '.' && sep > 0) {
    size_t d = text.find('.');
    if (d != std::string::npos) text[d] = static_cast<char>(sep);
  }
  if (angular) text += "%%d";
  std::string post = effectiveDimVar(dim, angular ? 4 : 3).text;
  if (!post.empty()) {
    size_t p = post.find("<>");
    text = p == std::string::npos ? text + post : post.substr(0, p) + text + post.substr(p + 2);
  }
  return text;
}

namespace {

struct Builder {
  AcDbBlockTableRecord* btr;
  AcGeVector3d normal;
  double asz, txt, exo, exe, gap, dle;
  int16_t clrd, clre, clrt;
  AcDbObjectId arrow1, arrow2, textStyle;
  bool tick;
  double tsz;
  AcDbObjectId defpoints;

  void add(AcDbEntity* e, int16_t color = 0) {
    e->setColorIndex(color);
    if (appendEntityTo(btr, e) == Acad::eOk) closeObject(e);
    else delete e;
  }
  void line(const AcGePoint3d& a, const AcGePoint3d& b, int16_t color) {
    auto* l = new AcDbLine(a, b);
    l->setNormal(normal);
    add(l, color);
  }
  // An arrowhead with its tip at `tip`, pointing along `dir`.
  void arrowhead(const AcGePoint3d& tip, const AcGeVector3d& dirIn, AcDbObjectId block) {
    AcGeVector3d dir = dirIn.normal();
    if (tick) {
      AcGeVector3d perp = normal.crossProduct(dir);
      line(tip - (dir + perp) * (tsz / 2), tip + (dir + perp) * (tsz / 2), clrd);
      return;
    }
    if (!block.isNull()) {
      auto* ref = new AcDbBlockReference(AcGePoint3d::kOrigin, block);
      ref->setNormal(normal);
      ref->setPosition(tip);
      AcGeVector3d od = wcsToOcs(dir, normal);
      ref->setRotation(std::atan2(od.y, od.x));
      ref->setScaleFactors(AcGeScale3d(asz));
      add(ref, clrd);
      return;
    }
    AcGeVector3d perp = normal.crossProduct(dir);
    AcGePoint3d back = tip - dir * asz;
    add(new AcDbSolid(tip, back + perp * (asz / 6), back - perp * (asz / 6)), clrd);
  }
  void text(const AcGePoint3d& at, double rotation, const std::string& s) {
    if (s.empty()) return;
    auto* m = new AcDbMText;
    m->setNormal(normal);
    m->setLocation(at);
    m->setTextHeight(txt);
    m->setAttachment(AcDbMText::kMiddleCenter);
    m->setRotation(rotation);
    m->setContents(s.c_str());
    if (!textStyle.isNull()) m->setTextStyle(textStyle);
    add(m, clrt);
  }
  void defpoint(const AcGePoint3d& p) {
    auto* pt = new AcDbPoint(p);
    if (!defpoints.isNull()) pt->setLayer(defpoints);
    add(pt, 256);
  }
};

std::string shownText(const AcDbDimension* d, double value, bool angular, const std::string& prefix) {
  std::string measured = prefix + formatMeasurement(d, value, angular);
  std::string t = d->dimensionTextConst();
  if (t.empty()) return measured;
  if (t == " ") return {};
  size_t p = t.find("<>");
  if (p == std::string::npos) return t;
  return t.substr(0, p) + measured + t.substr(p + 2);
}

AcDbObjectId newAnonymousBlock(AcDbDatabase* db) {
  int n = 0;
  if (auto* table = tableOf(db, kBlockTbl))
    for (auto id : table->recordIds()) {
      auto* r = AcDbSymbolTableRecord::cast(objectOf(id));
      std::string nm = r ? upperName(r->name()) : "";
      if (nm.size() > 2 && nm.compare(0, 2, "*D") == 0) {
        try {
          n = std::max(n, std::stoi(nm.substr(2)));
        } catch (...) {
        }
      }
    }
  auto* btr = new AcDbBlockTableRecord;
  std::string name = "*D" + std::to_string(n + 1);
  btr->setName(name.c_str());
  btr->setBlockFlags(1);
  AcDbObjectId id;
  if (addRecordInternal(tableOf(db, kBlockTbl), btr, id, AcDbHandle()) != Acad::eOk) {
    delete btr;
    return AcDbObjectId::kNull;
  }
  closeObject(btr);
  return id;
}

}  // namespace

void regenerateDimension(AcDbEntity* ent) {
  auto* d = AcDbDimension::cast(ent);
  AcDbDatabase* db = ent->database();
  if (!d || !db) return;
  // the block: reuse this dimension's own anonymous block when no other dimension shows it
  AcDbObjectId blockId = d->dimBlockId();
  auto* btr = blockRecordOf(blockId);
  bool reuse = btr && !btr->isErased() && btr->isAnonymous();
  if (reuse) {
    for (auto id : dbi(db).all) {
      auto* other = AcDbDimension::cast(objectOf(id));
      if (other && other != d && !other->isErased() && other->dimBlockId() == blockId) reuse = false;
    }
  }
  if (!reuse) {
    blockId = newAnonymousBlock(db);
    btr = blockRecordOf(blockId);
    if (!btr) return;
  }
  journalBeforeChange(btr);
  for (auto id : btr->entityIds())
    if (AcDbObject* o = objectOf(id); o && !o->isErased()) {
      journalBeforeChange(o);
      o->core().erased = true;
    }
  btr->entityIdsForWrite().clear();
  journalBeforeChange(d);
  d->setDimBlockId(blockId);

  auto num = [&](int code) { return effectiveDimVar(d, code).number; };
  double scale = num(40) > 0 ? num(40) : 1.0;
  Builder b{btr, d->normal().normal(), num(41) * scale, num(140) * scale, num(42) * scale, num(44) * scale,
            num(147) * scale, num(46) * scale, static_cast<int16_t>(num(176)), static_cast<int16_t>(num(177)),
            static_cast<int16_t>(num(178)), AcDbObjectId::kNull, AcDbObjectId::kNull,
            effectiveDimVar(d, 340).id, num(142) > 0, num(142) * scale, ensureLayer(db, "DEFPOINTS")};
  if (b.defpoints.isNull()) b.defpoints = findRecord(db, kLayerTbl, "DEFPOINTS");
  AcDbObjectId blk = effectiveDimVar(d, 342).id;
  b.arrow1 = b.arrow2 = blk;
  if (num(173) != 0) {
    b.arrow1 = effectiveDimVar(d, 343).id;
    b.arrow2 = effectiveDimVar(d, 344).id;
  }
  AcGeVector3d n = b.normal;
  AcGeVector3d ax = arbitraryXAxis(n);
  auto dirOf = [&](double a) { return ax * std::cos(a) + n.crossProduct(ax) * std::sin(a); };
  auto angleOf = [&](const AcGeVector3d& v) {
    AcGeVector3d o = wcsToOcs(v, n);
    return std::atan2(o.y, o.x);
  };
  auto readable = [&](double a) {  // text upright
    a = normalizeAngle(a);
    if (a > kPi / 2 + 1e-9 && a <= 3 * kPi / 2 + 1e-9) a -= kPi;
    return a;
  };
  bool userText = !d->isUsingDefaultTextPosition();
  AcGePoint3d textAt;
  double textRot = 0;
  std::string text;
  double value = d->computeMeasurement();

  if (auto* al = AcDbAlignedDimension::cast(d)) {
    AcGePoint3d p1 = al->xLine1Point(), p2 = al->xLine2Point(), dl = al->dimLinePoint();
    AcGeVector3d u;
    if (auto* rot = AcDbRotatedDimension::cast(d)) u = dirOf(rot->rotation());
    else u = (p2 - p1).isZeroLength() ? ax : (p2 - p1).normal();
    AcGePoint3d q1 = dl + u * (p1 - dl).dotProduct(u);
    AcGePoint3d q2 = dl + u * (p2 - dl).dotProduct(u);
    for (auto [p, q] : {std::pair{p1, q1}, std::pair{p2, q2}}) {
      AcGeVector3d e = q - p;
      if (e.isZeroLength()) continue;
      AcGeVector3d en = e.normal();
      bool suppressed = (p == p1) ? num(75) != 0 : num(76) != 0;
      if (!suppressed) b.line(p + en * b.exo, q + en * b.exe, b.clre);
    }
    b.line(q1 - u * b.dle, q2 + u * b.dle, b.clrd);
    if (!(q2 - q1).isZeroLength()) {
      AcGeVector3d v = (q2 - q1).normal();
      b.arrowhead(q1, -v, b.arrow1);
      b.arrowhead(q2, v, b.arrow2);
    }
    text = shownText(d, value, false, "");
    textRot = readable(angleOf(u));
    AcGePoint3d mid = q1 + (q2 - q1) * 0.5;
    AcGeVector3d up = n.crossProduct(dirOf(textRot));
    textAt = num(77) != 0 ? mid + up * (b.gap + b.txt / 2) : mid;
    b.defpoint(p1);
    b.defpoint(p2);
    b.defpoint(dl);
  } else if (auto* rd = AcDbRadialDimension::cast(d)) {
    AcGePoint3d c = rd->center(), p = rd->chordPoint();
    b.line(c, p, b.clrd);
    if (!(p - c).isZeroLength()) b.arrowhead(p, (p - c).normal(), b.arrow2);
    text = shownText(d, value, false, "R");
    textRot = readable(angleOf(p - c));
    textAt = c + (p - c) * 0.5 + n.crossProduct(dirOf(textRot)) * (b.gap + b.txt / 2);
    if (num(141) != 0) {
      double m = std::fabs(num(141)) * scale;
      b.line(c - ax * m, c + ax * m, b.clrd);
      b.line(c - n.crossProduct(ax) * m, c + n.crossProduct(ax) * m, b.clrd);
    }
    b.defpoint(c);
    b.defpoint(p);
  } else if (auto* dd = AcDbDiametricDimension::cast(d)) {
    AcGePoint3d f = dd->farChordPoint(), p = dd->chordPoint();
    b.line(f, p, b.clrd);
    if (!(p - f).isZeroLength()) {
      b.arrowhead(p, (p - f).normal(), b.arrow2);
      b.arrowhead(f, (f - p).normal(), b.arrow1);
    }
    text = shownText(d, value, false, "%%c");
    textRot = readable(angleOf(p - f));
    textAt = f + (p - f) * 0.5 + n.crossProduct(dirOf(textRot)) * (b.gap + b.txt / 2);
    b.defpoint(f);
    b.defpoint(p);
  } else if (AcDb3PointAngularDimension::cast(d) || AcDb2LineAngularDimension::cast(d)) {
    AcGePoint3d v, s1, s2, arcPt;
    if (auto* a3 = AcDb3PointAngularDimension::cast(d)) {
      v = a3->centerPoint();
      s1 = a3->xLine1Point();
      s2 = a3->xLine2Point();
      arcPt = a3->arcPoint();
    } else {
      auto* a2 = AcDb2LineAngularDimension::cast(d);
      if (!a2->vertex(v)) v = a2->xLine1Start();
      s1 = a2->xLine1End().distanceTo(v) > a2->xLine1Start().distanceTo(v) ? a2->xLine1End() : a2->xLine1Start();
      s2 = a2->xLine2End().distanceTo(v) > a2->xLine2Start().distanceTo(v) ? a2->xLine2End() : a2->xLine2Start();
      arcPt = a2->arcPoint();
    }
    double r = arcPt.distanceTo(v);
    double a1 = angleOf(s1 - v), a2 = angleOf(s2 - v), am = angleOf(arcPt - v);
    double span = normalizeAngle(a2 - a1);
    if (normalizeAngle(am - a1) > span) {
      std::swap(a1, a2);
      span = normalizeAngle(a2 - a1);
    }
    auto* arc = new AcDbArc(v, n, r > 0 ? r : 1, a1, a2);
    b.add(arc, b.clrd);
    AcGePoint3d e1 = v + dirOf(a1) * r, e2 = v + dirOf(a2) * r;
    b.line(s1 + (e1 - s1).normal() * b.exo, e1 + (e1 - v).normal() * b.exe, b.clre);
    b.line(s2 + (e2 - s2).normal() * b.exo, e2 + (e2 - v).normal() * b.exe, b.clre);
    b.arrowhead(e1, -dirOf(a1 + kPi / 2), b.arrow1);
    b.arrowhead(e2, dirOf(a2 + kPi / 2), b.arrow2);
    text = shownText(d, span, true, "");
    double mid = a1 + span / 2;
    textRot = readable(mid + kPi / 2);
    textAt = v + dirOf(mid) * (r + b.gap + b.txt / 2);
    b.defpoint(v);
  } else if (auto* od = AcDbOrdinateDimension::cast(d)) {
    AcGePoint3d p = od->definingPoint(), l = od->leaderEndPoint();
    b.line(p + (l - p).normal() * b.exo, l, b.clre);
    text = shownText(d, value, false, "");
    textRot = readable(od->isUsingXAxis() ? kPi / 2 : 0);
    textAt = l + dirOf(textRot) * (b.gap + b.txt * 0.3 * text.size());
    b.defpoint(od->origin());
    b.defpoint(p);
  }
  if (userText) {
    textAt = d->textPosition();
    if (d->textRotation() != 0) textRot = d->textRotation();
  } else {
    d->setTextPosition(textAt);  // the default place is kept in group 11 too
    d->useDefaultTextPosition();
  }
  b.text(textAt, textRot, text);
}

}  // namespace cad

Acad::ErrorStatus AcDbLeader::explode(AcDbVoidPtrArray& set) const {
  for (size_t i = 0; i + 1 < mVerts.size(); ++i) {
    auto* l = new AcDbLine(mVerts[i], mVerts[i + 1]);
    l->setPropertiesFrom(this);
    set.append(l);
  }
  if (mArrow && mVerts.size() > 1) {
    AcGeVector3d dir = (mVerts[0] - mVerts[1]);
    if (!dir.isZeroLength()) {
      dir.normalize();
      double asz = dimasz() * (dimscale() > 0 ? dimscale() : 1);
      AcGeVector3d perp = mNormal.crossProduct(dir);
      AcGePoint3d back = mVerts[0] - dir * asz;
      auto* s = new AcDbSolid(mVerts[0], back + perp * (asz / 6), back - perp * (asz / 6));
      s->setPropertiesFrom(this);
      set.append(s);
    }
  }
  return Acad::eOk;
}
