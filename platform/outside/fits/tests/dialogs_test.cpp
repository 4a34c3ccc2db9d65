// The library's dialogs driven by UI lines as a user works them: a fit chosen by its zones or
// from the usual fits, a zone, an angular tolerance; help by F1 and the Help button; cancel and
// refused input leave the caller's values alone; answers never pass the caller's buffer.
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "library.h"
#include "mfc/uiscript.h"
#include "testsupport/buffer.h"

namespace {

using testsupport::Buffer;

// Each test queues UI lines, calls an exported function that runs its dialog on them, and then
// checks the return code, the buffer and the caller's variables. The lines must be queued before
// the call, since the dialog runs to its end inside it. Help requests reach a plain C callback
// that has no object to write to, so they are collected in this global. The fixture empties both
// the queue and this list before each test.
std::vector<int> gHelpCalls;
void help(int context) { gHelpCalls.push_back(context); }

class Dialogs : public fitstest::Library {
 protected:
  // The callback is registered anew for each test, after the base class has set up and after the
  // old calls are cleared.
  void SetUp() override {
    fitstest::Library::SetUp();
    mfc::uiInput().clear();
    gHelpCalls.clear();
    fn(SetHlpCmdPtr)(help);
  }
  void TearDown() override {
    // Lines a dialog did not read would otherwise be taken by the next one.
    mfc::uiInput().clear();
    fitstest::Library::TearDown();
  }
  // Appends to the queue, so lines still unread from an earlier call come first.
  static void lines(std::initializer_list<const char*> ui) {
    for (const char* l : ui) mfc::uiInput().push(l);
  }
  // A buffer as the callers pass it: the present symbol padded with blanks to 10 characters.
  static Buffer padded(const std::string& present, size_t room = 10) {
    // The buffer starts out blank, so copying the symbol to its front leaves the padding behind
    // it.
    Buffer b(room);
    std::copy(present.begin(), present.end(), b.data());
    return b;
  }
};

TEST_F(Dialogs, FitChosenByItsZonesWithHelpOnF1) {
  // 1005 and 1006 choose the hole and the shaft zone, 9 is Help and 1 is OK. F1 and the button
  // each ask for help once, hence two calls are expected below.
  lines({"select 1005 H7", "select 1006 g6", "key F1", "click 9", "click 1"});
  double size = 25;
  Buffer b = padded("");
  ASSERT_EQ(fn(ShowFitDialog)(&size, b.data(), 0), 0);
  EXPECT_EQ(b.text(), "H7/g6");
  EXPECT_TRUE(b.untouchedAfter());
  EXPECT_EQ(size, 25);
  EXPECT_EQ(gHelpCalls, (std::vector<int>{DUDEZURI_HELP_FIT, DUDEZURI_HELP_FIT}));
}

TEST_F(Dialogs, UsualFitOfTheShaftBasisWithItsDeviations) {
  lines({"set 1002 40", "click 1004", "select 1007 G7/h6", "click 1"});
  // The 9s are no possible result here, so a deviation that was not written would show.
  double size = 25, hu = 9, hl = 9, su = 9, sl = 9;
  Buffer b = padded("H7/g6");
  ASSERT_EQ(fn(ShowFitDialog2)(&size, b.data(), 0, &hu, &hl, &su, &sl), 0);
  EXPECT_EQ(b.text(), "G7/h6");
  EXPECT_EQ(size, 40);
  EXPECT_NEAR(hu, 0.034, 1e-12);   // G7 at 30-50 mm
  EXPECT_NEAR(hl, 0.009, 1e-12);
  EXPECT_NEAR(su, 0, 1e-12);
  EXPECT_NEAR(sl, -0.016, 1e-12);
}

TEST_F(Dialogs, PresentFitIsKeptWhenAccepted) {
  // OK alone must give back the buffer's own fit, which shows that the dialog starts from it.
  lines({"click 1"});
  double size = 25;
  Buffer b = padded("H8/f7");
  ASSERT_EQ(fn(ShowFitDialog)(&size, b.data(), 0), 0);
  EXPECT_EQ(b.text(), "H8/f7");
}

// The longest fit, nine characters and a NUL, fills the callers' buffer; one that would pass a
// shorter buffer is not written.
TEST_F(Dialogs, NineCharacterFitAndAShortBuffer) {
  lines({"select 1005 ZC11", "select 1006 zc11", "click 1"});
  double size = 25;
  Buffer b = padded("");
  ASSERT_EQ(fn(ShowFitDialog)(&size, b.data(), 0), 0);
  EXPECT_EQ(b.text(), "ZC11/zc11");
  // Nine characters take indexes 0 to 8, so the NUL lands in the tenth and last byte.
  EXPECT_EQ(b.bytes[9], '\0');
  EXPECT_TRUE(b.untouchedAfter());

  lines({"select 1005 ZC11", "select 1006 zc11", "click 1"});
  Buffer small = padded("H7", 8);
  // OK was accepted, but nine characters do not fit into 8, so the answer is 2 and not the 1 of a
  // cancelled dialog.
  EXPECT_EQ(fn(ShowFitDialog)(&size, small.data(), 0), 2);
  EXPECT_EQ(small.text(), "H7      ");
  EXPECT_TRUE(small.untouchedAfter());
}

TEST_F(Dialogs, CancelAndRefusedInputChangeNothing) {
  struct Row {
    const char* what;
    // Where OK is refused the dialog stays open, so those rows need a final "click 2" to close it.
    // A script that simply ends counts as cancelled.
    std::vector<const char*> ui;
  } rows[] = {
      {"cancel", {"select 1005 H7", "click 2"}},
      {"escape", {"select 1005 H7", "key Escape"}},
      {"end of input", {"select 1005 H7"}},
      {"no shaft zone", {"select 1005 H7", "click 1", "click 2"}},
      {"size not a number", {"select 1005 H7", "select 1006 g6", "set 1002 abc", "click 1", "click 2"}},
      {"size beyond the tables", {"set 1002 4000", "click 1", "click 2"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    mfc::uiInput().clear();
    for (const char* l : row.ui) mfc::uiInput().push(l);
    double size = 25;
    Buffer b = padded("");
    EXPECT_EQ(fn(ShowFitDialog)(&size, b.data(), 0), 1);
    EXPECT_TRUE(b.blank());
    EXPECT_TRUE(b.untouchedAfter());
    EXPECT_EQ(size, 25);
  }
  // Null pointers are refused before a dialog opens, so no lines are queued for these calls.
  double size = 25;
  EXPECT_EQ(fn(ShowFitDialog)(&size, nullptr, 0), 2);
  EXPECT_EQ(fn(ShowDevDialog)(nullptr, padded("").data(), 0), 2);
}

TEST_F(Dialogs, ZoneOfTheHoleOrShaftSystem) {
  // Control 1003 switches to holes and 1004 to shafts; 1005 then chooses among the zones of that
  // system. The last row chooses a hole with no switch, from an empty symbol.
  struct Row {
    const char* present;
    std::vector<const char*> ui;
    const char* expected;
    double size;
  } rows[] = {
      {"g6", {"set 1002 40", "click 1"}, "g6", 40},               // 1 the present zone, a new size
      {"g6", {"click 1003", "select 1005 H8", "click 1"}, "H8", 25},   // 2 a hole
      {"", {"click 1004", "select 1005 js6", "key F1", "click 1"}, "js6", 25},
      {"", {"select 1005 ZC11", "click 1"}, "ZC11", 25},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE("row " + std::to_string(++n));
    mfc::uiInput().clear();
    for (const char* l : row.ui) mfc::uiInput().push(l);
    double size = 25;
    Buffer b = padded(row.present);
    ASSERT_EQ(fn(ShowDevDialog)(&size, b.data(), 0), 0);
    EXPECT_EQ(b.text(), row.expected);
    EXPECT_EQ(size, row.size);
    EXPECT_TRUE(b.untouchedAfter());
  }
  // The calls add up over all rows, as only SetUp clears them; just the js6 row presses F1.
  EXPECT_EQ(gHelpCalls, std::vector<int>{DUDEZURI_HELP_ZONE});
  // A zone the new size does not have is no longer chosen: t6 exists above 24 mm only.
  lines({"set 1002 20", "click 1", "click 2"});
  double size = 25;
  Buffer b = padded("t6");
  // The refused OK leaves the dialog to the second click, and the symbol keeps its blanks up to 10
  // characters.
  EXPECT_EQ(fn(ShowDevDialog)(&size, b.data(), 0), 1);
  EXPECT_EQ(b.text(), "t6        ");
}

TEST_F(Dialogs, AngularToleranceByGradeAndUnit) {
  const double kPi = 3.14159265358979323846;
  // Expected values are rounded to the decimals in force, which is why 1e-12 is close enough. AT6
  // gives 0.00573 degrees, so 0.0057; class m gives 0.5 degrees or 0.008727 radians, so 0.0087;
  // class c gives 1 degree or 1.111 grads, so 1.11 with 2 decimals.
  struct Row {
    const char* what;
    std::vector<const char*> ui;
    int unit;
    double upper, lower;
    int limits, decimals;
  } rows[] = {
      {"AT6 at 50 mm, degrees", {"select 1003 AT6", "click 1"}, 0, 0.0057, -0.0057, 0, 4},
      {"general class m, radians", {"select 1004 Radians", "select 1003 m", "click 1"}, 3, 0.0087, -0.0087, 0, 4},
      {"class c, grads, 2 decimals, limits",
       {"set 1008 2", "select 1004 Grads", "select 1003 c", "check 1007 1", "click 1"}, 2, 1.11, -1.11, 1, 2},
      {"typed values", {"set 1005 0.5", "set 1006 -0.25", "key F1", "click 1"}, 0, 0.5, -0.25, 0, 4},
      {"units converted", {"set 1005 0.5", "set 1006 0", "select 1004 Radians", "click 1"}, 3, 0.0087, 0, 0, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    mfc::uiInput().clear();
    for (const char* l : row.ui) mfc::uiInput().push(l);
    // Reset for every row, because the dialog takes these as its starting values and overwrites
    // them on OK.
    int unit = 0, limits = 0, decimals = 4;
    double upper = 0, lower = 0;
    ASSERT_EQ(fn(ShowAngleDevDialog)(30.0, 50.0, &unit, &upper, &lower, &limits, &decimals), 0);
    EXPECT_EQ(unit, row.unit);
    EXPECT_NEAR(upper, row.upper, 1e-12);
    EXPECT_NEAR(lower, row.lower, 1e-12);
    EXPECT_EQ(limits, row.limits);
    EXPECT_EQ(decimals, row.decimals);
  }
  (void)kPi;
  EXPECT_EQ(gHelpCalls, std::vector<int>{DUDEZURI_HELP_ANGLE});
  // Cancelled, and refused decimals: the values stay.
  for (const char* refused : {"click 2", "set 1008 12"}) {
    mfc::uiInput().clear();
    lines({refused, "click 1", "click 2"});
    // Start values other than zero, so that a reset would be noticed as well as a changed value.
    int unit = 1, limits = 1, decimals = 3;
    double upper = 0.1, lower = -0.2;
    EXPECT_EQ(fn(ShowAngleDevDialog)(30.0, 50.0, &unit, &upper, &lower, &limits, &decimals), 1) << refused;
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(upper, 0.1);
    EXPECT_EQ(lower, -0.2);
    EXPECT_EQ(limits, 1);
    EXPECT_EQ(decimals, 3);
  }
}

}  // namespace
