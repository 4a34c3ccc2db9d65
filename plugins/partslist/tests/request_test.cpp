// The request the part collector writes for the list editor, against the recording fake store:
// header, common items, a section per row and a sub-protocol per part occurrence, the progress
// meter, and values filed under the first tag of their set.
#include <string>
#include <vector>

#include "cad/entlist.h"
#include "fakestore.h"
#include "gearbox.h"
#include "partsfixture.h"
#include "partslist/drawing.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/module.h"
#include "partslist/partcollector.h"

namespace {

using bomtest::FakeStore;
using bomtest::rowsOf;

using Section = std::map<std::string, std::string>;

// SetUp swaps in the recording store and draws the gearbox. A test then makes a bill, fills it
// with the model space parts or with bare rows, and runs request(), whose answer is the name under
// which the store keeps the sections written.
class RequestTest : public bomtest::PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    // The function table has to be copied before install() puts the fake in; TearDown writes this
    // copy back so that later tests do not run on the fake store.
    saved = tqXavFunctions();
    FakeStore::install();
    configure(std::string(bomtest::kPartsConfig) + "[DrawingData]\nUTDrawingName=GB-100\n");
    gearbox::makeDrawing(db);
  }
  void TearDown() override {
    tqXavFunctions() = saved;
    PartsTest::TearDown();
  }
  // A function that returns a value cannot use ASSERT_EQ, so a failed creation is only recorded
  // and the id is handed on as it stands.
  AcDbObjectId bill(const char* name = "GEARBOX") {
    AcDbObjectId id;
    EXPECT_EQ(tqCreateBom(name, "ISO_BOM.dft", id), Acad::eOk);
    return id;
  }
  // Every part of model space filed into the bill.
  void fileGearbox(AcDbObjectId bomId) { ASSERT_EQ(bomtest::fileModelSpace(db, bomId), 15); }
  // Writes the request into a new protocol and closes it; answers its name.
  std::string request(AcDbObjectId bomId, int actionType = 1, int editorAction = 0) {
    // Settings are loaded before anything is written, and the protocol is closed last. The name is
    // copied out because the protocol object ends with this call, while the tests look the
    // sections up by name.
    CTQPartCollector collector(bomId);
    EXPECT_EQ(collector.loadCountSettings(), 1);
    CTQExchangeProtocol protocol;
    EXPECT_EQ(protocol.createNew(), 1);
    const std::string name = protocol.name.GetString();
    EXPECT_EQ(collector.writeRequest(protocol, actionType, editorAction), 1);
    EXPECT_EQ(protocol.close(), 1);
    return name;
  }
  static std::vector<std::string> subProtocols(const std::string& name) {
    std::vector<std::string> names;
    CStringList list;
    // Names keep their recorded order, which the tests rely on to pick an occurrence by its index.
    CTQExchangeProtocol::splitList(FakeStore::subProtocols[name].c_str(), list);
    for (POSITION at = list.GetHeadPosition(); at;) names.emplace_back(list.GetNext(at));
    return names;
  }
  static void addRows(AcDbObjectId bomId, int count) {
    TQPBom* bom = nullptr;
    ASSERT_EQ(acdbOpenObject(bom, bomId, AcDb::kForWrite), Acad::eOk);
    // Numbering starts at 1, so a count of 3 gives positions "1" to "3" under keys ROW1 to ROW3,
    // and 0 adds nothing. The rows get no links, so a request on them has no part occurrence to
    // write.
    for (int i = 1; i <= count; ++i) {
      AcDbObjectId rowId;
      const std::string key = "ROW" + std::to_string(i);
      ASSERT_EQ(bom->addRow(std::to_string(i).c_str(), key.c_str(), static_cast<Adesk::Int16>(i), rowId), Acad::eOk);
    }
    bom->close();
  }
  // Row ids stand in the request as decimal numbers: as keys in BOMRows, as the name of the row's
  // own section and as rowId in a part's data.
  static std::string decimal(AcDbObjectId id) { return std::to_string(id.asOldId()); }

  CTQXavFunctions saved;
};

TEST_F(RequestTest, TheGearboxBillGivesARowSectionAndASubProtocolPerOccurrence) {
  const AcDbObjectId bomId = bill();
  fileGearbox(bomId);
  const std::string name = request(bomId);

  // Whole sections are compared, so an unexpected key fails as surely as a missing one. ActionType
  // 1 and BOMActionType 0 are the defaults of request().
  EXPECT_EQ(FakeStore::section(name, "Globals"), (Section{{"UTDrawingName", "GB-100"},
                                                          {"BomName", "GEARBOX"},
                                                          {"FormatFile", "ISO_BOM.dft"},
                                                          {"ActionType", "1"},
                                                          {"BOMActionType", "0"},
                                                          {"Standard", std::string(tqGetRhStandardName())},
                                                          {"ZlqStd", "ISO"},
                                                          {"Language", "NO"}}));
  EXPECT_EQ(FakeStore::section(name, "Main"), (Section{{"DataFile", "vornel"}}));
  EXPECT_EQ(FakeStore::section(name, "Acad"), (Section{{"Recalc", "1"}}));

  const std::vector<AcDbObjectId> rows = rowsOf(bomId);
  ASSERT_EQ(rows.size(), 6u);
  Section rowKeys;
  for (AcDbObjectId row : rows) rowKeys[decimal(row)] = "x";
  EXPECT_EQ(FakeStore::section(name, "BOMRows"), rowKeys);
  EXPECT_EQ(FakeStore::section(name, decimal(rows[0])),
            (Section{{"rank", "1"}, {"editNumItem", "0"}, {"userNumItem", ""}, {"position", "1"}}));

  // Four screws, washers and nuts, the key, and the shaft and the cover two levels below the unit.
  const std::vector<std::string> parts = subProtocols(name);
  // Three kinds of fastener, four of each, make 12; the key, the shaft and the cover bring it to
  // 15, the number fileGearbox expects to file.
  ASSERT_EQ(parts.size(), 15u);
  // Rebuilds the order text with ";" between names and none in front: A, B and C give "A;B;C".
  std::string order;
  for (const std::string& part : parts) order += (order.empty() ? "" : ";") + part;
  EXPECT_EQ(FakeStore::section(name, "SuperProtocolOrder"), (Section{{"Order", order}}));

  const Section first = FakeStore::section(parts.front(), "PartData");
  EXPECT_EQ(first.at("rowId"), decimal(rows[0]));
  EXPECT_EQ(first.at("NAME"), gearbox::kScrew.name);
  EXPECT_EQ(first.at("DESIGNATION"), gearbox::kScrew.designation);
  EXPECT_EQ(first.at("MASS"), gearbox::kScrew.mass);
  // A sub-protocol covers one occurrence, so the quantity is 1 although the drawing holds four
  // screws.
  EXPECT_EQ(first.at("QTY"), "1");
  EXPECT_EQ(first.at("POS"), "");
  EXPECT_EQ(first.at("idLink"), first.at("idReference"));
  // Eight keys are read above; the count of nine also catches a key added or dropped beyond those.
  EXPECT_EQ(first.size(), 9u);

  // The shaft and the cover: both carried in the group, both linked to the unit.
  const Section shaft = FakeStore::section(parts[parts.size() - 2], "PartData");
  const Section cover = FakeStore::section(parts.back(), "PartData");
  EXPECT_EQ(shaft.at("rowId"), decimal(rows[4]));
  EXPECT_EQ(shaft.at("NAME"), gearbox::kShaft.name);
  EXPECT_NE(shaft.at("idLink"), shaft.at("idReference"));
  EXPECT_EQ(cover.at("rowId"), decimal(rows[5]));
  EXPECT_EQ(cover.at("NAME"), gearbox::kCover.name);
  EXPECT_EQ(cover.at("idReference"), shaft.at("idReference"));
  // The reference id is the same for both parts, so only the link id tells them apart.
  EXPECT_NE(cover.at("idLink"), shaft.at("idLink"));
}

TEST_F(RequestTest, ValuesAreFiledByTheirSetAndWrittenUnderItsFirstTag) {
  // The name set is called apart from its tags: the value still reaches the list editor.
  std::string config = bomtest::kPartsConfig;
  // The lengths cover the searched texts exactly: 9 for "Key1=NAME" and 21 for
  // "NAME=NAME,DESCRIPTION". Should kPartsConfig lose either text, find() gives npos and replace()
  // throws. The result is a set PARTNAME whose first tag is still NAME.
  config.replace(config.find("Key1=NAME"), 9, "Key1=PARTNAME");
  config.replace(config.find("NAME=NAME,DESCRIPTION"), 21, "PARTNAME=NAME,DESCRIPTION");
  configure(config + "[DrawingData]\nUTDrawingName=GB-100\n");
  const AcDbObjectId bomId = bill();
  fileGearbox(bomId);
  const std::string name = request(bomId);
  const Section first = FakeStore::section(subProtocols(name).front(), "PartData");
  EXPECT_EQ(first.at("NAME"), gearbox::kScrew.name);
  EXPECT_EQ(first.count("PARTNAME"), 0u);
}

TEST_F(RequestTest, RowsWithoutPartsAndTheProgressMeter) {
  const struct {
    int rows;
    // Row i, counted from 0, is expected at i * 100 / rows in whole numbers: three rows give 0, 33
    // and 66, so 100 is not reached.
    std::vector<int> positions;
  } cases[] = {{0, {}}, {3, {0, 33, 66}}, {1, {0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const AcDbObjectId bomId = bill(("B" + std::to_string(c.rows)).c_str());
    addRows(bomId, c.rows);
    // Cleared for each case because an earlier request leaves it true; the meter must be put back
    // even when the bill has no rows.
    ui->restored = false;
    const std::string name = request(bomId, 2, 1);
    // The test does not empty the list between cases, so equality also requires the record to
    // start anew with each request.
    EXPECT_EQ(ui->positions, c.positions);
    EXPECT_TRUE(ui->restored);
    EXPECT_EQ(FakeStore::section(name, "BOMRows").size(), static_cast<size_t>(c.rows));
    EXPECT_TRUE(subProtocols(name).empty());
    EXPECT_EQ(FakeStore::section(name, "Globals").at("ActionType"), "2");
    EXPECT_EQ(FakeStore::section(name, "Globals").at("BOMActionType"), "1");
  }

  const AcDbObjectId many = bill("MANY");
  addRows(many, 200);
  request(many);
  ASSERT_EQ(ui->positions.size(), 200u);
  EXPECT_EQ(ui->positions.front(), 0);
  // Row 100 of 200 gives 50; the last one, 199, gives 99.5, cut to 99. Steps of half a percent
  // repeat values, hence GE and not GT below.
  EXPECT_EQ(ui->positions[100], 50);
  EXPECT_EQ(ui->positions.back(), 99);
  for (size_t i = 1; i < ui->positions.size(); ++i) EXPECT_GE(ui->positions[i], ui->positions[i - 1]);
}

TEST_F(RequestTest, AUserNumberIsMarkedForEditing) {
  const AcDbObjectId bomId = bill();
  addRows(bomId, 1);
  const AcDbObjectId rowId = rowsOf(bomId).front();
  TQPBomRow* row = nullptr;
  ASSERT_EQ(acdbOpenObject(row, rowId, AcDb::kForWrite), Acad::eOk);
  // With automatic numbering off and a number entered, the section shows editNumItem 1 and
  // userNumItem 12, against 0 and empty in the gearbox test. The position stays 1.
  row->setAutoNumber(false);
  row->setUserNumItem("12");
  row->close();
  const std::string name = request(bomId);
  EXPECT_EQ(FakeStore::section(name, decimal(rowId)),
            (Section{{"rank", "1"}, {"editNumItem", "1"}, {"userNumItem", "12"}, {"position", "1"}}));
}

TEST_F(RequestTest, FailuresStopTheRequest) {
  CTQPartCollector collector(AcDbObjectId::kNull);
  CTQExchangeProtocol protocol;
  ASSERT_EQ(protocol.createNew(), 1);
  EXPECT_EQ(collector.writeRequest(protocol, 1, 0), 0);   // no bill
  EXPECT_NE(transcript().find(bomtest::message(1)), std::string::npos);
  // Set only after createNew() has succeeded, so the zeros below come from the writers and not
  // from a protocol that was never made.
  FakeStore::refusePuts = true;
  CTQPartCollector refused(bill());
  EXPECT_EQ(refused.writeRequest(protocol, 1, 0), 0);
  EXPECT_EQ(refused.writeCommonItems(protocol), 0);
  EXPECT_EQ(refused.writeRow(AcDbObjectId::kNull, protocol), 0);
}

}  // namespace
