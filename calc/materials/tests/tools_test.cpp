// The database's command-line programs as a user runs them: matlist's conversions, languages and
// material choice, and matdbedit's start, each refusal naming the value and ending with the
// documented exit code (2 for a wrong command line, a value or a UI script).

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/atonce.h"
#include "testsupport/faultydisk.h"
#include "testsupport/killedsave.h"
#include "testsupport/locks.h"
#include "testsupport/process.h"
#include "testsupport/users.h"
#include "win/registry.h"
#include "win/testing.h"

namespace {

class ToolsTest : public win::test::RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        install = std::getenv("TORQVANE_INSTALL");
        for (const char* part : {"bin/Mat", "bin/matdb.lng", "bin/MatDb.msg", "bin/MatEditor.ini", "bin/calc.lng"})
            ASSERT_TRUE(root.copyFromInstall(part)) << part;
    }
    struct Run {
        int exitCode = -1;
        std::string output;
    };
    // The program of the installation on this test's root; script: the UI script's path.
    Run Tool(const std::string& program, const std::vector<std::string>& args, const std::string& script = "") {
        std::vector<std::string> argv{"/usr/bin/env", "TORQVANE_ROOT=" + root.path(), "TORQVANE_UI_SCRIPT=" + script,
                                      install + "/bin/" + program};
        argv.insert(argv.end(), args.begin(), args.end());
        Run run;
        run.exitCode = testsupport::runProgram(argv, "/dev/null", root.native("tmp/out.txt"));
        run.output = root.read("tmp/out.txt");
        return run;
    }
    // As Tool, with standard output and standard error apart; standard output goes to `out` when
    // it is given (a device, say), else it is read back.
    struct Streams {
        int exitCode = -1;
        std::string out, err;
    };
    Streams Apart(const std::string& program, const std::vector<std::string>& args, const std::string& script = "",
                  const std::string& out = "") {
        root.write("tmp/.keep", "");
        const std::string outFile = out.empty() ? root.native("tmp/stdout.txt") : out, errFile = root.native("tmp/stderr.txt");
        std::vector<std::string> argv{"/bin/sh", "-c", "o=$1 e=$2; shift 2; exec \"$@\" >\"$o\" 2>\"$e\"", "sh",
                                      outFile, errFile, "/usr/bin/env", "TORQVANE_ROOT=" + root.path(),
                                      "TORQVANE_UI_SCRIPT=" + script, install + "/bin/" + program};
        argv.insert(argv.end(), args.begin(), args.end());
        Streams run;
        run.exitCode = testsupport::runProgram(argv);
        run.out = out.empty() ? testsupport::readText(outFile) : "";
        run.err = testsupport::readText(errFile);
        return run;
    }
    // Editors importing at once (below), the installation's programs from `programs` (install
    // unless given).
    void ImportAtOnce(const std::function<void(int editor)>& become, const std::string& programs = "");
    std::string install;
};

TEST_F(ToolsTest, ConversionsTakeOnlyFiniteNumbers) {
    struct Case {
        const char* value;
        const char* from;
        const char* to;
        int exitCode;
        const char* output;   // a part of what the program prints
    };
    const Case cases[] = {
        /* 1 */ {"25.4", "mm", "in", 0, "25.4 mm = 1 in"},
        /* 2 */ {"-1.5e3", "MPa", "GPa", 0, "= -1.5 GPa"},
        /* 3 */ {"abc", "mm", "in", 2, "\"abc\" is no finite number"},
        /* 4 */ {"1,5", "mm", "in", 2, "\"1,5\" is no finite number"},
        /* 5 */ {"nan", "mm", "in", 2, "\"nan\" is no finite number"},
        /* 6 */ {"inf", "mm", "in", 2, "\"inf\" is no finite number"},
        /* 7 */ {"1e400", "mm", "in", 2, "\"1e400\" is no finite number"},
        /* 8 */ {"0x10", "mm", "in", 2, "\"0x10\" is no finite number"},
        /* 9 */ {"", "mm", "in", 2, "\"\" is no finite number"},
        /* 10 */ {"1e308", "MPa", "psi", 2, "1e308 MPa is beyond the range of numbers in psi"},
        /* 11 */ {"1", "mm", "MPa", 2, "mm cannot be converted to MPa"},
        /* 12 */ {"1", "furlong", "mm", 2, "\"furlong\" is no unit of the material database"},
        /* 13 */ {"1", "mm", "parsec", 2, "\"parsec\" is no unit of the material database"},
        // A unit as the output writes it is taken; one it does not know is refused with the list.
        /* 14 */ {"7850", "kg/m³", "lb/ft³", 0, "7850 kg/m³ = 490."},
        /* 15 */ {"1", "kg/m3", "mm", 2, "\"kg/m3\" is no unit of the material database; it has: mm, cm, m, um (µm), MPa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Run run = Tool("matlist", {"--convert", c.value, c.from, c.to});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
}

// --help is asked for: the usage on standard output, exit 0; a wrong argument is named on
// standard error before the usage, exit 2.
TEST_F(ToolsTest, HelpGoesToStandardOutputAndAWrongArgumentIsNamed) {
    for (const char* program : {"matlist", "matdbedit"}) {
        SCOPED_TRACE(program);
        const std::string path = install + "/bin/" + program;
        const std::string out = root.native("tmp/o.txt");
        EXPECT_EQ(testsupport::runProgram({"/bin/sh", "-c", "'" + path + "' --help 2>/dev/null"}, "/dev/null", out), 0);
        EXPECT_EQ(root.read("tmp/o.txt").rfind(std::string("usage: ") + program, 0), 0u) << root.read("tmp/o.txt");
        EXPECT_EQ(testsupport::runProgram({"/bin/sh", "-c", "'" + path + "' --bogus 2>&1 >/dev/null"}, "/dev/null", out), 2);
        EXPECT_EQ(root.read("tmp/o.txt").rfind(std::string(program) + ": unknown or incomplete argument \"--bogus\"\nusage: ", 0),
                  0u)
            << root.read("tmp/o.txt");
    }
}

// A lock another process holds on the database's folder keeps matlist waiting no longer than the
// bound: it then stops naming the folder and the holder.
TEST_F(ToolsTest, ALockHeldOnTheDatabaseIsWaitedForWithinABound) {
    const std::string folder = root.native("bin/Mat");
    const pid_t holder = testsupport::holdLock(folder);
    ASSERT_GT(holder, 0);
    ::setenv("TORQVANE_LOCK_WAIT", "0.5", 1);
    const Streams run = Apart("matlist", {"MatTypes.SI"});
    ::unsetenv("TORQVANE_LOCK_WAIT");
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "matlist: The material database cannot be read: the folder " + folder + " is locked by " +
                           ::getpwuid(::geteuid())->pw_name + " (process " + std::to_string(holder) +
                           "), who did not release it within 0.5 s.\n");
}

TEST_F(ToolsTest, LanguagesTheDatabaseHasNot) {
    Run run = Tool("matlist", {"MatTypes.SI", "--language", "XX"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("no texts in the language \"XX\" (it has CS, EN)"), std::string::npos) << run.output;
    run = Tool("matlist", {"--language", "XX"});
    EXPECT_EQ(run.exitCode, 2);
    // Both spellings of Czech are the database's Czech.
    run = Tool("matlist", {"MatTypes.SI", "--language", "cz"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Hustota"), std::string::npos) << run.output;
    root.write("script.ui", "close frmMatEditor\n");
    run = Tool("matdbedit", {"--language", "XX"}, root.native("script.ui"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("\"XX\""), std::string::npos) << run.output;
}

// The user's language (LANGUAGE of the programs' registry key) chooses the texts of a table:
// the database's spelling of it (CS for the programs' CZ), else English, else the table's first
// language. Each way to a table shows them: the listing, the selection window and the editor.
TEST_F(ToolsTest, TheUserLanguageShowsTheTextsATableHas) {
    const std::string shipped = root.read("bin/Mat/MatTypes.SI.tb");
    // The table with its Czech texts only.
    std::string czech;
    for (size_t at = 0; at < shipped.size();) {
        size_t end = shipped.find('\n', at);
        end = end == std::string::npos ? shipped.size() : end + 1;
        const std::string line = shipped.substr(at, end - at);
        if (line.rfind("EN=", 0) != 0) czech += line == "CS,EN\n" || line == "CS,EN\r\n" ? "CS" + line.substr(5) : line;
        at = end;
    }
    ASSERT_NE(czech, shipped);
    root.write("choose.ui", "key frmMatSelect.grdTable {ENTER}\n");
    root.write("edit.ui", "cell frmMatEditor.grdTable 1 1\nexpect frmMatEditor.grdTable.Text S235JR\n"
                          "cell frmMatEditor.grdTable 1 10\nexpect frmMatEditor.grdTable.Text \"%s\"\nclose frmMatEditor\n");
    const struct {
        const char* language;
        bool czechOnly;
        const char* caption;       // of the density column
        const char* description;   // of S235JR
    } cases[] = {
        /* 1 */ {"CZ", false, "Hustota", "Konstrukční ocel"},
        /* 2 */ {"GR", false, "Density", "Structural steel"},
        /* 3 */ {"CZ", true, "Hustota", "Konstrukční ocel"},
        /* 4 */ {"GR", true, "Hustota", "Konstrukční ocel"},
        /* 5 */ {"EN", true, "Hustota", "Konstrukční ocel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.czechOnly ? ", a Czech table" : ""));
        root.write("bin/Mat/MatTypes.SI.tb", c.czechOnly ? czech : shipped);
        ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", c.language));
        Streams run = Apart("matlist", {"MatTypes.SI"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(c.caption), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("S235JR"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.description), std::string::npos) << run.out;
        run = Apart("matlist", {"--choose", "MatTypes.SI"}, root.native("choose.ui"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.rfind("Chosen: S235JR +AR", 0), 0u) << run.out << run.err;
        std::string script = root.read("edit.ui");
        script.replace(script.find("%s"), 2, c.description);
        root.write("description.ui", script);
        run = Apart("matdbedit", {"--table", "MatTypes.SI"}, root.native("description.ui"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
}

// The chosen material's values stand in the units of its table, and the density in the shaft
// program's unit is converted from the table's own unit; a table of other columns (a supplier's
// in ksi) shows each value with its column's unit too.
TEST_F(ToolsTest, TheChosenValuesStandInTheirTablesUnits) {
    root.write("choose.ui", "key frmMatSelect.grdTable {ENTER}\n");
    root.write("bin/Mat/Ksi.tb", "Torqvane Material Database Table\nTorqvane\n2.0\nANS\nEN\nMaterial,E,G,ro\n"
                                 "ND,ksi,ksi,lb/in^3\n\n[Description]\nEN=\"ksi\"\n\n[0]\nEN=\"Material\tE\tG\tDensity\"\n\n"
                                 "[1]\nEN=\"Steel\t29000\t11200\t0.284\"\nID=48DD59B74DDF4AF0B9EFA36F45261837\n");
    const struct {
        const char* table;
        std::vector<std::string> lines;
    } cases[] = {
        /* 1 */ {"MatTypes.SI",
                 {"  E   210000 MPa\n", "  G   81000 MPa\n", "  ro  7850 kg/m\u00B3\n",
                  "  ro in the shaft program's unit: 7.85E-06 kg/mm\u00B3\n"}},
        /* 2 */ {"MatTypes",
                 {"  E   30460000 psi\n", "  G   11750000 psi\n", "  ro  490.1 lb/ft\u00B3\n",
                  "  ro in the shaft program's unit: 7.85064889957786E-06 kg/mm\u00B3\n"}},
        /* 3 */ {"Ksi", {"  Material   Steel\n", "  E          29000 ksi\n", "  G          11200 ksi\n", "  ro         0.284 lb/in\u00B3\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const Streams run = Apart("matlist", {"--choose", c.table}, root.native("choose.ui"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        for (const std::string& line : c.lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
}

TEST_F(ToolsTest, AMissingOrUnreadableScriptEndsWithExitCode2) {
    root.write("folder/.keep", "");
    for (const std::string& script : {root.native("missing.ui"), root.native("folder")}) {
        SCOPED_TRACE(script);
        for (const auto& [program, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
                 {"matlist", {"--choose", "MatTypes.SI"}}, {"matdbedit", {}}}) {
            Run run = Tool(program, args, script);
            EXPECT_EQ(run.exitCode, 2) << program << ": " << run.output;
            EXPECT_NE(run.output.find(program + ": the UI script"), std::string::npos) << run.output;
        }
    }
}

// A column with a unit holds numbers: a chosen row (of a table edited by hand) holding anything
// else there, a number beyond the double range too, is refused naming table, row, column and value,
// and the window stays for another row. Negative numbers, a decimal comma and empty cells are
// numbers enough: the database does not know which of its quantities cannot be negative.
TEST_F(ToolsTest, ARowWithNoNumberInAColumnWithAUnitIsRefusedWhereItIs) {
    const struct {
        const char* column;
        const char* value;
        bool refused;
        const char* shown;   // the line of standard output for the column when taken
    } cases[] = {
        /* 1 */ {"ro", "1e400", true, ""},
        /* 2 */ {"E", "abc", true, ""},
        /* 3 */ {"E", "210000 MPa", true, ""},
        /* 4 */ {"G", "inf", true, ""},
        /* 5 */ {"Rm", "360!", true, ""},
        /* 6 */ {"E", "-210000", false, "  E   -210000 MPa"},
        /* 7 */ {"E", "2,1e5", false, "  E   2,1e5 MPa"},
        /* 8 */ {"Rm", "", false, "  E   210000 MPa"},
        /* 9 */ {"E", "210,000", true, ""},   // "," may group thousands: 210 or 210000?
        /* 10 */ {"ro", "7,850", true, ""},
        /* 11 */ {"E", "1.000,5", true, ""},
        /* 12 */ {"E", "210 000", true, ""},
        /* 13 */ {"E", "210000,5", false, "  E   210000,5 MPa"},
        /* 14 */ {"ro", "7850,5", false, "  ro in the shaft program's unit: 7.8505E-06 kg/mm\u00B3"},
        /* 15 */ {"E", "+-1", true, ""},   // one sign only
    };
    const std::string original = root.read("bin/Mat/MatTypes.SI.tb");
    const std::vector<std::string> names{"Material", "No", "Std", "Heat", "E", "G", "ro", "Re", "Rm", "Desc"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value);
        // The English text of S235JR with the value in the column.
        const std::string steel = "EN=\"S235JR\t1.0038\tEN 10025-2\t+AR\t210000\t81000\t7850\t235\t360\tStructural steel\"";
        std::vector<std::string> cells{"S235JR", "1.0038", "EN 10025-2", "+AR", "210000", "81000", "7850", "235", "360", "Structural steel"};
        cells[static_cast<size_t>(std::find(names.begin(), names.end(), c.column) - names.begin())] = c.value;
        std::string edited = "EN=\"";
        for (size_t i = 0; i < cells.size(); ++i) edited += (i ? "\t" : "") + cells[i];
        std::string table = original;
        const size_t at = table.find(steel);
        ASSERT_NE(at, std::string::npos);
        table.replace(at, steel.size(), edited + "\"");
        root.write("bin/Mat/MatTypes.SI.tb", table);
        // Enter on the first row; when it is refused, the second row.
        root.write("choose.ui", c.refused ? "key frmMatSelect.grdTable {ENTER}\nkey frmMatSelect.grdTable {DOWN}\n"
                                            "key frmMatSelect.grdTable {ENTER}\n"
                                          : "key frmMatSelect.grdTable {ENTER}\n");
        Run run = Tool("matlist", {"--choose", "MatTypes.SI"}, root.native("choose.ui"));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string box = std::string("Table MatTypes.SI, row 1, column ") + c.column + ": \"" + c.value +
                                "\" is not a finite number; a column with a unit holds numbers only.";
        EXPECT_EQ(run.output.find(box) != std::string::npos, c.refused) << run.output;
        EXPECT_EQ(run.output.find(box + " The \",\" may group thousands here") != std::string::npos,
                  c.refused && std::string(c.value).find(',') != std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(c.refused ? "Chosen: S275JR" : "Chosen: S235JR"), std::string::npos) << run.output;
        if (!c.refused) EXPECT_NE(run.output.find(std::string(c.shown) + "\n"), std::string::npos) << run.output;
        // Listing the table shows the text as it stands.
        run = Tool("matlist", {"MatTypes.SI"});
        EXPECT_EQ(run.exitCode, 0);
        if (*c.value) EXPECT_NE(run.output.find(c.value), std::string::npos);
    }
}

// A value a calculation takes (E, G, ro) stands in a column whose unit converts to the quantity
// the calculation needs: a column in a unit of another quantity (E in mm) is refused naming the
// table, the column and both units, and no material of the table is taken.
TEST_F(ToolsTest, AValueInAUnitOfAnotherQuantityIsNotTaken) {
    const struct {
        const char* units;   // the table's units line
        const char* box;     // the refusal, "" when S235JR is taken
    } cases[] = {
        /* 1 */ {"ND,ND,ND,ND,MPa,MPa,kg/m^3,MPa,MPa,ND", ""},
        /* 2 */ {"ND,ND,ND,ND,GPa,MPa,kg/m^3,MPa,MPa,ND", ""},   // an advanced unit of MPa
        /* 3 */ {"ND,ND,ND,ND,psi,MPa,kg/m^3,MPa,MPa,ND", ""},   // the other system's unit of the quantity
        /* 4 */ {"ND,ND,ND,ND,ND,MPa,kg/m^3,MPa,MPa,ND", ""},    // no unit: an imported table
        /* 5 */ {"ND,ND,ND,ND,mm,MPa,kg/m^3,MPa,MPa,ND",
                 "Table MatTypes.SI: column E is in mm, which is no unit of the quantity the calculation needs (MPa): the "
                 "calculation cannot take its values."},
        /* 6 */ {"ND,ND,ND,ND,MPa,MPa,MPa,MPa,MPa,ND",
                 "Table MatTypes.SI: column ro is in MPa, which is no unit of the quantity the calculation needs (kg/m^3): the "
                 "calculation cannot take its values."},
    };
    const std::string original = root.read("bin/Mat/MatTypes.SI.tb");
    const std::string line = "ND,ND,ND,ND,MPa,MPa,kg/m^3,MPa,MPa,ND";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        std::string table = original;
        const size_t at = table.find(line);
        ASSERT_NE(at, std::string::npos);
        root.write("bin/Mat/MatTypes.SI.tb", table.replace(at, line.size(), c.units));
        root.write("choose.ui", "key frmMatSelect.grdTable {ENTER}\nkeys {ESC}\n");
        Run run = Tool("matlist", {"--choose", "MatTypes.SI"}, root.native("choose.ui"));
        if (*c.box) {
            EXPECT_NE(run.output.find(c.box), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("Chosen:"), std::string::npos) << run.output;
            EXPECT_EQ(run.exitCode, 1) << run.output;
        } else {
            EXPECT_NE(run.output.find("Chosen: S235JR"), std::string::npos) << run.output;
            EXPECT_EQ(run.exitCode, 0) << run.output;
        }
    }
}

TEST_F(ToolsTest, TheBoxesOfTheToolsSayWhatTheCalculationProgramsSay) {
    // S235JR without its modulus E, which a calculation program needs.
    std::string table = root.read("bin/Mat/MatTypes.SI.tb");
    const std::string steel = "EN=\"S235JR\t1.0038\tEN 10025-2\t+AR\t210000\t";
    const size_t at = table.find(steel);
    ASSERT_NE(at, std::string::npos);
    table.replace(at, steel.size(), "EN=\"S235JR\t1.0038\tEN 10025-2\t+AR\t\t");
    root.write("bin/Mat/MatTypes.SI.tb", table);
    root.write("choose.ui", "key frmMatSelect.grdTable {ENTER}\nkey frmMatSelect.grdTable {DOWN}\n"
                            "key frmMatSelect.grdTable {ENTER}\n");
    Run run = Tool("matlist", {"--choose", "MatTypes.SI"}, root.native("choose.ui"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("matlist: Table MatTypes.SI, row 1, material \"S235JR\": column E is empty; the calculation "
                              "needs its value."),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Chosen: S275JR"), std::string::npos) << run.output;
}

TEST_F(ToolsTest, TheEditorOpensTheTableGivenByItsFileName) {
    root.write("edit.ui", "expect frmMatEditor.grdTable.Rows 21\nclose frmMatEditor\n");
    for (const char* name : {"MatTypes.SI.tb", "mattypes.si", "MatTypes.SI"}) {
        SCOPED_TRACE(name);
        Run run = Tool("matdbedit", {"--table", name}, root.native("edit.ui"));
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
    Run run = Tool("matdbedit", {"--table", "Nothing.tb"}, root.native("edit.ui"));
    EXPECT_NE(run.exitCode, 0);   // no table opened: the grid is empty
}

// A table the database does not have is named on standard error, exit 1, whatever the program
// was to do with it; nothing is shown or listed.
TEST_F(ToolsTest, ATableTheDatabaseHasNotIsNamed) {
    root.write("close.ui", "close frmMatEditor\n");
    root.write("choose.ui", "key frmMatSelect.grdTable {ENTER}\n");
    const std::string folder = root.native("bin/Mat");
    const struct {
        const char* program;
        std::vector<std::string> args;
        const char* script;
        const char* table;
    } rows[] = {
        /* 1 */ {"matlist", {"NoSuch"}, "", "NoSuch"},
        /* 2 */ {"matlist", {"--choose", "NoSuch"}, "choose.ui", "NoSuch"},
        /* 3 */ {"matdbedit", {"--table", "NoSuch"}, "close.ui", "NoSuch"},
        /* 4 */ {"matdbedit", {"--table", "/etc/passwd"}, "close.ui", "/etc/passwd"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.program) + " " + row.table);
        const Streams run = Apart(row.program, row.args, *row.script ? root.native(row.script) : "");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.err.rfind(std::string(row.program) + ": no table " + row.table + " in " + folder, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A table with a section numbered as no row is (beyond the rows a table holds, or with a sign) is
// refused naming the section's line and why, exit 1, and listed without rows: nothing of it is
// left out without a word.
TEST_F(ToolsTest, ASectionNumberedAsNoRowIsRefusedByName) {
    const std::string shipped = root.read("bin/Mat/MatTypes.SI.tb");
    const struct {
        const char* section;
        const char* said;
    } rows[] = {
        /* 1 */ {"2147483647", "more rows than a material table holds (32000)"},
        /* 2 */ {"-1", "the section [-1] is no row: rows are the sections [1] to [32000]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.section);
        root.write("bin/Mat/Odd.tb", shipped + "\r\n[" + row.section + "]\r\nCS=\"x\"\r\nEN=\"x\"\r\n");
        const Streams run = Apart("matlist", {"Odd"});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("Odd.tb cannot be read."), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(row.said), std::string::npos) << run.err;
    }
}

// Standard output holds data only: "No material chosen." goes to standard error, so that
// m=$(matlist --choose ...) is empty then.
// A supplier's table may hold escape sequences in its texts: matlist prints them escaped, so
// none reaches the terminal raw, in a listing and in a choice alike.
TEST_F(ToolsTest, ATablesEscapeSequencesReachTheTerminalEscaped) {
    std::string table = root.read("bin/Mat/MatTypes.SI.tb");
    const std::string name = "S235JR\t1.0038", planted = "S\x1B]0;owned\x07" "235\xC2\x9B" "2J\t1.0038";
    ASSERT_NE(table.find(name), std::string::npos);
    for (size_t at = table.find(name); at != std::string::npos; at = table.find(name, at + planted.size()))
        table.replace(at, name.size(), planted);
    root.write("bin/Mat/MatTypes.SI.tb", table);
    root.write("choose.ui", "key frmMatSelect.grdTable {ENTER}\n");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"MatTypes.SI"},
                                                 std::vector<std::string>{"--choose", "MatTypes.SI"}}) {
        SCOPED_TRACE(args.front());
        const Streams run = Apart("matlist", args, root.native("choose.ui"));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("S\\x1B]0;owned\\x07" "235\\x9B" "2J"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
        EXPECT_EQ(run.out.find("\xC2\x9B"), std::string::npos);
    }
}

// Edits the user agreed to keep in the choice window that cannot be saved fail the run, though a
// material is chosen: a script learns that its change is not in the table.
TEST_F(ToolsTest, AChoiceWhoseSaveWasRefusedFails) {
    root.write("edit.ui", "dblcell frmMatSelect.grdTable 1 1\nset frmMatSelect.txtCellEdit S999\n"
                          "key frmMatSelect.txtCellEdit {ENTER}\nanswer Yes\nkey frmMatSelect.grdTable {ENTER}\n");
    const std::string file = root.native("bin/Mat/MatTypes.SI.tb"), before = root.read("bin/Mat/MatTypes.SI.tb");
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    const Streams run = Apart("matlist", {"--choose", "MatTypes.SI"}, root.native("edit.ui"));
    chmod(file.c_str(), 0644);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("cannot be saved"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("matlist: the changes to the table MatTypes.SI were not saved"), std::string::npos) << run.err;
    EXPECT_EQ(root.read("bin/Mat/MatTypes.SI.tb"), before);
}

// A stray large file among the tables is named, never read whole: every program that opens the
// database would otherwise read it (and run out of memory on a large enough one).
TEST_F(ToolsTest, ATableFileBeyondTheBoundIsNamedNotRead) {
    const std::string big = root.native("bin/Mat/Big.tb");
    ASSERT_EQ(truncate((root.write("bin/Mat/Big.tb", "Torqvane Material Database Table\r\n"), big.c_str()), 300ll << 20), 0);
    const Streams list = Apart("matlist", {});
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_EQ(list.err, "matlist: cannot read " + big + ": the file holds 314572800 bytes, more than a material table may (67108864); it is not read\n");
    EXPECT_NE(list.out.find("MatTypes.SI"), std::string::npos);
    const Streams one = Apart("matlist", {"MatTypes.SI"});
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(one.err, "");
}

TEST_F(ToolsTest, NoMaterialChosenIsSaidOnStandardError) {
    root.write("cancel.ui", "key frmMatSelect.grdTable {ESCAPE}\n");
    const Streams run = Apart("matlist", {"--choose", "MatTypes.SI"}, root.native("cancel.ui"));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "No material chosen.\n");
}

// Standard output that cannot be written (a full disk) fails the run with a word on
// standard error, for every kind of run.
TEST_F(ToolsTest, StandardOutputThatCannotBeWrittenFailsTheRun) {
    root.write("close.ui", "close frmMatEditor\n");
    root.write("choose.ui", "key frmMatSelect.grdTable {ENTER}\n");
    const struct {
        const char* program;
        std::vector<std::string> args;
        const char* script;
    } rows[] = {
        /* 1 */ {"matlist", {}, ""},
        /* 2 */ {"matlist", {"MatTypes.SI"}, ""},
        /* 3 */ {"matlist", {"--convert", "1", "in", "mm"}, ""},
        /* 4 */ {"matlist", {"--choose", "MatTypes.SI"}, "choose.ui"},
        /* 5 */ {"matlist", {"--help"}, ""},
        /* 6 */ {"matdbedit", {}, "close.ui"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.program) + " " + (row.args.empty() ? "" : row.args[0]));
        const Streams run = Apart(row.program, row.args, *row.script ? root.native(row.script) : "", "/dev/full");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(std::string(row.program) + ": cannot write the standard output"),
                  std::string::npos)
            << run.err;
    }
}

// The first material's name changed in the editor and kept when the window closes.
const char* kRenameFirstMaterial =
    "dblcell frmMatEditor.grdTable 1 1\ntype frmMatEditor.txtCellEdit S999\nkey frmMatEditor.txtCellEdit {ENTER}\n"
    "answer Yes\nclose frmMatEditor\n";

// A table that cannot be saved (a full disk, a read-only folder) is said with the system's reason;
// the window stays, closed then without keeping the changes, and the run ends with exit 1, saying
// so after the box that told why. The old table stays.
TEST_F(ToolsTest, AFailedSaveOfTheEditorEndsWithExitCode1) {
    root.write("edit.ui", std::string(kRenameFirstMaterial) + "answer No\nclose frmMatEditor\n");
    const std::string folder = root.native("bin/Mat"), after = root.native("after");
    const std::string before = root.read("bin/Mat/MatTypes.SI.tb");
    for (const auto& f : testsupport::kDiskFaults) {
        SCOPED_TRACE(f.reason);
        std::filesystem::remove_all(after);
        const int status = testsupport::withFaultyFolder(folder, f.fault, [&] {
            return Tool("matdbedit", {"--table", "MatTypes.SI"}, root.native("edit.ui")).exitCode;
        }, after);
        if (status < 0) GTEST_SKIP() << "no private mount on this system";
        const std::string said = root.read("tmp/out.txt");
        EXPECT_EQ(status, 1) << said;
        const size_t box = said.find("The material table " + folder + "/MatTypes.SI.tb cannot be saved. " + f.reason + ".");
        const size_t closing = said.find("matdbedit: 1 save(s) of a material table failed");
        EXPECT_NE(box, std::string::npos) << said;
        EXPECT_NE(closing, std::string::npos) << said;
        EXPECT_LT(box, closing) << said;
        EXPECT_EQ(said.find("Access is denied"), std::string::npos) << said;
        EXPECT_EQ(said.find("no input is left"), std::string::npos) << said;
        EXPECT_EQ(testsupport::readText(after + "/MatTypes.SI.tb"), before);
        EXPECT_TRUE(testsupport::leftTemporaries(after, "MatTypes.SI.tb").empty());
    }
}

// Editors importing at once, each several text files into tables of its own: every table lands,
// and none is refused for symbol files another editor was writing (they are written one editor
// at a time). Repeated: a round is over in a moment. `become(editor)` runs in each editor's
// process before it starts (another user, say).
void ToolsTest::ImportAtOnce(const std::function<void(int editor)>& become, const std::string& programs) {
    const std::string editorProgram = (programs.empty() ? install : programs) + "/bin/matdbedit";
    constexpr int kEditors = 4, kImports = 6, kRounds = 3;
    root.write("src/cast.csv", "Material;Rm\r\nEN-GJL-250;250\r\n");
    const std::string symbols = root.read("bin/Mat/Symbols.lng");
    auto table = [](int round, int editor, int import) {
        return "C" + std::to_string(round) + std::to_string(editor) + std::to_string(import);
    };
    for (int round = 0; round < kRounds; ++round) {
        for (int editor = 0; editor < kEditors; ++editor) {
            std::string script;
            for (int import = 0; import < kImports; ++import)
                script += "click frmMatEditor.mnuDataImportText\nselect frmMatImportFromTxt.cboItemSep 1\nfile " +
                          root.native("src/cast.csv") + "\nclick frmMatImportFromTxt.cmdImport\n"
                          "set frmMatTableDef.txtDescription Cast\nfile " +
                          root.native("bin/Mat/" + table(round, editor, import) + ".tb") +
                          "\nclick frmMatTableDef.cmdOK\n";
            root.write("tmp/import" + std::to_string(editor) + ".ui", script + "close frmMatEditor\n");
        }
        testsupport::runAtOnce(kEditors, [&](int editor) {
            become(editor);
            const std::string n = std::to_string(editor);
            // An editor its user cannot start says why, in place of what it would have said.
            if (::access(editorProgram.c_str(), X_OK) != 0) {
                const std::string why = "cannot start " + editorProgram + ": " + std::strerror(errno) + "\n";
                root.write("tmp/import" + n + ".txt", why);
                return 126;
            }
            return testsupport::runProgram({"/usr/bin/env", "TORQVANE_ROOT=" + root.path(),
                                            "TORQVANE_UI_SCRIPT=" + root.native("tmp/import" + n + ".ui"),
                                            editorProgram},
                                           "/dev/null", root.native("tmp/import" + n + ".txt"));
        });
        for (int editor = 0; editor < kEditors; ++editor) {
            SCOPED_TRACE("round " + std::to_string(round) + ", editor " + std::to_string(editor));
            const std::string said = root.read("tmp/import" + std::to_string(editor) + ".txt");
            EXPECT_EQ(said.find("cannot"), std::string::npos) << said;
            EXPECT_EQ(said.find("no input is left"), std::string::npos) << said;
            for (int import = 0; import < kImports; ++import)
                EXPECT_NE(root.read("bin/Mat/" + table(round, editor, import) + ".tb").find("EN-GJL-250"),
                          std::string::npos)
                    << table(round, editor, import);
        }
    }
    EXPECT_EQ(root.read("bin/Mat/Symbols.lng"), symbols);
    for (const char* name : {"Matdb.ini", "Symbols.lng", "Units.mm.lng", "Units.in.lng"})
        EXPECT_TRUE(testsupport::leftTemporaries(root.native("bin/Mat"), name).empty()) << name;
}

TEST_F(ToolsTest, ImportsOfEditorsAtOnceAllLand) {
    ImportAtOnce([](int) {});
}

// The same with every other editor run by a second user of the root's group (umask 002): the
// symbol files one user replaced stay writable for the other.
TEST_F(ToolsTest, ImportsOfTwoUsersAtOnceAllLand) {
    const passwd* other = ::getpwnam("nobody");
    if (::geteuid() != 0 || !other) GTEST_SKIP() << "no second user: the test runs as root with a user \"nobody\"";
    const gid_t group = other->pw_gid;
    const uid_t user = other->pw_uid;
    // The root shared by the group: its folders and files the group's, writable for it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
        ASSERT_EQ(::chown(entry.path().c_str(), 0, group), 0) << entry.path();
        ASSERT_EQ(::chmod(entry.path().c_str(), entry.is_directory() ? 02775 : 0664), 0) << entry.path();
    }
    ASSERT_EQ(::chown(root.path().c_str(), 0, group), 0);
    ASSERT_EQ(::chmod(root.path().c_str(), 02775), 0);
    // users/ and the second user's folder in it, laid out by the administrator as upgrade-root does.
    const std::string users = root.native("users"), own = users + "/" + other->pw_name;
    std::filesystem::create_directories(own);
    ASSERT_EQ(::chown(users.c_str(), 0, group), 0);
    ASSERT_EQ(::chmod(users.c_str(), 02750), 0);
    ASSERT_EQ(::chown(own.c_str(), user, group), 0);
    ASSERT_EQ(::chmod(own.c_str(), 0700), 0);
    const testsupport::TestUser second{user, group};
    if (const std::string why = testsupport::whyUnreachable(second, root.path()); !why.empty()) GTEST_SKIP() << why;
    // The build's programs may lie where only their owner enters (a clone in a private folder).
    const std::string programs = testsupport::installFor(second, install, root.path() + "-install");
    ImportAtOnce([&](int editor) {
        ::umask(002);
        if (editor % 2 == 0) return;
        if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) ::_exit(125);
    }, programs);
    if (programs != install) std::filesystem::remove_all(programs);
}

// A FIFO under a table's name is named as one, by the listing and by the table's own listing,
// never waited for; and a link that leads to no table is named with the reason, by the listing
// and by the editor alike, never called a table that is not there.
TEST_F(ToolsTest, AFifoUnderATablesNameIsNamed) {
    ASSERT_EQ(::mkfifo(root.native("bin/Mat/Pipe.tb").c_str(), 0644), 0);
    ASSERT_EQ(::symlink(root.native("bin/Mat/gone.tb").c_str(), root.native("bin/Mat/Gone.tb").c_str()), 0);
    root.write("close.ui", "close frmMatEditor\n");
    const struct {
        const char* program;
        std::vector<std::string> args;
        const char* file;
        const char* said;
    } rows[] = {
        /* 1 */ {"matlist", {}, "Pipe.tb", "FIFO"},
        /* 2 */ {"matlist", {"Pipe"}, "Pipe.tb", "FIFO"},
        /* 3 */ {"matdbedit", {"--table", "Pipe"}, "Pipe.tb", "FIFO"},
        /* 4 */ {"matlist", {"Gone"}, "Gone.tb", "No such file or directory"},
        /* 5 */ {"matdbedit", {"--table", "Gone"}, "Gone.tb", "No such file or directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.program) + " " + (row.args.empty() ? "" : row.args.back()));
        const Streams run = Apart(row.program, row.args, std::string(row.program) == "matdbedit" ? root.native("close.ui") : "");
        const std::string file = root.native("bin/Mat/") + row.file;
        const std::string why = std::string(row.said) == "FIFO" ? file + " is a FIFO, not a regular file" : row.said;
        EXPECT_NE(run.err.find(std::string(row.program) + ": cannot read " + file + ": " + why), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("no table"), std::string::npos) << run.err;
        EXPECT_EQ(run.exitCode, 1) << run.err;
    }
}

// A save killed as the new table replaces the old keeps the old table byte for byte; the next
// save of the table removes the temporary left behind.
TEST_F(ToolsTest, ASaveKilledAtItsRenameKeepsTheOldTable) {
    const std::string why = testsupport::whyNoKillInjection();
    if (!why.empty()) GTEST_SKIP() << why;
    root.write("edit.ui", kRenameFirstMaterial);
    const std::string folder = root.native("bin/Mat");
    const std::string before = root.read("bin/Mat/MatTypes.SI.tb");
    std::vector<std::string> args{"/usr/bin/env", "TORQVANE_ROOT=" + root.path(),
                                  "TORQVANE_UI_SCRIPT=" + root.native("edit.ui"), install + "/bin/matdbedit", "--table",
                                  "MatTypes.SI"};
    const int killed = testsupport::runKilledAtRename(args, "/dev/null", root.native("tmp/out.txt"));
    EXPECT_TRUE(testsupport::killedBySigkill(killed)) << "wait status " << killed << "\n" << root.read("tmp/out.txt");
    EXPECT_EQ(root.read("bin/Mat/MatTypes.SI.tb"), before);
    EXPECT_EQ(testsupport::leftTemporaries(folder, "MatTypes.SI.tb").size(), 1u);

    Run run = Tool("matdbedit", {"--table", "MatTypes.SI"}, root.native("edit.ui"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("cannot be saved"), std::string::npos) << run.output;
    EXPECT_NE(root.read("bin/Mat/MatTypes.SI.tb").find("S999"), std::string::npos);
    EXPECT_TRUE(testsupport::leftTemporaries(folder, "MatTypes.SI.tb").empty());
}

}  // namespace
