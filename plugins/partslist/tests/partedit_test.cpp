// Editing a part: the row's edit dialog (its lines, read-only quantity, position and number
// changes), the new values written into every occurrence with the rows re-keyed, values changed
// outside the dialog with the changed-key question, and the row keys and attribute writers.
#include <string>

#include "fakestore.h"
#include "gearbox.h"
#include "partsfixture.h"
#include "partslist/partedit.h"
#include "partslist/partreader.h"
#include "testsupport/process.h"

namespace {

using bomtest::PartsTest;
using bomtest::texts;
using bomtest::RowView;
using bomtest::rowsOf;
using bomtest::viewRow;

// Runs part edits against two bills that share parts, so that a change made through one bill can
// be seen to reach the other or to leave it alone. SetUp files four screws and a nut in the first
// bill and the last two screws in the second. A test then edits a row or changes a reference, and
// reads back attributes, rows and queued refreshes. The edit dialog is a callback that records
// what it was shown and fills in one line. The store functions and the list of sent requests live
// outside the fixture object, so they are set up afresh for each test.
class PartEditTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    // Saved before the fake store is installed, because TearDown writes this copy back and later
    // tests must not run on the fake.
    savedStore = tqXavFunctions();
    bomtest::FakeStore::install();
    serveFolder();
    // The format comes from the source tree named by the environment variable, so the columns
    // expected in the dialog test follow that file.
    writeFormat("ISO_BOM.dft",
                testsupport::readText(testsupport::env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft"));
    gearbox::makeBlocks(db);
    // The index matters to the tests: screws 0 and 1 are in the first bill only, 2 and 3 are in
    // both.
    for (int i = 0; i < 4; ++i)
      screws.push_back(gearbox::insert(db, db->modelSpaceId(), gearbox::kScrew.block, AcGePoint3d(20.0 * i, 0, 0), 0,
                                       &gearbox::kScrew));
    nut = gearbox::insert(db, db->modelSpaceId(), gearbox::kNut.block, AcGePoint3d(0, 40, 0), 0, &gearbox::kNut);
    // Two bills: the first holds every screw and the nut, the second two of the screws.
    first = fill("FIRST", {screws[0], screws[1], screws[2], screws[3], nut});
    second = fill("SECOND", {screws[2], screws[3]});
  }
  void TearDown() override {
    tqXavFunctions() = savedStore;
    PartsTest::TearDown();
  }
  // The refresh requests handed to the parts program.
  static size_t refreshRequests() {
    // Counts the sent requests whose ActionType is "2". The count() test has to come first, since
    // at() throws when the entry is missing.
    size_t count = 0;
    for (const std::string& name : bomtest::FolderService::sent)
      count += bomtest::FakeStore::section(name, "Globals").count("ActionType") &&
               bomtest::FakeStore::section(name, "Globals").at("ActionType") == "2";
    return count;
  }
  // Files the references in the given order, which decides the positions: in the first bill the
  // screws get row 1 and the nut row 2. The checks are EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  AcDbObjectId fill(const char* name, const std::vector<AcDbObjectId>& ids) {
    AcDbObjectId bomId;
    EXPECT_EQ(tqCreateBom(name, "ISO_BOM.dft", bomId), Acad::eOk);
    CTQPartReader reader;
    EXPECT_EQ(reader.loadKeyDefinition(), 1);
    for (AcDbObjectId id : ids) reader.selection.append(id);
    reader.collectPlaces();
    reader.addPartsToBom(bomId);
    return bomId;
  }
  // A tag the reference lacks also gives "", so an empty result alone does not prove that the
  // attribute exists.
  std::string attribute(AcDbObjectId id, const char* tag) {
    CMapStringToString values;
    tqReadAttributes(id, values);
    CString value;
    values.Lookup(tag, value);
    return value.GetString();
  }
  // The dialog answers by setting the line with that label.
  void answer(std::string label, std::string value) {
    // Label and value are captured by copy because the callback runs after answer() has returned.
    // It returns 1, the dialog's acceptance, even when no label matches.
    ui->onEditStringMap = [this, label, value](CStringList& keys, CStringList& values, const CArray<int, int>* flags) {
      shownKeys = texts(keys);
      shownValues = texts(values);
      shownFlags.clear();
      for (int i = 0; flags && i < flags->GetSize(); ++i) shownFlags.push_back(flags->GetAt(i));
      POSITION k = keys.GetHeadPosition(), v = values.GetHeadPosition();
      while (k && v) {
        const CString& key = keys.GetNext(k);
        // GetNext has already moved k on, but v still stands at the value belonging to this key,
        // so the value is set before v advances.
        if (key == label.c_str()) values.SetAt(v, value.c_str());
        values.GetNext(v);
      }
      return 1;
    };
  }

  CTQXavFunctions savedStore;
  std::vector<AcDbObjectId> screws;
  AcDbObjectId nut, first, second;
  std::vector<std::string> shownKeys, shownValues;
  std::vector<int> shownFlags;
};

TEST_F(PartEditTest, TheDialogShowsThePositionAndTheFormatsColumnsWithACountedQuantityReadOnly) {
  // No line has this label, so the dialog is accepted with its values untouched.
  answer("none", "");
  CTQPartEdit edit;
  EXPECT_EQ(edit.editFromRow(first, rowsOf(first)[0]), 0);   // nothing changed
  EXPECT_EQ(shownKeys, (std::vector<std::string>{bomtest::message(92), "Quantity", "Name", "Reference", "Material", "Mass"}));
  EXPECT_EQ(shownValues, (std::vector<std::string>{"1", "4", gearbox::kScrew.name, gearbox::kScrew.designation,
                                                   gearbox::kScrew.material, gearbox::kScrew.mass}));
  EXPECT_EQ(shownFlags, (std::vector<int>{1, 0, 1, 1, 1, 1}));
  EXPECT_TRUE(bomtest::FolderService::sent.empty());
}

TEST_F(PartEditTest, AnEditOfNameReachesEveryOccurrenceAndReKeysTheRows) {
  answer("Name", "Hex screw");
  CTQPartEdit edit;
  ASSERT_EQ(edit.editFromRow(first, rowsOf(first)[0]), 1);
  for (AcDbObjectId screw : screws) EXPECT_EQ(attribute(screw, "NAME"), "Hex screw");
  EXPECT_EQ(attribute(nut, "NAME"), gearbox::kNut.name);
  // The name comes first, then the designation, both normalised: "Hex screw" contributes
  // "HEXSCREW".
  const std::string key = tqNormalizeKey((std::string("Hex screw") + gearbox::kScrew.designation).c_str()).str();
  EXPECT_EQ(viewRow(rowsOf(first)[0]).key, key);
  EXPECT_EQ(viewRow(rowsOf(second)[0]).key, key);
  EXPECT_EQ(viewRow(rowsOf(first)[1]).key,
            tqNormalizeKey((std::string(gearbox::kNut.name) + gearbox::kNut.designation).c_str()).str());
  // The edit started from the first bill, but screws 2 and 3 are also filed in the second, so both
  // need a refresh.
  EXPECT_EQ(edit.bomsToRefresh.length(), 2);
  EXPECT_EQ(refreshRequests(), 2u);   // each bill sent for refreshing
}

// A position belongs to a row and not to the part, so the second bill keeps its "1" and is not
// queued.
TEST_F(PartEditTest, ANewPositionChangesOnlyTheRow) {
  answer(bomtest::message(92), "12");
  CTQPartEdit edit;
  ASSERT_EQ(edit.editFromRow(first, rowsOf(first)[0]), 1);
  EXPECT_EQ(viewRow(rowsOf(first)[0]).position, "12");
  EXPECT_EQ(viewRow(rowsOf(second)[0]).position, "1");
  EXPECT_EQ(attribute(screws[0], "NAME"), gearbox::kScrew.name);
  EXPECT_EQ(edit.bomsToRefresh.length(), 1);
}

TEST_F(PartEditTest, CancelChangesNothing) {
  // Writes 99 into the first line, the position, and then returns 0. The edited list must be
  // ignored when the dialog is cancelled.
  ui->onEditStringMap = [](CStringList&, CStringList& values, const CArray<int, int>*) {
    values.SetAt(values.GetHeadPosition(), "99");
    return 0;
  };
  CTQPartEdit edit;
  EXPECT_EQ(edit.editFromRow(first, rowsOf(first)[0]), 0);
  EXPECT_EQ(viewRow(rowsOf(first)[0]).position, "1");
}

TEST_F(PartEditTest, AnOutsideKeyChangeIsAskedAndPutBackOrSpread) {
  struct Row {
    const char* name;
    int confirm;
    std::vector<const char*> lines;   // dialog 165
    bool spread;
  };
  const Row rows[] = {
      {"answer 1: the old key values go back", 0, {"click 1"}, false},
      {"answer 2: every equal part changes", 0, {"click 1099", "key Escape"}, true},
      {"confirmed: not asked", 1, {}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CMapStringToString changed;
    changed.SetAt("NAME", "Cap screw");
    ASSERT_EQ(tqWriteAttributes(screws[1], changed), 1);   // the user's change
    // The answers are queued before the edit because the dialog takes its input from this script
    // while it runs.
    for (const char* line : r.lines) mfc::uiInput().push(line);
    CTQPartEdit edit;
    edit.partId = screws[1];
    // Screw 0 still holds the old values and screw 1 the changed ones, which gives the edit both
    // sides of the comparison.
    ASSERT_EQ(edit.readValues(screws[0], screws[1]), 1);
    ASSERT_EQ(edit.applyOutsideEdit(r.confirm), 1);
    EXPECT_EQ(attribute(screws[1], "NAME"), r.spread ? "Cap screw" : gearbox::kScrew.name);
    EXPECT_EQ(attribute(screws[3], "NAME"), r.spread ? "Cap screw" : gearbox::kScrew.name);
    // An empty queue shows that the dialog used up its script; in the confirmed case nothing was
    // queued to begin with.
    EXPECT_FALSE(mfc::uiInput().next().has_value());
    // back to the start for the next row
    CMapStringToString original;
    original.SetAt("NAME", gearbox::kScrew.name);
    // Rewrites the four screws and not just screw 1, since a spread change has reached the others
    // too.
    for (AcDbObjectId screw : screws) tqWriteAttributes(screw, original);
  }
}

// QTY is no part of the row key (NAME and DESIGNATION), so no dialog answer is scripted although
// confirm is 0.
TEST_F(PartEditTest, AnOutsideChangeOfTheQuantityOnlyQueuesTheCountingBills) {
  CMapStringToString changed;
  changed.SetAt("QTY", "2");
  ASSERT_EQ(tqWriteAttributes(screws[1], changed), 1);
  CTQPartEdit edit;
  edit.partId = screws[1];
  ASSERT_EQ(edit.readValues(screws[0], screws[1]), 1);
  ASSERT_EQ(edit.applyOutsideEdit(0), 1);
  ASSERT_EQ(edit.bomsToRefresh.length(), 1);   // the second bill does not hold this screw
  EXPECT_EQ(edit.bomsToRefresh[0], first);
  EXPECT_EQ(attribute(screws[3], "QTY"), "1");   // a quantity is no value of the other parts
  EXPECT_EQ(refreshRequests(), 1u);
}

TEST_F(PartEditTest, WithoutTheListFormatFolderTheRealCauseAndNoDialog) {
  tqDeleteService("TQRhSrv");
  // Had the dialog opened, this answer would have changed the name, which gives the closing check
  // on NAME its meaning.
  answer("Name", "Hex screw");
  CTQPartEdit edit;
  EXPECT_EQ(edit.editFromRow(first, rowsOf(first)[0]), 0);
  EXPECT_TRUE(shownKeys.empty());
  // Neither the parts program nor the installation names a folder: that is what is said.
  EXPECT_NE(transcript().find(bomtest::message(134)), std::string::npos);
  EXPECT_EQ(attribute(screws[0], "NAME"), gearbox::kScrew.name);
}

TEST_F(PartEditTest, RowKeysComeFromSetNamesOrFirstTags) {
  CTQPartsList worker;
  ASSERT_EQ(worker.loadAttributeSets(), 1);
  CMapStringToString bySet, byTag;
  bySet.SetAt("NAME", "ab 12.5");
  bySet.SetAt("DESIGNATION", "x.y");
  byTag.SetAt("NAME", "AB125");
  byTag.SetAt("DESIGNATION", "XY");
  CString a, b;
  ASSERT_EQ(worker.makeRowKey(bySet, a), 1);
  ASSERT_EQ(worker.makeRowKey(byTag, b), 1);
  // "ab 12.5" becomes AB125 and "x.y" becomes XY, joined in the order of the key's components.
  EXPECT_EQ(a, "AB125XY");
  EXPECT_EQ(a, b);
  // This configuration has no [BomKey] section, so there are no components to build a key from and
  // the call returns 0.
  configure("[BomAttribs]\nNAME=NAME\n");
  CTQPartsList bare;
  EXPECT_EQ(bare.makeRowKey(bySet, a), 0);
}

TEST_F(PartEditTest, CompleteAttributesAddsTheFormatsSetsThePartLacks) {
  const AcDbObjectId plain = makeBlock("PLAIN", {{"NAME", "Spacer"}, {"DESIGNATION", "GB-100-05"}});
  const AcDbObjectId ref = insert(plain, AcGePoint3d(0, 80, 0));
  {
    AcDbBlockReference* r = nullptr;
    ASSERT_EQ(acdbOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
    CMapStringToString none;
    tqAddAttributesFromDefinitions(r, none, 1.0);
    // Closed before completeAttributes works on the same reference, which cannot be opened again
    // while it is open for writing.
    r->close();
  }
  CTQPartsList worker;
  worker.formatPath = (folder + "ISO_BOM.dft").c_str();
  ASSERT_EQ(worker.loadAttributeSets(), 1);
  CMapStringToString values, tags;
  values.SetAt("MASS", "0.25");
  values.SetAt("NAME", "Distance ring");
  worker.mapAttributeSets(values, tags);
  CString weight;
  EXPECT_TRUE(tags.Lookup("WEIGHT", weight));   // every tag of the set
  ASSERT_EQ(worker.completeAttributes(ref, tags), 1);
  EXPECT_EQ(attribute(ref, "NAME"), "Distance ring");
  EXPECT_EQ(attribute(ref, "MASS"), "0.25");
  EXPECT_EQ(attribute(ref, "MATERIAL"), "");   // added, empty
  CMapStringToString all;
  tqReadAttributes(ref, all);
  // WEIGHT was in the tags but is not among the five: a set already served by MASS does not get a
  // second attribute.
  EXPECT_EQ(all.GetCount(), 5);   // NAME and DESIGNATION, then QTY, MATERIAL and MASS for the columns
}

}  // namespace
