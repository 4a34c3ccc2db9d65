// The dimensioning event handler, driven by the command starts and ends the host reports: the
// requested variables and defined layer 5 while the expected command runs and the user's values
// after it; what drops a request and what keeps it; an empty arrow block given back as "."; a
// variable the host refuses; one record per drawing; one adjustment per dimension the command
// appended or modified.
#include <memory>
#include <string>
#include <vector>

#include "cad/entlist.h"
#include "common/dimkinds.h"
#include "dimfixture.h"
#include "eventhandler.h"
#include "geomstate.h"

namespace {

using dimtest::DimTest;

// Host events: "+NAME" a command starts, "-NAME" it ends (or is cancelled or fails: the
// library's editor reactor reports all three alike).
void play(CTQDimEventHandler& handler, const std::vector<std::string>& events) {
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

// The request of DIMRAD1.
resbuf* radiusRequest() { return acutBuildList(RTSTR, "DIMPOST", RTSTR, "R<>", RTSTR, "DIMCEN", RTSHORT, 0, RTNONE); }

}  // namespace

TEST_F(DimTest, RequestHoldsWhileItsHostCommandRuns) {
  struct Row {
    const char* what;
    std::vector<std::string> events;
    const char* layerCalls;   // the layer service's switches, in order
    const char* dimpost;      // DIMPOST afterwards (the user's is "mm")
    const char* expected;     // the record's expected command afterwards
    int inCommand;
  };
  // clang-format off
  const Row rows[] = {
      /*  0 */ {"the module command ends before its host command starts",
                {"-TQDIMRAD1", "+DIMRADIUS"}, "set 5", "R<>", "DIMRADIUS", 1},
      /*  1 */ {"the host command's end gives everything back and ends the request",
                {"-TQDIMRAD1", "+DIMRADIUS", "-DIMRADIUS"}, "set 5, restore", "mm", "", 0},
      /*  2 */ {"names compare without case",
                {"+dimradius"}, "set 5", "R<>", "DIMRADIUS", 1},
      /*  3 */ {"the user's own run of the host command next is the user's",
                {"+DIMRADIUS", "-DIMRADIUS", "+DIMRADIUS"}, "set 5, restore", "mm", "", 0},
      /*  4 */ {"another command's start drops the request",
                {"-TQDIMRAD1", "+LINE", "-LINE", "+DIMRADIUS", "-DIMRADIUS"}, "", "mm", "", 0},
      /*  5 */ {"another command's end drops it too",
                {"-ZOOM", "+DIMRADIUS"}, "", "mm", "", 0},
      /*  6 */ {"a module command's end keeps it",
                {"-TQDIMRAD1", "-tqother"}, "", "mm", "DIMRADIUS", 0},
      /*  7 */ {"\"TQ\" alone is no module command",
                {"-TQ"}, "", "mm", "", 0},
      /*  8 */ {"a command inside the expected one changes nothing",
                {"+DIMRADIUS", "+ZOOM", "-ZOOM"}, "set 5", "R<>", "DIMRADIUS", 1},
      /*  9 */ {"and the expected one's end still restores",
                {"+DIMRADIUS", "+ZOOM", "-ZOOM", "-DIMRADIUS"}, "set 5, restore", "mm", "", 0},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    setText("DIMPOST", "mm");
    layers->calls.clear();
    CTQDimEventHandler handler;
    handler.saveCommandVariables("DIMRADIUS", radiusRequest());
    play(handler, row.events);
    EXPECT_EQ(joined(layers->calls), row.layerCalls);
    EXPECT_EQ(text("DIMPOST"), row.dimpost);
    EXPECT_EQ(std::string(handler.record().expectedCommand.GetString()), row.expected);
    EXPECT_EQ(handler.record().inCommand, row.inCommand);
    EXPECT_EQ(handler.record().savedOsmode, -1);   // no configured object snap here
    play(handler, {"-DIMRADIUS"});                  // leave the host as it was
  }
}

TEST_F(DimTest, ApplyKeepsTheUsersValuesAndSkipsWhatTheHostRefuses) {
  struct Row {
    const char* what;
    const char* userDimblk;
    const char* saved;   // DIMBLK's value in the list while the request runs
  };
  const Row rows[] = {
      /* 0 */ {"an empty arrow block is kept as \".\", the default arrow", "", "."},
      /* 1 */ {"a named arrow block is kept as it is", "_DOT", "_DOT"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    setText("DIMBLK", row.userDimblk);
    setInt("DIMTMOVE", 1);
    setReal("DIMCEN", 2.5);
    CTQDimEventHandler handler;
    // DIMTMOVE 3 lies outside what the host accepts (0 to 2): neither set nor restored.
    handler.saveCommandVariables(
        "DIMRADIUS",
        acutBuildList(RTSTR, "DIMBLK", RTSTR, "_OBLIQUE", RTSTR, "DIMTMOVE", RTSHORT, 3, RTSTR, "DIMCEN", RTSHORT, 0,
                      RTNONE));
    handler.applyCommandVariables();
    EXPECT_EQ(text("DIMBLK"), "_OBLIQUE");
    EXPECT_EQ(integer("DIMTMOVE"), 1);
    EXPECT_EQ(real("DIMCEN"), 0.0);
    int pairs = 0;
    for (const resbuf* item = handler.record().savedVariables.get(); item; item = item->rbnext) ++pairs;
    EXPECT_EQ(pairs, 4);   // DIMBLK and DIMCEN with the user's values
    const resbuf* saved = handler.record().savedVariables.get();
    ASSERT_TRUE(saved && saved->rbnext && saved->rbnext->restype == RTSTR);
    EXPECT_STREQ(saved->rbnext->resval.rstring, row.saved);
    handler.applyCommandVariables();
    EXPECT_EQ(text("DIMBLK"), row.userDimblk);   // "." is the host's name of its default arrow
    EXPECT_EQ(integer("DIMTMOVE"), 1);
    EXPECT_EQ(real("DIMCEN"), 2.5);
  }
}

TEST_F(DimTest, BrokenListIsAppliedUpToTheBreak) {
  setReal("DIMCEN", 2.5);
  setInt("DIMUPT", 0);
  CTQDimEventHandler handler;
  // A value where the second name should be: DIMCEN is applied, DIMUPT is not reached.
  handler.saveCommandVariables(
      "DIMRADIUS", acutBuildList(RTSTR, "DIMCEN", RTSHORT, 0, RTSHORT, 7, RTSTR, "DIMUPT", RTSHORT, 1, RTNONE));
  handler.applyCommandVariables();
  EXPECT_EQ(real("DIMCEN"), 0.0);
  EXPECT_EQ(integer("DIMUPT"), 0);
  handler.applyCommandVariables();
  EXPECT_EQ(real("DIMCEN"), 2.5);
}

TEST_F(DimTest, EachDrawingKeepsItsOwnRequest) {
  CTQDimEventHandler handler;
  handler.saveCommandVariables("DIMRADIUS", radiusRequest());
  AcApDocument* second = cad::newDocument("Second.dwg");
  ASSERT_EQ(acDocManagerPtr()->curDocument(), second);
  EXPECT_TRUE(handler.record().expectedCommand.IsEmpty());
  handler.saveCommandVariables("DIMLINEAR", nullptr);
  play(handler, {"+LINE"});   // drops the second drawing's request only
  EXPECT_TRUE(handler.record().expectedCommand.IsEmpty());
  ASSERT_EQ(acDocManagerPtr()->activateDocument(first), Acad::eOk);
  EXPECT_EQ(std::string(handler.record().expectedCommand.GetString()), "DIMRADIUS");
  EXPECT_NE(handler.record().savedVariables, nullptr);
}

namespace {

class CountingAdjuster : public CTQDimAdjuster {
 public:
  explicit CountingAdjuster(CTQDimEventHandler& handler) : handler_(handler) {}
  void adjustModified(CTQDimension& dimension) override { note("modified ", dimension); }
  void adjustCopied(CTQDimension& dimension) override { note("copied ", dimension); }
  std::vector<std::string> calls;

 private:
  void note(const char* how, CTQDimension& dimension) {
    // The watch flag is off while the adjustment runs, so its own changes are left alone.
    calls.push_back(how + std::string(dimension.getType().GetString()) +
                    (handler_.record().watch ? " watched" : ""));
  }
  CTQDimEventHandler& handler_;
};

CTQEname makeDimension() {
  CTQRotatedDimension dimension;
  dimension.create(CTQPoint3d(0, 0, 0), CTQPoint3d(10, 0, 0), CTQPoint3d(5, 5, 0), 0.0, "");
  return dimension.getEntityName();
}

CTQEname makeLine() {
  const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
  resbuf* list = acutBuildList(RTDXF0, "LINE", 10, a, 11, b, RTNONE);
  ads_name name = {0, 0};
  acdbEntMakeX(list, name);
  acutRelRb(list);
  return CTQEname(name);
}

}  // namespace

TEST_F(DimTest, OneAdjustmentPerAppendedOrModifiedDimension) {
  CTQDimEventHandler handler;
  CountingAdjuster adjuster(handler);
  handler.setAdjuster(&adjuster);
  const CTQEname dimension = makeDimension();
  const CTQEname line = makeLine();
  ads_name gone = {0, 0};   // a name that resolves to nothing
  ASSERT_FALSE(dimension.isNull());
  handler.onListItem1(dimension.adsName());
  handler.onListItem2(dimension.adsName());
  handler.onListItem1(line.adsName());
  handler.onListItem2(gone);
  EXPECT_EQ(joined(adjuster.calls), "copied DIMENSION, modified DIMENSION");
  EXPECT_EQ(handler.record().watch, 1);
  handler.setWatch(0);
  handler.onListItem2(dimension.adsName());
  EXPECT_EQ(adjuster.calls.size(), 2u);
}

TEST_F(DimTest, GeometryEditRecordsArePerDrawingWithDefaults) {
  CTQGeomDocReactor reactor;
  CTQGeomDocRecord& mine = reactor.recordOf(first);
  EXPECT_EQ(mine.mode, 0);
  EXPECT_EQ(mine.flag, 1);
  EXPECT_EQ(mine.points[2].z, 0.0);
  mine.mode = 7;
  AcApDocument* second = cad::newDocument("Second.dwg");
  EXPECT_EQ(reactor.recordOf(second).mode, 0);
  EXPECT_EQ(reactor.recordOf(first).mode, 7);
  EXPECT_EQ(reactor.count(), 2);
  // A drawing the host destroys takes its record along.
  reactor.documentToBeDestroyed(second);
  EXPECT_EQ(reactor.count(), 1);
}
