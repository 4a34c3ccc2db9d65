// The bill's tests run in this process with the core's services (registry, kernel with a fresh
// installation root holding the block library's placeholder part, utilities for the drawing
// scale, user interface with its progress meter recorded, messages with the module's message
// file), a drawing as the current document, and the bill's classes registered.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/blocks.h"
#include "cad/commandline.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "core/kernel.h"
#include "core/kernelsrv_impl.h"
#include "core/registry.h"
#include "core/uisrv_impl.h"
#include "core/utilssrv_impl.h"
#include "core/xavstring_impl.h"
#include "common/rhsrv.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/legacy.h"
#include "testsupport/process.h"
#include "win/paths.h"
#include "win/testing.h"

namespace bomtest {

// How often `what` stands in `text` (without overlaps).
inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The user interface service with the progress meter's positions kept.
class RecordingUI : public CTQUISrv {
 public:
  int setProgressMeter() override {
    positions.clear();
    return 1;
  }
  int setProgressMeterPos(int position) override {
    positions.push_back(position);
    return 1;
  }
  void restoreStatusBar() override { restored = true; }
  // The key/value dialog answered by the test: the hook edits the values and answers OK (1).
  int editStringMap(const char* title, const char* keyHeading, const char* valueHeading, CStringList* keys,
                    CStringList* values, const CArray<int, int>* editFlags) override {
    if (!onEditStringMap) return CTQUISrv::editStringMap(title, keyHeading, valueHeading, keys, values, editFlags);
    return onEditStringMap(*keys, *values, editFlags);
  }
  std::vector<int> positions;
  bool restored = false;
  std::function<int(CStringList&, CStringList&, const CArray<int, int>*)> onEditStringMap;
};

// A parts program's service that answers a prepared folder and keeps the requests it is given.
class FolderService : public TQRhSrv {
 public:
  explicit FolderService(const char* answer) : answer_(answer) { registerAs("TQRhSrv"); }
  int reserved1(int) override { return 0; }
  int convertInfo(int) override { return 0; }
  int runRequest(const char* protocolName) override {
    sent.emplace_back(protocolName);
    return 0;
  }
  void getFormatFolder(CString* folder) override { *folder = answer_; }
  // The protocols handed over, in order.
  static inline std::vector<std::string> sent;

 private:
  CString answer_;
};

class TestApp : public CTQModuleApp {};

inline TestApp& testApp() {
  static TestApp app;
  return app;
}

class BomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cad::resetEditorState();
    tqAddSrvToList = TQAddSrvToList;
    tqGetSrv = TQGetSrv;
    tqDelSrvFromList = TQDelSrvFromList;
    new CTQUtilsSrv;
    new CTQKernelSrv;
    ui = new RecordingUI;
    auto* messages = new CTQXavString;
    const std::string source = testsupport::env("TORQVANE_SOURCE");
    ASSERT_TRUE(root.write("bin/BLK/SOUCAST.dwg", testsupport::readText(source + "/data/bin/BLK/SOUCAST.dwg")));
    tqKernel().homeDir = win::windowsPath(root.native("bin")).c_str();
    testApp().initModule();
    testApp().m_msgHandle = messages->loadMessageFile((source + "/data/bin/itemroll.msg").c_str());
    cad::newDocument("Bom.dwg");
    db = acdbHostApplicationServices()->workingDatabase();
    tqBomRegisterClasses();
    win::recorder().clear();
  }
  void TearDown() override {
    cad::closeAllDocuments();
    tqBomUnregisterClasses();
    tqDestroyKernel();
    tqSweepServiceRegistry();
    tqAddSrvToList = nullptr;
    tqGetSrv = nullptr;
    tqDelSrvFromList = nullptr;
    cad::resetEditorState();
  }

  static std::string transcript() { return cad::commandLine().transcript(); }

  // A block definition with attribute definitions (tag, default text, constant) and a line.
  struct Def {
    const char* tag;
    const char* text;
    bool constant = false;
  };
  AcDbObjectId makeBlock(const char* name, const std::vector<Def>& defs = {}) {
    AcDbBlockTable* table = nullptr;
    db->getBlockTable(table, AcDb::kForWrite);
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, block), Acad::eOk);
    table->close();
    double y = 0;
    for (const Def& d : defs) {
      auto* def = new AcDbAttributeDefinition(AcGePoint3d(1, y, 0), d.text, d.tag, "");
      def->setHeight(2.5);
      def->setConstant(d.constant);
      block->appendAcDbEntity(def);
      def->close();
      y -= 4;
    }
    block->close();
    return id;
  }

  // An insert of the block in the record (model space by default).
  AcDbObjectId insert(AcDbObjectId blockId, const AcGePoint3d& at, AcDbObjectId ownerId = AcDbObjectId::kNull) {
    if (ownerId.isNull()) ownerId = db->modelSpaceId();
    AcDbBlockTableRecord* owner = nullptr;
    EXPECT_EQ(acdbOpenObject(owner, ownerId, AcDb::kForWrite), Acad::eOk);
    auto* ref = new AcDbBlockReference(at, blockId);
    AcDbObjectId id;
    EXPECT_EQ(owner->appendAcDbEntity(id, ref), Acad::eOk);
    ref->close();
    owner->close();
    return id;
  }

  static void erase(AcDbObjectId id) {
    AcDbObject* o = nullptr;
    ASSERT_EQ(acdbOpenObject(o, id, AcDb::kForWrite), Acad::eOk);
    o->erase();
    o->close();
  }

  // A part occurrence with its carrier and picked insert.
  static TQPartPlace place(const char* key, AcDbObjectId link, AcDbObjectId reference, bool fromXref = false) {
    TQPartPlace p;
    p.key = key;
    p.idLink = link;
    p.idReference = reference;
    p.fromXref = fromXref;
    return p;
  }

  win::test::TempRoot root;
  AcDbDatabase* db = nullptr;
  RecordingUI* ui = nullptr;
};

// Opens a row for read and copies what tests compare.
struct RowView {
  Adesk::Int16 rank = 0;
  bool balloonExempt = false;
  bool autoNumber = true;
  std::string key, position, userNumItem;
  TQPBomLinkList links;
  AcDbObjectIdArray idsA, idsB;
};

inline RowView viewRow(AcDbObjectId id) {
  RowView v;
  TQPBomRow* row = nullptr;
  EXPECT_EQ(acdbOpenObject(row, id, AcDb::kForRead), Acad::eOk);
  if (!row) return v;
  v.rank = row->rank();
  v.balloonExempt = row->balloonExempt();
  v.autoNumber = row->autoNumber();
  v.key = row->key();
  v.position = row->position();
  v.userNumItem = row->userNumItem();
  v.links = row->links();
  v.idsA = row->idsA();
  v.idsB = row->idsB();
  row->close();
  return v;
}

// The bill's rows in dictionary order.
inline std::vector<AcDbObjectId> rowsOf(AcDbObjectId bomId) {
  std::vector<AcDbObjectId> ids;
  TQPBom* bom = nullptr;
  EXPECT_EQ(acdbOpenObject(bom, bomId, AcDb::kForRead), Acad::eOk);
  if (!bom) return ids;
  for (const AcDbObjectId& id : bom->rowIds()) ids.push_back(id);
  bom->close();
  return ids;
}

}  // namespace bomtest
