// The report file: line format and header, the indentation reader, Export to text and ZIP and
// reading both back into the same tree, the saved-report name rules, and failed exports that
// leave nothing behind.
#include <algorithm>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "diagnostics/report_file.h"
#include "diagnostics/resources.h"
#include "fixture.h"
#include "tools.h"
#include "win/clock.h"
#include "win/files.h"
#include "win/recorder.h"

namespace {

// Every item as "depth|text", depth-first.
std::string dump(const CTreeCtrl& tree, HTREEITEM item = nullptr, int depth = 0) {
  std::string out;
  for (item = item ? item : tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
    out += std::to_string(depth) + "|" + tree.GetItemText(item).str() + "\n";
    if (HTREEITEM child = tree.GetChildItem(item)) out += dump(tree, child, depth + 1);
  }
  return out;
}

std::string loadText(const std::string& text) {
  CTreeCtrl tree;
  EXPECT_TRUE(tree.Create(0, CRect(0, 0, 10, 10), nullptr, 1));
  loadReport(tree, text);
  return dump(tree);
}

std::string messages() {
  std::string out;
  for (const win::Event& e : win::recorder().events("messagebox")) out += e.field("text") + "\n";
  return out;
}

TEST(ReportText, LinesAndHeader) {
  struct Row {
    const char* text;
    int depth;
    const char* line;
  };
  const Row rows[] = {
      {"Hardware", 0, "Hardware\r\n"},                       // 0
      {"Drives", 2, "    Drives\r\n"},                       // 1
      {"a\nb\tc\rd", 1, "  a b c,d\r\n"},                    // 2: breaks and tabs kept on one line
      {"", 1, "  \u200B\r\n"},                               // 3: an empty item gets the mark
      {"  two blanks", 1, "  \u200B  two blanks\r\n"},       // 4: leading blanks
      {"\tx", 0, "\u200B x\r\n"},                             // 5: a tab that becomes a leading blank
      {"trailing  ", 0, "trailing  \r\n"},                   // 6: trailing blanks kept as they are
      {"\u200Bmarked", 2, "    \u200B\u200Bmarked\r\n"},     // 7: a text starting with the mark
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(reportLine(row.text, row.depth), row.line);
  }
  SYSTEMTIME monday{2026, 1, 1, 5, 9, 30, 0, 0};
  EXPECT_EQ(reportHeader(monday, "1.0.0.0"), "Diagnostics: Monday, January 05, 2026 Version: 1.0.0.0");
  EXPECT_EQ(reportHeader(monday, ""), "Diagnostics: Monday, January 05, 2026");
}

TEST(ReportText, TheReaderFollowsTheIndentation) {
  struct Row {
    const char* text;
    const char* tree;
  };
  const Row rows[] = {
      // 0: header, empty line skipped, children by two blanks
      {"Header\r\n\r\nA\r\n  B\r\n    C\r\nD\r\n", "0|Header\n0|A\n1|B\n2|C\n0|D\n"},
      // 1: three blanks after two: a child
      {"A\n  B\n   C\n", "0|A\n1|B\n2|C\n"},
      // 2: one blank after four: two steps up from the last item, beside its parent
      {"A\n  B\n    C\n X\n", "0|A\n1|B\n2|C\n1|X\n"},
      // 3: a walk past the top lands at the top level
      {"  A\n    B\nC\n", "0|A\n1|B\n0|C\n"},
      // 4: the mark keeps empty items and items with leading blanks; trailing blanks stay
      {"A\n  \u200B\n  \u200B  x \n\u200B\u200By\nB\n", "0|A\n1|\n1|  x \n0|\u200By\n0|B\n"},
      // 5: lines of blanks or tabs only are skipped
      {"A\n     \n\t\n  B\n \t \r\n", "0|A\n1|B\n"},
      // 6: a tab is one step of indentation like a blank
      {"A\n\tB\n\t\tC\n  D\n", "0|A\n1|B\n2|C\n2|D\n"},
      // 7: tabs going back up: beside the line above indented as deep
      {"A\n\tB\n\t\tC\n\tD\nE\n", "0|A\n1|B\n2|C\n1|D\n0|E\n"},
      // 8: a step of four blanks, going back up one and two levels
      {"A\n    B\n        C\n    D\n        E\nF\n", "0|A\n1|B\n2|C\n1|D\n2|E\n0|F\n"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(loadText(rows[i].text), rows[i].tree);
  }
}

TEST(ReportText, ADeeplyNestedReportReadsWritesAndReadsBackTheSameTree) {
  const int levels = 3000;   // one more blank a level: 4.5 MB of indentation
  std::string text;
  for (int i = 0; i < levels; ++i) text += std::string(static_cast<size_t>(i), ' ') + "level " + std::to_string(i) + "\n";
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(0, CRect(0, 0, 10, 10), nullptr, 1));
  loadReport(tree, text);
  int depth = 0;
  HTREEITEM last = tree.GetRootItem();
  for (HTREEITEM item = last; item; item = tree.GetChildItem(item), ++depth) last = item;
  EXPECT_EQ(depth, levels);
  EXPECT_EQ(tree.GetItemText(last), "level 2999");
  EXPECT_EQ(loadText(reportLines(tree, tree.GetRootItem())), dump(tree));
  tree.DeleteItem(tree.GetRootItem());
  EXPECT_EQ(tree.GetCount(), 0u);
}

class ReportFileTest : public DiagnosticsTest {
protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    win::setLocalTime(SYSTEMTIME{2026, 1, 1, 5, 9, 30, 0, 0});
  }
  // A live report fully refreshed, with items the format finds hard.
  void openLive() {
    open();
    dialog->m_fills.hardware = [hardware = dialog->m_fills.hardware](DiagnosticsDialog& d, HTREEITEM node) {
      hardware(d, node);
      HTREEITEM odd = d.m_tree.InsertItem("Odd items", node);
      for (const char* text : {"", "  leading blanks", "trailing blanks  ", "line\nbreak\tand\rreturn", "x"})
        d.m_tree.InsertItem(text, odd);
      d.m_tree.InsertItem("deep", d.m_tree.InsertItem("", odd));
    };
    ui("click 32789");
  }
  // The tree as it reads back: tabs as blanks (line breaks were shown escaped), the header first.
  std::string expectedReadBack() {
    std::string tree = dump(dialog->m_tree);
    EXPECT_NE(tree.find("line\\x0Abreak\tand\\x0Dreturn"), std::string::npos) << tree;
    std::replace(tree.begin(), tree.end(), '\t', ' ');
    return "0|Diagnostics: Monday, January 05, 2026\n" + tree;
  }
  // Reads a saved report into a new window; false when the window refused it.
  bool openSaved(const std::string& path) {
    dialog.reset();
    win::recorder().clear();
    dialog = std::make_unique<DiagnosticsDialog>(app);
    dialog->m_savedReportPath = path.c_str();
    app.m_pMainWnd = dialog.get();
    EXPECT_TRUE(dialog->Create(IDD_DIAGNOSTICS));
    return dialog->m_tree.GetRootItem() != nullptr;
  }
  void exportTo(const std::string& answer) {
    win::answers().push(answer);
    ui("click 3");
  }
};

TEST_F(ReportFileTest, ExportedTextAndArchiveReadBackIntoTheSameTree) {
  openLive();
  const std::string expected = expectedReadBack();
  const std::string text = root.native("out/sysprobe.txt"), zip = root.native("out/report.zip");
  ASSERT_TRUE(win::makeDirectories(root.native("out")));
  exportTo(text);
  exportTo(root.native("out/report"));   // the dialog adds ".zip"
  EXPECT_EQ(messages(), "Informations are exported in file:\n" + text + "\nInformations are exported in file:\n" + zip + "\n");
  EXPECT_FALSE(win::fileExists(root.native("tmp/Sysprobe.txt")));
  const std::string written = root.read("out/sysprobe.txt");
  EXPECT_EQ(written.substr(0, 45), "Diagnostics: Monday, January 05, 2026\r\n\r\nOper");

  // The archive: one deflated entry "Sysprobe.txt" holding the same text, as standard tools see it.
  ToolRun check = runTool("unzip -t " + zip);
  EXPECT_EQ(check.status, 0) << check.output;
  ToolRun py = runPython(root, "import zipfile\n"
                               "z = zipfile.ZipFile('" + zip + "')\n"
                               "print([(i.filename, i.compress_type) for i in z.infolist()])\n"
                               "open('" + root.native("unzipped.txt") + "', 'wb').write(z.read('Sysprobe.txt'))\n");
  EXPECT_EQ(py.output, "[('Sysprobe.txt', 8)]\n");
  EXPECT_EQ(root.read("unzipped.txt"), written);

  for (const std::string& saved : {text, zip}) {
    SCOPED_TRACE(saved);
    ASSERT_TRUE(openSaved(saved));
    EXPECT_EQ(dump(dialog->m_tree), expected);
    EXPECT_FALSE(dialog->GetDlgItem(IDC_EXPORT)->IsWindowEnabled());
    EXPECT_FALSE(dialog->GetDlgItem(IDC_SEND)->IsWindowEnabled());
    EXPECT_EQ(messages(), "");
  }
  EXPECT_FALSE(win::fileExists(root.native("tmp/Sysprobe.txt")));   // the extracted text is gone
}

TEST_F(ReportFileTest, SavedReportNameRules) {
  ASSERT_TRUE(root.write("saved/report.txt", "Diagnostics\r\n\r\nHardware\r\n"));
  ASSERT_TRUE(root.write("saved/Sysprobe.txt", "Diagnostics\r\n\r\nHardware\r\n"));
  ASSERT_TRUE(root.write("saved/exported.txt", "Diagnostics: Monday, January 05, 2026\r\n\r\nHardware\r\n"));
  ToolRun made = runTool("cd " + root.native("saved") + " && zip -q archive.dat Sysprobe.txt && zip -q other.zip report.txt");
  ASSERT_EQ(made.status, 0) << made.output;
  // Archives that hold the report but cannot give it: another compression method, a wrong CRC
  // (one byte of the stored text changed), an archive cut short.
  ToolRun damaged = runPython(root, "import zipfile\n"
                                    "text = 'Diagnostics\\r\\n\\r\\nHardware\\r\\n' * 50\n"
                                    "d = '" + root.native("saved") + "/'\n"
                                    "zipfile.ZipFile(d + 'bzip2.zip', 'w', zipfile.ZIP_BZIP2).writestr('Sysprobe.txt', text)\n"
                                    "zipfile.ZipFile(d + 'crc.zip', 'w', zipfile.ZIP_STORED).writestr('Sysprobe.txt', text)\n"
                                    "b = bytearray(open(d + 'crc.zip', 'rb').read())\n"
                                    "b[b.index(b'Hardware')] = ord('h')\n"
                                    "open(d + 'crc.zip', 'wb').write(b)\n"
                                    "zipfile.ZipFile(d + 'whole.zip', 'w', zipfile.ZIP_DEFLATED).writestr('Sysprobe.txt', text)\n"
                                    "b = open(d + 'whole.zip', 'rb').read()\n"
                                    "open(d + 'cut.zip', 'wb').write(b[:len(b) // 2])\n"
                                    // Beyond any real report: 20 MiB in one line, in a few kB.
                                    "big = 'x' * (20 << 20)\n"
                                    "zipfile.ZipFile(d + 'big.zip', 'w', zipfile.ZIP_DEFLATED).writestr('Sysprobe.txt', big)\n"
                                    "open(d + 'big-sysprobe.txt', 'w').write(big)\n"
                                    // One line too many, in a few kB: each line becomes an item.
                                    "many = 'x\\r\\n' * 200001\n"
                                    "zipfile.ZipFile(d + 'many.zip', 'w', zipfile.ZIP_DEFLATED).writestr('Sysprobe.txt', many)\n"
                                    "open(d + 'many-sysprobe.txt', 'w').write(many)\n");
  ASSERT_EQ(damaged.status, 0) << damaged.output;
  struct Row {
    const char* path;
    bool accepted;
    const char* message;
  };
  const Row rows[] = {
      {"saved/report.txt", false, "Invalid diagnostics file!\n%s\nA saved report is a ZIP archive holding "
                                  "Sysprobe.txt, or a text file as Export writes it.\n"},  // 0: no header, no name
      {"saved/other.zip", false, "Invalid diagnostics file!\n%s\nA saved report is a ZIP archive holding "
                                 "Sysprobe.txt, or a text file as Export writes it.\n"},   // 1: an archive without it
      {"saved/exported.txt", true, ""},                                                    // 1a: Export's text, any name
      {"saved/archive.dat", true, ""},                                                     // 2: any archive name
      {"saved/Sysprobe.txt", true, ""},                                                    // 3
      {"saved/bzip2.zip", false, "Cannot read diagnostics file!\n%s\nSysprobe.txt is compressed with bzip2 (method 12), "
                                 "a method this program does not support.\n"},             // 4
      {"saved/crc.zip", false, "Cannot read diagnostics file!\n%s\nThe archive is damaged: Sysprobe.txt fails its "
                               "CRC check.\n"},                                            // 5
      {"saved/cut.zip", false, "Cannot read diagnostics file!\n%s\nThe archive is damaged: it is cut short (its "
                               "central directory is missing).\n"},                        // 6
      {"saved/whole.zip", true, ""},                                                       // 7
      {"saved/big.zip", false, "Cannot read diagnostics file!\n%s\nThe archive is damaged: Sysprobe.txt unpacks to "
                               "20971520 bytes, more than a report holds (16 MB at most).\n"},   // 7a
      {"saved/big-sysprobe.txt", false, "Cannot read diagnostics file!\n%s\nThe file has 20971520 bytes, more than a "
                                        "report holds (16 MB at most).\n"},                    // 7b
      {"saved/many.zip", false, "Cannot read diagnostics file!\n%s\nThe report has 200001 lines, more than a report "
                                "holds (200000 at most).\n"},                                // 7c
      {"saved/many-sysprobe.txt", false, "Cannot read diagnostics file!\n%s\nThe report has 200001 lines, more than "
                                         "a report holds (200000 at most).\n"},               // 7d
      {"saved/missing/sysprobe.txt", false, "Cannot open diagnostics file!\n%s\nNo such file or directory.\n"},  // 8
      {"saved", false, "Cannot open diagnostics file!\n%s\nThis is a folder, not a report file.\n"},            // 9
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(openSaved(root.native(row.path)), row.accepted);
    EXPECT_EQ(dialog->m_loadFailed, !row.accepted);
    std::string expected = row.message;
    if (size_t at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, root.native(row.path));
    EXPECT_EQ(messages(), expected);
  }
  // A saved archive is read in memory: a temporary folder nobody can write into changes nothing.
  std::filesystem::remove_all(root.native("tmp"));
  ASSERT_TRUE(root.write("tmp", "a file where the folder was"));
  EXPECT_TRUE(openSaved(root.native("saved/whole.zip")));
  EXPECT_EQ(messages(), "");
}

// An Export goes through the product's one writer: a link stays and the file it names takes the
// report, a write-protected file or a folder is refused with the system's reason and kept, and a
// failure marks the run failed. Nothing is written to the shared temporary folder.
TEST_F(ReportFileTest, AnExportReplacesItsFileWholeOrRefusesWithTheReason) {
  namespace fs = std::filesystem;
  openLive();
  const std::string out = root.native("out");
  ASSERT_TRUE(root.write("out/real.zip", "old"));
  ASSERT_TRUE(root.write("out/real.txt", "old"));
  fs::create_symlink("real.zip", out + "/link.zip");
  fs::create_symlink("real.txt", out + "/link.txt");
  for (const char* kept : {"out/keep.zip", "out/keep.txt"}) {
    ASSERT_TRUE(root.write(kept, "kept"));
    ASSERT_EQ(chmod(root.native(kept).c_str(), 0444), 0);
  }
  ASSERT_TRUE(win::makeDirectories(out + "/t2"));
  const std::string missing = root.native("no/such/folder");
  const struct {
    std::vector<std::string> answers;   // the file dialog's, then the overwrite question's
    std::string file;                   // the file that takes the report, or the one refused
    std::string reason;                 // "" when exported
  } rows[] = {
      {{out + "/link.zip", "Yes"}, out + "/real.zip", ""},                                  // 0
      {{out + "/link.txt", "Yes"}, out + "/real.txt", ""},                                  // 1
      {{out + "/keep.zip", "Yes"}, out + "/keep.zip", "Permission denied"},                 // 2
      {{out + "/keep.txt", "Yes"}, out + "/keep.txt", "Permission denied"},                 // 3
      {{out + "/t2"}, out + "/t2", "Is a directory"},                                       // 4
      {{missing + "/report.zip"}, missing + "/report.zip", "No such file or directory"},    // 5
      {{missing + "/report.txt"}, missing + "/report.txt", "No such file or directory"},    // 6
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    win::recorder().clear();
    dialog->m_reportFailed = false;
    for (const std::string& answer : row.answers) win::answers().push(answer);
    ui("click 3");
    EXPECT_TRUE(win::answers().empty());
    EXPECT_EQ(dialog->m_reportFailed, !row.reason.empty());
    const std::vector<win::Event> boxes = win::recorder().events("messagebox");
    ASSERT_FALSE(boxes.empty());
    const std::string said = boxes.back().field("text");
    if (row.reason.empty()) {
      EXPECT_EQ(said, "Informations are exported in file:\n" + row.answers[0]);
      EXPECT_TRUE(fs::is_symlink(row.answers[0]));
      const ToolRun text = runTool("unzip -p " + row.file + " 2>/dev/null || cat " + row.file);
      EXPECT_NE(text.output.find("Operating System"), std::string::npos) << text.output;
      continue;
    }
    EXPECT_EQ(said, "Cannot write file:\n" + row.file + "\n" + row.reason + ".");
    if (fs::is_regular_file(row.file)) EXPECT_EQ(root.read(row.file.substr(root.path().size() + 1)), "kept");
  }
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(win::listFiles(out + "/*", true),
            (std::vector<std::string>{"keep.txt", "keep.zip", "link.txt", "link.zip", "real.txt", "real.zip", "t2"}));
  EXPECT_TRUE(win::listFiles(out + "/t2/*", true).empty());
  EXPECT_TRUE(win::listFiles(root.native("tmp") + "/*", true).empty());

  // A text that cannot be written whole: a device of that name stays a device.
  EXPECT_FALSE(win::writeFileAtomic("/dev/full", reportText(*dialog)));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

  win::recorder().clear();
  dialog->m_reportFailed = false;
  exportTo("Cancel");
  EXPECT_EQ(messages(), "");
  EXPECT_FALSE(dialog->m_reportFailed);
}

// Export writes nothing its own viewer would refuse: a report over the bytes or the lines a
// report holds is refused naming the bound, and the run fails.
TEST_F(ReportFileTest, AnExportStaysWithinWhatAReportHolds) {
  EXPECT_EQ(whyReportUnreadable(std::string(200000, '\n') + std::string(200000 * 2, 'x')), "");
  std::string lines;
  for (int i = 0; i < 200001; ++i) lines += " x\r\n \t\r\n";
  EXPECT_EQ(reportItemCount(lines), 200001u);
  EXPECT_EQ(whyReportUnreadable(lines), "200001 lines, more than a report holds (200000 at most).");

  open();
  dialog->m_fills.hardware = [](DiagnosticsDialog& d, HTREEITEM node) {
    d.m_tree.InsertItem(std::string(kLargestReport, 'x').c_str(), node);
  };
  exportTo(root.native("big.txt"));
  const std::string said = messages();
  EXPECT_EQ(said.substr(0, said.find('\n', said.find('\n') + 1) + 1),
            "Cannot export the report to:\n" + root.native("big.txt") + "\n");
  EXPECT_NE(said.find(" bytes, more than a report holds (16 MB at most).\n"), std::string::npos) << said.substr(0, 200);
  EXPECT_TRUE(dialog->m_reportFailed);
  EXPECT_FALSE(win::fileExists(root.native("big.txt")));
}

}  // namespace
