// Common controls, the grid, the rich text box and the picture box as a control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "forms/browser.h"
#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/keys.h"
#include "forms/picturebox.h"
#include "forms/richtext.h"
#include "forms/runtime.h"
#include "sample_form.h"
#include "win/recorder.h"

namespace {

using namespace forms;
using formstest::EventLog;

// Drives the tab strip, toolbar, lists, grid, picture box, rich text box and browser, and checks
// both the events they raise and the state they are left in. The form classes own the controls,
// and two of them wire handlers that append short texts to a shared EventLog. A test acts on a
// control and then calls log.take(), which returns the texts in order and empties the log, so a
// check sees just what happened since the previous take. Calls named User... stand for a person's
// input, which can raise other events than the same change made from code. A Runtime is created
// before any form.
class Common : public Form {
 public:
  // The handlers keep a reference to the log, so the log must outlive the form; the tests declare
  // it first.
  explicit Common(EventLog& log) : Form("frmCommon") {
    Text1.Move(0, 0, 1000, 300);
    Toolbar1.Add(-1, "open");
    Toolbar1.Add(-1, "sep", "", tbrSeparator);
    // This group button starts pressed, so that pressing the other one of the group has something
    // to release.
    Toolbar1.Add(-1, "OuterShaftShoulder", "", tbrButtonGroup).Value = 1;
    Toolbar1.Add(-1, "InnerShaftShoulder", "", tbrButtonGroup);
    Toolbar1.Add(-1, "measure", "", tbrCheck);
    Toolbar1.OnButtonClick = [&log](ToolbarButton& b) { log.add("ButtonClick(" + b.Key + "," + std::to_string(b.Value) + ")"); };
    for (const char* t : {"Input", "Shear", "Bending"}) CalcTab.Add(-1, t, t);
    CalcTab.OnBeforeClick = [this, &log](int& cancel) {
      // The index logged here is still the old tab, while OnClick logs the new one: going from tab
      // 1 to tab 3 gives "BeforeClick(1) Click(3)".
      log.add("BeforeClick(" + std::to_string(CalcTab.SelectedIndex()) + ")");
      // A nonzero value refuses the change: the old tab stays selected and no Click follows.
      cancel = refuseTabChange;
    };
    CalcTab.OnClick = [this, &log] { log.add("Click(" + std::to_string(CalcTab.SelectedIndex()) + ")"); };
    CalcTab.OnMouseUp = [&log](int, int, double, double) { log.add("TabMouseUp"); };
    Text1.OnLostFocus = [&log] { log.add("Text1.LostFocus"); };
  }
  TextBox Text1{*this, "Text1"};
  Toolbar Toolbar1{*this, "Toolbar1"};
  TabStrip CalcTab{*this, "CalcTab"};
  int refuseTabChange = 0;
};

TEST(CommonControls, TabStripSelection) {
  EventLog log;
  Runtime rt;
  Common f(log);
  f.Show();
  EXPECT_EQ(f.CalcTab.SelectedIndex(), 1);  // the first tab added is selected
  struct Row {
    const char* what;
    std::function<void()> action;
    const char* events;
    int selected;
  };
  // The rows share one form and run in order, each starting from the tab the row before left. Row
  // 3 is refused and stays on tab 3, which is why row 4 logs BeforeClick(3). Reordering rows
  // changes the expected texts.
  const Row rows[] = {
      /* 1 */ {"select tab 3 from code", [&] { f.CalcTab.Select(3); }, "BeforeClick(1) Click(3)", 3},
      /* 2 */ {"select it again", [&] { f.CalcTab.Select(3); }, "", 3},
      /* 3 */ {"a refused change", [&] { f.refuseTabChange = 1; f.CalcTab.Select(1); }, "BeforeClick(3)", 3},
      // a person: the edited box loses the focus before the tab changes; no MouseUp... is raised
      // by code, but the person's release is
      /* 4 */ {"a person clicks tab 2", [&] { f.refuseTabChange = 0; f.Text1.SetFocus(); f.CalcTab.UserSelectTab(2); },
               "Text1.LostFocus BeforeClick(3) Click(2) TabMouseUp", 2},
      /* 5 */ {"the same tab again", [&] { f.CalcTab.UserSelectTab(2); }, "TabMouseUp", 2},
      /* 6 */ {"select by key", [&] { f.CalcTab.Select("Bending"); }, "BeforeClick(2) Click(3)", 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.action();
    EXPECT_EQ(log.take(), r.events);
    EXPECT_EQ(f.CalcTab.SelectedIndex(), r.selected);
  }
  // The reference is to the stored tab, not a copy: the Tag set through index 2 is read back below
  // through the key "Shear".
  Tab& t = f.CalcTab.Tabs(2);
  t.Tag = "7";
  t.ToolTipText = "Shear force";
  EXPECT_EQ(f.CalcTab.Tabs("Shear").Tag, "7");
  // Removing tab 1 renumbers the rest: Shear goes from 2 to 1 and Bending from 3 to 2. The
  // selection stays with Bending, not with the number 3.
  f.CalcTab.Remove(1);
  EXPECT_EQ(f.CalcTab.Tabs(1).Key, "Shear");
  EXPECT_EQ(f.CalcTab.SelectedItem().Key, "Bending");
  EXPECT_EQ(f.CalcTab.SelectedItem().Index, 2);
  // The client area follows from the outer rectangle in twips: left 5160 + 30, top 0 + 375, width
  // 6690 - 60, height 5055 - 405 = 4650.
  f.CalcTab.Move(5160, 0, 6690, 5055);
  EXPECT_EQ(f.CalcTab.ClientLeft(), 5190);
  EXPECT_EQ(f.CalcTab.ClientTop(), 375);
  EXPECT_EQ(f.CalcTab.ClientWidth(), 6630);
  EXPECT_EQ(f.CalcTab.ClientHeight(), 5055 - 405);
  struct ErrRow {
    const char* what;
    std::function<void()> action;
    int error;
  };
  const ErrRow errors[] = {
      /* 1 */ {"tab 9", [&] { f.CalcTab.Tabs(9); }, kIndexOutOfBounds},
      /* 2 */ {"a missing key", [&] { f.CalcTab.Tabs("Nope"); }, kElementNotFound},
      /* 3 */ {"a repeated key", [&] { f.CalcTab.Add(-1, "Shear"); }, kKeyNotUnique},
      /* 4 */ {"a missing button", [&] { f.Toolbar1.Buttons("print"); }, kElementNotFound},
  };
  for (const ErrRow& r : errors) {
    SCOPED_TRACE(r.what);
    try {
      r.action();
      // Reached only if the action did not throw; without it a missing error would pass unnoticed.
      ADD_FAILURE();
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), r.error);
    }
  }
  f.CalcTab.Clear();
  // With no tabs left there is no item to refer to, so this throws, whereas the list view returns
  // a null pointer when nothing is selected.
  EXPECT_THROW(f.CalcTab.SelectedItem(), Error);
}

TEST(CommonControls, ToolbarButtonsByKey) {
  EventLog log;
  Runtime rt;
  Common f(log);
  f.Show();
  f.Toolbar1.UserButtonClick("open");
  f.Toolbar1.UserButtonClick("measure");  // a check button toggles before ButtonClick
  f.Toolbar1.UserButtonClick("measure");
  f.Toolbar1.UserButtonClick("InnerShaftShoulder");  // a group: the other one is released
  // The value logged is the one after the press: "measure" goes to 1 and back to 0, while the
  // plain button "open" stays at 0.
  EXPECT_EQ(log.take(), "ButtonClick(open,0) ButtonClick(measure,1) ButtonClick(measure,0) ButtonClick(InnerShaftShoulder,1)");
  EXPECT_EQ(f.Toolbar1.Buttons("OuterShaftShoulder").Value, 0);
  EXPECT_EQ(f.Toolbar1.Buttons(3).Key, "OuterShaftShoulder");
  // A disabled button, a separator and a hidden button all refuse the press with an Error. No
  // ButtonClick is raised for them, as the empty log at the end shows.
  f.Toolbar1.Buttons("open").Enabled = false;
  EXPECT_THROW(f.Toolbar1.UserButtonClick("open"), Error);
  EXPECT_THROW(f.Toolbar1.UserButtonClick("sep"), Error);
  f.Toolbar1.Buttons("measure").Visible = false;
  EXPECT_THROW(f.Toolbar1.UserButtonClick("measure"), Error);
  EXPECT_EQ(log.take(), "");
}

// One form for the list view, tree, grid and list box. As the handlers write to the same log, a
// stray event from any wired control would show up in a check meant for another.
class Lists : public Form {
 public:
  explicit Lists(EventLog& log) : Form("frmLists") {
    lsv.OnItemClick = [&log](ListItem& i) { log.add("ItemClick(" + i.Key + ")"); };
    lsv.OnClick = [&log] { log.add("lsv.Click"); };
    lsv.OnDblClick = [&log] { log.add("lsv.DblClick"); };
    tvw.OnNodeClick = [&log](Node& n) { log.add("NodeClick(" + n.Key + ")"); };
    tvw.OnExpand = [&log](Node& n) { log.add("Expand(" + n.Key + ")"); };
    grd.OnLeaveCell = [&log] { log.add("LeaveCell"); };
    grd.OnEnterCell = [&log] { log.add("EnterCell"); };
    // Row and column are read while the event runs, so the text shows that the new cell is already
    // current by then.
    grd.OnRowColChange = [this, &log] { log.add("RowColChange(" + std::to_string(grd.Row()) + "," + std::to_string(grd.Col()) + ")"); };
    grd.OnSelChange = [&log] { log.add("SelChange"); };
    grd.OnScroll = [&log] { log.add("Scroll"); };
    lst.OnClick = [&log] { log.add("lst.Click"); };
    lst.OnItemCheck = [&log](int i) { log.add("ItemCheck(" + std::to_string(i) + ")"); };
  }
  ListView lsv{*this, "lsv"};
  TreeView tvw{*this, "tvw"};
  Grid grd{*this, "grd"};
  ListBox lst{*this, "lst"};
};

TEST(CommonControls, ListViewTreeViewAndListBox) {
  EventLog log;
  Runtime rt;
  Lists f(log);
  f.Show();
  // Throws away whatever showing the form logged, so that the checks below start from an empty
  // log.
  log.take();
  f.lsv.AddColumn(-1, "", "Report", 2000);
  f.lsv.Add(-1, "a", "Report A", 0, 1);
  ListItem& b = f.lsv.Add(-1, "b", "Report B", 0, 2);
  b.ForeColor = vbGrayText;
  // Position 1 inserts in front of the others, so "a" becomes item 2 and "b" item 3. The clicks
  // below use these new numbers.
  f.lsv.Add(1, "first", "First");
  EXPECT_EQ(f.lsv.ListItems("a").Index, 2);
  EXPECT_EQ(f.lsv.SelectedItem(), nullptr);
  f.lsv.UserClickItem(3);
  f.lsv.UserDblClickItem(2);
  EXPECT_EQ(log.take(), "ItemClick(b) lsv.Click ItemClick(a) lsv.Click lsv.DblClick");
  f.lsv.SetSelectedItem(1);  // from code: no event
  EXPECT_EQ(log.take(), "");
  EXPECT_EQ(f.lsv.SelectedItem()->Key, "first");
  // The selection moves from item 1 to item 2, "a". Unlike a mouse click, the key raises ItemClick
  // without lsv.Click.
  f.SendKeys("{DOWN}");  // the keyboard moves the selection like a click
  EXPECT_EQ(log.take(), "ItemClick(a)");

  // Tree: children, siblings, keys; removing a node removes what is under it.
  f.tvw.Add("", tvwLast, "mat", "Materials");
  f.tvw.Add("mat", tvwChild, "steel", "Steel");
  f.tvw.Add("mat", tvwChild, "iron", "Iron");
  // tvwPrevious makes the new node a sibling just before "steel", so it lands under "mat" although
  // "mat" is not named here.
  f.tvw.Add("steel", tvwPrevious, "alu", "Aluminium");
  f.tvw.Add("", tvwFirst, "fav", "Favourites");
  EXPECT_EQ(f.tvw.Count(), 5);
  EXPECT_EQ(f.tvw.Roots().front()->Key, "fav");
  std::string children;
  for (Node* n : f.tvw.Nodes("mat").Children) children += n->Key + " ";
  EXPECT_EQ(children, "alu steel iron ");
  // The nodes were added as mat 1, steel 2, iron 3, alu 4, fav 5, whatever their place in the
  // tree.
  EXPECT_EQ(f.tvw.Nodes(3).Key, "iron");  // Index is the order of adding
  EXPECT_EQ(f.tvw.Nodes("iron").Parent->Key, "mat");
  f.tvw.UserClickNode("steel");
  f.tvw.UserClickNode("steel");
  f.tvw.UserDblClickNode("mat");
  // A second click on the selected node raises NodeClick again, unlike selecting the current tab
  // again. The double click raises NodeClick first and then Expand.
  EXPECT_EQ(log.take(), "NodeClick(steel) NodeClick(steel) NodeClick(mat) Expand(mat)");
  f.tvw.SetSelectedItem(&f.tvw.Nodes("iron"));
  // Four nodes go: "mat" and its children alu, steel and iron. The selected node was "iron", so
  // the selection becomes null, and "fav" moves from index 5 to 1.
  f.tvw.Remove("mat");
  EXPECT_EQ(f.tvw.Count(), 1);
  EXPECT_EQ(f.tvw.SelectedItem(), nullptr);
  EXPECT_EQ(f.tvw.Nodes(1).Key, "fav");
  EXPECT_THROW(f.tvw.Add("nope", tvwChild, "x"), MissingControlError);

  // List box with check boxes and with multiple selection.
  f.lst.SetStyle(1);
  for (const char* s : {"ISO", "DIN", "ANSI"}) f.lst.AddItem(s);
  f.lst.UserSelect(1);
  // Checking from code raises ItemCheck without Click, and repeating it raises nothing because the
  // item is already checked. The current item stays 1, so Text is still "DIN".
  f.lst.SetSelected(2, true);
  f.lst.SetSelected(2, true);
  EXPECT_EQ(log.take(), "ItemCheck(1) lst.Click ItemCheck(2)");
  EXPECT_EQ(f.lst.SelCount(), 2);
  EXPECT_EQ(f.lst.Text(), "DIN");
  f.lst.SetStyle(0);
  f.lst.SetMultiSelect(2);
  // With this kind of multiple selection a plain click leaves item 0 selected and item 1, checked
  // earlier, not selected.
  f.lst.UserSelect(0);
  EXPECT_TRUE(f.lst.Selected(0));
  EXPECT_FALSE(f.lst.Selected(1));
  EXPECT_EQ(log.take(), "lst.Click");
}

TEST(CommonControls, GridCellsAndEvents) {
  EventLog log;
  Runtime rt;
  Lists f(log);
  f.Show();
  log.take();
  Grid& g = f.grd;
  g.SetCols(3);
  // One row leaves just the fixed row, so the first AddItem creates row 1.
  g.SetRows(1);
  g.AddItem("Steel\t210000\t7850");
  g.AddItem("Iron\t110000");
  // Inserted at row 1, it pushes the others down: Copper 1, Steel 2, Iron 3. Iron was given two
  // fields, so its cell in column 2 is empty.
  g.AddItem("Copper\t120000\t8900", 1);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TopRow(), 1);   // cut down to the fixed row, the first row added is the top one
  EXPECT_EQ(g.RowPos(1), 240);
  EXPECT_EQ(g.TextMatrix(1, 0), "Copper");
  EXPECT_EQ(g.TextMatrix(3, 2), "");
  struct Row {
    const char* what;
    std::function<void()> action;
    const char* events;
  };
  // The rows build on each other: the click in row 4 makes (3, 1) current, so the arrow key in row
  // 6 ends at (2, 1). Setting the current row again raises nothing, and TopRow scrolls without
  // moving the current cell.
  const Row rows[] = {
      /* 1 */ {"Row = 2", [&] { g.SetRow(2); }, "LeaveCell EnterCell RowColChange(2,1) SelChange"},
      /* 2 */ {"Row = 2 again", [&] { g.SetRow(2); }, ""},
      /* 3 */ {"Col = 2", [&] { g.SetCol(2); }, "LeaveCell EnterCell RowColChange(2,2) SelChange"},
      /* 4 */ {"a person clicks (3, 1)", [&] { g.UserClickCell(3, 1); }, "LeaveCell EnterCell RowColChange(3,1) SelChange"},
      /* 5 */ {"a click on a fixed cell", [&] { g.UserClickCell(0, 1); }, ""},
      /* 6 */ {"arrow up", [&] { f.SendKeys("{UP}"); }, "LeaveCell EnterCell RowColChange(2,1) SelChange"},
      /* 7 */ {"TopRow = 2", [&] { g.SetTopRow(2); }, "Scroll"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.action();
    EXPECT_EQ(log.take(), r.events);
  }
  // Geometry in twips: fixed row first, then the rows from TopRow.
  g.SetColWidth(0, 1500);
  // Row 2 is both the top row and the current one, so its new height shows in CellHeight and
  // pushes row 3 down to 240 + 300 = 540.
  g.SetRowHeight(2, 300);
  EXPECT_EQ(g.ColPos(1), 1500);
  // 960 is the width of column 1, which was left at its default.
  EXPECT_EQ(g.ColPos(2), 1500 + 960);
  EXPECT_EQ(g.RowPos(2), 240);
  EXPECT_EQ(g.RowPos(3), 240 + 300);
  EXPECT_EQ(g.RowPos(1), 0);  // scrolled above the fixed row
  EXPECT_EQ(g.CellTop(), 240);
  EXPECT_EQ(g.CellHeight(), 300);
  EXPECT_EQ(g.Text(), "210000");
  EXPECT_EQ(g.TextMatrix(3, 0), "Iron");
  // Copper goes and Steel moves up to row 1. The next removal takes Steel, which leaves the fixed
  // row and Iron; the last row that is not fixed can't be removed, so the third call fails.
  g.RemoveItem(1);
  EXPECT_EQ(g.TextMatrix(1, 0), "Steel");
  try {
    g.TextMatrix(9, 0);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kInvalidPropertyArrayIndex);
  }
  g.RemoveItem(1);
  try {
    g.RemoveItem(1);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), 30015);
  }
}

// Counts paints and resizes of one picture box and holds a control array whose members the tests
// create as they run.
class Pictures : public Form {
 public:
  Pictures() : Form("frmPictures") {
    pic.SetBorderStyle(0);
    // The size is in twips, 15 to a pixel, giving 200 x 100 pixels. The handlers are set after
    // this Move, so it is not counted as a resize.
    pic.Move(100, 100, 200 * 15, 100 * 15);
    pic.SetScaleMode(vbPixels);
    pic.OnPaint = [this] { ++paints; };
    pic.OnResize = [this] { ++resizes; };
  }
  PictureBox pic{*this, "pic"};
  ControlArray<PictureBox> marker{*this, "marker"};
  int paints = 0, resizes = 0;
};

TEST(PictureBoxControl, AutoRedrawImageAndPicture) {
  Runtime rt;
  Pictures f;
  PictureBox& p = f.pic;
  EXPECT_EQ(p.PixelWidth(), 200);
  EXPECT_EQ(p.PixelHeight(), 100);
  p.SetBorderStyle(1);  // a 2-pixel border on each side
  // The border takes 2 pixels on both sides, so 200 - 4 = 196 remain for drawing.
  EXPECT_EQ(p.PixelWidth(), 196);
  EXPECT_EQ(p.ScaleWidth(), 196);
  p.SetBorderStyle(0);
  // Without AutoRedraw the drawing is on the screen only; Refresh repaints the persistent image.
  p.SetBackColor(vbWhite);
  p.Line(0, 0, 50, 0, vbRed);
  EXPECT_EQ(p.ScreenImage().Pixel(10, 0), vbRed);
  EXPECT_EQ(p.GetImage().Pixel(10, 0), vbWhite);
  p.Refresh();
  EXPECT_EQ(p.ScreenImage().Pixel(10, 0), vbWhite);
  EXPECT_EQ(f.paints, 1);
  // With AutoRedraw the drawing persists and the screen shows it.
  p.SetAutoRedraw(true);
  p.Line(0, 5, 50, 5, vbBlue);
  EXPECT_EQ(p.GetImage().Pixel(10, 5), vbBlue);
  EXPECT_EQ(p.ScreenImage().Pixel(10, 5), vbBlue);
  // Resizing keeps the drawing and raises Resize.
  p.SetWidth(300 * 15);
  // A count of 1 also shows that switching the border on and off above raised no Resize, although
  // the inner size changed.
  EXPECT_EQ(f.resizes, 1);
  EXPECT_EQ(p.PixelWidth(), 300);
  EXPECT_EQ(p.GetImage().Pixel(10, 5), vbBlue);
  // Column 250 lies beyond the old width of 200; the added part is filled with the background
  // colour.
  EXPECT_EQ(p.GetImage().Pixel(250, 5), vbWhite);
  // Picture: the background that Cls lays down again.
  Picture bg(4, 4, vbGreen);
  // The picture covers just the 4 x 4 pixels at the top left. Setting it also wipes the blue line,
  // so (10, 5) is white again.
  p.SetPicture(bg);
  EXPECT_EQ(p.GetImage().Pixel(1, 1), vbGreen);
  EXPECT_EQ(p.GetImage().Pixel(10, 5), vbWhite);
  p.Line(0, 1, 10, 1, vbBlack);
  p.Cls();
  EXPECT_EQ(p.GetImage().Pixel(1, 1), vbGreen);
  // This pixel was on the black line but outside the picture, so Cls returns it to the background
  // colour.
  EXPECT_EQ(p.GetImage().Pixel(6, 1), vbWhite);
  // A mouse click arrives in the scale units of the box.
  double gotX = 0, gotY = 0;
  // x runs from 0 to 100 and y from 10 at the top down to -10, so a point in these units differs
  // clearly from one in pixels.
  p.Scale(0, 10, 100, -10);
  p.OnMouseDown = [&](int, int, double x, double y) { gotX = x; gotY = y; };
  f.Show();
  p.UserMouse(Control::MouseAction::Down, vbLeftButton, 0, 25, 5);
  EXPECT_EQ(gotX, 25);
  EXPECT_EQ(gotY, 5);
  const Control::Rect r = p.ScreenRect();
  EXPECT_EQ(rt.CursorX(), r.left + 75);  // 25 units of 300 px / 100
  EXPECT_EQ(rt.CursorY(), r.top + 25);   // 5 units down from the top (10) of 100 px / 20
  EXPECT_TRUE(p.HasFocus());
}

TEST(PictureBoxControl, ArrayMembersGetTheirOwnRaster) {
  Runtime rt;
  Pictures f;
  PictureBox& m0 = f.marker.Create(0);
  m0.SetAutoRedraw(true);
  m0.SetBackColor(vbWhite);
  // Element 1 is given no settings of its own, yet its line reaches the persistent image: Load
  // takes AutoRedraw over from element 0. The raster must not be shared, or the line would also
  // appear in m0.
  PictureBox& m1 = f.marker.Load(1);
  m1.Line(0, 0, 100, 100, vbRed);
  EXPECT_NE(m1.GetImage().Handle(), m0.GetImage().Handle());
  EXPECT_EQ(m0.GetImage().Pixel(1, 1), vbWhite);
  EXPECT_EQ(m1.GetImage().Pixel(1, 1), vbRed);
  f.marker.Unload(1);
  EXPECT_FALSE(f.marker.Exists(1));
}

TEST(PictureBoxControl, DropsCarryADataObject) {
  Runtime rt;
  Pictures f;
  f.Show();
  std::string seen;
  // One drop raises this twice, with state 0 on entering and state 2 while over the box, before
  // OnOLEDragDrop.
  f.pic.OnOLEDragOver = [&](DataObject&, long&, int, int, double, double, int state) { seen += "over" + std::to_string(state) + " "; };
  f.pic.OnOLEDragDrop = [&](DataObject& d, long&, int, int, double x, double) {
    seen += "drop " + d.GetData(0xC001) + " at " + std::to_string(static_cast<int>(x));
  };
  DataObject data;
  data.SetData(0xC001, "SHAFT1");
  // The handlers are already set, so the empty text shows that the drop mode alone decides whether
  // they run.
  f.pic.UserDrop(data, 20, 10);
  EXPECT_EQ(seen, "");  // OLEDropMode none
  f.pic.SetOLEDropMode(1);
  f.pic.UserDrop(data, 20, 10);
  EXPECT_EQ(seen, "over0 over2 drop SHAFT1 at 20");
  EXPECT_TRUE(data.GetFormat(0xC001));
  // No data was stored under format 1, and asking for it throws instead of returning an empty
  // text.
  EXPECT_THROW(data.GetData(1), Error);
}

TEST(RichText, ColouredTextAndFiles) {
  Runtime rt;
  Form f("frmLog");
  RichTextBox txt(f, "txtLogs");
  int changes = 0;
  txt.OnChange = [&] { ++changes; };
  txt.SetText("Calculation started\r\n");
  // The text is 21 characters long with its line end, so the caret goes to 21 and the error text
  // starts there. Character 22, checked below, is its second letter.
  txt.SetSelStart(static_cast<long>(txt.Text().size()));
  // Nothing is selected, so the colour applies to the text inserted next and leaves the first line
  // as it was.
  txt.SetSelColor(vbRed);
  txt.SetSelText("Error: d < 0");
  txt.SetSelStart(0);
  txt.SetSelLength(11);
  txt.SetSelBold(true);
  // The two changes are SetText and SetSelText; moving the selection, colouring and bold don't
  // count as a change of the text.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(txt.CharColor(0), vbWindowText);
  EXPECT_EQ(txt.CharColor(22), vbRed);
  EXPECT_EQ(txt.SelText(), "Calculation");
  const std::string rtf = txt.TextRTF();
  EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos);
  EXPECT_NE(rtf.find("\\b Calculation"), std::string::npos);
  // The process id keeps test runs at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("forms-rtf-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  txt.SaveFile((dir / "log.rtf").string());
  txt.SaveFile((dir / "log.txt").string(), rtfText);
  RichTextBox back(f, "back");
  back.LoadFile((dir / "log.rtf").string());
  EXPECT_EQ(back.Text(), txt.Text());
  EXPECT_EQ(back.CharColor(22), vbRed);
  back.LoadFile((dir / "log.txt").string(), rtfText);
  EXPECT_EQ(back.Text(), txt.Text());
  std::filesystem::remove_all(dir);
}

// Control words with numbers of any length, or a sign without digits, are read without
// failing: the number is held at a bound, a "-" without digits is text, and a code point
// beyond Unicode or a lone surrogate becomes U+FFFD.
TEST(RichText, ReadsOutOfRangeNumbers) {
  Runtime rt;
  Form f("frmLog");
  RichTextBox txt(f, "txtLogs");
  const auto dir = std::filesystem::temp_directory_path() / ("forms-rtf-num-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Row {
    const char* rtf;
    const char* text;
  };
  const Row rows[] = {
      /* 1 */ {"{\\rtf1 \\cf99999999999999999999999 x}", "x"},
      /* 2 */ {"{\\rtf1 \\b- y\\b0 z}", "- yz"},
      /* 3 */ {"{\\rtf1 \\u99999999999999?w}", "\xEF\xBF\xBDw"},
      /* 4 */ {"{\\rtf1 \\red-99999999999999999999 v}", "v"},
      /* 5 */ {"{\\rtf1 \\u-10000?t}", "\xEF\xBF\xBDt"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.rtf);
    const auto file = dir / "bad.rtf";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before LoadFile opens it.
    std::ofstream(file, std::ios::binary) << r.rtf;
    txt.LoadFile(file.string());
    EXPECT_EQ(txt.Text(), r.text);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

// The browser shows a local file's text and keeps the location; a URL shows no text. Each
// navigation is recorded with its flags.
TEST(WebBrowser, ShowsFilesAndRecordsNavigation) {
  Runtime rt;
  Form f("frmWizard");
  WebBrowser wbr(f, "wbrResults");
  int completed = 0;
  wbr.OnNavigateComplete2 = [&] { ++completed; };
  const auto dir = std::filesystem::temp_directory_path() / ("forms-browser-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string page = (dir / "CalcProt.htm").string();
  std::ofstream(page) << "<HTML>Report</HTML>";
  // The recorder may already hold browser events, so the checks count from here instead of from
  // zero.
  const size_t before = win::recorder().events("browser").size();
  wbr.Navigate2(page, navNoReadFromCache);
  EXPECT_EQ(wbr.LocationURL(), page);
  EXPECT_EQ(wbr.DocumentText(), "<HTML>Report</HTML>");
  wbr.Navigate2("https://www.dulmo.com/");
  EXPECT_EQ(wbr.DocumentText(), "");
  // The URL counts as a completed navigation too, although it leaves no document text.
  EXPECT_EQ(completed, 2);
  const std::vector<win::Event> shown = win::recorder().events("browser");
  // An ASSERT, because the next check indexes shown[before] and must not run if the event is
  // absent.
  ASSERT_EQ(shown.size(), before + 2);
  EXPECT_EQ(shown[before].field("flags"), "4");
  EXPECT_STREQ(wbr.TypeName(), "WebBrowser");
  std::filesystem::remove_all(dir);
}
