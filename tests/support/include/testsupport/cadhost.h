// A plug-in's tests under cadhost: an installation root laid out in a temporary folder with the
// core's files, the plug-in's own and the outside libraries the core loads, and a session that
// runs a script in a new drawing "D" (optionally saving it) and reads the transcript back; a
// fixture that lays the root out for every test and runs a script whose saved drawing a checking
// script reports; the answers of a probe expression in a transcript.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/process.h"
#include "testsupport/probe.h"
#include "win/testing.h"

namespace testsupport {

// The host's new drawing declares imperial units: a script drawing a millimetre drawing without
// the core starts with these lines, so that the core opening it later takes it as metric.
inline constexpr char kMillimetreDrawing[] = "(setvar \"MEASUREMENT\" 1)\n(setvar \"INSUNITS\" 4)\n";

class CadhostRoot {
 public:
  // Copies the core's files, the named files of bin/ and the outside libraries; false and the
  // file's name in `missing` when one cannot be copied.
  bool layOut(const std::vector<std::string>& pluginFiles, std::string& missing) {
    const std::string install = env("TORQVANE_INSTALL");
    std::vector<std::string> files = {"torqvane.arx", "torqvane.msg", "torqvane.lin", "torqvane.ini",
                                      "torqvane.cfg", "torqvane.mnu", "torqvane.lsp", "torqvane.rx",
                                      "Help/torqvane.htm", "Help/helpmap.ini"};
    files.insert(files.end(), pluginFiles.begin(), pluginFiles.end());
    for (const std::string& file : files) {
      if (root.write("bin/" + file, readText(install + "/bin/" + file))) continue;
      missing = file;
      return false;
    }
    for (const std::string library : {"xavcomm.dll", "XavLink.dll"}) {
      if (root.write("tools/" + library, readText(install + "/tools/" + library))) continue;
      missing = library;
      return false;
    }
    return true;
  }

  // Every shipped module's files besides the core's, and the bill formats: the whole
  // installation as the core's list loads it.
  bool layOutInstallation(std::string& missing) {
    if (!layOut({"draftkit.arx", "draftkit.msg", "draftkit.mnu", "measura.arx", "measura.msg", "measura.mnu",
                 "itemroll.arx", "itemroll.msg", "svcadapt.arx", "svcadapt.msg", "optbar.arx", "optbar.msg",
                 "option.mnu", "pointaid.arx", "pointaid.msg", "pointaid.mnu", "auxgeom.arx", "auxgeom.msg",
                 "auxgeom.mnu", "popsel.arx", "popsel.msg", "popsel.mnu", "popsel.ini", "drawlib.arx",
                 "solidlink.arx", "solidlink.msg", "solidlink.mnu", "zelkpin.dbx"},
                missing))
      return false;
    const std::string formats = "drive_c/Rundholm/Formats/ISO_BOM.dft";
    if (root.write(formats, readText(env("TORQVANE_SOURCE") + "/data/" + formats))) return true;
    missing = formats;
    return false;
  }

  // cadhost with the modules (of bin/, or at an absolute path) and a new drawing "D" (or the
  // drawing `open`); answers the exit status and the transcript.
  int session(const std::vector<std::string>& modules, const std::string& script, std::string& transcript,
              const std::string& save = "", const std::string& open = "") {
    if (!root.write("session.scr", script)) return -1;
    const int status = runProgram(sessionArgs(modules, save, open));
    transcript = readText(root.native("session.txt"));
    return status;
  }

  // The command line of such a session (after the launcher), its script in session.scr, for
  // running it otherwise.
  std::vector<std::string> sessionArgs(const std::vector<std::string>& modules, const std::string& save = "",
                                       const std::string& open = "") {
    std::vector<std::string> args = launcher;
    for (const std::string& a : {env("TORQVANE_INSTALL") + "/bin/cadhost", std::string("--root"), root.path()})
      args.push_back(a);
    for (const std::string& module : modules) {
      args.push_back("--load");
      args.push_back(module.front() == '/' ? module : root.native("bin/" + module));
    }
    for (const std::string& a : {std::string(open.empty() ? "--new" : "--open"), open.empty() ? std::string("D") : open,
                                 std::string("--script"),
                                 root.native("session.scr"), std::string("--transcript"), root.native("session.txt")})
      args.push_back(a);
    if (!save.empty()) {
      args.push_back("--save");
      args.push_back(save);
    }
    return args;
  }

  // A checking script's output on a drawing (python3 with ezdxf, the script under the sources).
  std::string report(const std::string& script, const std::string& drawing) {
    const std::string out = drawing + ".txt";
    const std::string check =
        "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/" + script + " " + drawing + " > " + out;
    if (std::system(check.c_str()) == -1) return "";
    return readText(out);
  }

  static bool haveEzdxf() { return testsupport::havePython("ezdxf"); }

  // bin/torqvane.cfg with the first `from` replaced by `to`; false when it holds no `from`.
  bool changeSetting(const std::string& from, const std::string& to) {
    std::string cfg = readText(root.native("bin/torqvane.cfg"));
    const size_t at = cfg.find(from);
    if (at == std::string::npos) return false;
    cfg.replace(at, from.size(), to);
    return root.write("bin/torqvane.cfg", cfg);
  }

  win::test::TempRoot root;
  // A program and its arguments that run the host (strace for a fault at a chosen call); empty
  // for none.
  std::vector<std::string> launcher;
};

// A plug-in's host test: the root laid out with the plug-in's files before each test; `run`
// runs a script with the core in a new drawing saved as D.dxf and answers the checking script's
// report of it ("" without ezdxf). A session that does not end with 0 fails the test.
class PluginHostTest : public ::testing::Test, protected CadhostRoot {
 protected:
  // `checker`: the checking script's path under the sources.
  PluginHostTest(std::vector<std::string> pluginFiles, std::string checker)
      : pluginFiles_(std::move(pluginFiles)), checker_(std::move(checker)) {}

  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut(pluginFiles_, missing)) << missing;
  }

  std::string run(const std::string& script, std::string& transcript) {
    const std::string drawing = root.native("D.dxf");
    EXPECT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
    return haveEzdxf() ? report(checker_, drawing) : std::string();
  }

 private:
  std::vector<std::string> pluginFiles_;
  std::string checker_;
};

// Whether the texts appear in `text` in this order.
inline ::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    const size_t found = text.find(part, at);
    if (found == std::string::npos) return ::testing::AssertionFailure() << "missing after " << at << ": " << part;
    at = found + part.size();
  }
  return ::testing::AssertionSuccess();
}

// Script lines that place `count` equal parts (the block PIN with NAME, DESIGNATION and QTY, made
// when the drawing has none) in a row from x, y, then make their bill with TQCREATEBOM, its
// parts list's lower left corner at `corner`.
inline std::string equalPartsAndBill(int count, double x, double y, const std::string& corner) {
  std::string script =
      "(if (not (tblsearch \"BLOCK\" \"PIN\")) (progn (entmake '((0 . \"BLOCK\") (2 . \"PIN\") (70 . 2) "
      "(10 0.0 0.0 0.0))) (entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 2.0))) (foreach a '((\"NAME\" 0.0) "
      "(\"DESIGNATION\" -2.5) (\"QTY\" -5.0)) (entmake (list '(0 . \"ATTDEF\") (list 10 3.0 (cadr a) 0.0) "
      "'(40 . 2.0) '(1 . \"\") (cons 3 (car a)) (cons 2 (car a)) '(70 . 0)))) (entmake '((0 . \"ENDBLK\")))))\n";
  for (int i = 0; i < count; ++i) {
    const std::string px = std::to_string(x + 20.0 * i), py = std::to_string(y);
    script += "(entmake (list '(0 . \"INSERT\") '(2 . \"PIN\") '(66 . 1) (list 10 " + px + " " + py + " 0.0)))\n"
              "(foreach a '((\"NAME\" \"Pin\" 0.0) (\"DESIGNATION\" \"P-1\" -2.5) (\"QTY\" \"1\" -5.0)) "
              "(entmake (list '(0 . \"ATTRIB\") (list 10 (+ " + px + " 3.0) (+ " + py + " (caddr a)) 0.0) '(40 . 2.0) "
              "(cons 1 (cadr a)) (cons 2 (car a)) '(70 . 0))))\n(entmake '((0 . \"SEQEND\")))\n";
  }
  return script + "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\n" + corner + "\n\n";
}

// What the host answered to each evaluation of the expression `probe` typed at "Command: ", in
// order.
inline std::vector<std::string> answersTo(const std::string& transcript, const std::string& probe) {
  std::vector<std::string> answers;
  const std::string asked = "Command: " + probe + "\n";
  for (size_t at = transcript.find(asked); at != std::string::npos; at = transcript.find(asked, at + 1)) {
    const size_t start = at + asked.size();
    answers.push_back(transcript.substr(start, transcript.find('\n', start) - start));
  }
  return answers;
}

}  // namespace testsupport
