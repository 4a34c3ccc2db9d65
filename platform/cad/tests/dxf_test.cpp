// Drawing files: reading what an older writer made (no handles, CR LF, padded codes, missing
// parts, Windows-1252 text) with the audit's numbered notes, writing and reading back the same,
// header variables kept, true colours read as indexed ones, files under Windows paths, what is not
// a drawing, and numbers written as their shortest text.
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dxf.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "dxf/tags.h"
#include "support.h"
#include "testsupport/sanitizer.h"
#include "win/files.h"
#include "win/testing.h"

using namespace cadtest;

namespace {

std::string golden(const std::string& name) { return sourceDir() + "/platform/cad/tests/dxf/" + name; }

std::vector<AcDbObjectId> entitiesOf(AcDbDatabase*, AcDbObjectId btrId) {
  std::vector<AcDbObjectId> out;
  AcDbBlockTableRecord* btr = nullptr;
  if (acdbOpenObject(btr, btrId, AcDb::kForRead) != Acad::eOk) return out;
  AcDbBlockTableRecordIterator* it = nullptr;
  btr->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    out.push_back(id);
  }
  delete it;
  btr->close();
  return out;
}

}  // namespace

TEST(DxfTest, OlderWriterFileLoadsWithNumberedAuditNotes) {
  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile(golden("r12_minimal.dxf").c_str()), Acad::eOk);
  std::vector<int> codes;
  for (const auto& e : db.auditLog()) codes.push_back(e.code);
  auto has = [&](int c) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
  EXPECT_TRUE(has(101));  // standard records and dictionaries made
  EXPECT_TRUE(has(102));  // layer NOTES made for the text
  EXPECT_TRUE(has(109));  // no ENDSEC before EOF
  auto ms = entitiesOf(&db, db.modelSpaceId());
  ASSERT_EQ(ms.size(), 5u);
  std::vector<std::string> types;
  for (auto id : ms) types.push_back(id.objectClass()->name());
  EXPECT_EQ(types, (std::vector<std::string>{"AcDbLine", "AcDbText", "AcDbBlockReference", "AcDb2dPolyline",
                                             "AcDbGenericEntity"}));
  AcDbText* text = nullptr;
  ASSERT_EQ(acdbOpenObject(text, ms[1], AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(text->textStringConst(), "Caf\xc3\xa9 \n");  // Windows-1252 and ^J decoded
  EXPECT_EQ(text->horizontalMode(), AcDb::kTextCenter);
  EXPECT_EQ(text->alignmentPoint(), AcGePoint3d(50, 10, 0));
  text->close();
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, ms[2], AcDb::kForRead), Acad::eOk);
  AcDbObjectIterator* it = ref->attributeIterator();
  ASSERT_FALSE(it->done());
  AcDbAttribute* att = nullptr;
  ASSERT_EQ(acdbOpenObject(att, it->objectId(), AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(att->textStringConst(), "M12");
  att->close();
  delete it;
  AcDbBlockTableRecord* nut = nullptr;
  ASSERT_EQ(acdbOpenObject(nut, ref->blockTableRecord(), AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(nut->name(), "NUT");
  EXPECT_TRUE(nut->hasAttributeDefinitions());
  nut->close();
  ref->close();
  AcDb2dPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, ms[3], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pl->numVerts(), 2);
  EXPECT_TRUE(pl->isClosed());
  pl->close();
  EXPECT_DOUBLE_EQ(db.dimscale(), 2.0);

  // written and read back, the text is the same (the unknown entity and header variable too)
  std::string once, twice;
  ASSERT_EQ(cad::writeDxfText(&db, once), Acad::eOk);
  EXPECT_NE(once.find("$CUSTOMVAR"), std::string::npos);
  EXPECT_NE(once.find("ACMPARTREF"), std::string::npos);
  EXPECT_NE(once.find("Caf\xe9 "), std::string::npos);  // the drawing's code page holds the character
  EXPECT_NE(once.find("AC1015"), std::string::npos);
  AcDbDatabase back(false, true);
  std::vector<cad::AuditEntry> audit;
  ASSERT_EQ(cad::readDxfText(&back, once, &audit), Acad::eOk);
  EXPECT_TRUE(audit.empty()) << audit.front().code << " " << audit.front().message;
  ASSERT_EQ(cad::writeDxfText(&back, twice), Acad::eOk);
  EXPECT_EQ(once, twice);
}

TEST(DxfTest, HeaderVariablesAndTablesSurviveSaveAndOpen) {
  AcDbDatabase db(true);
  db.setDimscale(0.5);
  db.setDimlfac(-1.0);
  EXPECT_EQ(db.setDimblk("_DOT"), Acad::eOk);
  EXPECT_EQ(db.setDimblk("NOSUCHBLOCK"), Acad::eInvalidInput);
  db.setLimmax(AcGePoint2d(420, 297));
  db.setHeaderVar("USERI2", cad::HeaderValue::shortValue(17));
  db.setHeaderVar("USERR1", cad::HeaderValue::realValue(0.25));
  EXPECT_EQ(db.setHeaderVar("USERI2", cad::HeaderValue::text("x")), Acad::eInvalidInput);
  EXPECT_EQ(db.setHeaderVar("USERI2", cad::HeaderValue::shortValue(40000)), Acad::eInvalidInput);
  EXPECT_EQ(db.setHeaderVar("NOSUCHVAR", cad::HeaderValue::shortValue(1)), Acad::eKeyNotFound);
  AcDbDimStyleTable* dt = nullptr;
  db.getDimStyleTable(dt, AcDb::kForWrite);
  auto* style = new AcDbDimStyleTableRecord;
  style->setName("ZELKO_ISO");
  style->setDimscale(0.0);
  style->setDimlfac(-1.0);
  style->setDimtxt(3.5);
  AcDbObjectId styleId;
  dt->add(styleId, style);
  EXPECT_EQ(style->setDimblk1("_OPEN"), Acad::eOk);  // a built-in arrow: its block is made
  EXPECT_EQ(style->setDimblk2("NOSUCHBLOCK"), Acad::eKeyNotFound);
  style->close();
  dt->close();
  ASSERT_EQ(db.setDimstyle(styleId), Acad::eOk);
  db.setDimpost("R<>");  // after: making a style current copies its values
  std::string text;
  ASSERT_EQ(cad::writeDxfText(&db, text), Acad::eOk);
  AcDbDatabase back(false, true);
  ASSERT_EQ(cad::readDxfText(&back, text), Acad::eOk);
  EXPECT_DOUBLE_EQ(back.dimtxt(), 3.5);  // the current style's values became the drawing's
  EXPECT_DOUBLE_EQ(back.dimscale(), 0.0);
  EXPECT_DOUBLE_EQ(back.dimlfac(), -1.0);
  EXPECT_STREQ(back.dimpost(), "R<>");
  EXPECT_EQ(back.limmax(), AcGePoint2d(420, 297));
  cad::HeaderValue v;
  back.getHeaderVar("$USERI2", v);
  EXPECT_EQ(v.i, 17);
  back.getHeaderVar("userr1", v);
  EXPECT_DOUBLE_EQ(v.r, 0.25);
  AcDbDimStyleTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, back.dimstyle(), AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(rec->name(), "ZELKO_ISO");
  EXPECT_DOUBLE_EQ(rec->dimtxt(), 3.5);
  AcDbBlockTableRecord* arrow = nullptr;
  ASSERT_EQ(acdbOpenObject(arrow, rec->dimblk1(), AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(arrow->name(), "_OPEN");
  arrow->close();
  rec->close();
}

TEST(DxfTest, DrawingFilesUnderWindowsPaths) {
  win::test::TempRoot root;
  AcDbDatabase db(true);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
  auto* c = new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 3);
  ms->appendAcDbEntity(c);
  c->close();
  ms->close();
  ASSERT_TRUE(win::makeDirectories("C:\\Parts\\BLK"));
  ASSERT_EQ(db.saveAs("C:\\Parts\\BLK\\flange.dwg"), Acad::eOk);
  std::string onDisk = root.read("drive_c/Parts/BLK/flange.dwg");
  EXPECT_EQ(onDisk.rfind("  0\nSECTION", 0), 0u);
  AcDbDatabase side(false, true);
  ASSERT_EQ(side.readDwgFile("c:\\parts\\blk\\FLANGE.DWG", 0x20), Acad::eOk);  // found without case
  EXPECT_EQ(entitiesOf(&side, side.modelSpaceId()).size(), 1u);
  AcDbDatabase missing(false, true);
  EXPECT_EQ(missing.readDwgFile("C:\\Parts\\BLK\\nothing.dwg"), Acad::eFileAccessErr);
  ASSERT_TRUE(root.write("drive_c/Parts/notes.txt", "this is\nnot a drawing\nat all\n"));
  AcDbDatabase notDrawing(false, true);
  EXPECT_NE(notDrawing.readDwgFile("C:\\Parts\\notes.txt"), Acad::eOk);
  // a database that is not empty does not read a file over itself
  EXPECT_EQ(db.readDwgFile("C:\\Parts\\BLK\\flange.dwg"), Acad::eInvalidInput);
}

// A file read from disk hands its text back as it is read (past the first megabytes): what it
// opens to is what the same text opens to in memory.
TEST(DxfTest, LargeFileReadFromDiskAsFromText) {
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (int k = 0; text.size() < (size_t{9} << 20); ++k) {
    std::string n = std::to_string(k);
    text += "0\nLINE\n5\n" + std::to_string(1000 + k) + "\n8\nL" + std::to_string(k % 7) + "\n10\n" + n +
            ".25\n20\n0.5\n30\n0\n11\n" + n + ".75\n21\n" + n + "\n31\n0\n";
  }
  text += "0\nENDSEC\n0\nEOF\n";
  TempDir tmp;
  std::string path = tmp.file("large.dxf");
  std::ofstream(path, std::ios::binary) << text;
  AcDbDatabase fromDisk(false, true), fromText(false, true);
  ASSERT_EQ(fromDisk.readDwgFile(path.c_str()), Acad::eOk);
  ASSERT_EQ(cad::readDxfText(&fromText, text), Acad::eOk);
  std::string a, b;
  ASSERT_EQ(cad::writeDxfText(&fromDisk, a), Acad::eOk);
  ASSERT_EQ(cad::writeDxfText(&fromText, b), Acad::eOk);
  EXPECT_GT(entitiesOf(&fromDisk, fromDisk.modelSpaceId()).size(), 100000u);
  EXPECT_TRUE(a == b);

  // saved to a file (its pieces written behind the writer): the text saved in memory
  const std::string saved = tmp.file("saved.dxf");
  ASSERT_EQ(cad::writeDxfFile(&fromText, saved), Acad::eOk);
  std::ifstream in(saved, std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == b);
  // a write that fails half way (the file size allowed) fails the save with the system's reason,
  // and neither the file nor a temporary is left
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string refused = tmp.file("refused.dxf");
  auto saveRefused = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{size_t{2} << 20, size_t{2} << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    errno = 0;
    const bool failed = cad::writeDxfFile(&fromText, refused) == Acad::eFileAccessErr && errno == EFBIG;
    const bool left = std::distance(std::filesystem::directory_iterator(tmp.path), {}) != 2;
    std::_Exit(failed && !left ? 0 : 1);
  };
  EXPECT_EXIT(saveRefused(), ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(std::filesystem::exists(refused));
}

// Saving a drawing costs little beside its text, whatever it holds: the extents written of 4 000
// splines (of control points and of fit points) keep nothing of their curves behind (each kept a
// flattening of 37 kB, a 4 MB file of splines took 750 MB to save).
TEST_F(DbTest, SavingSplinesHoldsLittleBesideTheirText) {
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  for (int k = 0; k < 2000; ++k) {
    const double x = 20.0 * (k % 100), y = 20.0 * (k / 100);
    std::vector<AcGePoint3d> points;
    for (int i = 0; i < 6; ++i) points.emplace_back(x + 2.5 * i, y + 4.0 * (i % 2), 0);
    for (AcDbEntity* e : {static_cast<AcDbEntity*>(new AcDbSpline(3, points, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3})),
                          static_cast<AcDbEntity*>(new AcDbSpline(points, AcGeVector3d(), AcGeVector3d()))}) {
      ASSERT_EQ(space->appendAcDbEntity(e), Acad::eOk);
      e->close();
    }
  }
  space->close();
  TempDir tmp;
  const std::string path = tmp.file("splines.dxf");
  const size_t before = testsupport::heldBytes();
  ASSERT_EQ(cad::writeDxfFile(db, path), Acad::eOk);
  const size_t after = testsupport::heldBytes();
  const auto file = static_cast<size_t>(std::filesystem::file_size(path));
  EXPECT_LT(after > before ? after - before : 0, file / 4) << "a file of " << file << " bytes";
}

namespace {

// The process's address space now (its VmSize), in bytes.
size_t addressSpace() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmSize:", 0) == 0) return static_cast<size_t>(std::atol(line.c_str() + 7)) << 10;
  return 0;
}

}  // namespace

// Memory running out while a large drawing is read or saved refuses the open or the save for that
// reason, and the old file stays as it was. The open runs out at a range of limits of the address
// space (in the reader, in the threads beside it, before any of it); the save with the memory left
// all but used up, after which a save with memory succeeds (the session goes on).
TEST(DxfTest, MemoryRunningOutRefusesTheOpenOrTheSave) {
  if (testsupport::kAddressSanitized) GTEST_SKIP() << "the sanitizer's allocator ends the program when memory runs out";
  TempDir tmp;
  const std::string path = tmp.file("large.dxf"), saved = tmp.file("saved.dxf");
  {
    std::ofstream out(path, std::ios::binary);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (size_t k = 0, written = 0; written < (size_t{9} << 20); ++k) {
      const std::string n = std::to_string(k), record = "0\nLINE\n8\nL" + std::to_string(k % 7) + "\n10\n" + n +
                                                         ".25\n20\n0.5\n11\n" + n + ".75\n21\n" + n + "\n";
      out << record;
      written += record.size();
    }
    out << "0\nENDSEC\n0\nEOF\n";
  }
  rlimit unlimited{};
  getrlimit(RLIMIT_AS, &unlimited);
  const auto limit = [&](size_t extra) {
    const rlimit held{addressSpace() + extra, unlimited.rlim_max};
    setrlimit(RLIMIT_AS, &held);
  };
  // Each in a process of its own (which runs the test anew in a folder of its own, removed at its
  // end): 0 read and saved, 1 the read refused for memory, 2 the save refused for memory with the
  // old file kept and nothing else left, then saved once memory was given back; 3 anything else.
  const auto exitWith = [&](int code) {
    setrlimit(RLIMIT_AS, &unlimited);  // the removal takes memory too
    std::error_code unremoved;
    std::filesystem::remove_all(tmp.path, unremoved);
    std::_Exit(code);
  };
  const auto open = [&](size_t extraMb) {
    limit(extraMb << 20);
    AcDbDatabase db(false, true);
    if (db.readDwgFile(path.c_str()) == Acad::eOk) exitWith(db.saveAs(saved.c_str()) == Acad::eOk ? 0 : 3);
    for (const auto& e : db.auditLog())
      if (e.code == 111 && e.message == "there is not enough memory to read it") exitWith(1);
    exitWith(3);
  };
  const auto save = [&](size_t roomKb) {
    win::writeFileAtomic(saved, "old");
    AcDbDatabase db(false, true);
    if (db.readDwgFile(path.c_str()) != Acad::eOk) exitWith(3);
    std::vector<std::unique_ptr<char[]>> taken;  // the memory the process still has, all but roomKb
    taken.reserve(size_t{1} << 20);
    limit(0);
    try {
      while (taken.size() < taken.capacity()) taken.emplace_back(new char[4096]);
    } catch (const std::bad_alloc&) {
    }
    taken.resize(taken.size() - std::min(taken.size(), roomKb / 4));
    errno = 0;
    if (db.saveAs(saved.c_str()) == Acad::eOk) exitWith(0);
    const bool noMemory = errno == ENOMEM;
    taken.clear();
    const bool kept = win::readFile(saved) == std::optional<std::string>("old") &&
                      std::distance(std::filesystem::directory_iterator(tmp.path), {}) == 2;
    exitWith(noMemory && kept && db.saveAs(saved.c_str()) == Acad::eOk ? 2 : 3);
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* name;
    std::function<void(size_t)> attempt;
    std::vector<size_t> sizes;
    int refused;
  } roads[] = {
      /* 1 */ {"the open, MB beyond the address space", open, {0, 2, 6, 12, 20, 32, 64, 1024}, 1},
      /* 2 */ {"the save, kB of memory left", save, {0, 64, 1024, 1 << 20}, 2},
  };
  for (const auto& road : roads) {
    std::set<int> codes;
    for (const size_t size : road.sizes) {
      SCOPED_TRACE(std::string(road.name) + ": " + std::to_string(size));
      int code = -1;
      EXPECT_EXIT(road.attempt(size),
                  [&](int status) {
                    code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                    return WIFEXITED(status);
                  },
                  "");
      EXPECT_TRUE(code == 0 || code == road.refused) << "the child's code " << code;
      codes.insert(code);
    }
    EXPECT_TRUE(codes.count(0) && codes.count(road.refused)) << road.name << ": no refusal, or no success";
  }
}

// A file of two OBJECTS sections, each beginning with a dictionary: the first section's is the
// drawing's root, and the second's (owned by it) does not take its place; a save keeps the root,
// and a drawing saved twice does not drift.
TEST(DxfTest, TheFirstObjectsSectionsDictionaryStaysTheRoot) {
  const std::string text =
      "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n0\nENDSEC\n"
      "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nD\n330\nC\n0\nENDSEC\n0\nEOF\n";
  AcDbDatabase db(false, true);
  ASSERT_EQ(cad::readDxfText(&db, text), Acad::eOk);
  std::string once, twice;
  ASSERT_EQ(cad::writeDxfText(&db, once), Acad::eOk);
  EXPECT_NE(once.find("DICTIONARY\n  5\nC\n330\n0\n"), std::string::npos) << "the root is not saved";
  AcDbDatabase back(false, true);
  ASSERT_EQ(cad::readDxfText(&back, once), Acad::eOk);
  ASSERT_EQ(cad::writeDxfText(&back, twice), Acad::eOk);
  EXPECT_TRUE(twice == once) << "a drawing saved twice drifted";
}

// The quick path for short decimals must write what std::to_chars writes: the same digits and
// the same choice between fixed and scientific notation (ties go to fixed).
TEST(DxfTest, ShortestRealWritesWhatToCharsWrites) {
  auto same = [](double v) {
    char mine[64], theirs[64];
    std::string a(mine, cad::shortestReal(mine, v));
    std::string b(theirs, std::to_chars(theirs, theirs + sizeof theirs, v).ptr);
    EXPECT_EQ(a, b) << "value " << b;
  };
  for (double v : {1.0, -1.0, 10.0, 100.0, 1e4, 1e5, 1e6, 12500.0, 120000.0, 999999999.0, 1e9, 0.5, 0.1, 0.001,
                   0.0001, 0.00012, 1e-6, 1.5e-6, 9.75, -3.5, 0.4142, 123456.789012, 0.3, 2.0 / 3.0, 1e-7,
                   4503599627370497.0, 0.1 + 0.2, 1.25e8, 33.333333, 1e15, 5e-324})
    same(v);
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    int decimals = static_cast<int>(rng() % 8);
    double v = static_cast<double>(static_cast<int64_t>(rng() % 2000000000) - 1000000000) / std::pow(10.0, decimals);
    same(v);
    same(v * 1e-3);
    double bits;
    uint64_t raw = rng();
    std::memcpy(&bits, &raw, sizeof bits);
    if (std::isfinite(bits)) same(bits);
  }
}

// Numbers read by the quick path for short decimals must be the values the general parser finds
// (correctly rounded), signs, leading zeros and missing integer parts included.
TEST(DxfTest, ShortDecimalsReadAsTheGeneralParserReadsThem) {
  std::mt19937_64 rng(11);
  // (all within a drawing's reach, 1e10)
  std::vector<std::string> texts = {"0.1", "-0.0", ".5", "5.", "007.250", "9999999999.12345", "0.000000000000001",
                                    "-999999.999999999", "1234567890.12345", "3.14159265358979"};
  for (int i = 0; i < 3000; ++i) {
    std::string t = std::to_string(rng() % 100000000000ull);
    size_t point = rng() % std::min<size_t>(t.size() + 1, 11);
    t.insert(point, ".");
    if (rng() % 2) t.insert(0, "-");
    texts.push_back(t);
  }
  std::string dxf = "  0\nSECTION\n  2\nENTITIES\n";
  for (const auto& t : texts) dxf += "  0\nPOINT\n  8\n0\n 10\n" + t + "\n 20\n0.0\n 30\n0.0\n";
  dxf += "  0\nENDSEC\n  0\nEOF\n";
  AcDbDatabase db(false, true);
  ASSERT_EQ(cad::readDxfText(&db, dxf), Acad::eOk);
  auto ids = entitiesOf(&db, db.modelSpaceId());
  ASSERT_EQ(ids.size(), texts.size());
  for (size_t k = 0; k < ids.size(); ++k) {
    AcDbPoint* p = nullptr;
    ASSERT_EQ(acdbOpenObject(p, ids[k], AcDb::kForRead), Acad::eOk);
    std::string_view t = texts[k];
    double expected = 0;
    bool negative = !t.empty() && t[0] == '-';
    std::from_chars(t.data() + negative, t.data() + t.size(), expected);
    if (negative) expected = -expected;
    EXPECT_EQ(p->position().x, expected) << t;
    EXPECT_EQ(std::signbit(p->position().x), negative) << t;
    p->close();
  }
}

// Model and paper space come first in the block table whatever the file's order; the other
// blocks keep theirs.
TEST(DxfTest, LayoutBlocksComeFirstOtherBlocksKeepTheirOrder) {
  std::string dxf = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n";
  int handle = 0xA1;
  for (const char* name : {"FIRST", "*Paper_Space", "SECOND", "*Model_Space", "THIRD"}) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", handle++);
    dxf += std::string("  0\nBLOCK_RECORD\n  5\n") + hex +
           "\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n" + name + "\n";
  }
  dxf += "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
  AcDbDatabase db(false, true);
  ASSERT_EQ(cad::readDxfText(&db, dxf), Acad::eOk);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbSymbolTableIterator* it = nullptr;
  table->newIterator(it);
  std::vector<std::string> names;
  for (; !it->done(); it->step()) {
    AcDbSymbolTableRecord* rec = nullptr;
    ASSERT_EQ(it->getRecord(rec, AcDb::kForRead), Acad::eOk);
    names.emplace_back(rec->name());
    rec->close();
  }
  delete it;
  table->close();
  EXPECT_EQ(names, (std::vector<std::string>{"*Model_Space", "*Paper_Space", "FIRST", "SECOND", "THIRD"}));
}

// A true colour (group 420), which a file of AC1015 cannot hold, is read as the nearest indexed
// colour (in place of an indexed colour the file gives beside it) and noted for the save's
// message; the file written then holds the indexed colour only.
// A real where the header has an integer variable (a lone coordinate group, as a fuzzed file held
// it): its whole part, held at the nearest value a 16-bit variable holds; a number that is no
// finite real refuses the file. Clean under the sanitizers (no conversion out of range).
TEST(DxfTest, RealsReadAsIntegersAreHeldWithinTheirRange) {
  const struct {
    const char* value;  // group 20 of $SHADEDIF
    int read;           // $SHADEDIF after reading
    bool refused;
  } rows[] = {
      /* 1 */ {"1e20", 32767, false},
      /* 2 */ {"-1e20", -32768, false},
      /* 3 */ {"2.5", 2, false},
      /* 4 */ {"-2.5", -2, false},
      /* 5 */ {"32767.9", 32767, false},             // the largest 16-bit value
      /* 6 */ {"32768", 32767, false},
      /* 7 */ {"-32768.5", -32768, false},
      /* 8 */ {"-32769", -32768, false},
      /* 9 */ {"2147483648", 32767, false},          // beyond a 32-bit int
      /*10 */ {"-2147483649", -32768, false},
      /*11 */ {"9223372036854775807", 32767, false},  // a 64-bit long's limits (2^63 as a real)
      /*12 */ {"-9223372036854775808", -32768, false},
      /*13 */ {"1e308", 32767, false},
      /*14 */ {"nan", 0, true},
      /*15 */ {"inf", 0, true},
      /*16 */ {"-inf", 0, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    const std::string dxf = std::string("  0\nSECTION\n  2\nHEADER\n  9\n$SHADEDIF\n 20\n") + row.value +
                            "\n  0\nENDSEC\n  0\nEOF\n";
    AcDbDatabase db(false, true);
    std::vector<cad::AuditEntry> audit;
    const Acad::ErrorStatus es = cad::readDxfText(&db, dxf, &audit);
    if (row.refused) {
      EXPECT_EQ(es, Acad::eDxfReadAborted);
      ASSERT_FALSE(audit.empty());
      EXPECT_EQ(audit.back().message, std::string("line 7: group 20 value \"") + row.value + "\" is not a number");
      continue;
    }
    ASSERT_EQ(es, Acad::eOk);
    cad::HeaderValue v;
    ASSERT_TRUE(db.getHeaderVar("SHADEDIF", v));
    EXPECT_EQ(v.i, row.read);
    std::string text;
    ASSERT_EQ(cad::writeDxfText(&db, text), Acad::eOk);
    EXPECT_NE(text.find("$SHADEDIF\n 70\n" + std::to_string(row.read) + "\n"), std::string::npos);
  }
}

TEST(DxfTest, TrueColoursAreReadAsTheNearestIndexedColour) {
  const struct {
    const char* groups;  // the LINE's colour groups
    int index;           // its colour after reading
    bool noted;          // a note 114
  } rows[] = {
      /* 1 */ {"420\n16744448\n", 30, true},           // #FF8000: orange 30 (#FF7F00)
      /* 2 */ {" 62\n1\n420\n255\n", 5, true},         // #0000FF beside red: blue
      /* 3 */ {"420\n0\n", 7, true},                   // black: 7, black on a light background
      /* 4 */ {"420\n16777215\n", 7, true},            // white
      /* 5 */ {"420\n8421504\n 62\n3\n", 8, true},     // #808080 before an indexed colour
      /* 6 */ {" 62\n3\n", 3, false},                  // an indexed colour alone
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.groups);
    const std::string dxf = std::string("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n") +
                            row.groups + "100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n  0\nENDSEC\n  0\nEOF\n";
    AcDbDatabase db(false, true);
    std::vector<cad::AuditEntry> audit;
    ASSERT_EQ(cad::readDxfText(&db, dxf, &audit), Acad::eOk);
    auto ids = entitiesOf(&db, db.modelSpaceId());
    ASSERT_EQ(ids.size(), 1u);
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(line->colorIndex(), row.index);
    line->close();
    const auto notes = std::count_if(audit.begin(), audit.end(), [](const cad::AuditEntry& e) { return e.code == 114; });
    EXPECT_EQ(notes, row.noted ? 1 : 0);
    if (row.noted) {
      auto note = std::find_if(audit.begin(), audit.end(), [](const cad::AuditEntry& e) { return e.code == 114; });
      EXPECT_EQ(note->handle, "2A");
      EXPECT_NE(note->message.find("line 5: true colour #"), std::string::npos) << note->message;
    }
    std::string text;
    ASSERT_EQ(cad::writeDxfText(&db, text), Acad::eOk);
    EXPECT_EQ(text.find("\n420\n"), std::string::npos);
    EXPECT_NE(text.find("\n 62\n" + std::to_string(row.index) + "\n"), std::string::npos);
  }
}

// A file an earlier writer left a dictionary's records in, whose dictionary it no longer holds:
// the records are dropped with a note, so that the next save does not keep them for good.
TEST(DxfTest, RecordsWhoseOwnerTheFileDoesNotHoldAreDropped) {
  const std::string text =
      "  0\nSECTION\n  2\nOBJECTS\n"
      "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  3\nKEPT\n350\n40\n"
      "  0\nXRECORD\n  5\n40\n330\nC\n100\nAcDbXrecord\n  1\nkept\n"
      "  0\nXRECORD\n  5\n31\n330\n30\n100\nAcDbXrecord\n  1\nleft behind\n"
      "  0\nENDSEC\n  0\nEOF\n";
  AcDbDatabase db(false, true);
  std::vector<cad::AuditEntry> audit;
  ASSERT_EQ(cad::readDxfText(&db, text, &audit), Acad::eOk);
  std::vector<std::string> dropped;
  for (const auto& e : audit)
    if (e.code == 118) dropped.push_back(e.handle);
  EXPECT_EQ(dropped, std::vector<std::string>{"31"});
  std::string saved;
  ASSERT_EQ(cad::writeDxfText(&db, saved), Acad::eOk);
  EXPECT_EQ(saved.find("left behind"), std::string::npos);
  EXPECT_NE(saved.find("kept"), std::string::npos);
}

// A newer MTEXT's embedded object (its columns) repeats the text's group codes after group 101:
// the text keeps its own place, size and direction, and the reader notes what it left out.
TEST(DxfTest, AnEmbeddedObjectLeavesTheTextsOwnValues) {
  const std::string text =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nMTEXT\n  5\n2F\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n0.0\n 20\n120.0\n 30\n0.0\n"
      " 40\n2.5\n 41\n20.0\n 46\n50.0\n 71\n1\n  1\na\\Pb\n"
      "101\nEmbedded Object\n 70\n1\n 10\n1.0\n 20\n0.0\n 30\n0.0\n 11\n0.0\n 21\n120.0\n 31\n0.0\n"
      " 40\n20.0\n 41\n50.0\n 42\n41.0\n 43\n50.0\n 71\n1\n 72\n2\n 44\n20.0\n 45\n1.0\n 73\n0\n 74\n0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  AcDbDatabase db(false, true);
  std::vector<cad::AuditEntry> audit;
  ASSERT_EQ(cad::readDxfText(&db, text, &audit), Acad::eOk);
  EXPECT_TRUE(std::any_of(audit.begin(), audit.end(), [](const cad::AuditEntry& e) { return e.code == 119 && e.handle == "2F"; }));
  auto ms = entitiesOf(&db, db.modelSpaceId());
  ASSERT_EQ(ms.size(), 1u);
  AcDbMText* m = nullptr;
  ASSERT_EQ(acdbOpenObject(m, ms[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(m->location(), AcGePoint3d(0, 120, 0));
  EXPECT_DOUBLE_EQ(m->textHeight(), 2.5);
  EXPECT_DOUBLE_EQ(m->width(), 20.0);
  EXPECT_EQ(m->direction(), AcGeVector3d(1, 0, 0));
  m->close();
}

// A UTF-8 byte order mark before the first line is skipped, from a text and from a file: the
// drawing opens, and a fault is still named by the line it is on.
TEST(DxfTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string line = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n5\n0\nENDSEC\n0\nEOF\n";
  TempDir tmp;
  const std::string path = tmp.file("marked.dxf");
  std::ofstream(path, std::ios::binary) << mark << line;
  AcDbDatabase fromDisk(false, true), fromText(false, true);
  ASSERT_EQ(fromDisk.readDwgFile(path.c_str()), Acad::eOk);
  ASSERT_EQ(cad::readDxfText(&fromText, mark + line), Acad::eOk);
  EXPECT_EQ(entitiesOf(&fromDisk, fromDisk.modelSpaceId()).size(), 1u);
  EXPECT_EQ(entitiesOf(&fromText, fromText.modelSpaceId()).size(), 1u);

  AcDbDatabase broken(false, true);
  std::vector<cad::AuditEntry> audit;
  EXPECT_EQ(cad::readDxfText(&broken, mark + "0\nSECTION\nx2\nENTITIES\n0\nENDSEC\n0\nEOF\n", &audit),
            Acad::eDxfReadAborted);
  ASSERT_FALSE(audit.empty());
  EXPECT_EQ(audit.back().message.find("line 3: \"x2\" is not a group code"), 0u) << audit.back().message;
}

// Group-code lines of every shape writers use, and shapes that are no group code: each reads as
// its number with the value after it, or fails naming the line (three columns, the common shape,
// are read apart from the others; a wrong turn there would take "1 0" for 10).
TEST(DxfTest, GroupCodeLinesOfEveryShapeReadAsTheirNumber) {
  struct Row {
    const char* text;
    int code;            // of the first tag
    const char* value;
    const char* error;   // "" when the text reads
  };
  const Row rows[] = {
      //  text                       code   value  error
      {"  8\nA\n",                    8,    "A",   ""},
      {" 10\n1.5\n",                  10,   "1.5", ""},
      {"330\n1F\n",                   330,  "1F",  ""},
      {"1001\nAPP\n",                 1001, "APP", ""},
      {"0\nLINE\n",                   0,    "LINE", ""},
      {"010\nX\n",                    10,   "X",   ""},
      {" 08\nX\n",                    8,    "X",   ""},
      {" -5\nX\n",                    -5,   "X",   ""},
      {"-12\nX\n",                    -12,  "X",   ""},
      {" 8 \nX\n",                    8,    "X",   ""},
      {"8\t\nX\n",                    8,    "X",   ""},
      {"  8\r\nX\r\n",                8,    "X",   ""},
      {"  8\n\n",                     8,    "",    ""},
      {"1 0\nX\n",                    0,    "",    "line 1: \"1 0\" is not a group code"},
      {"9 9\nX\n",                    0,    "",    "line 1: \"9 9\" is not a group code"},
      {" 1a\nX\n",                    0,    "",    "line 1: \" 1a\" is not a group code"},
      {"  a\nX\n",                    0,    "",    "line 1: \"  a\" is not a group code"},
      {"  8\n",                        0,    "",    "line 1: the file ends after group code 8"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    // the tag, then a second one after it: both read, the line count kept
    const std::string text = std::string(r.text) + (*r.error ? "" : "  0\nEOF\n");
    cad::TagReader t(text);
    if (*r.error) {
      EXPECT_TRUE(t.atEnd());
      EXPECT_EQ(t.error(), r.error);
      continue;
    }
    ASSERT_FALSE(t.atEnd()) << t.error();
    EXPECT_EQ(t.cur().code, r.code);
    EXPECT_EQ(t.cur().value, r.value);
    EXPECT_EQ(t.cur().line, 1u);
    t.advance();
    ASSERT_FALSE(t.atEnd()) << t.error();
    EXPECT_TRUE(t.at("EOF"));
    EXPECT_EQ(t.cur().line, 3u);
    t.advance();
    EXPECT_TRUE(t.atEnd());
    EXPECT_EQ(t.error(), "");
  }
}

// A large text's tags read by a thread ahead of the reader: the same tags, lines, end and error
// as read in place, across the reader's chunks, and a reader that stops early ends the thread.
TEST(DxfTest, TagsReadAheadAreTheTagsReadInPlace) {
  std::string body;
  for (int k = 0; k < 30000; ++k)  // past a few of the thread's chunks of tags
    body += "  0\nLINE\n  8\nL" + std::to_string(k % 7) + "\n 10\n" + std::to_string(k) + ".5\n";
  struct Row {
    const char* what;
    std::string text;
    const char* error;
  };
  const Row rows[] = {
      {"whole", body + "  0\nEOF\n", ""},
      {"CR LF and a byte order mark", "\xEF\xBB\xBF  0\r\nSECTION\r\n" + body, ""},
      {"a bad group code far in", body + "9 9\nX\n" + body, "line 180001: \"9 9\" is not a group code"},
      {"ends after a group code", body + "  8\n", "line 180001: the file ends after group code 8"},
      {"a blank line at the end", body + "\n", ""},
      {"a number that does not read", body + " 10\n1,5\n 40\nnan\n  0\nEOF\n", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    cad::TagReader here(r.text);
    cad::TagReader ahead(r.text, true);
    std::vector<cad::RawTag> hereTags, aheadTags;
    size_t tags = 0;
    for (; !here.atEnd() && !ahead.atEnd(); here.advance(), ahead.advance(), ++tags) {
      hereTags.push_back(here.cur());
      aheadTags.push_back(ahead.cur());
      ASSERT_EQ(ahead.cur().code, here.cur().code) << "tag " << tags;
      ASSERT_EQ(ahead.cur().value, here.cur().value) << "tag " << tags;
      ASSERT_EQ(ahead.cur().line, here.cur().line) << "tag " << tags;
      ASSERT_EQ(ahead.line(), here.line()) << "tag " << tags;
    }
    EXPECT_TRUE(here.atEnd());
    EXPECT_TRUE(ahead.atEnd()) << "tag " << tags;
    EXPECT_GE(tags, 90000u);
    EXPECT_EQ(ahead.line(), here.line());
    EXPECT_EQ(here.error(), r.error);
    EXPECT_EQ(ahead.error(), r.error);
    // their values: the numbers the thread read are the numbers read in place
    const cad::CodePage cp;
    std::string hereBad, aheadBad;
    const cad::ItemList hereItems = cad::itemsFromTags(hereTags, 0, hereTags.size(), nullptr, cp, &hereBad);
    const cad::ItemList aheadItems = cad::itemsFromTags(aheadTags, 0, aheadTags.size(), nullptr, cp, &aheadBad);
    EXPECT_TRUE(aheadItems == hereItems);
    EXPECT_EQ(aheadBad, hereBad);
    EXPECT_EQ(hereBad.empty(), std::string(r.what) != "a number that does not read") << hereBad;
    // taken a record at a time (runs of a chunk, records across chunks): the same records
    cad::TagReader hereRecords(r.text), aheadRecords(r.text, true);
    std::vector<cad::RawTag> hereRecord, aheadRecord;
    for (size_t records = 0; !hereRecords.atEnd() || !aheadRecords.atEnd(); ++records) {
      hereRecord.clear();
      aheadRecord.clear();
      hereRecords.takeRecord(hereRecord);
      aheadRecords.takeRecord(aheadRecord);
      ASSERT_EQ(aheadRecord.size(), hereRecord.size()) << "record " << records;
      for (size_t k = 0; k < hereRecord.size(); ++k)
        ASSERT_TRUE(aheadRecord[k].line == hereRecord[k].line && aheadRecord[k].value == hereRecord[k].value)
            << "record " << records << ", tag " << k;
      ASSERT_EQ(aheadRecords.atEnd(), hereRecords.atEnd()) << "record " << records;
    }
    EXPECT_EQ(aheadRecords.error(), r.error);
  }
  // the reader's own refusal ends it; the thread stops with the reader
  cad::TagReader ahead(rows[0].text, true);
  for (int k = 0; k < 10; ++k) ahead.advance();
  ahead.fail("cancelled");
  ahead.advance();
  EXPECT_TRUE(ahead.atEnd());
  EXPECT_EQ(ahead.error(), "cancelled");
}

// Linetypes that objects name and the file lacks are made while the audit walks the objects read
// (which grows the list it walks): the file the fuzz run found, and a drawing whose every line
// names a linetype of its own. Each object keeps the linetype it names.
TEST(DxfTest, LinetypesMadeByTheAuditLeaveItsWalkWhole) {
  std::ifstream in(sourceDir() + "/fuzz/corpus/dxf_fuzz/audit-reuses-freed-ids.dxf", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream found;
  found << in.rdbuf();
  std::string many = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < 200; ++i)
    many += "  0\nLINE\n  8\n0\n  6\nDASH" + std::to_string(i) + "\n 10\n0\n 20\n" + std::to_string(i) +
            "\n 11\n10\n 21\n" + std::to_string(i) + "\n";
  many += "  0\nENDSEC\n  0\nEOF\n";
  for (const std::string& text : {found.str(), many}) {
    AcDbDatabase db(false, true);
    std::vector<cad::AuditEntry> audit;
    ASSERT_EQ(cad::readDxfText(&db, text, &audit), Acad::eOk);
    size_t made = 0, named = 0;
    for (const auto& e : audit) made += e.code == 117;
    for (AcDbObjectId id : entitiesOf(&db, db.modelSpaceId())) {
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
      AcDbLinetypeTableRecord* lt = nullptr;
      if (acdbOpenObject(lt, e->linetypeId(), AcDb::kForRead) == Acad::eOk) {
        const std::string name = lt->name();
        if (name.rfind("DASH", 0) == 0 || name == "0") ++named;
        lt->close();
      }
      e->close();
    }
    EXPECT_GE(made, 1u);
    EXPECT_EQ(named, made);
  }
}
