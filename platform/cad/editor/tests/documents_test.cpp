// System variables (types, read-only ones, ranges, the rules of CLAYER and CECOLOR, reactors,
// drawing-stored values saved with the drawing) and documents (several drawings, the current
// one, nested locks, DBMOD with push and pop, reactors, what a save of another program's drawing
// converts, the memory closed drawings give back).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <sstream>
#include <thread>
#include <vector>

#include "cad/editorreactors.h"
#include "cad/sysvars.h"
#include "editor_fixture.h"
#include "testsupport/cadhost.h"
#include "testsupport/probe.h"
#include "testsupport/process.h"
#include "testsupport/sanitizer.h"
#include "win/files.h"

namespace {

using editortest::EditorTest;

class VarsTest : public EditorTest {};

resbuf shortValue(int v) {
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(v);
  return rb;
}

resbuf realValue(double v) {
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTREAL;
  rb.resval.rreal = v;
  return rb;
}

resbuf textValue(const char* s) {
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char*>(s);
  return rb;
}

TEST_F(VarsTest, TypesOfTheTable) {
  struct Row {
    const char* name;
    int type;
  } rows[] = {
      {"CMDECHO", RTSHORT}, {"VIEWSIZE", RTREAL},    {"SCREENSIZE", RTPOINT}, {"LASTPOINT", RT3DPOINT},
      {"CLAYER", RTSTR},    {"CMDNAMES", RTSTR},     {"USERI1", RTSHORT},     {"USERR2", RTREAL},
      {"LIMMIN", RTPOINT},  {"DIMSCALE", RTREAL},    {"CECOLOR", RTSTR},      {"OSMODE", RTSHORT},
      {"UCSORG", RT3DPOINT}, {"MODEMACRO", RTSTR},   {"_VERNUM", RTSTR},      {"LOCALROOTPREFIX", RTSTR},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    resbuf rb;
    ASSERT_EQ(acedGetVar(r.name, &rb), RTNORM);
    EXPECT_EQ(rb.restype, r.type);
    if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  }
  resbuf rb;
  EXPECT_EQ(acedGetVar("NOSUCHVAR", &rb), RTERROR);
  EXPECT_EQ(acedGetVar("screensize", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rpoint[0], cad::kScreenWidth);
}

TEST_F(VarsTest, ChecksOnSetting) {
  struct Row {
    const char* name;
    resbuf value;
    int rc;
  } rows[] = {
      /* 0*/ {"CMDNAMES", textValue("X"), RTREJ},       // read-only
      /* 1*/ {"SCREENSIZE", realValue(1), RTREJ},
      /* 2*/ {"LUNITS", shortValue(0), RTREJ},          // out of range
      /* 3*/ {"LUNITS", shortValue(6), RTREJ},
      /* 4*/ {"LUNITS", shortValue(4), RTNORM},
      /* 5*/ {"OSMODE", shortValue(20000), RTREJ},
      /* 6*/ {"TEXTSIZE", realValue(0), RTREJ},
      /* 7*/ {"TEXTSIZE", shortValue(3), RTNORM},       // an integer sets a real
      /* 8*/ {"USERI1", realValue(1.5), RTREJ},         // a fraction does not set a short
      /* 9*/ {"USERI1", realValue(2.0), RTNORM},
      /*10*/ {"USERI1", textValue("2"), RTREJ},
      /*11*/ {"CLAYER", textValue("NOSUCHLAYER"), RTREJ},
      /*12*/ {"CLAYER", textValue("0"), RTNORM},
      /*13*/ {"CECOLOR", textValue("bylayer"), RTNORM},
      /*14*/ {"CECOLOR", textValue("3"), RTNORM},
      /*15*/ {"CECOLOR", textValue("300"), RTREJ},
      /*16*/ {"CELTYPE", textValue("NOSUCHLINETYPE"), RTREJ},
      /*17*/ {"NOSUCHVAR", shortValue(1), RTERROR},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(acedSetVar(rows[i].name, &rows[i].value), rows[i].rc);
  }
  EXPECT_EQ(cad::getSysVarInt("LUNITS"), 4);
  EXPECT_EQ(cad::getSysVarReal("TEXTSIZE"), 3.0);
  EXPECT_EQ(db->cecolor().colorIndex(), 3);
}

TEST_F(VarsTest, ReactorsHearEveryChangeWithItsOutcome) {
  struct Listener : AcEditorReactor {
    std::vector<std::string> seen;
    void sysVarWillChange(const char* n) override { seen.push_back(std::string("will ") + n); }
    void sysVarChanged(const char* n, Adesk::Boolean ok) override { seen.push_back(std::string(n) + (ok ? " ok" : " refused")); }
  } listener;
  acedEditor->addReactor(&listener);
  resbuf one = shortValue(1), bad = shortValue(99);
  acedSetVar("ORTHOMODE", &one);
  acedSetVar("ORTHOMODE", &bad);
  acedEditor->removeReactor(&listener);
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"will ORTHOMODE", "ORTHOMODE ok", "will ORTHOMODE", "ORTHOMODE refused"}));
}

TEST_F(VarsTest, DrawingVariablesAreSavedWithTheDrawing) {
  resbuf v = shortValue(17);
  ASSERT_EQ(acedSetVar("USERI2", &v), RTNORM);
  resbuf echo = shortValue(0);
  ASSERT_EQ(acedSetVar("CMDECHO", &echo), RTNORM);
  std::string file = root.native("saved.dxf");
  ASSERT_TRUE(cad::saveDocument(doc, file.c_str()));
  EXPECT_EQ(cad::getSysVarInt("DBMOD"), 0);
  cad::closeAllDocuments();
  resbuf zero = shortValue(0);
  AcApDocument* other = cad::newDocument();
  acedSetVar("USERI2", &zero);
  AcApDocument* reopened = cad::openDocument(file.c_str());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(curDoc(), reopened);
  EXPECT_EQ(cad::getSysVarInt("USERI2"), 17);
  EXPECT_EQ(cad::getSysVarInt("CMDECHO"), 0);  // a session variable keeps its value
  EXPECT_EQ(cad::getSysVarInt("DWGTITLED"), 1);
  EXPECT_EQ(cad::getSysVarText("DWGNAME"), "saved.dxf");
  (void)other;
}

// A drawing not saved yet has one name: DWGNAME answers the name every message gives it.
TEST_F(VarsTest, DwgnameOfANewDrawingIsTheNameMessagesGiveIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"Start", "Start.dxf"}, {"Plan.dwg", "Plan.dxf"}, {"Part.dxf", "Part.dxf"}};
  for (const auto& [given, name] : cases) {
    SCOPED_TRACE(given);
    cad::closeAllDocuments();
    ASSERT_NE(cad::newDocument(given), nullptr);
    EXPECT_EQ(cad::getSysVarText("DWGNAME"), name);
    run("LINE 0,0 1,1 \n");
    EXPECT_EQ(cad::unsavedDrawingFiles(), std::vector<std::string>{name});
  }
}

class DocumentsTest : public EditorTest {};

TEST_F(DocumentsTest, OpeningSaysWhichNamesWereRepaired) {
  std::string file = root.native("other.dxf");
  ASSERT_TRUE(win::writeFileAtomic(file, "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nWALL?\n70\n0\n"
                                   "0\nENDTAB\n0\nENDSEC\n0\nEOF\n"));
  ASSERT_NE(cad::openDocument(file.c_str()), nullptr);
  EXPECT_NE(transcript().find("other.dxf\", line 9: LAYER name \"WALL?\" holds characters names exclude: renamed \"WALL_\"."),
            std::string::npos) << transcript();
}

// What the open drops is said: the objects whose owner the file does not hold with what they own,
// and dictionary entries naming objects the file does not keep.
TEST_F(DocumentsTest, OpeningSaysWhichObjectsAndEntriesItDrops) {
  const std::string file = root.native("dropped.dxf");
  ASSERT_TRUE(win::writeFileAtomic(
      file, "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nA0\n330\n0\n100\nAcDbDictionary\n3\nGONE\n350\n77\n"
            "0\nDICTIONARY\n5\nA1\n330\n99\n100\nAcDbDictionary\n3\nPART\n350\nB0\n"
            "0\nXRECORD\n5\nB0\n330\nA1\n100\nAcDbXrecord\n1\nkept\n0\nENDSEC\n0\nEOF\n"));
  ASSERT_NE(cad::openDocument(file.c_str()), nullptr);
  EXPECT_NE(transcript().find("dropped.dxf\": 2 objects whose owner the file does not hold (left by an erased object) "
                              "were dropped: DICTIONARY A1 and XRECORD B0."),
            std::string::npos) << transcript();
  EXPECT_NE(transcript().find("dropped.dxf\": one dictionary entry naming an object the file does not keep was "
                              "dropped: entry \"GONE\" of dictionary A0 -> 77."),
            std::string::npos) << transcript();
}

// Names a drawing brings reach the terminal and the transcript escaped at the open: a control
// character of a layer name, of an unknown code page or of a dropped dictionary entry is shown
// as \xHH, so that no escape sequence (ESC[2J clears the screen) acts.
TEST_F(DocumentsTest, NamesOfADrawingAreShownEscapedAtTheOpen) {
  const std::string names = root.native("names.dxf");
  ASSERT_TRUE(win::writeFileAtomic(
      names, "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$DWGCODEPAGE\n3\nDOS\x1b[2J\n0\nENDSEC\n"
             "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nW\x1b[2JALL?\n70\n0\n0\nENDTAB\n0\nENDSEC\n"
             "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nNOWHERE\x1b[2J\n10\n0\n20\n0\n30\n0\n"
             "0\nLINE\n8\n0\n6\nDASH\x1b[2J\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDSEC\n0\nEOF\n"));
  const std::string entries = root.native("entries.dxf");
  ASSERT_TRUE(win::writeFileAtomic(
      entries, "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nA0\n330\n0\n100\nAcDbDictionary\n3\nGO\x1b[2JNE\n350\n77\n"
               "0\nENDSEC\n0\nEOF\n"));
  ASSERT_NE(cad::openDocument(names.c_str()), nullptr);
  ASSERT_NE(cad::openDocument(entries.c_str()), nullptr);
  const std::string said = transcript();
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  // A block or linetype name with a control character is repaired as the file is read.
  for (const char* shown : {"\"DOS\\x1B[2J\"", "\"W\\x1B[2JALL?\"", "block NOWHERE_[2J", "linetype DASH_[2J",
                            "entry \"GO\\x1B[2JNE\""})
    EXPECT_NE(said.find(shown), std::string::npos) << shown << "\n" << said;
}

// Another program's drawing (R2010, written by ezdxf) whose entities have true colours: the save
// keeps the colours they show as the nearest indexed colours, and says so once, beside the
// version it changed; ezdxf reads the saved drawing back with those colours.
TEST_F(DocumentsTest, TrueColoursAreSavedAsTheNearestIndexedColours) {
  if (!testsupport::havePython("ezdxf")) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string script = testsupport::env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/ezdxf/true_colors.py";
  const std::string in = root.native("other.dxf"), out = root.native("saved.dxf"), report = root.native("colors.txt");
  ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", script, "write", in}), 0);
  AcApDocument* opened = cad::openDocument(in.c_str());
  ASSERT_NE(opened, nullptr);
  ASSERT_TRUE(cad::saveDocument(opened, out.c_str()));
  ASSERT_TRUE(cad::saveDocument(opened, out.c_str()));
  const std::string said = "\nTrue colours were converted: 4 entities are saved with the nearest indexed colour, "
                           "as AC1015 (R2000) holds no true colours.";
  const std::string& t = transcript();
  EXPECT_NE(t.find("\nThe drawing was read as AC1024 (R2010); it is saved as AC1015 (R2000), the version this host "
                   "writes." + said),
            std::string::npos) << t;
  size_t times = 0;
  for (size_t at = t.find(said); at != std::string::npos; at = t.find(said, at + 1)) ++times;
  EXPECT_EQ(times, 1u) << t;
  ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", script, "read", out}, "/dev/null", report), 0)
      << testsupport::readText(report);
  EXPECT_EQ(testsupport::readText(report),
            "version AC1015 errors 0\n"
            "model LINE 30 -\n"       // #FF8000: orange (#FF7F00)
            "model LINE 5 -\n"        // #0000FF beside red: blue
            "model CIRCLE 7 -\n"      // black: 7, black on a light background
            "model LINE 3 -\n"        // an indexed colour stays
            "model INSERT 256 -\n"
            "PART CIRCLE 8 -\n");     // #808080 in a block
}

// Multiline texts with embedded objects (their columns): the save says how many entities keep
// their own values alone, in the singular or the plural.
TEST_F(DocumentsTest, EmbeddedObjectsLeftOutAreCountedAtTheSave) {
  const std::string mtext = "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nText\n101\nEmbedded Object\n70\n1\n";
  const struct {
    int texts;
    const char* said;
  } cases[] = {
      {1, ": 1 entity is saved with its own values alone, as AC1015 (R2000) holds no embedded objects."},
      {2, ": 2 entities are saved with their own values alone, as AC1015 (R2000) holds no embedded objects."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts);
    const std::string in = root.native("columns.dxf"), out = root.native("saved.dxf");
    std::string drawing = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < c.texts; ++i) drawing += mtext;
    ASSERT_TRUE(win::writeFileAtomic(in, drawing + "0\nENDSEC\n0\nEOF\n"));
    cad::commandLine().clearTranscript();
    AcApDocument* opened = cad::openDocument(in.c_str());
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(cad::saveDocument(opened, out.c_str()));
    EXPECT_NE(transcript().find("\nEmbedded objects (the columns of newer multiline texts) were left out" +
                                std::string(c.said)),
              std::string::npos)
        << transcript();
    cad::closeDocument(opened);
  }
}

// Drawings of other programs (written by ezdxf) whose references come before their blocks: a
// block that refers to a block defined after it, a dimension's block that refers to arrow blocks
// after it, BLOCKS after ENTITIES, an R2000 drawing without its BLOCK_RECORD table (also without
// the block its paper-space layout names). Every reference keeps its block, one of a block the
// file does not define its name; the open says once what was missing; ezdxf reads the saved
// drawing, audits it clean and finds the same references; the saved drawing opens without a word.
TEST_F(DocumentsTest, ReferencesKeepTheirBlocksWhereverTheFileDefinesThem) {
  if (!testsupport::havePython("ezdxf")) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string script = testsupport::env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/ezdxf/block_orders.py";
  ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", script, "write", root.native("")}), 0);
  const std::string references = "*D1: _CLOSEDFILLED _CLOSEDFILLED\n"
                                 "*Model_Space: OUTER *D1\n"
                                 "*Paper_Space: OUTER\n"
                                 "INNER: \n"
                                 "OUTER: INNER\n"
                                 "_CLOSEDFILLED: \n";
  const std::string withNowhere = "*D1: _CLOSEDFILLED _CLOSEDFILLED\n"
                                  "*Model_Space: OUTER *D1 NOWHERE\n"
                                  "*Paper_Space: OUTER\n"
                                  "INNER: \n"
                                  "NOWHERE: \n"
                                  "OUTER: INNER\n"
                                  "_CLOSEDFILLED: \n";
  const std::string missing = "\": the block NOWHERE is referenced but not defined in the file; it is kept as an empty "
                              "block, so its references keep their name.";
  const std::string rebuilt = "\": the drawing has no BLOCK_RECORD table, which drawings of its version hold: it was "
                              "rebuilt from the blocks.";
  const struct {
    const char* file;
    const std::string& said;  // once, at the open
    const std::string& read;  // what ezdxf reads of the saved drawing's references
  } cases[] = {
      {"r12.dxf", missing, withNowhere},
      {"r12_blocks_last.dxf", missing, withNowhere},
      {"r2000_no_block_records.dxf", rebuilt, references},
      {"r2000_no_paper_block.dxf", rebuilt, references},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string in = root.native(c.file), out = root.native(std::string("saved_") + c.file);
    const size_t from = transcript().size();
    AcApDocument* opened = cad::openDocument(in.c_str());
    ASSERT_NE(opened, nullptr);
    const std::string said = transcript().substr(from);
    auto times = [&](const std::string& what) {
      size_t n = 0;
      for (size_t k = said.find(what); k != std::string::npos; k = said.find(what, k + 1)) ++n;
      return n;
    };
    EXPECT_EQ(times("\"" + in + c.said), 1u) << said;
    EXPECT_EQ(times("referenced but not defined") + times("BLOCK_RECORD"), 1u) << said;  // nothing else said
    ASSERT_TRUE(cad::saveDocument(opened, out.c_str()));
    const std::string report = root.native("report.txt");
    ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", script, "read", out}, "/dev/null", report), 0)
        << testsupport::readText(report);
    EXPECT_EQ(testsupport::readText(report), "version AC1015 errors 0 fixes 0\n" + c.read);
    const size_t before = transcript().size();
    ASSERT_NE(cad::openDocument(out.c_str()), nullptr);
    EXPECT_EQ(transcript().find("saved_", before), std::string::npos) << transcript().substr(before);
  }
}

// A drawing file of group code and value pairs.
std::string dxfOf(const std::vector<std::pair<int, std::string>>& tags) {
  std::string text;
  for (const auto& [code, value] : tags) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// Linetypes that a drawing's lines and layers name but its file does not define: a drawing as
// dia writes it (R12, a LAYER table and no LTYPE table), one whose LTYPE table (written by ezdxf)
// lacks the linetype, and one that defines it after the layer that names it. cadhost opens and
// saves each: every name is kept, those of bin/torqvane.lin with its pattern, the others as
// continuous linetypes of that name, and the open names the missing ones once; ezdxf reads the
// saved drawing with those names and audits it clean, and it opens again without a word.
TEST_F(DocumentsTest, LinetypesTheFileDoesNotDefineKeepTheirNames) {
  if (!testsupport::havePython("ezdxf")) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string script = testsupport::env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/ezdxf/linetypes.py";
  const std::string lin = testsupport::readText(testsupport::env("TORQVANE_SOURCE") + "/data/bin/torqvane.lin");
  ASSERT_TRUE(root.write("dia.dxf", dxfOf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
                                           {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"},
                                           {0, "LAYER"}, {2, "AXES"}, {70, "0"}, {62, "7"}, {6, "CENTER"},
                                           {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
                                           {0, "LINE"}, {8, "AXES"}, {6, "DASHED"}, {10, "0"}, {20, "0"}, {11, "100"}, {21, "0"},
                                           {0, "LINE"}, {8, "AXES"}, {6, "WAVY"}, {10, "0"}, {20, "10"}, {11, "100"}, {21, "10"},
                                           {0, "LINE"}, {8, "AXES"}, {10, "0"}, {20, "20"}, {11, "100"}, {21, "20"},
                                           {0, "ENDSEC"}, {0, "EOF"}})));
  ASSERT_TRUE(root.write("defined_later.dxf",
                         dxfOf({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"},
                                {0, "LAYER"}, {2, "AXES"}, {70, "0"}, {62, "7"}, {6, "DASHED"}, {0, "ENDTAB"},
                                {0, "TABLE"}, {2, "LTYPE"}, {70, "1"}, {0, "LTYPE"}, {2, "DASHED"}, {70, "0"},
                                {3, "Own dashes"}, {72, "65"}, {73, "2"}, {40, "3"}, {49, "2"}, {49, "-1"},
                                {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
                                {0, "LINE"}, {8, "AXES"}, {10, "0"}, {20, "0"}, {11, "100"}, {21, "0"},
                                {0, "ENDSEC"}, {0, "EOF"}})));
  ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", script, "write", root.native("ezdxf.dxf")}), 0);
  const std::string version = "version AC1015 errors 0 fixes 0\n";
  const std::string diaLines = "LAYER AXES CENTER\nLINE AXES DASHED\nLINE AXES WAVY\nLINE AXES BYLAYER\n";
  const struct {
    const char* file;
    bool lin;            // bin/torqvane.lin is installed
    const char* said;    // at the open, after the file's name ("" nothing)
    std::string read;    // what ezdxf reads of the saved drawing
  } cases[] = {
      /* 0*/ {"dia.dxf", true,
              ": the linetypes CENTER, DASHED and WAVY are used but not defined in the file; CENTER and DASHED are "
              "defined from bin/torqvane.lin, WAVY is kept as a continuous linetype of that name.",
              version + diaLines + "LTYPE CENTER 30,1.5,6,1.5\nLTYPE DASHED 6,1.5\nLTYPE WAVY -\n"},
      /* 1*/ {"dia.dxf", false,
              ": the linetypes CENTER, DASHED and WAVY are used but not defined in the file; they are kept as "
              "continuous linetypes of those names.",
              version + diaLines + "LTYPE CENTER -\nLTYPE DASHED -\nLTYPE WAVY -\n"},
      /* 2*/ {"ezdxf.dxf", true,
              ": the linetype DASHED is used but not defined in the file; it is defined from bin/torqvane.lin.",
              version + "LAYER HIDDENEDGES DASHED\nLINE 0 DASHED\nLINE HIDDENEDGES BYLAYER\nLTYPE DASHED 6,1.5\n"},
      /* 3*/ {"defined_later.dxf", true, "", version + "LAYER AXES DASHED\nLINE AXES BYLAYER\nLTYPE DASHED 2,1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.lin ? " with" : " without") + " torqvane.lin");
    if (c.lin) ASSERT_TRUE(root.write("bin/torqvane.lin", lin));
    else ASSERT_TRUE(win::removeFile(root.native("bin/torqvane.lin")));
    const std::string in = root.native(c.file), out = root.native("saved.dxf"), shown = root.native("shown.txt");
    ASSERT_EQ(testsupport::runProgram({testsupport::env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(),
                                       "--open", in, "--save", out},
                                      "/dev/null", shown),
              0);
    const std::string said = testsupport::readText(shown);
    size_t times = 0;
    for (size_t k = said.find("used but not defined"); k != std::string::npos; k = said.find("used but not defined", k + 1))
      ++times;
    EXPECT_EQ(times, *c.said ? 1u : 0u) << said;
    if (*c.said) EXPECT_NE(said.find("\n\"" + in + "\"" + c.said + "\n"), std::string::npos) << said;
    const std::string report = root.native("report.txt");
    ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", script, "read", out}, "/dev/null", report), 0)
        << testsupport::readText(report);
    EXPECT_EQ(testsupport::readText(report), c.read);
    // The saved drawing defines them: it opens without a word about them.
    ASSERT_EQ(testsupport::runProgram({testsupport::env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(),
                                       "--open", out},
                                      "/dev/null", shown),
              0);
    EXPECT_EQ(testsupport::readText(shown).find("used but not defined"), std::string::npos) << testsupport::readText(shown);
  }
}

// Drawings without paper limits, as FreeCAD, gnuplot and dia export them (a header with
// $INSUNITS alone) or with no header at all, opened and saved by cadhost: a metric unit gives the
// metric measurement and the A3 sheet in that unit where the file gives no limits; what the
// file gives is kept; no unit, or an imperial one, keeps the host's defaults. ezdxf reads the
// saved header.
TEST_F(DocumentsTest, DrawingsInMetricUnitsGetTheMetricSheet) {
  if (!testsupport::havePython("ezdxf")) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string script = testsupport::env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/ezdxf/header_values.py";
  const std::vector<std::pair<int, std::string>> entities = {
      {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "100"}, {21, "50"},
      {0, "ENDSEC"}, {0, "EOF"}};
  auto drawing = [&](std::vector<std::pair<int, std::string>> header) {
    std::vector<std::pair<int, std::string>> tags;
    if (!header.empty()) {
      tags = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}};
      tags.insert(tags.end(), header.begin(), header.end());
      tags.push_back({0, "ENDSEC"});
    }
    tags.insert(tags.end(), entities.begin(), entities.end());
    return dxfOf(tags);
  };
  const struct {
    const char* name;
    std::vector<std::pair<int, std::string>> header;  // after $ACADVER (none: no HEADER section)
    const char* read;  // $MEASUREMENT, $LIMMIN, $LIMMAX, $PLIMMAX of the saved drawing
  } cases[] = {
      /* 0*/ {"millimetres", {{9, "$INSUNITS"}, {70, "4"}}, "1 0,0 420,297 420,297"},
      /* 1*/ {"centimetres", {{9, "$INSUNITS"}, {70, "5"}}, "1 0,0 42,29.7 42,29.7"},
      /* 2*/ {"metres", {{9, "$INSUNITS"}, {70, "6"}}, "1 0,0 0.42,0.297 0.42,0.297"},
      /* 3*/ {"own measurement and limits",
              {{9, "$INSUNITS"}, {70, "4"}, {9, "$MEASUREMENT"}, {70, "0"}, {9, "$LIMMIN"}, {10, "10"}, {20, "20"},
               {9, "$LIMMAX"}, {10, "210"}, {20, "120"}},
              "0 10,20 210,120 420,297"},
      /* 4*/ {"limits from a corner", {{9, "$INSUNITS"}, {70, "4"}, {9, "$LIMMIN"}, {10, "-10"}, {20, "-5"}},
              "1 -10,-5 410,292 420,297"},
      /* 5*/ {"inches", {{9, "$INSUNITS"}, {70, "1"}}, "0 0,0 12,9 12,9"},
      /* 6*/ {"unitless", {{9, "$INSUNITS"}, {70, "0"}}, "0 0,0 12,9 12,9"},
      /* 7*/ {"astronomical units", {{9, "$INSUNITS"}, {70, "18"}}, "0 0,0 12,9 12,9"},
      /* 8*/ {"no header", {}, "0 0,0 12,9 12,9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = root.native("in.dxf"), out = root.native("saved.dxf"), report = root.native("header.txt");
    ASSERT_TRUE(root.write("in.dxf", drawing(c.header)));
    ASSERT_EQ(testsupport::runProgram({testsupport::env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(),
                                       "--open", in, "--save", out}),
              0);
    ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", script, out, "$MEASUREMENT", "$LIMMIN", "$LIMMAX", "$PLIMMAX"},
                                      "/dev/null", report),
              0);
    std::istringstream lines(testsupport::readText(report));
    std::string audit, line, values;
    std::getline(lines, audit);
    EXPECT_EQ(audit, "errors 0");
    while (std::getline(lines, line)) values += (values.empty() ? "" : " ") + line.substr(line.find(' ') + 1);
    EXPECT_EQ(values, c.read);
  }
}

TEST_F(DocumentsTest, SeveralDocumentsAndTheCurrentOne) {
  struct Listener : AcApDocManagerReactor {
    std::vector<std::string> seen;
    void documentBecameCurrent(AcApDocument* d) override { seen.push_back(std::string("current ") + d->docTitle()); }
    void documentToBeDestroyed(AcApDocument* d) override { seen.push_back(std::string("destroy ") + d->docTitle()); }
  } listener;
  acDocManagerPtr()->addReactor(&listener);
  AcApDocument* second = cad::newDocument("Second.dwg");
  EXPECT_EQ(acDocManagerPtr()->curDocument(), second);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), second->database());
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 2);
  ads_point p = {3, 4, 0};
  resbuf lp;
  lp.restype = RT3DPOINT;
  std::copy(p, p + 3, lp.resval.rpoint);
  acedSetVar("LASTPOINT", &lp);
  acDocManagerPtr()->setCurDocument(doc);
  resbuf got;
  acedGetVar("LASTPOINT", &got);
  EXPECT_EQ(got.resval.rpoint[0], 0);  // each document has its own
  cad::closeDocument(doc);
  EXPECT_EQ(acDocManagerPtr()->curDocument(), second);
  acDocManagerPtr()->removeReactor(&listener);
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"current Second.dwg", "current Test.dwg", "destroy Test.dwg",
                                                     "current Second.dwg"}));
}

TEST_F(DocumentsTest, LocksNest) {
  AcApDocManager* dm = acDocManagerPtr();
  EXPECT_EQ(doc->lockMode(), AcAp::kNotLocked);
  EXPECT_EQ(dm->lockDocument(doc, AcAp::kWrite), Acad::eOk);
  EXPECT_EQ(dm->lockDocument(doc, AcAp::kRead), Acad::eOk);
  EXPECT_EQ(doc->lockMode(), AcAp::kRead);
  EXPECT_EQ(dm->unlockDocument(doc), Acad::eOk);
  EXPECT_EQ(doc->lockMode(), AcAp::kWrite);
  EXPECT_EQ(dm->unlockDocument(doc), Acad::eOk);
  EXPECT_EQ(dm->unlockDocument(doc), Acad::eNotApplicable);
  EXPECT_EQ(doc->lockMode(), AcAp::kNotLocked);
}

TEST_F(DocumentsTest, DbmodWithPushAndPop) {
  EXPECT_EQ(cad::getSysVarInt("DBMOD"), 0);
  doc->pushDbmod();
  line(0, 0, 1, 1);
  EXPECT_NE(cad::getSysVarInt("DBMOD"), 0);
  EXPECT_EQ(doc->popDbmod(), Acad::eOk);
  EXPECT_EQ(cad::getSysVarInt("DBMOD"), 0);
  EXPECT_EQ(doc->popDbmod(), Acad::eInvalidInput);
  line(0, 0, 2, 2);
  EXPECT_NE(cad::getSysVarInt("DBMOD"), 0);
}

}  // namespace

namespace {

// A drawing of blocks: each block name with the blocks it inserts (a LINE where none); model
// space inserts `top`.
std::string blocksDrawing(const std::vector<std::pair<std::string, std::vector<std::string>>>& blocks,
                          const std::string& top) {
  std::string text = "0\nSECTION\n2\nBLOCKS\n";
  auto insert = [](const std::string& name) { return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n1\n20\n1\n30\n0\n"; };
  for (const auto& [name, inside] : blocks) {
    text += "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
    if (inside.empty()) text += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    for (const auto& in : inside) text += insert(in);
    text += "0\nENDBLK\n8\n0\n";
  }
  return text + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + insert(top) + "0\nENDSEC\n0\nEOF\n";
}

}  // namespace

// The blocks on a cycle are named once at the open, whatever the depth of the nest: cycles of
// three and of one beside a block that only leads into one, and a chain of 40 000 blocks each
// inserting the one before (a walk as deep as the chain ran out of stack; a walk from each block
// took minutes).
TEST_F(DocumentsTest, BlocksOnACycleAreNamedAtTheOpenInTimeLinearInTheDrawing) {
  std::vector<std::pair<std::string, std::vector<std::string>>> chain{{"B0", {}}};
  for (int i = 1; i < 40000; ++i) chain.push_back({"B" + std::to_string(i), {"B" + std::to_string(i - 1)}});
  auto ring = chain;  // B0 inserts the last: all 40 000 on one cycle, named in one short line
  ring[0].second = {"B39999"};
  const struct {
    std::string text;
    const char* said;  // after the drawing's name; empty: nothing said
  } rows[] = {
      {blocksDrawing({{"A", {"B"}}, {"B", {"C", "L"}}, {"C", {"A"}}, {"D", {"A"}}, {"E", {"E", "L"}}, {"L", {}}}, "D"),
       "the blocks A, B, C and E reference themselves, directly or through other blocks"},
      {blocksDrawing(chain, "B39999"), ""},
      {blocksDrawing(ring, "B0"), "the blocks B0, B1, B2, B3, B4 and 39995 others reference themselves, directly or through other blocks"},
  };
  for (const auto& r : rows) {
    const std::string file = root.native("cycles.dxf");
    ASSERT_TRUE(win::writeFileAtomic(file, r.text));
    const size_t from = transcript().size();
    ASSERT_NE(cad::openDocument(file.c_str()), nullptr);
    const std::string said = transcript().substr(from);
    if (*r.said) EXPECT_NE(said.find(std::string("cycles.dxf\": ") + r.said + ";"), std::string::npos) << said;
    EXPECT_EQ(said.find("themselves") == std::string::npos && said.find("itself") == std::string::npos, !*r.said) << said;
    EXPECT_LT(said.size(), 400u) << said.substr(0, 400);
  }
}

// Two sessions on one drawing: the second save over the file the other saved since it was read is
// refused naming the file, the other's file stays, and the command offers a name of its own. A
// session's own saves never stand in its way.
TEST_F(DocumentsTest, ASaveOverAFileAnotherSessionSavedSinceItWasReadIsRefused) {
  const std::string file = root.native("plan.dxf");
  ASSERT_TRUE(win::writeFileAtomic(file, "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
  AcApDocument* mine = cad::openDocument(file.c_str());
  AcApDocument* theirs = cad::openDocument(file.c_str());
  ASSERT_TRUE(mine && theirs);
  auto addLine = [](AcApDocument* d, double y) {
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, d->database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    auto* l = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(1, y, 0));
    l->setDatabaseDefaults(d->database());
    ASSERT_EQ(ms->appendAcDbEntity(id, l), Acad::eOk);
    l->close();
    ms->close();
  };
  addLine(theirs, 7);
  ASSERT_TRUE(cad::saveDocument(theirs));
  addLine(theirs, 8);
  ASSERT_TRUE(cad::saveDocument(theirs));  // its own save before is no other's
  const std::string theirText = testsupport::readText(file);

  addLine(mine, 5);
  EXPECT_TRUE(cad::savedElsewhereSinceRead(mine));
  EXPECT_FALSE(cad::saveDocument(mine));
  const std::string refusal = "Cannot save \"" + file +
                              "\": another program or session saved it since this drawing was read; saving would "
                              "lose its changes. Save this drawing under another name (SAVEAS).";
  EXPECT_NE(transcript().find(refusal), std::string::npos) << transcript();
  EXPECT_EQ(testsupport::readText(file), theirText);

  // QSAVE says the same and offers a free name beside it; Enter saves there.
  acDocManagerPtr()->setCurDocument(mine);
  run("QSAVE\n\n");
  const std::string offered = root.native("plan-2.dxf");
  EXPECT_NE(transcript().find("Save drawing under another name <" + offered + ">: "), std::string::npos)
      << transcript();
  EXPECT_NE(transcript().find("Saved the drawing as \"" + offered + "\"."), std::string::npos) << transcript();
  EXPECT_EQ(testsupport::readText(file), theirText);
  EXPECT_TRUE(win::fileExists(offered));
  EXPECT_EQ(cad::failedSaveCount(), 2);
  // Now its own file: QSAVE saves there again without a word against it.
  run("QSAVE\n");
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = transcript().find(what); at != std::string::npos; at = transcript().find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Saved the drawing as \"" + offered + "\"."), 2u) << transcript();
  EXPECT_EQ(count("Cannot save"), 2u) << transcript();
}

namespace {

// The peak resident memory (kB) of a program run to its end; -1 when it failed.
long peakKilobytes(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// A session of the whole installation that opens a drawing, makes a bill, a detail view and
// quick dimensions and closes it unsaved, again and again: what each closed drawing held is given
// back, so that 400 rounds peak as 40 do (the ids' registry held a block of 2 MB for each 80 000
// ids handed out while an old one still held a drawing's).
TEST(ClosedDrawingsTest, FourHundredRoundsPeakAsFortyDo) {
  if (testsupport::kAddressSanitized) GTEST_SKIP() << "the sanitizer keeps freed memory in its quarantine";
  const std::string round =
      "OPEN {ROOT}/base.dxf\n" + testsupport::equalPartsAndBill(2, 0, 300, "100,-300") +
      "TQDETCIRC\n50,0\n60,0\n%set 1001 2:1\n%key Enter\nD\n40,30\n300,0\n300,-40\n"
      "TQDIMQUICK\nW\n-5,-5\n105,105\n\nChained\n90\nCLOSE\nN\n";
  long peak[2] = {};
  testsupport::CadhostRoot hosts[2];
  for (int k = 0; k < 2; ++k) {
    std::string missing;
    ASSERT_TRUE(hosts[k].layOutInstallation(missing)) << missing;
    ASSERT_TRUE(hosts[k].root.write("base.dxf", "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n"
                                                "20\n0\n10\n100\n20\n0\n10\n100\n20\n50\n10\n0\n20\n50\n0\nENDSEC\n0\nEOF\n"));
    std::string rounds, one = round;
    one.replace(one.find("{ROOT}"), 6, hosts[k].root.path());
    for (int i = 0; i < (k == 0 ? 40 : 400); ++i) rounds += one;
    // the shorter script as long as the other (comment lines): both hold their script alike
    if (k == 0)
      for (size_t pad = 0; pad < 360 * one.size(); pad += 64) rounds += ";" + std::string(62, '-') + "\n";
    ASSERT_TRUE(hosts[k].root.write("session.scr", rounds));
  }
  // the two sessions side by side: the longer one sets the pace
  std::vector<std::thread> sessions;
  for (int k = 0; k < 2; ++k)
    sessions.emplace_back([&, k] { peak[k] = peakKilobytes(hosts[k].sessionArgs({"torqvane.arx"})); });
  for (auto& t : sessions) t.join();
  ASSERT_GT(peak[0], 0);
  ASSERT_GT(peak[1], 0);
  EXPECT_LT(peak[1] - peak[0], 1024) << "40 rounds peak at " << peak[0] << " kB, 400 at " << peak[1] << " kB";
}

}  // namespace
