// The previous generation's bills: records of versions 1 and 2 (written here through the filer as
// an old drawing holds them) read field for field, and their conversion into current bills: rows
// with links, list-only rows as placeholder parts, dead ids skipped, the progress meter, and the
// old bill erased only when every row converted.
#include <filesystem>

#include "bomfixture.h"
#include "partslist/bomdicts.h"
#include "partslist/drawing.h"
#include "tapefiler.h"

using namespace bomtest;

namespace {

struct OldLink {
  AcDbObjectId idLink, idReference;
  bool fromXref;
};

struct OldRow {
  int version;
  const char* key;
  const char* position;
  int rank;
  bool listOnly;
  std::vector<OldLink> links;
  std::vector<AcDbObjectId> idsA, idsB;
  bool autoNumber = true;       // filed from version 2
  const char* userNumItem = "";  // filed from version 2
};

// The fields of an old row after its base data, as the given version files them.
void writeOldRow(TapeFiler& t, const OldRow& r) {
  t.str(r.key).str(r.position).i16(r.rank).i16(r.version).b(r.listOnly);
  auto count = [&](size_t n) { r.version >= 2 ? t.i32(static_cast<int64_t>(n)) : t.i16(static_cast<int>(n)); };
  count(r.links.size());
  for (const OldLink& l : r.links) t.id(l.idLink).id(l.idReference).b(l.fromXref);
  count(r.idsA.size());
  for (AcDbObjectId id : r.idsA) t.id(id);
  count(r.idsB.size());
  for (AcDbObjectId id : r.idsB) t.id(id);
  if (r.version >= 2) t.b(r.autoNumber).str(r.userNumItem);
}

// The fields of an old bill after its dictionary data: one column, a layout and a print setup.
void writeOldBill(TapeFiler& t, int version, const char* name, const char* settings) {
  t.i16(version).str(settings).str(name);
  if (version < 2) t.str("old text 1").str("old text 2");
  t.id(AcDbObjectId::kNull);
  version >= 2 ? t.i32(1) : t.i16(1);
  t.str("POSITION").str("Pos.").str("POS").str("BOMPOZICE").str("t5").str("t6");
  t.i16(3).i16(4).i16(0).dbl(12.5).i16(1).i16(2).i16(6);
  t.i16(version);  // the layout's own version
  for (int k = 0; k < 7; ++k) t.b(k % 2 == 0);
  t.str("ISOCP").i16(1).str("ISOCP").i16(2).b(true).b(false).b(true).i16(3).str("ISOCP").i16(4).b(true).b(true);
  t.i16(5).str("ISOCP").i16(6).b(false).b(false).i16(7).i32(10).i32(25).i32(10).i32(10);
  if (version > 0) t.i16(8);
  t.i16(2).str("Parts list").i16(1).str("Arial").str("Arial").dbl(2.5).dbl(3.5).dbl(5).dbl(7).b(true).b(false);
  t.b(true).b(false);
}

class LegacyTest : public BomTest {
 protected:
  void SetUp() override {
    BomTest::SetUp();
    part = makeBlock("PART");
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* oldDict = new AcDbDictionary;
    AcDbObjectId dictId;
    ASSERT_EQ(nod->setAt("TQZELKOBOM", oldDict, dictId), Acad::eOk);
    nod->close();
    auto* bill = new ZelkoBom;
    ASSERT_EQ(oldDict->setAt("*P", bill, oldBomId), Acad::eOk);
    oldDict->close();
    bill->close();
  }

  // Adds old rows to the old bill, each filled from its record, then the bill from its own.
  std::vector<AcDbObjectId> generate(int billVersion, const std::vector<OldRow>& rows) {
    std::vector<AcDbObjectId> ids;
    ZelkoBom* bill = nullptr;
    EXPECT_EQ(acdbOpenObject(bill, oldBomId, AcDb::kForWrite), Acad::eOk);
    for (const OldRow& r : rows) {
      auto* row = new ZelkoBomRow;
      AcDbObjectId id;
      EXPECT_EQ(bill->setAt("*R", row, id), Acad::eOk);
      TapeFiler t;
      row->AcDbObject::dwgOutFields(&t);
      writeOldRow(t, r);
      EXPECT_EQ(row->dwgInFields(&t), Acad::eOk) << r.key;
      EXPECT_TRUE(t.atEnd()) << r.key;
      row->close();
      ids.push_back(id);
    }
    TapeFiler t;
    bill->AcDbDictionary::dwgOutFields(&t);
    writeOldBill(t, billVersion, "Gearbox", "ISO parts list");
    EXPECT_EQ(bill->dwgInFields(&t), Acad::eOk);
    EXPECT_TRUE(t.atEnd());
    bill->close();
    return ids;
  }

  static void setDimscale(double scale) {
    AcDbDatabase* d = acdbHostApplicationServices()->workingDatabase();
    ASSERT_EQ(d->setDimscale(scale), Acad::eOk);
  }

  AcDbObjectId part;
  AcDbObjectId oldBomId;
};

}  // namespace

// Version 1 files 16-bit counts, two extra texts in the bill and no quantity fields in rows (the
// old defaults apply); version 2 what the classes write. Both read field for field.
TEST_F(LegacyTest, RecordsOfBothVersionsRead) {
  const AcDbObjectId a = insert(part, {0, 0, 0}), b = insert(part, {5, 0, 0});
  for (int version : {1, 2}) {
    SCOPED_TRACE("version " + std::to_string(version));
    OldRow r{version, "M10", "7", 3, true, {{a, b, false}, {{}, b, true}}, {a}, {b, a}, false, "5"};
    ZelkoBomRow row;
    row.autoNumber = false;
    row.userNumItem = "stale";
    TapeFiler t;
    row.AcDbObject::dwgOutFields(&t);
    writeOldRow(t, r);
    ASSERT_EQ(row.dwgInFields(&t), Acad::eOk);
    EXPECT_TRUE(t.atEnd());
    EXPECT_EQ(row.key, "M10");
    EXPECT_EQ(row.position, "7");
    EXPECT_EQ(row.rank, 3);
    EXPECT_EQ(row.version, version);
    EXPECT_TRUE(row.listOnly);
    ASSERT_EQ(row.links.size(), 2u);
    EXPECT_TRUE(row.links[1].idLink.isNull());
    EXPECT_TRUE(row.links[1].fromXref);
    EXPECT_EQ(row.idsA.length(), 1);
    EXPECT_EQ(row.idsB.length(), 2);
    EXPECT_EQ(row.autoNumber, version == 1);  // version 1: the default 1
    EXPECT_EQ(row.userNumItem, version == 1 ? "" : "5");

    ZelkoBom bill;
    TapeFiler bt;
    bill.AcDbDictionary::dwgOutFields(&bt);
    writeOldBill(bt, version, "Gearbox", "ISO parts list");
    ASSERT_EQ(bill.dwgInFields(&bt), Acad::eOk);
    EXPECT_TRUE(bt.atEnd());
    EXPECT_EQ(bill.name, "Gearbox");
    EXPECT_EQ(bill.settingsName, "ISO parts list");
    ASSERT_EQ(bill.columns.size(), 1u);
    EXPECT_EQ(bill.columns[0].variable, "BOMPOZICE");
    EXPECT_EQ(bill.columns[0].width, 12.5);
    EXPECT_EQ(bill.columns[0].word6, 6);
    EXPECT_EQ(bill.layout().longs[1], 25);
    EXPECT_EQ(bill.layout().word8, 8);
    EXPECT_EQ(bill.pageSetup().reals[3], 7);

    // written back at version 2 and read again: the same fields
    TapeFiler again;
    ASSERT_EQ(bill.dwgOutFields(&again), Acad::eOk);
    ZelkoBom copy;
    ASSERT_EQ(copy.dwgInFields(&again), Acad::eOk);
    EXPECT_EQ(copy.version, 2);
    EXPECT_EQ(copy.columns[0].heading, "Pos.");
    EXPECT_EQ(copy.layout().text4, "ISOCP");
    EXPECT_EQ(copy.pageSetup().text2, "Arial");
    TapeFiler rowAgain;
    ASSERT_EQ(row.dwgOutFields(&rowAgain), Acad::eOk);
    ZelkoBomRow rowCopy;
    ASSERT_EQ(rowCopy.dwgInFields(&rowAgain), Acad::eOk);
    EXPECT_EQ(rowCopy.links.size(), 2u);
    EXPECT_EQ(rowCopy.autoNumber, row.autoNumber);
  }
}

// Bad old records: cut anywhere, or with a negative count, stop the read with an error status.
TEST_F(LegacyTest, CutOldRecordsStopWithAnError) {
  const AcDbObjectId a = insert(part, {0, 0, 0});
  for (int version : {1, 2}) {
    TapeFiler row, bill;
    writeOldRow(row, {version, "K", "1", 1, false, {{a, a, false}}, {a}, {a}});
    writeOldBill(bill, version, "B", "S");
    struct Record {
      const char* what;
      TapeFiler* tape;
    } records[] = {{"row", &row}, {"bill", &bill}};
    for (const Record& r : records)
      for (size_t cut = 0; cut < r.tape->tape.size(); ++cut) {
        SCOPED_TRACE(std::string(r.what) + " version " + std::to_string(version) + " cut at " + std::to_string(cut));
        TapeFiler t;
        ZelkoBomRow emptyRow;
        ZelkoBom emptyBill;
        (r.tape == &row ? emptyRow.AcDbObject::dwgOutFields(&t) : emptyBill.AcDbDictionary::dwgOutFields(&t));
        t.tape.insert(t.tape.end(), r.tape->tape.begin(), r.tape->tape.begin() + static_cast<long>(cut));
        EXPECT_NE(r.tape == &row ? emptyRow.dwgInFields(&t) : emptyBill.dwgInFields(&t), Acad::eOk);
      }
    TapeFiler negative;
    ZelkoBomRow target;
    target.AcDbObject::dwgOutFields(&negative);
    negative.str("K").str("1").i16(1).i16(version).b(false);
    version >= 2 ? negative.i32(-5) : negative.i16(-5);
    EXPECT_EQ(target.dwgInFields(&negative), Acad::eFilerError);
    EXPECT_TRUE(target.links.empty());
  }
}

// An old bill with a version-2 row of links and two version-1 rows without drawn parts becomes a
// new bill: links kept (an external-reference link with a null carrier, dead ids skipped), the
// list rows as invisible placeholder parts at the drawing scale, counts and ranks kept; the
// progress meter runs 100*i/n and the old bill is erased.
TEST_F(LegacyTest, ConversionKeepsEveryRow) {
  setDimscale(2.0);
  const AcDbObjectId a = insert(part, {0, 0, 0}), b = insert(part, {5, 0, 0}), x = insert(part, {9, 0, 0});
  const AcDbObjectId dead = insert(part, {7, 0, 0});
  const std::vector<AcDbObjectId> oldRows = generate(
      1, {
             {2, "SHAFT", "3", 2, false,
              {{a, b, false}, {b, x, true}, {dead, b, false}, {a, {}, false}, {a, dead, false}, {{}, {}, false}},
              {a, dead},
              {b},
              false,
              "4"},
             {1, "WASHER", "1", 1, true, {{a, a, false}}, {b}, {}},
             {1, "PIN", "2", 3, false, {}, {}, {}},
         });
  erase(dead);
  BomConversion done;
  ASSERT_EQ(tqConvertOldBom(oldBomId, kBomModelDictionary, "ISO_BOM.dft", &done), 1);
  EXPECT_EQ(done.converted, 3);
  EXPECT_EQ(done.failed, 0);
  EXPECT_TRUE(done.oldErased);
  EXPECT_TRUE(oldBomId.isErased());
  for (AcDbObjectId id : oldRows) EXPECT_TRUE(id.isErased());
  EXPECT_EQ(ui->positions, (std::vector<int>{0, 33, 66}));
  EXPECT_TRUE(ui->restored);

  AcDbObjectId found;
  ASSERT_EQ(tqFindBomByName("Gearbox", found), 1);
  EXPECT_EQ(found, done.newBomId);
  TQPBom* bom = nullptr;
  ASSERT_EQ(acdbOpenObject(bom, done.newBomId, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(bom->format(), "ISO_BOM.dft");
  bom->close();
  const std::vector<AcDbObjectId> rows = rowsOf(done.newBomId);
  ASSERT_EQ(rows.size(), 3u);

  const RowView shaft = viewRow(rows[0]);
  EXPECT_EQ(shaft.key, "SHAFT");
  EXPECT_EQ(shaft.position, "3");
  EXPECT_EQ(shaft.rank, 2);
  EXPECT_FALSE(shaft.autoNumber);
  EXPECT_EQ(shaft.userNumItem, "4");
  EXPECT_FALSE(shaft.balloonExempt);
  struct Want {
    AcDbObjectId link, reference;
    bool fromXref;
  } want[] = {{a, b, false}, {{}, x, true}, {a, a, false}};  // the old picked insert null: the carrier
  ASSERT_EQ(shaft.links.size(), std::size(want));
  for (size_t k = 0; k < std::size(want); ++k) {
    SCOPED_TRACE("link " + std::to_string(k));
    EXPECT_EQ(shaft.links[k].idLink, want[k].link);
    EXPECT_EQ(shaft.links[k].idReference, want[k].reference);
    EXPECT_EQ(shaft.links[k].fromXref, want[k].fromXref);
  }
  EXPECT_EQ(std::vector<AcDbObjectId>(shaft.idsA.begin(), shaft.idsA.end()), std::vector<AcDbObjectId>{a});
  EXPECT_EQ(std::vector<AcDbObjectId>(shaft.idsB.begin(), shaft.idsB.end()), std::vector<AcDbObjectId>{b});

  struct ListRow {
    size_t index;
    const char* key;
    const char* position;
    int rank;
    size_t idsA;
  } lists[] = {{1, "WASHER", "1", 1, 1}, {2, "PIN", "2", 3, 0}};
  for (const ListRow& l : lists) {
    SCOPED_TRACE(l.key);
    const RowView v = viewRow(rows[l.index]);
    EXPECT_EQ(v.key, l.key);
    EXPECT_EQ(v.position, l.position);
    EXPECT_EQ(v.rank, l.rank);
    EXPECT_TRUE(v.balloonExempt);
    EXPECT_TRUE(v.autoNumber);  // version 1: the old default
    EXPECT_EQ(v.userNumItem, "");
    EXPECT_EQ(static_cast<size_t>(v.idsA.length()), l.idsA);
    ASSERT_EQ(v.links.size(), 1u);
    const AcDbObjectId placeholder = v.links[0].idLink;
    EXPECT_EQ(v.links[0].idReference, placeholder);
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, placeholder, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(ref->visibility(), AcDb::kInvisible);
    EXPECT_EQ(ref->scaleFactors().sx, 2.0);
    EXPECT_EQ(ref->ownerId(), db->modelSpaceId());
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead), Acad::eOk);
    std::string name;
    block->getName(name);
    block->close();
    ref->close();
    EXPECT_EQ(name, "SOUCAST");
    CMapStringToString values;
    ASSERT_EQ(tqReadAttributes(placeholder, values), 1);
    EXPECT_EQ(values.GetCount(), 6);
    CString qty;
    EXPECT_TRUE(values.Lookup("QTY", qty));
    EXPECT_STREQ(qty.GetString(), "1");
  }
  EXPECT_EQ(transcript().find("could not"), std::string::npos) << transcript();
}

// A row that cannot be converted (its placeholder part is in neither the drawing nor the block
// library) keeps the old bill with that row; the rows that converted leave it; the count is said.
TEST_F(LegacyTest, FailingRowKeepsTheOldBill) {
  std::filesystem::remove(root.native("bin/BLK/SOUCAST.dwg"));
  const AcDbObjectId a = insert(part, {0, 0, 0});
  const std::vector<AcDbObjectId> oldRows =
      generate(2, {{2, "SHAFT", "1", 1, false, {{a, a, false}}, {}, {}}, {2, "WASHER", "2", 2, true, {}, {}, {}}});
  BomConversion done;
  ASSERT_EQ(tqConvertOldBom(oldBomId, kBomModelDictionary, "ISO_BOM.dft", &done), 1);
  EXPECT_EQ(done.converted, 1);
  EXPECT_EQ(done.failed, 1);
  EXPECT_FALSE(done.oldErased);
  EXPECT_FALSE(oldBomId.isErased());
  EXPECT_TRUE(oldRows[0].isErased());
  EXPECT_FALSE(oldRows[1].isErased());
  ZelkoBom* bill = nullptr;
  ASSERT_EQ(acdbOpenObject(bill, oldBomId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(bill->numEntries(), 1);
  EXPECT_TRUE(bill->has(oldRows[1]));
  bill->close();
  EXPECT_EQ(rowsOf(done.newBomId).size(), 1u);
  EXPECT_NE(transcript().find("ReadDwgFile"), std::string::npos) << transcript();
  EXPECT_NE(transcript().find("\n1 row(s) of the old bill of materials could not be converted"), std::string::npos)
      << transcript();
}

// What stops a conversion before its rows: an id that is no old bill (message 96 in an
// information box), a target entry that is no dictionary (message 40; the old bill stays).
TEST_F(LegacyTest, ConversionThatCannotStart) {
  generate(2, {{2, "SHAFT", "1", 1, true, {}, {}, {}}});
  EXPECT_EQ(tqConvertOldBom(part, kBomModelDictionary, "F.dft"), 0);
  const std::vector<win::Event> boxes = win::recorder().events("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].field("text"), "The old bill of materials could not be opened; it was not converted.");
  EXPECT_EQ(boxes[0].field("icon"), "Information");

  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbXrecord;
  AcDbObjectId recordId;
  ASSERT_EQ(nod->setAt("NOTADICTIONARY", record, recordId), Acad::eOk);
  record->close();
  nod->close();
  BomConversion done;
  EXPECT_EQ(tqConvertOldBom(oldBomId, "NOTADICTIONARY", "F.dft", &done), 0);
  EXPECT_NE(transcript().find("\nThe bill of materials could not be created."), std::string::npos);
  EXPECT_FALSE(oldBomId.isErased());
  EXPECT_TRUE(ui->positions.empty());
}
