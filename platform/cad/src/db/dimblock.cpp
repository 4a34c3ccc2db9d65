// The anonymous block of a dimension ("*Dn"): extension lines (DIMEXO, DIMEXE, DIMSE1, DIMSE2),
// the dimension line (DIMDLE, DIMSD1, DIMSD2, DIMTOFL, DIMSOXD), arrowheads (DIMBLK, DIMSAH with
// DIMBLK1 and DIMBLK2, DIMASZ, DIMTSZ), the text as one MTEXT placed by DIMTAD, DIMTVP, DIMJUST,
// DIMTIH, DIMTOH, DIMTIX, DIMATFIT, DIMTMOVE, DIMUPT or the user's position, framed when DIMGAP
// is negative, and the definition points on layer "DEFPOINTS". Rebuilding looks at the
// dimension and its own block only.
#include <algorithm>
#include <cmath>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/dimbuild.h"

namespace cad {

namespace {

AcGeVector3d unitOr(const AcGeVector3d& v, const AcGeVector3d& fallback) {
  return v.isZeroLength() ? fallback : v.normal();
}

struct Builder {
  AcDbBlockTableRecord* btr;
  const DimVarSet& v;
  AcGeVector3d n, ax;
  double scale, asz, txt, exo, exe, gap, dle, tsz;
  int16_t clrd, clre, clrt;
  AcDbObjectId arrow1, arrow2, textStyle, defpoints;

  AcGeVector3d dirOf(double a) const { return ax * std::cos(a) + n.crossProduct(ax) * std::sin(a); }
  double angleOf(const AcGeVector3d& w) const {
    AcGeVector3d o = wcsToOcs(w, n);
    return std::atan2(o.y, o.x);
  }
  static double readable(double a) {  // text upright
    a = normalizeAngle(a);
    if (a > kPi / 2 + 1e-9 && a <= 3 * kPi / 2 + 1e-9) a -= kPi;
    return a;
  }

  void add(AcDbEntity* e, int16_t color) {
    // a part whose place overflows (points far beyond any drawing) is left out, not kept as NaN
    // (NaN coordinates leave a measured box empty)
    AcDbExtents box;
    if (e->getGeomExtents(box) == Acad::eOk) {
      const AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
      if (box.isEmpty() || !std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z)) {
        delete e;
        return;
      }
    }
    e->setColorIndex(color);
    if (appendEntityTo(btr, e) == Acad::eOk) closeObject(e);
    else delete e;
  }
  void line(const AcGePoint3d& a, const AcGePoint3d& b, int16_t color) {
    if (a.distanceTo(b) < 1e-12) return;
    auto* l = new AcDbLine(a, b);
    l->setNormal(n);
    add(l, color);
  }
  void arrow(const AcGePoint3d& tip, const AcGeVector3d& dir, AcDbObjectId block) {
    for (AcDbEntity* e : arrowhead(tip, dir, n, asz, block, tsz)) add(e, clrd);
  }
  void defpoint(const AcGePoint3d& p) {
    auto* pt = new AcDbPoint(p);
    if (!defpoints.isNull()) pt->setLayer(defpoints);
    add(pt, 256);
  }

  // The text's box by the text extents rule: the stacked part counts by its longer line.
  double textWidth(const DimText& t) const {
    return kCharAdvance * txt * (t.mainChars + t.stackChars * t.stackScale);
  }
  double textHeight(const DimText& t) const { return t.stackChars ? txt * std::max(1.0, 2 * t.stackScale) : txt; }
  // Extents of the text box (w x h, turned by `rot`) along and across the direction `lineAngle`.
  static double along(double w, double h, double rot, double lineAngle) {
    return std::fabs(w * std::cos(rot - lineAngle)) + std::fabs(h * std::sin(rot - lineAngle));
  }
  static double across(double w, double h, double rot, double lineAngle) {
    return std::fabs(w * std::sin(rot - lineAngle)) + std::fabs(h * std::cos(rot - lineAngle));
  }

  void text(const DimText& t, const AcGePoint3d& at, double rot) {
    if (t.contents.empty()) return;
    auto* m = new AcDbMText;
    m->setNormal(n);
    m->setLocation(at);
    m->setTextHeight(txt);
    m->setAttachment(AcDbMText::kMiddleCenter);
    m->setRotation(rot);
    m->setContents(t.contents.c_str());
    if (!textStyle.isNull()) m->setTextStyle(textStyle);
    add(m, clrt);
    if (gap < 0) {  // a frame around the text, |DIMGAP| away from it
      AcGeVector3d dx = dirOf(rot) * (textWidth(t) / 2 - gap), dy = n.crossProduct(dirOf(rot)) * (textHeight(t) / 2 - gap);
      AcGePoint3d c[4] = {at - dx - dy, at + dx - dy, at + dx + dy, at - dx + dy};
      for (int k = 0; k < 4; ++k) line(c[k], c[(k + 1) % 4], clrd);
    }
  }
};

// A new anonymous dimension block "*Dn": numbers count up per drawing, skipping names in use.
AcDbObjectId newAnonymousBlock(AcDbDatabase* db) {
  auto* table = tableOf(db, kBlockTbl);
  if (!table) return AcDbObjectId::kNull;
  DatabaseImpl& impl = dbi(db);
  std::string name;
  AcDbObjectId existing;
  do name = "*D" + std::to_string(++impl.dimBlockCounter);
  while (table->getAt(name.c_str(), existing, true) == Acad::eOk);
  auto* btr = new AcDbBlockTableRecord;
  btr->setName(name.c_str());
  btr->setBlockFlags(1);
  AcDbObjectId id;
  if (addRecordInternal(table, btr, id, AcDbHandle()) != Acad::eOk) {
    delete btr;
    return AcDbObjectId::kNull;
  }
  closeObject(btr);
  return id;
}

// Rotated and aligned dimensions.
void buildLinear(Builder& b, AcDbAlignedDimension* al, const DimText& dt, AcGePoint3d& textAt, double& textRot) {
  const DimVarSet& v = b.v;
  AcGePoint3d p1 = al->xLine1Point(), p2 = al->xLine2Point(), dl = al->dimLinePoint();
  AcGeVector3d n = b.n;
  AcGeVector3d u, span = p2 - p1;
  if (auto* rot = AcDbRotatedDimension::cast(al)) u = b.dirOf(rot->rotation());
  else u = unitOr(span - n * span.dotProduct(n), b.ax);  // in the dimension's plane
  double lineAngle = b.angleOf(u);
  double alignedRot = Builder::readable(lineAngle);
  AcGeVector3d up = n.crossProduct(b.dirOf(alignedRot));  // "above" the dimension line
  double w = b.textWidth(dt), h = b.textHeight(dt), g = std::fabs(b.gap);
  int tad = v.flag(77), just = v.flag(280), tmove = v.flag(279);
  bool user = !al->isUsingDefaultTextPosition();
  bool lineFollowsText = user && (tmove == 0 || v.flag(288) == 1);
  AcGePoint3d userAt = al->textPosition();
  double userRot = al->textRotation();

  // the side "above" for DIMTAD: 1 and 3 above, 2 away from the definition points, 4 below
  AcGeVector3d side = up;
  if (tad == 4) side = -up;
  if (tad == 2) {
    AcGeVector3d out = (dl - p1) - u * (dl - p1).dotProduct(u);
    if (out.dotProduct(up) < 0) side = -up;
  }
  auto offAcross = [&](double rot) {
    if (tad == 0) return v.num(145) * b.txt;  // DIMTVP
    return g + Builder::across(w, h, rot, lineAngle) / 2;
  };

  // where the dimension line lies: through its point, or through the text the user placed
  AcGePoint3d base = dl;
  if (lineFollowsText) {
    double rot = userRot != 0 ? userRot : (v.flag(73) ? 0 : alignedRot);
    base = userAt - side * offAcross(rot);
  }
  // the extension lines run across the dimension line, or at the oblique angle (group 52)
  AcGeVector3d across = n.crossProduct(u), ext = across;
  if (al->oblique() != 0) {
    AcGeVector3d o = b.dirOf(al->oblique());
    if (std::fabs(o.dotProduct(across)) > 1e-9) ext = o;
  }
  auto foot = [&](const AcGePoint3d& p) { return p + ext * ((base - p).dotProduct(across) / ext.dotProduct(across)); };
  AcGePoint3d q1 = foot(p1), q2 = foot(p2);
  double len = q1.distanceTo(q2);
  AcGeVector3d dir = unitOr(q2 - q1, u);

  // extension lines
  for (int k = 0; k < 2; ++k) {
    AcGePoint3d p = k ? p2 : p1, q = k ? q2 : q1;
    if (v.flag(k ? 76 : 75) || p.distanceTo(q) < 1e-12) continue;
    AcGeVector3d e = (q - p).normal();
    b.line(p + e * b.exo, q + e * b.exe, b.clre);
  }

  // what fits between the extension lines
  bool tick = b.tsz > 0;
  double arrowNeed = tick ? 0 : 2 * b.asz;
  double insideRot = v.flag(73) ? 0 : alignedRot;
  double textNeed = Builder::along(w, h, insideRot, lineAngle) + 2 * g;
  bool textOffLine = tad != 0 || just >= 3;
  bool textFits = just >= 3 || len >= textNeed, arrowsFit = len >= arrowNeed;
  bool both = textOffLine ? textFits && arrowsFit : len >= textNeed + arrowNeed;
  bool textIn = true, arrowsIn = true;
  if (!both) {
    switch (v.flag(289)) {
      case 0: textIn = arrowsIn = false; break;
      case 1: arrowsIn = false; textIn = textFits; break;
      case 2: textIn = false; arrowsIn = arrowsFit; break;
      default:
        if (textFits) arrowsIn = false;
        else if (arrowsFit) textIn = false;
        else textIn = arrowsIn = false;
    }
  }
  if (v.flag(174)) {  // DIMTIX: the text inside; the arrows too when both fit
    textIn = true;
    arrowsIn = both;
  }

  // the text's place
  double tail = arrowsIn ? 0 : 2 * b.asz;  // an arrow outside with its tail
  AcGePoint3d leaderFrom, leaderTo;
  bool leader = false;
  double breakFrom = -1, breakTo = -1;  // the part of the dimension line under the text
  AcGePoint3d extendTo = q2;            // the dimension line runs on to the text outside
  bool extend = false;
  if (user) {
    textAt = userAt;
    double t = (userAt - q1).dotProduct(dir);
    bool inside = t >= 0 && t <= len;
    textRot = userRot != 0 ? userRot : (inside ? (v.flag(73) ? 0 : alignedRot) : (v.flag(74) ? 0 : alignedRot));
    double a = Builder::along(w, h, textRot, lineAngle) / 2 + g;
    if (lineFollowsText) {
      if (!inside) {
        extend = true;
        extendTo = t < 0 ? q1 + dir * (t + (tad ? -a : a)) : q1 + dir * (t - (tad ? -a : a));
      } else if (tad == 0) {
        breakFrom = t - a;
        breakTo = t + a;
      }
    } else if (tmove == 1) {
      AcGePoint3d foot = q1 + dir * std::clamp(t, 0.0, len);
      AcGeVector3d toText = userAt - foot;
      double reach = Builder::along(w, h, textRot, b.angleOf(toText)) / 2 + g;
      if (toText.length() > reach) {
        leader = true;
        leaderFrom = foot;
        leaderTo = userAt - unitOr(toText, up) * reach;
      }
    }
  } else if (just >= 3) {
    AcGePoint3d q = just == 3 ? q1 : q2, p = just == 3 ? p1 : p2;
    AcGeVector3d e = unitOr(q - p, n.crossProduct(u));
    textRot = Builder::readable(b.angleOf(e));
    AcGeVector3d eUp = n.crossProduct(b.dirOf(textRot));
    textAt = q + e * (g + w / 2) + eUp * (tad ? g + h / 2 : 0);
  } else if (textIn) {
    textRot = insideRot;
    double a = Builder::along(w, h, textRot, lineAngle) / 2;
    double t = len / 2;
    double from = (arrowsIn ? b.asz : 0) + g + a;
    if (just == 1) t = std::min(from, len / 2);
    if (just == 2) t = std::max(len - from, len / 2);
    textAt = q1 + dir * t + side * offAcross(textRot);
    if (tad == 0) {
      breakFrom = t - a - g;
      breakTo = t + a + g;
    }
  } else {  // outside, beyond the second extension line
    textRot = v.flag(74) ? 0 : alignedRot;
    double a = Builder::along(w, h, textRot, lineAngle) / 2;
    AcGePoint3d start = q2 + dir * tail;
    if (tmove == 0) {  // beside the line, which runs on under a text above it
      textAt = start + dir * (g + a) + side * offAcross(textRot);
      extend = tad != 0;
      extendTo = start + dir * 2 * (g + a);
    } else {
      textAt = start + dir * (b.asz + g + a) + up * (g + h);
      if (tmove == 1) {
        leader = true;
        leaderFrom = q2;
        leaderTo = textAt - b.dirOf(textRot) * (w / 2 + g);
      }
    }
  }

  // the dimension line in two halves, each with its arrowhead (DIMSD1, DIMSD2)
  bool sd1 = v.flag(281) != 0, sd2 = v.flag(282) != 0;
  bool arrowsShown = arrowsIn || !v.flag(175);  // DIMSOXD: no arrowheads outside
  bool insideLine = arrowsIn || v.flag(172);    // DIMTOFL
  // DIMDLE: the line runs past the extension lines where its ends are strokes, not arrowheads
  auto stroke = [&](AcDbObjectId arrow) {
    std::string n = builtinArrow(symbolNameOf(arrow));
    return tick || n == "_ARCHTICK" || n == "_OBLIQUE" || n == "_INTEGRAL" || n == "_NONE";
  };
  double ext1 = stroke(b.arrow1) ? b.dle : 0, ext2 = stroke(b.arrow2) ? b.dle : 0;
  bool broken = breakFrom > 0 && breakTo < len && breakFrom < breakTo;
  if (!broken) breakFrom = breakTo = len / 2;
  if (insideLine && !broken && !sd1 && !sd2) {
    b.line(q1 - dir * ext1, q2 + dir * ext2, b.clrd);
  } else if (insideLine) {
    if (!sd1) b.line(q1 - dir * ext1, q1 + dir * breakFrom, b.clrd);
    if (!sd2) b.line(q1 + dir * breakTo, q2 + dir * ext2, b.clrd);
  }
  if (arrowsShown && len > 1e-12) {
    if (arrowsIn) {
      if (!sd1) b.arrow(q1, -dir, b.arrow1);
      if (!sd2) b.arrow(q2, dir, b.arrow2);
    } else {
      if (!sd1) {
        b.arrow(q1, dir, b.arrow1);
        b.line(q1 - dir * 2 * b.asz, q1, b.clrd);
      }
      if (!sd2) {
        b.arrow(q2, -dir, b.arrow2);
        b.line(q2, q2 + dir * 2 * b.asz, b.clrd);
      }
    }
  }
  if (extend) {
    AcGePoint3d from = (extendTo - q1).dotProduct(dir) < 0 ? q1 : q2;
    b.line(from, extendTo, b.clrd);
  }
  if (leader) b.line(leaderFrom, leaderTo, b.clrd);
  b.defpoint(p1);
  b.defpoint(p2);
  b.defpoint(dl);
}

// Radial and diametric dimensions: the line through the chord point; text beside its middle,
// or at the user's place with the line drawn on to it.
void buildChord(Builder& b, AcDbDimension* d, const AcGePoint3d& from, const AcGePoint3d& chord, bool diametric,
                const DimText& dt, AcGePoint3d& textAt, double& textRot) {
  const DimVarSet& v = b.v;
  AcGeVector3d n = b.n;
  AcGeVector3d dir = unitOr(chord - from, b.ax);
  AcGePoint3d centre = diametric ? from + (chord - from) * 0.5 : from;
  double r = centre.distanceTo(chord);
  double w = b.textWidth(dt), h = b.textHeight(dt), g = std::fabs(b.gap);
  double lineAngle = b.angleOf(dir);
  bool user = !d->isUsingDefaultTextPosition();
  bool outside = user && d->textPosition().distanceTo(centre) > r;
  if (!outside || v.flag(172)) b.line(from, chord, b.clrd);  // DIMTOFL
  if (chord.distanceTo(from) > 1e-12) {
    b.arrow(chord, outside ? -dir : dir, b.arrow2);
    if (diametric) b.arrow(from, outside ? dir : -dir, b.arrow1);
  }
  if (user) {
    textAt = d->textPosition();
    double t = d->textRotation();
    textRot = t != 0 ? t : (v.flag(outside ? 74 : 73) ? 0 : Builder::readable(lineAngle));
    if (outside) {  // the line runs on from the nearer chord end to the text
      AcGePoint3d end = chord;
      if (diametric && textAt.distanceTo(from) < textAt.distanceTo(chord)) end = from;
      AcGeVector3d toText = textAt - end;
      double a = Builder::along(w, h, textRot, b.angleOf(toText)) / 2 + g;
      if (toText.length() > a) b.line(end, textAt - unitOr(toText, dir) * a, b.clrd);
    }
  } else {
    textRot = v.flag(73) ? 0 : Builder::readable(lineAngle);
    AcGeVector3d up = n.crossProduct(b.dirOf(Builder::readable(lineAngle)));
    if (v.flag(77) == 4) up = -up;
    textAt = from + (chord - from) * 0.5 + up * (g + Builder::across(w, h, textRot, lineAngle) / 2);
  }
  double cen = v.num(141);
  if (cen != 0) {
    double m = std::fabs(cen) * b.scale;
    AcGeVector3d ay = n.crossProduct(b.ax);
    b.line(centre - b.ax * m, centre + b.ax * m, b.clrd);
    b.line(centre - ay * m, centre + ay * m, b.clrd);
    if (cen < 0 && r > 2 * m) {  // centre lines out past the curve
      for (const AcGeVector3d& a : {b.ax, -b.ax, ay, -ay}) b.line(centre + a * (2 * m), centre + a * (r + m), b.clrd);
    }
  }
  b.defpoint(from);
  b.defpoint(chord);
}

void buildAngular(Builder& b, AcDbDimension* d, const DimText& dt, double& span, AcGePoint3d& textAt, double& textRot) {
  const DimVarSet& v = b.v;
  AcGeVector3d n = b.n;
  AcGePoint3d vx, s1, s2, arcPt;
  if (auto* a3 = AcDb3PointAngularDimension::cast(d)) {
    vx = a3->centerPoint();
    s1 = a3->xLine1Point();
    s2 = a3->xLine2Point();
    arcPt = a3->arcPoint();
  } else {
    auto* a2 = AcDb2LineAngularDimension::cast(d);
    if (!a2->vertex(vx)) vx = a2->xLine1Start();
    arcPt = a2->arcPoint();
    // the sides are the half-lines whose sector (under half a turn) holds the arc point, as the
    // measurement takes them; each side's point is its line's end on it (the vertex when none)
    AcGePoint3d e1[2] = {a2->xLine1Start(), a2->xLine1End()}, e2[2] = {a2->xLine2Start(), a2->xLine2End()};
    AcGeVector3d d1 = unitOr(e1[1] - e1[0], b.ax), d2 = unitOr(e2[1] - e2[0], b.ax), r = arcPt - vx;
    auto onSide = [&](const AcGePoint3d* ends, const AcGeVector3d& h) {
      double t = std::max((ends[0] - vx).dotProduct(h), (ends[1] - vx).dotProduct(h));
      return vx + h * std::max(t, 1e-9);
    };
    s1 = onSide(e1, d1);
    s2 = onSide(e2, d2);
    for (int k = 0; k < 4; ++k) {
      AcGeVector3d u = (k & 1) ? -d1 : d1, w = (k & 2) ? -d2 : d2;
      AcGePoint3d p = onSide(e1, u), q = onSide(e2, w);
      double total = u.angleTo(w, n);
      if (total > kPi) {
        std::swap(u, w);
        std::swap(p, q);
        total = kTwoPi - total;
      }
      if (u.angleTo(r, n) <= total) {
        s1 = p;
        s2 = q;
        break;
      }
    }
  }
  double r = arcPt.distanceTo(vx);
  double a1 = b.angleOf(s1 - vx), a2 = b.angleOf(s2 - vx), am = b.angleOf(arcPt - vx);
  span = normalizeAngle(a2 - a1);
  bool swapped = false;
  if (normalizeAngle(am - a1) > span) {
    std::swap(a1, a2);
    span = normalizeAngle(a2 - a1);
    swapped = true;
  }
  if (r > 1e-12) {
    auto* arc = new AcDbArc(vx, n, r, a1, a2);
    b.add(arc, b.clrd);
  }
  AcGePoint3d e1 = vx + b.dirOf(a1) * r, e2 = vx + b.dirOf(a2) * r;
  AcGePoint3d f1 = swapped ? s2 : s1, f2 = swapped ? s1 : s2;
  bool se1 = v.flag(swapped ? 76 : 75) != 0, se2 = v.flag(swapped ? 75 : 76) != 0;
  AcGeVector3d x1 = unitOr(e1 - f1, b.dirOf(a1)), x2 = unitOr(e2 - f2, b.dirOf(a2));
  if (!se1 && f1.distanceTo(e1) > 1e-12) b.line(f1 + x1 * b.exo, e1 + x1 * b.exe, b.clre);
  if (!se2 && f2.distanceTo(e2) > 1e-12) b.line(f2 + x2 * b.exo, e2 + x2 * b.exe, b.clre);
  if (r > 1e-12) {
    b.arrow(e1, -b.dirOf(a1 + kPi / 2), b.arrow1);
    b.arrow(e2, b.dirOf(a2 + kPi / 2), b.arrow2);
  }
  b.defpoint(vx);
  double midA = a1 + span / 2;
  double tangent = Builder::readable(midA + kPi / 2);
  if (!d->isUsingDefaultTextPosition()) {
    textAt = d->textPosition();
    textRot = d->textRotation() != 0 ? d->textRotation() : (v.flag(73) ? 0 : tangent);
    return;
  }
  textRot = v.flag(73) ? 0 : tangent;
  double h = b.textHeight(dt), w = b.textWidth(dt);
  double off = v.flag(77) == 4 ? -(std::fabs(b.gap) + Builder::across(w, h, textRot, tangent) / 2)
                               : std::fabs(b.gap) + Builder::across(w, h, textRot, tangent) / 2;
  textAt = vx + b.dirOf(midA) * (r + off);
}

void buildOrdinate(Builder& b, AcDbOrdinateDimension* od, const DimText& dt, AcGePoint3d& textAt, double& textRot) {
  AcGePoint3d p = od->definingPoint(), l = od->leaderEndPoint();
  AcGeVector3d e = unitOr(l - p, b.ax);
  if (p.distanceTo(l) > b.exo) b.line(p + e * b.exo, l, b.clre);
  textRot = Builder::readable(od->isUsingXAxis() ? kPi / 2 : 0);
  if (!od->isUsingDefaultTextPosition()) {
    textAt = od->textPosition();
    if (od->textRotation() != 0) textRot = od->textRotation();
  } else {
    AcGeVector3d out = b.dirOf(textRot);
    if ((l - p).dotProduct(out) < 0) out = -out;
    textAt = l + out * (std::fabs(b.gap) + b.textWidth(dt) / 2);
  }
  b.defpoint(od->origin());
  b.defpoint(p);
}

}  // namespace

void regenerateDimension(AcDbEntity* ent) {
  auto* d = AcDbDimension::cast(ent);
  AcDbDatabase* db = ent->database();
  if (!d || !db) return;
  // the block: this dimension's own anonymous block, else a new one (a copy of a dimension
  // shows its original's block until it is built: it gets its own)
  DatabaseImpl& impl = dbi(db);
  AcDbObjectId blockId = d->dimBlockId();
  auto* btr = blockRecordOf(blockId);
  bool reuse = btr && !btr->isErased() && btr->isAnonymous() && btr->database() == db;
  if (reuse) {
    auto [it, fresh] = impl.dimBlockOwner.emplace(blockId.asOldId(), d->objectId());
    reuse = fresh || it->second == d->objectId();
  }
  if (!reuse) {
    blockId = newAnonymousBlock(db);
    btr = blockRecordOf(blockId);
    if (!btr) return;
    impl.dimBlockOwner[blockId.asOldId()] = d->objectId();
  }
  eraseBlockContents(btr);
  journalBeforeChange(d);
  d->setDimBlockId(blockId);

  DimVarSet v(d);
  double scale = v.num(40) > 0 ? v.num(40) : 1.0;
  AcGeVector3d n = unitOr(d->normal(), AcGeVector3d::kZAxis);
  Builder b{btr, v, n, arbitraryXAxis(n), scale, v.num(41) * scale, v.num(140) * scale, v.num(42) * scale,
            v.num(44) * scale, v.num(147) * scale, v.num(46) * scale, v.num(142) * scale, v.flag(176),
            v.flag(177), v.flag(178), AcDbObjectId::kNull, AcDbObjectId::kNull, v.id(340),
            ensureLayer(db, "DEFPOINTS")};
  b.arrow1 = b.arrow2 = v.id(342);
  if (v.flag(173)) {
    b.arrow1 = v.id(343);
    b.arrow2 = v.id(344);
  }
  AcGePoint3d textAt = d->textPosition();
  double textRot = 0;
  double value = d->computeMeasurement();
  if (!std::isfinite(value)) value = 0;
  DimText dt;
  if (auto* al = AcDbAlignedDimension::cast(d)) {
    dt = dimensionText(d, v, value, false, "");
    buildLinear(b, al, dt, textAt, textRot);
  } else if (auto* rd = AcDbRadialDimension::cast(d)) {
    dt = dimensionText(d, v, value, false, "R");
    buildChord(b, d, rd->center(), rd->chordPoint(), false, dt, textAt, textRot);
  } else if (auto* dd = AcDbDiametricDimension::cast(d)) {
    dt = dimensionText(d, v, value, false, "%%c");
    buildChord(b, d, dd->farChordPoint(), dd->chordPoint(), true, dt, textAt, textRot);
  } else if (AcDb3PointAngularDimension::cast(d) || AcDb2LineAngularDimension::cast(d)) {
    double span = value;
    dt = dimensionText(d, v, value, true, "");
    buildAngular(b, d, dt, span, textAt, textRot);
  } else if (auto* od = AcDbOrdinateDimension::cast(d)) {
    dt = dimensionText(d, v, value, false, "");
    buildOrdinate(b, od, dt, textAt, textRot);
  }
  if (d->isUsingDefaultTextPosition()) {
    d->setTextPosition(textAt);  // the default place is kept in group 11 too
    d->useDefaultTextPosition();
  }
  b.text(dt, textAt, textRot);
}

}  // namespace cad
