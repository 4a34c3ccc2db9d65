// A drawing with bills in model space and in paper space saved by the host, checked by ezdxf,
// and read back: the same bills, rows, links, tables and balloons.
#include <cstdlib>
#include <sstream>

#include "bomfixture.h"
#include "cad/sysvars.h"
#include "partslist/bomdicts.h"
#include "testsupport/probe.h"

using namespace bomtest;

namespace {

// Handles are stored with the drawing, while object ids hold only for the open database; only
// handles can be compared between the saved and the reopened drawing.
std::string handleOf(AcDbObjectId id) { return id.isNull() ? "null" : id.handle().ascii(); }

std::string idsText(const AcDbObjectIdArray& ids) {
  // A space goes before each id, so an empty list adds nothing to the line, and the stored order
  // shows in the text.
  std::string s;
  for (const AcDbObjectId& id : ids) s += " " + handleOf(id);
  return s;
}

// Every bill of both dictionaries with its fields, tables and rows, ids by handle.
std::string dump(AcDbDatabase* d) {
  // A missing dictionary or an unopenable row is left out and an unopenable bill gets a line of
  // its own, so a loss on reading back shows as a difference between two dumps.
  std::ostringstream out;
  AcDbDictionary* nod = nullptr;
  if (d->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return "no dictionary";
  for (const char* entry : {kBomModelDictionary, kBomPaperDictionary}) {
    AcDbObjectId dictId;
    if (nod->getAt(entry, dictId) != Acad::eOk) continue;
    AcDbDictionary* dict = nullptr;
    if (acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) continue;
    out << entry << "\n";
    for (const auto& [key, bomId] : dict->entries()) {
      TQPBom* bom = nullptr;
      if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) {
        out << " " << key << " not a bill\n";
        continue;
      }
      out << " " << key << " " << bom->name() << " [" << bom->format() << "]\n";
      for (const TQPBomEntry& t : bom->tables())
        out << "  table " << handleOf(t.tableId) << " " << t.style << " " << t.variant << " " << t.text1 << "|"
            << t.text2 << " " << t.flag1 << t.word1 << t.flag2 << t.word2 << t.word3 << " rows" << idsText(t.rowIds)
            << "\n";
      // The key of the entry and the key held by the row are both written, so a row filed under
      // the wrong entry shows up.
      for (const auto& [rowKey, rowId] : bom->entries()) {
        TQPBomRow* row = nullptr;
        if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) continue;
        out << "  " << rowKey << " " << handleOf(rowId) << " " << row->key() << " pos " << row->position() << " rank "
            << row->rank() << " auto " << row->autoNumber() << " exempt " << row->balloonExempt() << " n "
            << row->userNumItem() << " A" << idsText(row->idsA()) << " B" << idsText(row->idsB()) << "\n";
        for (const TQPBomLink& l : row->links())
          out << "   link " << handleOf(l.idLink) << " " << handleOf(l.idReference) << " " << l.fromXref << " balloons"
              << idsText(l.balloonIds) << "\n";
        row->close();
      }
      bom->close();
    }
    dict->close();
  }
  nod->close();
  return out.str();
}

void setSavedShort(const char* name, int value) {
  // The value's type must match the variable's, and both TILEMODE and CVPORT are short integers.
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
}

}  // namespace

TEST_F(BomTest, BillsSavedAndReadBack) {
  // One block serves as part, xref, table and balloon alike, since the bill's records only need
  // ids of distinct inserts.
  const AcDbObjectId part = makeBlock("PART", {{"POS", ""}});
  struct Space {
    int tilemode;
    AcDbObjectId owner;
    const char* name;
  } spaces[] = {{1, db->modelSpaceId(), "Gearbox"}, {0, db->paperSpaceId(), "Sheet list"}};
  for (const Space& s : spaces) {
    // TILEMODE decides which space is current when tqCreateBom runs, and so which dictionary takes
    // the bill. With TILEMODE 0, CVPORT 1 means paper space itself and not a viewport in it, so it
    // is set second.
    setSavedShort("TILEMODE", s.tilemode);
    setSavedShort("CVPORT", 1);
    const AcDbObjectId a = insert(part, {0, 0, 0}, s.owner), b = insert(part, {20, 0, 0}, s.owner);
    const AcDbObjectId xref = insert(part, {40, 0, 0}, s.owner), table = insert(part, {0, -50, 0}, s.owner);
    const AcDbObjectId balloon = insert(part, {5, 10, 0}, s.owner);
    AcDbObjectId bomId;
    ASSERT_EQ(tqCreateBom(s.name, "ISO_BOM.dft", bomId), Acad::eOk);
    TQPBom* bom = nullptr;
    ASSERT_EQ(acdbOpenObject(bom, bomId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(bom->addPart(place("SHAFT 20x100", a, a), "1", 1), Acad::eOk);
    // The key is already in the bill, so this part joins the first shaft's row as a second link.
    // With the bearing and the grease, each bill ends with three rows.
    ASSERT_EQ(bom->addPart(place("SHAFT 20x100", b, b), "", 0), kBomJoinedRow);
    ASSERT_EQ(bom->addPart(place("Bearing 6204", b, xref, true), "2", 2), Acad::eOk);
    AcDbObjectId listRow, shaftRow;
    ASSERT_EQ(bom->addListRow(place("Grease", a, b), listRow), Acad::eOk);
    ASSERT_TRUE(bom->findRowIdByKey("SHAFT 20x100", shaftRow));
    TQPBomEntry e;
    e.tableId = table;
    e.style = 1;
    e.text1 = "Parts list";
    // Shaft first, then the list row: the dump writes these ids in order, so a reordering on
    // saving would show.
    e.rowIds.append(shaftRow);
    e.rowIds.append(listRow);
    bom->addTable(e);
    bom->close();
    TQPBomRow* row = nullptr;
    ASSERT_EQ(acdbOpenObject(row, shaftRow, AcDb::kForWrite), Acad::eOk);
    // The ids name the first shaft's link, a and a, not the second's, so the dump can show a
    // balloon moving to the wrong link.
    row->addBalloon(a, a, balloon);
    // The two lists get different ids, so a mix-up between them on saving or reading changes the
    // dump.
    row->appendIdA(table);
    row->appendIdB(balloon);
    row->setUserNumItem("3");
    row->close();
  }
  const std::string before = dump(db);
  // Two empty dumps would also be equal at the end, so both bills must be present before saving.
  // Each dictionary numbers its own entries, hence *P1 in both.
  ASSERT_NE(before.find("TQPPSBOMDICTIONARY\n *P1 Sheet list"), std::string::npos) << before;
  ASSERT_NE(before.find("TQPITEMROLLDICTIONARY\n *P1 Gearbox"), std::string::npos) << before;

  const std::string path = root.native("Bills.dxf");
  ASSERT_EQ(db->saveAs(path.c_str()), Acad::eOk);
  // This check depends on the machine having ezdxf; the reading back below runs either way.
  if (testsupport::havePython("ezdxf")) {
    const std::string report = path + ".txt";
    const std::string check = "/usr/bin/python3 " + testsupport::env("TORQVANE_SOURCE") +
                              "/plugins/partslist/tests/check_bills.py " + path + " > " + report;
    EXPECT_EQ(std::system(check.c_str()), 0) << testsupport::readText(report);
    // One bill in each dictionary makes 2 bills, and three rows in each make 6.
    EXPECT_EQ(testsupport::readText(report),
              "errors 0\nTQPITEMROLLDICTIONARY 1\nTQPPSBOMDICTIONARY 1\nZELKOBOM 2\nTQPBomRow 6\n");
  }

  // False asks for no default drawing, as a database that is to be filled by readDwgFile needs.
  AcDbDatabase reopened(false);
  ASSERT_EQ(reopened.readDwgFile(path.c_str()), Acad::eOk);
  // Each entry in the audit log fails the test with its own text, even if the dumps agree.
  for (const auto& entry : reopened.auditLog()) ADD_FAILURE() << entry.code << " " << entry.message;
  EXPECT_EQ(dump(&reopened), before);
}
