// The balloon tests' fixture: the parts fixture with the balloon settings of the shipped
// configuration (the ISO circle of the block library, its leader ending in a dot) and the gearbox
// filed into one numbered bill.
#pragma once

#include <string>
#include <vector>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "common/zelkoxdata.h"
#include "gearbox.h"
#include "partsfixture.h"
#include "partslist/balloonbuilder.h"

namespace bomtest {

inline const std::string kBalloonConfig = std::string(kPartsConfig) +
    "[BallonVariables]\nBallonTypeActual=CIRCLE\nposcale=1\n"
    "[BallonsType]\nCIRCLE=BALLOON_ISO,_DOT,Layer6,Layer5\nFRAME=FRAME,_DOT\nTEXT=TEXTONLY,_DOT\n"
    "LOST=NOSUCHBLOCK,_DOT\n";

// The same with another active type.
inline std::string balloonConfig(const std::string& type) {
  std::string text = kBalloonConfig;
  const std::string from = "BallonTypeActual=CIRCLE";
  text.replace(text.find(from), from.size(), "BallonTypeActual=" + type);
  return text;
}

class BalloonTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    const std::string source = testsupport::env("TORQVANE_SOURCE");
    for (const char* name : {"BALLOON_ISO", "BALLOON_ISO_QTY"})
      ASSERT_TRUE(root.write(std::string("bin/BLK/") + name + ".dwg",
                             testsupport::readText(source + "/data/bin/BLK/" + name + ".dwg")));
    configure(kBalloonConfig);
  }

  // The gearbox filed into the bill GEARBOX; rows numbered 1, 2, ... in filing order.
  void gearboxBill() {
    gearbox::makeDrawing(db);
    ASSERT_EQ(tqCreateBom("GEARBOX", "ISO_BOM.dft", bomId), Acad::eOk);
    ASSERT_GT(fileModelSpace(db, bomId), 0);
  }

  // A block of the given lines (pairs of points) and circles (centre x, y, radius).
  AcDbObjectId shapeBlock(const char* name, const std::vector<std::vector<double>>& lines,
                          const std::vector<std::vector<double>>& circles = {}, const std::vector<Def>& defs = {}) {
    const AcDbObjectId id = makeBlock(name, defs);
    AcDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(acdbOpenObject(block, id, AcDb::kForWrite), Acad::eOk);
    for (const auto& l : lines) {
      auto* line = new AcDbLine(AcGePoint3d(l[0], l[1], 0), AcGePoint3d(l[2], l[3], 0));
      block->appendAcDbEntity(line);
      line->close();
    }
    for (const auto& c : circles) {
      auto* circle = new AcDbCircle(AcGePoint3d(c[0], c[1], 0), AcGeVector3d(0, 0, 1), c[2]);
      block->appendAcDbEntity(circle);
      circle->close();
    }
    block->close();
    return id;
  }

  static AcGePoint3d blockOrigin(AcDbObjectId block) {
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
    const AcGePoint3d origin = record ? record->origin() : AcGePoint3d();
    if (record) record->close();
    return origin;
  }

  // The entities of a class in model space.
  std::vector<AcDbObjectId> modelSpace(const AcRxClass* cls) {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (const AcDbObjectId& id : space->entityIds()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      if (e->isKindOf(cls)) ids.push_back(id);
      e->close();
    }
    space->close();
    return ids;
  }

  // The balloon references of model space (blocks named ZELKBALL...).
  std::vector<AcDbObjectId> balloons() {
    std::vector<AcDbObjectId> out;
    CTQBalloonStyle style;
    for (const AcDbObjectId& id : modelSpace(AcDbBlockReference::desc())) {
      AcDbObjectId block;
      if (style.findBalloonBlock(id, block)) out.push_back(id);
    }
    return out;
  }

  static std::vector<AcGePoint3d> leaderVertices(AcDbObjectId leaderId) {
    std::vector<AcGePoint3d> points;
    AcDbLeader* leader = nullptr;
    if (acdbOpenObject(leader, leaderId, AcDb::kForRead) != Acad::eOk) return points;
    for (int i = 0; i < leader->numVertices(); ++i) points.push_back(leader->vertexAt(i));
    leader->close();
    return points;
  }

  // The balloon's id blocks 700 (the leader, by handle) and 701 (the radius).
  AcDbObjectId leaderOf(AcDbObjectId balloon, double* radius = nullptr) {
    ads_name name;
    EXPECT_EQ(acdbGetAdsName(name, balloon), Acad::eOk);
    CTQZelkoXData xdata(CTQEname{name});
    CString handle;
    if (radius) xdata.getReal701(*radius);
    if (!xdata.getHandle700(handle)) return AcDbObjectId::kNull;
    AcDbObjectId id;
    db->getAcDbObjectId(id, false, AcDbHandle(handle.GetString()));
    return id;
  }

  static AcGePoint3d positionOf(AcDbObjectId reference) {
    AcDbBlockReference* ref = nullptr;
    EXPECT_EQ(acdbOpenObject(ref, reference, AcDb::kForRead), Acad::eOk);
    const AcGePoint3d at = ref ? ref->position() : AcGePoint3d();
    if (ref) ref->close();
    return at;
  }

  AcDbObjectId bomId;
};

}  // namespace bomtest
