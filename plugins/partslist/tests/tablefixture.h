// The parts-list tests' fixture: the parts fixture with the shipped table layers, attribute
// definitions and parts-list blocks in the configuration, the layer service, the recording
// protocol store holding the list editor's answer, the gearbox filed into a bill, the shipped
// list formats in the format folder and the user blocks in the block library.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cad/blocks.h"
#include "cad/commandline.h"
#include "cad/curves.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "core/layersrv_impl.h"
#include "fakestore.h"
#include "gearbox.h"
#include "partsfixture.h"
#include "partslist/bomdicts.h"
#include "partslist/drawing.h"
#include "partslist/module.h"
#include "partslist/partreader.h"
#include "partslist/partslist.h"
#include "testsupport/process.h"

namespace bomtest {

// A section of the shipped configuration, header included.
inline std::string shippedSection(const std::string& name) {
  // The sections come from the shipped configuration in the source tree that TORQVANE_SOURCE
  // names, so the tests follow changes to that file.
  const std::string text = testsupport::readText(testsupport::env("TORQVANE_SOURCE") + "/data/bin/torqvane.cfg");
  // The closing bracket and the newline belong to the search text, so a header that only starts
  // with the same name does not match. An absent section gives an empty string, which the caller
  // can still concatenate.
  const size_t at = text.find("[" + name + "]\n");
  if (at == std::string::npos) return "";
  size_t end = text.find("\n[", at + 1);
  // The match at end is the newline before the next header; adding 1 keeps that newline, so
  // another section can be appended directly. The last section runs to the end of the text.
  std::string section = text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
  // Comments of the next section stay out.
  while (true) {
    const size_t comment = section.rfind("\n;");
    // Only a comment line that closes the section is cut. With "x=1\n; next\n" the newline after
    // the comment is the last character, so the comment goes and "x=1\n" stays; a comment with
    // anything after it, even a blank line, ends the loop.
    if (comment == std::string::npos || section.find('\n', comment + 1) + 1 < section.size()) break;
    section.erase(comment + 1);
  }
  return section;
}

inline std::string fmt3(double v) {
  char text[32];
  // Values closer to zero than half of the last printed digit become plain 0.0; otherwise -0.0001
  // would print as "-0.000" and differ from "0.000" in a text comparison.
  std::snprintf(text, sizeof text, "%.3f", std::abs(v) < 5e-4 ? 0.0 : v);
  return text;
}

// The entities of a block definition, one line each: lines with their ends, MTexts with their
// attachment, place, height, width and contents, inserts with their block and place; all with
// their layer.
inline std::string dumpBlock(AcDbObjectId blockId) {
  std::ostringstream out;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return "(no block)";
  for (const AcDbObjectId& id : block->entityIds()) {
    AcDbEntity* entity = nullptr;
    // An entity that does not open is left out of the dump without a trace.
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    // The layer name is a copy that the caller has to release, hence the acutDelString at the end
    // of each round.
    char* layer = entity->layer();
    if (auto* line = AcDbLine::cast(entity)) {
      out << "LINE " << layer << " " << fmt3(line->startPoint().x) << "," << fmt3(line->startPoint().y) << " "
          << fmt3(line->endPoint().x) << "," << fmt3(line->endPoint().y) << "\n";
    } else if (auto* text = AcDbMText::cast(entity)) {
      out << "MTEXT " << layer << " a" << text->attachment() << " " << fmt3(text->location().x) << ","
          << fmt3(text->location().y) << " h" << fmt3(text->textHeight()) << " w" << fmt3(text->width()) << " \""
          << text->contentsConst() << "\"\n";
    } else if (auto* ref = AcDbBlockReference::cast(entity)) {
      AcDbBlockTableRecord* def = nullptr;
      const char* name = "";
      // If the definition does not open, the name stays empty and the INSERT line is still
      // written.
      if (acdbOpenObject(def, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) name = def->name();
      out << "INSERT " << layer << " " << name << " " << fmt3(ref->position().x) << "," << fmt3(ref->position().y)
          << "\n";
      // The definition is closed only after its name has gone into the output.
      if (def) def->close();
    } else {
      out << entity->isA()->name() << " " << layer << "\n";
    }
    acutDelString(layer);
    entity->close();
  }
  block->close();
  return out.str();
}

class TableTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    // The function table is saved before the fake store is installed, so that TearDown can put
    // back what was there before the test.
    saved_ = tqXavFunctions();
    FakeStore::install();
    configure(std::string(kPartsConfig) + shippedSection("Layers") + shippedSection("BomAttribsDef") +
              shippedSection("PartListBlock.ISO") + "[DrawingData]\nUTDrawingName=GB-100\n");
    new CTQLayerSrv;
    const std::string source = testsupport::env("TORQVANE_SOURCE") + "/data/";
    for (const char* format : {"ISO_BOM.dft", "ANSI_BOM.dft"})
      writeFormat(format, testsupport::readText(source + "drive_c/Rundholm/Formats/" + format));
    for (const char* block : {"PL_ISO_ROW", "PL_ISO_HEAD_TOP", "PL_ISO_HEAD_BOTTOM"})
      ASSERT_TRUE(root.write(std::string("bin/BLK/") + block + ".dwg",
                             testsupport::readText(source + "bin/BLK/" + block + ".dwg")));
    gearbox::makeDrawing(db);
    // This sets bomId, which byRank, prepare, insert and tables all open; the format file must
    // already have been written to the format folder.
    ASSERT_EQ(tqCreateBom("GEARBOX", "ISO_BOM.dft", bomId), Acad::eOk);
    // The rows are read only after the model space is filed, and answerRows needs them in turn, so
    // these steps keep their order.
    ASSERT_EQ(fileModelSpace(db, bomId), 15);
    rows = byRank();
    answerRows();
    // What the setup printed is dropped, so a test's transcript holds only its own output.
    cad::commandLine().clearTranscript();
  }
  void TearDown() override {
    tqXavFunctions() = saved_;
    PartsTest::TearDown();
  }

  std::vector<AcDbObjectId> byRank() const {
    TQPBom* bill = nullptr;
    EXPECT_EQ(acdbOpenObject(bill, bomId, AcDb::kForRead), Acad::eOk);
    BomRowIterator* iterator = bill->rowsByRank();
    // The ids are copied out before the iterator is deleted and the bill closed, so the result
    // outlives both.
    std::vector<AcDbObjectId> ids(iterator->ids().begin(), iterator->ids().end());
    delete iterator;
    bill->close();
    return ids;
  }
  static std::string key(AcDbObjectId id) { return std::to_string(id.asOldId()); }

  // The list editor's answer: per row its position, count and the values of its first part.
  void answerRows() {
    // The position is the index in rank order plus one, not a value stored in the row. A first row
    // with two links therefore starts "1#2#".
    for (size_t i = 0; i < rows.size(); ++i) {
      const RowView row = viewRow(rows[i]);
      CMapStringToString values;
      // The values come from the first link alone, so each row needs at least one link. An
      // attribute that is not found leaves its string empty, but its separator is still written
      // and the number of cells stays the same.
      tqReadAttributes(row.links.front().idLink, values);
      CString name, designation, material, mass;
      values.Lookup("NAME", name);
      values.Lookup("DESIGNATION", designation);
      values.Lookup("MATERIAL", material);
      values.Lookup("MASS", mass);
      setCells(rows[i], std::to_string(i + 1) + "#" + std::to_string(row.links.size()) + "#" + name.GetString() + "#" +
                            designation.GetString() + "#" + material.GetString() + "#" + mass.GetString());
    }
  }
  // The store key joins the answer's name and the row's id, as in "ANSWER|123". A second call for
  // the same row replaces its cells, which lets a test change the answer of one row.
  void setCells(AcDbObjectId row, const std::string& cells) { FakeStore::keys[kAnswer + "|" + key(row)]["ColumnValues"] = cells; }

  // A worker on the answer with the bill open for write, as a request holds it.
  void prepare(CTQPartsList& worker, const char* format = "ISO_BOM.dft") {
    CString name = kAnswer.c_str();
    // A failed assertion leaves only this helper, not the test that called it; the worker then has
    // no bill id or format path.
    ASSERT_EQ(worker.protocol.open(name), 1);
    worker.bomId = bomId;
    worker.bomName = "GEARBOX";
    // The format is looked up in the fixture's folder, where SetUp puts only the ISO and ANSI
    // formats; a test that wants another one must write it first.
    worker.formatPath = (folder + format).c_str();
  }
  // Call prepare on the worker first. The script is queued before insertTable runs, so that the
  // prompts find their answers waiting. The result is that of insertTable, or -1 when the bill
  // does not open for write.
  int insert(CTQPartsList& worker, const std::string& script) {
    cad::commandLine().addScript(script);
    if (acdbOpenObject(worker.bom, bomId, AcDb::kForWrite) != Acad::eOk) return -1;
    const int result = worker.insertTable();
    worker.bom->close();
    // The bill is closed and the pointer cleared, so that tables and byRank can open it again and
    // the worker keeps no pointer to a closed object.
    worker.bom = nullptr;
    return result;
  }
  TQPBomEntryList tables() const {
    TQPBom* bill = nullptr;
    EXPECT_EQ(acdbOpenObject(bill, bomId, AcDb::kForRead), Acad::eOk);
    TQPBomEntryList list = bill->tables();
    bill->close();
    return list;
  }
  static AcDbObjectId blockOf(AcDbObjectId referenceId) {
    AcDbBlockReference* ref = nullptr;
    EXPECT_EQ(acdbOpenObject(ref, referenceId, AcDb::kForRead), Acad::eOk);
    const AcDbObjectId id = ref ? ref->blockTableRecord() : AcDbObjectId::kNull;
    if (ref) ref->close();
    return id;
  }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search goes on one character after each hit, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  static std::string transcript() { return cad::commandLine().transcript(); }
  // How many table blocks the drawing holds.
  int tableBlocks() const {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    int n = 0;
    AcDbSymbolTableIterator* it = nullptr;
    table->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbSymbolTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (std::string(record->name()).rfind("ZELKPLST", 0) == 0) ++n;
      record->close();
    }
    delete it;
    table->close();
    return n;
  }

  // The one name under which setCells files the cells and prepare opens the protocol; the two must
  // agree for a worker to find its answer.
  const std::string kAnswer = "ANSWER";
  AcDbObjectId bomId;
  // The bill's row ids in rank order as they were at the end of SetUp; a test that changes the
  // rows must call byRank again.
  std::vector<AcDbObjectId> rows;

 private:
  CTQXavFunctions saved_;
};

}  // namespace bomtest
