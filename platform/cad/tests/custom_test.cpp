// Custom classes of plug-ins: registration (and "Class mismatch"), their DWG-filer records saved
// in a drawing file and read back field for field (soft pointers resolved in the new drawing),
// a dictionary subclass whose entries stay, and an unregistered class kept as read.
#include <array>
#include <atomic>
#include <thread>

#include "cad/curves.h"
#include "cad/dictionaries.h"
#include "cad/dxf.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "dxf/tags.h"
#include "cad/blocks.h"
#include "win/files.h"
#include "support.h"

using namespace cadtest;

namespace {

// A row of a bill of materials: a few fields of every kind and soft pointers.
class TestRow : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(TestRow);
  // The record has no field names as written here, so dwgInFields must read back exactly this
  // order: base data, version 1, rank, autoNumber, key, weight, link count, links. A field added
  // to one method needs the same place in the other.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(f);
    if (es != Acad::eOk) return es;
    f->writeInt16(1);
    f->writeInt16(rank);
    f->writeBool(autoNumber);
    f->writeString(key);
    f->writeDouble(weight);
    // The count goes out ahead of the ids because the reader has no other way to know how many
    // links follow.
    f->writeInt32(static_cast<Adesk::Int32>(links.size()));
    // A null link is written like the others, so the ones after it keep their positions.
    for (auto id : links) f->writeSoftPointerId(id);
    // Single writes are not checked one by one; the filer's status at the end is the result for
    // the whole record.
    return f->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
    Acad::ErrorStatus es = AcDbObject::dwgInFields(f);
    if (es != Acad::eOk) return es;
    // Read to step past the version number at the start of the row's own data; the fields after it
    // are read the same way whatever it holds.
    Adesk::Int16 version = 0;
    Adesk::Int32 n = 0;
    f->readInt16(&version);
    f->readInt16(&rank);
    f->readBool(&autoNumber);
    f->readString(key);
    f->readDouble(&weight);
    // The count is checked at once, unlike the fields before it, because it drives the loop below.
    if (f->readInt32(&n) != Acad::eOk) return f->filerStatus();
    // A negative count is refused as a filer error; zero is valid and leaves the row without
    // links.
    if (n < 0) return Acad::eFilerError;
    // Reading may happen on a row that already has links; without this the new ones would be added
    // to the old.
    links.clear();
    for (int i = 0; i < n; ++i) {
      AcDbSoftPointerId id;
      f->readSoftPointerId(&id);
      links.push_back(id);
    }
    return f->filerStatus();
  }
  Adesk::Int16 rank = 0;
  bool autoNumber = true;
  std::string key;
  double weight = 0;
  std::vector<AcDbObjectId> links;
};
ACRX_DXF_DEFINE_MEMBERS(TestRow, AcDbObject, AcDb::kDHL_1800, 0, 0, TESTROW, TESTAPP)

// A bill of materials: a dictionary whose record starts with the plain object data.
class TestBom : public AcDbDictionary {
 public:
  ACRX_DECLARE_MEMBERS(TestBom);
  // Calls AcDbObject directly and so passes over AcDbDictionary's own record: the entries are not
  // written by this method. The tests check that they are there after reading all the same.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(f);
    if (es != Acad::eOk) return es;
    f->writeInt16(1);
    f->writeString(name);
    f->writeSoftPointerId(table);
    return f->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
    Acad::ErrorStatus es = AcDbObject::dwgInFields(f);
    if (es != Acad::eOk) return es;
    Adesk::Int16 v = 0;
    f->readInt16(&v);
    f->readString(name);
    // The filer fills a typed soft pointer, which is then stored in the plain id member.
    AcDbSoftPointerId id;
    f->readSoftPointerId(&id);
    table = id;
    return f->filerStatus();
  }
  std::string name;
  AcDbObjectId table;
};
ACRX_DXF_DEFINE_MEMBERS(TestBom, AcDbDictionary, AcDb::kDHL_1800, 0, 0, TESTBOM, TESTAPP)

}  // namespace

class CustomTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    TestRow::rxInit();
    TestBom::rxInit();
  }
  // The base fixture is torn down while both classes are still registered, and only then do the
  // descriptors go. The static pointers are cleared last, so that rxInit in the next test starts
  // from null and not from a deleted descriptor.
  void TearDown() override {
    DbTest::TearDown();
    deleteAcRxClass(TestRow::desc());
    deleteAcRxClass(TestBom::desc());
    TestRow::gpDesc = nullptr;
    TestBom::gpDesc = nullptr;
  }

  // A BOM with two rows pointing at two lines, saved to DXF text.
  std::string makeDrawing(AcDbObjectId& lineA, AcDbObjectId& lineB) {
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
    auto* a = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    auto* b = new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
    // The ids go back to the caller, whose test takes their handles to find the same lines in
    // another database.
    ms->appendAcDbEntity(lineA, a);
    ms->appendAcDbEntity(lineB, b);
    a->close();
    b->close();
    ms->close();
    AcDbDictionary* nod = nullptr;
    db->getNamedObjectsDictionary(nod, AcDb::kForWrite);
    // The nesting is: named objects dictionary, this plain dictionary, the TestBom in it, and the
    // TestRow objects as entries of the TestBom.
    auto* boms = new AcDbDictionary;
    AcDbObjectId bomsId;
    nod->setAt("TQPITEMROLLDICTIONARY", boms, bomsId);
    nod->close();
    auto* bom = new TestBom;
    bom->name = "Assembly";
    bom->table = lineB;
    AcDbObjectId bomId;
    // A key beginning with a star is completed with a number on insertion: this entry is looked up
    // later as "*P1".
    EXPECT_EQ(boms->setAt("*P", bom, bomId), Acad::eOk);
    boms->close();
    // Row 0 gets rank 3, autoNumber true, weight 0.125 and links to both lines; row 1 gets rank 2,
    // false, 0.25 and a null second link. Every field differs between the rows, so swapped rows or
    // a shifted field show up.
    for (int i = 0; i < 2; ++i) {
      auto* row = new TestRow;
      row->rank = static_cast<Adesk::Int16>(3 - i);
      row->autoNumber = i == 0;
      // The quotes and the comma check that such characters come through the text unchanged.
      row->key = i == 0 ? "M10x20 \"ISO\"" : "washer, 10";
      row->weight = 0.125 * (i + 1);
      row->links = {lineA, i == 0 ? lineB : AcDbObjectId::kNull};
      AcDbObjectId rowId;
      // Both rows use the same key "*R"; the second call adds another entry and does not replace
      // the first, hence the count of 2 checked later.
      EXPECT_EQ(bom->setAt("*R", row, rowId), Acad::eOk);
      row->close();
    }
    bom->close();
    std::string text;
    EXPECT_EQ(cad::writeDxfText(db, text), Acad::eOk);
    return text;
  }
};

TEST_F(CustomTest, SavedAndReopenedFieldForField) {
  AcDbObjectId a, b;
  std::string text = makeDrawing(a, b);
  EXPECT_NE(text.find("TESTBOM"), std::string::npos);
  EXPECT_NE(text.find("CLASS"), std::string::npos);
  // The false argument asks for a database without the default drawing, so what it holds comes
  // from the text.
  AcDbDatabase reopened(false);
  std::vector<cad::AuditEntry> audit;
  ASSERT_EQ(cad::readDxfText(&reopened, text, &audit), Acad::eOk);
  // A read can return eOk and still have noted something; here each audit entry fails the test and
  // prints its code, handle and message.
  for (const auto& e : audit) ADD_FAILURE() << e.code << " " << e.handle << " " << e.message;

  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(reopened.getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
  AcDbObjectId bomsId;
  ASSERT_EQ(nod->getAt("TQPITEMROLLDICTIONARY", bomsId), Acad::eOk);
  nod->close();
  AcDbDictionary* boms = nullptr;
  ASSERT_EQ(acdbOpenObject(boms, bomsId, AcDb::kForRead), Acad::eOk) << bomsId.objectClass()->name();
  AcDbObjectId bomId;
  ASSERT_EQ(boms->getAt("*P1", bomId), Acad::eOk);
  boms->close();
  TestBom* bom = nullptr;
  ASSERT_EQ(acdbOpenObject(bom, bomId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(bom->name, "Assembly");
  AcDbObjectId lineA, lineB;
  // Object ids belong to one database, but handles are saved with the drawing. The lines are
  // looked up by their old handles to get the ids that the soft pointers must now hold.
  reopened.getAcDbObjectId(lineA, false, a.handle());
  reopened.getAcDbObjectId(lineB, false, b.handle());
  EXPECT_EQ(bom->table, lineB);
  // the rows are found again as the BOM's entries, in key order
  ASSERT_EQ(bom->numEntries(), 2);
  AcDbDictionaryIterator* it = bom->newIterator();
  // The fields are copied out because each row is closed inside the loop and its pointer must not
  // be used after that.
  struct Values {
    Adesk::Int16 rank;
    bool autoNumber;
    std::string key;
    double weight;
    std::vector<AcDbObjectId> links;
  };
  std::vector<Values> rows;
  for (; !it->done(); it->next()) {
    TestRow* row = nullptr;
    ASSERT_EQ(acdbOpenObject(row, it->objectId(), AcDb::kForRead), Acad::eOk);
    Values copy;
    copy.rank = row->rank;
    copy.autoNumber = row->autoNumber;
    copy.key = row->key;
    copy.weight = row->weight;
    copy.links = row->links;
    // Besides being listed as an entry, the row must name the BOM as its owner.
    EXPECT_EQ(row->ownerId(), bomId);
    row->close();
    rows.push_back(copy);
  }
  delete it;
  bom->close();
  // Asserted, not just expected, because the lines below index rows[0] and rows[1].
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].rank, 3);
  EXPECT_TRUE(rows[0].autoNumber);
  EXPECT_EQ(rows[0].key, "M10x20 \"ISO\"");
  EXPECT_DOUBLE_EQ(rows[0].weight, 0.125);
  // Both ids come from the reopened database, so a link still holding an id of the first drawing
  // would not compare equal.
  EXPECT_EQ(rows[0].links, (std::vector<AcDbObjectId>{lineA, lineB}));
  EXPECT_EQ(rows[1].rank, 2);
  EXPECT_FALSE(rows[1].autoNumber);
  EXPECT_EQ(rows[1].key, "washer, 10");
  EXPECT_DOUBLE_EQ(rows[1].weight, 0.25);
  EXPECT_EQ(rows[1].links, (std::vector<AcDbObjectId>{lineA, AcDbObjectId::kNull}));
  // saved again, the text is the same
  std::string again;
  ASSERT_EQ(cad::writeDxfText(&reopened, again), Acad::eOk);
  // Compared only from the first "ENTITIES" on; whatever stands before it in the two texts may
  // differ.
  EXPECT_EQ(again.substr(again.find("ENTITIES")), text.substr(text.find("ENTITIES")));
}

TEST_F(CustomTest, UnregisteredClassIsKeptAsReadAndWrittenBack) {
  AcDbObjectId a, b;
  std::string text = makeDrawing(a, b);
  // The text already holds the TESTROW records when their class is removed, so this read meets a
  // class it doesn't know. TestBom stays registered.
  deleteAcRxClass(TestRow::desc());
  AcDbDatabase without(false);
  std::vector<cad::AuditEntry> audit;
  ASSERT_EQ(cad::readDxfText(&without, text, &audit), Acad::eOk);
  bool noted = false;
  // One entry with code 107 is enough; other audit entries do not fail this test.
  for (const auto& e : audit) noted |= e.code == 107;
  EXPECT_TRUE(noted);
  std::string passed;
  ASSERT_EQ(cad::writeDxfText(&without, passed), Acad::eOk);
  // registered again, the rows read back from the text that went through the generic objects
  TestRow::gpDesc = nullptr;
  // Needs gpDesc to be null first. It also leaves TearDown a live descriptor to delete.
  TestRow::rxInit();
  AcDbDatabase back(false);
  ASSERT_EQ(cad::readDxfText(&back, passed), Acad::eOk);
  AcDbDictionary* nod = nullptr;
  back.getNamedObjectsDictionary(nod, AcDb::kForRead);
  AcDbObjectId bomsId;
  nod->getAt("TQPITEMROLLDICTIONARY", bomsId);
  nod->close();
  AcDbDictionary* boms = nullptr;
  acdbOpenObject(boms, bomsId, AcDb::kForRead);
  AcDbObjectId bomId;
  boms->getAt("*P1", bomId);
  boms->close();
  TestBom* bom = nullptr;
  ASSERT_EQ(acdbOpenObject(bom, bomId, AcDb::kForRead), Acad::eOk);
  AcDbObjectId rowId;
  ASSERT_EQ(bom->getAt("*R1", rowId), Acad::eOk);
  bom->close();
  TestRow* row = nullptr;
  ASSERT_EQ(acdbOpenObject(row, rowId, AcDb::kForRead), Acad::eOk);
  // The quoted key has now been written from a TestRow, read and written without the class, and
  // read into a TestRow again.
  EXPECT_EQ(row->key, "M10x20 \"ISO\"");
  row->close();
}

TEST_F(CustomTest, RegistrationKeepsTheFirstAndAbortsOnAnotherClass) {
  AcRxClass* first = TestRow::desc();
  TestRow::rxInit();  // the same class again
  EXPECT_EQ(TestRow::desc(), first);
  // Registered as TESTROW and found as "testrow": the lookup ignores case.
  EXPECT_EQ(cad::classByDxfName("testrow"), first);
  EXPECT_TRUE(first->isDerivedFrom(AcDbObject::desc()));
  EXPECT_FALSE(first->isHostClass());
  // The name is taken, but the parent given is AcDbDictionary where TestRow has AcDbObject. The
  // death test runs the call in a child process, so the registry of this process is left as it
  // was.
  EXPECT_DEATH(newAcRxClass("TestRow", "AcDbDictionary", 0, &TestBom::pseudoConstructor, "TESTROW", "X"),
               "Class mismatch");
}

namespace {

// Plug-in entities whose filer records count the threads they are written on.
std::atomic<int> gWrittenHere{0}, gWrittenElsewhere{0};
std::thread::id gTestThread;

// The conditional picks one of the two atomics and the increment applies to that one. They are
// atomic because calls may come from several threads at once.
void countWrite() { (std::this_thread::get_id() == gTestThread ? gWrittenHere : gWrittenElsewhere)++; }

class TestMark : public AcDbLine {
 public:
  ACRX_DECLARE_MEMBERS(TestMark);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    countWrite();
    Acad::ErrorStatus es = AcDbLine::dwgOutFields(f);
    if (es != Acad::eOk) return es;
    f->writeInt16(kind);
    return f->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
    Acad::ErrorStatus es = AcDbLine::dwgInFields(f);
    if (es != Acad::eOk) return es;
    f->readInt16(&kind);
    return f->filerStatus();
  }
  Adesk::Int16 kind = 0;
};
ACRX_DXF_DEFINE_MEMBERS(TestMark, AcDbLine, AcDb::kDHL_1800, 0, 0, TESTMARK, TESTAPP)

class TestTag : public AcDbAttribute {
 public:
  ACRX_DECLARE_MEMBERS(TestTag);
  // The class adds no data, so it overrides only the writing side, to count it, and needs no
  // reader of its own.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    countWrite();
    return AcDbAttribute::dwgOutFields(f);
  }
};
ACRX_DXF_DEFINE_MEMBERS(TestTag, AcDbAttribute, AcDb::kDHL_1800, 0, 0, TESTTAG, TESTAPP)

// The handles of a section's records in their order.
std::vector<std::string> sectionHandles(const std::string& text, const std::string& section) {
  std::vector<std::string> handles;
  // `named` holds only for the tag right after a 0 SECTION, so a group 2 inside a record, such as
  // a block name, cannot switch `in`. For 0 SECTION, 2 ENTITIES, the second tag sets `in`, and
  // handles are collected until ENDSEC.
  bool named = false, in = false;
  for (cad::TagReader t(text); !t.atEnd(); t.advance()) {
    const int code = t.cur().code;
    const std::string_view value = t.cur().value;
    // Must come before `named` is set again, since it needs the value left by the previous tag.
    if (named && code == 2) in = value == section;
    named = code == 0 && value == "SECTION";
    if (in && code == 0 && value == "ENDSEC") break;
    if (in && code == 5) handles.emplace_back(value);
  }
  return handles;
}

}  // namespace

// A long drawing is formatted by threads beside the writer as well: the text keeps the drawing's
// order and is the text formatted in one go, and plug-in code (an entity of a plug-in's class, a
// plug-in's attribute of a host reference, in model space and in a block) runs on the saving
// thread only.
TEST_F(CustomTest, LongSectionsKeepTheirOrderAndPluginCodeOnTheSavingThread) {
  TestMark::rxInit();
  TestTag::rxInit();
  gTestThread = std::this_thread::get_id();
  gWrittenHere = gWrittenElsewhere = 0;
  int pluginObjects = 0;
  auto fill = [&](AcDbBlockTableRecord* owner, int n, AcDbObjectId blockWithTag) {
    for (int i = 0; i < n; ++i) {
      AcDbObjectId id;
      const AcGePoint3d a(i, 0, 0), b(i, 1, 0);
      // Gives 5 marks in the 12000 entities of the block (1234, 3734 up to 11234) and 12 in the
      // 30000 of model space. With the one attribute, pluginObjects ends at 18.
      if (i % 2500 == 1234) {
        auto* m = new TestMark;
        m->setStartPoint(a);
        m->setEndPoint(b);
        m->kind = static_cast<Adesk::Int16>(i % 100);
        owner->appendAcDbEntity(id, m);
        m->close();
        ++pluginObjects;
      } else if (i == n / 2 && !blockWithTag.isNull()) {
        auto* ref = new AcDbBlockReference(a, blockWithTag);
        owner->appendAcDbEntity(id, ref);
        auto* tag = new TestTag;
        tag->setTextString("P-17");
        ref->appendAttribute(tag);
        tag->close();
        ref->close();
        ++pluginObjects;
      } else {
        auto* line = new AcDbLine(a, b);
        owner->appendAcDbEntity(id, line);
        if (i % 97 == 0) line->erase();
        line->close();
      }
    }
  };
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord;
  block->setName("PART");
  AcDbObjectId blockId;
  ASSERT_EQ(table->add(blockId, block), Acad::eOk);
  table->close();
  // The null id keeps the block free of references, so only model space gets the reference with
  // the attribute.
  fill(block, 12000, AcDbObjectId::kNull);
  block->close();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  fill(ms, 30000, blockId);
  // what the ENTITIES section holds, in order: each entity left standing, then what it owns
  std::vector<std::string> expected;
  for (auto id : ms->entityIds()) {
    auto* e = AcDbEntity::cast(cad::objectOf(id));
    if (!e || e->isErased()) continue;
    expected.push_back(id.handle().ascii());
    AcDbObjectIdArray subs;
    e->subEntityIds(subs);
    for (auto s : subs) expected.push_back(s.handle().ascii());
  }
  ms->close();

  TempDir tmp;
  ASSERT_EQ(cad::writeDxfFile(db, tmp.file("long.dxf")), Acad::eOk);
  std::string text;
  ASSERT_EQ(cad::writeDxfText(db, text), Acad::eOk);
  std::string saved;
  ASSERT_TRUE(win::readFile(tmp.file("long.dxf"), saved));
  // A plain truth check, so that a failure does not print two texts of tens of thousands of
  // entities.
  EXPECT_TRUE(saved == text) << "the file and the text differ";
  EXPECT_EQ(sectionHandles(text, "ENTITIES"), expected);
  EXPECT_EQ(gWrittenElsewhere.load(), 0);
  // The drawing was saved twice, to the file and to the string, and each save writes a plug-in
  // object once: 2 * 18 = 36.
  EXPECT_EQ(gWrittenHere.load(), 2 * pluginObjects);

  // The fixture removes only TestRow and TestBom, so the two classes registered in this test are
  // removed here.
  deleteAcRxClass(TestMark::desc());
  deleteAcRxClass(TestTag::desc());
  TestMark::gpDesc = nullptr;
  TestTag::gpDesc = nullptr;
}
