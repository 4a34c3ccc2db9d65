// Parts-list tables in the drawing: the gearbox table against its golden entity list, bands that
// grow with wrapped texts, layers by text height and frame, pages by the picked height, user-block
// tables, bad formats and row lists, and tables rebuilt in place with the rows written back into
// the part references.
#include <fstream>
#include <string>
#include <vector>

#include "tablefixture.h"

namespace {

using bomtest::FakeStore;
using bomtest::TableTest;

std::string golden(const std::string& name) {
  return testsupport::env("TORQVANE_SOURCE") + "/plugins/partslist/tests/golden/" + name;
}

class PartsTableTest : public TableTest {
 protected:
  // A format derived from the shipped ISO one with some keys replaced ("Section|Key=value").
  std::string isoVariant(const std::string& name, const std::vector<std::string>& changes) {
    std::string text = root.read("formats/ISO_BOM.dft");
    for (const std::string& change : changes) {
      const size_t bar = change.find('|'), eq = change.find('=');
      const std::string section = "[" + change.substr(0, bar) + "]\n";
      const std::string key = change.substr(bar + 1, eq - bar - 1) + "=";
      const size_t sectionAt = text.find(section);
      size_t keyAt = text.find("\n" + key, sectionAt);
      if (keyAt == std::string::npos) {
        text.insert(sectionAt + section.size(), change.substr(bar + 1) + "\n");
        continue;
      }
      ++keyAt;
      text.replace(keyAt, text.find('\n', keyAt) - keyAt, change.substr(bar + 1));
    }
    writeFormat(name, text);
    return name;
  }
  // Rows shown by a drawn table: its MTexts less the heading, by the six columns.
  static int shownRows(AcDbObjectId referenceId) {
    return (count(bomtest::dumpBlock(blockOf(referenceId)), "MTEXT ") - 6) / 6;
  }
  void replaceTable(const TQPBomEntry& old, const TQPBomEntry& entry) {
    TQPBom* bill = nullptr;
    ASSERT_EQ(acdbOpenObject(bill, bomId, AcDb::kForWrite), Acad::eOk);
    bill->removeTable(old.tableId);
    bill->addTable(entry);
    bill->close();
  }
  bool erased(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead, true) != Acad::eOk) return true;
    const bool gone = object->isErased();
    object->close();
    return gone;
  }
};

// The gearbox with the shipped ISO format, one page (Enter at the page's end): heading at the
// bottom, rows upwards, a wrapped heading and wrapped designations making their bands taller.
TEST_F(PartsTableTest, GearboxTableMatchesItsGoldenEntityList) {
  CTQPartsList worker;
  prepare(worker);
  ASSERT_EQ(insert(worker, "300,20\n\n"), 1) << transcript();
  const TQPBomEntryList list = tables();
  ASSERT_EQ(list.size(), 1u);
  const TQPBomEntry& entry = list[0];
  EXPECT_EQ(entry.style, 0);
  EXPECT_EQ(entry.variant, 0);
  EXPECT_FALSE(entry.flag1);
  EXPECT_EQ(entry.word1, kHeadingBottom);
  EXPECT_FALSE(entry.flag2);
  EXPECT_EQ(entry.word2, 1);
  EXPECT_EQ(entry.word3, 0);   // the page holds the last row

  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, entry.tableId, AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(ref->position().x, 300, 1e-9);
  EXPECT_NEAR(ref->position().y, 20, 1e-9);
  char* layer = ref->layer();
  EXPECT_STREQ(layer, "PARTSLIST");
  acutDelString(layer);
  ref->close();

  const std::string dump = bomtest::dumpBlock(blockOf(entry.tableId));
  if (!testsupport::env("TORQVANE_UPDATE_GOLDEN").empty()) std::ofstream(golden("gearbox_iso_table.txt")) << dump;
  EXPECT_EQ(dump, testsupport::readText(golden("gearbox_iso_table.txt")));
}

// Heading and row bands by their texts: a heading is measured with its own height in its column
// less both margins, a wrapped cell grows its row, a cell of 5 000 characters wraps.
TEST_F(PartsTableTest, BandsGrowWithTheirWrappedTexts) {
  std::string longCell;
  for (int i = 0; i < 1000; ++i) longCell += "word ";
  const struct {
    const char* heading;
    double headingText, headingRow;
    const char* cell;
    double headingBand, rowBand;
  } rows[] = {
      /* 0 */ {"Mass", 3.5, 7, "0.0358", 7, 7},
      /* 1 */ {"Mass of the part in kilograms", 3.5, 7, "0.0358", 14, 7},
      // Five high in a 40 wide column less 2.5 each side: two lines; at the rows' height it would fit one.
      /* 2 */ {"Surface finish", 5, 10, "x", 20, 7},
      /* 3 */ {"Mass", 3.5, 7, "a rather long designation of a part", 7, 21},
      /* 4 */ {"Mass", 3.5, 7, "   padded   ", 7, 7},
  };
  for (size_t i = 0; i < std::size(rows) + 1; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const bool huge = i == std::size(rows);
    const auto& r = rows[huge ? 0 : i];
    writeFormat("BAND.dft", "[Heading]\nText=" + std::string(r.heading) + "\nTextHeight=" + std::to_string(r.headingText) +
                                "\nRowHeight=" + std::to_string(r.headingRow) +
                                "\n[Columns]\nWidth=40\nTextHeight=3.5\nRowHeight=7\n[DXF]\nHeadLocated=2\n");
    CTQPartsList worker;
    prepare(worker, "BAND.dft");
    ASSERT_EQ(worker.loadLayout(), 1);
    AcDbBlockTableRecord* block = nullptr;
    AcDbObjectId blockId;
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    block = new AcDbBlockTableRecord;
    block->setName(("BAND" + std::to_string(i)).c_str());
    ASSERT_EQ(table->add(blockId, block), Acad::eOk);
    table->close();
    double heading = 0, band = 0;
    ASSERT_EQ(worker.drawHeading(block, 0, heading), Acad::eOk);
    CStringArray cells;
    cells.Add(huge ? longCell.c_str() : r.cell);
    ASSERT_EQ(worker.drawRow(block, heading, cells, band), Acad::eOk);
    block->close();
    EXPECT_NEAR(heading, r.headingBand, 1e-9);
    if (huge) {
      EXPECT_GT(band, 100 * 7.0);   // hundreds of lines, all inside the row
      EXPECT_NE(bomtest::dumpBlock(blockId).find(longCell), std::string::npos);
    } else {
      EXPECT_NEAR(band, r.rowBand, 1e-9);
    }
  }
}

// Text layers by height (29, 30, 31), the frame on the bold layer or on "0", and the title naming
// the bill wherever "<BOMNAME>" stands.
TEST_F(PartsTableTest, LayersFrameAndTitle) {
  const struct {
    const char* boldFrame;
    const char* textHeight;
    const char* frameLayer;
    const char* textLayer;
  } rows[] = {
      /* 0 */ {"1", "3.5", "TABLEFRAME", "TABLETEXT-2.5"},
      /* 1 */ {"0", "3.5", "0", "TABLETEXT-2.5"},
      /* 2 */ {"1", "5", "TABLEFRAME", "TABLETEXT-5"},
      /* 3 */ {"1", "6", "TABLEFRAME", "TABLETEXT-7"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const auto& r = rows[i];
    const std::string format = isoVariant("L" + std::to_string(i) + ".dft",
                                          {std::string("DXF|BoldFrame=") + r.boldFrame,
                                           std::string("Columns|TextHeight=") + r.textHeight,
                                           std::string("Heading|TextHeight=") + r.textHeight, "DXF|Title=1",
                                           "Title|Text=Parts of <BOMNAME> (<BOMNAME>)", "Columns|RowHeight=12",
                                           "Heading|RowHeight=12"});
    CTQPartsList worker;
    prepare(worker, format.c_str());
    ASSERT_EQ(insert(worker, "0,0\n\n"), 1) << transcript();
    const std::string dump = bomtest::dumpBlock(blockOf(tables().back().tableId));
    // The four frame lines close the table from its origin.
    EXPECT_NE(dump.find(std::string("LINE ") + r.frameLayer + " 0.000,0.000 0.000,"), std::string::npos) << dump;
    EXPECT_EQ(count(dump, std::string("MTEXT ") + r.textLayer + " "), 1 + 6 + 6 * 6) << dump;
    EXPECT_NE(dump.find("\"Parts of GEARBOX (GEARBOX)\""), std::string::npos);
  }
}

// Pages by the picked height: a second point on the wrong side (80) and one too close (81) are
// asked again; a page records its first and last row, the page with the last row records 0.
TEST_F(PartsTableTest, PagesFollowThePickedHeight) {
  CTQPartsList worker;
  prepare(worker);
  // Heading 14 (its designation heading wraps); rows 7 or 14 (the screw's designation wraps).
  ASSERT_EQ(insert(worker, "100,100\n100,90\n100,110\n100,135\n200,100\n\n"), 1) << transcript();
  EXPECT_EQ(count(transcript(), bomtest::message(80)), 1) << transcript();
  EXPECT_EQ(count(transcript(), bomtest::message(81)), 1) << transcript();
  EXPECT_EQ(count(transcript(), bomtest::message(69)), 2);
  EXPECT_EQ(count(transcript(), bomtest::message(79)), 4);
  const TQPBomEntryList list = tables();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].word2, 1);
  EXPECT_EQ(list[0].word3, 2);
  EXPECT_EQ(list[1].word2, 3);
  EXPECT_EQ(list[1].word3, 0);
  EXPECT_EQ(shownRows(list[0].tableId) + shownRows(list[1].tableId), static_cast<int>(rows.size()));

  // A height that ends exactly at the last row gives one page that records 0.
  CTQPartsList again;
  prepare(again);
  ASSERT_EQ(insert(again, "0,0\n0,70\n"), 1) << transcript();
  const TQPBomEntryList after = tables();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[2].word2, 1);
  EXPECT_EQ(after[2].word3, 0);
  EXPECT_EQ(shownRows(after[2].tableId), static_cast<int>(rows.size()));

  // Cancel at a page prompt keeps the pages made.
  CTQPartsList cancelled;
  prepare(cancelled);
  EXPECT_EQ(insert(cancelled, "0,0\n0,35\n"), 0);
  EXPECT_EQ(tables().size(), 4u);
}

// A table of user blocks: heading block at the origin, rows above it; a row without values takes
// no space; the row blocks carry the row values by tag.
TEST_F(PartsTableTest, UserBlockTableStacksItsBlocks) {
  const std::string format = isoVariant("BLOCKS.dft", {"DXF|InsertType=1", "DXF|PartListName=ITEMLIST"});
  FakeStore::keys[kAnswer + "|" + key(rows[2])].erase("ColumnValues");
  CTQPartsList worker;
  prepare(worker, format.c_str());
  ASSERT_EQ(insert(worker, "0,0\n\n"), 1) << transcript();
  const TQPBomEntryList list = tables();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].variant, 1);
  EXPECT_EQ(list[0].text1, "PL_ISO_HEAD_BOTTOM");
  EXPECT_EQ(list[0].text2, "PL_ISO_ROW");
  const std::string dump = bomtest::dumpBlock(blockOf(list[0].tableId));
  EXPECT_EQ(dump,
            "INSERT PARTSLIST PL_ISO_HEAD_BOTTOM 0.000,0.000\n"
            "INSERT PARTSLIST PL_ISO_ROW 0.000,14.000\n"
            "INSERT PARTSLIST PL_ISO_ROW 0.000,21.000\n"
            "INSERT PARTSLIST PL_ISO_ROW 0.000,28.000\n"
            "INSERT PARTSLIST PL_ISO_ROW 0.000,35.000\n"
            "INSERT PARTSLIST PL_ISO_ROW 0.000,42.000\n"
            "LINE 0 0.000,49.000 180.000,49.000\n");
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, blockOf(list[0].tableId), AcDb::kForRead), Acad::eOk);
  const AcDbObjectId firstRow = block->entityIds()[1];
  block->close();
  CMapStringToString values;
  ASSERT_EQ(tqReadAttributes(firstRow, values), 1);
  CString item, name;
  EXPECT_TRUE(values.Lookup("ITEM", item));
  EXPECT_STREQ(item, "1");
  EXPECT_TRUE(values.Lookup("NAME", name));
  EXPECT_FALSE(name.IsEmpty());
}

// Bad input makes no table: a format without column widths leaves no block behind, a missing
// user block says 109, and listed row ids that are no rows of the bill are skipped.
TEST_F(PartsTableTest, BadFormatsAndForeignRowIds) {
  writeFormat("NOWIDTH.dft", "[Heading]\nText=A\n[Columns]\nTextHeight=2.5\n[DXF]\nInsertType=0\n");
  const std::string noEntry = isoVariant("NOENTRY.dft", {"DXF|InsertType=1", "DXF|PartListName=NOSUCH"});
  const std::string noBlock = isoVariant("NOBLOCK.dft", {"DXF|InsertType=1", "DXF|PartListName=ITEMLIST"});
  for (const char* format : {"NOWIDTH.dft", noEntry.c_str()}) {
    SCOPED_TRACE(format);
    cad::commandLine().clearTranscript();
    CTQPartsList worker;
    prepare(worker, format);
    EXPECT_EQ(insert(worker, "0,0\n\n"), 0);
    EXPECT_EQ(tableBlocks(), 0);
    EXPECT_TRUE(tables().empty());
  }
  EXPECT_EQ(count(transcript(), bomtest::message(109)), 1);
  ASSERT_EQ(std::remove(root.native("bin/BLK/PL_ISO_ROW.dwg").c_str()), 0);
  cad::commandLine().clearTranscript();
  CTQPartsList missing;
  prepare(missing, noBlock.c_str());
  EXPECT_EQ(insert(missing, "0,0\n\n"), 0);
  EXPECT_EQ(count(transcript(), bomtest::message(109)), 1) << transcript();
  EXPECT_EQ(tableBlocks(), 0);

  // The listed rows: a row, an insert of the drawing, numbers of nothing, another row.
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const AcDbObjectId screw = space->entityIds().front();
  space->close();
  FakeStore::keys[kAnswer + "|Globals"]["PartsListType"] = "1";
  for (const std::string& listed : {key(rows[1]), key(screw), std::string("999999"), std::string("-3"),
                                    std::string("abc"), key(rows[3])})
    FakeStore::keys[kAnswer + "|PartsList"][listed] = "x";
  CTQPartsList listedWorker;
  prepare(listedWorker);
  ASSERT_EQ(insert(listedWorker, "0,0\n"), 1) << transcript();
  const TQPBomEntryList list = tables();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].style, 2);
  ASSERT_EQ(list[0].rowIds.length(), 2);
  EXPECT_TRUE((list[0].rowIds[0] == rows[1] && list[0].rowIds[1] == rows[3]) ||
              (list[0].rowIds[0] == rows[3] && list[0].rowIds[1] == rows[1]));
  EXPECT_EQ(shownRows(list[0].tableId), 2);
}

// The row values by tag: ',' stays in a value, the later of two columns on one tag wins, and a row
// made from a user part in this exchange is found under the list editor's key.
TEST_F(PartsTableTest, RowValuesByTagAndEditorKeys) {
  configure(std::string(bomtest::kPartsConfig) + "[BomAttribsDef]\nFIRST=T1,T2\nSECOND=T2\nNONE=T3\n");
  writeFormat("TAGS.dft", "[Heading]\nColumnNames=FIRST,SECOND,OTHER\n[Columns]\nWidth=10,10,10\n");
  const std::string userKey = key(rows[4]);
  tqGetDocKeyList().AddTail(userKey.c_str());
  tqGetDocKeyMap().SetAt("USERPART7", userKey.c_str());
  FakeStore::keys[kAnswer + "|USERPART7"]["ColumnValues"] = "a, b#c#d";
  CTQPartsList worker;
  prepare(worker, "TAGS.dft");
  ASSERT_EQ(worker.loadAttributeDefs(), 1);
  CMapStringToString values;
  ASSERT_EQ(worker.getRowAttributeValues(userKey.c_str(), values), 1);
  EXPECT_EQ(values.GetCount(), 2);
  CString t1, t2;
  EXPECT_TRUE(values.Lookup("T1", t1));
  EXPECT_STREQ(t1, "a, b");
  EXPECT_TRUE(values.Lookup("T2", t2));
  EXPECT_STREQ(t2, "c");
  CStringArray cells;
  ASSERT_EQ(worker.getRowValues(rows[4], cells), 1);
  ASSERT_EQ(cells.GetSize(), 3);
  EXPECT_STREQ(cells[2], "d");
  // A row without values in the answer has none.
  FakeStore::keys[kAnswer + "|" + key(rows[0])].erase("ColumnValues");
  EXPECT_EQ(worker.getRowValues(rows[0], cells), 0);
  tqGetDocKeyList().RemoveAll();
  tqGetDocKeyMap().RemoveAll();
}

// Range tables rebuilt from their records: a range beyond the rows is erased (its record stays),
// a last row beyond the rows shows up to the last, last 0 shows every row from the first.
TEST_F(PartsTableTest, RangeTablesRebuiltFromTheirRecords) {
  const struct {
    int first, last;
    int shown;   // -1: erased
  } cases[] = {
      /* 0 */ {1, 0, 6}, /* 1 */ {2, 3, 2}, /* 2 */ {4, 9, 3}, /* 3 */ {5, 5, 1}, /* 4 */ {7, 0, -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const auto& c = cases[i];
    CTQPartsList maker;
    prepare(maker);
    ASSERT_EQ(insert(maker, "0,0\n\n"), 1);
    const TQPBomEntry made = tables().back();
    TQPBomEntry entry = made;
    entry.word2 = static_cast<Adesk::UInt16>(c.first);
    entry.word3 = static_cast<Adesk::UInt16>(c.last);
    replaceTable(made, entry);
    CTQPartsList worker;
    prepare(worker);
    ASSERT_EQ(worker.refreshTables(), 1);
    if (c.shown < 0) {
      EXPECT_TRUE(erased(entry.tableId));
    } else {
      EXPECT_FALSE(erased(entry.tableId));
      EXPECT_EQ(shownRows(entry.tableId), c.shown);
    }
    EXPECT_EQ(tables().size(), 1u);   // the record stays, erased or not
    replaceTable(entry, made);           // the next case's refresh leaves this table as it was
    TQPBom* bill = nullptr;
    ASSERT_EQ(acdbOpenObject(bill, bomId, AcDb::kForWrite), Acad::eOk);
    bill->removeTable(made.tableId);
    bill->close();
  }
}

// A changed row value rebuilds the table in place (same insert, same block) and reaches the
// attributes of the row's part references; a row added since joins a range without a last row.
TEST_F(PartsTableTest, RefreshRebuildsInPlaceAndWritesTheParts) {
  CTQPartsList maker;
  prepare(maker);
  ASSERT_EQ(insert(maker, "0,0\n\n"), 1);
  const TQPBomEntry entry = tables().front();
  const AcDbObjectId blockId = blockOf(entry.tableId);
  const bomtest::RowView screw = bomtest::viewRow(rows[0]);
  setCells(rows[0], "1#4#Hexagon head screw, long#ISO 4017 - M10 x 45 - 8.8#Steel 8.8#0.0389");
  // Every row's part references take their values: its own block's inserts are its idsA here.
  TQPBom* bill = nullptr;
  ASSERT_EQ(acdbOpenObject(bill, bomId, AcDb::kForWrite), Acad::eOk);
  TQPBomRow* row = nullptr;
  ASSERT_EQ(acdbOpenObject(row, rows[0], AcDb::kForWrite), Acad::eOk);
  for (const TQPBomLink& link : screw.links) row->appendIdA(link.idLink);
  row->close();
  AcDbObjectId added;
  ASSERT_EQ(bill->addRow("9", "EXTRA", 50, added), Acad::eOk);
  bill->close();
  setCells(added, "9#1#Extra part#X-1#S235JR#1.0");

  CTQPartsList worker;
  prepare(worker);
  ASSERT_EQ(worker.refreshTables(), 1) << transcript();
  const std::string dump = bomtest::dumpBlock(blockId);
  EXPECT_EQ(blockOf(entry.tableId), blockId);
  EXPECT_EQ(tables().size(), 1u);
  EXPECT_NE(dump.find("\"Hexagon head screw, long\""), std::string::npos) << dump;
  EXPECT_EQ(dump.find("\"ISO 4017 - M10 x 40 - 8.8\""), std::string::npos);
  EXPECT_NE(dump.find("\"Extra part\""), std::string::npos);
  EXPECT_EQ(shownRows(entry.tableId), static_cast<int>(rows.size()) + 1);
  for (const TQPBomLink& link : screw.links) {
    CMapStringToString values;
    ASSERT_EQ(tqReadAttributes(link.idLink, values), 1);
    CString designation, pos, qty;
    values.Lookup("DESIGNATION", designation);
    values.Lookup("POS", pos);
    values.Lookup("QTY", qty);
    EXPECT_STREQ(designation, "ISO 4017 - M10 x 45 - 8.8");
    EXPECT_STREQ(pos, "1");
    EXPECT_STREQ(qty, "4");
  }
}

}  // namespace
