// The Text Edit dialog on texts of this process's drawing: every keystroke reaches the drawing,
// Cancel puts back exactly the old string, an emptied field writes an empty string, and only
// texts, multiline texts and attributes are taken.
#include <string>

#include <gtest/gtest.h>

#include "cad/entlist.h"
#include "common/curves.h"
#include "common/texts.h"
#include "draftfixture.h"
#include "draftresources.h"
#include "mfc/uiscript.h"
#include "textedit.h"

namespace {

const HINSTANCE kDraftkit = reinterpret_cast<HINSTANCE>(0x7300);

class TextEditTest : public drafttest::DraftTest {
 protected:
  void SetUp() override {
    DraftTest::SetUp();
    mfc::registerResources(kDraftkit, &tqDraftResources());
    saved_ = AfxGetResourceHandle();
    AfxSetResourceHandle(kDraftkit);
  }
  void TearDown() override {
    AfxSetResourceHandle(saved_);
    mfc::registerResources(kDraftkit, nullptr);
    DraftTest::TearDown();
  }

  // The string of the entity as the drawing holds it now.
  static std::string stored(const CTQEname& name) {
    CTQObject* wrapper = CTQObject::createFromName(name);
    auto* text = dynamic_cast<CTQText*>(wrapper);   // a multiline text too
    const std::string value = text ? text->getText().GetString() : "?";
    delete wrapper;
    return value;
  }

  // A drawing entity of the type with the string, and a wrapper opened on it.
  static CTQObject* make(const char* type, const char* text) {
    ads_point at = {10, 20, 0};
    CTQEntity maker;
    if (!maker.make(acutBuildList(RTDXF0, type, 10, at, 40, 2.5, 1, text, RTNONE))) return nullptr;
    return CTQObject::createFromName(maker.getEntityName());
  }

  HINSTANCE saved_ = nullptr;
};

TEST_F(TextEditTest, EveryKeystrokeReachesTheDrawingAndCancelRestoresTheOldString) {
  for (const char* type : {"TEXT", "MTEXT"}) {
    SCOPED_TRACE(type);
    CTQObject* wrapper = make(type, "Shaft 20");
    ASSERT_NE(wrapper, nullptr);
    const CTQEname name = wrapper->getEntityName();
    CTQTextEditDlg dialog;
    ASSERT_EQ(dialog.setText(static_cast<CTQEntity*>(wrapper)), 1);
    ASSERT_TRUE(dialog.Create(IDD_TQ_TEXTEDIT));
    EXPECT_EQ(dialog.edit.GetWindowText(), CString("Shaft 20"));
    ASSERT_TRUE(mfc::runUiLine(dialog, "key H"));
    EXPECT_EQ(stored(name), "Shaft 20h");
    ASSERT_TRUE(mfc::runUiLine(dialog, "key 7"));
    EXPECT_EQ(stored(name), "Shaft 20h7");
    ASSERT_TRUE(mfc::runUiLine(dialog, "set 1014 "));
    EXPECT_EQ(stored(name), "");
    ASSERT_TRUE(mfc::runUiLine(dialog, "click 2"));
    EXPECT_EQ(dialog.GetModalResult(), IDCANCEL);
    EXPECT_EQ(stored(name), "Shaft 20");
    dialog.DestroyWindow();
    delete wrapper;
  }
}

// OK on an emptied field is refused (the text could no longer be seen or picked) and the dialog
// stays; Cancel then restores the text, and OK takes a text typed again.
TEST_F(TextEditTest, OkRefusesAnEmptiedFieldAndKeepsTheEdit) {
  CTQObject* wrapper = make("TEXT", "Hub");
  ASSERT_NE(wrapper, nullptr);
  const CTQEname name = wrapper->getEntityName();
  CTQTextEditDlg dialog;
  ASSERT_EQ(dialog.setText(static_cast<CTQEntity*>(wrapper)), 1);
  ASSERT_TRUE(dialog.Create(IDD_TQ_TEXTEDIT));
  ASSERT_TRUE(mfc::runUiLine(dialog, "set 1014 "));
  ASSERT_TRUE(mfc::runUiLine(dialog, "click 1"));
  EXPECT_NE(dialog.GetModalResult(), IDOK);
  ASSERT_TRUE(mfc::runUiLine(dialog, "set 1014 Hub 2"));
  ASSERT_TRUE(mfc::runUiLine(dialog, "click 1"));
  EXPECT_EQ(dialog.GetModalResult(), IDOK);
  EXPECT_EQ(stored(name), "Hub 2");
  dialog.DestroyWindow();
  delete wrapper;
}

TEST_F(TextEditTest, OnlyTextsAreTaken) {
  CTQTextEditDlg dialog;
  EXPECT_EQ(dialog.setText(nullptr), 0);
  CTQLine line(CTQPoint3d(0, 0, 0), CTQPoint3d(5, 0, 0));
  EXPECT_EQ(dialog.setText(&line), 0);
  EXPECT_EQ(dialog.object, nullptr);
  CTQAttribute attribute;
  attribute.createList(CTQPoint3d(0, 0, 0), 2.5, "Gear", "NAME", 0, "");
  EXPECT_EQ(dialog.setText(&attribute), 1);
  EXPECT_EQ(dialog.object, &attribute);
}

}  // namespace
