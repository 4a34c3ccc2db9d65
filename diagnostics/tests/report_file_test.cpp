// The report file: line format and header, the indentation reader, Export to text and ZIP and
// reading both back into the same tree, the saved-report name rules, and failed exports that
// leave nothing behind.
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

std::string loadText(const win::test::TempRoot& root, const std::string& text) {
  root.write("in.txt", text);
  CTreeCtrl tree;
  EXPECT_TRUE(tree.Create(0, CRect(0, 0, 10, 10), nullptr, 1));
  std::FILE* f = win::openFile(root.native("in.txt"), "rb");
  loadReport(tree, f);
  std::fclose(f);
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
  win::test::TempRoot root;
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
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(loadText(root, rows[i].text), rows[i].tree);
  }
}

TEST(ReportText, ADeeplyNestedReportReadsWritesAndReadsBackTheSameTree) {
  win::test::TempRoot root;
  const int levels = 3000;   // one more blank a level: 4.5 MB of indentation
  std::string text;
  for (int i = 0; i < levels; ++i) text += std::string(static_cast<size_t>(i), ' ') + "level " + std::to_string(i) + "\n";
  root.write("deep.txt", text);
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(0, CRect(0, 0, 10, 10), nullptr, 1));
  std::FILE* in = win::openFile(root.native("deep.txt"), "rb");
  loadReport(tree, in);
  std::fclose(in);
  int depth = 0;
  HTREEITEM last = tree.GetRootItem();
  for (HTREEITEM item = last; item; item = tree.GetChildItem(item), ++depth) last = item;
  EXPECT_EQ(depth, levels);
  EXPECT_EQ(tree.GetItemText(last), "level 2999");
  std::FILE* out = win::openFile(root.native("written.txt"), "wb");
  ASSERT_TRUE(writeReport(tree, tree.GetRootItem(), out));
  std::fclose(out);
  EXPECT_EQ(loadText(root, root.read("written.txt")), dump(tree));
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
    ui("click 32789");
    CTreeCtrl& tree = dialog->m_tree;
    HTREEITEM hardware = tree.FindPath("Hardware");
    HTREEITEM odd = tree.InsertItem("Odd items", hardware);
    for (const char* text : {"", "  leading blanks", "trailing blanks  ", "line\nbreak\tand\rreturn", "x"})
      tree.InsertItem(text, odd);
    tree.InsertItem("deep", tree.InsertItem("", odd));
  }
  // The tree as it reads back: line breaks on one line, the header first.
  std::string expectedReadBack() {
    std::string tree = dump(dialog->m_tree);
    size_t at = tree.find("line\nbreak\tand\rreturn");
    tree.replace(at, 21, "line break and,return");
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
  ToolRun made = runTool("cd " + root.native("saved") + " && zip -q archive.dat Sysprobe.txt && zip -q other.zip report.txt");
  ASSERT_EQ(made.status, 0) << made.output;
  struct Row {
    const char* path;
    bool accepted;
    const char* message;
  };
  const Row rows[] = {
      {"saved/report.txt", false, "Invalid diagnostics file!\n%s\nA saved report is a ZIP archive holding "
                                  "Sysprobe.txt or a text file named sysprobe.txt.\n"},     // 0: valid text, wrong name
      {"saved/other.zip", false, "Invalid diagnostics file!\n%s\nA saved report is a ZIP archive holding "
                                 "Sysprobe.txt or a text file named sysprobe.txt.\n"},      // 1: an archive without it
      {"saved/archive.dat", true, ""},                                                     // 2: any archive name
      {"saved/Sysprobe.txt", true, ""},                                                    // 3
      {"saved/missing/sysprobe.txt", false, "Cannot open diagnostics file!\n%s\nNo such file or directory.\n"},  // 4
      {"saved", false, "Cannot open diagnostics file!\n%s\nThis is a folder, not a report file.\n"},            // 5
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(openSaved(root.native(row.path)), row.accepted);
    EXPECT_EQ(dialog->m_loadFailed, !row.accepted);
    std::string expected = row.message;
    if (size_t at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, root.native(row.path));
    EXPECT_EQ(messages(), expected);
  }
}

TEST_F(ReportFileTest, AFailedExportLeavesNeitherTemporaryTextNorArchive) {
  openLive();
  const std::string missing = root.native("no/such/folder");
  exportTo(missing + "/report.zip");
  std::string text = messages();
  EXPECT_EQ(text.substr(0, 22), "Error in ZIP archive:\n");
  EXPECT_NE(text.find(missing), std::string::npos) << text;
  EXPECT_FALSE(win::fileExists(root.native("tmp/Sysprobe.txt")));
  EXPECT_FALSE(win::fileExists(missing + "/report.zip"));

  win::recorder().clear();
  exportTo(missing + "/report.txt");
  EXPECT_EQ(messages(), "Cannot open file:\n" + missing + "/report.txt\n");

  // A text that cannot be written whole: nothing of it stays, and a device of that name stays a device.
  EXPECT_FALSE(writeReportFile(*dialog, "/dev/full"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  ASSERT_TRUE(root.write("out/keep.txt", "x"));
  EXPECT_TRUE(writeReportFile(*dialog, root.native("out/keep.txt").c_str()));

  win::recorder().clear();
  exportTo("Cancel");
  EXPECT_EQ(messages(), "");
  EXPECT_TRUE(win::listFiles(root.native("tmp") + "/*.*").empty());
}

}  // namespace
