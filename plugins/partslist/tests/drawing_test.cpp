// Drawing helpers: blocks from the drawing or the block library (and neither), attribute
// definitions and attributes made from them, reading and writing attributes, nested erase of a
// block used by three inserts with their linked objects, the nearest nested reference, balloon
// block names and block sizes.
#include "bomfixture.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/polylines.h"
#include "cad/entlist.h"
#include "common/zelkoxdata.h"
#include "partslist/drawing.h"

using namespace bomtest;

namespace {

std::vector<std::string> strings(const CStringArray& a) {
  std::vector<std::string> out;
  for (int k = 0; k < a.GetSize(); ++k) out.push_back(a[k].GetString());
  return out;
}

// Links an entity to another through its "ZELKO" data (id block 700).
void linkTo(AcDbObjectId entity, AcDbObjectId linked) {
  ads_name name = {0, 0};
  ASSERT_EQ(acdbGetAdsName(name, entity), Acad::eOk);
  CTQZelkoXData xdata(CTQEname{name});
  ASSERT_TRUE(xdata.setHandle700(linked.handle().ascii().c_str()));
  ASSERT_TRUE(xdata.saveTo(CTQEname{name}));
}

// A two-point leader in model space, attached to nothing.
AcDbObjectId addLeader(const AcGePoint3d& from, const AcGePoint3d& to) {
  auto* leader = new AcDbLeader;
  leader->appendVertex(from);
  leader->appendVertex(to);
  AcDbObjectId id;
  EXPECT_EQ(tqAppendToCurrentSpace(leader, id), 1);
  leader->close();
  return id;
}

}  // namespace

// A block is taken from the drawing, else loaded from the library; one in neither fails with the
// read failure printed.
TEST_F(BomTest, BlocksFromDrawingOrLibrary) {
  const AcDbObjectId own = makeBlock("OWN");
  struct Case {
    const char* name;
    int found;
    bool loaded;
  } cases[] = {
      {"OWN", 1, false},       // 0
      {"SOUCAST", 1, true},    // 1: from blk\SOUCAST.dwg
      {"SOUCAST", 1, false},   // 2: now in the drawing
      {"MISSING", 0, false},   // 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cad::commandLine().clearTranscript();
    AcDbObjectId id;
    EXPECT_EQ(tqGetBlockId(c.name, id), c.found);
    EXPECT_EQ(tqEnsureBlock(c.name), c.found);
    if (c.found) {
      EXPECT_FALSE(id.isNull());
    } else {
      EXPECT_NE(transcript().find("\nReadDwgFile blk\\MISSING.dwg failed [es=="), std::string::npos) << transcript();
    }
    if (std::string(c.name) == "OWN") {
      EXPECT_EQ(id, own);
    }
  }
  CStringArray tags;
  ASSERT_EQ(tqGetBlockAttributeTags("SOUCAST", tags), 1);
  EXPECT_EQ(strings(tags), (std::vector<std::string>{"POS", "QTY", "NAME", "DESIGNATION", "MATERIAL", "MASS"}));
  double width = 0, height = 0;
  ASSERT_EQ(tqGetBlockSize("SOUCAST", width, height), 1);
  EXPECT_NEAR(width, 24, 1e-9);
  EXPECT_NEAR(height, 24, 1e-9);
  EXPECT_EQ(tqGetBlockSize("MISSING", width, height), 0);
  makeBlock("EMPTY");
  EXPECT_EQ(tqGetBlockSize("EMPTY", width, height), 0);  // null extents
}

// Definitions: constant ones are left out, an empty prompt gives the tag; attributes made from
// them take the map's texts or the defaults, placed by scale and position.
TEST_F(BomTest, AttributesFromDefinitions) {
  const AcDbObjectId onlyConstant = makeBlock("CONST", {{"FIX", "x", true}});
  CStringArray tags, prompts;
  ASSERT_EQ(tqGetAttributeDefinitions(insert(onlyConstant, {0, 0, 0}), tags, prompts), 1);
  EXPECT_EQ(tags.GetSize(), 0);
  EXPECT_EQ(prompts.GetSize(), 0);

  const AcDbObjectId block = makeBlock("TAGS", {{"POS", "0"}, {"FIX", "x", true}, {"NAME", "part"}});
  struct Case {
    std::vector<std::pair<const char*, const char*>> map;
    const char* pos;
    const char* name;
  } cases[] = {
      {{}, "0", "part"},                          // 0: empty map: the defaults
      {{{"POS", "12"}}, "12", "part"},            // 1
      {{{"NAME", "Shaft"}, {"X", "y"}}, "0", "Shaft"},  // 2
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n++));
    const AcDbObjectId ref = insert(block, {100, 50, 0});
    CStringArray t, p;
    ASSERT_EQ(tqGetAttributeDefinitions(ref, t, p), 1);
    EXPECT_EQ(strings(t), (std::vector<std::string>{"POS", "NAME"}));
    EXPECT_EQ(strings(p), (std::vector<std::string>{"POS", "NAME"}));  // empty prompts
    CMapStringToString map;
    for (const auto& [tag, text] : c.map) map.SetAt(tag, CString(text));
    AcDbBlockReference* reference = nullptr;
    ASSERT_EQ(acdbOpenObject(reference, ref, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(tqAddAttributesFromDefinitions(reference, map, 2.0), 1);
    reference->close();
    CMapStringToString read;
    ASSERT_EQ(tqReadAttributes(ref, read), 1);
    EXPECT_EQ(read.GetCount(), 2);
    CString value;
    read.Lookup("POS", value);
    EXPECT_STREQ(value.GetString(), c.pos);
    read.Lookup("NAME", value);
    EXPECT_STREQ(value.GetString(), c.name);
  }
  // positions: definition at (1, -8) (the third, after the constant), scale 2, insert at (100, 50)
  const AcDbObjectId ref = insert(block, {100, 50, 0});
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, ref, AcDb::kForWrite), Acad::eOk);
  CMapStringToString none;
  tqAddAttributesFromDefinitions(reference, none, 2.0);
  std::unique_ptr<AcDbObjectIterator> it(reference->attributeIterator());
  it->step();
  AcDbAttribute* name = nullptr;
  ASSERT_EQ(acdbOpenObject(name, it->objectId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(name->position(), AcGePoint3d(102, 34, 0));
  EXPECT_EQ(name->height(), 5.0);
  name->close();
  reference->close();

  // written: only the tags in the map; all at once
  CMapStringToString change;
  change.SetAt("NAME", CString("Hub"));
  ASSERT_EQ(tqWriteAttributes(ref, change), 1);
  CMapStringToString read;
  tqReadAttributes(ref, read);
  CString value;
  read.Lookup("POS", value);
  EXPECT_STREQ(value.GetString(), "0");
  read.Lookup("NAME", value);
  EXPECT_STREQ(value.GetString(), "Hub");
  ASSERT_EQ(tqSetAllAttributeTexts(ref, "-"), 1);
  tqReadAttributes(ref, read);
  read.Lookup("POS", value);
  EXPECT_STREQ(value.GetString(), "-");
  EXPECT_EQ(tqReadAttributes(AcDbObjectId::kNull, read), 0);
}

// Attribute tags match without regard to case, as some writers store them in lower case: read
// under the upper-case tag, written and filled from definitions by a tag in any case.
TEST_F(BomTest, AttributeTagsMatchWithoutRegardToCase) {
  const AcDbObjectId block = makeBlock("LOWER", {{"pos", "0"}, {"Name", "part"}});
  const AcDbObjectId ref = insert(block, {0, 0, 0});
  CMapStringToString filled;
  filled.SetAt("POS", CString("3"));
  filled.SetAt("NAME", CString("Hub"));
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, ref, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(tqAddAttributesFromDefinitions(reference, filled, 1.0), 1);
  reference->close();
  CMapStringToString read;
  ASSERT_EQ(tqReadAttributes(ref, read), 1);
  CString pos, name;
  EXPECT_TRUE(read.Lookup("POS", pos));
  EXPECT_TRUE(read.Lookup("NAME", name));
  EXPECT_STREQ(pos.GetString(), "3");
  EXPECT_STREQ(name.GetString(), "Hub");

  CMapStringToString change;
  change.SetAt("name", CString("Shaft"));
  ASSERT_EQ(tqWriteAttributes(ref, change), 1);
  ASSERT_EQ(tqReadAttributes(ref, read), 1);
  read.Lookup("NAME", name);
  EXPECT_STREQ(name.GetString(), "Shaft");
}

// The only mark inside a balloon block used by three inserts: the three inserts go with the
// leaders they link to; a mark beside another one inside its block goes alone. A reference in no
// balloon block (a part a row names as its balloon) stays.
TEST_F(BomTest, NestedEraseOfABlockUsedByThreeInserts) {
  const AcDbObjectId part = makeBlock("PART"), assembly = makeBlock("ZELKBALL0000ASSY"),
                     pair = makeBlock("ZELKBALL0000PAIR"), plain = makeBlock("PLAIN");
  const AcDbObjectId nested = insert(part, {0, 0, 0}, assembly);
  std::vector<AcDbObjectId> inserts, linked;
  for (int k = 0; k < 3; ++k) {
    inserts.push_back(insert(assembly, {10.0 * k, 0, 0}));
    linked.push_back(addLeader({10.0 * k, 5, 0}, {10.0 * k + 5, 5, 0}));
    linkTo(inserts.back(), linked.back());
  }
  const AcDbObjectId notAMark = insert(part, {0, 0, 0}, plain), lonePart = insert(part, {0, 80, 0});
  EXPECT_EQ(tqEraseNestedReference(notAMark), 0);
  EXPECT_EQ(tqEraseNestedReference(lonePart), 0);
  EXPECT_FALSE(notAMark.isErased());
  EXPECT_FALSE(lonePart.isErased());
  const AcDbObjectId keep = insert(part, {0, 0, 0}, pair), alone = insert(part, {5, 0, 0}, pair);
  const AcDbObjectId pairInsert = insert(pair, {0, 40, 0});

  ASSERT_EQ(tqEraseNestedReference(nested), 1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(inserts[k].isErased()) << k;
    EXPECT_TRUE(linked[k].isErased()) << k;
  }
  EXPECT_FALSE(nested.isErased());  // the definition keeps its content

  ASSERT_EQ(tqEraseNestedReference(alone), 1);
  EXPECT_TRUE(alone.isErased());
  EXPECT_FALSE(keep.isErased());
  EXPECT_FALSE(pairInsert.isErased());
  EXPECT_EQ(tqEraseNestedReference(alone), 0);  // erased already
  EXPECT_EQ(tqEraseNestedReference(AcDbObjectId::kNull), 0);
}

// The linked leader goes with the entity; a linked object that is no leader stays; an entity
// without a link goes alone.
TEST_F(BomTest, EraseWithLinkedObject) {
  AcDbObjectId a, c, d, line;
  tqAddLine({0, 0, 0}, {1, 0, 0}, a);
  const AcDbObjectId b = addLeader({0, 1, 0}, {1, 1, 0});
  tqAddLine({0, 2, 0}, {1, 2, 0}, c);
  tqAddLine({0, 3, 0}, {1, 3, 0}, d);
  tqAddLine({0, 4, 0}, {1, 4, 0}, line);
  linkTo(a, b);
  linkTo(d, line);
  EXPECT_EQ(tqEraseWithLinkedObject(d), 1);
  EXPECT_TRUE(d.isErased());
  EXPECT_FALSE(line.isErased());
  EXPECT_EQ(tqEraseWithLinkedObject(a), 1);
  EXPECT_TRUE(a.isErased());
  EXPECT_TRUE(b.isErased());
  EXPECT_EQ(tqEraseWithLinkedObject(c), 1);
  EXPECT_TRUE(c.isErased());
  EXPECT_EQ(tqEraseWithLinkedObject(a), 0);
  EXPECT_EQ(tqEraseObject(AcDbObjectId::kNull), 0);
}

// The nested reference nearest to the picked point (in the block's coordinates through the
// picked insert's transform); the first on equal distances; one alone is the answer.
TEST_F(BomTest, NearestNestedReference) {
  const AcDbObjectId part = makeBlock("P"), assembly = makeBlock("A");
  const AcDbObjectId left = insert(part, {-10, 0, 0}, assembly), right = insert(part, {10, 0, 0}, assembly),
                     far = insert(part, {0, 50, 0}, assembly);
  const AcDbObjectId picked = insert(assembly, {100, 100, 0});
  struct Case {
    AcGePoint3d point;
    AcDbObjectId want;
  } cases[] = {
      {{91, 100, 0}, left},   // 0
      {{108, 101, 0}, right}, // 1
      {{100, 100, 0}, left},  // 2: equal distances, the first
      {{100, 140, 0}, far},   // 3
  };
  for (const Case& c : cases) {
    AcDbObjectId id;
    ASSERT_EQ(tqNearestNestedReference(assembly, picked, c.point, id), 1);
    EXPECT_EQ(id, c.want) << c.point.x << "," << c.point.y;
  }
  const AcDbObjectId single = makeBlock("S");
  const AcDbObjectId only = insert(part, {3, 3, 0}, single);
  AcDbObjectId id;
  ASSERT_EQ(tqNearestNestedReference(single, AcDbObjectId::kNull, {0, 0, 0}, id), 1);
  EXPECT_EQ(id, only);
  EXPECT_EQ(tqNearestNestedReference(makeBlock("NONE"), picked, {0, 0, 0}, id), 0);
}

// Balloon block names: "ZELKBALL..." and "ZELKPP..." with case, once per insert of the current
// space.
TEST_F(BomTest, BalloonBlockNames) {
  const AcDbObjectId b1 = makeBlock("ZELKBALL1"), b2 = makeBlock("ZELKPP7"), lower = makeBlock("zelkball2"),
                     other = makeBlock("ZELKBAL");
  insert(b1, {0, 0, 0});
  insert(b1, {5, 0, 0});
  insert(b2, {9, 0, 0});
  insert(lower, {0, 9, 0});
  insert(other, {0, 9, 0});
  insert(b1, {0, 0, 0}, db->paperSpaceId());
  std::vector<std::string> names;
  ASSERT_EQ(tqCollectBalloonBlockNames(names), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"ZELKBALL1", "ZELKBALL1", "ZELKPP7"}));
}

// Lines appended to the current space and moved; a missing line prints the open failure.
TEST_F(BomTest, LinesAppendedAndMoved) {
  AcDbObjectId id;
  ASSERT_EQ(tqAddLine({0, 0, 0}, {1, 0, 0}, id), 1);
  ASSERT_EQ(tqMoveLine(id, {2, 2, 0}, {3, 3, 0}), 1);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(line->endPoint(), AcGePoint3d(3, 3, 0));
  EXPECT_EQ(line->ownerId(), db->modelSpaceId());
  line->close();
  erase(id);
  EXPECT_EQ(tqMoveLine(id, {0, 0, 0}, {1, 1, 0}), 0);
  EXPECT_NE(transcript().find("\nEntity open failed [es==80 "), std::string::npos) << transcript();
  AcDbObjectId style;
  EXPECT_EQ(tqGetTextStyleId("Standard", style), 1);
  EXPECT_EQ(tqGetTextStyleId("NoSuchStyle", style), 0);
}
