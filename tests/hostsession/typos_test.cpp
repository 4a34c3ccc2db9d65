// Letters typed where a plug-in command asks for a point, a distance, an angle or a number: the
// prompt says the input is not what it takes and asks the same question again, and the answers
// after the typo are that prompt's (no typo runs as a command or changes the drawing). Each group
// of commands runs twice from a fresh installation and its fixture: as written, and with "abc"
// typed before every answer marked "?" ("!?" for the tracking aid's typed keys). The typed run
// must show a refusal and the same prompt for every typo, and ezdxf must read the same drawing
// from both runs.
#include <algorithm>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_session.h"
#include "testsupport/cadhost.h"

namespace {

using testsupport::readText;

// The strings are literals that script() joins without adding separators between fixture and rows,
// so the fixture and each row carry their own final newline. The rows of a group run in one
// session on one drawing, so a row may pick what the fixture or an earlier row drew, and moving a
// row can change what later picks find.
struct Group {
  // Used only to label failures through SCOPED_TRACE.
  const char* name;
  // Copied into the script as it stands; a leading "?" here would not be read as a mark.
  const char* fixture;            // drawn first, without typos
  // Each row must end in a newline. Without one, find() in script() returns npos, `at` wraps round
  // to 0 and the same row is read again without end.
  std::vector<const char*> rows;  // a command and its answers, one a line
};

// What a prompt says when it refuses the typo: the core's and the modules' refusals and the
// host's own.
const char* const kRefusals[] = {
    "The input is not a point, try again.",
    "The input is not a distance, try again.",
    "The input is not an angle, try again.",
    "Invalid input, try again.",
    "The input is not a distance or a list of distances, try again.",
    "The input is neither a number nor an option, try again.",
    "Type a distance, or a distance and an angle joined by a lower-case x.",
    "There is no filter of that number.",
    "Invalid point.",
    "Point or option keyword required.",
    "Requires numeric distance or second point.",
    "Requires numeric angle or second point.",
    "Requires a real value.",
};

// clang-format off
const Group kGroups[] = {
    {"drafting",
     "LINE 0,0 100,0 \nLINE 0,0 0,50 \nCIRCLE 50,50 10\n"
     "LINE 120,0 140,0 \nLINE 120,20 140,20 \nLINE 120,40 140,40 \nLINE 120,60 140,60 \n"
     "LINE 120,80 140,80 \nLINE 120,100 140,100 \n"
     "LINE 300,0 320,0 \nLINE 300,0 300,20 \nLINE 340,0 370,0 \nLINE 340,0 340,30 \n"
     "LINE 400,0 420,0 \nLINE 400,0 400,20 \nLINE 440,0 470,0 \nLINE 440,0 440,30 \n"
     "PLINE 200,0 240,0 240,40 200,40 C\nPLINE 200,100 240,100 240,140 200,140 C\n"
     "PLINE 200,200 240,200 240,240 200,240 C\nPLINE 200,300 240,300 240,340 200,340 C\n"
     "PLINE 200,400 240,400 240,440 200,440 C\nPLINE 200,500 240,500 240,540 200,540 C\n"
     "PLINE 200,600 240,600 240,640 200,640 C\nPLINE 200,700 240,700 240,740 200,740 C\n",
     {
         "TQZIGZAG\n?0,-20\n?20,-20\n?30,-20\n\n",
         "TQAXIS\n?0,-40\n?30,-40\n?5\n",
         "TQCIRCLEAXIS\n?80,-40\n?83,-40\n?5\n",
         "TQCAXIS\n?50,-80\n?53,-80\n",
         "TQCHIDDEN\n?70,-80\n?74,-80\n",
         "TQHIDEBOX\n?10,-60\n?30,-50\n",
         "TQDETCIRC\n?60,0\n?68,0\n%set 1001 2:1\n%key Enter\nA\n?45,30\n?150,100\n?150,75\n",
         "TQDETRECT\n?10,-10\n?40,10\n%set 1001 1:1\n%key Enter\nB\n?160,-150\n?300,-150\n?300,-170\n",
         "TQTEXTSMALL\n?30,-80\nsmall\n\n",
         "TQTEXTMIDDLE\n?30,-90\nmiddle\n\n",
         "TQTEXTBIG\n?30,-100\nbig\n\n",
         "TQHATCHSMALL\n?220,20\n\n",
         "TQHATCHMIDDLE\n?220,120\n\n",
         "TQHATCHLARGE\n?220,220\n\n",
         "TQHATCHSMALLN\n?220,320\n\n",
         "TQHATCHMIDDLEN\n?220,420\n\n",
         "TQHATCHLARGEN\n?220,520\n\n",
         "TQHATCH\n?30\n?4\nYes\n?220,620\n\n",
         "TQHATCHP\n?220,720\n\n\n",
         "TQFILLET\n?2.5\n\n",
         "TQCHAMFER\n?3\n?4\n\n",
         "TQFILLETDIM\n?5\n310,0\n300,10\n",
         "TQCHAMFERSH\n?3\n?4\n360,0\n340,20\n",
         "TQFILLETSH\n?4\n410,0\n400,10\n",
         "TQCHAMFERDIM\n?3\n?4\n460,0\n440,20\n",
         "TQMOVEX\n130,0\n\n?0,0\n?5,3\n",
         "TQMOVEY\n130,80\n\n?0,0\n?5,3\n",
         "TQMOVEZ\n130,100\n\n?0,0\n?5,3\n",
         "TQMOVEANDROT\n130,20\n\n?130,20\n?130,30\n?90\n",
         "TQCOPYANDROT\n130,40\n\n?130,40\n?160,40\n?180\n",
         "TQMIRROR\n130,60\n\n?150,0\n?150,10\n\n",
         "TQTUBE\n50,0\n?4\n",
         "TQSCALECIRC\n60,50\n?65,50\n",
         "TQLOUTLINE\n?0,-110\n?10,-110\n\n",
         "TQLEXTREME\n?0,-120\n?10,-120\n\n",
         "TQLAXIS\n?0,-130\n?10,-130\n\n",
         "TQLHIDDEN\n?0,-140\n?10,-140\n\n",
         "TQLTHIN\n?0,-150\n?10,-150\n\n",
         "TQLINECUR\n?0,-160\n?10,-160\n\n",
         "TQCOUTLINE\n?20,-110\n?3\n",
         "TQCEXTREME\n?20,-120\n?3\n",
         "TQCTHIN\n?20,-130\n?3\n",
         "TQCIRCLECUR\n?20,-140\n?3\n",
         "TQLAYXLINE\n?0,-200\n?10,-190\n\n",
         "TQHIDESOL\n?300,-100\n?310,-100\n?300,-90\n?310,-90\n\n",
         "TQHIDERECT\n?320,-100\n?2\n?1\n?0\n",
         "TQHIDECIRC\n?340,-100\n?2\n?2\n?30\n",
         "TQHIDEARC\n?360,-100\n?2\n?2\n?0\n",
         "TQHIDEARC2\n?380,-100\n?2\n?2\n?0\n",
         "TQQHIDE\n?0,0\n",
     }},
    {"dimensioning",
     "DIMLINEAR 0,0 20,0 10,10\nDIMLINEAR 0,100 20,100 10,110\nDIMLINEAR 0,200 20,200 10,210\n"
     "DIMLINEAR 0,300 20,300 10,310\nDIMLINEAR 0,400 20,400 10,410\nDIMLINEAR 0,500 20,500 10,510\n"
     "DIMLINEAR 0,600 20,600 10,610\nDIMLINEAR 0,700 20,700 10,710\nDIMLINEAR 0,800 20,800 10,810\n"
     "CIRCLE 50,0 10\nLINE 100,0 105,5 \nLINE 100,50 140,90 \nARC C 400,0 410,0 390,0\n"
     "LINE 500,0 502,2 \nLINE 510,0 514,3 \nLINE 520,0 523,3 \nLINE 600,0 700,0 \n",
     {
         "TQDIMORDX\n?300,0\n?310,20\n",
         "TQDIMORDY\n?300,50\n?320,70\n",
         "TQDIMRUNBOTH\n?300,100\n?320,120\n\n",
         "TQDIMRUN\n10,110\n?30,120\n\n",
         "TQDIMVALLEA\n10,210\n?60,230\n?70,240\n\nTXT\n",
         "TQDIMSMART\n120,70\n?100,100\n\n",
         "TQDIMCHAM\n102.5,2.5\n?110,0\n",
         "TQDIMCHAM1\n501,1\n?505,0\n",
         "TQDIMCHAM2\n512,1.5\n?515,0\n",
         "TQDIMCHAM3\n521.5,1.5\n\n\n\n?528,8\n",
         "TQDIMTXTANGLE\n10,310\n?30\n",
         "TQDIMOBLIQUE\n10,10\n?30\n",
         "TQDIMTXTMOVE\n10,410\n?15,420\n",
         "TQDIMTOL\n10,110\n?0.1\n?-0.1\n",
         "TQDIMTOLPOS\n10,610\n?0.2\n",
         "TQDIMTOLNEG\n10,710\n?-0.2\n",
         "TQDIMTOLCOM\n10,810\n?0.05\n",
         "TQDIMLIMIT\n10,510\n?20.1\n?19.9\n",
         "TQDIMHOLES\n50,10\n\n?30\n",
         "TQDIMHALF\n650,0\n?620,15\n?630,40\n",
         "TQDIMBASEEDIT\n10,210\n\n?10\n",
         "TQDIMCONTEDIT\n10,310\n\n?10,330\n",
         "TQDIMARCLEN\n400,10\n?400,20\n",
         "TQDIMRAD6\n400,10\n?420,20\n",
         "TQDIMLIN\n?0,-100\n?20,-100\n?10,-90\n",
         "TQDIMALI\n?0,-150\n?20,-150\n?10,-140\n",
         "TQDIMROT\n?30\n?0,-200\n?20,-200\n?10,-190\n\n",
         "TQDIMRAD1\n40,0\n?70,-20\n",
         "TQDIMDIAM1\n40,0\n?70,-30\n",
         "TQDIMDIAM6\n400,10\n?380,20\n",
         "TQDIMLEA\n?700,100\n?710,110\n\nTXT\n\n",
         "TQDIMSYMM\n10,10\n?15,25\n",
         "TQDIMSYML\n\n?0,-40\n",
         "TQDIMSYME\n\n?10,-40\n",
         "TQDIMSYMF\n\n?20,-40\n",
         "TQDIMSYMR\n\n?30,-40\n",
         "TQDIMSYMP\n\n?40,-40\n",
         "TQDIMSYMS\n\n?50,-40\n",
         "TQDIMSYMT\n\n?60,-40\n",
         "TQTECH_KR\n\n?0,-50\n",
         "TQTECH_4HR\n\n?0,-70\n",
         "TQTECH_PLO\n\n?20,-70\n",
         "TQTECH_6HR\n\n?40,-70\n",
         "TQTECH_3HR\n\n?60,-70\n",
         "TQTECH_SC\n\n?80,-70\n",
         "TQTECH_L\n\n?100,-70\n",
         "TQTECH_T\n\n?120,-70\n",
         "TQTECH_I\n\n?140,-70\n",
         "TQTECH_U\n\n?160,-70\n",
         "TQTECH_Z\n\n?180,-70\n",
         "TQTECH_K\n\n?200,-70\n",
         "TQTECH_BAS\n\n?220,-70\n",
         "TQTECH_BF\n\n?240,-70\n",
         // Last: the UCS moves.
         "TQDIMORDORG\n?5,5\n",
     }},
    {"construction lines",
     "LINE 0,0 10,0 \nLINE -10,-30 10,-30 \nLINE -10,-40 10,-40 \nCIRCLE 60,0 5\n",
     {
         "TQXCCENDIAM\n?0,100\n?10\n^C\n",
         "TQXCCENRAD\n?0,130\n?10\n^C\n",
         "TQXC2PTS\n?0,160\n?10,160\n^C\n",
         "TQXC3PTS\n?100,0\n?105,5\n?110,10\n^C\n",
         "TQXLHOR\n?0,-50\n\n",
         "TQXLHORVER\n?2,4\n\n",
         "TQXLVER\n?3,3\n\n",
         "TQXL2PTS\n?0,0\n?5,5\n^C\n",
         "TQXLSPTS\n?0,0\n?5,6\n^C\n",
         "TQXLABSANG\n?30\n?1,1\n^C\n",
         "TQXLRELANG\n?30\n5,0\n?2,2\n^C\n",
         "TQXLGRID\n?0,200\n10,210\n?5,205\n?2\n?2\n",
         "TQXLOUTLPTS\n?0,-100\n?10,-100\n?10,-90\n\n\n\n",
         "TQXLLENGTH\n?100\n",
         "TQXLPARDIST\n5,0\n?2;3\n\n",
         "TQXL1PARDIST\n5,0\n?4;6\n?5,-1\n\n",
         "TQXC2TANRAD\n-5,-30\n5,-40\n?1\n^C\n",
         "TQXCTANDIAMPT\n-5,-30\n?4\n?0,-20\n^C\n",
         "TQXCTANCEN\n60,5\n?60,20\n^C\n",
     }},
    {"pins, balloons, tracking and the core",
     "LINE 0,0 10,0 \n",
     {
         "TQPIN2D\n\n?2,0\n?45\n",
         "TQSETEXP\n?2\n\n",
         "TQBALLLEADER\n?0,50\n?10,60\n\n^C\n",
         "TQMANUALBALL\n7\n?20,50\n?30,60\n\n^C\n",
         "TQLINE\n!?0,20\n!?5,20\n!\n",
         "TQCIRCLE\n!?0,40\n!?3,40\n",
         "TQQHIDE\n?0,0\n",
     }},
};
// clang-format on

// The group's script, typos before the marked answers or none; `marked` counts the marks.
std::string script(const Group& group, bool typos, int& marked) {
  // The fixture is the same in both runs, so a difference between the two drawings can come only
  // from the rows.
  std::string text = group.fixture;
  // Reset here because the caller passes the same variable to both calls. Marks are counted
  // whether or not typos are put in, so both calls leave the same number.
  marked = 0;
  for (const char* row : group.rows) {
    const std::string lines = row;
    // The loop steps from newline to newline. Two newlines in a row give an empty line, which is
    // kept: it is the bare Enter that ends a selection or accepts a default.
    for (size_t at = 0; at < lines.size();) {
      const size_t end = lines.find('\n', at);
      std::string line = lines.substr(at, end - at);
      at = end + 1;
      // rfind with position 0 tests only the start of the line, so a "?" or "!?" further in is
      // left alone. Lines with neither prefix, such as "%key Enter", "^C" or a lone "!", go
      // through unchanged.
      const bool keys = line.rfind("!?", 0) == 0;
      if (keys || line.rfind('?', 0) == 0) {
        // Only the "?" goes; the "!" of a typed key line must stay for the session. "?0,-20"
        // becomes "0,-20" (erased at 0) and "!?5,20" becomes "!5,20" (erased at 1).
        line.erase(keys ? 1 : 0, 1);
        ++marked;
        // The typo goes in as a line of its own before the true answer, in the same form as that
        // answer: "!?5,20" gives "!abc" and then "!5,20". The prompt therefore has to survive the
        // typo for the answer to reach it.
        if (typos) text += keys ? "!abc\n" : "abc\n";
      }
      text += line + "\n";
    }
  }
  return text;
}

class TyposTest : public hostsession::CoreSessionTest {};

}  // namespace

// Each group yields two transcripts and two drawings. The transcript with typos is searched for
// every echoed "abc", and what surrounds each echo is checked; then the number of echoes and the
// drawings are compared. Most checks are EXPECT, so one failing prompt does not hide the ones
// after it.
TEST_F(TyposTest, LettersAtAValuePromptAreRefusedAndAskedAgain) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  for (const Group& group : kGroups) {
    SCOPED_TRACE(group.name);
    int marked = 0;
    std::string plain, typed, plainDrawing, typedDrawing;
    run(script(group, false, marked), plain, plainDrawing);
    run(script(group, true, marked), typed, typedDrawing);
    // Catches answers that fall out of step with their prompts: one that lands on the command line
    // instead may be taken for a command name. The plain run is checked too, since it is the
    // standard the typed run is measured against.
    EXPECT_EQ(plain.find("Unknown command"), std::string::npos) << plain;
    EXPECT_EQ(typed.find("Unknown command"), std::string::npos) << typed;

    int refused = 0;
    // The search relies on the transcript echoing typed input after its prompt. Stepping by one
    // character is enough because two matches cannot overlap.
    for (size_t at = typed.find("abc\n"); at != std::string::npos; at = typed.find("abc\n", at + 1)) {
      // The tracking aid redraws its prompt after a carriage return.
      const size_t lineStart = typed.find_last_of("\r\n", at) + 1;
      // The prompt is what stands between the last line break and the typo. From "\nP:
      // abc\nInvalid point.\n" it takes "P: ", and the message below becomes "Invalid point.".
      const std::string prompt = typed.substr(lineStart, at - lineStart);
      // The 4 is the length of "abc" and its newline, so the message is the whole line right after
      // the echo.
      const size_t messageStart = at + 4, messageEnd = typed.find_first_of("\r\n", messageStart);
      const std::string message = typed.substr(messageStart, messageEnd - messageStart);
      SCOPED_TRACE(prompt + "abc / " + message);
      // Counts echoed typos, whether or not the checks below pass.
      ++refused;
      // An empty prompt would be found again at once by the search below, and a very short one
      // almost anywhere, so that check would prove nothing.
      EXPECT_GT(prompt.size(), 2u);
      // The whole line must equal one of the refusals; std::string compares the text, not the
      // pointers.
      EXPECT_NE(std::find(std::begin(kRefusals), std::end(kRefusals), message), std::end(kRefusals));
      // The same prompt again, before the command ends.
      const size_t again = typed.find(prompt, messageEnd), ended = typed.find("\nCommand: ", messageEnd);
      // If the prompt does not come back, `again` is npos and the check fails even when no
      // "Command: " follows. If it comes back and the transcript ends first, `ended` is npos and
      // the check passes.
      EXPECT_LT(again, ended) << typed.substr(lineStart, 400);
    }
    // Without this a transcript that echoed no typo would skip the loop and pass. Fewer echoes
    // than marks means some typos never showed up at a prompt.
    EXPECT_EQ(refused, marked) << typed;
    // Two empty results would compare equal on the next line, so a drawing that could not be read
    // must fail here.
    EXPECT_NE(plainDrawing, "");
    EXPECT_EQ(typedDrawing, plainDrawing);
  }
}
