// A form drawn for people to look at: controls at their places inside their containers, their
// texts and marks drawn, hidden controls (and what hidden frames hold) left out.

#include <gtest/gtest.h>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/form_picture.h"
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

}  // namespace
