// The rows of the one-dimension editing commands: each row's commands applied to a linear, a
// radius and an angular dimension of its own, 100 units above the previous row's, and the
// dimensions as edits_dxf.py reports them afterwards.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace texttest {

// Builds the script for a table of editing cases and trims the report read back from the drawing.
// A row index fixes a height, and rowObjects and rowCommands both derive their coordinates from
// it, so the picks land on the dimensions just drawn. rowScript joins the two. The host test runs
// all rows in one session, passes the report through reportLines and walks it in step with kRows,
// taking three dimension lines and then the companions for each row. Row order is therefore report
// order, and a row that yields one line too many or too few shifts the rows after it.
struct EditRow {
  // Host input, replayed once per dimension. It has to end in a newline, because the next
  // dimension's commands are appended straight after it. An empty line is a plain Enter, as at the
  // end of row 15. Each "@" and "^" is replaced wherever it stands, so neither can be part of a
  // typed text, and "^C" for Escape cannot be used here.
  const char* script;   // "@" the dimension's pick point, "^" 15 above it
  // Compared as exact text, in the order in which rowObjects draws the dimensions and without the
  // newline, which the test adds. The number after the kind is the measurement: 20, 10, and 1.571
  // for 90 degrees in radians.
  const char* dims[3];  // the linear, radius and angular dimension as edits_dxf.py prints them
  // Further report lines that follow the three dimensions, or "" for none. Each must end in a
  // newline: the test counts newlines to know how many lines belong to the row, so row 14 takes 3
  // + 3 = 6. It may not be left out, since the test builds a std::string from it and a null
  // pointer is not allowed there. The coordinates are absolute and contain the row's height
  // (1410.5 lies in row 14, which starts at 1400), so moving such a row to another index changes
  // them.
  const char* companions;
};

// Each row dimensions its own three objects 100 units above the previous row's.
// clang-format off
inline const EditRow kRows[] = {
    /*  0 */ {"TQDIMPREC1\n@\n",
             {"rotated 20 '' DIMDEC=0 DIMLFAC=1 DIMSCALE=1",
              "radius 10 '' moved DIMDEC=0 DIMLFAC=1 DIMSCALE=1",
              "angular 1.571 '' DIMLFAC=1 DIMSCALE=1"}, ""},
    /*  1 */ {"TQDIMPREC5\n@\n",
             {"rotated 20 '' DIMDEC=4 DIMLFAC=1 DIMSCALE=1",
              "radius 10 '' moved DIMDEC=4 DIMLFAC=1 DIMSCALE=1",
              "angular 1.571 '' DIMLFAC=1 DIMSCALE=1"}, ""},
    /*  2 */ {"TQDIMTPREC3\n@\n",
             {"rotated 20 '' DIMLFAC=1 DIMSCALE=1 DIMTDEC=2",
              "radius 10 '' moved DIMLFAC=1 DIMSCALE=1 DIMTDEC=2",
              "angular 1.571 '' DIMLFAC=1 DIMSCALE=1 DIMTDEC=2"}, ""},
    /*  3 */ {"TQDIMJUSTC\n@\n",
             {"rotated 20 '' DIMJUST=0 DIMLFAC=1 DIMSCALE=1 DIMTIX=1",
              "radius 10 '' DIMJUST=0 DIMLFAC=1 DIMSCALE=1 DIMTIX=1",
              "angular 1.571 '' DIMJUST=0 DIMLFAC=1 DIMSCALE=1 DIMTIX=1"}, ""},
    /*  4 */ {"TQDIMJUSTR\n@\n",
             {"rotated 20 '' DIMJUST=2 DIMLFAC=1 DIMSCALE=1 DIMTIX=0",
              "radius 10 '' DIMJUST=2 DIMLFAC=1 DIMSCALE=1 DIMTIX=0",
              "angular 1.571 '' DIMJUST=2 DIMLFAC=1 DIMSCALE=1 DIMTIX=0"}, ""},
    /*  5 */ {"TQDIMTXTANGLE\n@\n30\n",
             {"rotated 20 '' rot=30 DIMLFAC=1 DIMSCALE=1",
              "radius 10 '' rot=30 moved DIMLFAC=1 DIMSCALE=1",
              "angular 1.571 '' rot=30 DIMLFAC=1 DIMSCALE=1"}, ""},
    /*  6 */ {"TQDIMTXTMOVE\n@\n^\n",
             {"rotated 20 '' moved DIMLFAC=1 DIMSCALE=1 DIMTMOVE=2",
              "radius 10 '' moved DIMLFAC=1 DIMSCALE=1 DIMTMOVE=2",
              "angular 1.571 '' moved DIMLFAC=1 DIMSCALE=1 DIMTMOVE=2"}, ""},
    /*  7 */ {"TQDIMTXTMOVE\n@\n^\nTQDIMTXTHOME\n@\n",
             {"rotated 20 '' DIMATFIT=3 DIMLFAC=1 DIMSCALE=1 DIMTMOVE=0",
              "radius 10 '' moved DIMLFAC=1 DIMSCALE=1 DIMTMOVE=2",
              "angular 1.571 '' DIMATFIT=3 DIMLFAC=1 DIMSCALE=1 DIMTMOVE=0"}, ""},
    /*  8 */ {"TQDIMTHEOVAL\n@\n",
             {"rotated 20 '' DIMGAP=-1 DIMLFAC=1 DIMSCALE=1",
              "radius 10 '' moved DIMGAP=-1 DIMLFAC=1 DIMSCALE=1",
              "angular 1.571 '' DIMGAP=-1 DIMLFAC=1 DIMSCALE=1"}, ""},
    /*  9 */ {"TQDIMEXTL1\n@\n",
             {"rotated 20 '' DIMLFAC=1 DIMSCALE=1 DIMSE1=1",
              "radius 10 '' moved DIMLFAC=1 DIMSCALE=1 DIMSE1=1",
              "angular 1.571 '' DIMLFAC=1 DIMSCALE=1 DIMSE1=1"}, ""},
    /* 10 */ {"TQDIMEXTL2\n@\n",
             {"rotated 20 '' DIMLFAC=1 DIMSCALE=1 DIMSE2=1",
              "radius 10 '' moved DIMLFAC=1 DIMSCALE=1 DIMSE2=1",
              "angular 1.571 '' DIMLFAC=1 DIMSCALE=1 DIMSE2=1"}, ""},
    /* 11 */ {"TQDIMOBLIQUE\n@\n15\n",
             {"rotated 20 '' oblique=15 DIMLFAC=1 DIMSCALE=1",
              "radius 10 '' moved DIMLFAC=1 DIMSCALE=1",
              "angular 1.571 '' DIMLFAC=1 DIMSCALE=1"}, ""},
    /* 12 */ {"TQDIMBRACK\n@\n",
             {"rotated 20 '(<>)' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 '(<>)' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 '(<>)' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 13 */ {"TQDIMLIMITSONOFF\n@\n",
             {"rotated 20 '' DIMLFAC=1 DIMLIM=1 DIMSCALE=1 DIMTFAC=1 DIMTOL=0",
              "radius 10 '' moved DIMLFAC=1 DIMLIM=1 DIMSCALE=1 DIMTFAC=1 DIMTOL=0",
              "angular 1.571 '' DIMLFAC=1 DIMLIM=1 DIMSCALE=1 DIMTFAC=1 DIMTOL=0"}, ""},
    /* 14 */ {"TQDIMVAL\n@\n25\n",
             {"rotated 20 '' DIMCLRT=1 DIMLFAC=1.25 DIMSCALE=1 497=1,0,0 498=LINE",
              "radius 10 '' moved DIMCLRT=1 DIMLFAC=2.5 DIMSCALE=1 497=1,0,0 498=LINE",
              "angular 1.571 '25' DIMCLRT=1 DIMLFAC=1 DIMPOST=<> DIMSCALE=1 497=1,0,0 498=LINE"},
             "LINE 0 (7.9,1410.5)-(12.1,1410.5)\nLINE 0 (119.364,1416.18)-(123.818,1420.64)\nLINE 0 (218.869,1421.84)-(221.839,1418.87)\n"},
    /* 15 */ {"TQDIMVAL\n@\n25\nTQDIMVAL\n@\n\n",
             {"rotated 20 '' DIMCLRT=0 DIMLFAC=1 DIMSCALE=1 497=0,0,0",
              "radius 10 '' moved DIMCLRT=0 DIMLFAC=1 DIMSCALE=1 497=0,0,0",
              "angular 1.571 '25' DIMCLRT=0 DIMLFAC=1 DIMPOST=<> DIMSCALE=1 497=0,0,0"}, ""},
    /* 16 */ {"TQDIMPREFD\n@\nTQDIMTXTDEF\n@\n",
             {"rotated 20 '' DIMLFAC=1 DIMLIM=0 DIMPOST=<> DIMSCALE=1 DIMTOL=0",
              "radius 10 'R<>' moved DIMLFAC=1 DIMLIM=0 DIMPOST=<> DIMSCALE=1 DIMTOL=0",
              "angular 1.571 '' DIMLFAC=1 DIMLIM=0 DIMPOST=<> DIMSCALE=1 DIMTOL=0"}, ""},
    /* 17 */ {"TQDIMEXTL1\n@\nTQDIMPREC1\n@\nTQDIMDEF\n@\n",
             {"rotated 20 '' oblique=270 DIMLFAC=1 DIMLIM=0 DIMPOST=<> DIMSCALE=1 DIMTOL=0",
              "radius 10 'R<>' moved DIMLFAC=1 DIMLIM=0 DIMPOST=<> DIMSCALE=1 DIMTOL=0",
              "angular 1.571 '' DIMLFAC=1 DIMLIM=0 DIMPOST=<> DIMSCALE=1 DIMTOL=0"}, ""},
    /* 18 */ {"TQDIMPREFD\n@\n",
             {"rotated 20 '%%c<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 '%%c<>' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 '%%c<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 19 */ {"TQDIMPREFD\n@\nTQDIMPREFR\n@\n",
             {"rotated 20 'R<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 'R<>' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 'R<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 20 */ {"TQDIMPREFU\nM8 x\n@\n",
             {"rotated 20 'M8 x<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 'M8 x<>' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 'M8 x<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 21 */ {"TQDIMPREFU2\n@\nM8 x\n",
             {"rotated 20 'M8 x<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 'M8 x<>' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 'M8 x<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 22 */ {"TQDIMPREFD\n@\nTQDIMPREFDEL\n@\n",
             {"rotated 20 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 '<>' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 23 */ {"TQDIMSUFFX45\n@\n",
             {"rotated 20 '<>x45%%d' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 '<>x45%%d' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 '<>x45%%d' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 24 */ {"TQDIMSUFFU\nH7 fit\n@\n",
             {"rotated 20 '<>H7 fit' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 '<>H7 fit' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 '<>H7 fit' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 25 */ {"TQDIMSUFFU2\n@\nH7 fit\n",
             {"rotated 20 '<>H7 fit' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 '<>H7 fit' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 '<>H7 fit' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 26 */ {"TQDIMSUFFX45\n@\nTQDIMSUFFDEL\n@\n",
             {"rotated 20 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 '<>' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 27 */ {"TQDIMSUFFANG\n@\n%select 1017 #1\n%click 1\n",
             {"rotated 20 '<>x30%%d' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 '<>x30%%d' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 '<>x30%%d' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 28 */ {"TQDIMSUFFANG\n@\n%select 1017 #1\n%click 2\n",
             {"rotated 20 '' DIMLFAC=1 DIMSCALE=1",
              "radius 10 '' moved DIMLFAC=1 DIMSCALE=1",
              "angular 1.571 '' DIMLFAC=1 DIMSCALE=1"}, ""},
    /* 29 */ {"TQDIMA1DOT\n@\n",
             {"rotated 20 '' DIMBLK1=p-dot DIMLFAC=1 DIMSAH=1 DIMSCALE=1",
              "radius 10 '' moved DIMBLK1=p-dot DIMLFAC=1 DIMSAH=1 DIMSCALE=1",
              "angular 1.571 '' DIMBLK1=p-dot DIMLFAC=1 DIMSAH=1 DIMSCALE=1"}, ""},
    /* 30 */ {"TQDIMA2ORIGIN\n@\n",
             {"rotated 20 '' DIMBLK2=_origin DIMLFAC=1 DIMSAH=1 DIMSCALE=1",
              "radius 10 '' moved DIMBLK2=_origin DIMLFAC=1 DIMSAH=1 DIMSCALE=1",
              "angular 1.571 '' DIMBLK2=_origin DIMLFAC=1 DIMSAH=1 DIMSCALE=1"}, ""},
    /* 31 */ {"TQDIMA1NONE\n@\nTQDIMA2OBLIQUE\n@\n",
             {"rotated 20 '' DIMBLK1=_NONE DIMBLK2=_OBLIQUE DIMLFAC=1 DIMSAH=1 DIMSCALE=1",
              "radius 10 '' moved DIMBLK1=_NONE DIMBLK2=_OBLIQUE DIMLFAC=1 DIMSAH=1 DIMSCALE=1",
              "angular 1.571 '' DIMBLK1=_NONE DIMBLK2=_OBLIQUE DIMLFAC=1 DIMSAH=1 DIMSCALE=1"}, ""},
    /* 32 */ {"TQDIMA1DOT\n@\nTQDIMA1ARROW\n@\n",
             {"rotated 20 '' DIMBLK1= DIMLFAC=1 DIMSAH=1 DIMSCALE=1",
              "radius 10 '' moved DIMBLK1= DIMLFAC=1 DIMSAH=1 DIMSCALE=1",
              "angular 1.571 '' DIMBLK1= DIMLFAC=1 DIMSAH=1 DIMSCALE=1"}, ""},
    /* 33 */ {"TQDIMPREFU2\n@\n\n",
             {"rotated 20 '' DIMLFAC=1 DIMSCALE=1",
              "radius 10 '' moved DIMLFAC=1 DIMSCALE=1",
              "angular 1.571 '' DIMLFAC=1 DIMSCALE=1"}, ""},
    /* 34 */ {"TQDIMPREFD\n@\nTQDIMPREFD\n@\n",
             {"rotated 20 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 '<>' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 35 */ {"TQDIMSUFFX45\n@\nTQDIMSUFFX45\n@\n",
             {"rotated 20 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 '<>' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 36 */ {"TQDIMBRACK\n@\nTQDIMBRACK\n@\n",
             {"rotated 20 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "radius 10 '<>' moved DIMLFAC=1 DIMPOST=<> DIMSCALE=1",
              "angular 1.571 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1"}, ""},
    /* 37 */ {"TQDIMTHEOVAL\n@\nTQDIMTHEOVAL\n@\n",
             {"rotated 20 '' DIMGAP=1 DIMLFAC=1 DIMSCALE=1",
              "radius 10 '' moved DIMGAP=1 DIMLFAC=1 DIMSCALE=1",
              "angular 1.571 '' DIMGAP=1 DIMLFAC=1 DIMSCALE=1"}, ""},
    /* 38 */ {"TQDIMEXTL1\n@\nTQDIMEXTL1\n@\n",
             {"rotated 20 '' DIMLFAC=1 DIMSCALE=1 DIMSE1=0",
              "radius 10 '' moved DIMLFAC=1 DIMSCALE=1 DIMSE1=0",
              "angular 1.571 '' DIMLFAC=1 DIMSCALE=1 DIMSE1=0"}, ""},
    /* 39 */ {"TQDIMEXTL2\n@\nTQDIMEXTL2\n@\n",
             {"rotated 20 '' DIMLFAC=1 DIMSCALE=1 DIMSE2=0",
              "radius 10 '' moved DIMLFAC=1 DIMSCALE=1 DIMSE2=0",
              "angular 1.571 '' DIMLFAC=1 DIMSCALE=1 DIMSE2=0"}, ""},
    /* 40 */ {"TQDIMLIMITSONOFF\n@\nTQDIMLIMITSONOFF\n@\n",
             {"rotated 20 '' DIMLFAC=1 DIMLIM=0 DIMSCALE=1 DIMTFAC=1 DIMTOL=0",
              "radius 10 '' moved DIMLFAC=1 DIMLIM=0 DIMSCALE=1 DIMTFAC=1 DIMTOL=0",
              "angular 1.571 '' DIMLFAC=1 DIMLIM=0 DIMSCALE=1 DIMTFAC=1 DIMTOL=0"}, ""},
};
// clang-format on
// Row 7: the radius dimension's moved text has no leader, so the pick at its arrow finds nothing
// and its text stays where it was moved.

inline std::string pointText(double x, double y) {
  // The stream's default format writes six significant digits and no trailing zeros, so 10 and
  // 1410 become "10,1410". There is no blank after the comma, because a blank in a script line
  // ends the input as Enter does.
  std::ostringstream out;
  out << x << "," << y;
  return out.str();
}

inline std::string replaced(std::string text, char mark, const std::string& by) {
  // The search resumes behind the inserted text, so a mark contained in it is not replaced again
  // and the loop ends. In row 6 the "@" is at index 13 and becomes "10,610" for the linear
  // dimension, so the search goes on at 19. A text without the mark comes back unchanged.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
    text.replace(at, 1, by);
  return text;
}

// The three dimensions of row i: a linear one of 20, a radius of 10 and an angle of 90 degrees.
inline std::string rowObjects(size_t i) {
  // A row's objects reach from y - 10, the bottom of the circle, to y + 50, the end of the upright
  // line, and moved texts go up to y + 35. The spacing of 100 thus keeps the picks of one row
  // clear of its neighbours.
  const double y = 100.0 * static_cast<double>(i);
  // Six significant digits are enough for y + 7.07 up to row 99 (9907.07); from row 100 on it
  // would be rounded, 10007.07 to 10007.1.
  std::ostringstream s;
  // The circle is picked at 45 degrees, where both offsets are 10 * 0.7071 = 7.07. The blank
  // before the newline in the LINE input matters: it ends the last point, and the newline is then
  // the empty Enter that ends LINE. Without it the next command name would be read as another
  // point. Both lines start at x = 200, which is how reportLines recognises them.
  s << "DIMLINEAR\n0," << y << "\n20," << y << "\n10," << y + 10 << "\n"
    << "CIRCLE 100," << y << " 10\nDIMRADIUS\n107.07," << y + 7.07 << "\n120," << y + 20 << "\n"
    << "LINE 200," << y << " 250," << y << " \nLINE 200," << y << " 200," << y + 50 << " \n"
    << "DIMANGULAR\n230," << y << "\n200," << y + 30 << "\n220," << y + 20 << "\n";
  return s.str();
}

// The row's commands on each of its three dimensions.
inline std::string rowCommands(size_t i) {
  // Has to stay the same formula as in rowObjects, or the picks miss the dimensions.
  const double y = 100.0 * static_cast<double>(i);
  // The first pick is the middle of the linear dimension line and the third is the point the
  // angular arc was placed through. The second lies on the line from the circle's centre to the
  // radius text, 7.2 * 1.414 = 10.18 from the centre and so just outside the circle.
  const double picks[3][2] = {{10, y + 10}, {107.2, y + 7.2}, {220, y + 20}};
  std::string s;
  // The whole script runs on one dimension before the next one starts, so a toggle given twice
  // acts twice on the same dimension. For the radius dimension of row 6, "@" becomes 107.2,607.2
  // and "^" becomes 107.2,622.2.
  for (const auto& p : picks)
    s += replaced(replaced(kRows[i].script, '@', pointText(p[0], p[1])), '^', pointText(p[0], p[1] + 15));
  return s;
}

// The objects come first because the commands pick them. The index must be below the size of
// kRows, which rowCommands reads unchecked.
inline std::string rowScript(size_t i) { return rowObjects(i) + rowCommands(i); }

// The report of edits_dxf.py without the objects dimensioned.
inline std::vector<std::string> reportLines(const std::string& read) {
  // Stays empty for an empty report, which the test checks before it reads the first line.
  std::vector<std::string> lines;
  std::istringstream in(read);
  // rfind with position 0 matches only at the start of the line. The two legs of the angle are
  // dropped by their start at x = 200, while the underlines of row 14, such as the one starting at
  // 218.869, are kept. A companion line starting at exactly x = 200 would be lost. The leading
  // "errors 0" line passes through, so the rows begin at index 1.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("CIRCLE", 0) != 0 && line.rfind("LINE 0 (200,", 0) != 0) lines.push_back(line);
  return lines;
}

}  // namespace texttest
