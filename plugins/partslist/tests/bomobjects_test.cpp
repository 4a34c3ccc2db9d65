// Bills and rows: the records (the bill's starts with its rows; dead ids dropped on reading; cut
// or negative records stop with an error), and the operations on rows: ranks, largest numbers,
// joining rows, removing rows with their tables, merging, links replaced as stored, balloon
// pruning.
#include "bomfixture.h"
#include "tapefiler.h"

using namespace bomtest;

namespace {

class BomObjectsTest : public BomTest {
 protected:
  void SetUp() override {
    BomTest::SetUp();
    part = makeBlock("PART");
    ASSERT_EQ(tqCreateBom("Gearbox", "ISO_BOM.dft", bomId), Acad::eOk);
  }

  TQPBom* openBom(AcDb::OpenMode mode = AcDb::kForWrite) {
    TQPBom* bom = nullptr;
    EXPECT_EQ(acdbOpenObject(bom, bomId, mode), Acad::eOk);
    return bom;
  }

  AcDbObjectId addRow(const char* position, const char* key, int rank) {
    TQPBom* bom = openBom();
    AcDbObjectId id;
    EXPECT_EQ(bom->addRow(position, key, static_cast<Adesk::Int16>(rank), id), Acad::eOk);
    bom->close();
    return id;
  }

  template <class Change>
  void changeRow(AcDbObjectId id, Change change) {
    TQPBomRow* row = nullptr;
    ASSERT_EQ(acdbOpenObject(row, id, AcDb::kForWrite), Acad::eOk);
    change(*row);
    row->close();
  }

  AcDbObjectId part;
  AcDbObjectId bomId;
};

// Counts the ids of a tape.
std::vector<AcDbObjectId> idsOn(const TapeFiler& t) {
  std::vector<AcDbObjectId> ids;
  for (const Value& v : t.tape)
    if (v.kind == Kind::Id) ids.push_back(v.id);
  return ids;
}

}  // namespace

// The bill's record files the dictionary's data (its rows) first, then its own fields; a save and
// reopen cannot show this, as the host writes dictionary entries as groups of its own.
TEST_F(BomObjectsTest, BillRecordStartsWithItsRows) {
  const AcDbObjectId r1 = addRow("1", "A", 1), r2 = addRow("2", "B", 2);
  TQPBom* bom = openBom(AcDb::kForRead);
  TapeFiler whole, base;
  ASSERT_EQ(bom->dwgOutFields(&whole), Acad::eOk);
  ASSERT_EQ(bom->AcDbDictionary::dwgOutFields(&base), Acad::eOk);
  bom->close();
  ASSERT_LT(base.tape.size(), whole.tape.size());
  EXPECT_TRUE(std::equal(base.tape.begin(), base.tape.end(), whole.tape.begin()));
  const std::vector<AcDbObjectId> baseIds = idsOn(base);
  EXPECT_NE(std::find(baseIds.begin(), baseIds.end(), r1), baseIds.end());
  EXPECT_NE(std::find(baseIds.begin(), baseIds.end(), r2), baseIds.end());
  // then: 1, name, format, the table count
  const Value* own = &whole.tape[base.tape.size()];
  EXPECT_EQ(own[0].kind, Kind::Int16);
  EXPECT_EQ(own[0].i, 1);
  EXPECT_EQ(own[1].s, "Gearbox");
  EXPECT_EQ(own[2].s, "ISO_BOM.dft");
  EXPECT_EQ(own[3].kind, Kind::Int32);

  // read into a new bill: the rows come back as its entries
  TQPBom copy;
  whole.rewind();
  ASSERT_EQ(copy.dwgInFields(&whole), Acad::eOk);
  EXPECT_TRUE(whole.atEnd());
  EXPECT_EQ(copy.numEntries(), 2);
  EXPECT_TRUE(copy.has(r1));
  EXPECT_TRUE(copy.has(r2));
  EXPECT_STREQ(copy.name(), "Gearbox");
}

// A round trip of a row through its record keeps every field; links, idsA and idsB whose ids are
// dead on reading are dropped, a null carrier (external reference) stays, balloons stay as read.
TEST_F(BomObjectsTest, RowRecordDropsDeadIds) {
  const AcDbObjectId a = insert(part, {0, 0, 0}), b = insert(part, {10, 0, 0}), gone = insert(part, {20, 0, 0});
  const AcDbObjectId balloon = insert(part, {30, 0, 0});
  const AcDbObjectId invalid = AcDbObjectId::fromRaw(0x7ffffff0);
  struct Case {
    const char* what;
    AcDbObjectId link, reference;
    bool fromXref, kept;
  } cases[] = {
      {"both live", a, b, false, true},                  // 0
      {"external reference", {}, b, true, true},         // 1
      {"carrier erased", gone, b, false, false},         // 2
      {"picked insert erased", a, gone, false, false},   // 3
      {"carrier invalid", invalid, b, false, false},     // 4
      {"picked insert invalid", a, invalid, false, false},  // 5
      {"picked insert null", a, {}, false, false},       // 6
      {"carrier itself picked", b, b, false, true},      // 7
  };
  const AcDbObjectId rowId = addRow("7", "M10x20 \"ISO\"", 4);
  changeRow(rowId, [&](TQPBomRow& row) {
    row.setAutoNumber(false);
    row.setBalloonExempt(true);
    row.setUserNumItem("12,5");
    for (const Case& c : cases) {
      TQPBomLink link;
      link.idLink = c.link;
      link.idReference = c.reference;
      link.fromXref = c.fromXref;
      link.balloonIds.append(balloon);
      link.balloonIds.append(gone);
      row.addLinkObject(link);
    }
    for (AcDbObjectId id : {a, gone, invalid, AcDbObjectId::kNull}) row.appendIdA(id);
    for (AcDbObjectId id : {invalid, b}) row.appendIdB(id);
  });
  TapeFiler tape;
  {
    TQPBomRow* row = nullptr;
    ASSERT_EQ(acdbOpenObject(row, rowId, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(row->dwgOutFields(&tape), Acad::eOk);
    row->close();
  }
  erase(gone);
  TQPBomRow copy;
  ASSERT_EQ(copy.dwgInFields(&tape), Acad::eOk);
  EXPECT_TRUE(tape.atEnd());
  EXPECT_STREQ(copy.key(), "M10x20 \"ISO\"");
  EXPECT_STREQ(copy.position(), "7");
  EXPECT_STREQ(copy.userNumItem(), "12,5");
  EXPECT_EQ(copy.rank(), 4);
  EXPECT_FALSE(copy.autoNumber());
  EXPECT_TRUE(copy.balloonExempt());
  std::vector<const Case*> expected;
  for (const Case& c : cases)
    if (c.kept) expected.push_back(&c);
  ASSERT_EQ(copy.links().size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(expected[k]->what);
    EXPECT_EQ(copy.links()[k].idLink, expected[k]->link);
    EXPECT_EQ(copy.links()[k].idReference, expected[k]->reference);
    EXPECT_EQ(copy.links()[k].fromXref, expected[k]->fromXref);
    EXPECT_EQ(copy.links()[k].balloonIds.length(), 2);  // as read, the balloon check prunes them
  }
  ASSERT_EQ(copy.idsA().length(), 1);
  EXPECT_EQ(copy.idsA()[0], a);
  ASSERT_EQ(copy.idsB().length(), 1);
  EXPECT_EQ(copy.idsB()[0], b);
}

// Table entries: an entry whose table insert is dead is dropped; dead row ids are skipped.
TEST_F(BomObjectsTest, BillRecordDropsDeadTables) {
  const AcDbObjectId r1 = addRow("1", "A", 1), r2 = addRow("2", "B", 2);
  const AcDbObjectId live = insert(part, {0, 0, 0}), gone = insert(part, {5, 0, 0});
  TQPBom* bom = openBom();
  TQPBomEntry e;
  e.style = 2;
  e.variant = 3;
  e.text1 = "Sheet 1";
  e.text2 = "of 2";
  e.flag1 = false;
  e.word1 = 7;
  e.flag2 = true;
  e.word2 = 8;
  e.word3 = 9;
  e.tableId = live;
  e.rowIds.append(r1);
  e.rowIds.append(AcDbObjectId::fromRaw(0x7ffffff1));
  e.rowIds.append(r2);
  bom->addTable(e);
  e.tableId = gone;
  bom->addTable(e);
  e.tableId = AcDbObjectId::kNull;
  bom->addTable(e);
  TapeFiler tape;
  ASSERT_EQ(bom->dwgOutFields(&tape), Acad::eOk);
  bom->close();
  erase(gone);
  TQPBom copy;
  ASSERT_EQ(copy.dwgInFields(&tape), Acad::eOk);
  ASSERT_EQ(copy.tables().size(), 1u);
  const TQPBomEntry& t = copy.tables()[0];
  EXPECT_EQ(t.tableId, live);
  EXPECT_EQ(t.style, 2);
  EXPECT_EQ(t.variant, 3);
  EXPECT_EQ(t.text1, "Sheet 1");
  EXPECT_EQ(t.text2, "of 2");
  EXPECT_FALSE(t.flag1);
  EXPECT_EQ(t.word1, 7);
  EXPECT_TRUE(t.flag2);
  EXPECT_EQ(t.word2, 8);
  EXPECT_EQ(t.word3, 9);
  ASSERT_EQ(t.rowIds.length(), 2);
  EXPECT_EQ(t.rowIds[0], r1);
  EXPECT_EQ(t.rowIds[1], r2);
}

// A record cut anywhere, or one whose count is negative or far beyond its end, stops the read
// with an error status.
TEST_F(BomObjectsTest, CutAndNegativeRecordsStopWithAnError) {
  const AcDbObjectId a = insert(part, {0, 0, 0});
  const AcDbObjectId rowId = addRow("1", "A", 1);
  changeRow(rowId, [&](TQPBomRow& row) {
    row.addLink(place("A", a, a));
    row.appendIdA(a);
  });
  TQPBom* bom = openBom();
  TQPBomEntry e;
  e.style = 1;
  e.tableId = a;
  e.rowIds.append(rowId);
  bom->addTable(e);
  TapeFiler bomTape;
  bom->dwgOutFields(&bomTape);
  bom->close();
  TapeFiler rowTape;
  TQPBomRow* row = nullptr;
  ASSERT_EQ(acdbOpenObject(row, rowId, AcDb::kForRead), Acad::eOk);
  row->dwgOutFields(&rowTape);
  row->close();

  struct Record {
    const char* what;
    const TapeFiler* tape;
    bool bill;
  } records[] = {{"bill", &bomTape, true}, {"row", &rowTape, false}};
  for (const Record& r : records) {
    for (size_t cut = 0; cut < r.tape->tape.size(); ++cut) {
      SCOPED_TRACE(std::string(r.what) + " cut at " + std::to_string(cut));
      TapeFiler t;
      t.tape.assign(r.tape->tape.begin(), r.tape->tape.begin() + static_cast<long>(cut));
      TQPBom b;
      TQPBomRow w;
      EXPECT_NE(r.bill ? b.dwgInFields(&t) : w.dwgInFields(&t), Acad::eOk);
    }
    // every count of the record made negative, then huge
    for (size_t k = 0; k < r.tape->tape.size(); ++k) {
      const Value& v = r.tape->tape[k];
      const bool isCount = (v.kind == Kind::Int32 || (v.kind == Kind::Int16 && k + 1 < r.tape->tape.size() &&
                                                       v.i == 1 && r.tape->tape[k + 1].kind == Kind::Id));
      if (!isCount) continue;
      for (int64_t bad : {int64_t{-1}, int64_t{-32768}, int64_t{32767}}) {
        SCOPED_TRACE(std::string(r.what) + " count at " + std::to_string(k) + " = " + std::to_string(bad));
        TapeFiler t = *r.tape;
        t.rewind();
        t.tape[k].i = bad;
        TQPBom b;
        TQPBomRow w;
        EXPECT_NE(r.bill ? b.dwgInFields(&t) : w.dwgInFields(&t), Acad::eOk);
      }
    }
  }
}

// Ranks 3, 1, 1, 2 come out as the two rank-1 rows in dictionary order, then 2, then 3; the
// iterator walks, seeks and stops at its ends.
TEST_F(BomObjectsTest, RowsByRank) {
  const AcDbObjectId r3 = addRow("1", "A", 3), r1a = addRow("2", "B", 1), r1b = addRow("3", "C", 1),
                     r2 = addRow("4", "D", 2);
  TQPBom* bom = openBom(AcDb::kForRead);
  std::unique_ptr<BomRowIterator> it(bom->rowsByRank());
  bom->close();
  std::vector<AcDbObjectId> order;
  for (; !it->done(); it->step()) order.push_back(it->objectId());
  EXPECT_EQ(order, (std::vector<AcDbObjectId>{r1a, r1b, r2, r3}));
  EXPECT_EQ(it->step(), 0);
  EXPECT_TRUE(it->objectId().isNull());
  EXPECT_EQ(it->seek(4), 0);
  EXPECT_EQ(it->seek(-1), 0);
  EXPECT_EQ(it->seekId(r2), 1);
  EXPECT_EQ(it->objectId(), r2);
  EXPECT_EQ(it->seekId(bomId), 0);
  BomRowIterator empty{AcDbObjectIdArray()};
  EXPECT_TRUE(empty.done());
  EXPECT_TRUE(empty.objectId().isNull());
}

// The largest position is the largest value of leading digits; erased rows do not count.
TEST_F(BomObjectsTest, MaxNumbers) {
  struct Case {
    std::vector<std::pair<const char*, int>> rows;
    int position, rank;
  } cases[] = {
      {{{"12", 1}, {"3a", 5}, {"", 2}}, 12, 5},  // 0
      {{}, 0, 0},                                // 1
      {{{"A7", 3}, {"007", 1}}, 7, 3},           // 2
      {{{"9", -2}}, 9, 0},                       // 3: both start at 0
      {{{" 15", 1}, {"-40", 2}, {"99999999999", 1}}, 2147483647, 2},  // 4: as atoi reads, within int
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n++));
    TQPBom* bom = openBom();
    bom->removeAllRows(true, false);
    AcDbObjectId id;
    for (const auto& [position, rank] : c.rows) bom->addRow(position, "K", static_cast<Adesk::Int16>(rank), id);
    int maxPosition = -1, maxRank = -1;
    bom->maxNumbers(maxPosition, maxRank);
    bom->close();
    EXPECT_EQ(maxPosition, c.position);
    EXPECT_EQ(maxRank, c.rank);
  }
}

// A part joins the row of its key (23) or makes a row (0); a list row keeps no balloons and the
// user's quantity; keys match with case.
TEST_F(BomObjectsTest, PartsJoinRowsByKey) {
  const AcDbObjectId a = insert(part, {0, 0, 0}), b = insert(part, {10, 0, 0});
  TQPBom* bom = openBom();
  EXPECT_EQ(bom->addPart(place("M10", a, a), "1", 1), Acad::eOk);
  EXPECT_EQ(bom->addPart(place("M10", b, b), "9", 9), kBomJoinedRow);
  EXPECT_EQ(bom->addPart(place("M10", b, b), "9", 9), kBomJoinedRow);  // the same link once
  EXPECT_EQ(bom->addPart(place("m10", b, b), "2", 2), Acad::eOk);
  AcDbObjectId listRow;
  EXPECT_EQ(bom->addListRow(place("SCREW", a, a), listRow), Acad::eOk);
  AcDbObjectId upper, lower;
  EXPECT_TRUE(bom->findRowIdByKey("M10", upper));
  EXPECT_TRUE(bom->findRowIdByKey("m10", lower));
  EXPECT_FALSE(bom->findRowIdByKey("M 10", lower));
  bom->close();
  const RowView m10 = viewRow(upper);
  EXPECT_EQ(m10.position, "1");
  EXPECT_EQ(m10.links.size(), 2u);
  const RowView list = viewRow(listRow);
  EXPECT_TRUE(list.balloonExempt);
  EXPECT_FALSE(list.autoNumber);
  EXPECT_EQ(list.key, "SCREW");
  ASSERT_EQ(list.links.size(), 1u);
}

// Removing a row: not a row of the bill -> 22; tables with a style lose the row and an emptied
// one has its insert erased (the entry stays); balloons go only when asked.
TEST_F(BomObjectsTest, RemoveRowErasesAnEmptiedTableInsert) {
  const AcDbObjectId r1 = addRow("1", "A", 1), r2 = addRow("2", "B", 2);
  const AcDbObjectId tableA = insert(part, {0, 0, 0}), tableB = insert(part, {50, 0, 0}),
                     tableC = insert(part, {90, 0, 0});
  // A balloon: the only mark of a balloon block placed once.
  const AcDbObjectId balloonBlock = makeBlock("ZELKBALL0000TEST");
  const AcDbObjectId carrier = insert(part, {0, 90, 0}), balloon = insert(part, {0, 0, 0}, balloonBlock);
  const AcDbObjectId placed = insert(balloonBlock, {9, 90, 0});
  changeRow(r1, [&](TQPBomRow& row) {
    row.addLink(place("A", carrier, carrier));
    row.addBalloon(carrier, carrier, balloon);
  });
  TQPBom* bom = openBom();
  TQPBomEntry only1, both, plain;
  only1.style = 1;
  only1.tableId = tableA;
  only1.rowIds.append(r1);
  both.style = 1;
  both.tableId = tableB;
  both.rowIds.append(r1);
  both.rowIds.append(r2);
  plain.style = 0;  // a table without style keeps its ids
  plain.tableId = tableC;
  plain.rowIds.append(r1);
  bom->addTable(only1);
  bom->addTable(both);
  bom->addTable(plain);
  EXPECT_EQ(bom->countLiveTables(), 3);
  EXPECT_EQ(bom->removeRow(bomId, false), kBomRowNotInBom);
  EXPECT_EQ(bom->removeRow(r1, false), Acad::eOk);
  EXPECT_EQ(bom->removeRow(r1, false), kBomRowNotInBom);
  EXPECT_EQ(bom->countLiveTables(), 2);
  ASSERT_EQ(bom->tables().size(), 3u);
  EXPECT_TRUE(bom->tables()[0].rowIds.isEmpty());
  EXPECT_EQ(bom->tables()[1].rowIds.length(), 1);
  EXPECT_EQ(bom->tables()[2].rowIds.length(), 1);
  EXPECT_EQ(bom->numEntries(), 1);
  bom->close();
  EXPECT_TRUE(tableA.isErased());
  EXPECT_FALSE(tableB.isErased());
  EXPECT_TRUE(r1.isErased());
  EXPECT_FALSE(placed.isErased());  // eraseBalloons was not set

  bom = openBom();
  changeRow(r2, [&](TQPBomRow& row) {
    row.addLink(place("B", carrier, carrier));
    row.addBalloon(carrier, carrier, balloon);
  });
  EXPECT_EQ(bom->removeAllRows(true, true), Acad::eOk);
  EXPECT_TRUE(bom->tables().empty());
  EXPECT_EQ(bom->numEntries(), 0);
  bom->close();
  EXPECT_TRUE(placed.isErased());
  EXPECT_TRUE(tableB.isErased());
}

// Merging takes links (an equal one once) and both id lists; the merged row stays, emptied.
TEST_F(BomObjectsTest, MergeRows) {
  const AcDbObjectId a = insert(part, {0, 0, 0}), b = insert(part, {10, 0, 0});
  const AcDbObjectId into = addRow("1", "A", 1), from = addRow("2", "B", 2);
  changeRow(into, [&](TQPBomRow& row) {
    row.addLink(place("A", a, a));
    row.appendIdA(a);
  });
  changeRow(from, [&](TQPBomRow& row) {
    row.addLink(place("B", a, a));
    row.addLink(place("B", b, b));
    row.appendIdA(a);
    row.appendIdB(b);
  });
  TQPBom* bom = openBom();
  EXPECT_EQ(bom->mergeRows(into, bomId), 0);
  EXPECT_EQ(bom->mergeRows(into, from), 1);
  bom->close();
  const RowView merged = viewRow(into), emptied = viewRow(from);
  EXPECT_EQ(merged.links.size(), 2u);
  EXPECT_EQ(merged.idsA.length(), 2);  // duplicates are kept
  EXPECT_EQ(merged.idsB.length(), 1);
  EXPECT_TRUE(emptied.links.empty());
  EXPECT_FALSE(from.isErased());
}

// A link is replaced as stored: an ordinary link by its two ids, an external-reference link (null
// carrier) by its picked insert and a null carrier, keeping the null carrier and its balloons.
TEST_F(BomObjectsTest, ReplaceLinkMatchesAsStored) {
  const AcDbObjectId a = insert(part, {0, 0, 0}), b = insert(part, {10, 0, 0}), x = insert(part, {20, 0, 0});
  const AcDbObjectId a2 = insert(part, {0, 5, 0}), b2 = insert(part, {10, 5, 0}), x2 = insert(part, {20, 5, 0});
  const AcDbObjectId balloon = insert(part, {30, 0, 0});
  const AcDbObjectId row = addRow("1", "A", 1);
  changeRow(row, [&](TQPBomRow& r) {
    r.addLink(place("A", a, b));
    r.addLink(place("A", a, x, true));
    r.addBalloon(AcDbObjectId::kNull, x, balloon);
  });
  struct Case {
    const char* what;
    AcDbObjectId oldRef, oldLink, newRef, newLink;
    bool replaced;
    int index;
    AcDbObjectId wantLink, wantRef;
    bool wantXref;
  } cases[] = {
      {"ordinary link", b, a, b2, a2, true, 0, a2, b2, false},                          // 0
      {"old ids no longer there", b, a, b2, a2, false, 0, a2, b2, false},               // 1
      {"carrier and picked swapped", a2, b2, b, a, false, 0, a2, b2, false},            // 2
      {"external reference", x, AcDbObjectId::kNull, x2, a2, true, 1, {}, x2, true},    // 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    changeRow(row, [&](TQPBomRow& r) {
      EXPECT_EQ(r.replaceLink(c.oldRef, c.oldLink, c.newRef, c.newLink), c.replaced);
    });
    const RowView v = viewRow(row);
    ASSERT_EQ(v.links.size(), 2u);
    EXPECT_EQ(v.links[c.index].idLink, c.wantLink);
    EXPECT_EQ(v.links[c.index].idReference, c.wantRef);
    EXPECT_EQ(v.links[c.index].fromXref, c.wantXref);
  }
  const RowView v = viewRow(row);
  EXPECT_EQ(v.links[1].balloonIds.length(), 1);
  AcDbObjectId link;
  EXPECT_EQ(tqFindPartReference(x2, link), 1);
  EXPECT_TRUE(link.isNull());
}

// Pruning keeps balloons that are live inserts lying in a named space or block; null, erased and
// non-insert ids and balloons elsewhere go; links left without balloons give their picked insert;
// exempt rows are not looked at.
TEST_F(BomObjectsTest, BalloonPruning) {
  const AcDbObjectId holder = makeBlock("HOLDER");
  const AcDbObjectId a = insert(part, {0, 0, 0}), b = insert(part, {10, 0, 0}), c = insert(part, {20, 0, 0});
  const AcDbObjectId inModel = insert(part, {0, 10, 0}), inPaper = insert(part, {0, 0, 0}, db->paperSpaceId());
  const AcDbObjectId inHolder = insert(part, {0, 0, 0}, holder), erased = insert(part, {0, 20, 0});
  erase(erased);
  const AcDbObjectId notInsert = holder;  // a block record, not an insert
  const AcDbObjectId r1 = addRow("1", "A", 1), r2 = addRow("2", "B", 2);
  changeRow(r1, [&](TQPBomRow& row) {
    row.addLink(place("A", a, a));
    row.addLink(place("A", b, b));
    for (AcDbObjectId id : {inModel, inPaper, AcDbObjectId::kNull, erased, notInsert}) {
      TQPBomLink link(place("A", a, a));
      row.addBalloon(a, a, id);
    }
    row.addBalloon(b, b, inPaper);
  });
  changeRow(r2, [&](TQPBomRow& row) {
    row.setBalloonExempt(true);
    row.addLink(place("B", c, c));
    row.addBalloon(c, c, inPaper);
  });
  struct Case {
    std::vector<std::string> names;
    std::vector<AcDbObjectId> keptOnA;
    std::vector<AcDbObjectId> bare;
  } cases[] = {
      {{"*Model_Space", "HOLDER"}, {inModel}, {b}},  // 0: inHolder is on no link
      {{"*Paper_Space"}, {}, {a, b}},                 // 1: what case 0 pruned is gone
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE("case " + std::to_string(n++));
    AcDbObjectIdArray bare;
    TQPBom* bom = openBom(AcDb::kForRead);
    bom->pruneBalloons(k.names, bare);
    bom->close();
    const RowView v = viewRow(r1);
    std::vector<AcDbObjectId> kept(v.links[0].balloonIds.begin(), v.links[0].balloonIds.end());
    EXPECT_EQ(kept, k.keptOnA);
    EXPECT_EQ(std::vector<AcDbObjectId>(bare.begin(), bare.end()), k.bare);
  }
  EXPECT_EQ(viewRow(r2).links[0].balloonIds.length(), 1);
  (void)inHolder;
}

// Row look-ups: by occurrence (with its position), by further reference, by balloon, by carrier
// (all picked inserts; partial when not every link matched); balloons replaced and relinked.
TEST_F(BomObjectsTest, RowLookUps) {
  const AcDbObjectId a = insert(part, {0, 0, 0}), b = insert(part, {10, 0, 0}), c = insert(part, {20, 0, 0});
  const AcDbObjectId balloon = insert(part, {30, 0, 0}), other = insert(part, {40, 0, 0}),
                     extra = insert(part, {50, 0, 0});
  const AcDbObjectId r1 = addRow("4", "A", 1);
  changeRow(r1, [&](TQPBomRow& row) {
    row.addLink(place("A", a, b));
    row.addLink(place("A", a, c));
    row.addLink(place("A", b, b));
    row.addBalloon(a, b, balloon);
    row.appendIdB(extra);
  });
  TQPBom* bom = openBom(AcDb::kForRead);
  AcDbObjectId found;
  std::string position;
  EXPECT_TRUE(bom->findRowOfOccurrence(place("A", a, c), found, position));
  EXPECT_EQ(found, r1);
  EXPECT_EQ(position, "4");
  EXPECT_FALSE(bom->findRowOfOccurrence(place("A", c, c), found, position));
  EXPECT_TRUE(bom->findRowWithIdsB(extra, found));
  EXPECT_FALSE(bom->findRowWithIdsB(balloon, found));
  EXPECT_TRUE(bom->findRowReferringTo(balloon, found));
  EXPECT_TRUE(bom->findRowReferringTo(extra, found));
  EXPECT_FALSE(bom->findRowReferringTo(a, found));
  AcDbObjectIdArray refs;
  bool partial = false;
  EXPECT_TRUE(bom->findRowCollectReferences(a, refs, partial, found));
  EXPECT_EQ(refs.length(), 2);
  EXPECT_TRUE(partial);
  bom->close();
  EXPECT_EQ(tqFindRowByEntity(balloon, found), 1);
  EXPECT_EQ(tqReplaceBalloonInRows(balloon, other), 1);
  EXPECT_EQ(tqFindRowByEntity(balloon, found), 0);
  AcDbObjectIdArray carriers;
  carriers.append(b);
  EXPECT_EQ(tqExpandByRows(carriers), 1);
  EXPECT_EQ(carriers.length(), 2);  // a joined b
  changeRow(r1, [&](TQPBomRow& row) {
    row.relink(a, b, extra, balloon);  // a link (a, b): the new balloon joins it, extra leaves idsB
    row.relink(c, c, other, c);        // no such link: into idsB
  });
  const RowView v = viewRow(r1);
  EXPECT_EQ(v.links[0].balloonIds.length(), 2);
  ASSERT_EQ(v.idsB.length(), 1);
  EXPECT_EQ(v.idsB[0], c);
}

// A change undone brings back what it erased: the row and the bill keep the ids of parts and
// tables that were erased when they were changed, since undo reads them while those are erased.
TEST_F(BomObjectsTest, AbortedChangeKeepsTheLinksOfErasedParts) {
  const AcDbObjectId a = insert(part, {0, 0, 0}), b = insert(part, {10, 0, 0}), table = insert(part, {0, -9, 0});
  const AcDbObjectId rowId = addRow("1", "A", 1);
  changeRow(rowId, [&](TQPBomRow& row) {
    row.addLink(place("A", a, a));
    row.addLink(place("A", b, b));
    row.appendIdA(a);
  });
  TQPBom* bom = openBom();
  TQPBomEntry e;
  e.style = 1;
  e.tableId = table;
  e.rowIds.append(rowId);
  bom->addTable(e);
  bom->close();

  AcDbTransactionManager* tm = db->transactionManager();
  ASSERT_NE(tm->startTransaction(), nullptr);
  erase(a);
  erase(table);
  changeRow(rowId, [&](TQPBomRow& row) { row.setRank(9); });
  bom = openBom();
  bom->setName("Changed");
  bom->close();
  ASSERT_EQ(tm->abortTransaction(), Acad::eOk);

  EXPECT_FALSE(a.isErased());
  const RowView v = viewRow(rowId);
  EXPECT_EQ(v.rank, 1);
  EXPECT_EQ(v.links.size(), 2u);
  EXPECT_EQ(v.idsA.length(), 1);
  bom = openBom(AcDb::kForRead);
  EXPECT_STREQ(bom->name(), "Gearbox");
  ASSERT_EQ(bom->tables().size(), 1u);
  EXPECT_EQ(bom->tables()[0].tableId, table);
  bom->close();
}
