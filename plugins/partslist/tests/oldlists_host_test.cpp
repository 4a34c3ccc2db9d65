// The previous product line under cadhost: old drawings written by the test module oldbills.arx in
// runs of their own (beside itemroll.arx its second "ZelkoBom" class aborts the host); a start
// with the older installation in the registry asks once for its configuration file; the old
// drawing opened and converted (bills, balloons, format files in the parts program's folder, no
// old dictionary or group left); ITEMROLLCONVERT on the result; a drawing whose list keeps a row
// that cannot be converted; a format file that cannot be written (a full disk, a read-only folder)
// or whose writer is killed. ezdxf audits the drawings.
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oldbills.h"
#include "testsupport/cadhost.h"
#include "testsupport/faultydisk.h"
#include "win/profile.h"

namespace {

using testsupport::env;
using testsupport::readText;

const std::string kStrace = "/usr/bin/strace";

int timesIn(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class OldListsHostTest : public ::testing::Test, public testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"itemroll.arx", "itemroll.msg", "BLK/SOUCAST.dwg", "BLK/BALLOON_ISO.dwg"}, missing))
        << missing;
    for (const char* module : {"fakeparts.arx", "oldbills.arx"})
      ASSERT_TRUE(root.write(std::string("bin/") + module, readText(env("TORQVANE_BUILD") + "/tests-bin/" + module)));
    ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/readme.txt", "list formats\n"));
  }

  // An old drawing written by oldbills.arx alone.
  std::string oldDrawing(const char* command, const char* name) {
    const std::string path = root.native(name);
    std::string transcript;
    // A millimetre drawing, as the old product drew them (the host alone makes an imperial one).
    EXPECT_EQ(session({"oldbills.arx"}, std::string(testsupport::kMillimetreDrawing) + command + "\n", transcript, path), 0)
        << transcript;
    EXPECT_NE(transcript.find("[oldbills] 2 parts, 2 balloon groups"), std::string::npos) << transcript;
    return path;
  }

  // The session that converts an old drawing at its load and saves it as `save`.
  int convertingSession(const std::string& old, const std::string& save, std::string& transcript) {
    return session({"torqvane.arx", "fakeparts.arx"}, "HELP\n", transcript, save, old);
  }

  // The names in a folder (hidden ones too), sorted.
  static std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The ordinals (1-based, per process as strace's injection counts them) of the renames onto
  // `target` in a trace of renames.
  static std::vector<int> renamesOnto(const std::string& trace, const std::string& target) {
    std::vector<int> ordinals;
    std::map<std::string, int> renames;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
      // renameat(FOLDER, ".NAME.XXXXXX", FOLDER, "NAME"): the writer renames in the folder it holds.
      const size_t call = line.find(" renameat(");
      if (call == std::string::npos) continue;
      const int n = ++renames[line.substr(0, call)];
      if (line.find(", \"" + target + "\")") != std::string::npos) ordinals.push_back(n);
    }
    return ordinals;
  }

  // The keys of a profile file, all sections together.
  static int keyCount(const std::string& text) {
    win::IniFile ini;
    ini.parse(text);
    int keys = 0;
    for (const std::string& section : ini.sections()) keys += static_cast<int>(ini.keys(section).size());
    return keys;
  }

  std::string message(int number) {
    // The texts of the module's message file, as the module shows them.
    const std::string file = readText(root.native("bin/itemroll.msg"));
    const std::string head = "\n" + std::to_string(number) + ": \"";
    const size_t at = file.find(head);
    if (at == std::string::npos) return "";
    std::string text = file.substr(at + head.size(), file.find("\"\n", at + head.size()) - at - head.size());
    if (text.rfind("\\n", 0) == 0) text = text.substr(2);
    return text;
  }
};

TEST_F(OldListsHostTest, OldDrawingsConvertedAtLoadAndTheOldConfigurationOfferedOnce) {
  const std::string old = oldDrawing("OLDBILLS", "old.dxf");
  const std::string bad = oldDrawing("OLDBILLSBAD", "bad.dxf");

  // The old classes twice in one host: the second registration aborts.
  const std::string log = root.native("mismatch.txt");
  EXPECT_NE(testsupport::runProgram({env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(), "--load",
                                     root.native("bin/torqvane.arx"), "--load", root.native("bin/oldbills.arx"),
                                     "--new", "D"},
                                    "/dev/null", log),
            0);
  EXPECT_NE(readText(log).find("Class mismatch"), std::string::npos) << readText(log);

  // The older installation: its configuration file named in the registry.
  ASSERT_TRUE(root.write("drive_c/Zelko/zelko.ini", oldbills::configuration()));
  ASSERT_TRUE(root.write("registry/HKCU.reg", oldbills::registry({{"Zelko6.3", "CfgName", "C:\\Zelko\\zelko.ini"}})));

  const std::string converted = root.native("new.dxf");
  std::string transcript;
  EXPECT_EQ(session({"torqvane.arx", "fakeparts.arx"}, "HELP\n", transcript, converted, old), 0) << transcript;
  const std::string offer = message(105).substr(0, message(105).find("%s"));
  ASSERT_FALSE(offer.empty());
  EXPECT_EQ(timesIn(transcript, offer), 1) << transcript;
  EXPECT_NE(transcript.find("zelko.ini"), std::string::npos) << transcript;
  // The parts program starts after the core (and with it itemroll), but the installation's own
  // folder serves at this offer: the structures' format files are written at once.
  EXPECT_EQ(timesIn(transcript, message(133)), 0) << transcript;
  EXPECT_EQ(timesIn(transcript, message(73)), 1) << transcript;
  EXPECT_EQ(timesIn(transcript, message(104)), 1) << transcript;
  EXPECT_EQ(timesIn(transcript, message(44)), 0) << transcript;
  const std::string config = readText(root.native("bin/torqvane.cfg"));
  EXPECT_NE(config.find("CONVINIFILE=1"), std::string::npos);
  EXPECT_NE(config.find("BOM1="), std::string::npos);
  const std::string formats = root.native("drive_c/Rundholm/Formats/");
  EXPECT_NE(readText(formats + "BOMDEF.dft").find("ConvertString=Convert_Main.ISO"), std::string::npos);

  // The next start asks nothing; ITEMROLLCONVERT finds no old list in the converted drawing.
  EXPECT_EQ(session({"torqvane.arx", "fakeparts.arx"}, "ITEMROLLCONVERT\n", transcript, "", converted), 0)
      << transcript;
  EXPECT_EQ(timesIn(transcript, offer), 0) << transcript;
  EXPECT_EQ(timesIn(transcript, message(73)), 0) << transcript;
  EXPECT_EQ(timesIn(transcript, message(103)), 1) << transcript;

  // A list with a row that is no old row keeps its dictionary and says one failed row.
  const std::string kept = root.native("kept.dxf");
  EXPECT_EQ(session({"torqvane.arx", "fakeparts.arx"}, "HELP\n", transcript, kept, bad), 0) << transcript;
  EXPECT_NE(transcript.find("1 row(s)"), std::string::npos) << transcript;
  EXPECT_EQ(timesIn(transcript, message(104)), 0) << transcript;

  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string script = "plugins/partslist/tests/check_oldlists.py";
  const std::string before = report(script, old);
  EXPECT_EQ(before.rfind("errors 0\n", 0), 0u) << before;
  EXPECT_NE(before.find("TQZELKOBOM 1\n"), std::string::npos) << before;
  EXPECT_NE(before.find("ZELKPP groups 2\n"), std::string::npos) << before;
  const std::string after = report(script, converted);
  EXPECT_EQ(after.rfind("errors 0\n", 0), 0u) << after;
  for (const char* line : {"PSZELKOBOM -1\n", "TQZELKOBOM -1\n", "TQPITEMROLLDICTIONARY 1\n", "TQPPSBOMDICTIONARY 1\n",
                           "ZELKPP groups 0\n", "leaders 2\n"})
    EXPECT_NE(after.find(line), std::string::npos) << line << after;
  const std::string partly = report(script, kept);
  EXPECT_EQ(partly.rfind("errors 0\n", 0), 0u) << partly;
  EXPECT_NE(partly.find("TQZELKOBOM 1\n"), std::string::npos) << partly;
}

// On a full disk or a read-only list-format folder no format file is left, whole or empty, and no
// bill names one: the drawing keeps its old lists and the conversion says which file could not be
// written, why, and that it did not complete. The session itself is done (exit 0, the drawing
// saved); a later run on that drawing completes the conversion.
TEST_F(OldListsHostTest, AFormatFileThatCannotBeWrittenLeavesTheOldListsForALaterRun) {
  const std::string old = oldDrawing("OLDBILLS", "old.dxf");
  const std::string formats = root.native("drive_c/Rundholm/Formats");
  const std::string after = root.native("after"), kept = root.native("kept.dxf");
  for (const auto& f : testsupport::kDiskFaults) {
    SCOPED_TRACE(f.reason);
    std::filesystem::remove_all(after);
    std::filesystem::remove(formats + "/BOMDEF.dft");
    std::string transcript;
    const int status = testsupport::withFaultyFolder(formats, f.fault, [&] {
      return convertingSession(old, kept, transcript);
    }, after);
    if (status < 0) GTEST_SKIP() << "no private mount on this system";
    EXPECT_EQ(status, 0);
    transcript = readText(root.native("session.txt"));
    std::string notWritten = message(74);
    notWritten.replace(notWritten.find("%s"), 2, "C:\\Rundholm\\Formats\\BOMDEF.dft");
    notWritten.replace(notWritten.find("%s"), 2, f.reason);
    EXPECT_EQ(timesIn(transcript, notWritten), 1) << transcript;
    EXPECT_EQ(timesIn(transcript, message(138)), 1) << transcript;
    EXPECT_EQ(timesIn(transcript, message(104)), 0) << transcript;
    EXPECT_EQ(namesIn(after), std::vector<std::string>{"readme.txt"});

    if (haveEzdxf()) {
      const std::string left = report("plugins/partslist/tests/check_oldlists.py", kept);
      for (const char* line : {"errors 0\n", "PSZELKOBOM 1\n", "TQZELKOBOM 1\n", "ZELKPP groups 2\n"})
        EXPECT_NE(left.find(line), std::string::npos) << line << left;
    }
    EXPECT_EQ(convertingSession(kept, root.native("done.dxf"), transcript), 0) << transcript;
    EXPECT_EQ(timesIn(transcript, message(104)), 1) << transcript;
    EXPECT_NE(readText(formats + "/BOMDEF.dft").find("ConvertString=Convert_Main.ISO"), std::string::npos);
  }
}

// Killed at the rename that puts a format file in place (strace's fault injection), the conversion
// leaves no part of the file: the first format not there at all, the next one as it was before,
// whole. The temporary the killed writer left goes at the next write of that name, and that run
// completes the conversion with the whole file.
TEST_F(OldListsHostTest, AConversionKilledAtAFormatFileLeavesNoPartOfIt) {
  if (testsupport::runProgram({kStrace, "-qq", "-o", "/dev/null", "/bin/true"}) != 0)
    GTEST_SKIP() << "strace cannot trace programs here (scripts/deps.sh installs it)";
  const std::string old = oldDrawing("OLDBILLS", "old.dxf");
  const std::string formats = root.native("drive_c/Rundholm/Formats/"), format = formats + "BOMDEF.dft";
  std::string transcript;
  // A first run makes the installation's first-start writes, so that the next runs are alike.
  ASSERT_EQ(convertingSession(old, root.native("first.dxf"), transcript), 0) << transcript;
  const std::string whole = readText(format);
  ASSERT_EQ(keyCount(whole), 51) << whole;
  // The paper list's format is written first, the model list's over it: the host's renames that
  // put BOMDEF.dft in place, counted in a traced run.
  ASSERT_TRUE(std::filesystem::remove(format));
  const std::string traced = root.native("traced.txt");
  launcher = {kStrace, "-f", "-qq", "-o", traced, "-e", "trace=renameat"};
  ASSERT_EQ(convertingSession(old, root.native("traced.dxf"), transcript), 0) << transcript;
  const std::vector<int> atFormat = renamesOnto(readText(traced), "BOMDEF.dft");
  ASSERT_EQ(atFormat.size(), 2u) << readText(traced);

  struct Case {
    const char* name;
    int rename;         // which of the two renames onto BOMDEF.dft is killed
    bool formatThere;   // the paper list's file, whole, is left
  };
  for (const Case& c : {Case{"first format", 0, false}, Case{"written over", 1, true}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(format);
    const std::string killed = root.native("killed.txt");
    launcher = {kStrace, "-f", "-qq", "-o", killed, "-e", "trace=renameat",
                "-e", "inject=renameat:signal=KILL:when=" + std::to_string(atFormat[c.rename])};
    EXPECT_NE(convertingSession(old, root.native("killed.dxf"), transcript), 0) << transcript;
    const std::string log = readText(killed);
    ASSERT_NE(log.find("\"BOMDEF.dft\") = ?"), std::string::npos) << "not killed at the format's rename:\n" << log;

    const std::vector<std::string> left = namesIn(formats);
    ASSERT_EQ(left.size(), c.formatThere ? 3u : 2u) << testing::PrintToString(left);
    EXPECT_EQ(left[0].rfind(".BOMDEF.dft.", 0), 0u) << left[0];   // the killed writer's temporary
    EXPECT_EQ(std::filesystem::exists(format), c.formatThere);
    if (c.formatThere) {
      EXPECT_EQ(keyCount(readText(format)), 51);
    }
    EXPECT_FALSE(std::filesystem::exists(root.native("killed.dxf")));

    launcher.clear();
    EXPECT_EQ(convertingSession(old, root.native("done.dxf"), transcript), 0) << transcript;
    EXPECT_EQ(timesIn(transcript, message(104)), 1) << transcript;
    EXPECT_EQ(namesIn(formats), (std::vector<std::string>{"BOMDEF.dft", "readme.txt"}));
    EXPECT_EQ(readText(format), whole);
  }
}

}  // namespace
