// Event semantics: which assignment raises which events in which order, the form's life cycle
// (implicit load, QueryUnload/Unload, nested Resize), control arrays and typed errors.
#include <gtest/gtest.h>

#include <functional>

#include "forms/comctl.h"
#include "forms/dialogs.h"
#include "forms/error.h"
#include "forms/grid.h"
#include "forms/keys.h"
#include "forms/picturebox.h"
#include "forms/richtext.h"
#include "sample_form.h"
#include "win/clock.h"

namespace {

using namespace forms;
using formstest::EventLog;
using formstest::SampleForm;

// Pins down which events a form and its controls raise when code, keys or late-bound names change
// them. The tests act on a form whose handlers write to an EventLog, then compare log.take(),
// which hands over the collected names and empties the log, with one expected string. An empty
// string is therefore a real expectation: the action must stay silent. Many tests run a table of
// rows, and where rows share one form the state carries over from row to row, so their order
// matters. Refused values are checked by error number and by exception type.
class Events : public ::testing::Test {
 protected:
  // A fixed start tick keeps the clock the same for each test; TearDown undoes it so that later
  // tests are not affected.
  void SetUp() override { win::setTickCount(1000); }
  void TearDown() override { win::resetClock(); }
  // Declaration order matters: the log and the runtime are built before the form and destroyed
  // after it, and the form is constructed with the log.
  EventLog log;
  Runtime rt;
  SampleForm f{log};
};

TEST_F(Events, AssignmentsFromCodeRaiseEvents) {
  f.Show();
  // Throws away the events of Show, so that the first row sees only its own.
  log.take();
  struct Row {
    const char* what;
    std::function<void(SampleForm&)> action;
    const char* events;
  };
  // Rows build on each other. An "again" row repeats the value just set: a text box raises Change
  // even so, while list index, check value, scroll value and width stay silent. Row 10 also shows
  // that M16 and m16 count as the same item. Row 16 switches Option2 off without an event of its
  // own.
  const Row rows[] = {
      /* 1 */ {"Text1.Text = 12", [](SampleForm& f) { f.Text1.SetText("12"); }, "Text1.Change"},
      /* 2 */ {"Text1.Text = 12 again", [](SampleForm& f) { f.Text1.SetText("12"); }, "Text1.Change"},
      /* 3 */ {"Text1.SelText = 3", [](SampleForm& f) { f.Text1.SetSelText("3"); }, "Text1.Change"},
      /* 4 */ {"Combo1.Text = M12", [](SampleForm& f) { f.Combo1.SetText("M12"); }, "Combo1.Change"},
      /* 5 */ {"Combo1.ListIndex = 2", [](SampleForm& f) { f.Combo1.SetListIndex(2); }, "Combo1.Click"},
      /* 6 */ {"Combo1.ListIndex = 2 again", [](SampleForm& f) { f.Combo1.SetListIndex(2); }, ""},
      /* 7 */ {"Combo1.ListIndex = -1", [](SampleForm& f) { f.Combo1.SetListIndex(-1); }, "Combo1.Click"},
      /* 8 */ {"Combo2.ListIndex = 0", [](SampleForm& f) { f.Combo2.SetListIndex(0); }, "Combo2.Click"},
      /* 9 */ {"Combo2.Text = m16", [](SampleForm& f) { f.Combo2.SetText("m16"); }, "Combo2.Click"},
      /* 10 */ {"Combo2.Text = M16 again", [](SampleForm& f) { f.Combo2.SetText("M16"); }, ""},
      /* 11 */ {"Check1.Value = 1", [](SampleForm& f) { f.Check1.SetValue(1); }, "Check1.Click"},
      /* 12 */ {"Check1.Value = 1 again", [](SampleForm& f) { f.Check1.SetValue(1); }, ""},
      /* 13 */ {"Check1.Value = 2", [](SampleForm& f) { f.Check1.SetValue(2); }, "Check1.Click"},
      /* 14 */ {"Check1.Value = 0", [](SampleForm& f) { f.Check1.SetValue(0); }, "Check1.Click"},
      /* 15 */ {"Option2.Value = True", [](SampleForm& f) { f.Option2.SetValue(true); }, "Option2.Click"},
      /* 16 */ {"Option1.Value = True", [](SampleForm& f) { f.Option1.SetValue(true); }, "Option1.Click"},
      /* 17 */ {"Option1.Value = True again", [](SampleForm& f) { f.Option1.SetValue(true); }, ""},
      /* 18 */ {"Option1.Value = False", [](SampleForm& f) { f.Option1.SetValue(false); }, ""},
      /* 19 */ {"HScroll1.Value = 40", [](SampleForm& f) { f.HScroll1.SetValue(40); }, "HScroll1.Change"},
      /* 20 */ {"HScroll1.Value = 40 again", [](SampleForm& f) { f.HScroll1.SetValue(40); }, ""},
      /* 21 */ {"HScroll1.Max = 30 moves the value", [](SampleForm& f) { f.HScroll1.SetMax(30); }, "HScroll1.Change"},
      /* 22 */ {"cmdOK.Value = True", [](SampleForm& f) { f.cmdOK.SetValue(true); }, "cmdOK.Click"},
      /* 23 */ {"Form.Width = 6000", [](SampleForm& f) { f.SetWidth(6000); }, "Form.Resize"},
      /* 24 */ {"Form.Width = 6000 again", [](SampleForm& f) { f.SetWidth(6000); }, ""},
      /* 25 */ {"Form.Move to another place", [](SampleForm& f) { f.Move(300, 300); }, ""},
      /* 26 */ {"Form.WindowState = 2", [](SampleForm& f) { f.SetWindowState(vbMaximized); }, "Form.Resize"},
      /* 27 */ {"Form.WindowState = 0", [](SampleForm& f) { f.SetWindowState(vbNormal); }, "Form.Resize"},
      /* 28 */ {"Label caption", [](SampleForm& f) { f.lblHint.SetCaption("x"); }, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.action(f);
    EXPECT_EQ(log.take(), r.events);
  }
  // The state after the table.
  EXPECT_EQ(f.Text1.Text(), "312");
  // Row 7 set ListIndex to -1, which also empties the text of the editable combo.
  EXPECT_EQ(f.Combo1.Text(), "");
  EXPECT_EQ(f.Combo2.ListIndex(), 2);
  EXPECT_FALSE(f.Option1.Value());
  // Neither option is on: row 16 turned this one off through its neighbour, and row 18 then
  // cleared Option1 without picking another.
  EXPECT_FALSE(f.Option2.Value());
  // Lowering Max to 30 pulled the value down from 40.
  EXPECT_EQ(f.HScroll1.Value(), 30);
}

TEST_F(Events, ValuesAreCheckedAndListsKeepTheirSelection) {
  // An editable combo's list index follows an item of the same text.
  f.Combo1.SetText("m12");
  EXPECT_EQ(f.Combo1.ListIndex(), 1);
  f.Combo1.SetText("M13");
  EXPECT_EQ(f.Combo1.ListIndex(), -1);
  // Items added before the selection keep the same item selected.
  f.Combo2.SetListIndex(1);
  // Inserting at 0 shifts M12 from index 1 to 2; the selection follows the item, not the number.
  f.Combo2.AddItem("M8", 0);
  EXPECT_EQ(f.Combo2.ListIndex(), 2);
  EXPECT_EQ(f.Combo2.Text(), "M12");
  EXPECT_EQ(f.Combo2.NewIndex(), 0);
  // Removes the selected item itself, so nothing stays selected and the text goes empty.
  f.Combo2.RemoveItem(2);
  EXPECT_EQ(f.Combo2.ListIndex(), -1);
  EXPECT_EQ(f.Combo2.Text(), "");
  // Reading past the end gives an empty string, whereas List(-1) in the table below is an error.
  EXPECT_EQ(f.Combo2.List(99), "");
  // Covers all the steps so far: adding and removing items raised nothing, not even when the
  // selected item went away.
  EXPECT_EQ(log.take(), "Combo1.Change Combo1.Change Combo2.Click");
  struct Row {
    const char* what;
    std::function<void()> action;
    int error;
  };
  // Combo1 holds three items, so index 3 is the first one out of range. Row 6 fails because M99 is
  // not in the list; a drop-down list does accept the text of an existing item.
  const Row rows[] = {
      /* 1 */ {"ListIndex beyond the list", [&] { f.Combo1.SetListIndex(3); }, kInvalidPropertyValue},
      /* 2 */ {"ListIndex -2", [&] { f.Combo1.SetListIndex(-2); }, kInvalidPropertyValue},
      /* 3 */ {"List(-1)", [&] { f.Combo1.List(-1); }, kInvalidPropertyArrayIndex},
      /* 4 */ {"ItemData(3)", [&] { f.Combo1.ItemData(3); }, kInvalidPropertyArrayIndex},
      /* 5 */ {"RemoveItem(3)", [&] { f.Combo1.RemoveItem(3); }, kInvalidProcedureCall},
      /* 6 */ {"Text of a drop-down list", [&] { f.Combo2.SetText("M99"); }, kPropertyReadOnly},
      /* 7 */ {"Check value 3", [&] { f.Check1.SetValue(3); }, kInvalidPropertyValue},
      /* 8 */ {"Scroll value beyond Max", [&] { f.HScroll1.SetValue(101); }, kInvalidPropertyValue},
      /* 9 */ {"Scroll Min beyond 16 bits", [&] { f.HScroll1.SetMin(-40000); }, kInvalidPropertyValue},
      /* 10 */ {"Timer interval", [&] { f.tmrPoll.SetInterval(70000); }, kInvalidPropertyValue},
      /* 11 */ {"Negative width", [&] { f.Text1.SetWidth(-1); }, kInvalidPropertyValue},
      /* 12 */ {"SelStart -1", [&] { f.Text1.SetSelStart(-1); }, kInvalidPropertyValue},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    try {
      r.action();
      // Reached only when the setter accepted the bad value.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), r.error);
    }
  }
  // A refused value must leave no trace in the log, so a setter has to check before it raises its
  // event.
  EXPECT_EQ(log.take(), "");
  // The read-only refusal belongs to the InvalidValueError family too, and its text names the
  // property.
  try {
    f.Combo2.SetText("M99");
  } catch (const InvalidValueError& e) {
    EXPECT_EQ(e.Description(), "'Text' property is read-only");
  }
}

TEST_F(Events, ImplicitLoadShowAndUnload) {
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_TRUE(rt.Forms().empty());
  // Setting a control's property from code does not load the form; reading the form's handle does.
  f.Text1.SetText("a");
  EXPECT_EQ(log.take(), "Text1.Change");
  EXPECT_FALSE(f.IsLoaded());
  // Loading alone stops after Form.Load; Resize, Activate and the first GotFocus wait for Show.
  const long h = f.hWnd();
  EXPECT_NE(h, 0);
  EXPECT_EQ(log.take(), "Form.Initialize Form.Load");
  EXPECT_EQ(rt.Forms().size(), 1u);
  EXPECT_EQ(rt.FormOfHandle(h), &f);
  f.Show();
  EXPECT_EQ(log.take(), "Form.Resize Form.Activate Text1.GotFocus");
  EXPECT_EQ(rt.ActiveForm(), &f);
  EXPECT_EQ(f.ActiveControl(), &f.Text1);
  // The close box asks with mode 0; a cancel keeps the form.
  f.cancelQueryUnload = 1;
  EXPECT_FALSE(f.UserClose());
  EXPECT_EQ(log.take(), "Form.QueryUnload(0)");
  EXPECT_TRUE(f.IsLoaded());
  f.cancelQueryUnload = 0;
  // Unload from code asks with mode 1, and Form.Unload follows because nobody cancelled; after the
  // cancelled close above it did not run.
  EXPECT_TRUE(f.Unload());
  EXPECT_EQ(log.take(), "Form.QueryUnload(1) Form.Unload");
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_TRUE(rt.Forms().empty());
  EXPECT_EQ(rt.ActiveForm(), nullptr);
  // Loaded again on the next use: Load runs again, Initialize does not.
  EXPECT_EQ(f.Caption(), "frmSample");
  EXPECT_EQ(log.take(), "Form.Load");
  f.Show();
  EXPECT_EQ(log.take(), "Form.Resize Form.Activate Text1.GotFocus");
}

TEST_F(Events, ResizeRunsNestedInsideTheCaller) {
  // The form enlarges itself to a minimum size in its Resize; each change raises Resize anew
  // inside the outer handler, which then goes on.
  std::vector<std::string> trace;
  // Takes the place of any Resize handler the form had; the trace notes height first, then width.
  f.OnResize = [&] {
    trace.push_back("enter " + std::to_string(static_cast<int>(f.Height())) + "x" +
                    std::to_string(static_cast<int>(f.Width())));
    // Sizes may only be changed in the normal state here; on a minimized form an assignment raises
    // error 384, as the end of this test shows.
    if (f.WindowState() == vbNormal) {
      if (f.Height() < 8625) f.SetHeight(8625);
      if (f.Width() < 12000) f.SetWidth(12000);
    }
    trace.push_back("leave " + std::to_string(static_cast<int>(f.Height())) + "x" +
                    std::to_string(static_cast<int>(f.Width())));
  };
  // The arguments are left, top, width and height, so the trace starts with 6000x9000. Both sizes
  // change in one go and raise a single Resize.
  f.Move(0, 0, 9000, 6000);
  // The height goes from 6000 to 8625 in the outer call, which nests a second one; that one widens
  // 9000 to 12000 and nests a third, which finds nothing to do. On the way out both callers see
  // the final size, so the outer width test no longer fires.
  const std::vector<std::string> expected = {
      "enter 6000x9000",
      "enter 8625x9000",
      "enter 8625x12000", "leave 8625x12000",
      "leave 8625x12000",
      "leave 8625x12000",
  };
  EXPECT_EQ(trace, expected);
  // Sizes are 32-bit: a wide screen position does not overflow.
  f.Move(40000, 0, 60000, 9000);
  EXPECT_EQ(f.Left(), 40000);
  EXPECT_EQ(f.Width(), 60000);
  // The client area excludes the sizable border, the caption and the menu bar.
  EXPECT_EQ(f.ScaleWidth(), 60000 - 120);
  EXPECT_EQ(f.ScaleHeight(), 9000 - 405 - 300);
  f.SetWindowState(vbMinimized);
  EXPECT_EQ(f.ScaleHeight(), 0);
  try {
    f.SetWidth(100);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), 384);
  }
}

// A form with two control arrays, used to try out members added at run time. Those created in this
// constructor count as design-time members, which Unload refuses to remove; members added later
// through Load copy DCombo(0), including its container fra(1). The handler given to OnEach also
// reaches members loaded afterwards. The EventLog is held by reference and must outlive the form.
class ArrayForm : public Form {
 public:
  explicit ArrayForm(EventLog& log) : Form("frmArray") {
    fra.Create(1);
    fra.Create(2);
    ComboBox& c0 = DCombo.Create(0, &fra(1));
    c0.SetTag("template");
    c0.AddItem("1.5");
    c0.Move(100, 200, 975, 315);
    DCombo.Create(1, &fra(2));
    DCombo.OnEach([&log](ComboBox& c) {
      // The index is copied into the handler, so a click reports its own member long after this
      // call has returned.
      const int i = c.Index();
      c.OnClick = [&log, i] { log.add("DCombo(" + std::to_string(i) + ").Click"); };
    });
  }
  ControlArray<Frame> fra{*this, "fra"};
  ControlArray<ComboBox> DCombo{*this, "DCombo"};
};

TEST(ControlArrays, MembersCreatedAtRunTime) {
  EventLog log;
  Runtime rt;
  ArrayForm f(log);
  f.Show();
  // Indexes need not be contiguous: with members 0, 1 and 70 the array has a Count of 3 but a
  // UBound of 70.
  ComboBox& c70 = f.DCombo.Load(70);
  // A copy of the template: properties and list, hidden, in the template's container.
  EXPECT_EQ(c70.Index(), 70);
  EXPECT_EQ(c70.Tag(), "template");
  EXPECT_EQ(c70.ListCount(), 1);
  EXPECT_EQ(c70.Left(), 100);
  EXPECT_FALSE(c70.Visible());
  EXPECT_EQ(c70.Container(), &f.fra(1));
  EXPECT_NE(c70.hWnd(), f.DCombo(0).hWnd());
  // Handlers installed for every member know their index.
  c70.SetListIndex(0);
  // DCombo(1) was created separately and shares no list with the template, so it needs an item
  // before index 0 can be selected.
  f.DCombo(1).AddItem("x");
  f.DCombo(1).SetListIndex(0);
  EXPECT_EQ(log.take(), "DCombo(70).Click DCombo(1).Click");
  c70.SetContainer(&f.fra(2));
  EXPECT_EQ(c70.Container(), &f.fra(2));
  // The lookup ignores case and needs the index, because the name alone stands for the whole
  // array.
  EXPECT_EQ(&f.FindControl("dcombo", 70), &c70);
  EXPECT_EQ(f.DCombo.Count(), 3);
  EXPECT_EQ(f.DCombo.UBound(), 70);
  struct Row {
    const char* what;
    std::function<void()> action;
    int error;
  };
  // Rows 5 and 6 differ: an unknown name is "not found", while a known array named without an
  // index gives 344. Row 8 guards against a container that would hold itself.
  const Row rows[] = {
      /* 1 */ {"Load an existing member", [&] { f.DCombo.Load(70); }, kObjectAlreadyLoaded},
      /* 2 */ {"a missing member", [&] { f.DCombo(69); }, kControlArrayElementMissing},
      /* 3 */ {"Unload a design-time member", [&] { f.DCombo.Unload(0); }, kCantUnloadDesignTimeControl},
      /* 4 */ {"Unload a missing member", [&] { f.DCombo.Unload(5); }, kControlArrayElementMissing},
      /* 5 */ {"a missing control", [&] { f.FindControl("DCombo2"); }, kControlNotFound},
      /* 6 */ {"an array without index", [&] { f.FindControl("DCombo"); }, 344},
      /* 7 */ {"a missing property", [&] { f.DCombo(0).GetProperty("Caption"); }, kObjectDoesntSupport},
      /* 8 */ {"a frame into itself", [&] { f.fra(1).SetContainer(&f.fra(1)); }, kInvalidPropertyValue},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    try {
      r.action();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), r.error);
    }
  }
  // Missing things raise the typed families.
  EXPECT_THROW(f.FindControl("Nope"), MissingControlError);
  EXPECT_THROW(f.DCombo(69), MissingControlError);
  EXPECT_THROW(f.DCombo(0).GetProperty("Caption"), MissingPropertyError);
  try {
    f.FindControl("Nope");
  } catch (const Error& e) {
    EXPECT_EQ(e.Description(), "Control 'Nope' not found");
  }
  // Unloading the form drops the members made at run time.
  const size_t before = f.Controls().size();
  f.Unload();
  EXPECT_FALSE(f.DCombo.Exists(70));
  EXPECT_EQ(f.Controls().size(), before - 1);
  // Index 70 is free again after the form's unload, so it can be loaded a second time and then
  // removed by hand.
  f.DCombo.Load(70);
  f.DCombo.Unload(70);
  EXPECT_FALSE(f.DCombo.Exists(70));
}

TEST(LateBound, PropertiesByNameAndMissingOnes) {
  EventLog log;
  Runtime rt;
  SampleForm f(log);
  // Names match without regard to case and values travel as text. The assignment runs the normal
  // setter, so Text1.Change is raised as it would be from code.
  f.Text1.SetProperty("text", "42");
  EXPECT_EQ(f.Text1.GetProperty("TEXT"), "42");
  f.Check1.SetProperty("Value", "1");
  EXPECT_EQ(log.take(), "Text1.Change Check1.Click");
  EXPECT_EQ(f.Option1.GetProperty("Value"), "False");
  f.Combo1.SetProperty("ListIndex", "2");
  EXPECT_EQ(f.Combo1.GetProperty("Text"), "M16");
  EXPECT_EQ(f.Text1.GetProperty("Left"), "100");
  // Kinds without a property pass it over with error 438: a Line has no Left and no font, a
  // label no window handle, a timer no size.
  Line line(f, "Line1");
  struct Row {
    const char* what;
    std::function<void()> action;
  };
  // These accessors compile for every kind used here; whether a kind really has the property is
  // decided at run time, by the exception.
  const Row rows[] = {
      /* 1 */ {"Line.Left", [&] { (void)line.Left(); }},
      /* 2 */ {"Line.Move", [&] { line.Move(1, 2); }},
      /* 3 */ {"Line.Font", [&] { (void)line.GetFont(); }},
      /* 4 */ {"Label.hWnd", [&] { (void)f.lblHint.hWnd(); }},
      /* 5 */ {"Timer.Width", [&] { (void)f.tmrPoll.Width(); }},
      /* 6 */ {"Timer.TabIndex", [&] { (void)f.tmrPoll.TabIndex(); }},
      /* 7 */ {"Menu.Top", [&] { (void)f.mnuEdit.Top(); }},
      /* 8 */ {"Text1.Caption by name", [&] { f.Text1.SetProperty("Caption", "x"); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_THROW(r.action(), MissingPropertyError);
  }
  EXPECT_EQ(line.GetProperty("X2"), "1000");
  EXPECT_EQ(std::string(line.TypeName()), "Line");
}

// Every property a kind declares is reachable by name and agrees with the typed accessor.
TEST(LateBound, DeclaredPropertiesAreReachableByName) {
  EventLog log;
  Runtime rt;
  SampleForm f(log);
  Label lbl(f, "Label1");
  TextBox txt(f, "Text2");
  ListBox lst(f, "List1");
  Image img(f, "Image1");
  Slider sld(f, "Slider1");
  Toolbar bar(f, "Toolbar1");
  struct Row {
    Control* control;
    const char* name;
    const char* value;
    std::function<std::string()> typed;
  };
  // Each value is written by name, then read back both by name and through the typed accessor, so
  // a table row wired to the wrong member shows up.
  const Row rows[] = {
      /* 1 */ {&lbl, "Alignment", "2", [&] { return std::to_string(lbl.Alignment()); }},
      /* 2 */ {&lbl, "BackStyle", "0", [&] { return std::to_string(lbl.BackStyle()); }},
      /* 3 */ {&txt, "Alignment", "1", [&] { return std::to_string(txt.Alignment()); }},
      /* 4 */ {&txt, "PasswordChar", "*", [&] { return txt.PasswordChar(); }},
      /* 5 */ {&txt, "MultiLine", "True", [&] { return BoolText(txt.MultiLine()); }},
      /* 6 */ {&f.Option1, "Style", "1", [&] { return std::to_string(f.Option1.Style()); }},
      /* 7 */ {&f.Option1, "Alignment", "1", [&] { return std::to_string(f.Option1.Alignment()); }},
      /* 8 */ {&f.cmdOK, "Style", "1", [&] { return std::to_string(f.cmdOK.Style()); }},
      /* 9 */ {&f.Combo1, "Style", "1", [&] { return std::to_string(f.Combo1.Style()); }},
      /* 10 */ {&lst, "MultiSelect", "2", [&] { return std::to_string(lst.MultiSelect()); }},
      /* 11 */ {&img, "BorderStyle", "1", [&] { return std::to_string(img.BorderStyle()); }},
      /* 12 */ {&sld, "TickFrequency", "5", [&] { return std::to_string(sld.TickFrequency()); }},
      /* 13 */ {&bar, "Style", "1", [&] { return std::to_string(bar.Style()); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.control->Name()) + "." + r.name);
    r.control->SetProperty(r.name, r.value);
    EXPECT_EQ(r.control->GetProperty(r.name), r.value);
    EXPECT_EQ(r.typed(), r.value);
  }
  // The setter's rule holds by name as in code: Alignment of a label is 0..2.
  EXPECT_THROW(lbl.SetProperty("Alignment", "3"), InvalidValueError);
  EXPECT_THROW(lbl.SetAlignment(-1), InvalidValueError);
  EXPECT_EQ(lbl.Alignment(), 2);
  // Read-only ones refuse a value.
  EXPECT_THROW(lst.SetProperty("ListCount", "3"), MissingPropertyError);
}

// Writing back what a property reads leaves it as it was, for every row of every kind.
TEST(LateBound, EveryPropertyReadsBackWhatItWrites) {
  EventLog log;
  Runtime rt;
  SampleForm f(log);
  Label lbl(f, "Label1");
  Line line(f, "Line1");
  ListBox lst(f, "List1");
  Image img(f, "Image1");
  Slider sld(f, "Slider1");
  PictureBox pic(f, "Picture1");
  Grid grid(f, "Grid1");
  Toolbar bar(f, "Toolbar1");
  TabStrip tabs(f, "Tabs1");
  ListView view(f, "View1");
  TreeView tree(f, "Tree1");
  RichTextBox rich(f, "Rich1");
  ImageList images(f, "Images1");
  CommonDialog dlg(f, "Dialog1");
  // Gives the text properties real content, so that the round trip is more than empty to empty.
  f.Text1.SetText("12.5");
  rich.SetText("rich");
  f.Combo2.SetListIndex(0);  // a drop-down list takes only the text of an item
  int rowsChecked = 0;
  for (Control* c : f.Controls()) {
    // Walks from the kind's own table up through its parents, so inherited properties are covered
    // as well.
    for (const PropertyTable* t = &c->Properties(); t; t = t->parent)
      for (const PropertyRow& r : t->rows) {
        // Skips rows that can't be both read and written, and rows needing something this control
        // does not have.
        if (!r.get || !r.set || !c->Has(r.needs)) continue;
        SCOPED_TRACE(c->Name() + "." + r.name);
        std::string before;
        try {
          before = c->GetProperty(r.name);
        } catch (const MissingPropertyError&) {
          continue;  // a property the kind lacks (Left of a line, Index outside an array)
        }
        try {
          c->SetProperty(r.name, before);
        } catch (const InvalidValueError& e) {
          // Read-only is the one refusal tolerated; any other error number fails the test.
          EXPECT_EQ(e.Number(), kPropertyReadOnly);  // read-only in this state (a list's SelText)
          continue;
        }
        EXPECT_EQ(c->GetProperty(r.name), before);
        ++rowsChecked;
      }
  }
  // A floor on the round trips completed: without it, a loop that skipped everything would still
  // pass.
  EXPECT_GT(rowsChecked, 300);
}

// Arrow, page, Home and End keys move a scroll bar's and a slider's value by their steps; a
// scroll bar whose Max lies below Min moves the other way, a slider does not.
TEST(RangeControls, KeysMoveTheValue) {
  EventLog log;
  Runtime rt;
  SampleForm f(log);
  Slider sld(f, "Slider1");
  struct Row {
    const char* what;
    std::function<void()> setup;
    Control* control;
    int key;
    std::function<long()> value;
    long expect;
  };
  // Returns a setup step for later, so the numbers are captured by value; the parameters are gone
  // by the time a row runs it.
  auto scroll = [&](int min, int max, int value) {
    return [&f, min, max, value] {
      f.HScroll1.SetMin(min);
      f.HScroll1.SetMax(max);
      // Set after both ends, since a value outside the current range is refused.
      f.HScroll1.SetValue(value);
      f.HScroll1.SetLargeChange(10);
    };
  };
  auto slide = [&](long min, long max, long value) {
    return [&sld, min, max, value] {
      sld.SetMin(min);
      sld.SetMax(max);
      sld.SetValue(value);
    };
  };
  auto hv = [&] { return static_cast<long>(f.HScroll1.Value()); };
  auto sv = [&] { return sld.Value(); };
  // Reversed bars flip the sign of the step: with Min 100 and Max 0, Right takes 50 to 49 and Page
  // Down takes it to 40. The slider with the same kind of reversed ends still goes from 5 up to 6.
  // Row 7 would pass the end and stops at 10.
  const Row rows[] = {
      /* 1 */ {"scroll right", scroll(0, 100, 50), &f.HScroll1, vbKeyRight, hv, 51},
      /* 2 */ {"scroll page up", scroll(0, 100, 50), &f.HScroll1, vbKeyPageUp, hv, 40},
      /* 3 */ {"scroll end", scroll(0, 100, 50), &f.HScroll1, vbKeyEnd, hv, 100},
      /* 4 */ {"reversed scroll right", scroll(100, 0, 50), &f.HScroll1, vbKeyRight, hv, 49},
      /* 5 */ {"reversed scroll page down", scroll(100, 0, 50), &f.HScroll1, vbKeyPageDown, hv, 40},
      /* 6 */ {"slider right", slide(0, 10, 5), &sld, vbKeyRight, sv, 6},
      /* 7 */ {"slider page down, clamped", slide(0, 10, 7), &sld, vbKeyPageDown, sv, 10},
      /* 8 */ {"slider home", slide(0, 10, 7), &sld, vbKeyHome, sv, 0},
      /* 9 */ {"reversed slider right", slide(10, 0, 5), &sld, vbKeyRight, sv, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Puts range and value back for each row, so these rows do not depend on one another.
    r.setup();
    // Calls the control's own key handling directly, without focus or SendKeys; 0 means no Shift,
    // Ctrl or Alt.
    r.control->DefaultKeyDown(r.key, 0);
    EXPECT_EQ(r.value(), r.expect);
  }
}

}  // namespace
