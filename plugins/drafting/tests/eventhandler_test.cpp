// The command-layer state machine of the drafting event handler, driven by the command starts
// and ends the host reports: the defined layer and the prepared variables while the expected
// command runs, the user's layer, linetype, colour and values after it; what drops the state
// and what keeps it; one record per drawing; and the variable swap, which undoes itself.
#include <memory>
#include <string>
#include <vector>

#include "draftfixture.h"
#include "eventhandler.h"

namespace {

using drafttest::DraftTest;
using drafttest::RecordingLayers;

// Host events: "+NAME" a command starts, "-NAME" it ends (or is cancelled or fails: the
// library's editor reactor reports all three alike).
void play(CTQMechEventHandler& handler, const std::vector<std::string>& events) {
  for (const std::string& event : events) {
    if (event[0] == '+')
      handler.commandWillStart(event.c_str() + 1);
    else
      handler.commandEnded(event.c_str() + 1);
  }
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

}  // namespace

TEST_F(DraftTest, PreparedCommandRunsOnItsLayerWithItsVariables) {
  struct Row {
    const char* what;
    int layer;
    std::vector<std::string> events;
    const char* layerCalls;   // the layer service's switches, in order
    double textsize;          // TEXTSIZE afterwards (the user's is 2.5, the prepared 5)
    const char* expected;     // the record's expected command afterwards
    int active;
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"the drafting command ends before its host command starts", 0,
               {"-TQLOUTLINE", "+LINE"}, "set 0", 5.0, "line", 1},
      /* 1 */ {"the host command's end gives everything back and ends the state", 0,
               {"-TQLOUTLINE", "+LINE", "-LINE"}, "set 0, restore", 2.5, "", 0},
      /* 2 */ {"the user's own run of the host command next is the user's", 14,
               {"-TQLTHIN", "+LINE", "-LINE", "+LINE", "-LINE"}, "set 14, restore", 2.5, "", 0},
      /* 3 */ {"another command's start drops the state", 0,
               {"-TQLOUTLINE", "+CIRCLE", "-CIRCLE", "+LINE", "-LINE"}, "", 2.5, "", 0},
      /* 4 */ {"another command's end drops it too", 0,
               {"-ZOOM", "+LINE", "-LINE"}, "", 2.5, "", 0},
      /* 5 */ {"a module command's end keeps it", 0,
               {"-TQLOUTLINE", "-tqother"}, "", 2.5, "line", 0},
      /* 6 */ {"\"TQ\" alone is no module command", 0,
               {"-TQ"}, "", 2.5, "", 0},
      /* 7 */ {"a transparent command inside the host command changes nothing", 7,
               {"+LINE", "+ZOOM", "-ZOOM", "-LINE"}, "set 7, restore", 2.5, "", 0},
      /* 8 */ {"names compare without case", 0,
               {"+Line"}, "set 0", 5.0, "line", 1},
      /* 9 */ {"no defined layer: the layer service is not asked", -1,
               {"+LINE"}, "", 5.0, "line", 1},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    layers->calls.clear();
    setReal("TEXTSIZE", 2.5);
    auto handler = std::make_unique<CTQMechEventHandler>();
    handler->prepareCommand("line", row.layer, acutBuildList(RTSTR, "textsize", RTREAL, 5.0, RTNONE));
    play(*handler, row.events);
    EXPECT_EQ(joined(layers->calls), row.layerCalls);
    EXPECT_DOUBLE_EQ(real("TEXTSIZE"), row.textsize);
    EXPECT_EQ(std::string(handler->record().expected.GetString()), row.expected);
    EXPECT_EQ(handler->record().active, row.active);
  }
}

// The layer service leaves CELTYPE and CECOLOR BYLAYER; the user's come back with the layer.
TEST_F(DraftTest, UserLinetypeAndColourComeBackWithTheLayer) {
  RecordingLayers::setText("CECOLOR", "1");
  RecordingLayers::setText("CELTYPE", "CONTINUOUS");
  CTQMechEventHandler handler;
  handler.prepareCommand("circle", 4, nullptr);
  play(handler, {"-TQCAXIS", "+CIRCLE"});
  EXPECT_EQ(text("CECOLOR"), "BYLAYER");
  EXPECT_EQ(text("CELTYPE"), "BYLAYER");
  play(handler, {"-CIRCLE"});
  EXPECT_EQ(text("CECOLOR"), "1");
  EXPECT_EQ(text("CELTYPE"), "CONTINUOUS");
}

// Each drawing has its own record: what one prepared, the other neither sees nor drops.
TEST_F(DraftTest, EachDrawingKeepsItsOwnState) {
  CTQMechEventHandler handler;
  handler.prepareCommand("line", 0, nullptr);
  AcApDocument* second = cad::newDocument("Second.dwg");
  ASSERT_EQ(acDocManagerPtr()->curDocument(), second);
  EXPECT_TRUE(handler.record().expected.IsEmpty());
  play(handler, {"+CIRCLE", "-CIRCLE"});
  handler.prepareCommand("dtext", 19, nullptr);
  ASSERT_EQ(acDocManagerPtr()->activateDocument(first), Acad::eOk);
  EXPECT_EQ(std::string(handler.record().expected.GetString()), "line");
  play(handler, {"+LINE"});
  EXPECT_EQ(joined(layers->calls), "set 0");
  ASSERT_EQ(acDocManagerPtr()->activateDocument(second), Acad::eOk);
  EXPECT_EQ(std::string(handler.record().expected.GetString()), "dtext");
  EXPECT_EQ(handler.record().layer, 19);
}

// A swap sets every listed variable and keeps what it had; a second swap gives back both the
// values and the first list. Pairs the host refuses or does not know leave the list.
TEST_F(DraftTest, SwappingTwiceGivesEverythingBack) {
  setReal("TEXTSIZE", 2.5);
  RecordingLayers::setText("CELTYPE", "BYLAYER");
  resbuf osmode{};
  ASSERT_EQ(acedGetVar("OSMODE", &osmode), RTNORM);
  ASSERT_NE(osmode.resval.rint, 37);
  resbuf* list = acutBuildList(RTSTR, "textsize", RTREAL, 7.0,                 // 0 a real
                               RTSTR, "celtype", RTSTR, "CONTINUOUS",          // 1 a string
                               RTSTR, "nosuchvariable", RTSHORT, 1,            // 2 unknown: left out
                               RTSTR, "osmode", RTSTR, "not a number",         // 3 wrong type: left out
                               RTSTR, "osmode", RTSHORT, 37,                   // 4 a short
                               RTREAL, 1.0, RTSTR, "celtype", RTSTR, "X",     // 5 the walk stops here
                               RTNONE);
  CTQMechEventHandler handler;
  handler.prepareCommand("line", -1, list);
  handler.swapVariables();
  auto shortValue = [] {
    resbuf rb{};
    acedGetVar("OSMODE", &rb);
    return rb.resval.rint;
  };
  EXPECT_DOUBLE_EQ(real("TEXTSIZE"), 7.0);
  EXPECT_EQ(text("CELTYPE"), "CONTINUOUS");
  EXPECT_EQ(shortValue(), 37);
  // The values before, in list order; the refused pairs are gone.
  auto described = [&handler] {
    std::string out;
    for (const resbuf* item = handler.record().variables.get(); item; item = item->rbnext) {
      if (item->restype == RTREAL)
        out += std::to_string(item->resval.rreal).substr(0, 3) + " ";
      else if (item->restype == RTSHORT)
        out += std::to_string(item->resval.rint) + " ";
      else
        out += std::string(item->resval.rstring) + " ";
    }
    return out;
  };
  EXPECT_EQ(described(), "textsize 2.5 celtype BYLAYER osmode " + std::to_string(osmode.resval.rint) + " ");
  handler.swapVariables();
  EXPECT_DOUBLE_EQ(real("TEXTSIZE"), 2.5);
  EXPECT_EQ(text("CELTYPE"), "BYLAYER");
  EXPECT_EQ(shortValue(), osmode.resval.rint);
  EXPECT_EQ(described(), "textsize 7.0 celtype CONTINUOUS osmode 37 ");
  handler.swapVariables();   // and once more: the prepared values again
  EXPECT_DOUBLE_EQ(real("TEXTSIZE"), 7.0);
  EXPECT_EQ(text("CELTYPE"), "CONTINUOUS");
}
