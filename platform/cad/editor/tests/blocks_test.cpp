// BLOCK, -INSERT, WBLOCK, -GROUP, EXPLODE and OOPS: blocks made and inserted back in place in the
// world and a tilted UCS, explode of scaled, rotated and nested references and of polylines,
// attribute values asked while ATTREQ is 1, a written drawing inserted and redefined from its
// changed file ("name=path"), the answer orders plug-ins send through acedCommand, the deep-clone
// context and mapping each command reports, and U after each command.
#include <algorithm>
#include <cmath>

#include "cad/clone.h"
#include "cad/commands.h"
#include "cad/dimensions.h"
#include "cad/surfaces.h"
#include "cad/editorreactors.h"
#include "cad/input.h"
#include "cad/polylines.h"
#include "cad/selection.h"
#include "cad/sysvars.h"
#include "cad/text.h"
#include "create_fixture.h"
#include "win/files.h"

namespace {

using editortest::CreateTest;
using editortest::near;

class BlockCommandsTest : public CreateTest {
 protected:
  std::string dir() { return root.native("") + "/"; }
  // Runs a command; U must give back the drawing as it was before, and the command runs the
  // same way again (with new handles).
  void undoable(const std::string& script) {
    std::string before = fingerprint();
    run(script);
    EXPECT_NE(fingerprint(), before) << script << transcript();
    std::string after = fingerprint(false);
    run("U\n");
    EXPECT_EQ(fingerprint(), before) << script;
    run(script);
    EXPECT_EQ(fingerprint(false), after) << script;
  }
  template <class T, class Fn>
  void with(AcDbObjectId id, Fn fn) {
    T* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    fn(e);
    e->close();
  }
};

TEST_F(BlockCommandsTest, BlockAndInsertPutObjectsBackInTheWorldAndATiltedUcs) {
  for (bool t : {false, true}) {
    SCOPED_TRACE(t ? "tilted UCS" : "world");
    tiltedUcs(t);
    std::string name = t ? "KT" : "KW";
    run("LINE 0,0 10,0 \nCIRCLE 5,5 2\n");
    std::vector<AcDbObjectId> made = entities();
    ASSERT_GE(made.size(), 2u);
    std::string picks = "#" + handleOf(made[made.size() - 2]) + " #" + handleOf(made.back()) + " \n";
    undoable("BLOCK " + name + " 5,5 " + picks);
    EXPECT_TRUE(made.back().isErased());
    AcDbObjectId btrId = blockId(name.c_str());
    ASSERT_FALSE(btrId.isNull());
    with<AcDbBlockTableRecord>(btrId, [](AcDbBlockTableRecord* b) { EXPECT_EQ(b->origin(), AcGePoint3d(5, 5, 0)); });
    // The definition holds the objects in the coordinates of the UCS they were made in.
    std::vector<AcDbObjectId> inside = entitiesOf(btrId);
    ASSERT_EQ(inside.size(), 2u);
    with<AcDbLine>(inside[0], [](AcDbLine* l) {
      EXPECT_TRUE(near(l->startPoint(), AcGePoint3d(0, 0, 0)));
      EXPECT_TRUE(near(l->endPoint(), AcGePoint3d(10, 0, 0)));
    });
    undoable("-INSERT " + name + " 5,5 1 1 0\n");
    AcDbObjectId refId = entities().back();
    with<AcDbBlockReference>(refId, [&](AcDbBlockReference* r) {
      EXPECT_TRUE(near(r->position(), W(5, 5)));
      EXPECT_TRUE(near(r->normal(), V(0, 0, 1)));
      EXPECT_EQ(r->scaleFactors().sx, 1);
    });
    undoable("EXPLODE #" + handleOf(refId) + " \n");
    std::vector<AcDbObjectId> back = entities();
    ASSERT_GE(back.size(), 2u);
    with<AcDbLine>(back[back.size() - 2], [&](AcDbLine* l) {
      EXPECT_TRUE(near(l->startPoint(), W(0, 0)));
      EXPECT_TRUE(near(l->endPoint(), W(10, 0)));
    });
    with<AcDbCircle>(back.back(), [&](AcDbCircle* c) {
      EXPECT_TRUE(near(c->center(), W(5, 5)));
      EXPECT_TRUE(near(c->normal(), V(0, 0, 1)));
      EXPECT_DOUBLE_EQ(c->radius(), 2);
    });
  }
}

TEST_F(BlockCommandsTest, ExplodeScaledRotatedAndNestedReferencesAndPolylines) {
  circle(0, 0, 2);
  run("BLOCK K 0,0 L \n");
  run("LINE 0,0 1,0 \n");
  run("-INSERT K 3,0 1 1 0\n");
  run("BLOCK N 0,0 L #" + handleOf(entities().front()) + " \n");  // a line and a reference of K
  ASSERT_EQ(countEntities(), 0) << transcript();
  // Unequal scale, turned a quarter: the circle becomes an ellipse of half axes 4 along Y and 2.
  run("-INSERT K 10,0 2 1 90\nEXPLODE L \n");
  with<AcDbEllipse>(entities().back(), [](AcDbEllipse* e) {
    EXPECT_TRUE(near(e->center(), AcGePoint3d(10, 0, 0)));
    EXPECT_NEAR(std::fabs(e->majorAxis().y), 4, 1e-9);
    EXPECT_NEAR(e->majorAxis().x, 0, 1e-9);
    EXPECT_NEAR(e->radiusRatio(), 0.5, 1e-12);
  });
  // Nested: N at 0,0 scaled 2 explodes into its line and a reference of K at 6,0 scaled 2, which
  // explodes into a circle of radius 4 there.
  run("ERASE ALL \n-INSERT N 0,-20 2 2 0\nEXPLODE L \n");
  std::vector<AcDbObjectId> parts = entities();
  ASSERT_EQ(parts.size(), 2u) << transcript();
  AcDbObjectId inner;
  for (AcDbObjectId id : parts) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    if (auto* r = AcDbBlockReference::cast(e)) {
      inner = id;
      EXPECT_TRUE(near(r->position(), AcGePoint3d(6, -20, 0)));
      EXPECT_EQ(r->scaleFactors().sx, 2);
    } else if (auto* l = AcDbLine::cast(e)) {
      EXPECT_TRUE(near(l->endPoint(), AcGePoint3d(2, -20, 0)));
    }
    e->close();
  }
  ASSERT_FALSE(inner.isNull());
  run("EXPLODE #" + handleOf(inner) + " \n");
  with<AcDbCircle>(entities().back(), [](AcDbCircle* c) {
    EXPECT_TRUE(near(c->center(), AcGePoint3d(6, -20, 0)));
    EXPECT_DOUBLE_EQ(c->radius(), 4);
  });
  // A polyline with an arc: a line and an arc; an arc cannot be exploded.
  run("ERASE ALL \nPLINE 0,0 10,0 A 10,10 \n");
  cad::commandLine().clearTranscript();
  undoable("EXPLODE L \n");
  parts = entities();
  ASSERT_EQ(parts.size(), 2u);
  with<AcDbLine>(parts[0], [](AcDbLine* l) { EXPECT_TRUE(near(l->endPoint(), AcGePoint3d(10, 0, 0))); });
  with<AcDbArc>(parts[1], [](AcDbArc* a) {
    EXPECT_TRUE(near(a->center(), AcGePoint3d(10, 5, 0)));
    EXPECT_DOUBLE_EQ(a->radius(), 5);
  });
  run("EXPLODE L \n");
  EXPECT_NE(transcript().find("1 object could not be exploded."), std::string::npos) << transcript();
}

TEST_F(BlockCommandsTest, ExplodeDimensionsLeadersAndRegions) {
  auto* dim = new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0), AcGePoint3d(20, 10, 0));
  auto* leader = new AcDbLeader;
  leader->appendVertex(AcGePoint3d(0, 30, 0));
  leader->appendVertex(AcGePoint3d(10, 40, 0));
  leader->appendVertex(AcGePoint3d(20, 40, 0));
  AcDbVoidPtrArray curves, regions;
  AcDbCircle outline(AcGePoint3d(60, 0, 0), AcGeVector3d(0, 0, 1), 5);
  curves.append(&outline);
  ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  ASSERT_EQ(regions.length(), 1);
  std::vector<AcDbObjectId> ids = {append(dim), append(leader), append(static_cast<AcDbEntity*>(regions[0]))};
  for (AcDbObjectId id : ids) {
    SCOPED_TRACE(handleOf(id));
    cad::commandLine().clearTranscript();
    undoable("EXPLODE #" + handleOf(id) + " \n");
    EXPECT_TRUE(id.isErased());
    EXPECT_EQ(transcript().find("could not be exploded"), std::string::npos) << transcript();
  }
  // Only pieces are left: lines, arcs, solids (arrowheads), texts, curves.
  for (AcDbObjectId id : entities()) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(AcDbDimension::cast(e), nullptr);
    EXPECT_EQ(AcDbLeader::cast(e), nullptr);
    EXPECT_EQ(AcDbRegion::cast(e), nullptr);
    e->close();
  }
  EXPECT_GT(countEntities(), 6);
}

TEST_F(BlockCommandsTest, AttributeValuesAskedInOrderWhileAttreqIsOne) {
  auto* d1 = new AcDbAttributeDefinition(AcGePoint3d(1, 0, 0), "def", "T1", "First value");
  d1->setHeight(1);
  auto* d2 = new AcDbAttributeDefinition(AcGePoint3d(2, 0, 0), "", "T2", "");
  d2->setHeight(1);
  AcDbObjectId a1 = append(d1), a2 = append(d2);
  run("BLOCK AB 0,0 #" + handleOf(a1) + " #" + handleOf(a2) + " \n");
  run("-INSERT AB 5,5 1 1 0\none two\n\n");
  EXPECT_NE(transcript().find("Enter attribute values\nFirst value <def>: one two\nT2: "), std::string::npos)
      << transcript();
  auto values = [&](AcDbObjectId refId, const AcGePoint3d& first) {
    std::vector<std::string> out;
    AcDbBlockReference* r = nullptr;
    if (acdbOpenObject(r, refId, AcDb::kForRead) != Acad::eOk) return out;
    for (AcDbObjectId id : r->attributeIds()) {
      AcDbAttribute* a = nullptr;
      if (acdbOpenObject(a, id, AcDb::kForRead) != Acad::eOk) continue;
      out.push_back(std::string(a->tagConst()) + "=" + a->textStringConst());
      if (out.size() == 1) {
        EXPECT_TRUE(near(a->position(), first));
      }
      a->close();
    }
    r->close();
    return out;
  };
  EXPECT_EQ(values(entities().back(), AcGePoint3d(6, 5, 0)), (std::vector<std::string>{"T1=one two", "T2="}));
  ASSERT_EQ(cad::setSysVar("ATTREQ", cad::HeaderValue::shortValue(0)), RTNORM);
  cad::commandLine().clearTranscript();
  run("-INSERT AB 9,9 1 1 0\n");
  EXPECT_EQ(transcript().find("Enter attribute values"), std::string::npos);
  EXPECT_EQ(values(entities().back(), AcGePoint3d(10, 9, 0)), (std::vector<std::string>{"T1=def", "T2="}));
}

TEST_F(BlockCommandsTest, WrittenDrawingInsertedThenRedefinedFromTheChangedFile) {
  line(0, 0, 10, 0);
  circle(5, 5, 1);
  std::string file = dir() + "part.dwg";
  run("WBLOCK " + file + "\n\n0,0\nALL \n");
  EXPECT_TRUE(win::fileExists(file));
  EXPECT_EQ(countEntities(), 0);
  run("U\n");  // the objects come back; the file stays
  EXPECT_EQ(countEntities(), 2);
  // Back already, or made after a mark that UNDO Back took everything back to: OOPS says there
  // is nothing to restore and adds no undo step.
  for (const std::string& before : {std::string(), "UNDO M\nCIRCLE 50,50 1\nWBLOCK " + dir() + "ghost.dwg\n\n0,0\n"
                                                   "C 48,48 52,52 \nUNDO B\n"}) {
    run(before);
    const int steps = db->undoJournal().stepCount();
    cad::commandLine().clearTranscript();
    run("OOPS\n");
    EXPECT_NE(transcript().find("Nothing to restore."), std::string::npos) << before << transcript();
    EXPECT_EQ(db->undoJournal().stepCount(), steps) << before;
    EXPECT_EQ(countEntities(), 2) << before;
  }
  run("WBLOCK " + file + "\nY\n\n0,0\nALL \n");  // replacing the file is asked
  EXPECT_EQ(countEntities(), 0);
  run("OOPS\n");
  EXPECT_EQ(countEntities(), 2);
  run("ERASE L \n");  // ERASE too
  EXPECT_EQ(countEntities(), 1);
  run("OOPS\n");
  EXPECT_EQ(countEntities(), 2);
  run("ERASE ALL \n-INSERT " + file + " 100,0 1 1 0\n-INSERT part 200,0 1 1 0\n");
  AcDbObjectId part = blockId("part");
  ASSERT_FALSE(part.isNull()) << transcript();
  EXPECT_EQ(entitiesOf(part).size(), 2u);
  // The file changes: three circles now (replacing it is asked).
  run("CIRCLE 0,0 1\nCIRCLE 3,0 1\nCIRCLE 6,0 1\nWBLOCK " + file + "\nY\n\n0,0\nC -2,-2 8,2 \n");
  EXPECT_EQ(countEntities(), 2);
  undoable("-INSERT part=" + file + " 0,0 \n\n\n");
  EXPECT_NE(transcript().find("Block \"part\" redefined."), std::string::npos);
  std::vector<AcDbObjectId> now = entitiesOf(part);
  ASSERT_EQ(now.size(), 3u);
  for (AcDbObjectId id : now) with<AcDbCircle>(id, [](AcDbCircle* c) { EXPECT_EQ(c->radius(), 1); });
  // Escape at the insertion point takes the redefinition back, and nothing says it was made.
  const std::string one = dir() + "one.dwg";
  run("CIRCLE 0,0 2\nWBLOCK " + one + "\n\n0,0\nL \n");
  cad::commandLine().clearTranscript();
  run("-INSERT part=" + one + " ^C\n");
  EXPECT_EQ(transcript().find("redefined"), std::string::npos) << transcript();
  EXPECT_EQ(entitiesOf(part), now);
  // Every reference follows: each one's extents now span the three circles.
  for (AcDbObjectId id : entities()) {
    with<AcDbBlockReference>(id, [](AcDbBlockReference* r) {
      AcDbExtents e;
      ASSERT_EQ(r->getGeomExtents(e), Acad::eOk);
      EXPECT_NEAR(e.maxPoint().x - e.minPoint().x, 8, 1e-9);
    });
  }
}

// A block holding an object on a locked layer is not redefined, by BLOCK nor from a file: the
// refusal names the layer, before BLOCK asks anything more, and the block keeps its objects.
TEST_F(BlockCommandsTest, ABlockWithObjectsOnALockedLayerIsNotRedefined) {
  std::string file = dir() + "three.dwg";
  run("CIRCLE 0,0 1\nCIRCLE 3,0 1\nCIRCLE 6,0 1\nWBLOCK " + file + "\n\n0,0\nALL \n");
  ASSERT_TRUE(win::fileExists(file));
  run("-LAYER N LK \n"
      "(entmake '((0 . \"BLOCK\") (2 . \"KL\") (10 0.0 0.0 0.0) (70 . 0)))\n"
      "(entmake '((0 . \"LINE\") (8 . \"LK\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))\n"
      "(entmake '((0 . \"CIRCLE\") (8 . \"0\") (10 0.0 0.0 0.0) (40 . 1.0)))\n(entmake '((0 . \"ENDBLK\")))\n"
      "-INSERT KL 50,50 1 1 0\nLINE 20,20 30,20 \n-LAYER LO LK \n");
  const AcDbObjectId block = blockId("KL");
  ASSERT_FALSE(block.isNull()) << transcript();
  const std::vector<AcDbObjectId> held = entitiesOf(block);
  ASSERT_EQ(held.size(), 2u);
  const char* refusal = "Block \"KL\" holds objects on the locked layer \"LK\": it is not redefined.";
  for (const std::string& lines : {std::string("BLOCK KL\n"), "-INSERT KL=" + file + " 0,0 \n\n\n"}) {
    SCOPED_TRACE(lines);
    cad::commandLine().clearTranscript();
    const int count = countEntities();
    run(lines);
    EXPECT_NE(transcript().find(refusal), std::string::npos) << transcript();
    EXPECT_EQ(transcript().find("Redefine it?"), std::string::npos) << transcript();
    EXPECT_EQ(entitiesOf(block), held);
    for (AcDbObjectId id : held) EXPECT_FALSE(id.isErased());
    EXPECT_EQ(countEntities(), count);
  }
  // Its objects' layer unlocked, the file redefines it.
  run("-LAYER U LK \n-INSERT KL=" + file + " 0,0 \n\n\n");
  EXPECT_EQ(entitiesOf(block).size(), 3u) << transcript();
}

// The answer orders plug-ins send through acedCommand.
std::string gFile;
void pluginCommands() {
  ads_name ss;
  acedSSGet("X", nullptr, nullptr, nullptr, ss);
  ads_point base = {0, 0, 0};
  acedCommand(RTSTR, "_wblock", RTSTR, gFile.c_str(), RTSTR, "", RTSTR, "_none", RT3DPOINT, base, RTPICKS, ss, RTSTR, "",
              RTNONE);
  ads_point at = {50, 0, 0};
  acedCommand(RTSTR, "_-insert", RTSTR, gFile.c_str(), RTSTR, "_none", RT3DPOINT, at, RTREAL, 2.0, RTSTR, "", RTREAL,
              0.0, RTNONE);
  std::string redefine = "detail=" + gFile;
  acedCommand(RTSTR, "_-insert", RTSTR, redefine.c_str(), RTSTR, "_none", RT3DPOINT, base, RTSTR, "", RTSTR, "", RTSTR,
              "", RTNONE);
  ads_name last, group;
  acdbEntLast(last);
  acedSSAdd(last, nullptr, group);
  acedCommand(RTSTR, "_-group", RTSTR, "", RTSTR, "*", RTSTR, "", RTPICKS, group, RTSTR, "", RTNONE);
  acedSSFree(ss);
  acedSSFree(group);
}

TEST_F(BlockCommandsTest, AnswerOrdersThatPluginsSend) {
  gFile = dir() + "detail.dwg";
  acedRegCmds->addCommand("TEST", "PLUGINSEQ", "PLUGINSEQ", ACRX_CMD_MODAL, pluginCommands);
  line(0, 0, 4, 0);
  run("PLUGINSEQ\n");
  acedRegCmds->removeGroup("TEST");
  EXPECT_TRUE(win::fileExists(gFile));
  std::vector<AcDbObjectId> ids = entities();
  ASSERT_EQ(ids.size(), 2u) << transcript();
  with<AcDbBlockReference>(ids[0], [](AcDbBlockReference* r) {
    EXPECT_TRUE(near(r->position(), AcGePoint3d(50, 0, 0)));
    EXPECT_EQ(r->scaleFactors().sy, 2);  // Y takes X
  });
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
  AcDbObjectId groupId;
  EXPECT_EQ(groups->getAt("*A1", groupId), Acad::eOk);
  groups->close();
  with<AcDbGroup>(groupId, [&](AcDbGroup* g) {
    EXPECT_TRUE(g->isAnonymous());
    EXPECT_TRUE(g->has(ids[1]));
  });
  // The plug-in's command is one step: U takes it all back, the line included.
  run("U\n");
  EXPECT_EQ(countEntities(), 1);
  EXPECT_TRUE(blockId("detail").isNull());
}

TEST_F(BlockCommandsTest, EachCommandReportsItsDeepCloneContextAndMapping) {
  struct Clones : AcEditorReactor {
    std::vector<std::string> seen;
    std::vector<AcDbIdPair> primaries;
    void endDeepClone(AcDbIdMapping& map) override {
      AcDbDatabase *orig = nullptr, *dest = nullptr;
      map.origDb(orig);
      map.destDb(dest);
      seen.push_back(std::to_string(map.deepCloneContext()) + (orig == dest ? " same" : " other"));
      primaries.clear();
      AcDbIdMappingIter it(map);
      for (it.start(); !it.done(); it.next()) {
        AcDbIdPair p;
        it.getMap(p);
        if (p.isPrimary()) primaries.push_back(p);
      }
    }
  } clones;
  acedEditor->addReactor(&clones);
  AcDbObjectId l = line(0, 0, 10, 0), c = circle(5, 5, 2);
  auto ownerOf = [](AcDbObjectId id) {
    AcDbObject* o = nullptr;
    if (acdbOpenObject(o, id, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
    AcDbObjectId owner = o->ownerId();
    o->close();
    return owner;
  };
  run("BLOCK K 0,0 #" + handleOf(l) + " #" + handleOf(c) + " \n");
  ASSERT_EQ(clones.primaries.size(), 2u);
  EXPECT_EQ(clones.primaries[0].key(), l);
  EXPECT_EQ(ownerOf(clones.primaries[1].value()), blockId("K"));
  std::vector<AcDbObjectId> definition = entitiesOf(blockId("K"));
  run("-INSERT K 0,0 1 1 0\nEXPLODE L \n");
  ASSERT_EQ(clones.primaries.size(), 2u);
  EXPECT_EQ(clones.primaries[0].key(), definition[0]);
  EXPECT_EQ(ownerOf(clones.primaries[0].value()), db->modelSpaceId());
  std::string file = dir() + "kfile.dwg";
  run("WBLOCK " + file + "\nK\n-INSERT " + file + " 0,0 1 1 0\nCOPY L \n0,0 1,1\n");
  EXPECT_EQ(clones.seen, (std::vector<std::string>{"2 same", "1 same", "7 other", "6 other", "0 same"}));
  acedEditor->removeReactor(&clones);
}

}  // namespace

// A multiple insert explodes into every copy it draws, turned with the reference, through EXPLODE
// and through the reference's own explode; one that would make more than the host explodes at a
// time is refused with its reason and left as it is.
TEST_F(BlockCommandsTest, ExplodeOfAMultipleInsertMakesEveryCopy) {
  run("LINE 0,0 1,0 \nBLOCK M 0,0 L \n");
  const std::string minsert = "(entmake '((0 . \"INSERT\") (2 . \"M\") (10 5.0 0.0 0.0) (50 . 1.5707963267948966) ";
  const struct {
    int columns, rows;
    size_t lines;  // after EXPLODE; 0: refused
  } cases[] = {{2, 2, 4}, {300, 10, 3000}, {400, 400, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    run("ERASE ALL \n" + minsert + "(70 . " + std::to_string(c.columns) + ") (71 . " + std::to_string(c.rows) +
        ") (44 . 10.0) (45 . 20.0)))\n");
    const AcDbObjectId ref = entities().back();
    if (c.lines == 4) {
      AcDbVoidPtrArray set;
      with<AcDbBlockReference>(ref, [&](AcDbBlockReference* r) { EXPECT_EQ(r->explode(set), Acad::eOk); });
      EXPECT_EQ(set.length(), 4);
      for (int i = 0; i < set.length(); ++i) delete static_cast<AcDbEntity*>(set[i]);
    }
    cad::commandLine().clearTranscript();
    run("EXPLODE L \n");
    std::vector<AcDbObjectId> parts = entities();
    if (c.lines == 0) {
      EXPECT_EQ(parts, std::vector<AcDbObjectId>{ref});
      EXPECT_NE(transcript().find("1 object could not be exploded."), std::string::npos) << transcript();
      EXPECT_NE(transcript().find("1 multiple insert(s) would make more than 100000 objects each."), std::string::npos);
      continue;
    }
    ASSERT_EQ(parts.size(), c.lines) << transcript();
    if (c.lines != 4) continue;
    // turned a quarter: columns 10 apart along Y, rows 20 apart along -X, each line along Y
    std::vector<AcGePoint3d> starts;
    for (AcDbObjectId id : parts)
      with<AcDbLine>(id, [&](AcDbLine* l) {
        starts.push_back(l->startPoint());
        EXPECT_TRUE(near(l->endPoint() - l->startPoint(), AcGeVector3d(0, 1, 0)));
      });
    for (const AcGePoint3d& at : {W(5, 0), W(5, 10), W(-15, 0), W(-15, 10)})
      EXPECT_EQ(std::count_if(starts.begin(), starts.end(), [&](const AcGePoint3d& p) { return near(p, at); }), 1);
  }
}
