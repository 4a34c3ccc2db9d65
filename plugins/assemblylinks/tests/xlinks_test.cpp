// The link store in a drawing: its record read back from a saved drawing (the current version,
// an old version naming parts by handle, a damaged count, a newer version kept as a proxy, a
// full store), the graph rules of appending, root parts, and where the stores live.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cad/curves.h"
#include "cad/dictionaries.h"
#include "cad/dxf.h"
#include "cad/tables.h"
#include "linkstore.h"
#include "testsupport/drawing.h"

namespace {

// Writes whatever record the test gives it; saved under its own class and DXF name, which the
// test then renames to XLinks in the drawing text.
class RecordWriter : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(RecordWriter);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(f);
    if (es == Acad::eOk && body) body(f);
    return f->filerStatus();
  }
  static std::function<void(AcDbDwgFiler*)> body;
};
std::function<void(AcDbDwgFiler*)> RecordWriter::body;
ACRX_DXF_DEFINE_MEMBERS(RecordWriter, AcDbObject, AcDb::kDHL_1800, 0, 0, TESTLINKS, TESTAPP)

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The record of the object with this handle in a drawing text: from its handle to its last group.
std::string recordOf(const std::string& text, const std::string& handle) {
  const size_t at = text.find("\n  5\n" + handle + "\n");
  if (at == std::string::npos) return "";
  return text.substr(at, text.find("\n  0\n", at) - at);
}

class LinkStore : public testsupport::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    registerXLinksClass();
    RecordWriter::rxInit();
  }
  void TearDown() override {
    delete other;
    RecordWriter::body = nullptr;
    deleteAcRxClass(RecordWriter::desc());
    unregisterXLinksClass();
    DrawingTest::TearDown();
  }

  AcDbObjectId part(double x, AcDbObjectId space = AcDbObjectId::kNull) {
    AcDbBlockTableRecord* owner = nullptr;
    EXPECT_EQ(acdbOpenObject(owner, space.isNull() ? db->modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x + 1, 0, 0));
    AcDbObjectId id;
    owner->appendAcDbEntity(id, line);
    line->close();
    owner->close();
    return id;
  }

  static XLink* link(AcDbObjectId source, AcDbObjectId target) {
    auto* l = new XLink;
    l->setSourceId(source);
    l->setTargetId(target);
    return l;
  }

  // Stores the link in model space; false (and the link deleted) when refused.
  bool store(XLink* l, AcDbDatabase* in = nullptr) {
    if (linkstore::storeLink(nullptr, l, in ? in : db, linkstore::kModelSpace)) return true;
    delete l;
    return false;
  }

  // A copy of the model-space links of a database (empty without a store).
  static std::vector<XLink> links(AcDbDatabase* in, int space = linkstore::kModelSpace) {
    std::vector<XLink> out;
    XLinks* x = nullptr;
    if (!linkstore::getLinksObject(nullptr, x, linkstore::kRead, in, space)) return out;
    for (int i = 0; i < x->count(); ++i) out.push_back(*x->at(i));
    x->close();
    return out;
  }

  // The drawing saved and opened again as `other`.
  std::string reopen(std::vector<cad::AuditEntry>* audit = nullptr, const std::string& rename = "") {
    std::string text;
    EXPECT_EQ(cad::writeDxfText(db, text), Acad::eOk);
    if (!rename.empty()) {
      replaceAll(text, "TESTLINKS", "XLINKS");
      replaceAll(text, "RecordWriter", "XLinks");
    }
    delete other;
    other = new AcDbDatabase(false);
    EXPECT_EQ(cad::readDxfText(other, text, audit), Acad::eOk);
    return text;
  }

  // A record of the writer under "ZELKO"/"XAVXLINKSMSPACE"; its handle.
  std::string plantRecord(std::function<void(AcDbDwgFiler*)> body) {
    RecordWriter::body = std::move(body);
    XLinks* x = nullptr;
    EXPECT_TRUE(linkstore::getLinksObject(nullptr, x, linkstore::kCreate, db, linkstore::kModelSpace));
    x->close();
    AcDbDictionary* nod = nullptr;
    db->getNamedObjectsDictionary(nod, AcDb::kForRead);
    AcDbDictionary* zelko = nullptr;
    AcDbObject* found = nullptr;
    nod->getAt("ZELKO", found, AcDb::kForWrite);
    nod->close();
    zelko = AcDbDictionary::cast(found);
    AcDbObjectId id;
    auto* writer = new RecordWriter;
    EXPECT_EQ(zelko->setAt("XAVXLINKSMSPACE", writer, id), Acad::eOk);
    writer->close();
    zelko->close();
    return id.handle().ascii();
  }

  AcDbDatabase* other = nullptr;
};

TEST_F(LinkStore, CurrentVersionReadsBackIdentical) {
  const AcDbObjectId a = part(0), b = part(10), c = part(20);
  XLink* first = link(a, b);
  first->setSourcePinNumber(7);
  first->setTargetPinNumber(-8.5);
  first->setOrientation(0);
  first->setExtrusion(-2.5);
  first->setHighOffset(-0.125);
  first->setLowOffset(-1e-9);
  first->setAngle(-3.0);
  first->setExplodeFactor(-12);
  const XLink expectedFirst = *first;
  ASSERT_TRUE(store(first));
  ASSERT_TRUE(store(link(b, c)));
  reopen();
  const std::vector<XLink> read = links(other);
  ASSERT_EQ(read.size(), 2u);
  // ids are compared by handle: the drawing read back has its own ids
  EXPECT_EQ(read[0].sourceId().handle().ascii(), std::string(a.handle().ascii()));
  EXPECT_EQ(read[0].targetId().handle().ascii(), std::string(b.handle().ascii()));
  XLink sameIds = expectedFirst;
  sameIds.setSourceId(read[0].sourceId());
  sameIds.setTargetId(read[0].targetId());
  EXPECT_TRUE(read[0] == sameIds);
  EXPECT_EQ(read[1].orientation(), 1);
  EXPECT_EQ(read[1].targetId().handle().ascii(), std::string(c.handle().ascii()));
}

TEST_F(LinkStore, VersionOneRecordNamesPartsByHandle) {
  const AcDbObjectId a = part(0), b = part(10);
  const AcDbHandle missing(0xFFFF);
  plantRecord([&](AcDbDwgFiler* f) {
    f->writeBoolean(true);  // version 1: no version number follows
    f->writeInt16(2);
    for (int i = 0; i < 2; ++i) {
      f->writeBoolean(true);
      f->writeAcDbHandle(a.handle());
      f->writeDouble(1 + i);
      f->writeBoolean(true);  // read and dropped
      f->writeAcDbHandle(i == 0 ? b.handle() : missing);
      f->writeDouble(2 + i);
      f->writeBoolean(i == 0);
      for (double v : {0.5, 1.5, 2.5, 3.5, 4.5}) f->writeDouble(v * (i + 1));
    }
  });
  std::vector<cad::AuditEntry> audit;
  reopen(&audit, "rename");
  const std::vector<XLink> read = links(other);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].sourceId().handle().ascii(), std::string(a.handle().ascii()));
  EXPECT_EQ(read[0].targetId().handle().ascii(), std::string(b.handle().ascii()));
  EXPECT_EQ(read[0].sourcePinNumber(), 1);
  EXPECT_EQ(read[0].targetPinNumber(), 2);
  EXPECT_EQ(read[0].orientation(), 1);
  EXPECT_EQ(read[0].explodeFactor(), 4.5);
  // a handle the drawing does not have leaves the part null
  EXPECT_TRUE(read[1].targetId().isNull());
  EXPECT_EQ(read[1].orientation(), 0);
  EXPECT_EQ(read[1].extrusion(), 1.0);
  EXPECT_EQ(read[1].explodeFactor(), 9.0);
  for (const cad::AuditEntry& e : audit) EXPECT_NE(e.code, 108) << e.message;
}

TEST_F(LinkStore, NegativeCountStopsTheRead) {
  plantRecord([](AcDbDwgFiler* f) {
    f->writeBoolean(false);
    f->writeInt32(2);
    f->writeInt16(-3);
  });
  std::vector<cad::AuditEntry> audit;
  reopen(&audit, "rename");
  bool reported = false;
  for (const cad::AuditEntry& e : audit) reported = reported || (e.code == 108 && !e.fixed);
  EXPECT_TRUE(reported);
  EXPECT_TRUE(links(other).empty());
}

TEST_F(LinkStore, NewerVersionIsKeptAsProxyAndWrittenBackUnchanged) {
  const std::string handle = plantRecord([](AcDbDwgFiler* f) {
    f->writeBoolean(false);
    f->writeInt32(3);
    f->writeInt16(1);
    f->writeString("a payload this module cannot read");
    f->writeDouble(42.25);
  });
  const std::string first = reopen(nullptr, "rename");
  XLinks* x = nullptr;
  EXPECT_FALSE(linkstore::getLinksObject(nullptr, x, linkstore::kRead, other, linkstore::kModelSpace));
  AcDbObjectId id;
  ASSERT_EQ(other->getAcDbObjectId(id, false, AcDbHandle(handle.c_str())), Acad::eOk);
  AcDbObject* proxy = nullptr;
  ASSERT_EQ(acdbOpenObject(proxy, id, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(proxy->isAProxy());
  proxy->close();
  std::string second;
  ASSERT_EQ(cad::writeDxfText(other, second), Acad::eOk);
  const std::string before = recordOf(first, handle);
  ASSERT_NE(before.find("\n310\n"), std::string::npos);
  EXPECT_EQ(recordOf(second, handle), before);
}

TEST_F(LinkStore, FullStoreIsFiledWholeAndRefusesMore) {
  const AcDbObjectId a = part(0), b = part(10);
  XLinks* x = nullptr;
  ASSERT_TRUE(linkstore::getLinksObject(nullptr, x, linkstore::kCreate, db, linkstore::kModelSpace));
  for (int i = 0; i < XLinks::kMaxLinks; ++i) {
    XLink* l = link(a, b);
    l->setExtrusion(i);
    ASSERT_EQ(x->append(l), i);
  }
  XLink* extra = link(b, a);
  EXPECT_EQ(x->append(extra), -1);
  delete extra;
  x->close();
  reopen();
  const std::vector<XLink> read = links(other);
  ASSERT_EQ(read.size(), static_cast<size_t>(XLinks::kMaxLinks));
  EXPECT_EQ(read.back().extrusion(), XLinks::kMaxLinks - 1);
  EXPECT_EQ(read.back().targetId().handle().ascii(), std::string(b.handle().ascii()));
  // the appending rules refuse the 32 768th link too
  const AcDbObjectId c = part(20), d = part(30);
  XLinks* full = nullptr;
  ASSERT_TRUE(linkstore::getLinksObject(nullptr, full, linkstore::kRead, other, linkstore::kModelSpace));
  XLink* more = link(c, d);
  EXPECT_EQ(linkstore::appendLinkChecked(full, more), 0);
  delete more;
  EXPECT_EQ(full->count(), XLinks::kMaxLinks);
  full->close();
}

TEST_F(LinkStore, AppendingKeepsOneParentAndNoCycle) {
  struct Row {
    std::vector<std::pair<int, int>> links;  // parts by index, stored in order
    std::vector<bool> stored;
  };
  const std::vector<Row> rows = {
      {{{0, 1}, {1, 2}, {2, 0}}, {true, true, false}},                  // 1 closing a triangle
      {{{0, 1}, {2, 1}}, {true, false}},                                // 2 a second parent
      {{{0, 0}}, {false}},                                              // 3 a part linked to itself
      {{{0, 1}, {1, 0}}, {true, false}},                                // 4 a link back
      {{{0, 1}, {0, 2}, {1, 3}, {2, 4}, {4, 0}}, {true, true, true, true, false}},  // 5 down a branch
      {{{0, 1}, {0, 2}, {1, 3}, {2, 4}, {4, 5}}, {true, true, true, true, true}},   // 6 a tree grows
      {{{1, 2}, {0, 1}, {3, 0}, {2, 3}}, {true, true, true, false}},    // 7 a chain built backwards
  };
  for (size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    TearDown();
    SetUp();
    std::vector<AcDbObjectId> parts;
    for (int i = 0; i < 6; ++i) parts.push_back(part(10.0 * i));
    for (size_t k = 0; k < rows[r].links.size(); ++k) {
      const auto [from, to] = rows[r].links[k];
      EXPECT_EQ(store(link(parts[static_cast<size_t>(from)], parts[static_cast<size_t>(to)])), rows[r].stored[k])
          << "link " << k + 1;
    }
  }
}

TEST_F(LinkStore, RootsAreFoundAndLinksWithoutPartsRemoved) {
  const AcDbObjectId a = part(0), b = part(10), c = part(20), d = part(30), e = part(40), f = part(50),
                     g = part(60);
  ASSERT_TRUE(store(link(c, d)));
  ASSERT_TRUE(store(link(a, b)));
  ASSERT_TRUE(store(link(AcDbObjectId::kNull, f)));
  ASSERT_TRUE(store(link(b, AcDbObjectId::kNull)));
  ASSERT_TRUE(store(link(b, e)));
  ASSERT_TRUE(store(link(d, g)));
  AcDbObjectIdArray roots;
  EXPECT_EQ(linkstore::findRootParts(nullptr, roots), 1);
  ASSERT_EQ(roots.length(), 2);
  EXPECT_EQ(roots[0], c);  // in the order first seen
  EXPECT_EQ(roots[1], a);
  EXPECT_EQ(links(db).size(), 4u);  // the two links with a null part are gone
}

TEST_F(LinkStore, SpacesHaveTheirOwnStores) {
  // nothing is made by reading
  XLinks* x = nullptr;
  EXPECT_EQ(linkstore::getLinksObject(nullptr, x, linkstore::kRead, db, linkstore::kModelSpace), 0);
  AcDbDictionary* nod = nullptr;
  db->getNamedObjectsDictionary(nod, AcDb::kForRead);
  EXPECT_FALSE(nod->has("ZELKO"));
  nod->close();
  // the first stored link makes "ZELKO" and the space's store; the other space stays empty
  const AcDbObjectId a = part(0), b = part(10);
  const AcDbObjectId p = part(0, db->paperSpaceId()), q = part(10, db->paperSpaceId());
  ASSERT_TRUE(store(link(a, b)));
  EXPECT_EQ(links(db, linkstore::kModelSpace).size(), 1u);
  EXPECT_EQ(linkstore::getLinksObject(nullptr, x, linkstore::kRead, db, linkstore::kPaperSpace), 0);
  XLink* paper = link(p, q);
  ASSERT_TRUE(linkstore::storeLink(nullptr, paper, db, linkstore::kPaperSpace));
  // the same child may have a parent in each space
  XLink* again = link(q, b);
  EXPECT_TRUE(linkstore::storeLink(nullptr, again, db, linkstore::kPaperSpace));
  EXPECT_EQ(links(db, linkstore::kPaperSpace).size(), 2u);
  EXPECT_EQ(links(db, linkstore::kModelSpace).size(), 1u);
  EXPECT_EQ(linkstore::getLinksObject(nullptr, x, linkstore::kRead, db, 3), 0);
}

// Each change of the store is journaled as that change: a step linking one more part costs the
// journal as much at the 400th link as at the 10th, and undoing steps that append, remove,
// change, sweep dead links and erase the store brings back the links as they were, in order.
TEST_F(LinkStore, UndoRecordsEachLinkAndBringsTheStoreBackExactly) {
  cad::UndoJournal& journal = db->undoJournal();
  std::vector<AcDbObjectId> parts;
  for (int i = 0; i <= 401; ++i) parts.push_back(part(2.0 * i));
  std::vector<size_t> cost;
  for (size_t k = 1; k <= 400; ++k) {
    journal.newStep();
    const size_t before = journal.stateBytes();
    ASSERT_TRUE(store(link(parts[k - 1], parts[k])));
    cost.push_back(journal.stateBytes() - before);
  }
  EXPECT_LE(cost[399], cost[9] + 64) << "the 10th link journaled " << cost[9] << " bytes, the 400th " << cost[399];

  // The links as text: parent > child and the values, one link a line.
  auto text = [&] {
    std::string out;
    for (const XLink& l : links(db))
      out += l.sourceId().handle().ascii() + ">" + l.targetId().handle().ascii() + " " +
             std::to_string(l.angle()) + " " + std::to_string(l.explodeFactor()) + "\n";
    return out;
  };
  const std::string all = text();
  auto firstDifference = [](const std::string& got, const std::string& want) {
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    at = got.rfind('\n', at) == std::string::npos ? 0 : got.rfind('\n', at) + 1;
    return "at line " + std::to_string(std::count(got.begin(), got.begin() + static_cast<long>(at), '\n') + 1) +
           ": " + got.substr(at, 40) + " where " + want.substr(std::min(at, want.size()), 40);
  };
  auto changeStore = [&](const std::function<void(XLinks*)>& change) {
    XLinks* x = nullptr;
    ASSERT_TRUE(linkstore::getLinksObject(nullptr, x, linkstore::kCreate, db, linkstore::kModelSpace));
    change(x);
    x->close();
  };
  struct Road {
    const char* name;
    std::function<void()> step;
  };
  const Road roads[] = {
      {"a link appended", [&] { ASSERT_TRUE(store(link(parts[400], parts[401]))); }},
      {"a child's link removed", [&] { EXPECT_EQ(linkstore::removeLinkByTarget(nullptr, parts[200]), 1); }},
      {"links of a part removed", [&] { EXPECT_EQ(linkstore::removeLinksOfPart(db, parts[100]), 2); }},
      {"links changed and removed in one step",
       [&] {
         changeStore([&](XLinks* x) {
           XLink moved = *x->at(5);
           moved.setAngle(1.5);
           moved.setTargetId(parts[401]);
           EXPECT_TRUE(x->replaceAt(5, moved));
           EXPECT_TRUE(x->removeAt(0));
           EXPECT_TRUE(x->removeAt(x->count() - 1));
           EXPECT_TRUE(x->replaceAt(3, moved));
         });
       }},
      {"dead links swept by a new link",
       [&] {
         AcDbEntity* gone = nullptr;
         ASSERT_EQ(acdbOpenObject(gone, parts[300], AcDb::kForWrite), Acad::eOk);
         gone->erase();
         gone->close();
         ASSERT_TRUE(store(link(parts[299], parts[301])));
       }},
      {"the store erased", [&] { changeStore([](XLinks* x) { EXPECT_EQ(x->erase(), Acad::eOk); }); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    journal.newStep();
    road.step();
    EXPECT_TRUE(text() != all);
    EXPECT_EQ(journal.undoSteps(1), 1);
    const std::string back = text();
    EXPECT_TRUE(back == all) << firstDifference(back, all);
    // the store's look-ups follow the undo
    XLinks* x = nullptr;
    ASSERT_TRUE(linkstore::getLinksObject(nullptr, x, linkstore::kRead, db, linkstore::kModelSpace));
    EXPECT_EQ(x->firstOfChild(parts[201]), 200);
    EXPECT_EQ(x->linksOfPart(parts[101]), (std::vector<int>{100, 101}));
    x->close();
  }
}

TEST_F(LinkStore, RemovingByChild) {
  const AcDbObjectId a = part(0), b = part(10), c = part(20);
  ASSERT_TRUE(store(link(a, b)));
  ASSERT_TRUE(store(link(b, c)));
  EXPECT_FALSE(store(link(c, a)));
  const XLink* found = nullptr;
  XLinks* x = nullptr;
  int index = -1;
  ASSERT_EQ(linkstore::findLinkByTarget(nullptr, c, found, index, x), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(found->sourceId(), b);
  x->close();
  EXPECT_EQ(linkstore::findLinkByTarget(nullptr, a, found, index, x), 0);
  EXPECT_EQ(linkstore::removeLinkByTarget(nullptr, b), 1);
  EXPECT_EQ(linkstore::removeLinkByTarget(nullptr, b), 0);
  ASSERT_EQ(links(db).size(), 1u);
  EXPECT_EQ(links(db)[0].targetId(), c);
  // with a->b gone, c->a closes no cycle any more
  EXPECT_TRUE(store(link(c, a)));
}

}  // namespace
