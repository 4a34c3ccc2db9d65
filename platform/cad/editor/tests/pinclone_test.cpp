// Copies of a custom entity learn that they are copies: pins of the pin enabler (zelkpin.dbx)
// copied by COPY and MIRROR take their own handle as their number, while a pin inserted with a
// drawing keeps its number unless a pin of the drawing already has it. Saved and read back by
// ezdxf.
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "testsupport/process.h"
#include "testsupport/probe.h"
#include "win/testing.h"

namespace {

using testsupport::env;

std::string pinAt(double x, double y, double number) {
  std::ostringstream s;
  s << "(entmake '((0 . \"ASSEMBLYPIN\") (100 . \"AcDbEntity\") (100 . \"AssemblyPin\") (10 " << x << ".0 " << y
    << ".0 0.0) (210 1.0 0.0 0.0) (211 0.0 1.0 0.0) (212 0.0 0.0 1.0) (40 . 1.0) (41 . " << number << ".0)))\n";
  return s.str();
}

class PinCloneTest : public ::testing::Test {
 protected:
  // A session with the pin enabler loaded (`enabler`), in a new drawing or the drawing `open`.
  int session(const std::string& name, const std::string& script, const std::string& open = "", bool enabler = true) {
    root.write(name + ".scr", script);
    std::vector<std::string> args = {env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path()};
    if (enabler) args.insert(args.end(), {"--load", env("TORQVANE_INSTALL") + "/bin/zelkpin.dbx"});
    if (open.empty()) args.insert(args.end(), {"--new", name});
    else args.insert(args.end(), {"--open", root.native(open)});
    args.insert(args.end(), {"--script", root.native(name + ".scr"), "--transcript", root.native(name + ".txt"),
                             "--save", root.native(name + ".dxf")});
    return testsupport::runProgram(args);
  }
  std::string transcript(const std::string& name) { return testsupport::readText(root.native(name + ".txt")); }
  // Pin lines by place ("model at 0.000,0.000" ...): handle and number.
  std::map<std::string, std::pair<std::string, std::string>> pins(const std::string& drawing) {
    std::istringstream lines(testsupport::commandOutput("/usr/bin/python3 " + env("TORQVANE_SOURCE") +
                                                        "/platform/cad/editor/tests/pinclone/pins.py " +
                                                        root.native(drawing) + " 2>&1"));
    std::map<std::string, std::pair<std::string, std::string>> out;
    std::string word, handle, number, in, where, at, point;
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream l(line);
      if (l >> word >> handle >> word >> number >> in >> where >> at >> point && word == "number")
        out[where + " at " + point] = {handle, number};
      else if (line.rfind("errors ", 0) == 0)
        out["errors"] = {line.substr(7), ""};
    }
    return out;
  }
  // A handle as the decimal number a pin reports.
  static std::string asNumber(const std::string& handle) {
    return std::to_string(std::stoul(handle, nullptr, 16)) + ".0";
  }
  win::test::TempRoot root;
};

TEST_F(PinCloneTest, CopiesTakeNewNumbersAndInsertedPinsKeepTheirsUnlessTaken) {
  if (!testsupport::havePython("ezdxf")) GTEST_SKIP() << "python3-ezdxf is not installed";
  // two part drawings: one pin numbered 7 (the number the drawing below uses too), one 99
  ASSERT_EQ(session("seven", pinAt(1, 2, 7)), 0) << transcript("seven");
  ASSERT_EQ(session("ninetynine", pinAt(3, 4, 99)), 0) << transcript("ninetynine");
  std::string script = pinAt(0, 0, 7) +
                       "COPY L \n0,0 10,0\n"
                       "MIRROR L \n20,0 20,10 N\n"
                       "-INSERT " + root.native("seven.dxf") + " 0,50 1 1 0\n"
                       "-INSERT " + root.native("ninetynine.dxf") + " 0,80 1 1 0\n";
  ASSERT_EQ(session("main", script), 0) << transcript("main");
  auto got = pins("main.dxf");
  ASSERT_EQ(got["errors"].first, "0");
  struct Row {
    const char* place;
    const char* number;  // null: the pin's own handle
  } rows[] = {
      {"model at 0.000,0.000", "7.0"},      // the original
      {"model at 10.000,0.000", nullptr},   // COPY
      {"model at 30.000,0.000", nullptr},   // MIRROR of the copy
      {"seven at 1.000,2.000", nullptr},    // inserted; 7 was taken
      {"ninetynine at 3.000,4.000", "99.0"},  // inserted; 99 was free
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.place);
    ASSERT_EQ(got.count(r.place), 1u) << transcript("main");
    const auto& [handle, number] = got[r.place];
    EXPECT_EQ(number, r.number ? std::string(r.number) : asNumber(handle));
  }
  // Read back, the numbers stay: opened and saved again, the file says the same.
  ASSERT_EQ(session("again", "", "main.dxf"), 0) << transcript("again");
  auto again = pins("again.dxf");
  for (const Row& r : rows) EXPECT_EQ(again[r.place].second, got[r.place].second) << r.place;
}

// A pin whose own record holds its origin at x = 1e300 (its groups at 5,5): whether the enabler
// reads it at the open or is loaded later, it stays the record it was read as, said with the
// value; the drawing saves and opens again, its extents within the reach.
TEST_F(PinCloneTest, APinItsRecordPutsBeyondTheReachStaysARecord) {
  ASSERT_EQ(session("pin", pinAt(5, 5, 7)), 0) << transcript("pin");
  std::string text = testsupport::readText(root.native("pin.dxf"));
  const size_t record = text.find("100\nCPin\n");
  ASSERT_NE(record, std::string::npos);
  // the origin's x, the first 5.0 of the record (its chunks hold whole values here)
  const size_t x = text.find("0000000000001440", record);
  ASSERT_LT(x, text.find("\n  0\n", record));
  text.replace(x, 16, "9C7500883CE4377E");  // 1e300
  root.write("far.dxf", text);
  const std::string said = "stays a record of CPin: group 10 (1e+300, 5, 0) lies beyond a drawing's reach (-1e10 to 1e10).";
  const struct {
    const char* road;
    bool enablerAtOpen;
    std::string script;
  } roads[] = {
      /* 1 */ {"read by the enabler at the open", true, ""},
      /* 2 */ {"the enabler loaded after the open", false,
               "(arxload \"" + env("TORQVANE_INSTALL") + "/bin/zelkpin.dbx\")\n"},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    ASSERT_EQ(session("opened", r.script + "(getvar \"EXTMAX\")\n", "far.dxf", r.enablerAtOpen), 0)
        << transcript("opened");
    EXPECT_NE(transcript("opened").find(said), std::string::npos) << transcript("opened");
    ASSERT_EQ(session("again", "", "opened.dxf"), 0) << transcript("again");
    const std::string saved = testsupport::readText(root.native("again.dxf"));
    const size_t extmax = saved.find("$EXTMAX\n 10\n");
    ASSERT_NE(extmax, std::string::npos);
    EXPECT_LT(std::fabs(std::stod(saved.substr(extmax + 13))), 1e10) << saved.substr(extmax, 40);
  }
}

}  // namespace
