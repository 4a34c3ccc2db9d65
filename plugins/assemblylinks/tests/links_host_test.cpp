// Pins, links and placement under cadhost: a base part and an arm part get pins, TQTOPIN links
// them through the Edit link dialog, and the reference commands, the dialog's round trips to the
// drawing, the pin picks and the commands' refusals are checked in the transcript, in the link
// listing of linktest.arx and, with ezdxf, in the saved drawing.
#include <string>
#include <vector>

#include "solidlinkhost.h"

namespace {

using solidlinktest::after;
using solidlinktest::CadhostRoot;
using solidlinktest::inOrder;
using solidlinktest::SolidlinkHost;

// BASE (handle 26): a circle of radius 2 round 0,0 with a pin at 3,0,0 along the drawing's
// axes. ARM (handle 27): a circle of radius 1 round 20,0 with a pin one below it whose X axis
// points along +Y. Pins are numbered by their handles: 41 in BASE, 42 in ARM.
const char* const kParts =
    "CIRCLE 0,0 2\n-BLOCK BASE 0,0 L\n\n"
    "CIRCLE 20,0 1\n-BLOCK ARM 20,0 L\n\n"
    "-INSERT BASE 0,0 1 1 0\n-INSERT ARM 20,0 1 1 0\n"
    "TQPIN2D 2,0\n3,0,0\n0\n"
    "TQPIN2D 21,0\n20,-1\n90\n";

// TQTOPIN from BASE's pin to ARM's pin with the dialog answered OK after the extrusion 5: ARM's
// pin lands 5 above BASE's pin, ARM turned a quarter back (its pin's X along +X), at 4,0,5.
const char* const kLink = "TQTOPIN 2,0 21,0\n%set 1002=5\n%press OK\n";

class LinksHost : public SolidlinkHost {
 protected:
  std::string report(const std::string& drawing) {
    return root.report("plugins/assemblylinks/tests/links_dxf.py", drawing);
  }
};

TEST_F(LinksHost, LinkedPartIsPlacedSavedAndPlacedAgainFromItsRoot) {
  const std::string first = root.root.native("first.dxf");
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kLink + "TQTOPIN 2,0 4,1\nLTLIST\n", t, first), 0) << t;
  EXPECT_TRUE(inOrder(t, {"Command: TQTOPIN", "Placing the linked parts...",
                          // the child has a parent already
                          "Command: TQTOPIN", "The child already has a parent, or the link would close a loop.",
                          "model: 1 links", "26 -> 27 pins 41 42 orient 1 ext 5 0 0 angle 0 exp 0"}))
      << t;

  // Second run: the arm moved away is placed again from the root; the dialog turns it a quarter
  // about the pin; an explode factor of 3 is used by TQREFE and again by the next TQELINK
  // (mode 7 repeats the last placement); TQREFDW draws the path between the pins (one line, as
  // they differ in Z only); TQBLINK breaks the link.
  const std::string second = root.root.native("second.dxf");
  std::string u;
  ASSERT_EQ(run("MOVE #27\n\n0,0 50,50\nTQREF\n\nLTLIST\n"
                "TQELINK 4,1\n%set 1009=90\n%press OK\n"
                "TQSETEXP 3\n3,2\n\nTQREFE\n\n"
                "TQELINK 3,2\n%press OK\n"
                "TQSHOWTOPS\nLTLIT\n"
                "TQREFDW -2,0\nLTLIST\nTQBLINK 3,2\nLTLIST\n",
                u, second, first),
            0)
      << u;
  EXPECT_TRUE(inOrder(u, {"model: 1 links", "ext 5 0 0 angle 0 exp 0", "Command: TQELINK", "Placing",
                          "Command: TQREFE", "Command: TQELINK", "Placing", "lit: 26\n", "model: 1 links",
                          "ext 5 0 0 angle 1.5708 exp 3", "Command: TQBLINK", "model: 0 links"}))
      << u;
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_TRUE(inOrder(report(first), {"errors 0", "insert BASE at 0.000,0.000,0.000 rot 0.000",
                                      "insert ARM at 4.000,0.000,5.000 rot 270.000 normal 0.000,0.000,1.000",
                                      "pin in BASE layer PINS number 41.0", "pin in ARM layer PINS number 42.0"}))
      << report(first);
  EXPECT_TRUE(inOrder(report(second), {"errors 0", "insert BASE at 0.000,0.000,0.000 rot 0.000",
                                       "insert ARM at 3.000,1.000,8.000 rot 0.000",
                                       "line layer CONSTRUCTION 3.000,0.000,0.000 3.000,0.000,8.000"}))
      << report(second);
}

}  // namespace
