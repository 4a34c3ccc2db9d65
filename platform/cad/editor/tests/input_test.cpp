// The input functions against scripted answers: points (absolute, relative, polar), keywords
// and their abbreviations, Enter, Escape, initget flags, distances and angles by number or by
// points, strings with and without blanks, transparent commands and AutoLISP at prompts.
#include <cmath>
#include <cstring>

#include "cad/input.h"
#include "cad/sysvars.h"
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;
using cad::kPi;

class InputTest : public EditorTest {};

TEST_F(InputTest, PointAnswers) {
  // Each row: script answer, expected result code, expected point.
  struct Row {
    const char* answer;
    int rc;
    double x, y, z;
  } rows[] = {
      /*0*/ {"10,5", RTNORM, 10, 5, 0},
      /*1*/ {"1,2,3", RTNORM, 1, 2, 3},
      /*2*/ {"@2,3", RTNORM, 3, 5, 3},           // relative to LASTPOINT (the previous row)
      /*3*/ {"@5<90", RTNORM, 3, 10, 3},          // polar from LASTPOINT
      /*4*/ {"10<0", RTNORM, 10, 0, 0},           // polar from the origin
      /*5*/ {"@", RTNORM, 10, 0, 0},              // LASTPOINT itself
      /*6*/ {"", RTNONE, 0, 0, 0},
      /*7*/ {"^C", RTCAN, 0, 0, 0},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    script(std::string(rows[i].answer) + "\n");
    ads_point p = {-1, -1, -1};
    EXPECT_EQ(acedGetPoint(nullptr, "\nPoint: ", p), rows[i].rc);
    if (rows[i].rc == RTNORM) {
      EXPECT_NEAR(p[0], rows[i].x, 1e-9);
      EXPECT_NEAR(p[1], rows[i].y, 1e-9);
      EXPECT_NEAR(p[2], rows[i].z, 1e-9);
    }
  }
}

TEST_F(InputTest, AngleOverrideAndObjectSnapOverride) {
  ads_point base = {1, 1, 0}, p;
  script("<90 5,8\n<0 4\n_end,int 3,3\n");
  EXPECT_EQ(acedGetPoint(base, "\nPoint: ", p), RTNORM);
  EXPECT_NEAR(p[0], 1, 1e-12);  // projected onto the ray up from the base
  EXPECT_NEAR(p[1], 8, 1e-12);
  EXPECT_EQ(acedGetPoint(base, "\nPoint: ", p), RTNORM);  // a distance along the ray
  EXPECT_NEAR(p[0], 5, 1e-12);
  EXPECT_NEAR(p[1], 1, 1e-12);
  EXPECT_EQ(acedGetPoint(base, "\nPoint: ", p), RTNORM);
  EXPECT_EQ(p[0], 3);
  EXPECT_NE(transcript().find("Angle Override: 90"), std::string::npos);
  EXPECT_EQ(transcript().find("Invalid"), std::string::npos);
}

TEST_F(InputTest, InvalidPointIsAskedAgainAndTheTranscriptShowsIt) {
  script("abc 4,4\n");
  ads_point p;
  EXPECT_EQ(acedGetPoint(nullptr, "\nPoint: ", p), RTNORM);
  EXPECT_EQ(p[0], 4);
  EXPECT_EQ(transcript(), "\nPoint: abc\nInvalid point.\nPoint: 4,4");
}

// A prompt without a line start of its own comes again on a new line after the refusal.
TEST_F(InputTest, APromptAskedAgainStartsItsOwnLine) {
  script("abc 2\n");
  double d = 0;
  EXPECT_EQ(acedGetReal("Number: ", &d), RTNORM);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(transcript(), "Number: abc\nRequires a real value.\nNumber: 2");
}

TEST_F(InputTest, KeywordsAbbreviationsAndGlobalNames) {
  // Each row: keyword list, typed answer, expected code, expected acedGetInput text.
  struct Row {
    const char* list;
    const char* typed;
    int rc;
    const char* input;
  } rows[] = {
      /*0*/ {"Yes No", "y", RTKWORD, "Yes"},
      /*1*/ {"Yes No", "NO", RTKWORD, "No"},
      /*2*/ {"LType Layer", "lt", RTKWORD, "LType"},
      /*3*/ {"LType Layer", "l", RTKWORD, "Layer"},      // "l" is too short for LType
      /*4*/ {"eXit Undo", "x", RTKWORD, "eXit"},
      /*5*/ {"eXit Undo", "exit", RTKWORD, "eXit"},
      /*6*/ {"Oui Non _ Yes No", "o", RTKWORD, "Yes"},   // local keyword answers its global one
      /*7*/ {"Oui Non _ Yes No", "_no", RTKWORD, "No"},
      /*8*/ {"A B", "C", RTNORM + 1, ""},              // refused, asked again
      /*9*/ {"LType Layer", "lx", RTNORM + 1, ""},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    bool refused = rows[i].rc == RTNORM + 1;
    script(std::string(rows[i].typed) + (refused ? " ^C\n" : "\n"));
    acedInitGet(0, rows[i].list);
    ads_point p;
    int rc = acedGetPoint(nullptr, "\nPoint or keyword: ", p);
    if (refused) {
      EXPECT_EQ(rc, RTCAN);
      continue;
    }
    EXPECT_EQ(rc, rows[i].rc);
    char buf[133];
    EXPECT_EQ(acedGetInput(buf), RTNORM);
    EXPECT_STREQ(buf, rows[i].input);
  }
}

TEST_F(InputTest, InitgetFlagsApplyToTheNextCallOnly) {
  // 1: Enter refused; the initget is used up by the call.
  script("\n7\n\n");
  acedInitGet(RSG_NONULL, nullptr);
  int v = 0;
  EXPECT_EQ(acedGetInt("\nInt: ", &v), RTNORM);
  EXPECT_EQ(v, 7);
  EXPECT_NE(transcript().find("Requires a value."), std::string::npos);
  EXPECT_EQ(acedGetInt("\nInt: ", &v), RTNONE);

  // 2 and 4: zero and negative refused.
  script("0 -3 2.5\n");
  acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
  double d = 0;
  EXPECT_EQ(acedGetReal("\nReal: ", &d), RTNORM);
  EXPECT_EQ(d, 2.5);
  EXPECT_NE(transcript().find("Value must be positive and nonzero."), std::string::npos);

  // 128: any text answers as a keyword.
  script("anything\n");
  acedInitGet(RSG_OTHER, "Yes No");
  ads_point p;
  EXPECT_EQ(acedGetPoint(nullptr, "\nPoint: ", p), RTKWORD);
  char buf[133];
  acedGetInput(buf);
  EXPECT_STREQ(buf, "anything");

  // Integers: out of range and fractions are refused.
  script("40000 1.5 -12\n");
  EXPECT_EQ(acedGetInt("\nInt: ", &v), RTNORM);
  EXPECT_EQ(v, -12);
}

// An integer beyond what the prompt takes is refused naming the limits, within what the flags
// allow; a fraction or a text is no integer.
TEST_F(InputTest, AnIntegerOutOfRangeNamesTheLimits) {
  const struct {
    const char* typed;
    int flags;
    const char* said;
  } rows[] = {
      /* 1 */ {"40000", 0, "The value must lie between -32768 and 32767."},
      /* 2 */ {"-32769", 0, "The value must lie between -32768 and 32767."},
      /* 3 */ {"99999", RSG_NOZERO | RSG_NONEG, "The value must lie between 1 and 32767."},
      /* 4 */ {"40000", RSG_NONEG, "The value must lie between 0 and 32767."},
      /* 5 */ {"99999999999999999999", 0, "The value must lie between -32768 and 32767."},
      /* 6 */ {"1.5", 0, "Requires an integer value."},
      /* 7 */ {"abc", 0, "Requires an integer value."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    cad::commandLine().clearTranscript();
    script(std::string(row.typed) + " 32767\n");
    acedInitGet(row.flags, nullptr);
    int v = 0;
    EXPECT_EQ(acedGetInt("\nInt: ", &v), RTNORM);
    EXPECT_EQ(v, 32767);
    EXPECT_NE(transcript().find(row.said), std::string::npos) << transcript();
  }
}

TEST_F(InputTest, DistancesAndAnglesByNumberOrPoints) {
  ads_point base = {1, 1, 0};
  double d = 0;
  script("12.5\n4,5\n");
  EXPECT_EQ(acedGetDist(base, "\nDist: ", &d), RTNORM);
  EXPECT_EQ(d, 12.5);
  EXPECT_EQ(acedGetDist(base, "\nDist: ", &d), RTNORM);
  EXPECT_DOUBLE_EQ(d, 5);  // from the base to 4,5

  // Without a base: the second point is asked for.
  script("0,0 3,4\n");
  EXPECT_EQ(acedGetDist(nullptr, "\nDist: ", &d), RTNORM);
  EXPECT_DOUBLE_EQ(d, 5);
  EXPECT_NE(transcript().find("Specify second point: 3,4"), std::string::npos);

  // Angles: degrees typed (AUNITS 0), or by points, in radians, 0..2pi.
  double a = 0;
  script("90\n1,0\n-90\n");
  EXPECT_EQ(acedGetAngle(base, "\nAngle: ", &a), RTNORM);
  EXPECT_NEAR(a, kPi / 2, 1e-12);
  EXPECT_EQ(acedGetAngle(base, "\nAngle: ", &a), RTNORM);
  EXPECT_NEAR(a, 3 * kPi / 2, 1e-12);  // from 1,1 down to 1,0
  EXPECT_EQ(acedGetOrient(base, "\nAngle: ", &a), RTNORM);
  EXPECT_NEAR(a, 3 * kPi / 2, 1e-12);

  // Other units of the drawing.
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = 2;  // grads
  ASSERT_EQ(acedSetVar("AUNITS", &rb), RTNORM);
  script("100\n");
  EXPECT_EQ(acedGetAngle(nullptr, "\nAngle: ", &a), RTNORM);
  EXPECT_NEAR(a, kPi / 2, 1e-12);
}

TEST_F(InputTest, StringsWithAndWithoutBlanks) {
  script("two words\nfirst second\n");
  char buf[133];
  EXPECT_EQ(acedGetString(1, "\nText: ", buf), RTNORM);
  EXPECT_STREQ(buf, "two words");
  EXPECT_EQ(acedGetString(0, "\nWord: ", buf), RTNORM);
  EXPECT_STREQ(buf, "first");
  EXPECT_EQ(acedGetString(0, "\nWord: ", buf), RTNORM);
  EXPECT_STREQ(buf, "second");

  // Enter gives an empty string (RTNORM); a text longer than the buffer is cut.
  script("\n" + std::string(40, 'x') + "\n");
  EXPECT_EQ(acedGetString(1, "\nText: ", buf), RTNORM);
  EXPECT_STREQ(buf, "");
  char small[10];
  EXPECT_EQ(acedGetString(1, "\nText: ", small, sizeof small), RTINPUTTRUNCATED);
  EXPECT_EQ(std::strlen(small), 9u);
}

TEST_F(InputTest, KwordPromptAndExhaustedInput) {
  acedInitGet(0, "Red Green Blue");
  script("g\n");
  char buf[133];
  EXPECT_EQ(acedGetKword("\nColour [Red/Green/Blue]: ", buf), RTNORM);
  EXPECT_STREQ(buf, "Green");
  // Nothing left: the input answers like Escape.
  ads_point p;
  EXPECT_EQ(acedGetPoint(nullptr, "\nPoint: ", p), RTCAN);
  EXPECT_NE(transcript().find("*Cancel*"), std::string::npos);
}

TEST_F(InputTest, TransparentCommandAndAutoLispAtAPrompt) {
  double before = cad::getSysVarReal("VIEWSIZE");
  script("'ZOOM 2X (list 7 8) \n");
  ads_point p;
  EXPECT_EQ(acedGetPoint(nullptr, "\nPoint: ", p), RTNORM);
  EXPECT_EQ(p[0], 7);
  EXPECT_EQ(p[1], 8);
  EXPECT_NEAR(cad::getSysVarReal("VIEWSIZE"), before / 2, 1e-12);
}

TEST_F(InputTest, PromptsAndAnswersInTheTranscript) {
  script("5,5\n\n");
  ads_point p;
  acedGetPoint(nullptr, "\nFirst: ", p);
  acedGetPoint(p, "\nSecond: ", p);
  acutPrintf("done");
  EXPECT_EQ(transcript(), "\nFirst: 5,5\nSecond: \ndone");
}

}  // namespace

TEST_F(InputTest, PointPromptsArmedWithArbitraryText) {
  // Each row: initget flags, keyword list, script, expected code, expected acedGetInput text.
  struct Row {
    int flags;
    const char* list;
    const char* script;
    int rc;
    const char* input;
  } rows[] = {
      /*0*/ {RSG_NONULL | RSG_OTHER, "A B", "\na\n", RTKWORD, "A"},  // Enter refused, then the keyword
      /*1*/ {RSG_OTHER, "", "12.5\n", RTKWORD, "12.5"},              // a typed distance is text here
      /*2*/ {RSG_OTHER, "", "_LOCATE\n", RTKWORD, "_LOCATE"},
      /*3*/ {RSG_OTHER, "A B", "\n", RTNONE, ""},
      /*4*/ {RSG_OTHER, "Yes  No ", "n\n", RTKWORD, "No"},
      /*5*/ {RSG_OTHER, "", "-3\n", RTKWORD, "-3"},
  };
  ads_point base = {1, 1, 0};
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    script(rows[i].script);
    acedInitGet(rows[i].flags, rows[i].list);
    ads_point p;
    EXPECT_EQ(acedGetPoint(base, "\nPoint: ", p), rows[i].rc);
    if (rows[i].rc == RTKWORD) {
      char buf[133];
      EXPECT_EQ(acedGetInput(buf), RTNORM);
      EXPECT_STREQ(buf, rows[i].input);
    }
  }
  // Enter at a keyword prompt: RTNONE and an empty answer.
  acedInitGet(0, "Yes No");
  script("\n");
  char buf[133] = "x";
  EXPECT_EQ(acedGetKword("\nSure? ", buf), RTNONE);
  EXPECT_STREQ(buf, "");
}

// The number reader behind every number prompt: a decimal comma where a number is asked (without
// a base point, or with RSG_NUMBER) is no number and no point; a value beyond a drawing's reach
// or not finite is refused with the reason; the next answer is taken.
TEST_F(InputTest, OddNumbersAreRefusedWithTheReasonAndAskedAgain) {
  enum Call { kReal, kDist, kDistFromBase, kAngle, kPoint };
  struct Row {
    Call call;
    int flags;
    const char* script;
    const char* refusal;  // the line after the odd answer
    double value;         // of the answer taken (x for a point)
  } rows[] = {
      /* 0*/ {kReal, 0, "2,5 2\n", "Requires a real value.", 2},
      /* 1*/ {kReal, 0, "1e300 2\n", "The value must lie between -1e+10 and 1e+10.", 2},
      /* 2*/ {kReal, 0, "1e400 2\n", "The value must lie between -1e+10 and 1e+10.", 2},
      /* 3*/ {kDist, RSG_NUMBER, "2,5 3\n", "Requires numeric distance or second point.", 3},
      /* 4*/ {kDist, RSG_NUMBER, "1,000 3\n", "Requires numeric distance or second point.", 3},
      /* 5*/ {kDist, RSG_NUMBER, "-1e11 3\n", "The value must lie between -1e+10 and 1e+10.", 3},
      /* 6*/ {kDist, RSG_NUMBER, "-6e9,0 6e9,0 3\n", "The value must lie between -1e+10 and 1e+10.", 3},
      /* 7*/ {kDist, RSG_NUMBER, "0,0,0 3,4\n", nullptr, 5},  // a point with its z is a point
      /* 8*/ {kDistFromBase, 0, "4,5\n", nullptr, 5},  // a second point from the base
      /* 9*/ {kDist, 0, "0,0 3,4\n", nullptr, 5},  // without the flag a comma gives a point
      /*10*/ {kAngle, RSG_NUMBER, "0,05 90\n", "Requires numeric angle or second point.", kPi / 2},
      /*11*/ {kAngle, 0, "1e300 90\n", "The value must lie between -1e+10 and 1e+10.", kPi / 2},
      /*12*/ {kPoint, RSG_NUMBER, "0,05 2.0,5\n", "Invalid point.", 2},
      /*13*/ {kReal, 0, "1e309 2\n", "The value must lie between -1e+10 and 1e+10.", 2},
      /*14*/ {kDist, 0, "1e309 3\n", "The value must lie between -1e+10 and 1e+10.", 3},
      /*15*/ {kAngle, 0, "-1e309 90\n", "The value must lie between -1e+10 and 1e+10.", kPi / 2},
      /*16*/ {kReal, 0, "1e-400 2\n", "The value must be 0 or at least 2.22507e-308 in size.", 2},
      /*17*/ {kDist, 0, "-1e-320 3\n", "The value must be 0 or at least 2.22507e-308 in size.", 3},
      /*18*/ {kPoint, 0, "0,2e10 2.0,5\n", "The value must lie between -1e+10 and 1e+10.", 2},
  };
  ads_point base = {1, 1, 0};
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    script(rows[i].script);
    const size_t mark = transcript().size();
    double v = 0;
    ads_point p = {0, 0, 0};
    int rc = RTERROR;
    acedInitGet(rows[i].flags, "");
    switch (rows[i].call) {
      case kReal: rc = acedGetReal("\nNumber: ", &v); break;
      case kDist: rc = acedGetDist(nullptr, "\nNumber: ", &v); break;
      case kDistFromBase: rc = acedGetDist(base, "\nNumber: ", &v); break;
      case kAngle: rc = acedGetAngle(nullptr, "\nNumber: ", &v); break;
      case kPoint:
        rc = acedGetPoint(nullptr, "\nNumber: ", p);
        v = p[0];
        break;
    }
    EXPECT_EQ(rc, RTNORM);
    EXPECT_NEAR(v, rows[i].value, 1e-12);
    const std::string shown = transcript().substr(mark);
    if (rows[i].refusal)
      EXPECT_NE(shown.find(std::string("\n") + rows[i].refusal + "\nNumber: "), std::string::npos) << shown;
    else
      EXPECT_EQ(shown.find("Requires"), std::string::npos) << shown;
  }
  // -0 is 0.
  for (Call call : {kReal, kDist}) {
    script("-0 -0.0e5\n");
    double first = 1, second = 1;
    EXPECT_EQ(call == kReal ? acedGetReal("\nNumber: ", &first) : acedGetDist(nullptr, "\nNumber: ", &first), RTNORM);
    EXPECT_EQ(call == kReal ? acedGetReal("\nNumber: ", &second) : acedGetDist(nullptr, "\nNumber: ", &second), RTNORM);
    EXPECT_TRUE(first == 0 && !std::signbit(first)) << first;
    EXPECT_TRUE(second == 0 && !std::signbit(second)) << second;
  }
}
