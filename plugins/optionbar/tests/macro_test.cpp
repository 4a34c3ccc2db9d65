// The action text language as a table over a toolbar of a button, a send combo box and two set
// combo boxes: Enter, cancel, the stop at ^E, doubled characters, the acting item's value and
// position, references to set combo boxes, and what stays literal.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "macro.h"

namespace {

std::vector<OptbarItem> toolbar() {
  OptbarItem button;
  button.text = "_close;";
  OptbarItem length;
  length.kind = OptbarItem::kSendCombo;
  length.text = "LENGTH";
  length.value = "12.5";
  length.indexText = "3";
  OptbarItem angle;
  angle.kind = OptbarItem::kSetCombo;
  angle.text = "Angle";
  angle.value = "30";
  angle.indexText = "2";
  OptbarItem scale;
  scale.kind = OptbarItem::kSetCombo;
  scale.text = "SCALE";
  scale.value = "1:5";
  scale.indexText = "0";
  return {button, length, angle, scale};
}

TEST(OptbarMacroTest, ExpandsActionTexts) {
  const std::vector<OptbarItem> items = toolbar();
  struct Case {
    const char* action;
    int item;
    const char* sent;
    int result;
  };
  const Case cases[] = {
      /*  0 */ {";;", -1, "\n\n", 1},
      /*  1 */ {";", -1, "\n", 1},
      /*  2 */ {"^C^C_line;", -1, "\x03\x03_line\n", 1},
      /*  3 */ {"_u;^E_c;", -1, "_u\n", 2},
      /*  4 */ {"^E", -1, "", 2},
      /*  5 */ {"##", 1, "#", 1},
      /*  6 */ {"~~", 1, "~", 1},
      /*  7 */ {"a~b#c", -1, "abc", 1},                 // a button: nothing to insert
      /*  8 */ {"@~<45;#", 1, "@12.5<45\n3", 1},         // a send combo: its value and position
      /*  9 */ {"$(#ANGLE)", -1, "2", 1},
      /* 10 */ {"$(~angle)", -1, "30", 1},
      /* 11 */ {"$( ANGLE )", -1, "30", 1},
      /* 12 */ {"$(NOSUCH);", -1, "$(NOSUCH)\n", 1},
      /* 13 */ {"$(LENGTH)", 1, "$(LENGTH)", 1},        // a send combo cannot be named
      /* 14 */ {"x$(ANGLE", -1, "x$(ANGLE", 1},         // not closed
      /* 15 */ {"$()", -1, "$()", 1},
      /* 16 */ {"$(A)", -1, "$(A)", 1},                 // fewer than five characters
      /* 17 */ {"$$", -1, "$", 1},
      /* 18 */ {"$$(SCALE)", -1, "$1:5", 1},
      /* 19 */ {"^x^", -1, "x", 1},
      /* 20 */ {"^^C", -1, "\x03", 1},
      /* 21 */ {"_zoom;_s;$(SCALE);$(#SCALE)", -1, "_zoom\n_s\n1:5\n0", 1},
      /* 22 */ {"Länge~;", 1, "Länge12.5\n", 1},
  };
  for (size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE("row " + std::to_string(n) + ": " + c.action);
    const OptbarExpansion expanded = tqExpandOptionMacro(items, c.action, c.item);
    EXPECT_EQ(c.sent, expanded.text);
    EXPECT_EQ(c.result, expanded.result);
  }
}

TEST(OptbarMacroTest, LongActionsExpandWhole) {
  const std::vector<OptbarItem> items = toolbar();
  std::string action, expected;
  for (int n = 0; n < 1000; ++n) {
    action += "$(ANGLE);_x";
    expected += "30\n_x";
  }
  ASSERT_EQ(11000u, action.size());
  const OptbarExpansion expanded = tqExpandOptionMacro(items, action, -1);
  EXPECT_EQ(expected, expanded.text);
  EXPECT_EQ(OptbarExpansion::kWhole, expanded.result);
}

}  // namespace
