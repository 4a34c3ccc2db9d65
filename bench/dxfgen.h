// Generated drawings for the drawing-file benchmark: a new drawing of the host (tables, a block
// "PART" with two attribute definitions, layers, an application name) into which a mix of
// entities is spliced as another writer would write them: lines with extended data, polylines,
// arcs, circles, texts, block references with attributes, rotated dimensions with their blocks
// and hatches, until the text reaches the size asked for. Also a drawing of splines alone.
#pragma once

#include <cstdio>
#include <string>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dxf.h"
#include "cad/tables.h"
#include "cad/text.h"

namespace dxfgen {

// Builds DXF text in memory by appending group code and value pairs to strings, then inserts those
// strings into a template drawing that the CAD library itself wrote. prologue() makes the template
// and hands back the owner handles; drawing() and splineDrawing() generate entities that refer to
// those handles and to the template's layers by name until the total length reaches the request;
// splice() puts each string into its section. One running counter supplies the handles of a
// generated drawing, and its final value becomes the drawing's handle seed. Nothing is random, so
// the mix depends on the requested size alone.
class Out {
 public:
  // Keeps a reference, not a copy: the string must outlive this object, and its owner can read the
  // size between writes.
  explicit Out(std::string& s) : mS(s) {}
  void tag(int code, const char* v) {
    // Codes are padded to three columns, so 5 becomes "  5" while 330 and 1001 stay as they are.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d\n", code);
    mS += buf;
    mS += v;
    mS += '\n';
  }
  void tag(int code, const std::string& v) { tag(code, v.c_str()); }
  void num(int code, double v) {
    char buf[32];
    // Six decimals whatever the argument: -2.2450640303 is written as -2.245064.
    std::snprintf(buf, sizeof buf, "%.6f", v);
    tag(code, buf);
  }
  void integer(int code, long v) { tag(code, std::to_string(v)); }
  void point(int code, double x, double y) {
    // DXF spreads a point over codes ten apart: point(11, x, y) writes 11, 21 and 31, with z fixed
    // at 0.
    num(code, x);
    num(code + 10, y);
    num(code + 20, 0);
  }
  void hex(int code, unsigned long h) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lX", h);
    tag(code, buf);
  }

 private:
  std::string& mS;
};

// The host's new drawing with the block the references use; handles of model space and of the
// block table for the records spliced in.
inline std::string prologue(std::string& msHandle, std::string& btHandle) {
  AcDbDatabase db(true);
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  AcDbRegAppTable* apps = nullptr;
  db.getRegAppTable(apps, AcDb::kForWrite);
  auto* app = new AcDbRegAppTableRecord;
  // The name must match the 1001 groups drawing() writes, since extended data refers to a
  // registered application.
  app->setName("BENCH");
  apps->add(app);
  app->close();
  apps->close();
  AcDbLayerTable* layers = nullptr;
  db.getLayerTable(layers, AcDb::kForWrite);
  // LAYER0 to LAYER7 cover the n % 8 that both generators use; a larger modulus there needs more
  // layers here.
  for (int i = 0; i < 8; ++i) {
    auto* l = new AcDbLayerTableRecord;
    l->setName(("LAYER" + std::to_string(i)).c_str());
    l->setLinetypeObjectId(db.continuousLinetype());
    layers->add(l);
    l->close();
  }
  layers->close();
  AcDbBlockTable* bt = nullptr;
  db.getBlockTable(bt, AcDb::kForWrite);
  auto* part = new AcDbBlockTableRecord;
  part->setName("PART");
  AcDbObjectId partId;
  bt->add(partId, part);
  part->appendAcDbEntity(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.5));
  part->appendAcDbEntity(new AcDbLine(AcGePoint3d(-3, 0, 0), AcGePoint3d(3, 0, 0)));
  for (const char* tag : {"NUMBER", "MATERIAL"}) {
    // The tags and the offsets (3, 1) and (3, -1) are repeated by the ATTRIB records in drawing(),
    // so change both together.
    auto* def = new AcDbAttributeDefinition(AcGePoint3d(3, tag[0] == 'N' ? 1 : -1, 0), "", tag, tag);
    def->setHeight(0.5);
    part->appendAcDbEntity(def);
    def->close();
  }
  part->close();
  // Read while the table is still open, as the pointer must not be used after close().
  btHandle = bt->handle().ascii();
  bt->close();
  msHandle = db.modelSpaceId().handle().ascii();
  std::string text;
  cad::writeDxfText(&db, text);
  // db is a local, so the global pointer is cleared before it is destroyed. A working database set
  // by the caller is not put back.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  return text;
}

// Records, blocks and entities written as another writer would into the host's new drawing, and
// the next handle `h` as its handle seed.
inline void splice(std::string& text, const std::string& records, const std::string& blocks,
                   const std::string& entities, unsigned long h) {
  // Inserts before the first marker found after the section's name, that is, at the end of that
  // section. Each call searches afresh, so earlier insertions cannot leave a stale position. If
  // either string is missing, find gives npos and insert throws std::out_of_range.
  auto spliceBefore = [&](const char* after, const char* marker, const std::string& what) {
    size_t a = text.find(after);
    size_t m = text.find(marker, a);
    text.insert(m, what);
  };
  spliceBefore("BLOCK_RECORD\n", "  0\nENDTAB\n", records);
  spliceBefore("  2\nBLOCKS\n", "  0\nENDSEC\n", blocks);
  spliceBefore("  2\nENTITIES\n", "  0\nENDSEC\n", entities);
  size_t seed = text.find("$HANDSEED\n  5\n");
  if (seed != std::string::npos) {
    // 14 is the length of the searched text: 9 for $HANDSEED, 1 for its line end, 4 for the "  5"
    // line. The value up to the next line end is replaced; a drawing without a seed is left as it
    // is.
    size_t v = seed + 14;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lX", h);
    text.replace(v, text.find('\n', v) - v, buf);
  }
}

// A drawing of at least `bytes` bytes.
inline std::string drawing(size_t bytes) {
  std::string ms, bt;
  std::string text = prologue(ms, bt);
  std::string records, blocks, entities;
  Out r(records), b(blocks), e(entities);
  // Starts high to stay clear of the template's handles, which holds as long as those are below
  // 10000 hex.
  unsigned long h = 0x10000;
  auto entityHead = [&](Out& o, const char* type, const std::string& owner, int layer, const char* sub) {
    o.tag(0, type);
    // The counter moves on here, so right after a call the new entity's handle is h - 1.
    o.hex(5, h++);
    o.tag(330, owner);
    o.tag(100, "AcDbEntity");
    o.tag(8, "LAYER" + std::to_string(layer));
    o.tag(100, sub);
  };
  // The size is tested before each round, so the last one may overshoot, and a request smaller
  // than the template adds no entities.
  for (long n = 0; text.size() + records.size() + blocks.size() + entities.size() < bytes; ++n) {
    // A grid of 1000 places per row: n = 1234 gives x = 234 * 12.5 = 2925 and y = 1 * 9.75.
    double x = static_cast<double>(n % 1000) * 12.5, y = static_cast<double>(n / 1000) * 9.75;
    int layer = static_cast<int>(n % 8);
    switch (n % 10) {
      case 0:
      case 1:
        entityHead(e, "LINE", ms, layer, "AcDbLine");
        e.point(10, x, y);
        e.point(11, x + 10, y + 3.5);
        // One line in four: of n = 0, 1, 10 and 11 in each twenty, only 0 qualifies.
        if (n % 20 == 0) {
          e.tag(1001, "BENCH");
          e.tag(1000, "pipe " + std::to_string(n));
          e.num(1040, static_cast<double>(n) * 0.5);
          e.integer(1070, n % 100);
        }
        break;
      case 2:
        entityHead(e, "LWPOLYLINE", ms, layer, "AcDbPolyline");
        // Must equal the number of vertices the loop writes.
        e.integer(90, 6);
        e.integer(70, 1);
        for (int k = 0; k < 6; ++k) {
          e.num(10, x + k * 1.5);
          e.num(20, y + (k % 2) * 2.0);
          // A bulge belongs to the vertex written just before it. 0.4142 is the tangent of a
          // quarter of the arc's angle, so the side from vertex 2 to vertex 3 is a 90 degree arc.
          if (k == 2) e.num(42, 0.4142);
        }
        break;
      case 3:
        entityHead(e, "CIRCLE", ms, layer, "AcDbCircle");
        e.point(10, x, y);
        e.num(40, 1.25 + n % 7);
        break;
      case 4:
        entityHead(e, "CIRCLE", ms, layer, "AcDbCircle");
        e.point(10, x, y);
        e.num(40, 3.0);
        e.tag(100, "AcDbArc");
        e.num(50, 15.0 * (n % 12));
        e.num(51, 15.0 * (n % 12) + 120.0);
        break;
      case 5:
        entityHead(e, "TEXT", ms, layer, "AcDbText");
        e.point(10, x, y);
        e.num(40, 2.5);
        e.tag(1, "Position " + std::to_string(n));
        // n is odd in this case, so only 90 (n = 5) and 270 (n = 15) occur.
        e.num(50, static_cast<double>(n % 4) * 90.0);
        e.tag(100, "AcDbText");
        break;
      case 6: {
        entityHead(e, "INSERT", ms, layer, "AcDbBlockReference");
        // Taken before the attributes advance the counter; they and the SEQEND name this handle as
        // their owner.
        unsigned long ref = h - 1;
        // Announces that attributes follow, so the reader goes on to SEQEND before it takes the
        // insert as complete.
        e.integer(66, 1);
        e.tag(2, "PART");
        e.point(10, x, y);
        e.num(50, static_cast<double>(n % 8) * 45.0);
        for (const char* tag : {"NUMBER", "MATERIAL"}) {
          char owner[24];
          std::snprintf(owner, sizeof owner, "%lX", ref);
          entityHead(e, "ATTRIB", owner, layer, "AcDbText");
          e.point(10, x + 3, y + (tag[0] == 'N' ? 1 : -1));
          e.num(40, 0.5);
          e.tag(1, tag[0] == 'N' ? "P-" + std::to_string(n) : std::string("S235JR"));
          e.tag(100, "AcDbAttribute");
          e.tag(2, tag);
          e.integer(70, 0);
        }
        char owner[24];
        std::snprintf(owner, sizeof owner, "%lX", ref);
        // Written out by hand because entityHead would add a subclass marker, which this record
        // does not carry.
        e.tag(0, "SEQEND");
        e.hex(5, h++);
        e.tag(330, owner);
        e.tag(100, "AcDbEntity");
        e.tag(8, "LAYER" + std::to_string(layer));
        break;
      }
      case 7: {
        // the block of the dimension: its record, its BLOCK/ENDBLK and its lines and text
        std::string name = "*D" + std::to_string(n / 10 + 1);
        // This handle owns everything in the block, while the name ties the record, the BLOCK and
        // the DIMENSION together. n = 7 gives *D1 and n = 17 gives *D2, so no name repeats.
        unsigned long rec = h++;
        char recHex[24];
        std::snprintf(recHex, sizeof recHex, "%lX", rec);
        r.tag(0, "BLOCK_RECORD");
        r.hex(5, rec);
        r.tag(330, bt);
        r.tag(100, "AcDbSymbolTableRecord");
        r.tag(100, "AcDbBlockTableRecord");
        r.tag(2, name);
        b.tag(0, "BLOCK");
        b.hex(5, h++);
        b.tag(330, recHex);
        b.tag(100, "AcDbEntity");
        b.tag(8, "0");
        b.tag(100, "AcDbBlockBegin");
        b.tag(2, name);
        b.integer(70, 1);
        b.point(10, 0, 0);
        b.tag(3, name);
        b.tag(1, "");
        // Two extension lines and the dimension line at y + 5. They repeat the geometry of the
        // DIMENSION below, whose points 13 and 14 lie 20 apart, hence the text "20".
        const double seg[3][4] = {{x, y, x, y + 6}, {x + 20, y, x + 20, y + 6}, {x, y + 5, x + 20, y + 5}};
        for (const auto& s : seg) {
          entityHead(b, "LINE", recHex, 0, "AcDbLine");
          b.point(10, s[0], s[1]);
          b.point(11, s[2], s[3]);
        }
        entityHead(b, "MTEXT", recHex, 0, "AcDbMText");
        b.point(10, x + 10, y + 5.5);
        b.num(40, 2.5);
        b.integer(71, 8);
        b.tag(1, "20");
        b.tag(0, "ENDBLK");
        b.hex(5, h++);
        b.tag(330, recHex);
        b.tag(100, "AcDbEntity");
        b.tag(8, "0");
        b.tag(100, "AcDbBlockEnd");
        entityHead(e, "DIMENSION", ms, layer, "AcDbDimension");
        e.tag(2, name);
        e.point(10, x, y + 5);
        e.point(11, x + 10, y + 5.5);
        // 0 for a rotated dimension plus 32, which says that the block is referenced by this
        // dimension only.
        e.integer(70, 32);
        e.integer(71, 5);
        e.tag(3, "STANDARD");
        e.tag(100, "AcDbAlignedDimension");
        e.point(13, x, y);
        e.point(14, x + 20, y);
        e.num(50, 0);
        e.tag(100, "AcDbRotatedDimension");
        break;
      }
      case 8:
        entityHead(e, "HATCH", ms, layer, "AcDbHatch");
        e.point(10, 0, 0);
        e.point(210, 0, 0);
        e.num(230, 1);
        // Solid for n = 8, 28 and so on, ANSI31 for n = 18, 38. The name, the solid flag in 70 and
        // the pattern data further down hang on the same test and must agree.
        e.tag(2, n % 20 == 8 ? "SOLID" : "ANSI31");
        e.integer(70, n % 20 == 8 ? 1 : 0);
        e.integer(71, 0);
        e.integer(91, 1);
        // 1 for an external boundary plus 2 for a polyline, which is why plain vertices follow
        // instead of edges; 93 has to match their number.
        e.integer(92, 3);
        e.integer(72, 0);
        e.integer(73, 1);
        e.integer(93, 4);
        e.num(10, x), e.num(20, y);
        e.num(10, x + 8), e.num(20, y);
        e.num(10, x + 8), e.num(20, y + 6);
        e.num(10, x), e.num(20, y + 6);
        e.integer(97, 0);
        e.integer(75, 0);
        e.integer(76, 1);
        if (n % 20 != 8) {
          e.num(52, 0);
          e.num(41, 1);
          e.integer(77, 0);
          e.integer(78, 1);
          e.num(53, 45);
          e.num(43, 0);
          e.num(44, 0);
          // The step from one pattern line to the next, at right angles to the 45 degree lines:
          // 2.245064 times the square root of 2 is a spacing of 3.175.
          e.num(45, -2.2450640303);
          e.num(46, 2.2450640303);
          e.integer(79, 0);
        }
        e.integer(98, 0);
        break;
      default:
        entityHead(e, "MTEXT", ms, layer, "AcDbMText");
        e.point(10, x, y);
        e.num(40, 2.5);
        e.num(41, 40);
        e.integer(71, 1);
        // The text receives \P, the MTEXT code for a new paragraph.
        e.tag(1, "Note " + std::to_string(n) + "\\Pweld all around, grind flush");
        break;
    }
  }
  splice(text, records, blocks, entities, h);
  return text;
}

// A drawing of splines of six points each, at least `bytes` bytes: every other one given by its
// control points and knots, the others by fit points.
inline std::string splineDrawing(size_t bytes) {
  std::string ms, bt;
  std::string text = prologue(ms, bt);
  std::string entities;
  Out e(entities);
  unsigned long h = 0x10000;
  for (long n = 0; text.size() + entities.size() < bytes; ++n) {
    const double x = static_cast<double>(n % 1000) * 20.0, y = static_cast<double>(n / 1000) * 20.0;
    e.tag(0, "SPLINE");
    e.hex(5, h++);
    e.tag(330, ms);
    e.tag(100, "AcDbEntity");
    e.tag(8, "LAYER" + std::to_string(n % 8));
    e.tag(100, "AcDbSpline");
    e.integer(70, 8);
    e.integer(71, 3);
    const bool control = n % 2 == 0;
    // Knots are control points plus degree plus one: 6 + 3 + 1 = 10. The counts in 72, 73 and 74
    // must match the groups written below.
    e.integer(72, control ? 10 : 0);
    e.integer(73, control ? 6 : 0);
    e.integer(74, control ? 0 : 6);
    if (control)
      for (int k : {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}) e.num(40, k);
    for (int k = 0; k < 6; ++k) e.point(control ? 10 : 11, x + 2.5 * k, y + 4.0 * (k % 2));
  }
  // Nothing goes into the tables or blocks, but splice still looks for both sections, so the
  // template must have them.
  splice(text, "", "", entities, h);
  return text;
}

}  // namespace dxfgen
