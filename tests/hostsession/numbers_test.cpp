// Odd numbers typed where a plug-in command asks for a number: a decimal comma, a value beyond a
// drawing's reach and a size of the wrong sign are refused with the reason and the same prompt
// is asked again, whichever road the prompt takes (the host's own input, the core's value
// prompts, a drag, the tolerance prompt). Every row runs in one session twice from a fresh
// installation: as written, and with the odd answers typed before the answer marked "?"; the
// refusals must show and ezdxf must read the same drawing from both runs. Points within the reach
// that would move or scale beyond it are refused so too, naming the move or the scale.
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_session.h"
#include "testsupport/cadhost.h"

namespace {

struct Odd {
  const char* typed;
  const char* refusal;  // the line that follows it
};

struct Row {
  const char* name;
  const char* lines;  // a command and its answers, one a line; "?" marks where the odd answers go
  std::vector<Odd> odd;
};

constexpr char kReach[] = "The value must lie between -1e+10 and 1e+10.";
constexpr char kNothing[] = "Value must be positive and nonzero.";
constexpr char kTiny[] = "The value must be 0 or at least 2.22507e-308 in size.";

// clang-format off
const char kFixture[] =
    "LINE 0,0 100,0 \nCIRCLE 50,50 10\nLINE 130,0 140,0 \n"
    "DIMLINEAR 0,200 20,200 10,210\nDIMLINEAR 0,300 20,300 10,310\nDIMLINEAR 0,600 20,600 10,610\n";

const Row kRows[] = {
    /* 1 */ {"a tolerance by the dimensioning module's prompt", "TQDIMTOLPOS\n10,610\n?0.2\n",
             {{"0,05", "The input is neither a number nor an option, try again."},
              {"1,000", "The input is neither a number nor an option, try again."},
              {"1e300", kReach}}},
    /* 2 */ {"a dimension's value by the core's distance prompt", "TQDIMVAL\n10,210\n?25\n",
             {{"1e300", kReach}, {"abc", "The input is not a distance, try again."}}},
    /* 3 */ {"a text angle by the core's angle prompt", "TQDIMTXTANGLE\n10,310\n?30\n",
             {{"1e300", kReach}, {"-1e12", kReach}}},
    /* 4 */ {"a tube's diameter", "TQTUBE\n50,0\n?4\n",
             {{"1e300", kReach}, {"1e400", kReach}, {"1e-400", kTiny}}},
    /* 5 */ {"a circle's size by a scaling drag", "TQSCALECIRC\n60,50\n?65,50\n",
             {{"-5", kNothing}, {"1e200", kReach}, {"0", kNothing}}},
    /* 6 */ {"a move along X by a drag", "TQMOVEX\n130,0\n\n0,0\n?5,3\n", {{"1e300", kReach}}},
    /* 7 */ {"a fillet radius by the host's distance prompt", "TQFILLET\n?2.5\n\n",
             {{"abc", "Requires numeric distance or second point."}, {"1e300", kReach}}},
    /* 8 */ {"a pin's angle by the host's angle prompt", "TQPIN2D\n\n2,0\n?45\n", {{"1e300", kReach}}},
    // Points within the reach for a move or a scale beyond it.
    /* 9 */ {"a copy moved and turned", "LINE\n-9.99e9,0\n-9.99e9,10\n\nTQCOPYANDROT\nL\n\n-9.99e9,0\n?-9.99e9,20\n0\n",
             {{"9990000000,0", "The move by 1.998e+10 lies beyond a drawing's reach (-1e10 to 1e10)."}}},
    /* 10 */ {"a move along X", "LINE\n-9.99e9,100\n-9.99e9,110\n\nTQMOVEX\nL\n\n-9.99e9,0\n?-9.99e9,3\n",
              {{"9990000000,0", "The move by 1.998e+10 lies beyond a drawing's reach (-1e10 to 1e10)."}}},
    /* 11 */ {"a move along Y", "LINE\n0,-9.99e9\n10,-9.99e9\n\nTQMOVEY\nL\n\n0,-9.99e9\n?3,-9.99e9\n",
              {{"0,9990000000", "The move by 1.998e+10 lies beyond a drawing's reach (-1e10 to 1e10)."}}},
    /* 12 */ {"a move then a turn", "LINE\n-9.99e9,200\n-9.99e9,210\n\nTQMOVEANDROT\nL\n\n-9.99e9,0\n?-9.99e9,5\n0\n",
              {{"9990000000,0", "The move by 1.998e+10 lies beyond a drawing's reach (-1e10 to 1e10)."}}},
    /* 13 */ {"a circle scaled by a drag", "CIRCLE\n0,1000\n0.5\nTQSCALECIRC\n0.5,1000\n?1,1000\n",
              {{"6e9,1000", "The scale factor 1.2e+10 lies beyond a drawing's reach (-1e10 to 1e10)."}}},
};
// clang-format on

std::string script(bool odd) {
  std::string text = kFixture;
  for (const Row& row : kRows) {
    const std::string lines = row.lines;
    for (size_t at = 0; at < lines.size();) {
      const size_t end = lines.find('\n', at);
      std::string line = lines.substr(at, end - at);
      at = end + 1;
      if (line.rfind('?', 0) == 0) {
        line.erase(0, 1);
        if (odd)
          for (const Odd& o : row.odd) text += std::string(o.typed) + "\n";
      }
      text += line + "\n";
    }
  }
  return text;
}

class NumbersTest : public hostsession::CoreSessionTest {};

}  // namespace

TEST_F(NumbersTest, OddNumbersAreRefusedWithTheReasonAndAskedAgain) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  std::string plain, odd, plainDrawing, oddDrawing;
  run(script(false), plain, plainDrawing);
  run(script(true), odd, oddDrawing);
  EXPECT_EQ(odd.find("Unknown command"), std::string::npos) << odd;
  size_t from = 0;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string command = row.lines;
    from = odd.find("Command: " + command.substr(0, command.find('\n')), from);
    ASSERT_NE(from, std::string::npos) << odd;
    for (const Odd& o : row.odd) {
      SCOPED_TRACE(o.typed);
      const size_t at = odd.find(std::string(o.typed) + "\n", from);
      ASSERT_NE(at, std::string::npos) << odd.substr(from, 600);
      const size_t lineStart = odd.find_last_of('\n', at) + 1;
      const std::string prompt = odd.substr(lineStart, at - lineStart);
      const size_t messageStart = at + std::string(o.typed).size() + 1;
      EXPECT_EQ(odd.substr(messageStart, odd.find('\n', messageStart) - messageStart), o.refusal)
          << odd.substr(lineStart, 400);
      // The same prompt again, before the command ends.
      const size_t again = odd.find(prompt, messageStart), ended = odd.find("\nCommand: ", messageStart);
      EXPECT_GT(prompt.size(), 2u);
      EXPECT_LT(again, ended) << odd.substr(lineStart, 400);
      from = messageStart;
    }
  }
  EXPECT_NE(plainDrawing, "");
  EXPECT_EQ(oddDrawing, plainDrawing);
}
