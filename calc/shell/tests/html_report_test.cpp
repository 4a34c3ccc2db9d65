// Tests of the HTML report: the worked example byte for byte with the shipped mark delimiters,
// colours off, the value loop and the condition blocks, values holding their own marks, a
// missing template or missing marks, the output file in quiet mode, and the report list.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/error.h"
#include "forms/picture.h"
#include "shell/common.h"
#include "shell/html_report.h"
#include "shell/ini.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "shell_fixture.h"
#include "testsupport/faultydisk.h"
#include "testsupport/killedsave.h"
#include "testsupport/reportfiles.h"
#include "win/clock.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/root.h"
#include "win/version.h"

namespace {

class HtmlReportTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SetDatabaseFolder("D:\\Db");
        std::string shipped = win::windowsPath(std::string(std::getenv("TORQVANE_INSTALL")) + "/bin/Report/REPORTS.INI");
        markStart = ini::ReadString(shipped, "MARKS", "MARK_START", "");
        markEnd = ini::ReadString(shipped, "MARKS", "MARK_END", "");
        WriteReports("[TESTCALC]\r\nNAME_1=Shaft\r\nPATH_1=Shaft\\r.htm\r\n");
        MultiMsg::LoadMessages();
        NewCurrentProtocol();
        program.valueHook = [](const std::string& name, int16_t& state) -> std::string {
            state = name == "RES01" ? 2 : 1;
            return name == "RES01" ? "12.5" : name;
        };
        program.conditionHook = [this](const std::string& name) {
            asked.push_back(name);
            return name == "T";
        };
        win::recorder().clear();
    }
    // REPORTS.INI of the database folder: the shipped marks and the given sections.
    void WriteReports(const std::string& sections) {
        root.write("drive_d/Db/Report/REPORTS.INI",
                   "[MARKS]\r\nMARK_START=" + markStart + "\r\nMARK_END=" + markEnd + "\r\n" + sections);
    }
    void WriteTemplate(const std::string& text) { root.write("drive_d/Db/Report/Shaft/r.htm", text); }
    // The style sheets of a report folder and a picture of its Shaft template.
    void WriteTemplateFiles(const std::string& folder) {
        root.write(folder + "colors.css", "colours");
        root.write(folder + "nocolors.css", "no colours");
        root.write(folder + "Shaft/a.gif", "GIF89a");
    }
    // The report of a template, forced (the first entry, without the list shown).
    std::string Report(const std::string& text) {
        WriteTemplate(text);
        std::string path;
        if (!HTML::CreateHtmlReport(path, true)) return "(none)";
        return root.read("tmp/CalcProt.htm");
    }
    static std::string FilesFolder(const std::string& page, const std::string& stem) {
        return testsupport::reportFilesFolder(page, stem);
    }
    // A mark with the shipped delimiters.
    std::string M(const std::string& name) const { return markStart + name + markEnd; }

    std::string markStart, markEnd;
    std::vector<std::string> asked;
};

class HtmlReportKilled : public HtmlReportTest {};

// The files of the folder `folder` and below with their contents, by their relative names.
std::map<std::string, std::string> FolderTree(const std::string& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        std::string contents = "(folder)";
        if (!entry.is_directory()) win::readFile(entry.path().string(), contents);
        tree[name] = contents;
    }
    return tree;
}

}  // namespace

TEST_F(HtmlReportTest, WorkedExample) {
    EXPECT_EQ(markStart, "§§");
    EXPECT_EQ(markEnd, "§");
    WriteTemplateFiles("drive_d/Db/Report/");
    const std::string example =
        "<link href=§§FullCSSpath§><img src=§§picpath§a.gif>§§varRES01§<!--iif(not X,Y)<i>§§cmsg5§</i>iif-->"
        "<!--iif(Y)<u>no</u>iif-->";
    // Links are relative: the style sheet and the template's picture are copied into the report's
    // folder beside the page.
    std::string page = Report(example);
    std::string files = FilesFolder(page, "CalcProt");
    EXPECT_EQ(page, "<link href=" + files + "colors.css><img src=" + files + "a.gif>"
                    "<b><font color=red>12.5</font></b><i>Level of the calculation:</i>\r\n");
    EXPECT_EQ(root.read("tmp/" + files + "colors.css"), "colours");
    EXPECT_EQ(root.read("tmp/" + files + "a.gif"), "GIF89a");
    EXPECT_EQ(HTML::GetMarkStart(), "§§");
    EXPECT_EQ(Settings::GetCommonSetting("HTML\\UseColor", ""), "1");

    Settings::SaveCommonSetting("HTML\\UseColor", "0");
    page = Report(example);
    files = FilesFolder(page, "CalcProt");
    EXPECT_EQ(page, "<link href=" + files + "nocolors.css><img src=" + files + "a.gif>"
                    "12.5<i>Level of the calculation:</i>\r\n");
    EXPECT_EQ(root.read("tmp/" + files + "nocolors.css"), "no colours");
    EXPECT_EQ(Settings::GetCommonSetting("HTML\\UseColor", ""), "0");

    // A folder whose name a URL cannot hold as it stands: its files are found all the same.
    SetDatabaseFolder("D:\\My Db#1");
    const std::string reports = root.read("drive_d/Db/Report/REPORTS.INI");
    root.write("drive_d/My Db#1/Report/REPORTS.INI", reports);
    root.write("drive_d/My Db#1/Report/Shaft/r.htm", "<link href=§§FullCSSpath§><img src=§§picpath§logo.gif>");
    WriteTemplateFiles("drive_d/My Db#1/Report/");
    root.write("drive_d/My Db#1/Report/Shaft/logo.gif", "logo");
    std::string path;
    ASSERT_TRUE(HTML::CreateHtmlReport(path, true));
    page = root.read("tmp/CalcProt.htm");
    files = FilesFolder(page, "CalcProt");
    EXPECT_EQ(page, "<link href=" + files + "nocolors.css><img src=" + files + "logo.gif>\r\n");
    EXPECT_EQ(root.read("tmp/" + files + "logo.gif"), "logo");
    // Only the last report's folder is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.native("tmp")), {}),
              std::count_if(std::filesystem::directory_iterator(root.native("tmp")), {}, [](const auto& entry) {
                  return entry.path().filename().string().rfind("CalcProt_files-", 0) != 0;
              }) + 1);
}

// The report reads the same wherever it is copied: its pictures, style sheet and the template's
// files are written into a folder of the report's own beside its page (here where the host names
// the page) and linked there by relative links; a file the page refers to that cannot be copied
// fails the whole report.
TEST_F(HtmlReportTest, TheReportsFilesAreInAFolderBesideItsPage) {
    WriteTemplateFiles("drive_d/Db/Report/");
    forms::Picture dot(2, 2);
    program.valueHook = [&](const std::string& name, int16_t&) { return HTML::SaveReportPicture(dot, name + ".BMP"); };
    Common::GlobalQuiet = true;
    Protocol::PutKeyWord(Common::GlobalProtocolName, "ACAD", "ReportFile", root.native("tmp/sent/q.htm"));
    std::filesystem::create_directories(root.native("tmp/sent"));
    root.write("drive_d/Db/Report/Shaft/img/b.gif", "GIF87a");
    WriteTemplate("<link href=\"§§FullCSSpath§\"><img src=\"§§picpath§a.gif\"><img src=\"§§varG3§\">"
                  "<img src=§§picpath§img/b.gif>");
    std::string path;
    ASSERT_TRUE(HTML::CreateHtmlReport(path, true));
    const std::string page = root.read("tmp/sent/q.htm");
    const std::string files = FilesFolder(page, "q");
    ASSERT_FALSE(files.empty()) << page;
    EXPECT_EQ(page, "<link href=\"" + files + "colors.css\"><img src=\"" + files + "a.gif\"><img src=\"" + files +
                        "G3.BMP\"><img src=" + files + "img/b.gif>\r\n");
    EXPECT_EQ(root.read("tmp/sent/" + files + "colors.css"), "colours");
    EXPECT_EQ(root.read("tmp/sent/" + files + "a.gif"), "GIF89a");
    EXPECT_EQ(root.read("tmp/sent/" + files + "img/b.gif"), "GIF87a");
    EXPECT_EQ(root.read("tmp/sent/" + files + "G3.BMP").substr(0, 2), "BM");
    EXPECT_FALSE(std::filesystem::exists(root.native("tmp/G3.BMP")));

    // Copied elsewhere with its folder, every link still names a file.
    const std::string copy = root.native("elsewhere");
    std::filesystem::copy(root.native("tmp/sent"), copy, std::filesystem::copy_options::recursive);
    for (const char* file : {"colors.css", "G3.BMP"}) EXPECT_TRUE(std::filesystem::exists(copy + "/" + files + file)) << file;
    EXPECT_EQ(page.find("file:"), std::string::npos);

    // A style sheet that is not there: no report, the earlier one kept whole, the file named.
    std::filesystem::remove(root.native("drive_d/Db/Report/colors.css"));
    try {
        HTML::CreateHtmlReport(path, true);
        ADD_FAILURE() << "a report without its style sheet was taken";
    } catch (const forms::Error& e) {
        EXPECT_EQ(e.Number(), forms::kPathFileAccessError);
        EXPECT_EQ(e.Description(), "The HTML report was not written: " + root.native("drive_d/Db/Report/colors.css") +
                                       " cannot be read: No such file or directory");
    }
    EXPECT_EQ(root.read("tmp/sent/q.htm"), page);
    EXPECT_EQ(root.read("tmp/sent/" + files + "colors.css"), "colours");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.native("tmp/sent")), {}), 2);
    EXPECT_EQ(root.read("tmp/sent/" + files + "img/b.gif"), "GIF87a");

    // A template's file named outside the report's folder is not copied there.
    WriteTemplate("<img src=\"§§picpath§../../secret.txt\">");
    EXPECT_THROW(HTML::CreateHtmlReport(path, true), forms::Error);
    EXPECT_EQ(root.read("tmp/sent/q.htm"), page);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.native("tmp/sent")), {}), 2);
}

// A value (a material's name from a protocol or a supplier's table) is the page's text: its
// markup is shown, never run in the reader's browser, and a report's mark in it is shown as it
// stands, never filled (the page shows "§" as its character reference).
TEST_F(HtmlReportTest, AValuesMarkupIsShownAsText) {
    program.valueHook = [](const std::string&, int16_t& state) {
        state = 2;
        return std::string("S235<script>alert('x')</script> & \"Q\"");
    };
    EXPECT_EQ(Report("<p>" + M("varMAT01") + "</p>"),
              "<p><b><font color=red>S235&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;Q&quot;</font></b></p>\r\n");
    program.valueHook = [this](const std::string&, int16_t& state) {
        state = 0;
        return "S235 " + M("cmsg1") + " " + M("varMAT01") + " §";
    };
    EXPECT_EQ(Report("<p>" + M("varMAT01") + "</p>"),
              "<p>S235 &#167;&#167;cmsg1&#167; &#167;&#167;varMAT01&#167; &#167;</p>\r\n");
}

TEST_F(HtmlReportTest, ValueLoopAndConditionBlocks) {
    program.blockHook = [this](const std::string& name) {
        if (name == "Self") return "<b>" + M("spcSelf") + "</b>";
        if (name == "Ping") return "(" + M("spcPong") + ")";
        if (name == "Pong") return "[" + M("spcPing") + "]";
        return "<p>" + M("cmsg1") + "</p>";
    };
    struct Row {
        int line;
        std::string text;
        std::string expected;
    } rows[] = {
        /* 1 */ {1, M("abc") + "|" + M("msg9") + "|" + M("msg"), "**||Shell tests"},
        /* 2 */ {2, "a" + M("varX") + markStart + "varY", "a<font color=magenta>X</font>" + markStart + "varY"},
        /* 3 */ {3, M("spcTable") + M("cmsg1"), "<p>Cancel</p>Cancel"},
        /* 4 */ {4, "<!--iif(T)<!--iif(F)x iif-->y iif-->z", "y z"},
        /* 5 */ {5, "<!--iif(F)open", "<!--iif(F)open"},
        /* 6 */ {6, "<!--iif(T)open", "open"},
        /* 7 */ {7, "<!--iif(F,not T)a iif-->b", "b"},
        /* 8 */ {8, "<!--iif(Not T)a iif-->", ""},
        // A value holding its own mark, and two values holding each other's: they end.
        /* 9 */ {9, M("spcSelf") + "-" + M("spcSelf"), "<b>" + M("spcSelf") + "</b>-<b>" + M("spcSelf") + "</b>"},
        /* 10 */ {10, "x" + M("spcPing") + "x", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::string report = Report(row.text);
        ASSERT_GE(report.size(), 2u);
        if (row.line == 10) {
            EXPECT_EQ(report.substr(0, 3), "x([");  // resolved as deep as allowed, then left
            EXPECT_LT(report.size(), 2000u);
            continue;
        }
        // The page is in the English charset, where the marks' "\xC2\xA7" is one byte.
        EXPECT_EQ(report, *win::encodeText(row.expected + "\r\n", "iso-8859-1"));
    }
    asked.clear();
    Report("<!--iif(, X)a iif-->");
    EXPECT_EQ(asked, (std::vector<std::string>{"", " X"}));
    asked.clear();
    Report("<!--iif(Not X)a iif-->");
    EXPECT_EQ(asked, (std::vector<std::string>{"Not X"}));
    asked.clear();
    EXPECT_FALSE(HTML::AllConditionsTrue(""));
    EXPECT_EQ(asked, (std::vector<std::string>{""}));
    EXPECT_TRUE(HTML::AllConditionsTrue("T,T"));
    EXPECT_FALSE(HTML::AllConditionsTrue("T,F"));
}

TEST_F(HtmlReportTest, ManyConditionBlocksAndInvalidBytes) {
    // Blocks in a row and blocks in blocks are resolved without a depth in their number.
    std::string many;
    for (int i = 0; i < 60000; ++i) many += i % 2 ? "<!--iif(T)a iif-->" : "<!--iif(F)b iif-->";
    std::string kept;
    for (int i = 0; i < 30000; ++i) kept += "a ";
    EXPECT_TRUE(Report(many) == kept + "\r\n");
    std::string nested;
    for (int i = 0; i < 2000; ++i) nested += "<!--iif(T)";
    nested += "x";
    for (int i = 0; i < 2000; ++i) nested += "iif-->";
    EXPECT_EQ(Report(nested), "x\r\n");

    // Each byte that is not UTF-8 becomes one "?"; what follows it is kept (a character the
    // charset lacks is a character reference).
    struct Row {
        int line;
        std::string text, page;
    } rows[] = {
        /* 1 */ {1, "\x9E\xE8 \xC5\xBD 5", "?? &#381; 5"},
        /* 2 */ {2, "a\xE8\x80 b", "a? b"},  // a sequence cut short: one "?"
        /* 3 */ {3, "\xC3\xA9\xFF\xC3", "\xE9??"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(Report(row.text), row.page + "\r\n");
    }
}

TEST_F(HtmlReportTest, FixedMarks) {
    SYSTEMTIME day{};
    day.wYear = 2024;
    day.wMonth = 3;
    day.wDay = 7;
    day.wHour = 10;
    win::setLocalTime(day);
    struct Row {
        int line;
        const char* language;
        const char* charset;
        const char* page;
    } rows[] = {
        /* 1 */ {1, "EN", "iso-8859-1", "https://www.dulmo.com/"},
        /* 2 */ {2, "CS", "windows-1250", "https://www.dulmo.cz/"},
        /* 3 */ {3, "CZ", "windows-1250", "https://www.dulmo.cz/"},
        /* 4 */ {4, "RU", "windows-1251", "https://www.dulmo.com/"},
        /* 5 */ {5, "GR", "iso-8859-1", "https://www.dulmo.de/"},
        /* 6 */ {6, "KO", "ks_c_5601-1987", "https://www.dulmo.com/"},
        /* 7 */ {7, "ru", "iso-8859-1", "https://www.dulmo.com/"},
    };
    win::FileVersion version = win::projectVersion();
    const std::string versionText = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                                    std::to_string(version.revision);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Registry::SetStringValue(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", row.language);
        Common::GetLanguage(true);
        EXPECT_EQ(Report(M("Charset") + "|" + M("date") + "|" + M("version") + "|" + M("copyright")),
                  std::string(row.charset) + "|03-07-2024|" + versionText + "|Copyright (C) <a href=\"" + row.page +
                      "\">Dulmo</a>\r\n");
    }
    win::resetClock();
}

TEST_F(HtmlReportTest, MissingMarksOrTemplateGiveNoReport) {
    root.write("drive_d/Db/Report/Shaft/r.htm", "text");
    root.write("drive_d/Db/Report/REPORTS.INI", "[MARKS]\r\nMARK_START=§§\r\n[TESTCALC]\r\nNAME_1=A\r\nPATH_1=Shaft\\r.htm\r\n");
    std::string path = "unchanged";
    EXPECT_FALSE(HTML::CreateHtmlReport(path, true));
    EXPECT_EQ(path, "unchanged");
    auto boxes = win::recorder().events("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].field("text"), "Error: Cannot load marks for HTML report.");
    EXPECT_EQ(HTML::GetMarkStart(), "§§");  // read again at the next report

    // A template that is not there is a failure: a warning, no report written or opened.
    WriteReports("[TESTCALC]\r\nNAME_1=A\r\nPATH_1=Shaft\\gone.htm\r\n");
    HTML::ShowHtmlReport(true);
    boxes = win::recorder().events("messagebox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].field("text"),
              "Error: Cannot read HTML report template '" + root.native("drive_d/Db/Report/Shaft/gone.htm") + "'.");
    EXPECT_EQ(root.read("tmp/CalcProt.htm"), "");
    EXPECT_EQ(Count("shell"), 0u);
    EXPECT_EQ(program.frmMain.MousePointer(), 0);
}

TEST_F(HtmlReportTest, OutputFileAndOpening) {
    WriteTemplate("report");
    HTML::ShowHtmlReport(false);
    auto shell = win::recorder().events("shell");
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].field("file"), Common::GetTempReportFile("htm"));
    EXPECT_EQ(root.read("tmp/CalcProt.htm"), "report\r\n");

    // Quiet mode: the file named by [ACAD] ReportFile, not opened.
    Common::GlobalQuiet = true;
    Protocol::PutKeyWord(Common::GlobalProtocolName, "ACAD", "ReportFile", root.native("tmp/quiet.htm"));
    WriteTemplate("quiet");
    HTML::ShowHtmlReport(false);
    EXPECT_EQ(root.read("tmp/quiet.htm"), "quiet\r\n");
    EXPECT_EQ(Count("shell"), 1u);
    HTML::ShowHtmlReport(true, true);  // asked to show: opened also in quiet mode
    EXPECT_EQ(Count("shell"), 2u);
}

// The page is written in the code page it declares (a character it lacks as a character
// reference); a page that cannot be written is no report,
// and the error says why.
TEST_F(HtmlReportTest, WrittenInTheDeclaredCharset) {
    Registry::SetStringValue(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", "CS");
    Common::GetLanguage(true);
    EXPECT_EQ(Report(M("Charset") + " h\xC5\x99\xC3\xAD" "del \xE2\x82\xAC \xE2\x88\x9A"),
              "windows-1250 h\xF8\xED" "del \x80 &#8730;\r\n");  // hřídel, the euro sign, a root sign it lacks
    EXPECT_EQ(Report("E (N/mm\xC2\xB2), kg/m\xC2\xB3"), "E (N/mm&#178;), kg/m&#179;\r\n");

    Common::GlobalQuiet = true;
    Protocol::PutKeyWord(Common::GlobalProtocolName, "ACAD", "ReportFile", root.native("tmp/missing/folder/q.htm"));
    WriteTemplate("quiet");
    std::string path = "unchanged";
    try {
        HTML::CreateHtmlReport(path, true);
        ADD_FAILURE() << "a report that cannot be written was taken";
    } catch (const forms::Error& e) {
        EXPECT_EQ(e.Number(), forms::kPathFileAccessError);
        EXPECT_NE(e.Description().find("The HTML report was not written: "), std::string::npos) << e.Description();
        EXPECT_NE(e.Description().find("No such file or directory"), std::string::npos) << e.Description();
    }
    EXPECT_EQ(path, "unchanged");
}

// A report is its page and the folder the page links: a report whose files cannot be written (a
// full disk, a read-only one) is not written, the message names the page, the file and the
// system's reason, and the earlier page and its folder stay as they were, nothing else left.
TEST_F(HtmlReportTest, AReportThatCannotBeWrittenKeepsTheWholeEarlierReport) {
    const std::string tmp = root.native("tmp");
    for (const testsupport::DiskFaultCase& c : testsupport::kDiskFaults) {
        const int result = testsupport::withFaultyFolder(tmp, c.fault, [&]() -> int {
            // The earlier report, written while the disk had room.
            if (c.fault == testsupport::DiskFault::Full) ::truncate((tmp + "/.filler").c_str(), 0);
            if (c.fault == testsupport::DiskFault::ReadOnly &&
                ::mount("tmpfs", tmp.c_str(), nullptr, MS_REMOUNT, nullptr) != 0)
                return 1;
            program.valueHook = [](const std::string& name, int16_t&) {
                return HTML::SaveReportPicture(forms::Picture(2, 2, forms::vbRed), name + ".BMP");
            };
            const std::string page = Report(M("varA") + M("varB"));
            auto before = FolderTree(tmp);
            before.erase(".filler");
            if (c.fault == testsupport::DiskFault::Full) testsupport::detail::fill(tmp);
            if (c.fault == testsupport::DiskFault::ReadOnly &&
                ::mount("tmpfs", tmp.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return 1;
            program.valueHook = [](const std::string& name, int16_t&) {
                return HTML::SaveReportPicture(forms::Picture(300, 300, forms::vbBlue), name + ".BMP");
            };
            std::string path = "unchanged";
            try {
                HTML::CreateHtmlReport(path, true);
                ADD_FAILURE() << "a report without its files was taken";
            } catch (const forms::Error& e) {
                EXPECT_EQ(e.Number(), forms::kPathFileAccessError);
                EXPECT_EQ(e.Description().rfind("The HTML report was not written: " + tmp + "/CalcProt.htm: ", 0), 0u)
                    << e.Description();
                EXPECT_NE(e.Description().find(c.reason), std::string::npos) << e.Description();
                EXPECT_EQ(e.Description().find("Path/File access error"), std::string::npos) << e.Description();
            }
            EXPECT_EQ(path, "unchanged");
            auto after = FolderTree(tmp);
            after.erase(".filler");
            EXPECT_EQ(after, before);
            EXPECT_FALSE(FilesFolder(page, "CalcProt").empty());
            return ::testing::Test::HasFailure() ? 2 : 0;
        }, root.native("after"));
        if (result < 0) GTEST_SKIP() << "no private mount for a faulty disk here";
        EXPECT_EQ(result, 0) << c.reason;
    }
}

// A report switched under a kill: the report writer is killed at each of its renames in turn; every
// time the page is whole, each picture it links is there and of the same report as the page, and
// the next report removes what the killed ones left.
TEST_F(HtmlReportTest, AReportKilledAtAnyStepLeavesOneWholeReport) {
    if (const std::string why = testsupport::whyNoKillInjection(); !why.empty()) GTEST_SKIP() << why;
    const std::string out = root.native("tmp/out");
    std::filesystem::create_directories(out);
    // The writers run in this root, whose temporary folder holds the reports they write.
    WriteTemplateFiles("drive_d/Db/Report/");
    WriteTemplate("report " + M("varRun") + " <link href=\"" + M("FullCSSpath") + "\"> " + M("varA") + " " + M("varB") +
                  " " + M("varC") + " " + M("varD"));
    auto run = [&](int report, int killAt) {
        setenv("TORQ_REPORT_KILL_PAGE", (out + "/r.htm").c_str(), 1);
        setenv("TORQ_REPORT_KILL_ROOT", root.path().c_str(), 1);
        setenv("TORQ_REPORT_KILL_RUN", std::to_string(report).c_str(), 1);
        std::vector<std::string> args = {std::filesystem::read_symlink("/proc/self/exe").string(),
                                         "--gtest_filter=HtmlReportKilled.WritesOneReport"};
        // The writer runs its one test, whatever shard or output this run has.
        std::map<std::string, std::string> kept;
        for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_OUTPUT", "GTEST_SHARD_STATUS_FILE"})
            if (const char* value = std::getenv(name)) kept[name] = value, unsetenv(name);
        const int status = killAt > 0 ? testsupport::runKilledAtRename(args, "/dev/null", "/dev/null", killAt)
                                      : testsupport::runProgramStatus(args);
        unsetenv("TORQ_REPORT_KILL_PAGE");
        unsetenv("TORQ_REPORT_KILL_RUN");
        unsetenv("TORQ_REPORT_KILL_ROOT");
        for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
        return status;
    };
    // Which report the page is, and whether each of its pictures is of that report.
    auto whole = [&]() -> ::testing::AssertionResult {
        const std::string page = root.read("tmp/out/r.htm");
        const std::string files = FilesFolder(page, "r");
        if (page.rfind("report ", 0) != 0 || files.empty()) return ::testing::AssertionFailure() << "page: " << page;
        const int report = std::atoi(page.c_str() + 7);
        for (const char* picture : {"A", "B", "C", "D"}) {
            const std::string file = out + "/" + files + picture + ".BMP";
            if (page.find(files + picture + ".BMP") == std::string::npos || !std::filesystem::exists(file))
                return ::testing::AssertionFailure() << picture << " missing: " << page;
            if ((forms::LoadPicture(file).Pixel(0, 0) & 0xFF) != report)
                return ::testing::AssertionFailure() << picture << ".BMP is not of report " << report;
        }
        return ::testing::AssertionSuccess();
    };
    ASSERT_EQ(run(1, 0), 0);
    ASSERT_TRUE(whole());
    int killed = 0;
    for (int step = 1; step < 60; ++step) {
        const int status = run(step + 1, step);
        if (!testsupport::killedBySigkill(status)) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            break;
        }
        ++killed;
        EXPECT_TRUE(whole()) << "killed at rename " << step;
    }
    EXPECT_GE(killed, 5);  // the pictures, the style sheet and the page each end in a rename
    // The last run was not killed: its page, and nothing else, stays.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(out)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], "r.htm");
    EXPECT_EQ(left[1] + "/", FilesFolder(root.read("tmp/out/r.htm"), "r"));
    EXPECT_EQ(std::atoi(root.read("tmp/out/r.htm").c_str() + 7), killed + 2);
}

// The report writer of the test above, run as a program of its own: it writes report number
// TORQ_REPORT_KILL_RUN as the page TORQ_REPORT_KILL_PAGE, its four pictures of that shade of red.
TEST_F(HtmlReportKilled, WritesOneReport) {
    const char* page = std::getenv("TORQ_REPORT_KILL_PAGE");
    const char* run = std::getenv("TORQ_REPORT_KILL_RUN");
    const char* parent = std::getenv("TORQ_REPORT_KILL_ROOT");
    if (!page || !run || !parent) GTEST_SKIP() << "run by AReportKilledAtAnyStepLeavesOneWholeReport";
    win::setRoot(parent);
    Common::ResetCaches();
    const int report = std::atoi(run);
    program.valueHook = [&](const std::string& name, int16_t&) {
        if (name == "Run") return std::to_string(report);
        return HTML::SaveReportPicture(forms::Picture(2, 2, static_cast<forms::Color>(report)), name + ".BMP");
    };
    Common::GlobalQuiet = true;
    Protocol::PutKeyWord(Common::GlobalProtocolName, "ACAD", "ReportFile", page);
    std::string path;
    ASSERT_TRUE(HTML::CreateHtmlReport(path, true));
}

TEST_F(HtmlReportTest, MarksAreKeptForTheRun) {
    EXPECT_EQ(Report(M("cmsg1")), "Cancel\r\n");
    root.write("drive_d/Db/Report/REPORTS.INI",
               "[MARKS]\r\nMARK_START=<%\r\nMARK_END=%>\r\n[TESTCALC]\r\nNAME_1=A\r\nPATH_1=Shaft\\r.htm\r\n");
    EXPECT_EQ(Report(M("cmsg1") + "<%cmsg1%>"), "Cancel<%cmsg1%>\r\n");
}

TEST_F(HtmlReportTest, ReportList) {
    root.write("drive_d/Db/Report/Reports.lng", "[0]\r\nEN=\"OK\"\r\n[1]\r\nEN=\"Cancel\"\r\n[2]\r\nEN=\"Report\"\r\n"
                                                "[3]\r\nEN=\"Colored report\"\r\n[5]\r\nEN=\"Message five\"\r\n");
    MultiMsg::ResetMessages();
    MultiMsg::LoadMessages();
    Common::GlobalStandard = "ISO";
    auto Load = [&](const std::string& section) {
        WriteReports(section);
        auto list = std::make_unique<RepList>();
        list->Load();
        return list;
    };
    {
        // A gap ends the list; one entry is taken without showing the form.
        auto list = Load("[TESTCALC]\r\nNAME_1=A\r\nPATH_1=a.htm\r\nNAME_3=C\r\n");
        EXPECT_EQ(list->EntryCount(), 1);
        EXPECT_EQ(list->Caption(), "Report");
        EXPECT_EQ(list->chkUseColors.Caption(), "Colored report");
        std::string path;
        EXPECT_TRUE(list->GetSelectedReport(path, false));
        EXPECT_EQ(path, "D:\\Db\\Report\\a.htm");
        EXPECT_FALSE(list->Visible());
    }
    {
        program.conditionHook = [](const std::string&) { return false; };
        auto list = Load("[TESTCALC]\r\nNAME_1={5}\r\nSTD_1=DIN,iso\r\nNAME_2=B\r\nDESCRIPTION_2=About B\r\nSTD_2=ANSI\r\n"
                         "NAME_3=C\r\nSCN_3=X,Y\r\nNAME_4=D\r\nSTD_4=DIN\r\n");
        ASSERT_EQ(list->EntryCount(), 4);
        EXPECT_EQ(list->lsvReports.ListItems(1).Text, "Message five");
        EXPECT_EQ(list->lsvReports.ListItems(1).ToolTipText, "Message five");  // no description: the name
        EXPECT_EQ(list->lsvReports.ListItems(2).ToolTipText, "About B");
        EXPECT_TRUE(list->IsEntryEnabled(1));
        EXPECT_FALSE(list->IsEntryEnabled(2));  // ISO is not part of "ANSI"
        EXPECT_FALSE(list->IsEntryEnabled(3));
        EXPECT_FALSE(list->IsEntryEnabled(4));
        EXPECT_EQ(list->lblDescription.Caption(), "Message five");
        EXPECT_TRUE(list->cmdOK.Enabled());

        // Shown: a disabled entry disables Ok; double click and Enter then do nothing.
        list->Show();
        list->lsvReports.UserClickItem(3);
        EXPECT_FALSE(list->cmdOK.Enabled());
        list->lsvReports.UserDblClickItem(3);
        list->lsvReports.SetFocus();
        list->PressKey(13);
        EXPECT_TRUE(list->Visible());
        list->lsvReports.UserClickItem(2);
        EXPECT_EQ(list->lblDescription.Caption(), "About B");
        list->lsvReports.UserDblClickItem(1);
        EXPECT_FALSE(list->Visible());
    }
    {
        Common::GlobalStandard = "ANS";
        auto list = Load("[TESTCALC]\r\nNAME_1=A\r\nSTD_1=ANSI\r\nNAME_2=B\r\nSTD_2=DIN\r\n");
        EXPECT_TRUE(list->IsEntryEnabled(1));  // "ANS" is part of "ANSI"
        EXPECT_FALSE(list->IsEntryEnabled(2));
    }
    {
        // Not shown with entry 1 disabled: no report, a beep.
        auto list = Load("[TESTCALC]\r\nNAME_1=A\r\nSTD_1=DIN\r\nNAME_2=B\r\n");
        std::string path;
        EXPECT_FALSE(list->GetSelectedReport(path, true));
        EXPECT_EQ(Count("beep"), 1u);
    }
    {
        // The close box cancels; the colour check box is stored when the list unloads.
        auto list = Load("[TESTCALC]\r\nNAME_1=A\r\nNAME_2=B\r\n");
        runtime.SetInputSource([&list, done = false]() mutable {
            if (done) return false;
            done = true;
            list->chkUseColors.UserClick();
            list->UserClose();
            return true;
        });
        std::string path;
        EXPECT_FALSE(list->GetSelectedReport(path, false));
        EXPECT_TRUE(list->IsLoaded());
        list->Unload();
        EXPECT_EQ(Settings::GetCommonSetting("HTML\\UseColor", ""), "0");
    }
    {
        // No section: an empty list; forced gives no report.
        auto list = Load("[OTHER]\r\nNAME_1=A\r\n");
        EXPECT_EQ(list->EntryCount(), 0);
        EXPECT_FALSE(list->cmdOK.Enabled());
        std::string path;
        EXPECT_FALSE(list->GetSelectedReport(path, true));
    }
}
