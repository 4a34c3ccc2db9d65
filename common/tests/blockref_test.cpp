// Block references: the transformation against T(P) Rz(r) S T(-B) worked out by hand and against
// the host's own block transform, attributes placed with the definition's base point, attributes
// kept in step with their definitions, explode, copies with attributes, and the explode of an
// external reference whose layer and linetype names carry its prefix.
#include <cmath>
#include <cstring>

#include "cad/blocks.h"
#include "cad/entlist.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/records.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "support.h"

namespace {

::testing::AssertionResult nearInsert(const CTQPoint3d& a, const CTQPoint3d& b, double tol = 1e-9) {
  if (a.distanceTo(b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

class BlockRefTest : public commontest::DrawingTest {
 protected:
  void SetUp() override {
    commontest::DrawingTest::SetUp();
    tqRegisterWrapperClasses();
  }

  // A block with the base point (2, 1, 0): a line and, when asked, attribute definitions SIZE
  // at (3, 1) height 1 and NOTE at (2, 3) height 0.5 (and a second SIZE at (4, 1) height 0.25).
  static void defineBlock(const char* name, int attributes, int flags = 0) {
    CTQBlockDef definition;
    ASSERT_EQ(definition.begin(name, flags, {2, 1, 0}), 1);
    CTQLine().createFromPoints({2, 1, 0}, {4, 1, 0});
    if (attributes) {
      CTQAttributeDef().create({3, 1, 0}, 1.0, "10", "SIZE", "Size", 0, "");
      CTQAttributeDef().create({2, 3, 0}, 0.5, "", "NOTE", "Note", 0, "");
    }
    if (attributes > 1) CTQAttributeDef().create({4, 1, 0}, 0.25, "", "size", "Again", 0, "");
    ASSERT_EQ(definition.end(), 1);
  }

  static CTQPoint3d place(CTQBlock& reference, const CTQPoint3d& p) {
    return CTQPoint3d(p).transformBy(reference.getTransform());
  }
};

}  // namespace

TEST_F(BlockRefTest, TransformAgainstTheHandFormulaAndTheHost) {
  defineBlock("MARK", 0);
  CTQBlock reference;
  ASSERT_EQ(reference.createInsert("MARK", {10, 5, 0}, 0.5, 2, 3, 1, 0), 1);
  EXPECT_EQ(reference.hasAttributesFollowing(), 0);
  const double c = std::cos(0.5), s = std::sin(0.5);
  for (const CTQPoint3d& p : {CTQPoint3d(2, 1, 0), CTQPoint3d(4, 1, 0), CTQPoint3d(0, 5, 2)}) {
    // P + Rz(r) S (p - B)
    const double u = 2 * (p.x - 2), v = 3 * (p.y - 1), w = p.z;
    EXPECT_TRUE(nearInsert(place(reference, p), {10 + c * u - s * v, 5 + s * u + c * v, w}));
  }
  // The host's explode matrix of the same reference (its block transform, then the base point
  // moved to the origin), entry by entry.
  AcDbObjectId id;
  ASSERT_EQ(acdbGetObjectId(id, reference.getEntityName().adsName()), Acad::eOk);
  AcDbBlockReference* host = nullptr;
  ASSERT_EQ(acdbOpenObject(host, id, AcDb::kForRead), Acad::eOk);
  const AcGeMatrix3d m = host->blockTransform() * AcGeMatrix3d::translation(AcGeVector3d(-2, -1, 0));
  host->close();
  const CTQMatrix3d ours = reference.getTransform();
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(ours.entry[r][k], m.entry[r][k], 1e-12) << r << "," << k;

  // Normal -Z: the OCS X axis is (-1, 0, 0) and Y = N x X = (0, 1, 0); the insertion point is stored in the OCS.
  CTQBlock flipped;
  flipped.setNewList(commontest::parse("0 INSERT | 2 MARK | 10 -10,5,0 | 50 0.5 | 41 2 | 42 3 | 210 0,0,-1"));
  ASSERT_EQ(flipped.update(), 1);
  EXPECT_TRUE(nearInsert(flipped.getPosition(), {10, 5, 0}));
  const CTQPoint3d x(-c, s, 0), y(s, c, 0);
  EXPECT_TRUE(nearInsert(place(flipped, {4, 2, 0}), CTQPoint3d(10, 5, 0) + x * 4 + y * 3));
  // Without groups 41 to 43 the scale is 1.
  CTQBlock bare;
  bare.setNewList(commontest::parse("0 INSERT | 2 MARK | 10 0,0,0"));
  const CTQScale3d unit = bare.getScale();
  EXPECT_EQ(unit.x + unit.y + unit.z, 3.0);
  // The definition's BLOCK entity by name; none for a name that names no block.
  EXPECT_FALSE(bare.getBlockDefEname().isNull());
  bare.setName("NOSUCH");
  EXPECT_TRUE(bare.getBlockDefEname().isNull());
  EXPECT_EQ(bare.getBlockDef(), nullptr);
}

TEST_F(BlockRefTest, AttributesArePlacedWithTheBasePoint) {
  defineBlock("TAG", 1);
  CTQBlock reference;
  ASSERT_EQ(reference.createInsert("TAG", {10, 5, 0}, 1.5707963267948966, 2, 2, 1, 1), 1);
  EXPECT_EQ(reference.getType(), "INSERT");
  EXPECT_EQ(reference.hasAttributesFollowing(), 1);
  CTQEntityArray attributes;
  ASSERT_EQ(reference.getAttributes(attributes), 1);
  ASSERT_EQ(attributes.GetSize(), 2);
  auto* size = static_cast<CTQAttribute*>(attributes[0]);
  EXPECT_EQ(size->getTag(), "SIZE");
  EXPECT_EQ(size->getText(), "10");
  // (10, 5) + Rz(90) 2 ((3, 1) - (2, 1)) = (10, 7); without the base point it would be (8, 11).
  EXPECT_TRUE(nearInsert(size->getPosition(), {10, 7, 0}));
  EXPECT_DOUBLE_EQ(size->getHeight(), 2.0);
  EXPECT_NEAR(size->getRotation(), 1.5707963267948966, 1e-12);
  EXPECT_TRUE(nearInsert(static_cast<CTQAttribute*>(attributes[1])->getPosition(), {6, 5, 0}));

  // Moved and resized by hand, then placed again after the definition.
  size->setPosition({0, 0, 0});
  size->setHeight(7.0);
  attributes.deleteAll();   // writes the changes
  EXPECT_EQ(reference.syncAttributes(0), 1);
  reference.getAttributes(attributes);
  EXPECT_TRUE(nearInsert(static_cast<CTQAttribute*>(attributes[0])->getPosition(), {0, 0, 0}));
  EXPECT_DOUBLE_EQ(static_cast<CTQAttribute*>(attributes[0])->getHeight(), 2.0);
  attributes.deleteAll();
  EXPECT_EQ(reference.syncAttributes(1), 1);
  reference.getAttributes(attributes);
  EXPECT_TRUE(nearInsert(static_cast<CTQAttribute*>(attributes[0])->getPosition(), {10, 7, 0}));

  // With the flag but no attribute definitions: no attributes, no SEQEND.
  defineBlock("PLAIN", 0);
  CTQBlock plain;
  ASSERT_EQ(plain.createInsert("PLAIN", {0, 0, 0}, 0, 1, 1, 1, 1), 1);
  EXPECT_EQ(plain.hasAttributesFollowing(), 0);
  ads_name next;
  EXPECT_NE(acdbEntNext(plain.getEntityName().adsName(), next), RTNORM);
}

TEST_F(BlockRefTest, ATagMatchingTwoAttributesUpdatesTheFirstOnly) {
  defineBlock("TWICE", 2);
  CTQBlock reference;
  ASSERT_EQ(reference.createInsert("TWICE", {0, 0, 0}, 0, 1, 1, 1, 1), 1);
  CTQEntityArray attributes;
  ASSERT_EQ(reference.getAttributes(attributes), 1);
  ASSERT_EQ(attributes.GetSize(), 3);
  for (int i = 0; i < 3; ++i) static_cast<CTQAttribute*>(attributes[i])->setHeight(9.0);
  attributes.deleteAll();
  reference.syncAttributes(0);
  reference.getAttributes(attributes);
  // Both SIZE definitions (any case) update the first SIZE attribute, the last one winning.
  EXPECT_DOUBLE_EQ(static_cast<CTQAttribute*>(attributes[0])->getHeight(), 0.25);
  EXPECT_DOUBLE_EQ(static_cast<CTQAttribute*>(attributes[1])->getHeight(), 0.5);
  EXPECT_DOUBLE_EQ(static_cast<CTQAttribute*>(attributes[2])->getHeight(), 9.0);
}

TEST_F(BlockRefTest, ExplodeAndCopy) {
  defineBlock("TAG", 1);
  CTQBlock reference;
  ASSERT_EQ(reference.createInsert("TAG", {10, 5, 0}, 0, 2, 2, 1, 1), 1);
  {
    CTQEntityArray pieces;
    ASSERT_EQ(reference.explode(pieces), 1);
    ASSERT_EQ(pieces.GetSize(), 3);   // the line and the two attribute definitions
    auto* line = CTQLine::cast(pieces[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(nearInsert(line->getStartPoint(), {10, 5, 0}));
    EXPECT_TRUE(nearInsert(line->getEndPoint(), {14, 5, 0}));
    EXPECT_NE(line->getEntityName(), CTQEname());
  }
  {
    CTQEntityArray pieces;
    ASSERT_EQ(reference.explodeByHostTransform(pieces), 1);
    EXPECT_TRUE(nearInsert(CTQLine::cast(pieces[0])->getEndPoint(), {14, 5, 0}));
  }
  const CTQEname original = reference.getEntityName();
  ASSERT_EQ(reference.duplicateWithXData(), 1);
  EXPECT_NE(reference.getEntityName(), original);
  EXPECT_EQ(reference.getType(), "INSERT");
  CTQEntityArray attributes;
  EXPECT_EQ(reference.getAttributes(attributes), 1);
  EXPECT_EQ(attributes.GetSize(), 2);
  ASSERT_EQ(reference.duplicate(), 1);
  EXPECT_EQ(reference.getAttributes(attributes), 1);
  EXPECT_EQ(attributes.GetSize(), 2);
}

TEST_F(BlockRefTest, ExternalReferenceNamesAreShortenedOnExplode) {
  resbuf* linetype = commontest::parse("0 LTYPE | 2 XR|DASHED | 70 16 | 3 dashed | 72 65 | 73 0 | 40 0");
  resbuf* layer = commontest::parse("0 LAYER | 2 XR|WALLS | 70 16 | 62 3 | 6 XR|DASHED");
  ads_name made;
  ASSERT_EQ(acdbEntMakeX(linetype, made), RTNORM);
  ASSERT_EQ(acdbEntMakeX(layer, made), RTNORM);
  acutRelRb(linetype);
  acutRelRb(layer);
  {
    CTQBlockDef definition;
    ASSERT_EQ(definition.begin("XR", 4, {0, 0, 0}), 1);
    CTQLine line;
    line.createList({0, 0, 0}, {1, 0, 0});
    line.setLayer("XR|WALLS");
    line.setLinetype("XR|DASHED");
    ASSERT_EQ(line.update(), 1);
    ASSERT_EQ(definition.end(), 1);
    if (!definition.isXref()) GTEST_SKIP() << "the host keeps no external-reference flag on blocks";
  }
  CTQBlock reference;
  ASSERT_EQ(reference.createInsert("XR", {5, 0, 0}, 0, 1, 1, 1, 0), 1);
  CTQEntityArray pieces;
  ASSERT_EQ(reference.explode(pieces), 1);
  ASSERT_EQ(pieces.GetSize(), 1);
  EXPECT_EQ(pieces[0]->getLayer(), "WALLS");
  EXPECT_EQ(pieces[0]->getLinetype(), "DASHED");
  CTQLayer made_layer;
  ASSERT_EQ(made_layer.open("WALLS"), 1);
  EXPECT_EQ(made_layer.getFlags(), 0);
  EXPECT_EQ(made_layer.getLinetype(), "DASHED");
  EXPECT_EQ(tqLinetypeExists("DASHED"), 1);
  // The definition's own entity keeps its names.
  CTQBlockDef definition("XR");
  CTQEntityArray inside;
  definition.getEntities(inside);
  EXPECT_EQ(inside[0]->getLayer(), "XR|WALLS");
}
