// Texts, multiline texts and attributes: lists built in an existing or the current style with
// the style's values, the defaults of lists without their groups, the multiline text's own
// answers and no-op setters, and attribute definitions with their flags.
#include <cmath>

#include "common/records.h"
#include "common/texts.h"
#include "common/wrappers.h"
#include "support.h"

namespace {

using cad::kPi;

class TextsTest : public commontest::DrawingTest {
 protected:
  void SetUp() override {
    commontest::DrawingTest::SetUp();
    tqRegisterWrapperClasses();
    CTQTextStyle style;
    ASSERT_EQ(style.create("SLANTED", 0.0, 0.8, 0.25, 0, "txt", ""), 1);
  }
};

}  // namespace

TEST_F(TextsTest, ListsTakeTheStyleValues) {
  CTQText text;
  text.createList({1, 2, 0}, "M12", "SLANTED", 2.5, 0.5);
  EXPECT_EQ(commontest::describe(text.getList()),
            "0 TEXT | 10 1,2,0 | 1 M12 | 7 SLANTED | 40 2.5 | 50 0.5 | 51 0.25 | 41 0.8");
  // An empty name or one that names no style: the current style (STANDARD here); height 0 and
  // rotation 0 leave their groups out.
  for (const char* style : {"", "NOSUCH"}) {
    SCOPED_TRACE(style);
    CTQText other;
    other.createList({0, 0, 0}, "x", style, 0.0, 0.0);
    EXPECT_EQ(commontest::describe(other.getList()), "0 TEXT | 10 0,0,0 | 1 x | 7 STANDARD | 51 0 | 41 1");
  }
  ASSERT_EQ(text.createText({1, 2, 0}, "M12", "SLANTED", 2.5, 0.5), 1);
  CTQObject* wrapper = CTQObject::createFromName(text.getEntityName());
  CTQText* read = CTQText::cast(wrapper);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getText(), "M12");
  EXPECT_DOUBLE_EQ(read->getWidthFactor(), 0.8);
  EXPECT_NEAR(read->getDirection().x, std::cos(0.5), 1e-12);
  EXPECT_NEAR(read->getDirection().y, std::sin(0.5), 1e-12);
  EXPECT_GT(read->getWidth(), 0.0);
  EXPECT_EQ(read->setText("M16"), 1);
  delete wrapper;   // writes the change
  CTQText again;
  again.open(text.getEntityName());
  EXPECT_EQ(again.getText(), "M16");
}

// The constructor of a new text builds the list only: height and rotation 0 leave 40 and 50
// out (the host then takes the style's), other values are kept; nothing is made.
TEST_F(TextsTest, ConstructedTextsHoldTheListOnly) {
  struct Row { const char* what; double height, rotation; const char* list; } rows[] = {
      /* 0 */ {"zero height and rotation", 0.0, 0.0, "0 TEXT | 10 5,6,0 | 1 A | 7 SLANTED | 51 0.25 | 41 0.8"},
      /* 1 */ {"height only", 3.5, 0.0, "0 TEXT | 10 5,6,0 | 1 A | 7 SLANTED | 40 3.5 | 51 0.25 | 41 0.8"},
      /* 2 */ {"rotation only", 0.0, 1.5, "0 TEXT | 10 5,6,0 | 1 A | 7 SLANTED | 50 1.5 | 51 0.25 | 41 0.8"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CTQText text({5, 6, 0}, "A", "SLANTED", row.height, row.rotation);
    EXPECT_EQ(commontest::describe(text.getList()), row.list);
    EXPECT_TRUE(text.isNew());
    EXPECT_TRUE(text.getEntityName() == CTQEname());
  }
}

TEST_F(TextsTest, DefaultsOfBareLists) {
  CTQText text;
  text.setNewList(commontest::parse("0 TEXT | 10 3,4,0"));
  EXPECT_EQ(text.getStyle(), "STANDARD");
  EXPECT_EQ(text.getAlignmentPoint(), CTQPoint3d(3, 4, 0));   // left-aligned: the position
  EXPECT_DOUBLE_EQ(text.getWidthFactor(), 1.0);
  EXPECT_EQ(text.getVerticalAlignment(), 0);
  EXPECT_EQ(text.setVerticalAlignment(2), 1);
  EXPECT_NE(text.find(73), nullptr);
  CTQAttribute attribute;
  attribute.setNewList(commontest::parse("0 ATTRIB | 10 0,0,0"));
  EXPECT_EQ(attribute.setVerticalAlignment(3), 1);
  EXPECT_EQ(attribute.find(73), nullptr);   // attributes keep it in 74
  EXPECT_EQ(attribute.getVerticalAlignment(), 3);
}

TEST_F(TextsTest, MultilineTextAnswersFromItsOwnGroups) {
  CTQMtext mtext;
  mtext.setNewList(commontest::parse("0 MTEXT | 10 1,1,0 | 11 0,2,0 | 42 7.5 | 43 3 | 71 5 | 1 two\\Plines"));
  const std::string before = commontest::describe(mtext.getList());
  EXPECT_NEAR(mtext.getRotation(), kPi / 2, 1e-12);
  EXPECT_EQ(mtext.getDirection(), CTQPoint3d(0, 2, 0));
  EXPECT_DOUBLE_EQ(mtext.getHeight(), 3.0);
  EXPECT_DOUBLE_EQ(mtext.getWidth(), 7.5);
  EXPECT_DOUBLE_EQ(mtext.getWidthFactor(), 1.0);
  EXPECT_EQ(mtext.getVerticalAlignment(), 1);
  EXPECT_EQ(mtext.getGenerationFlags(), 5);
  EXPECT_EQ(mtext.getAlignmentPoint(), CTQPoint3d(1, 1, 0));
  EXPECT_EQ(mtext.setWidthFactor(0.5), 1);
  EXPECT_EQ(mtext.setVerticalAlignment(2), 1);
  EXPECT_EQ(commontest::describe(mtext.getList()), before);   // unchanged
  CTQMtext bare;
  bare.setNewList(commontest::parse("0 MTEXT | 10 0,0,0"));
  EXPECT_DOUBLE_EQ(bare.getRotation(), 0.0);
  EXPECT_EQ(CTQText::cast(&mtext), nullptr);   // a multiline text is not a text to the casts
}

TEST_F(TextsTest, AttributeDefinitionsAndAttributes) {
  CTQAttributeDef definition;
  definition.createList({0, 0, 0}, 2.0, "100", "SIZE", "Size?", 0, "SLANTED");
  EXPECT_EQ(commontest::describe(definition.getList()),
            "0 ATTDEF | 10 0,0,0 | 40 2 | 1 100 | 2 SIZE | 3 Size? | 70 0 | 7 SLANTED | 51 0.25 | 41 0.8");
  EXPECT_EQ(definition.setPreset(), 1);
  EXPECT_EQ(definition.setInvisible(), 1);
  EXPECT_EQ(definition.getFlags(), 9);
  CTQAttributeDef bare;
  bare.setNewList(commontest::parse("0 ATTDEF | 2 T"));
  EXPECT_EQ(bare.setPreset(), 1);   // group 70 added
  EXPECT_EQ(bare.getFlags(), 8);

  CTQAttribute attribute;
  attribute.createList({1, 0, 0}, 2.0, "80", "SIZE", 1, "");
  EXPECT_EQ(commontest::describe(attribute.getList()),
            "0 ATTRIB | 10 1,0,0 | 40 2 | 1 80 | 2 SIZE | 70 1 | 7 STANDARD | 51 0 | 41 1");
  // openAttribute answers attributes only.
  CTQText text;
  ASSERT_EQ(text.createText({0, 0, 0}, "x", "", 1.0, 0.0), 1);
  EXPECT_EQ(CTQAttribute::openAttribute(text.getEntityName()), nullptr);
}
