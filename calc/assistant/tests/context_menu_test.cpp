// Tests of the edit context menu (right-button press through the subclassed window, the states
// of its items, the commands' effect on the text, the undo text and the clipboard) and of the
// balloon tooltip (what Create and the setters send, the time it stays, one tip a window).

#include <gtest/gtest.h>

#include <string>

#include "assistant/tooltip.h"
#include "assistant_fixture.h"
#include "forms/app.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/popupmenu.h"
#include "forms/winproc.h"

namespace {

class EditForm : public forms::Form {
public:
    EditForm() : Form("frmEdit"), Text1(*this, "Text1"), Locked1(*this, "Locked1"), Arr(*this, "Arr"), List1(*this, "List1") {
        Text1.Move(300, 300, 2000, 300);
        Locked1.Move(300, 800, 2000, 300);
        Locked1.SetLocked(true);
        Arr.Create(0).Move(300, 1300, 2000, 300);
        Arr.Create(1).Move(300, 1800, 2000, 300);
        List1.Move(300, 2300, 2000, 300);
        List1.SetStyle(forms::vbComboDropdownList);
    }
    forms::TextBox Text1;
    forms::TextBox Locked1;
    forms::ControlArray<forms::TextBox> Arr;
    forms::ComboBox List1;
};

class ContextMenuTest : public AssistantTest {
protected:
    void SetUp() override {
        AssistantTest::SetUp();
        root.write("bin/Rundholm.ini", "[Calc]\nMeasureDisabled=1\n");
        form.Show();
        const long h = form.hWnd();
        for (forms::Control* c : {static_cast<forms::Control*>(&form.Text1), static_cast<forms::Control*>(&form.Locked1),
                                  static_cast<forms::Control*>(&form.Arr(0)), static_cast<forms::Control*>(&form.Arr(1)),
                                  static_cast<forms::Control*>(&form.List1)})
            modContextMenu::AttachContextMenu(*c, h);
        win::recorder().clear();
    }
    // Opens the menu on a box and takes an item ("" closes it); answers the items shown.
    std::string Menu(forms::Control& box, const std::string& item, int shift = 0) {
        win::answers().clear();
        if (!item.empty()) win::answers().push(item);
        box.UserRightClick(shift);
        std::vector<win::Event> menus = win::recorder().events("popupmenu");
        win::recorder().clear();
        return menus.empty() ? "(none)" : menus.back().field("items");
    }
    void Select(forms::TextBox& box, long start, long length) {
        box.SetSelStart(start);
        box.SetSelLength(length);
    }

    EditForm form;
};

}  // namespace

TEST_F(ContextMenuTest, TheMenuOpensOnlyForAPlainRightPressOnAnUnlockedBox) {
    int downs = 0;
    form.Text1.OnMouseDown = [&](int, int, double, double) { ++downs; };
    EXPECT_EQ(Menu(form.Text1, "", 1), "(none)");  // Shift held: swallowed, no menu
    EXPECT_EQ(Menu(form.Locked1, ""), "(none)");
    EXPECT_EQ(Menu(form.List1, ""), "(none)");     // a drop-down list has no edit field
    EXPECT_EQ(downs, 0);
    forms::Clipboard().Clear();
    form.Text1.SetText("210000");
    // Measuring disabled: eight entries; nothing selected, nothing to undo or paste.
    EXPECT_EQ(Menu(form.Text1, ""), "[&Undo]|-|[Cu&t]|[&Copy]|[&Paste]|[&Delete]|-|Select &All");
    EXPECT_EQ(forms::GetMenuItemCount(modContextMenu::GetContext().GetMyContextMenuHWND()), 8);
    Select(form.Text1, 0, 3);
    EXPECT_EQ(Menu(form.Text1, "Copy"), "[&Undo]|-|Cu&t|&Copy|[&Paste]|&Delete|-|[Select &All]");
    EXPECT_EQ(forms::Clipboard().GetText(), "210");
}

TEST_F(ContextMenuTest, CommandsChangeTheTextTheUndoTextAndTheClipboard) {
    forms::TextBox& t = form.Text1;
    t.SetText("210000 mm");
    forms::Clipboard().SetText("keep");
    Select(t, 6, 3);
    Menu(t, "Delete");  // the selection goes, the clipboard stays
    EXPECT_EQ(t.Text(), "210000");
    EXPECT_EQ(forms::Clipboard().GetText(), "keep");
    Menu(t, "Undo");
    EXPECT_EQ(t.Text(), "210000 mm");
    EXPECT_EQ(t.SelLength(), 9);  // all selected after Undo
    Menu(t, "Undo");              // Undo twice swaps back
    EXPECT_EQ(t.Text(), "210000");
    Select(t, 0, 2);
    Menu(t, "Cut");
    EXPECT_EQ(t.Text(), "0000");
    EXPECT_EQ(forms::Clipboard().GetText(), "21");
    Select(t, 1, 0);
    Menu(t, "Paste");  // the pasted text is selected where the selection began
    EXPECT_EQ(t.Text(), "021000");
    EXPECT_EQ(t.SelStart(), 1);
    EXPECT_EQ(t.SelLength(), 2);
    Select(t, 0, 0);
    Menu(t, "Select All");
    EXPECT_EQ(t.SelText(), "021000");
    // Two members of one control array share one undo text.
    form.Arr(0).SetText("abc");
    Select(form.Arr(0), 0, 3);
    Menu(form.Arr(0), "Delete");
    EXPECT_EQ(Menu(form.Arr(1), ""), "&Undo|-|[Cu&t]|[&Copy]|&Paste|[&Delete]|-|Select &All");
    Menu(form.Arr(1), "Undo");
    EXPECT_EQ(form.Arr(1).Text(), "abc");
    // A greyed item cannot be taken.
    Select(t, 0, 0);
    EXPECT_THROW(Menu(t, "Cut"), forms::Error);
}

TEST_F(ContextMenuTest, RemovedMenusGiveTheWindowsBack) {
    modContextMenu::RemoveFormContextMenus(form.hWnd());
    EXPECT_EQ(forms::GetWindowProc(form.Text1.hWnd()), forms::kDefaultWindowProc);
    int downs = 0;
    form.Text1.OnMouseDown = [&](int, int, double, double) { ++downs; };
    EXPECT_EQ(Menu(form.Text1, ""), "(none)");
    EXPECT_EQ(downs, 1);  // the press reaches the box again
    EXPECT_EQ(modContextMenu::GetContext().ControlCount(), 0);
}

TEST(CTooltipTest, CreateAndSettersSendWhatTheTipNeeds) {
    forms::Runtime runtime;
    forms::Form f("frmTip");
    forms::TextBox a(f, "a"), b(f, "b");
    CTooltip tip;
    tip.SetForeColor(0);  // black: not applied by Create
    tip.SetTitle("Error");
    tip.SetTipText("Value too small");
    tip.SetStyle(1);
    tip.Create(a.hWnd());
    const forms::TooltipState* state = forms::FindTooltip(tip.TipWindow());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->style & forms::TTS_BALLOON, forms::TTS_BALLOON);
    const std::vector<std::string> created{"TTM_ADDTOOLA 0x11 Value too small", "TTM_SETTITLEA 0 Error",
                                           "TTM_SETDELAYTIME 2 32767", "TTM_SETDELAYTIME 3 500"};
    EXPECT_EQ(state->messages, created);  // the tip stays as long as it can, not 25.9 s
    tip.SetForeColor(0);                   // sent while the tip exists
    tip.SetTitle("Other");                 // icon 0: the title shown stays
    tip.SetTipText("Changed");
    EXPECT_EQ(state->messages.at(4), "TTM_SETTIPTEXTCOLOR 0x0");
    EXPECT_EQ(state->messages.at(5), "TTM_UPDATETIPTEXTA Changed");
    EXPECT_EQ(state->title, "Error");
    const long first = tip.TipWindow();
    tip.SetCentered(true);
    tip.Create(b.hWnd());  // one tip, attached to the second window
    EXPECT_EQ(forms::FindTooltip(first), nullptr);
    ASSERT_NE(forms::FindTooltip(tip.TipWindow()), nullptr);
    EXPECT_EQ(forms::FindTooltip(tip.TipWindow())->tools.at(0).flags, 0x13u);
    EXPECT_EQ(forms::FindTooltip(tip.TipWindow())->tools.at(0).hwnd, b.hWnd());
}
