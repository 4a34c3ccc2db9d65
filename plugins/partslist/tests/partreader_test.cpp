// Parts in a gearbox drawing: keys and their normalisation, list splitting, the default bill
// name, the refresh question, parts found on a picked insert or two levels below it, numbering
// into a bill, removal and re-filing under a new key, and the settings the reader needs.
#include <string>

#include "cad/curves.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/selection.h"
#include "gearbox.h"
#include "partsfixture.h"
#include "partslist/partreader.h"

namespace {

using bomtest::PartsTest;
using bomtest::texts;
using bomtest::RowView;
using bomtest::rowsOf;
using bomtest::viewRow;

// Checks how parts are recognised in a drawing and filed into bills, from plain text rules up to a
// whole gearbox. The first tests call free functions without a drawing, and the next group adds a
// drawing and a configuration through the shared fixture. The gearbox tests then follow the
// reader's own path: load the key definition, fill the selection, collect the places, and add them
// to a bill or remove them from it. That order matters, because places are built from the
// selection by means of the key. Many tests loop over a table and name the row in the trace, so a
// failure shows which case broke.
TEST(PartKeys, NormalisedWithoutBlanksAndDotsInUpperCase) {
  struct Row {
    const char* a;
    const char* b;
  };
  // Both columns are normalised and compared with each other, so a row states that two spellings
  // are equal and not what the key looks like. In the last row the literal is split because an
  // unsplit \xA4 would take the following b as another hex digit.
  const Row rows[] = {
      /* 0 */ {"AB 12.5", "ab125"},
      /* 1 */ {"ISO 4017 - M10 x 40", "iso4017-m10x40"},
      /* 2 */ {" . ", ""},
      /* 3 */ {"\xC3\xA4" "b", "\xC3\xA4" "B"},   // bytes beyond ASCII stay as they are
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(tqNormalizeKey(rows[i].a), tqNormalizeKey(rows[i].b));
  }
  // Fixes one result outright, since the comparisons above would also hold if both sides were
  // wrong in the same way.
  EXPECT_EQ(tqNormalizeKey("AB 12.5"), "AB125");
}

TEST(PartKeys, AKeyOfFiveThousandCharactersIsKeptWhole) {
  std::string text, expected;
  // Each "a. b" loses its dot and its blank and becomes "AB", so 1250 repeats turn 5000 characters
  // into 2500.
  for (int i = 0; i < 1250; ++i) {
    text += "a. b";
    expected += "AB";
  }
  ASSERT_EQ(text.size(), 5000u);
  const CString key = tqNormalizeKey(text.c_str());
  EXPECT_EQ(key.GetLength(), 2500);
  EXPECT_EQ(key.str(), expected);
}

TEST(SplitList, PiecesTrimmedEmptyOnesKeptTheLastOnlyWhenNotEmpty) {
  struct Row {
    const char* text;
    int count;
    std::vector<std::string> pieces;
  };
  // In row 0 the empty piece between two commas counts. In row 2 the piece before the comma is
  // kept and the empty one after it is dropped, giving 1. In row 3 the last piece is blank, so
  // trimming empties it and it is dropped as well.
  const Row rows[] = {
      /* 0 */ {"a, b ,,c ", 4, {"a", "b", "", "c"}},
      /* 1 */ {"", 0, {}},
      /* 2 */ {",", 1, {""}},
      /* 3 */ {"\tx\t,  ", 1, {"x"}},
      /* 4 */ {"one", 1, {"one"}},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    CStringList list;
    // A leftover entry shows that the function empties the list before filling it, even when the
    // text gives no pieces.
    list.AddTail("left over");
    EXPECT_EQ(tqSplitList(rows[i].text, ',', list), rows[i].count);
    EXPECT_EQ(texts(list), rows[i].pieces);
  }
  CStringList list;
  // A null text gives -1, which sets it apart from the 0 for an empty text.
  EXPECT_EQ(tqSplitList(nullptr, ',', list), -1);
}

// DWGNAME is the name of the drawing's file, or for a new drawing the name it is given with ".dxf"
// (a file named ".dwg" gives the other platform's names).
TEST_F(PartsTest, DefaultBomNameDropsTheFolderAndOnlyADrawingExtension) {
  const std::string longName(5000, 'n');
  struct Row {
    std::string drawing;
    bool opened;  // from a file of that name, else a new drawing
    std::string name;
  };
  // Row 1 loses only its last extension, and row 3 shows that the extension is matched in either
  // case while the name keeps its own. Rows 2, 4 and 5 keep ".dxf", which is not taken off like
  // ".dwg", and row 2 does not get it twice.
  const Row rows[] = {
      /* 0 */ {"plan.dwg", true, "plan"},
      /* 1 */ {"plan.bak.dwg", true, "plan.bak"},
      /* 2 */ {"plan.dxf", false, "plan.dxf"},
      /* 3 */ {"Drawings/Plan.DWG", true, "Plan"},
      /* 4 */ {longName, false, longName + ".dxf"},   // whole, however long
      /* 5 */ {"Start", false, "Start.dxf"},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    if (rows[i].opened) {
      // The content is a DXF text with an empty entities section, whatever the extension says; the
      // test is about the name alone.
      ASSERT_TRUE(root.write(rows[i].drawing, "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
      ASSERT_NE(cad::openDocument(root.native(rows[i].drawing).c_str()), nullptr);
    } else {
      cad::newDocument(rows[i].drawing.c_str());
    }
    CString name;
    // The function is given no drawing, so it works on the one that was just opened or created.
    ASSERT_EQ(tqDefaultBomName(name), 1);
    EXPECT_EQ(name.str(), rows[i].name);
  }
}

TEST_F(PartsTest, RefreshQuestionOnlyForValuesOtherThanZeroAndOne) {
  struct Row {
    const char* line;   // the [BomVariables] line, or "" for none
    const char* answer;
    int result;
    bool asked;
  };
  // Row 2 has no UPDPLIST line and behaves like the value 1: the answer is yes and nothing is
  // asked.
  const Row rows[] = {
      /* 0 */ {"UPDPLIST=0\n", nullptr, 0, false},
      /* 1 */ {"UPDPLIST=1\n", nullptr, 1, false},
      /* 2 */ {"", nullptr, 1, false},
      /* 3 */ {"UPDPLIST=2\n", "Yes", 1, true},
      /* 4 */ {"UPDPLIST=2\n", "No", 0, true},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    configure(std::string("[BomVariables]\n") + rows[i].line);
    // Cleared for each row so that the number of message boxes below belongs to this row alone.
    win::recorder().clear();
    if (rows[i].answer) win::answers().push(rows[i].answer);
    EXPECT_EQ(tqAskUpdatePartsLists(), rows[i].result);
    EXPECT_EQ(messageBoxes().size(), rows[i].asked ? 1u : 0u);
  }
}

TEST_F(PartsTest, FrameValuesGiveTheStepsBetweenTheDxAndDyAttributes) {
  struct Row {
    const char* dx;
    const char* dy;
    int result;
    double steps;
  };
  // The attributes stand 4 units apart in y, and the steps are that distance divided by the DY
  // value: 4 / 2 = 2 and 4 / 0.5 = 8. The "mm" after the number does no harm. A value close to
  // zero or one without a number gives RTERROR.
  const Row rows[] = {
      /* 0 */ {"100", "2", RTNORM, 2.0},   // DX at y 0, DY at y -4 in the block
      /* 1 */ {"100", "0.5mm", RTNORM, 8.0},
      /* 2 */ {"100", "0.00001", RTERROR, 0},
      /* 3 */ {"100", "none", RTERROR, 0},
  };
  const AcDbObjectId block = makeBlock("FRAME", {{"DX", ""}, {"DY", ""}});
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const AcDbObjectId frame = insert(block, AcGePoint3d(0, 0, 0));
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, frame, AcDb::kForWrite), Acad::eOk);
    CMapStringToString values;
    values.SetAt("DX", rows[i].dx);
    values.SetAt("DY", rows[i].dy);
    tqAddAttributesFromDefinitions(ref, values, 1.0);
    // The reference has to be closed before the values are read back through its entity name.
    ref->close();
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, frame), Acad::eOk);
    AcGePoint3d dyAt, dxAt;
    double dx = 0, dy = 0, steps = 0;
    ASSERT_EQ(tqReadFrameValues(name, dyAt, dxAt, dx, dy, steps), rows[i].result);
    // DX is delivered even in the rows where DY makes the call fail.
    EXPECT_EQ(dx, 100.0);
    if (rows[i].result == RTNORM) {
      EXPECT_DOUBLE_EQ(steps, rows[i].steps);
    }
  }
}

TEST_F(PartsTest, SelectionIdsAreAppendedOnce) {
  const AcDbObjectId block = makeBlock("B");
  const AcDbObjectId a = insert(block, AcGePoint3d(0, 0, 0));
  const AcDbObjectId b = insert(block, AcGePoint3d(5, 0, 0));
  ads_name na, nb, set = {0, 0};
  ASSERT_EQ(acdbGetAdsName(na, a), Acad::eOk);
  ASSERT_EQ(acdbGetAdsName(nb, b), Acad::eOk);
  // With no set given, acedSSAdd creates one holding this entity; the next call adds to that same
  // set.
  ASSERT_EQ(acedSSAdd(na, nullptr, set), RTNORM);
  ASSERT_EQ(acedSSAdd(nb, set, set), RTNORM);
  AcDbObjectIdArray ids;
  // The array already holds b, so only a is added and b keeps its place at the front.
  ids.append(b);
  ASSERT_EQ(tqSelectionToIds(set, ids), 1);
  EXPECT_EQ(ids.length(), 2);
  EXPECT_EQ(ids[0], b);
  EXPECT_EQ(ids[1], a);
  // A selection set stays allocated until it is freed.
  acedSSFree(set);
  const ads_name gone = {0, 0};
  EXPECT_EQ(tqSelectionToIds(gone, ids), 0);
  EXPECT_NE(transcript().find("Invalid selection set.\n"), std::string::npos);
}

TEST(ValidAxes, AnAxisOfLengthZeroIsRefused) {
  // The identity and a scale of 2 both pass, so the axes need not have length 1; only a length of
  // zero is refused.
  EXPECT_EQ(tqHasValidAxes(AcGeMatrix3d::kIdentity), 1);
  EXPECT_EQ(tqHasValidAxes(AcGeMatrix3d::scaling(2.0)), 1);
  EXPECT_EQ(tqHasValidAxes(AcGeMatrix3d::scaling(0.0)), 0);
}

// --- Parts in the gearbox ------------------------------------------------------------------------

class GearboxTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    // The base SetUp has to run first, because it provides the database this draws into. The id
    // kept is the insert of the unit that holds the shaft and the cover in its nested group.
    unit = gearbox::makeDrawing(db);
    ASSERT_EQ(reader.loadKeyDefinition(), 1);
  }
  // Every insert of a block in model space.
  std::vector<AcDbObjectId> insertsOf(const char* blockName) {
    // Looks at model space alone, so inserts nested inside other blocks are not returned. The ids
    // come in the order of the entities there.
    const AcDbObjectId blockId = gearbox::blockId(db, blockName);
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> ids;
    for (const AcDbObjectId& id : space->entityIds()) {
      AcDbBlockReference* ref = nullptr;
      // Opening as a block reference fails for other entities such as lines, and these are
      // skipped.
      if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk) continue;
      if (ref->blockTableRecord() == blockId) ids.push_back(id);
      ref->close();
    }
    space->close();
    return ids;
  }
  AcDbObjectId bill(const char* name = "GEARBOX") {
    AcDbObjectId id;
    EXPECT_EQ(tqCreateBom(name, "ISO_BOM.dft", id), Acad::eOk);
    return id;
  }
  // A failed ASSERT here leaves only this helper, not the test that called it.
  static void hide(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->setVisibility(AcDb::kInvisible);
    e->close();
  }
  // Builds the expected key as the configuration defines it, NAME and then DESIGNATION, normalised
  // like the keys of the rows.
  static std::string keyOf(const gearbox::Part& part) {
    return tqNormalizeKey((std::string(part.name) + part.designation).c_str()).str();
  }

  AcDbObjectId unit;
  CTQPartReader reader;
};

TEST_F(GearboxTest, KeyDefinitionTakesTheSetsTagsAndStopsAtTheFirstGap) {
  ASSERT_EQ(reader.keyComponents.size(), 2u);
  EXPECT_EQ(texts(*reader.keyComponents[0]), (std::vector<std::string>{"NAME", "DESCRIPTION"}));
  EXPECT_EQ(texts(*reader.keyComponents[1]), (std::vector<std::string>{"DESIGNATION", "PART_NO"}));
  // Key2 is missing, so reading ends after Key1 and MASS is never reached. The size of 1 also
  // shows that a second load replaces the earlier components and does not add to them.
  configure("[BomKey]\nKey1=NAME\nKey3=MASS\n");   // no BomAttribs: the component is its own tag
  ASSERT_EQ(reader.loadKeyDefinition(), 1);
  ASSERT_EQ(reader.keyComponents.size(), 1u);
  EXPECT_EQ(texts(*reader.keyComponents[0]), (std::vector<std::string>{"NAME"}));
}

// Each configuration leaves out one section: first [BomKey], which loadKeyDefinition needs, then
// [BomAttribs], which loadAttributeMap needs. The boxes are compared in that order.
TEST_F(GearboxTest, MissingSettingsSayWhichSectionIsMissing) {
  configure("[BomAttribs]\nNAME=NAME\n");
  win::recorder().clear();
  EXPECT_EQ(reader.loadKeyDefinition(), 0);
  configure("[BomKey]\nKey1=NAME\n");
  EXPECT_EQ(reader.loadAttributeMap(), 0);
  const std::vector<std::string> boxes = messageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], bomtest::message(83));
  EXPECT_EQ(boxes[1], bomtest::message(71));
}

TEST_F(GearboxTest, APartTwoLevelsBelowThePickedInsertIsFoundAtItsWorldPosition) {
  std::unique_ptr<TQPartPlace> place;
  ASSERT_EQ(reader.makePlace(unit, place), 1);
  // idReference is the insert that was picked, while idLink is the nested insert that carries the
  // attributes. They differ here because the part lies below the pick.
  EXPECT_EQ(place->idReference, unit);
  EXPECT_NE(place->idLink, unit);
  EXPECT_EQ(tqNormalizeKey(place->key.c_str()).str(), keyOf(gearbox::kShaft));
  // shaft at 10,0 in the group; the group at 50,0 turned 90 degrees in the unit; the unit at 200,100
  EXPECT_NEAR(place->position.x, 250.0, 1e-9);
  // Turning 10,0 by 90 degrees gives 0,10; the group's offset makes it 50,10, and the unit's
  // offset 250,110.
  EXPECT_NEAR(place->position.y, 110.0, 1e-9);
  EXPECT_FALSE(place->fromXref);
  // The carrier is the shaft's insert inside the group block.
  AcDbBlockReference* carrier = nullptr;
  ASSERT_EQ(acdbOpenObject(carrier, place->idLink, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(carrier->ownerId(), gearbox::blockId(db, gearbox::kGroupBlock));
  carrier->close();
}

TEST_F(GearboxTest, InvisibleInsertsAreNoParts) {
  std::unique_ptr<TQPartPlace> place;
  const AcDbObjectId screw = insertsOf(gearbox::kScrew.block).front();
  hide(screw);
  EXPECT_EQ(reader.makePlace(screw, place), 0);
  EXPECT_FALSE(place);
  // An invisible insert on the way down hides what lies below it: the cover is found instead.
  AcDbBlockTableRecord* group = nullptr;
  ASSERT_EQ(acdbOpenObject(group, gearbox::blockId(db, gearbox::kGroupBlock), AcDb::kForRead), Acad::eOk);
  // Relies on the order in which the group block was filled: the shaft is its second entity.
  const AcDbObjectId shaft = group->entityIds()[1];
  group->close();
  hide(shaft);
  ASSERT_EQ(reader.makePlace(unit, place), 1);
  // The place holds name and designation simply joined; the comparison is made without
  // normalising.
  EXPECT_EQ(place->key, (std::string(gearbox::kCover.name) + gearbox::kCover.designation));
}

TEST_F(GearboxTest, ABlockHoldingItselfEndsTheSearch) {
  const AcDbObjectId loop = makeBlock("LOOP");
  // The block holds two inserts of itself, so a search that did not notice the repetition would
  // branch in two at each level and never finish.
  insert(loop, AcGePoint3d(1, 0, 0), loop);
  insert(loop, AcGePoint3d(2, 0, 0), loop);
  std::unique_ptr<TQPartPlace> place;
  EXPECT_EQ(reader.makePlace(insert(loop, AcGePoint3d(0, 0, 0)), place), 0);
}

TEST_F(GearboxTest, LinesAndBlocksWithoutKeyAttributesAddNothing) {
  AcDbObjectId line;
  {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0));
    space->appendAcDbEntity(line, l);
    l->close();
    space->close();
  }
  // This block does have an attribute, but NOTE is not a tag of any key component, so it is passed
  // over like the empty one.
  const AcDbObjectId plain = makeBlock("PLAIN", {{"NOTE", "a note"}});
  const AcDbObjectId note = insert(plain, AcGePoint3d(1, 1, 0));
  const AcDbObjectId empty = insert(makeBlock("EMPTY"), AcGePoint3d(2, 2, 0));
  for (AcDbObjectId id : {line, note, empty}) reader.selection.append(id);
  EXPECT_EQ(reader.collectPlaces(), 0);
  const AcDbObjectId bomId = bill();
  EXPECT_EQ(reader.addPartsToBom(bomId), 0);
  EXPECT_TRUE(rowsOf(bomId).empty());
}

TEST_F(GearboxTest, ThreeEqualKeysOnABillWhoseLargestPositionIsSevenMakeRowEight) {
  const AcDbObjectId bomId = bill();
  {
    TQPBom* bom = nullptr;
    ASSERT_EQ(acdbOpenObject(bom, bomId, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId rowId;
    // The row has position 7 and rank 4. The new row continues both, giving position 8 and rank 5.
    ASSERT_EQ(bom->addRow("7", "OTHER", 4, rowId), Acad::eOk);
    bom->close();
  }
  for (AcDbObjectId id : insertsOf(gearbox::kScrew.block)) {
    // The drawing has four screws; stopping at three makes the link count differ from the number
    // of inserts.
    if (reader.selection.length() == 3) break;
    reader.selection.append(id);
  }
  ASSERT_EQ(reader.collectPlaces(), 3);
  EXPECT_EQ(reader.addPartsToBom(bomId), 3);
  const std::vector<AcDbObjectId> rows = rowsOf(bomId);
  ASSERT_EQ(rows.size(), 2u);
  const RowView row = viewRow(rows[1]);
  EXPECT_EQ(row.position, "8");
  EXPECT_EQ(row.rank, 5);
  EXPECT_EQ(row.key, keyOf(gearbox::kScrew));
  EXPECT_EQ(row.links.size(), 3u);
}

TEST_F(GearboxTest, TheWholeGearboxGivesOneRowPerPartInSelectionOrder) {
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  for (const AcDbObjectId& id : space->entityIds()) reader.selection.append(id);
  space->close();
  // Four screws, four washers, four nuts and one key make 13, and the unit adds both its shaft and
  // its cover. Collecting therefore takes in all parts below an insert, where makePlace on the
  // unit gives just one.
  ASSERT_EQ(reader.collectPlaces(), 15);
  const AcDbObjectId bomId = bill();
  EXPECT_EQ(reader.addPartsToBom(bomId), 15);
  struct Want {
    const gearbox::Part* part;
    const char* position;
    size_t links;
  };
  // The shaft and the cover share the group block: each is a part of the unit.
  const Want wanted[] = {{&gearbox::kScrew, "1", 4}, {&gearbox::kWasher, "2", 4}, {&gearbox::kNut, "3", 4},
                         {&gearbox::kKey, "4", 1},   {&gearbox::kShaft, "5", 1}, {&gearbox::kCover, "6", 1}};
  const std::vector<AcDbObjectId> rows = rowsOf(bomId);
  ASSERT_EQ(rows.size(), 6u);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const RowView row = viewRow(rows[i]);
    EXPECT_EQ(row.key, keyOf(*wanted[i].part));
    EXPECT_EQ(row.position, wanted[i].position);
    EXPECT_EQ(row.links.size(), wanted[i].links);
  }
}

TEST_F(GearboxTest, RemovedPartsLeaveTheirRowsAndAnEmptiedRowGoes) {
  const std::vector<AcDbObjectId> nuts = insertsOf(gearbox::kNut.block);
  for (AcDbObjectId id : nuts) reader.selection.append(id);
  reader.selection.append(insertsOf(gearbox::kKey.block).front());
  reader.collectPlaces();
  const AcDbObjectId bomId = bill();
  ASSERT_EQ(reader.addPartsToBom(bomId), 5);
  // A second reader keeps the selection down to the two parts to remove, since the first still
  // holds the five that were filed.
  CTQPartReader removing;
  ASSERT_EQ(removing.loadKeyDefinition(), 1);
  removing.selection.append(nuts[0]);
  removing.selection.append(insertsOf(gearbox::kKey.block).front());
  removing.collectPlaces();
  EXPECT_EQ(removing.removePartsFromBom(bomId), 2);
  const std::vector<AcDbObjectId> rows = rowsOf(bomId);
  ASSERT_EQ(rows.size(), 1u);
  // One of four nuts was removed, leaving three links. The key's row lost its only link and was
  // deleted, so one row remains.
  EXPECT_EQ(viewRow(rows[0]).links.size(), 3u);
}

// Rekeying: the picked reference's occurrences move to the row of the new key.
TEST_F(GearboxTest, RekeyingMovesTheOccurrencesToTheRowOfTheNewKey) {
  struct Row {
    const char* name;
    int screwsInBill;      // screws filed before the change
    bool targetExists;     // a washer row is there to take them
    size_t rowsAfter;
    size_t linksInTarget;
  };
  // In row 1 the screw's row loses its only link and goes, leaving the washer row with its own
  // link and the moved one. In row 2 one of two screws leaves, so the old row stays beside a new
  // one with a single link. Row 3 is the same, but the washer row is there to take the screw and
  // ends with two links.
  const Row rows[] = {
      /* 0 */ {"whole row, new key: the row takes the key", 1, false, 1, 1},
      /* 1 */ {"whole row, key exists: the row goes", 1, true, 1, 2},
      /* 2 */ {"part of a row, new key: a new row", 2, false, 2, 1},
      /* 3 */ {"part of a row, key exists: moved there", 2, true, 2, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    cad::newDocument("Rekey.dwg");
    // Each case gets its own drawing, so no bill from an earlier case is found. The fixture's db
    // must follow, because insertsOf reads through it.
    db = acdbHostApplicationServices()->workingDatabase();
    gearbox::makeDrawing(db);
    const std::vector<AcDbObjectId> screws = insertsOf(gearbox::kScrew.block);
    CTQPartReader filing;
    ASSERT_EQ(filing.loadKeyDefinition(), 1);
    for (int i = 0; i < r.screwsInBill; ++i) filing.selection.append(screws[i]);
    if (r.targetExists) filing.selection.append(insertsOf(gearbox::kWasher.block).front());
    filing.collectPlaces();
    const AcDbObjectId bomId = bill();
    filing.addPartsToBom(bomId);
    // The first screw now carries a washer's values.
    CTQPartReader changed;
    ASSERT_EQ(changed.loadKeyDefinition(), 1);
    auto place = std::make_unique<TQPartPlace>();
    // The new key is handed over in a place made by hand; the screw's attributes themselves are
    // not rewritten.
    place->key = keyOf(gearbox::kWasher);
    changed.places.push_back(std::move(place));
    AcDbObjectIdArray refresh;
    changed.rekeyPart(screws[0], screws[0], refresh);
    EXPECT_TRUE(refresh.isEmpty());   // no live table
    const std::vector<AcDbObjectId> after = rowsOf(bomId);
    EXPECT_EQ(after.size(), r.rowsAfter);
    AcDbObjectId target;
    TQPBom* bom = nullptr;
    ASSERT_EQ(acdbOpenObject(bom, bomId, AcDb::kForRead), Acad::eOk);
    ASSERT_TRUE(bom->findRowIdByKey(keyOf(gearbox::kWasher).c_str(), target));
    bom->close();
    const RowView row = viewRow(target);
    EXPECT_EQ(row.links.size(), r.linksInTarget);
    // The link count alone would not tell which screw was moved, so the changed reference itself
    // is looked for in the target row.
    bool moved = false;
    for (const TQPBomLink& link : row.links) moved = moved || link.idReference == screws[0];
    EXPECT_TRUE(moved);
  }
}

}  // namespace
