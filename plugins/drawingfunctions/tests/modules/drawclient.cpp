// A test module standing for the outside parts program (drawclient.arx): it finds drawlib's two
// host services by name in the host's service dictionary, as such programs do, and prints one
// line per case of what they answered and made. Its commands:
//   DCLOOKUP  both services: registered, found, class, accepted
//   DCDRAW    the drawing service's cases (curves, polygons, splines, polylines, blocks, spaces)
//   DCEDIT    the editing service's cases (mirrors, arrays, erase, moves, scale, copies of block
//             references with attributes, Booleans of regions and solids)
//   DCSOLID   hatches, regions from curves and polylines, solids from regions, the primitives
//   DCBLOCK   blocks by name and from library drawings, loose copies, attributes
//   DCIMPORT  DXF files imported at a point and rotation (cases.dxf, cut.dxf laid out in bin)
//   DCLIB     the shipped library: flange and nut as loose copies, the title block filled in
//   DCEZ      ezcases.dxf (written by ezdxf, laid out in bin) imported at 100,0 turned 90 degrees
//   DCLIBFILE one library drawing by the name typed, as loose copies at the origin
//   DCIMPORTFILE one DXF file by the name typed, imported at the origin
// and the AutoLISP function (dcimportfile NAME): the same import outside a command, answering the
// import's answer.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "adapter/kernelrxsrv.h"
#include "adapter/utilsrxsrv.h"
#include "cad/blocks.h"
#include "cad/commands.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/entity.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/modules.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "cad/ucs.h"
#include "cad/hatch.h"
#include "common/moduleapp.h"
#include "drawlib/drawsrv.h"
#include "drawlib/editsrv.h"
#include "testsupport/clientmodule.h"
#include "win/files.h"

namespace {

using testsupport::say;

std::string num(double v) { return testsupport::fixedText(v, 4); }
std::string pt(const AcGePoint3d& p) { return testsupport::pointText(p, 4); }
std::string vec(const AcGeVector3d& v) { return testsupport::vectorText(v, 4); }
std::string deg(double a) { return num(a * 180 / cad::kPi); }

TQXavDrawSrv* draw() { return tqHostService<TQXavDrawSrv>("TQXavDrawSrv"); }
TQXavEditSrv* edit() { return tqHostService<TQXavEditSrv>("TQEditSrv"); }
AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }

// What an entity is, in a few words: its type and the values the cases check.
std::string describe(AcDbObjectId id) {
  if (id.isNull()) return "null";
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead, true) != Acad::eOk) return "unopened";
  std::string out = e->isErased() ? "erased " : "";
  if (auto* l = AcDbLine::cast(e)) {
    out += "LINE " + pt(l->startPoint()) + " " + pt(l->endPoint());
  } else if (auto* a = AcDbArc::cast(e)) {
    out += "ARC c " + pt(a->center()) + " r " + num(a->radius()) + " " + deg(a->startAngle()) + ".." +
           deg(a->endAngle());
  } else if (auto* c = AcDbCircle::cast(e)) {
    out += "CIRCLE c " + pt(c->center()) + " r " + num(c->radius());
  } else if (auto* el = AcDbEllipse::cast(e)) {
    out += "ELLIPSE c " + pt(el->center()) + " major " + vec(el->majorAxis()) + " ratio " + num(el->radiusRatio()) +
           " n " + vec(el->normal());
  } else if (auto* s = AcDbSpline::cast(e)) {
    out += "SPLINE degree " + std::to_string(s->degree()) + " fit " + std::to_string(s->numFitPoints());
    for (int i = 0; i < s->numFitPoints(); ++i) {
      AcGePoint3d p;
      s->getFitPointAt(i, p);
      out += " " + pt(p);
    }
  } else if (auto* p = AcDbComplexPolyline::cast(e)) {
    out += std::string(AcDb3dPolyline::cast(e) ? "POLYLINE3D" : "POLYLINE2D") + (p->isClosed() ? " closed" : " open") +
           " widths " + num(p->defaultStartWidth()) + "/" + num(p->defaultEndWidth()) + " elevation " +
           num(p->elevation());
    AcDbObjectIterator* it = p->vertexIterator();
    for (it->start(); !it->done(); it->step()) {
      AcDbEntity* v = it->entity();
      if (auto* vertex = AcDbVertex::cast(v)) {
        out += " " + pt(vertex->position());
        if (auto* v2 = AcDb2dVertex::cast(v)) out += "(" + num(v2->startWidth()) + "/" + num(v2->endWidth()) + ")";
      }
      if (v) v->close();
    }
    delete it;
  } else if (auto* r = AcDbBlockReference::cast(e)) {
    AcDbBlockTableRecord* record = nullptr;
    std::string name = "?";
    if (acdbOpenObject(record, r->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
      record->getName(name);
      record->close();
    }
    out += "INSERT " + name + " at " + pt(r->position()) + " rot " + deg(r->rotation());
    AcDbObjectIterator* it = r->attributeIterator();
    for (it->start(); !it->done(); it->step()) {
      AcDbEntity* a = it->entity();
      if (auto* attribute = AcDbAttribute::cast(a))
        out += " [" + std::string(attribute->tagConst()) + "=" + attribute->textStringConst() + " at " +
               pt(attribute->position()) + "]";
      if (a) a->close();
    }
    delete it;
  } else if (auto* rg = AcDbRegion::cast(e)) {
    double area = 0;
    rg->getArea(area);
    out += std::string("REGION area ") + num(area) + (rg->isNull() ? " null" : "");
  } else if (auto* so = AcDb3dSolid::cast(e)) {
    out += std::string("3DSOLID") + (so->isNull() ? " null" : "");
  } else {
    out += e->isA() ? e->isA()->name() : "?";
  }
  e->close();
  return out;
}

int countIn(AcDbObjectId recordId) {
  TQRxUtilsSrv* u = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  AcDbObjectIdArray ids;
  if (u) u->getBlockEntityIds(recordId, ids);
  return ids.length();
}

AcDbObjectId append(AcDbEntity* e) {
  AcDbBlockTableRecord* model = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(model, db()->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete e;
    return id;
  }
  if (model->appendAcDbEntity(id, e) == Acad::eOk)
    e->close();
  else
    delete e;
  model->close();
  return id;
}

AcDbObjectId line(const AcGePoint3d& a, const AcGePoint3d& b) { return append(new AcDbLine(a, b)); }

AcDbObjectId newBlock(const char* name, AcDbEntity* content) {
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (db()->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return id;
  auto* record = new AcDbBlockTableRecord;
  record->setName(name);
  if (table->add(id, record) == Acad::eOk) {
    if (content) record->appendAcDbEntity(content) == Acad::eOk ? content->close() : (delete content, Acad::eOk);
    record->close();
  } else {
    delete record;
    delete content;
  }
  table->close();
  return id;
}

// A reference to the block with one attribute.
AcDbObjectId reference(AcDbObjectId block, const AcGePoint3d& at, const char* value) {
  AcDbBlockTableRecord* model = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(model, db()->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return id;
  auto* r = new AcDbBlockReference(at, block);
  if (model->appendAcDbEntity(id, r) == Acad::eOk) {
    r->appendAttribute(new AcDbAttribute(at + AcGeVector3d(0, 1, 0), value, "NO"));
    r->close();
  } else {
    delete r;
  }
  model->close();
  return id;
}

std::string list(const AcDbObjectIdArray& ids) {
  std::string out;
  for (const AcDbObjectId& id : ids) out += "\n  " + describe(id);
  return out;
}

// --- DCSOLID ------------------------------------------------------------------------------------

std::string extents(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead, true) != Acad::eOk) return "unopened";
  AcDbExtents box;
  const bool ok = e->getGeomExtents(box) == Acad::eOk;
  e->close();
  return ok ? pt(box.minPoint()) + " .. " + pt(box.maxPoint()) : "no extents";
}

std::string volume(AcDbObjectId id) {
  AcDb3dSolid* s = nullptr;
  if (acdbOpenObject(s, id, AcDb::kForRead) != Acad::eOk) return "unopened";
  double v = 0, moments[3], products[3], principal[3], radii[3];
  AcGePoint3d centroid;
  AcGeVector3d axes[3];
  AcDbExtents box;
  const bool ok = s->getMassProp(v, centroid, moments, products, principal, axes, radii, box) == Acad::eOk;
  s->close();
  return ok ? "volume " + num(v) : "no volume";
}

// A 2-D polyline in model space through the corners, with a bulge per corner.
AcDbObjectId polyline(const std::vector<AcGePoint3d>& corners, const std::vector<double>& bulges) {
  return append(new AcDb2dPolyline(AcDb::k2dSimplePoly, corners, 0, true, 0, 0, &bulges));
}

// A rectangle of four lines from (x, y), w by h.
AcDbObjectIdArray rectangle(double x, double y, double w, double h) {
  AcDbObjectIdArray ids;
  ids.append(line(AcGePoint3d(x, y, 0), AcGePoint3d(x + w, y, 0)));
  ids.append(line(AcGePoint3d(x + w, y, 0), AcGePoint3d(x + w, y + h, 0)));
  ids.append(line(AcGePoint3d(x + w, y + h, 0), AcGePoint3d(x, y + h, 0)));
  ids.append(line(AcGePoint3d(x, y + h, 0), AcGePoint3d(x, y, 0)));
  return ids;
}

std::string ucsText() {
  AcGeMatrix3d m;
  acedGetCurrentUCS(m);
  std::string out;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) out += (out.empty() ? "" : " ") + num(m(r, c));
  return out;
}

void cmdSolid() {
  TQXavDrawSrv* d = draw();
  TQRxUtilsSrv* u = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  if (!d || !u) return say("solid: no service");
  const AcDbObjectId model = db()->modelSpaceId();
  d->setSpaceId(model);
  AcDbObjectId id;
  int made = 0;

  // Primitives in a turned and moved UCS: placed in world coordinates all the same.
  AcGeMatrix3d turned;
  turned.setCoordSystem(AcGePoint3d(50, 60, 70), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 0, 1));
  acedSetCurrentUCS(turned);
  made = d->addBox(&id, 10, 20, 30);
  say("box 10 20 30: %d %s", made, extents(id).c_str());
  made = d->addCylinder(&id, 5, 10);
  say("cylinder r 5 h 10: %d %s %s", made, extents(id).c_str(), volume(id).c_str());
  made = d->addCone(&id, 3, 9, -1);
  say("cone r 3 h 9 top -1: %d %s %s", made, extents(id).c_str(), volume(id).c_str());
  made = d->addCone(&id, 3, 9, 1);
  say("cone r 3 h 9 top 1: %d %s", made, volume(id).c_str());
  made = d->addTorus(&id, 10, 2);
  say("torus 10 2: %d %s", made, extents(id).c_str());
  made = d->addWedge(&id, 4, 5, 6);
  say("wedge 4 5 6: %d %s", made, extents(id).c_str());
  made = d->addSphere(&id, 7);
  say("sphere 7: %d %s", made, extents(id).c_str());
  made = d->addSphere(&id, 0);
  say("sphere 0: %d", made);
  acedSetCurrentUCS(AcGeMatrix3d());

  // A closed polyline with a half circle (bulge 1) on its right side.
  const int before = countIn(model);
  const AcDbObjectId poly = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 1, 0, 0});
  const AcDbObjectId other = polyline({{20, 0, 0}, {21, 0, 0}, {21, 1, 0}}, {0, 0, 0});
  AcDbObjectIdArray ids;
  ids.append(poly);
  ids.append(other);
  AcDbObjectId region;
  made = d->regionFromCurves(&region, ids);
  say("region of a polyline with a bulge: %d %s; %s; %s", made, describe(region).c_str(),
      extents(region).c_str(), describe(poly).c_str());
  say("  the second polyline stays: %s; entities added %d", describe(other).c_str(), countIn(model) - before);

  // A region among the curves comes back as it is; the lines before it are not used.
  const AcDbObjectIdArray lines = rectangle(0, 20, 4, 2);
  ids = lines;
  ids.append(region);
  AcDbObjectId same;
  made = d->regionFromCurves(&same, ids);
  say("region among the curves: %d same %d; first line %s", made, same == region ? 1 : 0,
      describe(lines[0]).c_str());

  // The lines make a region and are erased.
  AcDbObjectId fromLines;
  made = d->regionFromCurves(&fromLines, lines);
  say("region of four lines: %d %s; lines %s", made, describe(fromLines).c_str(),
      describe(lines[0]).c_str());
  ids.setLogicalLength(0);
  ids.append(line(AcGePoint3d(0, 40, 0), AcGePoint3d(1, 40, 0)));
  made = d->regionFromCurves(&id, ids);
  say("one open line: %d %s", made, describe(ids[0]).c_str());

  // Extrusions and revolutions erase their region; a refused one leaves it.
  AcDbObjectId solid;
  made = d->extrude(&solid, fromLines, 0, 0);
  say("extrude by 0: %d; region %s", made, describe(fromLines).c_str());
  made = d->extrude(&solid, fromLines, 5, 0);
  say("extrude by 5: %d %s; region %s", made, extents(solid).c_str(),
      describe(fromLines).c_str());
  made = d->extrude(&solid, ids[0], 5, 0);
  say("extrude a line: %d", made);
  AcDbObjectId square;
  ids = rectangle(0, 50, 2, 2);
  d->regionFromCurves(&square, ids);
  made = d->extrudeAlongPath(&solid, square, region);
  say("sweep along a region: %d; region %s", made, describe(square).c_str());
  const AcDbObjectId path = line(AcGePoint3d(1, 51, 0), AcGePoint3d(1, 51, 8));
  made = d->extrudeAlongPath(&solid, square, path);
  say("sweep along a line: %d %s; region %s", made, describe(solid).c_str(),
      describe(square).c_str());
  made = d->revolveCurves(&solid, rectangle(5, 0, 2, 3), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), cad::kTwoPi);
  say("revolve curves about the y axis: %d %s", made, extents(solid).c_str());
  made = d->extrudeCurves(&solid, rectangle(0, 70, 3, 1), 4, 0);
  say("extrude curves by 4, taper 0: %d %s", made,
      extents(solid).c_str());

  // A hatch keeps the UCS and UCSFOLLOW as they were.
  acedSetCurrentUCS(turned);
  u->setVarInt("UCSFOLLOW", 1);
  const std::string ucs = ucsText();
  ids.setLogicalLength(0);
  ids.append(append(new AcDbCircle(AcGePoint3d(0, 100, 0), AcGeVector3d(0, 0, 1), 5)));
  AcDbObjectIdArray result = ids;
  const int hatched = d->addHatch(ids, 0.5, 2, result);
  int follow = -1;
  u->getVarInt("UCSFOLLOW", &follow);
  say("hatch: %d results %d %s; UCS kept %d UCSFOLLOW %d", hatched, result.length(),
      result.length() == 2 ? describe(result[1]).c_str() : "-", ucsText() == ucs ? 1 : 0, follow);
  ids.setLogicalLength(0);
  made = d->addHatch(ids, 0, 1, result);
  say("hatch without a boundary: %d; UCS kept %d", made, ucsText() == ucs ? 1 : 0);
  u->setVarInt("UCSFOLLOW", 0);
  acedSetCurrentUCS(AcGeMatrix3d());
}

// --- DCBLOCK ------------------------------------------------------------------------------------

std::string attribute(TQXavDrawSrv* d, AcDbObjectId reference, const char* tag) {
  CString value;
  const int found = d->getAttributeValue(reference, tag, value);
  return std::string(tag) + " " + std::to_string(found) + (found ? " " + std::string(value) : "");
}

// The library drawings PLATE.dwg (bin) and BLK/ring.dwg that the test laid out: a line, a circle,
// an attribute definition NO and a constant one MAT.
void cmdBlock() {
  TQXavDrawSrv* d = draw();
  TQXavEditSrv* e = edit();
  TQKernelRxSrv* kernel = tqHostService<TQKernelRxSrv>("TQKernelService");
  if (!d || !e || !kernel) return say("block: no service");
  const AcDbObjectId model = db()->modelSpaceId();
  d->setSpaceId(model);
  e->setSpaceId(model);
  AcDbObjectId id, again;
  int made = 0;

  int before = countIn(model);
  made = d->insertBlock("MISSING", &id, AcGePoint3d(0, 0, 0), 0, 1);
  say("missing block: %d defined %d added %d", made, d->hasBlock("MISSING", nullptr), countIn(model) - before);

  made = d->insertBlock("PLATE", &id, AcGePoint3d(100, 50, 0), cad::kPi / 2, 2);
  say("plate: %d %s", made, describe(id).c_str());
  CString file;
  const int found = kernel->findFile("PLATE.dwg", file);
  say("file removed: %d", found && DeleteFile(file) ? 1 : 0);
  made = d->insertBlock("PLATE", &again, AcGePoint3d(0, 0, 0), 0, 1);
  say("plate again from its definition: %d %s", made, describe(again).c_str());

  CMapStringToString values;
  made = d->setAttributeValues(id, values);
  say("empty map: %d %s", made, attribute(d, id, "NO").c_str());
  values.SetAt("no", "lower case");
  values.SetAt("MAT", "S355");
  made = d->setAttributeValues(id, values);
  say("map without the tag: %d %s", made, attribute(d, id, "NO").c_str());
  values.SetAt("NO", "B7");
  made = d->setAttributeValues(id, values);
  say("map with the tag: %d %s; %s; %s", made, attribute(d, id, "NO").c_str(), attribute(d, id, "no").c_str(),
      attribute(d, id, "MAT").c_str());
  say("other reference kept: %s", attribute(d, again, "NO").c_str());
  const AcDbObjectId plain = line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  say("attributes of a line: set %d get %s; add %d", d->setAttributeValues(plain, values),
      attribute(d, plain, "NO").c_str(), d->addAttributesById(plain, nullptr, 1));
  made = d->addAttributesById(again, nullptr, 0.5);
  say("attributes added once more at half the height: %d %s", made, describe(again).c_str());

  // Loose copies of a library drawing: a bare name is looked for as blk/<name>.dwg.
  AcDbObjectIdArray copies;
  before = countIn(model);
  made = d->insertBlockFile("ring.prt", AcGePoint3d(10, 0, 0), cad::kPi, copies);
  say("ring: %d copies %d added %d defined %d%s", made, copies.length(), countIn(model) - before,
      d->hasBlock("ring", nullptr), list(copies).c_str());
  e->Erase(copies);
  say("copies erased, block kept %d", d->hasBlock("ring", nullptr));
  copies.setLogicalLength(0);
  made = d->insertBlockFile("nowhere/ring2", AcGePoint3d(0, 0, 0), 0, copies);
  say("a folder without the drawing: %d copies %d defined %d", made, copies.length(), d->hasBlock("ring2", nullptr));
}

// --- DCLIBFILE ----------------------------------------------------------------------------------

// One library drawing by the name typed: what insertBlockFile answered and the copies it made.
void cmdLibraryFile() {
  char name[512] = "";
  if (acedGetString(1, "\nLibrary drawing: ", name, sizeof name) != RTNORM) return;
  AcDbObjectIdArray copies;
  const int made = draw()->insertBlockFile(name, AcGePoint3d(0, 0, 0), 0, copies);
  say("library drawing %s: %d copies %d", name, made, copies.length());
}

// --- DCIMPORT -----------------------------------------------------------------------------------

std::string layerName(AcDbObjectId layer) {
  AcDbLayerTableRecord* record = nullptr;
  std::string name = "?";
  if (acdbOpenObject(record, layer, AcDb::kForRead) == Acad::eOk) {
    record->getName(name);
    record->close();
  }
  return name;
}

// An imported entity: what describe() says, texts in full, then its layer and colour.
std::string imported(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return "unopened";
  std::string out;
  if (auto* t = AcDbText::cast(e)) {
    auto* definition = AcDbAttributeDefinition::cast(e);
    out = std::string(definition ? "ATTDEF " + std::string(definition->tagConst()) + " (" + definition->promptConst() +
                                       ") "
                                 : "TEXT ") +
          "'" + t->textStringConst() + "' at " + pt(t->position()) + " h " + num(t->height()) + " rot " +
          deg(t->rotation()) + " oblique " + deg(t->oblique()) + " width " + num(t->widthFactor()) + " modes " +
          std::to_string(t->horizontalMode()) + "/" + std::to_string(t->verticalMode()) + " align " +
          pt(t->alignmentPoint());
  } else if (auto* solid = AcDbSolid::cast(e)) {
    out = "SOLID";
    for (int i = 0; i < 4; ++i) {
      AcGePoint3d p;
      solid->getPointAt(i, p);
      out += " " + pt(p);
    }
  }
  const AcDbObjectId layer = e->layerId();
  const int colour = e->colorIndex();
  e->close();
  if (out.empty()) out = describe(id);
  return out + " | layer " + layerName(layer) + " colour " + std::to_string(colour);
}

void cmdImport() {
  TQXavDrawSrv* d = draw();
  TQKernelRxSrv* kernel = tqHostService<TQKernelRxSrv>("TQKernelService");
  TQRxUtilsSrv* u = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  if (!d || !kernel || !u) return say("import: no service");
  const AcDbObjectId model = db()->modelSpaceId();
  d->setSpaceId(model);
  CString cases, cut, empty, junk;
  if (kernel->findFile("cases.dxf", cases) != 1 || kernel->findFile("cut.dxf", cut) != 1 ||
      kernel->findFile("empty.dxf", empty) != 1 || kernel->findFile("junk.dxf", junk) != 1)
    return say("import: files not laid out");
  const std::string given = std::string(cases).substr(0, std::string(cases).size() - 4) + ".prt";
  struct Run {
    const char* what;
    std::string path;
    AcGePoint3d at;
    double rotation;
  };
  const Run runs[] = {
      {"cases.prt at 100,0 turned 90", given, {100, 0, 0}, cad::kPi / 2},
      {"a missing file", std::string(cases) + ".gone/x", {0, 0, 0}, 0},
      {"a file cut inside its section, at 0,-50", std::string(cut), {0, -50, 0}, 0},
      {"an empty file", std::string(empty), {0, 0, 0}, 0},
      {"binary junk", std::string(junk), {0, 0, 0}, 0},
  };
  for (const Run& run : runs) {
    const std::string before = layerName(db()->clayer());
    AcDbObjectIdArray old;
    u->getBlockEntityIds(model, old);
    const int made = d->importDxf(run.path.c_str(), run.at, run.rotation, 0);
    AcDbObjectIdArray now;
    u->getBlockEntityIds(model, now);
    say("%s: %d, %d entities, current layer kept %d", run.what, made, now.length() - old.length(),
        layerName(db()->clayer()) == before ? 1 : 0);
    for (int i = old.length(); i < now.length(); ++i) say("  %s", imported(now[i]).c_str());
  }
}

// One DXF file by the name typed, imported at the origin: the answer and what it drew.
void cmdImportFile() {
  char name[512] = "";
  if (acedGetString(1, "\nDXF file: ", name, sizeof name) != RTNORM) return;
  TQRxUtilsSrv* u = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  if (!u) return say("import: no service");
  const AcDbObjectId model = db()->modelSpaceId();
  draw()->setSpaceId(model);
  AcDbObjectIdArray old, now;
  u->getBlockEntityIds(model, old);
  const int made = draw()->importDxf(name, AcGePoint3d(0, 0, 0), 0, 0);
  u->getBlockEntityIds(model, now);
  say("import: %d, %d entities", made, now.length() - old.length());
  for (int i = old.length(); i < now.length(); ++i) say("  %s", imported(now[i]).c_str());
}

// (dcimportfile NAME): the import of NAME at the origin; its answer.
int lispImportFile() {
  resbuf* args = acedGetArgs();
  const bool named = args && args->restype == RTSTR && args->resval.rstring;
  const std::string name = named ? args->resval.rstring : "";
  acutRelRb(args);
  if (!named) return RSERR;
  draw()->setSpaceId(db()->modelSpaceId());
  acedRetInt(draw()->importDxf(name.c_str(), AcGePoint3d(0, 0, 0), 0, 0));
  return RSRSLT;
}

// --- DCLIB --------------------------------------------------------------------------------------

void cmdLibrary() {
  TQXavDrawSrv* d = draw();
  TQXavEditSrv* e = edit();
  if (!d || !e) return say("library: no service");
  const AcDbObjectId model = db()->modelSpaceId();
  d->setSpaceId(model);
  e->setSpaceId(model);
  AcDbObjectIdArray flange, nut, scratch;
  int made = d->insertBlockFile("flange", AcGePoint3d(100, 100, 0), 0, flange);
  say("flange: %d, %d entities", made, flange.length());
  made = d->insertBlockFile("hexnut.dwg", AcGePoint3d(220, 100, 0), 0, nut);
  say("nut: %d, %d entities", made, nut.length());
  // The title block's definition comes with its loose copies, which go; then a reference.
  const int loaded = d->insertBlockFile("titleblock", AcGePoint3d(0, 0, 0), 0, scratch);
  e->Erase(scratch);
  AcDbObjectId title;
  const int placed = d->insertBlock("titleblock", &title, AcGePoint3d(230, 0, 0), 0, 1);
  CMapStringToString values;
  values.SetAt("TITLE", "Flange and nut");
  values.SetAt("IDENTIFICATION", "TQ-0096-01");
  values.SetAt("MATERIAL", "P250GH");
  values.SetAt("SCALE", "1:1");
  values.SetAt("MASS", "2.1 kg");
  const int filled = d->setAttributeValues(title, values);
  say("title block: loaded %d placed %d filled %d; %s; %s; %s; %s", loaded, placed, filled,
      attribute(d, title, "TITLE").c_str(), attribute(d, title, "SCALE").c_str(), attribute(d, title, "STATUS").c_str(),
      attribute(d, title, "OWNER").c_str());
}

// --- DCEZ ---------------------------------------------------------------------------------------

void cmdEzdxf() {
  TQXavDrawSrv* d = draw();
  TQKernelRxSrv* kernel = tqHostService<TQKernelRxSrv>("TQKernelService");
  CString path;
  if (!d || !kernel || kernel->findFile("ezcases.dxf", path) != 1) return say("ezdxf import: not ready");
  d->setSpaceId(db()->modelSpaceId());
  say("ezdxf import: %d", d->importDxf(path, AcGePoint3d(100, 0, 0), cad::kPi / 2, 0));
}

// --- DCLOOKUP -----------------------------------------------------------------------------------

void cmdLookup() {
  testsupport::sayServiceLookup("TQXavDrawSrv", draw() != nullptr);
  testsupport::sayServiceLookup("TQEditSrv", edit() != nullptr);
}

// --- DCDRAW -------------------------------------------------------------------------------------

void cmdDraw() {
  TQXavDrawSrv* d = draw();
  if (!d) return say("draw: no service");
  const AcDbObjectId model = db()->modelSpaceId();
  AcDbObjectId id, second;

  // A null target draws nothing.
  d->setSpaceId(AcDbObjectId());
  const int before = countIn(model);
  {
    const int r0 = d->addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), &id);
    say("null target: line %d drawn %d", r0,
        countIn(model) - before);
  }
  d->setSpaceId(model);
  AcDbObjectId target;
  d->getSpaceId(&target);
  say("target is model space %d", target == model ? 1 : 0);

  struct Arc {
    const char* what;
    AcGePoint3d a, b, c;
    double radius;
  };
  const Arc byRadius[] = {
      {"touching", {0, 0, 0}, {10, 0, 0}, {}, 5},
      {"wider", {0, 0, 0}, {10, 0, 0}, {}, 10},
      {"too far", {0, 0, 0}, {30, 0, 0}, {}, 5},
      {"same point", {1, 1, 0}, {1, 1, 0}, {}, 5},
  };
  for (const Arc& c : byRadius) {
    id = AcDbObjectId();
    const int r = d->addArcPointsRadius(c.a, c.b, c.radius, &id);
    say("arc by radius %s: %d %s", c.what, r, describe(id).c_str());
  }
  const Arc by3[] = {
      {"upper", {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 0},
      {"lower", {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0},
      {"collinear", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, 0},
  };
  for (const Arc& c : by3) {
    id = AcDbObjectId();
    const int r = d->addArc3Points(c.a, c.b, c.c, &id);
    say("arc 3 points %s: %d %s", c.what, r, describe(id).c_str());
  }
  id = AcDbObjectId();
  {
    const int r0 = d->addArcCenterPoints(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0), AcGePoint3d(0, 5, 0), &id, 7);
    say("arc centre points: %d %s",
        r0,
        describe(id).c_str());
  }

  for (int flag : {1, 0}) {
    id = second = AcDbObjectId();
    const int r = d->addCircle(AcGePoint3d(20, 0, 0), 3, &id, &second, flag);
    say("circle flag %d: %d first %s second %s", flag, r, describe(id).c_str(), describe(second).c_str());
  }
  id = second = AcDbObjectId();
  {
    const int r0 = d->addCircle(AcGePoint3d(20, 0, 0), 0, &id, &second, 0);
    say("circle radius 0: %d first %s", r0, describe(id).c_str());
  }

  struct Ellipse {
    const char* what;
    AcGePoint3d a, b;
    double other;
  };
  const Ellipse byAxis[] = {
      {"other 4", {0, 0, 0}, {10, 0, 0}, 4},
      {"other 20", {0, 0, 0}, {10, 0, 0}, 20},
      {"coincident ends", {3, 3, 0}, {3, 3, 0}, 4},
      {"other 0", {0, 0, 0}, {10, 0, 0}, 0},
  };
  for (const Ellipse& c : byAxis) {
    id = AcDbObjectId();
    const int r = d->addEllipse(c.a, c.b, c.other, &id);
    say("ellipse %s: %d %s", c.what, r, describe(id).c_str());
  }
  const Arc byCentre[] = {
      {"u major", {0, 0, 0}, {6, 0, 0}, {0, 3, 0}, 0},
      {"v major", {0, 0, 0}, {3, 0, 0}, {0, 6, 0}, 0},
      {"zero first axis", {0, 0, 0}, {0, 0, 0}, {0, 6, 0}, 0},
  };
  for (const Arc& c : byCentre) {
    id = AcDbObjectId();
    const int r = d->addEllipse3Points(c.a, c.b, c.c, &id);
    say("ellipse 3 points %s: %d %s", c.what, r, describe(id).c_str());
  }

  for (short sides : {4, 3, 1, 0, -3}) {
    id = AcDbObjectId();
    const int r = d->addPolygon(sides, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), &id);
    say("polygon %d: %d %s", sides, r, describe(id).c_str());
  }

  AcGePoint3dArray fit;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0), AcGePoint3d(10, 0, 0)}) fit.append(p);
  id = AcDbObjectId();
  {
    const int r0 = d->addSpline(&id, AcGeVector3d(1, 1, 0), AcGeVector3d(1, -1, 0), fit);
    say("spline: %d %s", r0, describe(id).c_str());
  }
  ads_name name = {0, 0};
  {
    const int r0 = d->addSplineAds(name, AcGeVector3d(1, 0, 0), AcGeVector3d(1, 0, 0), fit);
    say("spline by name: %d named %d", r0,
        name[0] != 0 || name[1] != 0 ? 1 : 0);
  }
  AcGePoint3dArray one;
  one.append(AcGePoint3d(1, 1, 1));
  {
    const int r0 = d->addSpline(&id, AcGeVector3d(1, 0, 0), AcGeVector3d(1, 0, 0), one);
    say("spline of one point: %d", r0);
  }
  AcGePoint3dArray vertices = fit;
  vertices.append(AcGePoint3d(10, 10, 7));
  id = AcDbObjectId();
  {
    const int r0 = d->add3dPolyline(&id, vertices);
    say("3d polyline: %d %s", r0, describe(id).c_str());
  }
  {
    const int r0 = d->add3dPolyline(&id, one);
    say("3d polyline of one vertex: %d", r0);
  }
  id = AcDbObjectId();
  {
    const int r0 = d->addLineByVector(AcGePoint3d(1, 1, 0), AcGeVector3d(2, 0, 0), 3, &id);
    say("line by vector: %d %s", r0,
        describe(id).c_str());
  }

  {
    const int r0 = d->addPin(&id, AcGePoint3d(0, 0, 0), 1, 2, 3, 4);
    say("pin without the pin service: %d", r0);
  }

  // Blocks and moving into another space.
  const AcDbObjectId block = newBlock("TARGET", nullptr);
  AcDbObjectId found;
  {
    const int r0 = d->hasBlock("TARGET", nullptr);
    const int r1 = d->findBlock("TARGET", &found, nullptr);
    const int r2 = d->hasBlock("NONE", nullptr);
    say("block TARGET: has %d find %d same %d; NONE: has %d", r0,
        r1, found == block ? 1 : 0, r2);
  }
  AcDbObjectIdArray nothing;
  {
    const int r0 = d->moveToSpace(nothing);
    say("move nothing to space: %d", r0);
  }
  AcDbObjectIdArray moving;
  moving.append(line(AcGePoint3d(50, 0, 0), AcGePoint3d(60, 0, 0)));
  d->setSpaceId(block);
  const int modelBefore = countIn(model);
  {
    const int r0 = d->moveToSpace(moving);
    say("move a line into TARGET: %d; model %d fewer, TARGET holds %d, source %s", r0,
        modelBefore - countIn(model), countIn(block), describe(moving[0]).c_str());
  }
  {
    const int r0 = d->eraseSpaceContents();
    say("erase TARGET's contents: %d; holds %d", r0, countIn(block));
  }
  d->setSpaceId(model);
}

// --- DCEDIT -------------------------------------------------------------------------------------

void cmdEdit() {
  TQXavEditSrv* e = edit();
  if (!e) return say("edit: no service");
  const AcDbObjectId model = db()->modelSpaceId();
  AcDbObjectIdArray ids, result;

  e->resetSpaceId();
  ids.append(line(AcGePoint3d(1, 2, 5), AcGePoint3d(3, 2, 5)));
  {
    const int r0 = e->copyIds(ids, result);
    say("copy without target: %d", r0);
  }
  {
    const int r0 = e->mirrorIds(ids, 0, AcGePoint3d(0, 5, 0), result);
    say("mirror without target: %d", r0);
  }
  {
    const int r0 = e->arrayIds(ids, AcGePoint3d(0, 0, 0), 6, result);
    say("array without target: %d", r0);
  }
  e->setSpaceId(model);

  struct Mirror {
    const char* what;
    short axis;
    AcGePoint3d point;
  };
  const Mirror mirrors[] = {
      {"_miy about 0,5,0", 0, {0, 5, 0}},
      {"_mix about 5,0,0", 1, {5, 0, 0}},
      {"code 7 by 1,1,1", 7, {1, 1, 1}},
  };
  for (const Mirror& m : mirrors) {
    result.setLogicalLength(0);
    const int r = e->mirrorIds(ids, m.axis, m.point, result);
    say("%s: %d source %s copies%s", m.what, r, describe(ids[0]).c_str(), list(result).c_str());
  }

  AcDbObjectIdArray spoke;
  spoke.append(line(AcGePoint3d(10, 0, 0), AcGePoint3d(11, 0, 0)));
  result.setLogicalLength(0);
  {
    const int r0 = e->arrayIds(spoke, AcGePoint3d(0, 0, 0), 6, result);
    say("array of 6: %d source %s copies%s", r0,
        describe(spoke[0]).c_str(), list(result).c_str());
  }
  result.setLogicalLength(0);
  {
    const int r0 = e->arrayIds(spoke, AcGePoint3d(0, 0, 0), 1, result);
    say("array of 1: %d copies %d", r0, result.length());
  }

  AcDbObjectIdArray moved;
  moved.append(line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  {
    const int r0 = e->moveIds(moved, AcGePoint3d(3, 3, 3), AcGePoint3d(3, 3, 3));
    say("equal-point move: %d %s", r0,
        describe(moved[0]).c_str());
  }
  {
    const int r0 = e->moveIds(moved, AcGePoint3d(1, 1, 1), AcGePoint3d(2, 3, 4));
    say("move by 1,2,3: %d %s", r0,
        describe(moved[0]).c_str());
  }
  AcDbObjectIdArray scaled;
  scaled.append(line(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 1, 0)));
  {
    const int r0 = e->scaleIds(scaled, 2);
    say("scale by 2: %d %s", r0, describe(scaled[0]).c_str());
  }
  {
    const int r0 = e->rotateIds(scaled, AcGePoint3d(1, 0, 0), cad::kPi / 2, AcGeVector3d::kZAxis);
    say("rotate 90 about 1,0,0: %d %s", r0,
        describe(scaled[0]).c_str());
  }
  {
    const int r0 = e->rotateIdsX(scaled, AcGePoint3d(0, 0, 0), cad::kPi / 2);
    say("rotate 90 about X: %d %s", r0,
        describe(scaled[0]).c_str());
  }
  AcDbObjectIdArray none;
  {
    const int r0 = e->transformObjects(none, AcGeMatrix3d::kIdentity);
    say("transform nothing: %d", r0);
  }
  result.setLogicalLength(0);
  {
    const int r0 = e->copyMoveIds(moved, AcGePoint3d(0, 0, 0), AcGePoint3d(0, 10, 0), result);
    say("copy and move: %d copies%s", r0,
        list(result).c_str());
  }

  // Erase: an object already erased is passed over; an id that cannot be opened undoes the call.
  AcDbObjectIdArray doomed;
  doomed.append(line(AcGePoint3d(0, 20, 0), AcGePoint3d(1, 20, 0)));
  doomed.append(line(AcGePoint3d(0, 21, 0), AcGePoint3d(1, 21, 0)));
  AcDbObjectIdArray first;
  first.append(doomed[0]);
  {
    const int r0 = e->Erase(first);
    say("erase one: %d", r0);
  }
  {
    const int r0 = e->Erase(doomed);
    say("erase both: %d%s", r0, list(doomed).c_str());
  }
  AcDbObjectIdArray bad;
  bad.append(line(AcGePoint3d(0, 22, 0), AcGePoint3d(1, 22, 0)));
  bad.append(AcDbObjectId());
  {
    const int r0 = e->Erase(bad);
    say("erase with an id that cannot be opened: %d%s", r0, list(bad).c_str());
  }
  {
    const int r0 = e->Erase(none);
    say("erase nothing: %d", r0);
  }
  const ads_name invalid = {0, 0};
  {
    const int r0 = e->SelsetIds(invalid, result);
    say("ids of an invalid set: %d", r0);
  }

  // Block references with attributes: the copies are the references, in order.
  const AcDbObjectId part = newBlock("PART", new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
  AcDbObjectIdArray parts;
  parts.append(reference(part, AcGePoint3d(30, 0, 0), "1"));
  parts.append(reference(part, AcGePoint3d(40, 0, 0), "2"));
  result.setLogicalLength(0);
  {
    const int r0 = e->copyIds(parts, result);
    say("copy references: %d%s", r0, list(result).c_str());
  }
  result.setLogicalLength(0);
  {
    const int r0 = e->mirrorIds(parts, 0, AcGePoint3d(0, 5, 0), result);
    say("mirror references (_miy about 0,5,0): %d%s", r0,
        list(result).c_str());
  }
  result.setLogicalLength(0);
  {
    const int r0 = e->arrayIds(parts, AcGePoint3d(0, 0, 0), 3, result);
    say("array references of 3: %d%s", r0, list(result).c_str());
  }

  // Booleans.
  auto region = [](const AcGePoint3d& c, double r) {
    AcDbCircle circle(c, AcGeVector3d::kZAxis, r);
    AcDbVoidPtrArray curves, regions;
    curves.append(&circle);
    if (AcDbRegion::createFromCurves(curves, regions) != Acad::eOk || regions.isEmpty()) return AcDbObjectId();
    for (int i = 1; i < regions.length(); ++i) delete static_cast<AcDbRegion*>(regions[i]);
    return append(static_cast<AcDbRegion*>(regions[0]));
  };
  auto box = [](double size) {
    auto* solid = new AcDb3dSolid;
    solid->createBox(size, size, size);
    return append(solid);
  };
  const AcDbObjectId r1 = region(AcGePoint3d(0, 0, 0), 1), r2 = region(AcGePoint3d(1, 0, 0), 1);
  AcDbObjectId out;
  {
    const int r0 = e->unite(&out, r1, r2);
    say("unite regions: %d result is first %d: %s; second %s", r0, out == r1 ? 1 : 0,
        describe(r1).c_str(), describe(r2).c_str());
  }
  const AcDbObjectId s1 = box(2), r3 = region(AcGePoint3d(5, 5, 0), 1);
  out = AcDbObjectId();
  {
    const int r0 = e->subtract(&out, s1, r3);
    say("subtract a region from a solid: %d; %s; %s", r0, describe(s1).c_str(),
        describe(r3).c_str());
  }
  const AcDbObjectId s2 = box(1);
  {
    const int r0 = e->subtract(&out, s1, s2);
    say("subtract solids: %d; %s; %s", r0, describe(s1).c_str(), describe(s2).c_str());
  }
  {
    const int r0 = e->booleanIds(&out, r1, r3, 5);
    say("operation 5: %d", r0);
  }
}

const testsupport::ClientCommand kCommands[] = {{"DCLOOKUP", cmdLookup}, {"DCDRAW", cmdDraw}, {"DCEDIT", cmdEdit}, {"DCSOLID", cmdSolid},
                              {"DCBLOCK", cmdBlock}, {"DCIMPORT", cmdImport},
                              {"DCLIB", cmdLibrary}, {"DCEZ", cmdEzdxf}, {"DCLIBFILE", cmdLibraryFile},
                              {"DCIMPORTFILE", cmdImportFile}};

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void*) {
  if (msg == AcRx::kInitAppMsg) {
    testsupport::registerClientCommands("DRAWCLIENT", kCommands);
  } else if (msg == AcRx::kLoadDwgMsg) {
    acedDefun("dcimportfile", 1);
    acedRegFunc(lispImportFile, 1);
  }
  return AcRx::kRetOK;
}
