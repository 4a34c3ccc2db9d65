// The reach of a drawing held on every road of the database: appending an entity (with what it
// owns), a plug-in's entity read from its own record at the open or when its class comes back,
// and the save, formatted in one go and by threads beside the writer. What one road refuses no
// other takes, so every drawing saved opens again.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "cad/curves.h"
#include "cad/dxf.h"
#include "cad/polylines.h"
#include "cad/reach.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/customrecords.h"
#include "support.h"
#include "win/files.h"

using namespace cadtest;

namespace {

// A plug-in's line: its filer record holds its points too, and the open reads them from there
// after its groups (as an assembly pin keeps its frame).
class FarMark : public AcDbLine {
 public:
  ACRX_DECLARE_MEMBERS(FarMark);
};
ACRX_DXF_DEFINE_MEMBERS(FarMark, AcDbLine, AcDb::kDHL_1800, 0, 0, FARMARK, TESTAPP)

// The hex digits a filer record holds for a double.
std::string hexOf(double v) {
  unsigned char bytes[sizeof v];
  std::memcpy(bytes, &v, sizeof v);
  std::string hex;
  for (unsigned char b : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", b);
    hex += two;
  }
  return hex;
}

// The drawing text with a value replaced inside the 310 chunks that follow `marker` (the chunks
// joined for the search, each keeping its length).
std::string withRecordValue(std::string text, const std::string& marker, double from, double to) {
  const size_t start = text.find(marker);
  if (start == std::string::npos) return {};
  std::vector<std::pair<size_t, size_t>> chunks;  // place and length of each chunk's digits
  std::string joined;
  for (size_t at = text.find("310\n", start); at != std::string::npos && at < text.find("\n  0\n", start);
       at = text.find("310\n", at + 1)) {
    const size_t from_ = at + 4, end = text.find('\n', from_);
    chunks.emplace_back(from_, end - from_);
    joined += text.substr(from_, end - from_);
  }
  const size_t place = joined.find(hexOf(from));
  if (place == std::string::npos) return {};
  joined.replace(place, 16, hexOf(to));
  size_t taken = 0;
  for (const auto& [at, length] : chunks) {
    text.replace(at, length, joined.substr(taken, length));
    taken += length;
  }
  return text;
}

class ReachTest : public DbTest {
 protected:
  void TearDown() override {
    DbTest::TearDown();
    if (FarMark::gpDesc) deleteAcRxClass(FarMark::desc());
    FarMark::gpDesc = nullptr;
  }

  Acad::ErrorStatus append(AcDbEntity* e, AcDbObjectId* made = nullptr) {
    AcDbBlockTableRecord* ms = nullptr;
    if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return Acad::eNotOpenForWrite;
    AcDbObjectId id;
    const Acad::ErrorStatus es = ms->appendAcDbEntity(id, e);
    ms->close();
    if (es == Acad::eOk) e->close();
    if (made) *made = id;
    return es;
  }
  size_t objectCount() const {
    size_t n = 0;
    for (auto id : cad::dbi(db).all) n += cad::objectOf(id) != nullptr;
    return n;
  }
};

}  // namespace

// An entity (or what comes with it) beyond the reach is not appended, and nothing of it stays;
// one at the reach itself is. The refusal names the entity's own first value beyond, unrounded.
TEST_F(ReachTest, AppendingRefusesWhatADrawingCannotHold) {
  const struct {
    const char* what;
    AcDbEntity* (*make)();
    bool appended;
    const char* said;  // of the entity itself
  } rows[] = {
      /* 1 */ {"a line to 1e300", [] { return static_cast<AcDbEntity*>(new AcDbLine({0, 0, 0}, {1e300, 0, 0})); }, false,
               "the LINE's group 11 (1e+300, 0, 0) lies beyond a drawing's reach (-1e10 to 1e10)"},
      /* 2 */ {"a line from just beyond",
               [] { return static_cast<AcDbEntity*>(new AcDbLine({0, -1.0000001e10, 0}, {1, 1, 0})); }, false,
               "the LINE's group 10 (0, -10000001000, 0) lies beyond a drawing's reach (-1e10 to 1e10)"},
      /* 3 */ {"a line to the reach itself",
               [] { return static_cast<AcDbEntity*>(new AcDbLine({0, 0, 0}, {1e10, -1e10, 0})); }, true, ""},
      /* 4 */ {"a text 4.4e50 high",
               [] { return static_cast<AcDbEntity*>(new AcDbText({0, 0, 0}, "far", AcDbObjectId::kNull, 4.4e50, 0)); },
               false, "the TEXT's group 40 4.4e+50 lies beyond a drawing's reach (-1e10 to 1e10)"},
      /* 5 */ {"a circle of a thickness that is no number",
               [] {
                 auto* c = new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1.0);
                 c->setThickness(std::numeric_limits<double>::quiet_NaN());
                 return static_cast<AcDbEntity*>(c);
               },
               false, "the CIRCLE's group 39 nan lies beyond a drawing's reach (-1e10 to 1e10)"},
      /* 6 */ {"a polyline with one vertex beyond",  // the polyline's own groups hold no point
               [] {
                 return static_cast<AcDbEntity*>(
                     new AcDb2dPolyline(AcDb::k2dSimplePoly, {{0, 0, 0}, {1, 0, 0}, {1, 3e10, 0}}));
               },
               false, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    AcDbEntity* e = row.make();
    const size_t before = objectCount();
    EXPECT_EQ(cad::beyondReachOf(e), row.said);
    const Acad::ErrorStatus es = append(e);
    if (row.appended) {
      EXPECT_EQ(es, Acad::eOk);
      continue;
    }
    EXPECT_EQ(es, Acad::eInvalidExtents);
    EXPECT_EQ(objectCount(), before);  // nothing of it, no vertex either
    delete e;
  }
}

// An entity a module moved beyond the reach after it was appended (no command takes it back) is
// not saved: the file stays as it was, and the refusal names the first such entity in the file's
// order with its handle, whether one thread formats the drawing or several do.
TEST_F(ReachTest, TheSaveRefusesADrawingHoldingAnEntityBeyondTheReach) {
  TempDir dir;
  const std::string file = dir.file("kept.dxf");
  for (const int count : {3, 20000}) {
    SCOPED_TRACE(count);
    std::vector<AcDbObjectId> lines;
    for (int i = 0; i < count; ++i) {
      AcDbObjectId id;
      ASSERT_EQ(append(new AcDbLine({0, double(i), 0}, {1, double(i), 0}), &id), Acad::eOk);
      lines.push_back(id);
    }
    ASSERT_EQ(cad::writeDxfFile(db, file), Acad::eOk);
    const std::string kept = win::readFile(file).value_or("?");
    const std::vector<AcDbObjectId> far = {lines[count * 3 / 4], lines[count - 1]};
    for (AcDbObjectId id : far) {
      AcDbLine* line = nullptr;
      ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
      line->setStartPoint({-2e10, 5, 0});
      line->close();
    }
    const std::string refusal = "the LINE's group 10 (-2e+10, 5, 0) lies beyond a drawing's reach (-1e10 to 1e10); "
                                "its handle is " + far[0].handle().ascii();
    EXPECT_EQ(cad::writeDxfFile(db, file), Acad::eInvalidExtents);
    EXPECT_EQ(cad::writeRefusal(db), refusal);
    EXPECT_EQ(win::readFile(file).value_or(""), kept);
    std::string text;
    EXPECT_EQ(cad::writeDxfText(db, text), Acad::eInvalidExtents);
    EXPECT_EQ(cad::writeRefusal(db), refusal);
    for (AcDbObjectId id : lines) {
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
      e->erase();
      e->close();
    }
    EXPECT_EQ(cad::writeDxfFile(db, file), Acad::eOk);
    EXPECT_EQ(cad::writeRefusal(db), "");
  }
}

// A plug-in's entity whose own record puts it beyond the reach (its groups within it) stays that
// record, whether its class reads it at the open or comes back later: the save writes the file as
// it was read, and it opens again the same.
TEST_F(ReachTest, AnEntityItsRecordPutsBeyondTheReachStaysARecord) {
  FarMark::rxInit();
  auto* mark = new FarMark;
  mark->setStartPoint({12345.5, 0, 0});
  mark->setEndPoint({1, 1, 0});
  AcDbObjectId id;
  ASSERT_EQ(append(mark, &id), Acad::eOk);
  const std::string handle = id.handle().ascii();
  std::string text;
  ASSERT_EQ(cad::writeDxfText(db, text), Acad::eOk);
  const std::string stored = withRecordValue(text, "100\nFarMark\n", 12345.5, 1e300);
  ASSERT_FALSE(stored.empty());
  const std::string kept = "FARMARK " + handle + " stays a record of FarMark: group 10 (1e+300, 0, 0) lies beyond a drawing's reach (-1e10 to 1e10)";
  for (const bool classAtOpen : {true, false}) {
    SCOPED_TRACE(classAtOpen ? "read by its class at the open" : "its class back after the open");
    if (!classAtOpen) {
      deleteAcRxClass(FarMark::desc());
      FarMark::gpDesc = nullptr;
    }
    AcDbDatabase opened(false);
    std::vector<cad::AuditEntry> audit;
    ASSERT_EQ(cad::readDxfText(&opened, stored, &audit), Acad::eOk);
    if (classAtOpen) {
      const auto note = std::find_if(audit.begin(), audit.end(), [](const cad::AuditEntry& e) { return e.code == 120; });
      ASSERT_NE(note, audit.end());
      EXPECT_EQ(note->message.substr(0, note->message.find(" (line")), "FARMARK " + handle);
      EXPECT_EQ(note->message.substr(note->message.find(" stays")), kept.substr(kept.find(" stays")));
    } else {
      FarMark::rxInit();
      std::vector<std::string> said;
      EXPECT_EQ(cad::reviveObjectsOfClass(&opened, FarMark::desc(), &said), 0);
      EXPECT_EQ(said, std::vector<std::string>{kept});
    }
    AcDbObjectId read;
    ASSERT_EQ(opened.getAcDbObjectId(read, false, id.handle()), Acad::eOk);
    EXPECT_EQ(FarMark::cast(cad::objectOf(read)), nullptr);
    std::string again;
    ASSERT_EQ(cad::writeDxfText(&opened, again), Acad::eOk);
    EXPECT_EQ(again.substr(again.find("ENTITIES")), stored.substr(stored.find("ENTITIES")));
    AcDbDatabase third(false);
    EXPECT_EQ(cad::readDxfText(&third, again), Acad::eOk);
  }
}
