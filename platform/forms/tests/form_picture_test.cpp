// A form drawn for people to look at: controls at their places inside their containers, their
// texts and marks drawn, hidden controls (and what hidden frames hold) left out, wrapped labels
// on their lines, list items and grid cells, graphical buttons with their pictures.

#include <gtest/gtest.h>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/form_picture.h"
#include "forms/grid.h"
#include "forms/runtime.h"

namespace {

using namespace forms;

class Panel : public Form {
 public:
  Panel() : Form("frmPanel") {
    Move(0, 0, 6000, 4500);
    Frame1.Move(1500, 1500, 3000, 2000);
    Frame1.SetCaption("Sizes");
    cmdOK.Move(300, 600, 1500, 450);
    cmdOK.SetCaption("&OK");
    lblHidden.Move(300, 300, 2400, 600);
    lblHidden.SetCaption("WWWWWWWW");
    lblHidden.SetVisible(false);
    Check1.Move(300, 1200, 255, 255);
    Check2.Move(1200, 1200, 255, 255);
    Check1.SetValue(1);
    Frame2.Move(3000, 300, 1200, 600);
    Frame2.SetVisible(false);
    lblInHidden.Move(0, 0, 1200, 600);
    lblInHidden.SetCaption("WWWWWWWW");
  }
  Frame Frame1{*this, "Frame1"};
  CommandButton cmdOK{*this, "cmdOK", &Frame1};
  Label lblHidden{*this, "lblHidden"};
  CheckBox Check1{*this, "Check1", &Frame1};
  CheckBox Check2{*this, "Check2", &Frame1};
  Frame Frame2{*this, "Frame2"};
  Label lblInHidden{*this, "lblInHidden", &Frame2};
};

// Dark pixels (text, marks) inside a rectangle given in twips.
int DarkPixels(const Picture& p, double left, double top, double width, double height) {
  int dark = 0;
  for (int y = static_cast<int>(top / 15); y < static_cast<int>((top + height) / 15); ++y)
    for (int x = static_cast<int>(left / 15); x < static_cast<int>((left + width) / 15); ++x) {
      const Color c = p.Pixel(x, y);
      if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 200) ++dark;
    }
  return dark;
}

TEST(FormPicture, ControlsInTheirContainersHiddenOnesLeftOut) {
  Runtime rt;
  Panel form;
  const Picture p = DrawForm(form);
  EXPECT_EQ(p.Width(), static_cast<int>(form.ScaleWidth() / 15));
  EXPECT_EQ(p.Height(), static_cast<int>(form.ScaleHeight() / 15));
  // The button's caption inside the button, which sits inside its frame.
  EXPECT_GT(DarkPixels(p, 1500 + 300 + 60, 1500 + 600 + 60, 1380, 330), 20);
  // Nothing of it at the button's place outside the frame.
  EXPECT_EQ(DarkPixels(p, 300, 600, 1500, 450), 0);
  // The frame's caption on its top edge.
  EXPECT_GT(DarkPixels(p, 1500 + 90, 1500, 900, 200), 10);
  // A checked box holds its mark; an unchecked one is empty inside.
  EXPECT_GT(DarkPixels(p, 1500 + 300 + 30, 1500 + 1200 + 30, 195, 195), 4);
  EXPECT_EQ(DarkPixels(p, 1500 + 1200 + 30, 1500 + 1200 + 30, 165, 165), 0);
  // A hidden label, and a label in a hidden frame, show nothing.
  EXPECT_EQ(DarkPixels(p, 300, 300, 1200, 600), 0);
  EXPECT_EQ(DarkPixels(p, 3000, 300, 1200, 600), 0);
}

// A word-wrapped label breaks its text at blanks onto as many lines as its height holds; one
// without wrap keeps one line. A list box shows its items from the top one, the selected one
// marked; a grid its cells, the current row marked. A graphical button shows its picture
// instead of its caption.
TEST(FormPicture, WrappedLabelsListsGridsAndGraphicalButtons) {
  Runtime rt;
  Form form("frmWrap");
  form.Move(0, 0, 9000, 4500);
  Label wrapped(form, "lblWrapped"), single(form, "lblSingle");
  const std::string words = "Words words words words words words words words words words";
  wrapped.Move(300, 300, 1800, 600);   // three of its four lines fit
  wrapped.SetWordWrap(true);
  wrapped.SetCaption(words);
  single.Move(3000, 300, 1800, 900);
  single.SetCaption(words);
  CommandButton help(form, "cmdHelp"), plain(form, "cmdPlain");
  help.Move(300, 3000, 375, 375);
  help.SetStyle(1);
  help.SetPicture(Picture(15, 15, 0xC06020));
  help.SetCaption("WWW");
  plain.Move(3000, 3000, 375, 375);
  plain.SetPicture(Picture(15, 15, 0xC06020));   // Style 0: the caption shows, not the picture
  plain.SetCaption("W");
  ListBox list(form, "lstItems");
  list.Move(3000, 1500, 1800, 1200);
  for (const char* item : {"IPE", "HEA", "HEB", "UPN"}) list.AddItem(item);
  list.SetListIndex(1);
  Grid grid(form, "grd");
  grid.Move(5100, 300, 3000, 800);
  grid.SetRows(5);
  grid.SetCols(2);
  for (int r = 0; r < 5; ++r) grid.SetTextMatrix(r, 1, "WWW");
  grid.SetRow(2);
  const Picture p = DrawForm(form);
  const double line = 13 * 15;
  const double cell = grid.RowHeight(1);
  EXPECT_GT(DarkPixels(p, 5100 + grid.ColPos(1) + 45, 300 + grid.RowPos(1) + 30, 300, cell - 60), 5);
  EXPECT_EQ(p.Pixel(static_cast<int>((5100 + grid.ColPos(1) + 30) / 15), static_cast<int>((300 + grid.RowPos(2) + 30) / 15)),
            0x800000);   // the current row marked
  for (int row = 0; row < 4; ++row) EXPECT_GT(DarkPixels(p, 3000 + 45, 1500 + 30 + row * line, 300, line), 5) << row;
  EXPECT_EQ(p.Pixel((3000 + 1500) / 15, (1500 + 30 + line + 90) / 15), 0x800000);   // HEA selected
  EXPECT_NE(p.Pixel((3000 + 1500) / 15, (1500 + 30 + 2 * line + 90) / 15), 0x800000);
  for (int row = 0; row < 3; ++row) EXPECT_GT(DarkPixels(p, 300, 300 + row * line, 1800, line), 10) << row;
  EXPECT_EQ(DarkPixels(p, 300, 300 + 3 * line + 15, 1800, 900), 0);   // the fourth line left out
  EXPECT_GT(DarkPixels(p, 3000, 300, 1800, line), 10);
  EXPECT_EQ(DarkPixels(p, 3000, 300 + line, 1800, 2 * line), 0);
  EXPECT_EQ(p.Pixel((300 + 187) / 15, (3000 + 187) / 15), 0xC06020);
  EXPECT_NE(p.Pixel((3000 + 187) / 15, (3000 + 187) / 15), 0xC06020);
}

}  // namespace
