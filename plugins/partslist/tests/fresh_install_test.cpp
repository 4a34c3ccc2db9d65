// The bill of materials out of the box: a copy of the build's installation root, cadhost with the
// core alone (it loads itemroll.arx from its list), no parts program and no test module. The list
// formats come from the installation's own folder; the module answers its own request, so the
// gearbox gets a bill, a parts list and a row of balloons; the saved drawing read by ezdxf shows
// them.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bomfixture.h"
#include "gearbox.h"
#include "testsupport/probe.h"
#include "testsupport/sanitizer.h"

namespace {

using testsupport::env;
using testsupport::readText;
using bomtest::occurrences;

class FreshInstallationTest : public bomtest::BomTest {
 protected:
  void SetUp() override {
    BomTest::SetUp();
    // Everything the build laid out, as a new user gets it (drawings of earlier runs left out).
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(env("TORQVANE_INSTALL"))) {
      const std::string name = entry.path().filename().string();
      if (name == "drawings") continue;
      std::error_code error;
      fs::copy(entry.path(), fs::path(root.path()) / name,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
      ASSERT_FALSE(error) << name << ": " << error.message();
    }
  }

  // cadhost with the core alone on the drawing; the transcript.
  std::string session(const std::string& drawing, const std::string& script) {
    EXPECT_TRUE(root.write("session.scr", script));
    testsupport::runProgram({env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(), "--load",
                             root.native("bin/torqvane.arx"), "--open", drawing, "--script", root.native("session.scr"),
                             "--transcript", root.native("session.txt")});
    return readText(root.native("session.txt"));
  }

  // A drawing of parts written by ezdxf (make_parts.py KIND VERSION): its path.
  std::string partsDrawing(const std::string& kind, const std::string& version) {
    const std::string drawing = root.native(kind + version + ".dxf");
    EXPECT_EQ(std::system(("/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/plugins/partslist/tests/make_parts.py " +
                           kind + " " + version + " " + drawing).c_str()),
              0);
    return drawing;
  }

  // What ezdxf reads of a saved drawing: read_tables.py's lines (and check_balloons.py's).
  static std::string readBack(const std::string& saved, const char* script = "read_tables.py") {
    const std::string report = saved + "." + script;
    EXPECT_EQ(std::system(("/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/plugins/partslist/tests/" + script + " " +
                           saved + " > " + report).c_str()),
              0);
    return readText(report);
  }
};

TEST_F(FreshInstallationTest, MakesABillATableAndBalloons) {
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  const std::string saved = root.native("out.dxf");
  const std::string transcript = session(
      drawing,
      "TQCREATEBOM\nAll\n%set 1000 GEARBOX\n%click 1\n"
      "300,100\n\n"                        // the parts list's corner, one page
      "TQAUTOMATICBALLX\n-20,-20\n280,60\n\n"  // the screws, washers and nuts by a window
      "\n20,70\n\n"                        // the default spacing, the row, placed
      "SAVEAS\n" + saved + "\n");
  EXPECT_EQ(transcript.find("No list format"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
  EXPECT_EQ(occurrences(transcript, bomtest::testApp().getMessage(135)), 1) << transcript;

  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string source = env("TORQVANE_SOURCE") + "/plugins/partslist/tests/";
  const std::string tables = saved + ".tables", balloons = saved + ".balloons";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + source + "read_tables.py " + saved + " > " + tables).c_str()), 0);
  ASSERT_EQ(std::system(("/usr/bin/python3 " + source + "check_balloons.py " + saved + " > " + balloons).c_str()), 0);
  const std::string cells = readText(tables), marks = readText(balloons);
  // One table: the heading, and rows numbered and counted from the parts with their own values.
  EXPECT_EQ(occurrences(cells, "table ZELKPLST"), 1) << cells;
  for (const char* cell : {"cell Item\n", "cell Hexagon head screw\n", "cell ISO 4032 - M10 - 8\n", "cell Steel 200 HV\n",
                           "cell 0.036\n", "cell Shaft\n", "cell 4\n"})
    EXPECT_NE(cells.find(cell), std::string::npos) << cell << cells;
  // Twelve balloons with their leaders, every mark kept by a row, no leaders crossing.
  EXPECT_EQ(occurrences(marks, "leader yes"), 12) << marks;
  EXPECT_NE(marks.find("marks 12, row balloon ids naming a mark: 12"), std::string::npos) << marks;
  EXPECT_NE(marks.find("leaders crossing: 0"), std::string::npos) << marks;
}

// With neither a parts program nor the installation's folder, the command says which is missing.
TEST_F(FreshInstallationTest, WithoutAnyListFormatFolderTheRealCauseIsSaid) {
  std::filesystem::remove_all(root.native("drive_c/Rundholm/Formats"));
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  const std::string transcript = session(drawing, "TQCREATEBOM\nAll\n");
  EXPECT_EQ(occurrences(transcript, bomtest::testApp().getMessage(134)), 1) << transcript;
  EXPECT_EQ(transcript.find(bomtest::testApp().getMessage(84)), std::string::npos) << transcript;
}

// "All" in a drawing without parts, and Enter at the first question, make no bill and say so.
TEST_F(FreshInstallationTest, AChoiceWithoutPartsSaysThatNoBillWasMade) {
  const std::string drawing = root.native("empty.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  for (const char* script : {"TQCREATEBOM\nAll\nLINE\n0,0\n10,0\n\n", "TQCREATEBOM\n\nLINE\n0,0\n10,0\n\n"}) {
    SCOPED_TRACE(script);
    const std::string transcript = session(drawing, script);
    EXPECT_EQ(occurrences(transcript, bomtest::testApp().getMessage(143)), 1) << transcript;
    EXPECT_NE(transcript.find("Specify next point"), std::string::npos) << transcript;
  }
}

// Without the balloon type's library drawing, or with one that does not read as a drawing, each
// balloon command says which block it cannot load and from which file, and ends there before any
// question: no bare host read failure, no claim that the settings are missing. The leader
// command needs no balloon block and still draws its leader.
TEST_F(FreshInstallationTest, WithoutTheBalloonBlockTheCommandsNameItsFile) {
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  const std::string block = root.native("bin/BLK/BALLOON_ISO.dwg");
  struct Row {
    const char* name;
    bool present;
    std::string said;   // the start of the command's one message
    int hostFailures;   // the host's ReadDwgFile lines: one read of the file per command
  } rows[] = {
      {"missing", false, "", 0},
      {"not a drawing", true, "", 4},
  };
  char said[512];
  std::snprintf(said, sizeof said, bomtest::testApp().getMessage(140), "BALLOON_ISO", "blk\\BALLOON_ISO.dwg");
  rows[0].said = said;
  // the file found is named by its full path: the text before it
  std::snprintf(said, sizeof said, bomtest::testApp().getMessage(141), "BALLOON_ISO", "");
  rows[1].said = std::string(said, std::strlen(said) - 1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(block);
    if (row.present) ASSERT_TRUE(root.write("bin/BLK/BALLOON_ISO.dwg", "not a drawing"));
    const std::string transcript = session(drawing,
                                           "TQCREATEBOM\nAll\n%set 1000 GEARBOX\n%click 1\n300,100\n\n"
                                           "TQBALL2\nTQAUTOMATICBALLX\nTQMANUALBALL\nTQBALLLEADER\n0,0\n10,10\n\n\n");
    for (const char* command : {"TQBALL2", "TQAUTOMATICBALLX", "TQMANUALBALL"}) {
      SCOPED_TRACE(command);
      const size_t at = transcript.find(std::string("Command: ") + command);
      ASSERT_NE(at, std::string::npos) << transcript;
      const size_t said = transcript.find(row.said, at), next = transcript.find("\nCommand: ", at);
      EXPECT_LT(said, next) << transcript;
      EXPECT_EQ(transcript.find('\n', said + 1), next) << transcript;   // the message is the last line
    }
    EXPECT_EQ(occurrences(transcript, row.said), 3) << transcript;
    EXPECT_EQ(occurrences(transcript, "\nReadDwgFile "), row.hostFailures) << transcript;
    EXPECT_EQ(transcript.find(bomtest::testApp().getMessage(44)), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("Next point of the leader <end>: 10,10"), std::string::npos) << transcript;
  }
}

// List format files that cannot be opened (sockets here: no one reads them, root included) are
// named when no format of the standard is left, instead of a claim that none was found.
TEST_F(FreshInstallationTest, UnreadableListFormatsAreNamed) {
  const std::string folder = root.native("drive_c/Rundholm/Formats");
  for (const char* name : {"ANSI_BOM.dft", "DIN_BOM.dft", "ISO_BOM.dft"}) {
    const std::string path = folder + "/" + name;
    ASSERT_TRUE(std::filesystem::remove(path)) << path;
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    close(fd);
  }
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  const std::string transcript = session(drawing, "TQCREATEBOM\nAll\n");
  EXPECT_NE(transcript.find("the list format files ANSI_BOM.dft, DIN_BOM.dft, ISO_BOM.dft in "), std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.find(bomtest::testApp().getMessage(84)), std::string::npos) << transcript;
}

// A list format is checked when it is read: a file cut short, a column count its lists do not
// match, and widths or heights out of range are refused naming the file, the section and key and
// the reason, and no bill is made from it; a height of 0 takes the default and says so.
TEST_F(FreshInstallationTest, AListFormatIsCheckedWhenRead) {
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  const std::string path = root.native("drive_c/Rundholm/Formats/ISO_BOM.dft");
  const std::string shipped = readText(path);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = shipped;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const std::string widths = "Width=12.000000,12.000000,55.000000,51.000000,30.000000,20.000000";
  const std::string headingHeight = "RowHeight=7.000000\nTextHeight=3.500000\n\n[Columns]";
  // A value of 200 000 digits is cut short in the message.
  const std::string digits(200000, '9');
  const std::string longSaid = "[Columns] Width, item 1 holds \"" + std::string(40, '9') +
                               "... (200000 characters)\", which is no number from 0.01 to 10000";
  struct Row {
    const char* what;
    std::string text;
    const char* said;   // the key and the reason
    bool made;          // a bill and its list are made (a default taken)
  } rows[] = {
      // 1
      {"cut after 400 bytes", shipped.substr(0, 400), "[Columns] Width is missing", false},
      // 2
      {"six columns, two widths", replaced(widths, "Width=12,12"), "[Columns] Width has 2 items for 6 columns", false},
      // 3
      {"a huge width", replaced(widths, "Width=1e308,12,55,51,30,20"),
       "[Columns] Width, item 1 holds \"1e308\", which is no number from 0.01 to 10000", false},
      // 4
      {"a width that is no number", replaced(widths, "Width=nan,12,55,51,30,20"),
       "[Columns] Width, item 1 holds \"nan\", which is no number from 0.01 to 10000", false},
      // 5
      {"a negative width", replaced(widths, "Width=12,-12,55,51,30,20"),
       "[Columns] Width, item 2 holds \"-12\", which is no number from 0.01 to 10000", false},
      // 6
      {"a tiny text height", replaced(headingHeight, "RowHeight=7.000000\nTextHeight=1e-300\n\n[Columns]"),
       "[Heading] TextHeight holds \"1e-300\", which is no number from 0.01 to 10000", false},
      // 7
      {"an unknown source type", replaced("SourceType=3,4,1,1,1,1", "SourceType=99,-1,1,1,1,1"),
       "[Columns] SourceType, item 1 holds \"99\", which is no whole number from 1 to 4", false},
      // 8
      {"a text height of 0", replaced(headingHeight, "RowHeight=7.000000\nTextHeight=0\n\n[Columns]"),
       "[Heading] TextHeight is 0, no height: 2.5 is used", true},
      // 9
      {"a row height of 0", replaced("RowHeight=7.000000\nTextHeight=3.500000\n\n[DXF]", "RowHeight=0\nTextHeight=3.5\n\n[DXF]"),
       "[Columns] RowHeight is 0, no height: 5 is used", true},
      // 10
      {"a width of 200 000 digits", replaced(widths, "Width=" + digits + ",12,55,51,30,20"), longSaid.c_str(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft", row.text));
    const std::string saved = root.native("out.dxf");
    std::filesystem::remove(saved);
    const std::string transcript =
        session(drawing, "TQCREATEBOM\nAll\n%set 1000 GEARBOX\n%click 1\n300,100\n\nSAVEAS\n" + saved + "\n");
    EXPECT_EQ(occurrences(transcript, std::string("ISO_BOM.dft") + (row.made ? ": " : " cannot be used: ") + row.said),
              1)
        << transcript;
    EXPECT_EQ(occurrences(transcript, bomtest::testApp().getMessage(135)), row.made ? 1 : 0) << transcript;
    EXPECT_EQ(occurrences(transcript, bomtest::testApp().getMessage(40)), row.made ? 0 : 1) << transcript;
    EXPECT_EQ(transcript.find(std::string(100, '9')), std::string::npos);
    // The saved drawing holds a bill (and its table block) only where its list was made.
    const std::string dxf = readText(saved);
    EXPECT_EQ(dxf.find("\nZELKOBOM\n") != std::string::npos, row.made);
    EXPECT_EQ(dxf.find("PLST") != std::string::npos, row.made);
  }
}

// A file named as an ISO list format that cannot be read is named with its reason when no format
// of the standard is left.
TEST_F(FreshInstallationTest, AnUnreadableListFormatIsNamedWithItsReason) {
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  const std::string path = root.native("drive_c/Rundholm/Formats/ISO_BOM.dft");
  namespace fs = std::filesystem;
  struct Row {
    const char* what;
    std::function<void()> make;
    const char* reason;
  } rows[] = {
      // 1
      {"a dangling link", [&] { fs::create_symlink(root.native("nowhere.dft"), path); },
       "it cannot be read (No such file or directory)"},
      // 2
      {"a link loop", [&] { fs::create_symlink(path, path); }, "it cannot be read (Too many levels of symbolic links)"},
      // 3
      {"a folder", [&] { fs::create_directory(path); }, "it is a folder"},
      // 4
      {"an empty file", [&] { ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft", "")); }, "it is empty"},
      // 5
      {"a binary file", [&] { ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft", std::string("\x7f" "ELF\2\1\1\0\0\0", 10))); },
       "it is no text"},
      // 6
      {"UTF-16", [&] { ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft", std::string("\xff\xfe[\0G\0", 6))); },
       "it is UTF-16 text"},
      // 7
      {"no standard", [&] { ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft", "[Columns]\nWidth=10\n")); },
       "it has no [General] StdName"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(path);
    row.make();
    const std::string transcript = session(drawing, "TQCREATEBOM\nAll\n");
    EXPECT_NE(transcript.find("ISO_BOM.dft: " + std::string(row.reason) + "."), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find(bomtest::testApp().getMessage(84)), std::string::npos) << transcript;
  }
}

// Parts placed as arrays (an INSERT with column and row counts), written by ezdxf in R12 and
// R2000: each counts its quantity times its columns times its rows, arrays inside arrayed blocks
// included, in the parts list's quantity cells; TQCHECKBALL places one balloon per array.
TEST_F(FreshInstallationTest, EveryElementOfAnArrayIsCounted) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  for (const char* version : {"R12", "R2000"}) {
    SCOPED_TRACE(version);
    const std::string saved = root.native(std::string("arrays-") + version + "-out.dxf");
    const std::string transcript = session(partsDrawing("arrays", version),
                                           "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
                                           "TQCHECKBALL\n20,60\n\n80,60\n\n20,160\n\n120,200\n\n\n"
                                           "SAVEAS\n" + saved + "\n");
    EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
    const std::string cells = readBack(saved);
    // item, quantity, name of each row
    for (const char* row : {"cell 1\ncell 7\ncell Pin\n", "cell 2\ncell 6\ncell Nut\n", "cell 3\ncell 8\ncell Washer\n"})
      EXPECT_NE(cells.find(row), std::string::npos) << row << cells;
    EXPECT_NE(readBack(saved, "check_balloons.py").find("marks 4, row balloon ids naming a mark: 4"),
              std::string::npos);
  }
}

// TQCHECKBALL with every part ballooned changes nothing and leaves no undo step (it looks at the
// rows and sets the leader's arrow for a while): U after it takes back the balloons it placed
// before.
TEST_F(FreshInstallationTest, CheckBallWithNothingToDoLeavesNoStep) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string transcript = session(partsDrawing("erase", "R2000"),
                                         "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
                                         "%snapshot NONE\nTQCHECKBALL\n-20,20\n\n-20,70\n\n70,20\n\n"
                                         "%snapshot ALL\nTQCHECKBALL\n%snapshot = ALL\nU\n%snapshot = NONE\n");
  EXPECT_NE(transcript.find("%snapshot ALL: same."), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("%snapshot NONE: same."), std::string::npos) << transcript;
}

// A balloon erased by the context menu's Erase or by ERASE takes its leader with it, in the
// command's one undo step; a copy of a balloon, which shares its leader, leaves it.
TEST_F(FreshInstallationTest, AnErasedBalloonTakesItsLeader) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string saved = root.native("erased-balloons.dxf");
  // The id of the references' Erase in the shipped context menus: the items of bin/popsel.mnu are
  // numbered through the file from 5001 (separators and submenu titles aside).
  unsigned erase = 0, items = 0;
  std::string popup;
  std::istringstream menu(readText(root.native("bin/popsel.mnu")));
  for (std::string line; !erase && std::getline(menu, line);) {
    if (line.compare(0, 2, "**") == 0) popup = line.substr(2);
    if (line.empty() || line[0] != '[' || line.compare(0, 3, "[--") == 0 || line.compare(0, 3, "[->") == 0) continue;
    ++items;
    if (popup == "INSERT" && line.compare(0, 7, "[Erase]") == 0) erase = 5000 + items;
  }
  ASSERT_NE(erase, 0u);
  const std::string rightClickErase = "%rightclick " + std::to_string(erase) + "\n~-20,20\n";
  // The balloons by their leaders' ends: one by a crossing window at each.
  auto balloonAt = [](const char* from, const char* to) {
    return std::string("(ssget \"C\" '(") + from + ") '(" + to + ") '((2 . \"ZELKBALL*\")))";
  };
  const std::string transcript = session(
      partsDrawing("erase", "R2000"),
      "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
      "TQCHECKBALL\n-20,20\n\n-20,70\n\n70,20\n\n"
      "(sssetfirst nil " + balloonAt("-30 10", "-10 30") + ")\n" + rightClickErase + "U\n"
      "(sssetfirst nil " + balloonAt("-30 10", "-10 30") + ")\n" + rightClickErase +
      "ERASE\n" + balloonAt("-30 60", "-10 80") + "\n\n"
      // A copy shares the balloon's leader: erased, it leaves the leader to the balloon.
      "COPY\n" + balloonAt("60 10", "80 30") + "\n\n0,0\n0,-40\nERASE\n(ssget \"L\")\n\n"
      "SAVEAS\n" + saved + "\n");
  EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
  EXPECT_EQ(occurrences(transcript, "Command: _ERASE"), 2) << transcript;
  const std::string marks = readBack(saved, "check_balloons.py");
  EXPECT_EQ(occurrences(marks, "balloon marks"), 1) << marks;
  EXPECT_EQ(occurrences(marks, "leader yes"), 1) << marks;
  EXPECT_EQ(occurrences(readText(saved), "\n  0\nLEADER\n"), 1) << marks;
}

// Values that hold MTEXT's control characters (\, { and }) show as written in the parts list's
// cells and in the notes of TQBALLINFO, as ezdxf reads them.
TEST_F(FreshInstallationTest, ValuesShowAsWrittenInCellsAndNotes) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string saved = root.native("values-out.dxf");
  const std::string transcript = session(partsDrawing("values", "R2000"),
                                         "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
                                         "TQBALLINFO\n0,2\n%select 1145 Name\n%click 1144\n"
                                         "%select 1145 Reference\n%click 1144\n%click 1\n20,20\n40,20\n\n\n"
                                         "SAVEAS\n" + saved + "\n");
  EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
  const std::string texts = readBack(saved);
  for (const char* line : {"cell Cover \\P two\ncell C\\\\D-02\n", "cell Plate\ncell C45 {E}\n",
                           "cell Ring {\ncell x\\~y }\n", "text Cover \\P two C\\\\D-02\n"})
    EXPECT_NE(texts.find(line), std::string::npos) << line << texts;
}

// Parts whose attribute tags are lower case (name, designation, qty) join the bill as those with
// upper-case tags do.
TEST_F(FreshInstallationTest, LowerCaseTagsAreParts) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  for (const char* version : {"R12", "R2000"}) {
    SCOPED_TRACE(version);
    const std::string saved = root.native(std::string("lowercase-") + version + "-out.dxf");
    session(partsDrawing("lowercase", version),
            "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\nSAVEAS\n" + saved + "\n");
    const std::string cells = readBack(saved);
    for (const char* row : {"cell 1\ncell 2\ncell Screw\ncell ISO 4017 - M6 x 20\n",
                            "cell 2\ncell 3\ncell Shim\ncell DIN 988 - 6 x 12\n"})
      EXPECT_NE(cells.find(row), std::string::npos) << row << cells;
  }
}

// Blocks holding several parts, written by ezdxf: every part of a placed block has its row, each
// counted over every way down to it (two bolts in one block are 2, a sub-assembly placed twice,
// once mirrored, is 2 pins), also after a refresh of the list.
TEST_F(FreshInstallationTest, EveryPartOfAnAssemblyIsListedAndCounted) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string saved = root.native("assemblies-out.dxf");
  const std::string transcript = session(partsDrawing("assemblies", "R2000"),
                                         "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
                                         "TQREFRPARTLIST\nSAVEAS\n" + saved + "\n");
  EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
  const std::string cells = readBack(saved);
  // quantity and name of each row
  for (const char* row : {"cell 1\ncell Screw\n", "cell 1\ncell Ball\n", "cell 2\ncell Bolt\n", "cell 2\ncell Pin\n"})
    EXPECT_NE(cells.find(row), std::string::npos) << row << cells;
}

// A "#" in a part's value shows in its cell as written, beside the other characters of a value.
TEST_F(FreshInstallationTest, AHashInAValueShowsAsWritten) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string saved = root.native("hashes-out.dxf");
  session(partsDrawing("hashes", "R2000"),
          "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\nSAVEAS\n" + saved + "\n");
  const std::string cells = readBack(saved);
  for (const char* row : {"cell FLOAT#\ncell FLOAT#-1\n", "cell A#B\ncell A#B-1\n", "cell #1\ncell #1-1\n",
                          "cell #4-40 x 1/2\ncell #4-40 x 1/2-1\n", "cell 4-40 x 1/2\ncell 4-40 x 1/2-1\n"})
    EXPECT_NE(cells.find(row), std::string::npos) << row << cells;
}

// A row whose parts were all erased leaves the list at its refresh; the others keep their numbers.
TEST_F(FreshInstallationTest, ARowWithoutPartsLeavesTheRefreshedList) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string saved = root.native("erase-out.dxf");
  const std::string transcript = session(partsDrawing("erase", "R2000"),
                                         "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
                                         "ERASE\n52,0\n\nTQREFRPARTLIST\nSAVEAS\n" + saved + "\n");
  EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
  char said[256];
  std::snprintf(said, sizeof said, bomtest::testApp().getMessage(150), "2");
  EXPECT_EQ(occurrences(transcript, said), 1) << transcript;
  const std::string cells = readBack(saved);
  EXPECT_NE(cells.find("cell 1\ncell 2\ncell Screw\ncell S-1\n"), std::string::npos) << cells;
  EXPECT_EQ(cells.find("cell 0\n"), std::string::npos) << cells;
  EXPECT_EQ(cells.find("cell 2\ncell \n"), std::string::npos) << cells;
  EXPECT_EQ(occurrences(cells, "cell Screw\n"), 1) << cells;
}

// An erased reference of a sub-assembly takes its parts out of the count at the first refresh.
TEST_F(FreshInstallationTest, ARefreshCountsWhatTheDrawingHolds) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string saved = root.native("subs-out.dxf");
  const std::string transcript = session(partsDrawing("subs", "R2000"),
                                         "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
                                         "ERASE\n45,-5\n\nTQREFRPARTLIST\nSAVEAS\n" + saved + "\n");
  EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
  const std::string cells = readBack(saved);
  EXPECT_NE(cells.find("cell 1\ncell Screw\n"), std::string::npos) << cells;
  EXPECT_NE(cells.find("cell 1\ncell Nut\n"), std::string::npos) << cells;
  EXPECT_EQ(cells.find("cell 2\ncell Screw\n"), std::string::npos) << cells;
}

// An exploded sub-assembly leaves its parts drawn where it placed them: the bill follows them
// there (the host's EXPLODE and the drafting one alike), the refresh counts 2 screws and 2 nuts
// and the four balloons stay with their parts.
TEST_F(FreshInstallationTest, PartsOfAnExplodedSubAssemblyStayInTheBill) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  for (const char* explode : {"EXPLODE\n45,-5\n\n", "TQEXPLODE\n45,-5\n\n\n"}) {
    SCOPED_TRACE(explode);
    const std::string saved = root.native(std::string("exploded-") + (explode[0] == 'T' ? "tq" : "host") + ".dxf");
    const std::string transcript = session(partsDrawing("subs", "R2000"),
                                           "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
                                           "TQAUTOMATICBALLX\n-10,-10\n70,10\n\n\n0,50\n\n" +
                                               std::string(explode) + "TQREFRPARTLIST\nSAVEAS\n" + saved + "\n");
    EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
    const std::string cells = readBack(saved);
    EXPECT_NE(cells.find("cell 2\ncell Screw\n"), std::string::npos) << cells << transcript;
    EXPECT_NE(cells.find("cell 2\ncell Nut\n"), std::string::npos) << cells;
    const std::string marks = readBack(saved, "check_balloons.py");
    EXPECT_EQ(occurrences(marks, "leader yes"), 4) << marks;
    EXPECT_NE(marks.find("marks 4, row balloon ids naming a mark: 4"), std::string::npos) << marks;
  }
}

// A part renamed by an outside program (entmod on one of four equal pins) is filed by what it holds
// now: the refresh lists 3 pins and 1 of the new name; a part without its count is said.
TEST_F(FreshInstallationTest, ARefreshKeysEachPartByWhatItHoldsNow) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string saved = root.native("renamed-out.dxf");
  const std::string transcript = session(
      partsDrawing("subs", "R2000"),
      "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
      "(setq pin (ssname (ssget \"_X\" '((2 . \"PIN\"))) 0))\n"
      "(setq a (entget (entnext pin)))\n"
      "(entmod (subst (cons 1 \"Dowel\") (assoc 1 a) a))\n"
      "(entupd pin)\n"
      "TQREFRPARTLIST\nSAVEAS\n" + saved + "\n");
  EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("The part \"Plate, PL-1\" has no QTY attribute: it is not counted."), std::string::npos)
      << transcript;
  const std::string cells = readBack(saved);
  EXPECT_NE(cells.find("cell 3\ncell Pin\n"), std::string::npos) << cells;
  EXPECT_NE(cells.find("cell 1\ncell Dowel\n"), std::string::npos) << cells;
  EXPECT_EQ(cells.find("cell 4\ncell Pin\n"), std::string::npos) << cells;
  EXPECT_EQ(cells.find("cell 4\ncell Dowel\n"), std::string::npos) << cells;
}

// An automatic row on two references of a sub-assembly balloons every part of both: two screws
// and two nuts.
TEST_F(FreshInstallationTest, AnAutomaticRowBalloonsEveryPartOfAnAssembly) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string saved = root.native("subs-balloons.dxf");
  const std::string transcript = session(partsDrawing("subs", "R2000"),
                                         "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
                                         "TQAUTOMATICBALLX\n-10,-10\n70,10\n\n\n0,50\n\n"
                                         "SAVEAS\n" + saved + "\n");
  EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
  const std::string marks = readBack(saved, "check_balloons.py");
  EXPECT_EQ(occurrences(marks, "leader yes"), 4) << marks << transcript;
}

// The balloon of an erased or exploded part goes with it, in the command's own undo step.
TEST_F(FreshInstallationTest, BalloonsGoWithTheirParts) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string balloons = "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
                               "TQAUTOMATICBALLX\n-10,-10\n60,60\n\n\n0,100\n\n";
  struct Row {
    const char* what;
    const char* edit;
    int left;
  } rows[] = {
      {"erased", "ERASE\n-2,50\n\n", 2},
      {"exploded", "EXPLODE\n52,0\n\n", 2},
      {"erased, then undone", "ERASE\n-2,50\n\nUNDO\n1\n", 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string saved = root.native(std::string("gone-") + std::to_string(&row - rows) + ".dxf");
    const std::string transcript =
        session(partsDrawing("erase", "R2000"), balloons + row.edit + "SAVEAS\n" + saved + "\n");
    EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
    const std::string marks = readBack(saved, "check_balloons.py");
    EXPECT_EQ(occurrences(marks, "leader yes"), row.left) << marks << transcript;
    EXPECT_NE(marks.find("marks " + std::to_string(row.left) + ", row balloon ids naming a mark: " +
                         std::to_string(row.left)),
              std::string::npos)
        << marks;
  }
}

// A sub-assembly's block redefined by the host with the same content, by BLOCK over the parts of
// an exploded copy or by -INSERT name=file: the bill finds its parts in the new definition, at
// level 2 (SUB of a screw and a nut placed twice) and level 3 (SUB of a pin placed twice in
// OUTER). The refresh keeps every row and count, and the balloons stay with their parts.
TEST_F(FreshInstallationTest, ABlockRedefinedByTheHostKeepsItsPartsInTheBill) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string byBlock = "INSERT\nSUB\n100,-50\n1\n1\n0\nEXPLODE\n(entlast)\n\nBLOCK\nSUB\nYes\n100,-50\n"
                              "(ssget \"C\" '(90 -60) '(120 -40))\n\n";
  struct Row {
    const char* drawing;
    bool byFile;  // else by BLOCK
    const char* balloons;
    int leaders;
    std::vector<const char*> cells;
  } rows[] = {
      {"subs", false, "TQAUTOMATICBALLX\n-10,-10\n70,10\n\n\n0,50\n\n", 4, {"cell 2\ncell Screw\n", "cell 2\ncell Nut\n"}},
      {"subs", true, "TQAUTOMATICBALLX\n-10,-10\n70,10\n\n\n0,50\n\n", 4, {"cell 2\ncell Screw\n", "cell 2\ncell Nut\n"}},
      {"assemblies", false, "", 0, {"cell 2\ncell Pin\n", "cell 2\ncell Bolt\n", "cell 1\ncell Ball\n"}},
      {"assemblies", true, "", 0, {"cell 2\ncell Pin\n", "cell 2\ncell Bolt\n", "cell 1\ncell Ball\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.drawing) + (row.byFile ? " by -INSERT name=file" : " by BLOCK"));
    const std::string tag = std::string(row.drawing) + (row.byFile ? "-file" : "-block");
    const std::string content = partsDrawing(std::string(row.drawing) + "-sub", "R2000");
    const std::string redefine = row.byFile ? "-INSERT\nSUB=" + content + "\n200,200\n\n\n\n" : byBlock;
    const std::string saved = root.native("redefined-" + tag + ".dxf");
    const std::string transcript = session(partsDrawing(row.drawing, "R2000"),
                                           "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n" +
                                               std::string(row.balloons) + redefine + "TQREFRPARTLIST\nSAVEAS\n" +
                                               saved + "\n");
    EXPECT_NE(transcript.find("Block \"SUB\" redefined."), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("has no part left"), std::string::npos) << transcript;
    const std::string cells = readBack(saved);
    for (const char* cell : row.cells) EXPECT_NE(cells.find(cell), std::string::npos) << cell << cells;
    const std::string marks = readBack(saved, "check_balloons.py");
    EXPECT_EQ(occurrences(marks, "leader yes"), row.leaders) << marks;
    EXPECT_NE(marks.find("row balloon ids naming a mark: " + std::to_string(row.leaders)), std::string::npos) << marks;
  }
}

// TQBALL1 and TQBALL2 on a part inside an assembly block balloon the part picked: its item
// number, and TQBALL1's leader from it (DIFF holds a screw at 0,0 and a ball at 10,0; TWO two
// bolts at 0,50 and 10,50).
TEST_F(FreshInstallationTest, ABalloonOfAnAssemblyIsThePickedPartsOwn) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  struct Row {
    const char* script;
    const char* balloon;
  } rows[] = {
      {"TQBALL1\n12,0\n30,30\n\n\n", "balloon marks 2        leader yes radius 5.0 from 10,0\n"},
      {"TQBALL1\n2,0\n30,30\n\n\n", "balloon marks 1        leader yes radius 5.0 from 0,0\n"},
      {"TQBALL1\n12,50\n30,80\n\n\n", "balloon marks 3        leader yes radius 5.0 from 10,50\n"},
      {"TQBALL2\n12,0\n12,0\n30,30\n\n\n", "balloon marks 2        leader yes radius 5.0 from 12,0\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    const std::string saved = root.native("picked-" + std::to_string(&row - rows) + ".dxf");
    const std::string transcript = session(partsDrawing("assemblies", "R2000"),
                                           "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n" +
                                               std::string(row.script) + "SAVEAS\n" + saved + "\n");
    EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
    const std::string marks = readBack(saved, "check_balloons.py");
    EXPECT_NE(marks.find(row.balloon), std::string::npos) << marks << transcript;
    EXPECT_NE(marks.find("marks 1, row balloon ids naming a mark: 1"), std::string::npos) << marks;
  }
}

// What an erase takes along is checked: a balloon whose leader reference names a part (forged
// by entmod) leaves the part, and a row listing a part as a balloon of another (forged in the
// file) leaves that part when the other is erased; each is said.
TEST_F(FreshInstallationTest, AnEraseTakesAlongOnlyABalloonsOwnLeaderAndAPartsOwnBalloon) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string ballooned = root.native("forge-ballooned.dxf");
  session(partsDrawing("erase", "R2000"), "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\n"
                                          "TQCHECKBALL\n-20,20\n\n-20,70\n\n70,20\n\nSAVEAS\n" + ballooned + "\n");
  // The parts left in model space by block and position, as ezdxf reads them.
  auto parts = [&](const std::string& saved) {
    const std::string report = saved + ".parts";
    EXPECT_EQ(std::system(("/usr/bin/python3 -c \"import ezdxf, sys; [print(i.dxf.name, i.dxf.insert[0], "
                           "i.dxf.insert[1]) for i in ezdxf.readfile(sys.argv[1]).modelspace().query('INSERT') "
                           "if not i.dxf.name.startswith('ZELK')]\" " + saved + " > " + report).c_str()),
              0);
    return readText(report);
  };
  const std::string allParts = "SCREW 0.0 0.0\nSCREW 0.0 50.0\nBALL 50.0 0.0\n";
  ASSERT_EQ(parts(ballooned), allParts);

  // 1: the balloon at -20,20 names the ball as its leader, and is erased.
  const std::string leaderSaved = root.native("forge-leader-out.dxf");
  const std::string leader = session(
      ballooned,
      "(setq b (ssname (ssget \"C\" '(-30 10) '(-10 30) '((2 . \"ZELKBALL*\"))) 0))\n"
      "(setq h (cdr (assoc 5 (entget (ssname (ssget \"_X\" '((2 . \"BALL\"))) 0)))))\n"
      "(setq e (entget b '(\"ZELKO\")))\n"
      "(setq x (cadr (assoc -3 e)))\n"
      "(entmod (subst (list -3 (subst (cons 1005 h) (assoc 1005 (cdr x)) x)) (assoc -3 e) e))\n"
      "ERASE\n(ssget \"C\" '(-30 10) '(-10 30) '((2 . \"ZELKBALL*\")))\n\nSAVEAS\n" + leaderSaved + "\n");
  EXPECT_EQ(parts(leaderSaved), allParts) << leader;
  EXPECT_NE(leader.find("that the balloon INSERT"), std::string::npos) << leader;

  // 2: every row lists the ball as its balloon; the screw at 0,0 is erased.
  const std::string forged = root.native("forge-row.dxf"), rowSaved = root.native("forge-row-out.dxf");
  ASSERT_EQ(std::system(("/usr/bin/python3 " + env("TORQVANE_SOURCE") +
                         "/plugins/partslist/tests/forge_records.py row-balloon " + ballooned + " " + forged + " BALL")
                            .c_str()),
            0);
  const std::string row = session(forged, "ERASE\n-2,0\n\nSAVEAS\n" + rowSaved + "\n");
  EXPECT_EQ(parts(rowSaved), "SCREW 0.0 50.0\nBALL 50.0 0.0\n") << row;
  EXPECT_NE(row.find("as a balloon, which it is not: it is left."), std::string::npos) << row;
}

// A bill or row record that does not read (here cut short) is said at the open and kept as read:
// a refresh and a save leave its bytes as they were.
TEST_F(FreshInstallationTest, ARecordThatDoesNotReadIsKeptAsRead) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string made = root.native("forge-bill.dxf");
  session(partsDrawing("subs", "R2000"),
          "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n300,100\n\nSAVEAS\n" + made + "\n");
  const std::string tool = "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/plugins/partslist/tests/forge_records.py ";
  for (const char* mode : {"cut-bill", "cut-row"}) {
    SCOPED_TRACE(mode);
    const std::string forged = root.native(std::string(mode) + ".dxf"), saved = root.native(std::string(mode) + "-out.dxf");
    ASSERT_EQ(std::system((tool + mode + " " + made + " " + forged + " > " + forged + ".record").c_str()), 0);
    const std::string record = readText(forged + ".record");
    ASSERT_EQ(record.compare(0, 7, "record "), 0) << record;
    const std::string handle = record.substr(7, record.find(' ', 7) - 7);
    const std::string transcript = session(forged, "TQREFRPARTLIST\nSAVEAS\n" + saved + "\n");
    char said[512];
    if (mode == std::string("cut-bill"))
      std::snprintf(said, sizeof said, bomtest::testApp().getMessage(187), handle.c_str());
    else
      std::snprintf(said, sizeof said, bomtest::testApp().getMessage(188), handle.c_str(), "PARTS");
    EXPECT_EQ(occurrences(transcript, said), 1) << said << transcript;
    EXPECT_NE(transcript.find("Saved the drawing as"), std::string::npos) << transcript;
    ASSERT_EQ(std::system((tool + "show " + saved + " > " + saved + ".records").c_str()), 0);
    EXPECT_NE(readText(saved + ".records").find(record), std::string::npos) << record;
  }
}

// A protocol store that cannot be written (here a file in the folder's place) makes no request:
// the command says so with the system's reason, places no list, and the run ends with status 1.
TEST_F(FreshInstallationTest, AStoreThatCannotBeWrittenIsSaid) {
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  std::filesystem::remove_all(root.native("protocols"));
  ASSERT_TRUE(root.write("protocols", "no folder"));
  ASSERT_TRUE(root.write("session.scr", "TQCREATEBOM\nAll\n%set 1000 GEARBOX\n%click 1\n300,100\n\n"));
  EXPECT_EQ(testsupport::runProgram({env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(), "--load",
                                     root.native("bin/torqvane.arx"), "--open", drawing, "--script",
                                     root.native("session.scr"), "--transcript", root.native("session.txt")}),
            1);
  const std::string transcript = readText(root.native("session.txt"));
  char said[512];
  std::snprintf(said, sizeof said, bomtest::testApp().getMessage(151), std::strerror(ENOTDIR));
  EXPECT_EQ(occurrences(transcript, said), 1) << transcript;
  EXPECT_EQ(occurrences(transcript, bomtest::testApp().getMessage(135)), 0) << transcript;
}

#if TESTSUPPORT_ADDRESS_SANITIZED
// A session of the core with every module of its list, leak-checked: nothing any of them made
// is left when the host ends (the sanitizer's status is 23 otherwise).
TEST_F(FreshInstallationTest, ASessionOfTheCoreAndItsModulesLeaksNothing) {
  ASSERT_TRUE(root.write("line.scr", "LINE\n0,0\n10,10\n\n"));
  EXPECT_EQ(testsupport::runProgram({"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=1",
                                     env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(), "--load",
                                     root.native("bin/torqvane.arx"), "--script", root.native("line.scr")}),
            0);
}
#endif

}  // namespace
