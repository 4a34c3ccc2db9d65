// The material database editor driven by UI scripts: row and column commands written to the
// table file (compared with a golden file) only when the user keeps them, view-only showings
// that write nothing, table deletion, and imports from an SQLite file, dBase, Paradox and
// Excel files and a delimited text into new tables that the selection window then offers.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "forms/uiscript.h"
#include "materials/calc_material.h"
#include "materials/frm_mat_editor.h"
#include "materials/frm_mat_symbol.h"
#include "materials/frm_mat_table_def.h"
#include "materials/mat_db.h"
#include "materials/mat_editor_dialogs.h"
#include "materials/matdb_module.h"
#include "matdb_fixture.h"
#include "outside_writers.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"

namespace {

const char* kAlloys =
    "Torqvane Material Database Table\nTester\n2.0\nISO\nCS,EN\nMaterial,E,ro\nND,MPa,kg/m^3\n\n"
    "[Description]\nCS=\"Slitiny\"\nEN=\"Alloys\"\n\n[ToolTip]\nCS=\"Kovy\"\nEN=\"Metals\"\n\n"
    "[0]\nCS=\"Materiál\tE\tHustota\"\nEN=\"Material\tE\tDensity\"\n\n"
    "[1]\nCS=\"Ocel\t210000\t7850\"\nEN=\"Steel\t210000\t7850\"\nID=00000000000000000000000000000001\n\n"
    "[2]\nCS=\"Mosaz\t97000\t8500\"\nEN=\"Brass\t97000\t8500\"\nID=00000000000000000000000000000002\n\n"
    "[3]\nCS=\"Titan\t105000\t4500\"\nEN=\"Titanium\t105000\t4500\"\nID=00000000000000000000000000000003\n";

class EditorTest : public MatDbTest {
protected:
    void SetUp() override {
        MatDbTest::SetUp();
        WriteDb("Alloys.tb", kAlloys);
        WriteDb("Matdb.ini", "[Global]\nDBName=Test database\n");
    }
    void TearDown() override {
        CMatTables::SetDefinitionForm({});
        CMatTables::SetFileDialog({});
        CMatTables::SetImportForm({});
        CMatTables::SetTextImportForm({});
        MatDbTest::TearDown();
    }
    // Runs the editor on the program's database with the script as its user.
    void Edit(const std::string& script, bool enableEdit = true, const std::string& open = "Alloys") {
        forms::UiScript ui(runtime);
        ui.Load(script);
        ui.Install();
        ui.AddWaitCondition("block", [&](const std::string& at) {   // "ROW COL ROWSEL COLSEL" of the selection grid
            auto* sel = dynamic_cast<frmMatImportSel*>(runtime.ActiveForm());
            std::istringstream in(at);
            int r, c, rs, cs;
            in >> r >> c >> rs >> cs;
            sel->grdSelTable.SetRow(r);
            sel->grdSelTable.SetCol(c);
            sel->grdSelTable.SetRowSel(rs);
            sel->grdSelTable.SetColSel(cs);
            return true;
        });
        MatDB::GetMatDB().ShowEditor(enableEdit, true, true, true, "", 0, open, 0, 0);
        EXPECT_EQ(ui.Remaining(), 0u);
    }
    static std::string Golden(const std::string& name) {
        std::ifstream in(std::string(std::getenv("TORQVANE_SOURCE")) + "/calc/materials/tests/golden/" + name,
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Sql(const std::string& file, const std::string& script) {
        root.write(file + ".keep", "");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(root.native(file).c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // The table definition dialog with the script as its user; its answer.
    bool ShowDefinition(CMatDB& db, MatTableDefinition& d, const std::string& script) {
        forms::UiScript ui(runtime);
        ui.Load(script);
        ui.Install();
        frmMatTableDef dialog;
        const bool ok = dialog.GetTableDef(db, d);
        EXPECT_EQ(ui.Remaining(), 0u);
        return ok;
    }
    // The import of the script's first lines, the definition confirmed, saved as Mat/NAME.tb.
    std::string Define(const std::string& description, const std::string& name) {
        return "set frmMatTableDef.txtDescription " + description + "\nfile " + root.native("bin/Mat/" + name + ".tb") +
               "\nclick frmMatTableDef.cmdOK\n";
    }
};

const char* kRowAndColumnCommands =
    "cell frmMatEditor.grdTable 2 0\n"              // Brass, row mode
    "click frmMatEditor.mnuTableRowMoveUp\n"
    "cell frmMatEditor.grdTable 0 3\n"              // Density, column mode
    "click frmMatEditor.mnuTableColumnMoveLeft\n"
    "click frmMatEditor.mnuTableRowAdd\n"
    "dblcell frmMatEditor.grdTable 4 1\n"
    "type frmMatEditor.txtCellEdit Copper\n"
    "key frmMatEditor.txtCellEdit {ENTER}\n"
    "dblcell frmMatEditor.grdTable 4 2\n"
    "type frmMatEditor.txtCellEdit 8960\n"
    "key frmMatEditor.txtCellEdit {ENTER}\n"
    "cell frmMatEditor.grdTable 3 0\n"              // Titanium
    "click frmMatEditor.mnuTableRowRemove\n"
    "cell frmMatEditor.grdTable 0 2\n"
    "click frmMatEditor.mnuTableColumnInsert\n";    // an empty column before Density

TEST_F(EditorTest, RowAndColumnCommandsAreWrittenWhenKept) {
    const std::string before = ReadDb("Alloys.tb");
    // 1 No: nothing written; 2 Cancel: the window stays, then closed with No; 3 Yes: written.
    Edit(std::string(kRowAndColumnCommands) + "answer No\nclose frmMatEditor\n");
    EXPECT_EQ(ReadDb("Alloys.tb"), before);
    Edit(std::string(kRowAndColumnCommands) + "answer Cancel\nclose frmMatEditor\nexpect frmMatEditor.grdTable.Rows 4\n"
                                              "answer No\nclose frmMatEditor\n");
    EXPECT_EQ(ReadDb("Alloys.tb"), before);
    Edit(std::string(kRowAndColumnCommands) + "answer Yes\nclose frmMatEditor\n");
    std::string after = ReadDb("Alloys.tb");
    // The new row's identifier is new each time.
    const size_t id = after.find("ID=", after.find("[3]"));
    ASSERT_NE(id, std::string::npos);
    EXPECT_EQ(after.substr(id + 3, 32).find_first_not_of("0123456789ABCDEF"), std::string::npos);
    after.replace(id + 3, 32, "NEW");
    EXPECT_EQ(after, Golden("alloys_edited.tb"));
}

// A column with a unit takes a number or nothing: typed text that is no number is refused naming
// the column, the cell editor staying with it until Esc drops it, and nothing is written.
TEST_F(EditorTest, AColumnWithAUnitTakesANumberOrNothing) {
    const struct {
        int col;
        const char* typed;
        const char* brass;   // Brass's cells as written, "" when refused
    } cases[] = {
        /* 1 */ {2, "abc", ""},
        /* 2 */ {2, "97000 MPa", ""},
        /* 3 */ {3, "1e400", ""},
        /* 4 */ {3, "inf", ""},
        /* 5 */ {2, "-97000", "Brass\t-97000\t8500"},
        /* 6 */ {2, "9,7e4", "Brass\t9,7e4\t8500"},
        /* 7 */ {3, "", "Brass\t97000\t"},
        /* 8 */ {3, " 8500.0 ", "Brass\t97000\t 8500.0 "},
        /* 9 */ {1, "CuZn37 (97 GPa)", "CuZn37 (97 GPa)\t97000\t8500"},
        /* 10 */ {2, "210,000", ""},   // "," may group thousands: 210 or 210000?
        /* 11 */ {3, "7,850", ""},
        /* 12 */ {2, "1.000,5", ""},
        /* 13 */ {2, "210000,5", "Brass\t210000,5\t8500"},
        /* 14 */ {2, "+-1", ""},   // one sign only
        /* 15 */ {2, "-+5", ""},
        /* 16 */ {3, "1e5e5", ""},
        /* 17 */ {2, "+97000", "Brass\t+97000\t8500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        WriteDb("Alloys.tb", kAlloys);
        MatDB::ResetModule();   // the table as written, whatever the last case kept
        const std::string before = ReadDb("Alloys.tb");
        const std::string edit = "dblcell frmMatEditor.grdTable 2 " + std::to_string(c.col) + "\nset frmMatEditor.txtCellEdit \"" +
                                 c.typed + "\"\nkey frmMatEditor.txtCellEdit {ENTER}\n";
        if (!*c.brass) {
            Edit(edit + "expect frmMatEditor.txtCellEdit.Visible True\nkey frmMatEditor.txtCellEdit {ESC}\nclose frmMatEditor\n");
            const std::vector<std::string> boxes = TakeBoxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].rfind(c.col == 2 ? "Table Alloys, row 2: column E [MPa] holds numbers only: \""
                                                : "Table Alloys, row 2: column Density [",
                                     0),
                      0u)
                << boxes[0];
            EXPECT_NE(boxes[0].find(std::string("\"") + c.typed + "\" is not a number. The cell keeps its value."), std::string::npos)
                << boxes[0];
            EXPECT_EQ(boxes[0].find("The \",\" may group thousands here") != std::string::npos,
                      std::string(c.typed).find(',') != std::string::npos)
                << boxes[0];
            EXPECT_EQ(ReadDb("Alloys.tb"), before);
        } else {
            Edit(edit + "answer Yes\nclose frmMatEditor\n");
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The table was changed. Keep the changes?"});
            const std::string after = ReadDb("Alloys.tb");
            EXPECT_NE(after.find("EN=\"" + std::string(c.brass) + "\""), std::string::npos) << after;
        }
    }
}

// Edit > Cut, Copy, Paste and Delete (and their keys) work on the selected cells; a paste that
// does not fit or would put no number into a column with a unit is refused whole, saying why.
TEST_F(EditorTest, TheEditCommandsCopyCutPasteAndDeleteCells) {
    const std::string copyBrass = "cell frmMatEditor.grdTable 2 0\nclick frmMatEditor.mnuEditCopy\n";
    // A whole row pasted (or emptied) is so in every language: the Czech view shows the pasted
    // material's name beside its numbers, not the old one's.
    const struct {
        const char* name;
        std::string script;
        const char* brass;      // row 2 as written (EN)
        const char* titanium;   // row 3 as written (EN)
        const char* box;        // the start of a refusal, "" for none
        const char* brassCs;    // rows 2 and 3 in Czech
        const char* titaniumCs;
    } cases[] = {
        /* 1 */ {"copy and paste", copyBrass + "cell frmMatEditor.grdTable 3 0\nclick frmMatEditor.mnuEditPaste\n",
                 "Brass\t97000\t8500", "Brass\t97000\t8500", "", "Mosaz\t97000\t8500", "Mosaz\t97000\t8500"},
        /* 2 */ {"keys", "cell frmMatEditor.grdTable 2 0\nkey frmMatEditor.grdTable ^c\ncell frmMatEditor.grdTable 3 0\n"
                          "key frmMatEditor.grdTable ^v\n",
                 "Brass\t97000\t8500", "Brass\t97000\t8500", "", "Mosaz\t97000\t8500", "Mosaz\t97000\t8500"},
        /* 3 */ {"cut", "cell frmMatEditor.grdTable 2 0\nclick frmMatEditor.mnuEditCut\ncell frmMatEditor.grdTable 3 0\n"
                         "click frmMatEditor.mnuEditPaste\n",
                 "\t\t", "Brass\t97000\t8500", "", "\t\t", "Mosaz\t97000\t8500"},
        /* 4 */ {"delete", "cell frmMatEditor.grdTable 3 0\nclick frmMatEditor.mnuEditDelete\n", "Brass\t97000\t8500", "\t\t", "",
                 "Mosaz\t97000\t8500", "\t\t"},
        /* 5 */ {"delete key", "cell frmMatEditor.grdTable 3 0\nkey frmMatEditor.grdTable {DELETE}\n", "Brass\t97000\t8500",
                 "\t\t", "", "Mosaz\t97000\t8500", "\t\t"},
        /* 6 */ {"no number", "cell frmMatEditor.grdTable 1 1\nclick frmMatEditor.mnuEditCopy\ncell frmMatEditor.grdTable 3 2\n"
                               "click frmMatEditor.mnuEditPaste\n",
                 "Brass\t97000\t8500", "Titanium\t105000\t4500",
                 "Table Alloys, row 3: column E [MPa] holds numbers only: \"Steel\" is not a number. The cell keeps its value. "
                 "Nothing is pasted.", "Mosaz\t97000\t8500", "Titan\t105000\t4500"},
        /* 7 */ {"too wide", copyBrass + "cell frmMatEditor.grdTable 3 2\nclick frmMatEditor.mnuEditPaste\n",
                 "Brass\t97000\t8500", "Titanium\t105000\t4500",
                 "The clipboard holds 1 rows of 3 cells; from row 3, column E [MPa] the table has room for 1 rows of 2 cells only: "
                 "nothing is pasted.", "Mosaz\t97000\t8500", "Titan\t105000\t4500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDb("Alloys.tb", kAlloys);
        MatDB::ResetModule();
        const bool changed = std::string(c.brass) != "Brass\t97000\t8500" || std::string(c.titanium) != "Titanium\t105000\t4500";
        Edit(c.script + (changed ? "answer Yes\n" : "") + "close frmMatEditor\n");
        const std::string after = ReadDb("Alloys.tb");
        EXPECT_NE(after.find("[2]\r\nCS=\"" + std::string(c.brassCs) + "\""), std::string::npos) << after;
        EXPECT_NE(after.find("[3]\r\nCS=\"" + std::string(c.titaniumCs) + "\""), std::string::npos) << after;
        EXPECT_NE(after.find("EN=\"" + std::string(c.brass) + "\"\r\nID=00000000000000000000000000000002"), std::string::npos) << after;
        EXPECT_NE(after.find("EN=\"" + std::string(c.titanium) + "\"\r\nID=00000000000000000000000000000003"), std::string::npos)
            << after;
        const std::vector<std::string> boxes = TakeBoxes();
        if (changed) EXPECT_EQ(boxes, std::vector<std::string>{"The table was changed. Keep the changes?"});
        else EXPECT_EQ(boxes, *c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
}

// A number column holds one value: an edit of its cell is written in every language of the row,
// wherever its column was moved, while a name stays the shown language's own.
TEST_F(EditorTest, AnEditedNumberIsWrittenInEveryLanguage) {
    Edit("cell frmMatEditor.grdTable 0 3\nclick frmMatEditor.mnuTableColumnMoveLeft\n"   // Density before E
         "dblcell frmMatEditor.grdTable 2 3\nset frmMatEditor.txtCellEdit 1e3\nkey frmMatEditor.txtCellEdit {ENTER}\n"
         "dblcell frmMatEditor.grdTable 2 1\nset frmMatEditor.txtCellEdit Bronze\nkey frmMatEditor.txtCellEdit {ENTER}\n"
         "answer Yes\nclose frmMatEditor\n");
    std::string after = ReadDb("Alloys.tb");
    after.erase(std::remove(after.begin(), after.end(), '\r'), after.end());
    EXPECT_NE(after.find("[2]\nCS=\"Mosaz\t8500\t1e3\"\nEN=\"Bronze\t8500\t1e3\"\n"), std::string::npos) << after;
    // The rows not edited keep each language's texts.
    EXPECT_NE(after.find("[1]\nCS=\"Ocel\t7850\t210000\"\nEN=\"Steel\t7850\t210000\"\n"), std::string::npos) << after;
}

// A question nobody answers takes the answer that changes nothing: the table is not deleted,
// the grid's changes are neither written nor dropped (the window stays, waiting for the user).
TEST_F(EditorTest, UnansweredQuestionsChangeNothing) {
    const std::string before = ReadDb("Alloys.tb");
    Edit("node frmMatEditor.trvDatabase P1\nclick frmMatEditor.mnuTableDelete\nexpect frmMatEditor.grdTable.Rows 4\n"
         "dblcell frmMatEditor.grdTable 1 1\nset frmMatEditor.txtCellEdit Iron\nkey frmMatEditor.txtCellEdit {ENTER}\n"
         "close frmMatEditor\nexpect frmMatEditor.Visible True\nexpect frmMatEditor.grdTable.Rows 4\n"
         "answer No\nclose frmMatEditor\n");
    EXPECT_EQ(ReadDb("Alloys.tb"), before);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Delete the table 'Alloys'?", "The table was changed. Keep the changes?",
                                                     "The table was changed. Keep the changes?"}));
}

// Each menu command does what it says or is offered disabled: Exit closes the window asking to
// keep a pending edit, Close leaves the table, Help > Contents opens the help (or says it is not
// installed); Open and the filters, which the editor has not, are disabled.
TEST_F(EditorTest, EveryControlDoesWhatItSaysOrIsDisabled) {
    Edit("expect frmMatEditor.mnuFileOpen.Enabled False\nexpect frmMatEditor.cboStandard.Enabled False\n"
         "expect frmMatEditor.cboFilterDataCreator.Enabled False\n"
         "click frmMatEditor.mnuHelpContents\n"
         "click frmMatEditor.mnuFileClose\nexpect frmMatEditor.grdTable.Rows 1\n"
         "node frmMatEditor.trvDatabase P1\n"
         "dblcell frmMatEditor.grdTable 1 1\nset frmMatEditor.txtCellEdit Iron\n"
         "answer Yes\nclick frmMatEditor.mnuFileExit\n");
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_NE(boxes[0].find("MatDB.chm"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[1], "The table was changed. Keep the changes?");
    EXPECT_NE(ReadDb("Alloys.tb").find("EN=\"Iron\t210000\t7850\""), std::string::npos);
}

// A row past the limit of a table is refused when it is added, saying so; the last row is not
// removed, saying why.
TEST_F(EditorTest, RowLimitsAreSaidWhenTheRowIsAddedOrRemoved) {
    std::string full = "Torqvane Material Database Table\nTester\n2.0\nISO\nEN\nMaterial,E\nND,MPa\n\n"
                       "[Description]\nEN=\"Full\"\n\n[ToolTip]\nEN=\"Full\"\n\n[0]\nEN=\"Material\tE\"\n";
    for (int i = 1; i <= 32000; ++i) full += "\n[" + std::to_string(i) + "]\nEN=\"M" + std::to_string(i) + "\t1\"\n";
    WriteDb("Full.tb", full);
    WriteDb("One.tb", "Torqvane Material Database Table\nTester\n2.0\nISO\nEN\nMaterial,E\nND,MPa\n\n"
                      "[Description]\nEN=\"One\"\n\n[ToolTip]\nEN=\"One\"\n\n[0]\nEN=\"Material\tE\"\n\n[1]\nEN=\"Steel\t1\"\n");
    MatDB::ResetModule();
    Edit("click frmMatEditor.mnuTableRowAdd\nexpect frmMatEditor.grdTable.Rows 32001\n"
         "cell frmMatEditor.grdTable 5 0\nclick frmMatEditor.mnuTableRowInsert\nexpect frmMatEditor.grdTable.Rows 32001\n"
         "close frmMatEditor\n", true, "Full");
    Edit("cell frmMatEditor.grdTable 1 0\nclick frmMatEditor.mnuTableRowRemove\nexpect frmMatEditor.grdTable.Rows 2\n"
         "close frmMatEditor\n", true, "One");
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"A material table holds at most 32000 rows: no row is added.",
                                                     "A material table holds at most 32000 rows: no row is added.",
                                                     "A table keeps at least one row: the last row is not removed. Its cells can be deleted."}));
}

TEST_F(EditorTest, ViewOnlyAndDeletion) {
    const std::string before = ReadDb("Alloys.tb");
    // Viewing: no cell editor opens and the row commands are not kept.
    Edit("dblcell frmMatEditor.grdTable 1 1\nexpect frmMatEditor.txtCellEdit.Visible False\n"
         "click frmMatEditor.mnuTableRowAdd\nexpect frmMatEditor.mnuEditCopy.Enabled True\n"
         "expect frmMatEditor.mnuEditPaste.Enabled False\nexpect frmMatEditor.mnuEditCut.Enabled False\n"
         "expect frmMatEditor.mnuEditDelete.Enabled False\nclose frmMatEditor\n",
         false);
    EXPECT_EQ(ReadDb("Alloys.tb"), before);
    EXPECT_TRUE(TakeBoxes().empty());
    // Deleting the shown table: Cancel keeps it, OK deletes its file and empties the grid.
    Edit("node frmMatEditor.trvDatabase P1\nanswer Cancel\nclick frmMatEditor.mnuTableDelete\n"
         "answer OK\nclick frmMatEditor.mnuTableDelete\nexpect frmMatEditor.grdTable.Rows 1\nclose frmMatEditor\n");
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Delete the table 'Alloys'?", "Delete the table 'Alloys'?"}));
    EXPECT_FALSE(win::fileExists(root.native("bin/Mat/Alloys.tb")));
}

TEST_F(EditorTest, ImportsFromSqliteDbaseAndTextBecomeTables) {
    Sql("src/steels.db",
        "CREATE TABLE steel(Material TEXT, Standard TEXT, E REAL, ro INTEGER, Rm INTEGER);"
        "INSERT INTO steel VALUES('C45','EN 10083-2',210000,7850,700),('42CrMo4','EN 10083-3',210000,7850,NULL);"
        "CREATE TABLE other(x TEXT);");
    // A desktop database: the table is chosen; the whole table comes in, Null as an empty value.
    Edit("click frmMatEditor.mnuDataImportDatabase\nfile " + root.native("src/steels.db") +
         "\nclick frmMatImportFromDB.cmdImport\nselect frmMatImportTable.cboSelTable steel\n"
         "click frmMatImportTable.cmdOK\n" + Define("Steels", "Steels") +
         "expect frmMatEditor.grdTable.Rows 3\nclose frmMatEditor\n");
    const std::string steels = ReadDb("Steels.tb");
    EXPECT_NE(steels.find("Material,Standard,E,ro,Rm\r\nND,ND,ND,ND,ND\r\n"), std::string::npos) << steels;
    EXPECT_NE(steels.find("EN=\"42CrMo4\tEN 10083-3\t210000\t7850\t\"\r\n"), std::string::npos) << steels;

    // With a selection: only the marked block, both name lists in step with the values.
    Edit("click frmMatEditor.mnuDataImportDatabase\nset frmMatImportFromDB.optImpType(1) True\nfile " +
         root.native("src/steels.db") +
         "\nclick frmMatImportFromDB.cmdImport\nclick frmMatImportTable.cmdOK\n"
         "wait block 1000 2 1 2 3\nclick frmMatImportSel.cmdOK\n" +
         Define("Picked", "Picked") + "close frmMatEditor\n");
    const std::string picked = ReadDb("Picked.tb");
    EXPECT_NE(picked.find("Material,Standard,E\r\nND,ND,ND\r\n"), std::string::npos) << picked;
    EXPECT_NE(picked.find("EN=\"42CrMo4\tEN 10083-3\t210000\"\r\n"), std::string::npos) << picked;
    // Quoted: a row's random hex identifier may hold the letters "C45".
    EXPECT_EQ(picked.find("\"C45\t"), std::string::npos) << picked;

    // A delimited text: quoted separators kept, a TAB in a value replaced with a message.
    root.write("src/cast.csv", "Material;Rm\r\n\"EN-GJL-250\";250\r\n\"EN-GJS-400-15; ferritic\";\"400\t\"\r\n");
    Edit("click frmMatEditor.mnuDataImportText\nselect frmMatImportFromTxt.cboItemSep 1\nfile " +
         root.native("src/cast.csv") + "\nclick frmMatImportFromTxt.cmdImport\n" + Define("Cast irons", "Cast") +
         "close frmMatEditor\n");
    const std::string cast = ReadDb("Cast.tb");
    EXPECT_NE(cast.find("EN=\"EN-GJS-400-15; ferritic\t400 \"\r\n"), std::string::npos) << cast;
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Separators in field names or values were replaced (1 characters)."});
    // A text of an 8-bit program (Windows-1252) with blank lines between and after its records.
    root.write("src/latin.csv", "Material;Note\r\n\r\nGu\xDF;\xE9tir\xE9\r\n   \r\n;\r\nAlMg3;\x80 5\r\n\r\n");
    Edit("click frmMatEditor.mnuDataImportText\nselect frmMatImportFromTxt.cboItemSep 1\nfile " +
         root.native("src/latin.csv") + "\nclick frmMatImportFromTxt.cmdImport\n" + Define("Latin", "Latin") +
         "close frmMatEditor\n");
    const std::string latin = ReadDb("Latin.tb");
    EXPECT_NE(latin.find("[1]\r\nEN=\"Gu\xC3\x9F\t\xC3\xA9tir\xC3\xA9\"\r\n"), std::string::npos) << latin;
    EXPECT_NE(latin.find("[2]\r\nEN=\"AlMg3\t\xE2\x82\xAC 5\"\r\n"), std::string::npos) << latin;
    EXPECT_EQ(latin.find("[3]"), std::string::npos) << latin;   // no empty rows
    EXPECT_TRUE(TakeBoxes().empty());

    // A dBase file: its folder is the database, its name the table; deleted records stay out.
    std::ifstream dbf(std::string(std::getenv("TORQVANE_SOURCE")) + "/fuzz/corpus/dbf_fuzz/steels.dbf", std::ios::binary);
    root.write("src/dbf/steels.dbf", std::string(std::istreambuf_iterator<char>(dbf), {}));
    Edit("click frmMatEditor.mnuDataImportDatabase\nselect frmMatImportFromDB.cboDBType 1\nfile " +
         root.native("src/dbf/steels.dbf") + "\nclick frmMatImportFromDB.cmdImport\n" + Define("QT steels", "QT") +
         "close frmMatEditor\n");
    const std::string qt = ReadDb("QT.tb");
    EXPECT_NE(qt.find("MATERIAL,RM,TESTED,OK\r\n"), std::string::npos) << qt;
    EXPECT_NE(qt.find("EN=\"C45\t700\t2024-01-31\tTrue\"\r\n"), std::string::npos) << qt;
    EXPECT_EQ(qt.find("S355"), std::string::npos);
    EXPECT_EQ(DB_Im::SourcePath, root.native("src/dbf") + "/");

    // The new tables are tables of the database, for the selection window too.
    CMatDB& db = MatDB::GetMatDB();
    db.Tables->Refresh(db.GetDBPath());
    for (const char* name : {"Steels", "Picked", "Cast", "QT"}) EXPECT_TRUE(db.Tables->ExistTable(name)) << name;
}

// A dBase III table with a memo column, as Perl's XBase module writes it, comes in with its memo
// texts; without its memo file the import is refused naming the file, and nothing is imported.
TEST_F(EditorTest, ADbaseMemoColumnComesInWithItsTexts) {
    const std::string fixtures = std::string(std::getenv("TORQVANE_SOURCE")) + "/platform/outside/dao/tests/data/memo/";
    for (const char* file : {"NOTES3.dbf", "NOTES3.dbt"}) {
        std::ifstream in(fixtures + file, std::ios::binary);
        root.write(std::string("src/memo/") + file, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    const std::string import = "click frmMatEditor.mnuDataImportDatabase\nselect frmMatImportFromDB.cboDBType 1\nfile " +
                               root.native("src/memo/NOTES3.dbf") + "\nclick frmMatImportFromDB.cmdImport\n";
    Edit(import + Define("Notes", "Notes") + "close frmMatEditor\n");
    const std::string notes = ReadDb("Notes.tb");
    EXPECT_NE(notes.find("EN=\"S235JR\tStructural steel, tested at 20 \xC2\xB0" "C\t210000\"\r\n"), std::string::npos)
        << notes;
    EXPECT_NE(notes.find("EN=\"C45\t\t210000\"\r\n"), std::string::npos) << notes;
    EXPECT_NE(notes.find("0123456789 end\t110000\"\r\n"), std::string::npos) << notes;
    EXPECT_TRUE(TakeBoxes().empty());

    std::filesystem::remove(root.native("src/memo/NOTES3.dbt"));
    Edit(import + "click frmMatImportFromDB.cmdCancel\nclose frmMatEditor\n");
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("memo file NOTES3.dbt is missing"), std::string::npos) << boxes[0];
    EXPECT_EQ(ReadDb("Notes.tb"), notes);
}

// Workbooks Gnumeric saved as Excel 97 and Excel 95 (small: their streams lie in the mini
// stream) come in with their formulas' last results; the cells holding error values come in
// empty and the import names them.
TEST_F(EditorTest, FormulaCellsOfAWorkbookComeInWithTheirResults) {
    const std::string fixtures = std::string(std::getenv("TORQVANE_SOURCE")) + "/platform/outside/dao/tests/data/formulas/";
    for (const std::string file : {"STEELS97", "STEELS95"}) {
        SCOPED_TRACE(file);
        std::ifstream in(fixtures + file + ".xls", std::ios::binary);
        root.write("src/" + file + ".xls", std::string(std::istreambuf_iterator<char>(in), {}));
        Edit("click frmMatEditor.mnuDataImportDatabase\nselect frmMatImportFromDB.cboDBType 10\nfile " +
             root.native("src/" + file + ".xls") + "\nclick frmMatImportFromDB.cmdImport\n"
             "select frmMatImportTable.cboSelTable Steels\nclick frmMatImportTable.cmdOK\n" + Define(file, file) +
             "close frmMatEditor\n");
        const std::string table = ReadDb(file + ".tb");
        EXPECT_NE(table.find("Material,E,G,Form,Tested,Note\r\n"), std::string::npos) << table;
        EXPECT_NE(table.find("EN=\"S235JR\t210000\t79230.76923076923\tSteel bar\tTrue\tplain\"\r\n"), std::string::npos) << table;
        EXPECT_NE(table.find("EN=\"C45\t210000\t\t\tFalse\t\"\r\n"), std::string::npos) << table;
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("Cells holding error values came in empty: C3 (#DIV/0!), D3 (#N/A), F3 (#N/A)."), std::string::npos)
            << boxes[0];
    }
}

// A Paradox table (its folder the database, its name the table), a sheet of an Excel 5.0
// workbook and one of an Excel 4.0 workbook (chosen among the sheets) become tables as a dBase
// file does.
TEST_F(EditorTest, ImportsFromParadoxAndExcelBecomeTables) {
    using namespace daotest;
    root.write("src/px/.keep", "");
    ASSERT_TRUE(WriteParadox(root.native("src/px/steels.db"),
                             {{"Material", {pxfAlpha, 16}}, {"Rm", {pxfShort, 2}}, {"Tested", {pxfDate, 4}}},
                             {{Alpha("C45"), Short(700), Date(2024, 1, 31)}, {Alpha("S355J2"), nullptr, nullptr}}));
    Edit("click frmMatEditor.mnuDataImportDatabase\nselect frmMatImportFromDB.cboDBType 6\nfile " +
         root.native("src/px/steels.db") + "\nclick frmMatImportFromDB.cmdImport\n" + Define("Paradox steels", "PX") +
         "close frmMatEditor\n");
    const std::string px = ReadDb("PX.tb");
    EXPECT_NE(px.find("Material,Rm,Tested\r\n"), std::string::npos) << px;
    EXPECT_NE(px.find("EN=\"C45\t700\t2024-01-31\"\r\n"), std::string::npos) << px;
    EXPECT_NE(px.find("EN=\"S355J2\t\t\"\r\n"), std::string::npos) << px;
    EXPECT_EQ(DB_Im::SourcePath, root.native("src/px") + "/");

    root.write("src/book.xls", CompoundFile(Biff5({{"Notes", {Text(0, 0, "Remark")}},
                                                   {"Cast", {Text(0, 0, "Material"), Text(0, 1, "Rm"),
                                                             Text(1, 0, "EN-GJL-250"), Number(1, 1, 250)}}})));
    Edit("click frmMatEditor.mnuDataImportDatabase\nselect frmMatImportFromDB.cboDBType 10\nfile " +
         root.native("src/book.xls") + "\nclick frmMatImportFromDB.cmdImport\n"
         "select frmMatImportTable.cboSelTable Cast\nclick frmMatImportTable.cmdOK\n" + Define("Cast irons", "XL") +
         "close frmMatEditor\n");
    const std::string xl = ReadDb("XL.tb");
    EXPECT_NE(xl.find("Material,Rm\r\n"), std::string::npos) << xl;
    EXPECT_NE(xl.find("EN=\"EN-GJL-250\t250\"\r\n"), std::string::npos) << xl;

    // Excel 4.0: the workbook's folder is the database; its worksheets and the Excel 3.0
    // worksheet beside it are offered, a sheet of the workbook is chosen.
    const std::string cast = Worksheet34(4, 2, 2, Label34(0, 0, "Material") + Label34(0, 1, "Rm") +
                                                      Label34(1, 0, "EN-GJS-400-15") + Rk34(1, 1, (400u << 2) | 2));
    root.write("src/xl4/metals.xlw",
               Workbook4({{"Steels", Worksheet34(4, 1, 1, Label34(0, 0, "Grade"))}, {"Cast iron", cast}}));
    root.write("src/xl4/alloys.xls", Worksheet34(3, 2, 1, Label34(0, 0, "Alloy") + Label34(1, 0, "CuZn37")));
    Edit("click frmMatEditor.mnuDataImportDatabase\nselect frmMatImportFromDB.cboDBType 9\nfile " +
         root.native("src/xl4/metals.xlw") + "\nclick frmMatImportFromDB.cmdImport\n"
         "expect frmMatImportTable.cboSelTable.ListCount 3\n"
         "select frmMatImportTable.cboSelTable metals!Cast iron\nclick frmMatImportTable.cmdOK\n" +
         Define("Cast irons 4", "XL4") + "close frmMatEditor\n");
    const std::string xl4 = ReadDb("XL4.tb");
    EXPECT_NE(xl4.find("Material,Rm\r\n"), std::string::npos) << xl4;
    EXPECT_NE(xl4.find("EN=\"EN-GJS-400-15\t400\"\r\n"), std::string::npos) << xl4;
    EXPECT_EQ(DB_Im::SourcePath, root.native("src/xl4") + "/");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(EditorTest, SourceFailuresImportNothing) {
    root.write("src/broken.db", "no database");
    Sql("src/empty.db", "CREATE TABLE steel(Material TEXT);");
    // 1 a damaged file (not repaired), 2 a table without records, 3 a kind without driver, then Cancel.
    Edit("click frmMatEditor.mnuDataImportDatabase\nfile " + root.native("src/broken.db") +
         "\nclick frmMatImportFromDB.cmdImport\nfile " + root.native("src/empty.db") +
         "\nclick frmMatImportFromDB.cmdImport\nclick frmMatImportTable.cmdOK\n"
         "select frmMatImportFromDB.cboDBType 11\nfile " + root.native("src/broken.db") +
         "\nclick frmMatImportFromDB.cmdImport\nclick frmMatImportFromDB.cmdCancel\nclose frmMatEditor\n");
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].find("damaged"), std::string::npos);
    EXPECT_EQ(boxes[1], "The table holds no records: nothing is imported.");
    EXPECT_EQ(boxes[2], "Could not find installable ISAM.");
    EXPECT_EQ(root.read("src/broken.db"), "no database");
    EXPECT_EQ(DB_Im::ConnectType, "");
}

TEST_F(EditorTest, ImportsOfAnySizeReadBackWholeOrAreRefusedBeforeWriting) {
    // 100 000 records: more than a table file holds; refused before the definition is asked for.
    Sql("src/big.db",
        "CREATE TABLE t(Material TEXT, Rm INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO t SELECT 'M' || i, i FROM n;"
        "CREATE TABLE most(Material TEXT, Rm INTEGER);"
        "INSERT INTO most SELECT Material, Rm FROM t WHERE Rm <= 32000;");
    const std::string import = "click frmMatEditor.mnuDataImportDatabase\nfile " + root.native("src/big.db") +
                               "\nclick frmMatImportFromDB.cmdImport\n";
    Edit(import + "click frmMatImportTable.cmdOK\nclose frmMatEditor\n");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The table has 100000 rows; a material table holds at most 32000. "
                                                    "Nothing was written."});
    EXPECT_FALSE(win::fileExists(root.native("bin/Mat/Big.tb")));
    EXPECT_FALSE(MatDB::GetMatDB().Tables->ExistTable("Big"));

    // The most a table holds is written and read back whole by the next session.
    Edit(import + "select frmMatImportTable.cboSelTable most\nclick frmMatImportTable.cmdOK\n" + Define("Most", "Most") +
         "close frmMatEditor\n");
    EXPECT_TRUE(TakeBoxes().empty());
    MatDB::ResetModule();
    CMatDB& next = MatDB::GetMatDB();
    next.Tables->Refresh(next.GetDBPath());
    ASSERT_TRUE(next.Tables->ExistTable("Most"));
    EXPECT_EQ(next.Tables->Table("Most")->GetDataRowCount(), 32000);
    MatSymbolList columns;
    MatRowList rows;
    int32_t count = 0;
    next.Tables->Table("Most")->GetData(columns, rows, count);
    EXPECT_EQ(rows(32000)->value(next.GetCurrLanguage()), "M32000\t32000");
    EXPECT_TRUE(TakeBoxes().empty());
}

// Cells keep their text as read, blanks at their ends included, also when a field name has
// blanks at its ends (which the table definition takes away from the name).
TEST_F(EditorTest, ImportedCellsKeepTheirBlanks) {
    root.write("src/blanks.csv", " Material ;Rm\r\n  C45 ; 700 \r\n");
    Edit("click frmMatEditor.mnuDataImportText\nselect frmMatImportFromTxt.cboItemSep 1\nfile " +
         root.native("src/blanks.csv") + "\nclick frmMatImportFromTxt.cmdImport\n" + Define("Blanks", "Blanks") +
         "close frmMatEditor\n");
    const std::string blanks = ReadDb("Blanks.tb");
    EXPECT_NE(blanks.find("Material,Rm\r\n"), std::string::npos) << blanks;
    EXPECT_NE(blanks.find("EN=\"  C45 \t 700 \"\r\n"), std::string::npos) << blanks;
}

// Excel sheets come in as the cells they hold: sixteen worksheets that each claim the whole
// sheet are offered and one of them holds nothing to import; a sheet of more rows than a table
// holds is refused by its name before anything is asked or written.
TEST_F(EditorTest, ExcelSheetsComeInAsTheCellsTheyHold) {
    using namespace daotest;
    std::vector<std::pair<std::string, std::string>> sheets;
    for (char name = 'A'; name < 'A' + 16; ++name) sheets.push_back({std::string(1, name), Worksheet34(4, 16384, 256, "")});
    root.write("src/claims/book.xlw", Workbook4(sheets));
    Edit("click frmMatEditor.mnuDataImportDatabase\nselect frmMatImportFromDB.cboDBType 9\nfile " +
         root.native("src/claims/book.xlw") + "\nclick frmMatImportFromDB.cmdImport\n"
         "expect frmMatImportTable.cboSelTable.ListCount 16\n"
         "select frmMatImportTable.cboSelTable book!C\nclick frmMatImportTable.cmdOK\n"
         "click frmMatImportFromDB.cmdCancel\nclose frmMatEditor\n");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The table holds no records: nothing is imported."});

    std::vector<Cell> cells{Text(0, 0, "Material")};
    for (int row = 1; row <= CMatTable::kMaxRows + 1; ++row) cells.push_back(Number(row, 0, row));
    root.write("src/big.xls", CompoundFile(Biff5({{"Small", {Text(0, 0, "Material"), Text(1, 0, "C45")}}, {"Big", cells}})));
    Edit("click frmMatEditor.mnuDataImportDatabase\nselect frmMatImportFromDB.cboDBType 10\nfile " +
         root.native("src/big.xls") + "\nclick frmMatImportFromDB.cmdImport\n"
         "select frmMatImportTable.cboSelTable Big\nclick frmMatImportTable.cmdOK\n"
         "click frmMatImportFromDB.cmdCancel\nclose frmMatEditor\n");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The table Big has more rows than a material table holds (32000): "
                                                    "nothing is imported."});
    EXPECT_FALSE(win::fileExists(root.native("bin/Mat/Big.tb")));
}

// A Paradox table whose first data block names itself as the next one is refused at once, the
// window saying why and naming the file; nothing is asked or written. A BCD density comes in as
// its exact decimal.
TEST_F(EditorTest, ADamagedParadoxTableIsRefusedSayingWhy) {
    using namespace daotest;
    root.write("src/pxd/.keep", "");
    ASSERT_TRUE(WriteParadox(root.native("src/pxd/steels.db"), {{"Material", {pxfAlpha, 16}}, {"ro", {pxfBCD, 2}}},
                             {{Alpha("C45"), Bcd("7850.25")}, {Alpha("S355J2"), nullptr}}));
    const std::string import = "click frmMatEditor.mnuDataImportDatabase\nselect frmMatImportFromDB.cboDBType 6\nfile " +
                               root.native("src/pxd/steels.db") + "\nclick frmMatImportFromDB.cmdImport\n";
    Edit(import + Define("Paradox steels", "PXB") + "close frmMatEditor\n");
    EXPECT_NE(ReadDb("PXB.tb").find("EN=\"C45\t7850.25\"\r\n"), std::string::npos) << ReadDb("PXB.tb");

    std::string bytes = root.read("src/pxd/steels.db");
    const size_t header = static_cast<unsigned char>(bytes[2]) | static_cast<unsigned char>(bytes[3]) << 8;
    bytes[header] = 1;   // the first block's next block: itself
    root.write("src/pxd/steels.db", bytes);
    Edit(import + "click frmMatImportFromDB.cmdCancel\nclose frmMatEditor\n");
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("the Paradox table " + root.native("src/pxd/steels.db") +
                            ": data block 1 is named again in the chain of blocks"),
              std::string::npos)
        << boxes[0];
    EXPECT_FALSE(win::fileExists(root.native("bin/Mat/steels.tb")));
}

TEST_F(EditorTest, TableDefinitionDialog) {
    InstallShippedDatabase();
    CMatDB& db = MatDB::GetMatDB();
    auto show = [&](MatTableDefinition& d, const std::string& script) { return ShowDefinition(db, d, script); };
    const std::string ini = ReadDb("Matdb.ini");
    // Viewing: a standard may be added and OK pressed, yet nothing is written or handed back.
    MatTableDefinition view{false, "Material,E", "ND", "Material\tE", "Alloys", "", "ISO", "CS,EN", "Tester"};
    ASSERT_TRUE(show(view, "input Third\nclick frmMatTableDef.cmdAddStandard\nclick frmMatTableDef.cmdOK\n"));
    EXPECT_EQ(ReadDb("Matdb.ini"), ini);
    EXPECT_EQ(view.Symbols, "Material,E");
    EXPECT_EQ(view.Standards, "ISO");

    // Editing: two user standards with their own identifiers, a symbol copied to the columns; the
    // columns come back in order with padded units, the table's languages are kept.
    MatTableDefinition d{true, "Material,E", "ND", "Material\tE", "Alloys", "", "", "CS,EN", "Tester"};
    ASSERT_TRUE(show(d, "input Works A\nclick frmMatTableDef.cmdAddStandard\ninput Works B\n"
                        "click frmMatTableDef.cmdAddStandard\nselect frmMatTableDef.lstColumnsAll Density [kg/m^3]\n"
                        "click frmMatTableDef.cmdCopyOneRight\nclick frmMatTableDef.cmdOK\n"));
    EXPECT_EQ(d.Symbols, "Material,E,ro");
    EXPECT_EQ(d.SymbolsUnits, "ND,ND,kg/m^3");
    EXPECT_EQ(d.VisibleSymbols, "Material\tE\tDensity");
    EXPECT_EQ(d.Languages, "CS,EN");
    const size_t comma = d.Standards.find(',');
    ASSERT_NE(comma, std::string::npos);
    const std::vector<std::string> ids{d.Standards.substr(0, comma), d.Standards.substr(comma + 1)};
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(ids[0].rfind("SID", 0), 0u);
    const std::string written = ReadDb("Matdb.ini");
    EXPECT_NE(written.find(ids[0] + "=Works A"), std::string::npos) << written;
    EXPECT_NE(written.find(ids[1] + "=Works B"), std::string::npos) << written;

    // The < and << buttons take the focused column, or the selected ones, off the table.
    for (const char* button : {"cmdCopyOneLeft", "cmdCopyAllLeft"}) {
        SCOPED_TRACE(button);
        MatTableDefinition taken{true, "Material,E,ro", "ND,MPa,kg/m^3", "Material\tE\tDensity", "Alloys", "", "", "EN", "Tester"};
        ASSERT_TRUE(show(taken, std::string("select frmMatTableDef.lstColumnsTable E [MPa]\nclick frmMatTableDef.") + button +
                                    "\nclick frmMatTableDef.cmdOK\n"));
        EXPECT_EQ(taken.Symbols, "Material,ro");
        EXPECT_EQ(taken.VisibleSymbols, "Material\tDensity");
        EXPECT_EQ(taken.SymbolsUnits, "ND,kg/m^3");
    }

    // Cancel: symbol changes held in memory are dropped.
    db.Symbols->Remove("ro");
    MatTableDefinition cancelled{true, "", "", "", "", "", "", "", ""};
    EXPECT_FALSE(show(cancelled, "click frmMatTableDef.cmdCancel\n"));
    EXPECT_TRUE(db.Symbols->ExistSymbol("ro"));
}

// Table > Edit... confirmed writes back what the user did not touch as it was: the standards the
// table names (the database lists none of them) stay, with the dialog left alone, with a column
// removed (its values dropped after a Yes), and unless the user unticks one.
TEST_F(EditorTest, TheTableDefinitionKeepsWhatTheUserDidNotTouch) {
    InstallShippedDatabase();
    const std::string before = ReadDb("MatTypes.SI.tb");
    const struct {
        const char* name;
        const char* script;       // in the dialog, before OK
        const char* standards;    // line 4 of the table file after
    } cases[] = {
        /* 1 */ {"untouched", "", "ISO,DIN,CSN"},
        /* 2 */ {"a column removed",
                 "select frmMatTableDef.lstColumnsTable Description [ND]\nanswer Yes\nclick frmMatTableDef.cmdRemoveSymbol\n"
                 "answer Yes\n", "ISO,DIN,CSN"},
        /* 3 */ {"DIN unticked", "select frmMatTableDef.lstStandards DIN\n", "ISO,CSN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDb("MatTypes.SI.tb", "");
        root.write("bin/Mat/MatTypes.SI.tb", before);
        MatDB::ResetModule();
        Edit(std::string("click frmMatEditor.mnuTableEdit\ndump frmMatTableDef\n") + c.script + "click frmMatTableDef.cmdOK\nclose frmMatEditor\n", true,
             "MatTypes.SI");
        const std::string after = ReadDb("MatTypes.SI.tb");
        std::vector<std::string> lines;
        std::istringstream in(after);
        for (std::string line; lines.size() < 7 && std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[3], std::string(c.standards) + "\r");
        EXPECT_EQ(lines[5].find(",Desc") == std::string::npos, std::string(c.name) == "a column removed") << lines[5];
        if (std::string(c.name) == "untouched") EXPECT_TRUE(after == before) << "the table file changed";
    }
}

// Table > Edit: a column taken off and put back keeps the unit its table stores, whatever unit
// system the last import chose (lb/in^3 and Msi stay, a metric GPa stays); the definition shows
// the table's own unit system. OK that would drop a column's values asks first: No (or nobody
// answering) keeps the dialog and the table as they were, Yes drops them.
TEST_F(EditorTest, AColumnTakenOffAndPutBackKeepsItsUnitAndDroppingValuesAsks) {
    InstallShippedDatabase();
    auto table = [](const std::string& units) {
        return "Torqvane Material Database Table\r\nTester\r\n2.0\r\n\r\nEN\r\nMaterial,E,ro\r\n" + units +
               "\r\n\r\n[0]\r\nEN=\"Material\tE\tDensity\"\r\n\r\n[1]\r\nEN=\"A36\t29\t0.284\"\r\n"
               "ID=48DD59B74DDF4AF0B9EFA36F45261837\r\n";
    };
    const struct {
        const char* name;
        const char* units;        // line 7 of the table
        const char* lastImport;   // the setting "Units": 0 metric, 1 imperial
        const char* take;         // the column taken off and put back, as the lists show it
        const char* back;
        const char* after;        // line 6 and 7 after OK
    } rows[] = {
        /* 1 */ {"lb/in^3", "ND,Msi,lb/in^3", "0", "Density [lb/in^3]", "Density [lb/ft^3]",
                 "Material,E,ro\r\nND,Msi,lb/in^3"},
        /* 2 */ {"Msi", "ND,Msi,lb/in^3", "0", "E [Msi]", "E [psi]", "Material,ro,E\r\nND,lb/in^3,Msi"},
        /* 3 */ {"GPa", "ND,GPa,kg/m^3", "1", "E [GPa]", "E [MPa]", "Material,ro,E\r\nND,kg/m^3,GPa"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        root.write("bin/Mat/Us.tb", table(row.units));
        MatDB::ResetModule();
        MatDBSettings::SaveMatSetting("Units", row.lastImport);
        Edit(std::string("click frmMatEditor.mnuTableEdit\n") +
                 "select frmMatTableDef.lstColumnsTable " + row.take + "\nclick frmMatTableDef.cmdCopyOneLeft\n" +
                 "select frmMatTableDef.lstColumnsAll " + row.back + "\nclick frmMatTableDef.cmdCopyOneRight\n" +
                 "click frmMatTableDef.cmdOK\nclose frmMatEditor\n",
             true, "Us");
        const std::string after = root.read("bin/Mat/Us.tb");
        EXPECT_NE(after.find(std::string(row.after) + "\r\n"), std::string::npos) << after;
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(MatDBSettings::GetMatSetting("Units", ""), row.lastImport);   // the last import's choice stays
    }

    // The density taken off for good: unanswered and No keep the dialog and the file, Yes drops it.
    root.write("bin/Mat/Us.tb", table("ND,Msi,lb/in^3"));
    MatDB::ResetModule();
    const std::string before = root.read("bin/Mat/Us.tb");
    const std::string takeOff = "click frmMatEditor.mnuTableEdit\n"
                                "select frmMatTableDef.lstColumnsTable Density [lb/in^3]\nclick frmMatTableDef.cmdCopyOneLeft\n";
    Edit(takeOff + "click frmMatTableDef.cmdOK\nexpect frmMatTableDef.Visible True\nanswer No\nclick frmMatTableDef.cmdOK\n"
                   "expect frmMatTableDef.Visible True\nclick frmMatTableDef.cmdCancel\nclose frmMatEditor\n",
         true, "Us");
    EXPECT_EQ(root.read("bin/Mat/Us.tb"), before);
    const std::string asked = "The columns Density hold values, which go with them. Take them off the table?";
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{asked, asked}));
    Edit(takeOff + "answer Yes\nclick frmMatTableDef.cmdOK\nclose frmMatEditor\n", true, "Us");
    EXPECT_NE(root.read("bin/Mat/Us.tb").find("Material,E\r\nND,Msi\r\n"), std::string::npos) << root.read("bin/Mat/Us.tb");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{asked});
}

// A user standard goes after a Yes to the question naming it, and leaves Matdb.ini with OK only;
// a column's symbol is edited from the table's columns (a double click does the same as the
// button), and the database's symbol of the column changes with it.
TEST_F(EditorTest, UserStandardsAreRemovedAndColumnSymbolsEdited) {
    InstallShippedDatabase();
    CMatDB& db = MatDB::GetMatDB();
    auto show = [&](MatTableDefinition& d, const std::string& script) { return ShowDefinition(db, d, script); };
    MatTableDefinition made{true, "Material,E", "ND", "Material\tE", "Alloys", "", "", "EN", "Tester"};
    ASSERT_TRUE(show(made, "input Works A\nclick frmMatTableDef.cmdAddStandard\ninput Works B\n"
                           "click frmMatTableDef.cmdAddStandard\nclick frmMatTableDef.cmdOK\n"));
    const std::string idA = made.Standards.substr(0, made.Standards.find(','));
    TakeBoxes();

    const std::string removeA = "select frmMatTableDef.lstStandards Works A\nanswer No\nclick frmMatTableDef.cmdRemove\n"
                                "answer Yes\nclick frmMatTableDef.cmdRemove\n";
    // Cancelled: Matdb.ini keeps both.
    MatTableDefinition cancelled = made;
    EXPECT_FALSE(show(cancelled, removeA + "click frmMatTableDef.cmdCancel\n"));
    EXPECT_NE(ReadDb("Matdb.ini").find(idA + "=Works A"), std::string::npos);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Remove the user standard \"Works A\"?",
                                                     "Remove the user standard \"Works A\"?"}));
    // Confirmed: only Works A is gone, and the table no longer names it.
    MatTableDefinition kept = made;
    ASSERT_TRUE(show(kept, removeA + "click frmMatTableDef.cmdOK\n"));
    const std::string ini = ReadDb("Matdb.ini");
    EXPECT_EQ(ini.find("Works A"), std::string::npos) << ini;
    EXPECT_NE(ini.find("=Works B"), std::string::npos) << ini;
    EXPECT_EQ(kept.Standards.find(idA), std::string::npos);
    TakeBoxes();

    // The density column: its name edited through the button, its unit kept; then by a double
    // click on the column, to another unit of the same quantity.
    MatTableDefinition d{true, "Material,ro", "ND,kg/m^3", "Material\tDensity", "Alloys", "", "", "EN", "Tester"};
    ASSERT_TRUE(show(d, "select frmMatTableDef.lstColumnsTable Density [kg/m^3]\nclick frmMatTableDef.cmdEditSymbol\n"
                        "set frmMatSymbolAdd.txtName Mass density\nclick frmMatSymbolAdd.cmdOK\n"
                        "click frmMatTableDef.cmdOK\n"));
    EXPECT_EQ(d.Symbols, "Material,ro");
    EXPECT_EQ(d.VisibleSymbols, "Material\tMass density");
    EXPECT_EQ(d.SymbolsUnits, "ND,kg/m^3");
    db.Symbols->ReadFromDB();
    EXPECT_EQ(db.Symbols->Symbol("ro")->VisibleName("EN"), "Mass density");
    // A column whose unit the database does not know is left as it is.
    MatTableDefinition odd{true, "Material,Q", "ND,furlong", "Material\tQ", "Alloys", "", "", "EN", "Tester"};
    ASSERT_TRUE(show(odd, "select frmMatTableDef.lstColumnsTable Q [furlong]\ndblclick frmMatTableDef.lstColumnsTable\n"
                          "click frmMatTableDef.cmdOK\n"));
    EXPECT_EQ(odd.VisibleSymbols, "Material\tQ");
    EXPECT_EQ(odd.SymbolsUnits, "ND,furlong");
}

// A US supplier's table imported without units: the definition's Imperial units declare them for
// its database symbols' columns, and Edit Symbol gives an imported column a unit of its own (lb/in^3),
// so that an inch calculation reads psi as psi, through the one conversion.
TEST_F(EditorTest, AnImportedUsTableTakesTheUnitsItsDefinitionDeclares) {
    InstallShippedDatabase();
    CMatDB& db = MatDB::GetMatDB();
    MatTableDefinition us{true, "Material,E,G,ro", "ND,ND,ND,ND", "Material\tE\tG\tro", "US", "", "", "EN", "Tester", true};
    ASSERT_TRUE(ShowDefinition(db, us, "select frmMatTableDef.cboUnits Imperial units\n"
                                       "select frmMatTableDef.lstColumnsTable ro [ND]\nclick frmMatTableDef.cmdEditSymbol\n"
                                       "set frmMatSymbolAdd.chckAdvUnits 1\nselect frmMatSymbolAdd.lstAdvUnits lb/in^3\n"
                                       "click frmMatSymbolAdd.cmdOK\nclick frmMatTableDef.cmdOK\n"));
    EXPECT_EQ(us.SymbolsUnits, "ND,psi,psi,lb/in^3");
    // An existing table's columns keep what they are (their values were read in metric units).
    MatTableDefinition old{true, "Material,E", "ND,ND", "Material\tE", "Old", "", "", "EN", "Tester"};
    ASSERT_TRUE(ShowDefinition(db, old, "select frmMatTableDef.cboUnits Imperial units\nclick frmMatTableDef.cmdOK\n"));
    EXPECT_EQ(old.SymbolsUnits, "ND,ND");

    // Saved so, an inch calculation takes its values as they stand.
    WriteDb("Supplier.tb", "Torqvane Material Database Table\nTester\n2.0\n\nEN\nMaterial,E,G,ro\n" +
                               std::string("ND,") + us.SymbolsUnits.substr(3) + "\n\n[0]\nEN=\"Material\tE\tG\tro\"\n\n" +
                               "[1]\nEN=\"A36\t29000000\t11200000\t0.284\"\n");
    db.Tables->Refresh(db.GetDBPath());
    CMatDataRow row;
    TextArray names, values;
    names.ReDim(1, 4);
    values.ReDim(1, 4);
    const char* given[][2] = {{"Material", "A36"}, {"E", "29000000"}, {"G", "11200000"}, {"ro", "0.284"}};
    for (long j = 1; j <= 4; ++j) names(j) = given[j - 1][0], values(j) = given[j - 1][1];
    row.SetData(names, values);
    CalcMaterialValues read;
    std::string fault;
    ASSERT_TRUE(ReadCalcMaterial(db, "Supplier", row, true, read, fault)) << fault;
    EXPECT_DOUBLE_EQ(read.E, 29000000);
    EXPECT_DOUBLE_EQ(read.G, 11200000);
    EXPECT_NEAR(read.density, 0.284 * 1728, 1e-6);   // lb/ft^3
}

TEST_F(EditorTest, SymbolDialogs) {
    InstallShippedDatabase();
    CMatDB& db = MatDB::GetMatDB();
    forms::UiScript ui(runtime);
    // A new symbol with an advanced unit whose rate is first not a number; shown in that unit.
    ui.Load("click frmMatTableDef.lstColumnsTable\nclick frmMatTableDef.cmdAddSymbol\n"
            "set frmMatSymbolAdd.txtName Hardness\nset frmMatSymbolAdd.txtDescr Brinell hardness\n"
            "answer OK\nselect frmMatSymbolAdd.cboUnits MPa\nset frmMatSymbolAdd.chckAdvUnits 1\n"
            "click frmMatSymbolAdd.cmdAddAdvUnit\nset frmMatSymbolAdv.txtAdvName HBW\nset frmMatSymbolAdv.txtRate 3e\n"
            "answer OK\nclick frmMatSymbolAdv.cmdOK\nset frmMatSymbolAdv.txtRate 0.3\nclick frmMatSymbolAdv.cmdOK\n"
            "select frmMatSymbolAdd.lstAdvUnits HBW\nanswer Yes\nclick frmMatSymbolAdd.cmdOK\n"
            "click frmMatTableDef.cmdOK\n");
    ui.Install();
    MatTableDefinition d{true, "", "", "", "Hard", "", "", "EN", ""};
    frmMatTableDef dialog;
    ASSERT_TRUE(dialog.GetTableDef(db, d));
    EXPECT_EQ(ui.Remaining(), 0u);
    EXPECT_EQ(d.Symbols, "Usr_Hardness");
    EXPECT_EQ(d.SymbolsUnits, "HBW");
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1], "Give the advanced unit a name and a rate: a positive number of advanced units in one basic unit.");
    db.Symbols->ReadFromDB();
    EXPECT_TRUE(db.Symbols->ExistSymbol("Usr_Hardness"));
    EXPECT_NE(ReadDb("Units.mm.lng").find("HBW=0.3"), std::string::npos);
    // The other entries of MPa came back from the dialog as they were read.
    EXPECT_NE(ReadDb("Units.mm.lng").find("Ekv=psi\r\nimpRatio=145.03773773020923\r\n"), std::string::npos);
}

// A symbol's name, description, basic unit or advanced unit holding a character the symbol files
// or the tables separate with is refused naming the field, the text and the character; the dialog
// stays and no file changes.
TEST_F(EditorTest, SeparatorsInSymbolNamesAndUnitsAreRefused) {
    InstallShippedDatabase();
    CMatDB& db = MatDB::GetMatDB();
    const std::string symbols = ReadDb("Symbols.lng"), units = ReadDb("Units.mm.lng"), ini = ReadDb("Matdb.ini");
    const std::string unit = "answer OK\nselect frmMatSymbolAdd.cboUnits MPa\n";
    const struct {
        const char* name;
        const char* description;
        std::string steps;   // after the texts, up to the refusal; the open dialogs are then cancelled
        const char* box;
    } cases[] = {
        /* 1 */ {"Rp0,2", "Proof stress", unit + "click frmMatSymbolAdd.cmdOK\n",
                 "Symbol name \"Rp0,2\" holds the character \",\""},
        /* 2 */ {"[q]", "Bracketed", unit + "click frmMatSymbolAdd.cmdOK\n", "Symbol name \"[q]\" holds the character \"[\""},
        /* 3 */ {"a~b", "Tilde", unit + "click frmMatSymbolAdd.cmdOK\n", "Symbol name \"a~b\" holds the character \"~\""},
        /* 4 */ {"q\"", "Quote", unit + "click frmMatSymbolAdd.cmdOK\n", "Symbol name \"q\"\" holds the character \"\"\""},
        /* 5 */ {"Hardness", "Brinell~Vickers", unit + "click frmMatSymbolAdd.cmdOK\n",
                 "Symbol description \"Brinell~Vickers\" holds the character \"~\""},
        /* 6 */ {"Hardness", "Brinell", "click frmMatSymbolAdd.cmdAddBasicUnit\nset frmMatSymbolBasicUnit.txtBasicUnitName N,mm\n"
                                        "click frmMatSymbolBasicUnit.cmdOK\nclick frmMatSymbolBasicUnit.cmdCancel\n",
                 "Basic unit \"N,mm\" holds the character \",\""},
        /* 7 */ {"Hardness", "Brinell", unit + "set frmMatSymbolAdd.chckAdvUnits 1\nclick frmMatSymbolAdd.cmdAddAdvUnit\n"
                                               "set frmMatSymbolAdv.txtAdvName kN=m\nset frmMatSymbolAdv.txtRate 2\n"
                                               "click frmMatSymbolAdv.cmdOK\nclick frmMatSymbolAdv.cmdCancel\n",
                 "Advanced unit \"kN=m\" holds the character \"=\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        forms::UiScript ui(runtime);
        ui.Load(std::string("click frmMatTableDef.lstColumnsTable\nclick frmMatTableDef.cmdAddSymbol\n") +
                "set frmMatSymbolAdd.txtName " + c.name + "\nset frmMatSymbolAdd.txtDescr " +
                c.description + "\n" + c.steps + "click frmMatSymbolAdd.cmdCancel\nclick frmMatTableDef.cmdCancel\n");
        ui.Install();
        MatTableDefinition d{true, "", "", "", "Any", "", "", "EN", ""};
        frmMatTableDef dialog;
        EXPECT_FALSE(dialog.GetTableDef(db, d));
        EXPECT_EQ(ui.Remaining(), 0u);
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().rfind(c.box, 0), 0u) << boxes.back();
        EXPECT_NE(boxes.back().find("which the material database's files use as a separator"), std::string::npos);
        EXPECT_EQ(ReadDb("Symbols.lng"), symbols);
        EXPECT_EQ(ReadDb("Units.mm.lng"), units);
        EXPECT_EQ(ReadDb("Matdb.ini"), ini);
    }
}

// A symbol's basic unit changed to one of another quantity (E to mm) is asked first, saying that the
// values are not converted and naming the tables with its column: No keeps the dialog and every
// file, Yes changes the unit; a unit of the same quantity is not asked about.
TEST_F(EditorTest, AUnitOfAnotherQuantityIsAskedAboutNamingTheTables) {
    InstallShippedDatabase();
    CMatDB& db = MatDB::GetMatDB();
    db.Tables->Refresh(db.GetDBPath());
    const std::string symbols = ReadDb("Symbols.lng");
    auto edit = [&](const std::string& unit, const std::string& answer) {
        forms::UiScript ui(runtime);
        ui.Load("select frmMatTableDef.lstColumnsAll E [MPa]\nclick frmMatTableDef.cmdEditSymbol\nselect frmMatSymbolAdd.cboUnits " +
                unit + "\n" + answer + "click frmMatSymbolAdd.cmdOK\n" +
                (answer == "answer No\n" ? "click frmMatSymbolAdd.cmdCancel\n" : "") + "click frmMatTableDef.cmdOK\n");
        ui.Install();
        MatTableDefinition d{true, "", "", "", "Any", "", "", "EN", ""};
        frmMatTableDef dialog;
        EXPECT_TRUE(dialog.GetTableDef(db, d));
        EXPECT_EQ(ui.Remaining(), 0u);
        return TakeBoxes();
    };
    std::vector<std::string> boxes = edit("mm", "answer No\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("The unit of E changes from MPa to mm, a unit of another quantity: the values in its columns are "
                             "not converted but read as they stand. Tables with its column: ",
                             0),
              0u)
        << boxes[0];
    EXPECT_NE(boxes[0].find("MatTypes.SI"), std::string::npos) << boxes[0];
    EXPECT_EQ(ReadDb("Symbols.lng"), symbols);
    boxes = edit("mm", "answer Yes\n");
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_NE(ReadDb("Symbols.lng").find("EN=\"E~Modulus of elasticity~mm~psi\""), std::string::npos) << ReadDb("Symbols.lng");
}

TEST_F(EditorTest, ASymbolConfirmedUnchangedLeavesTheUnitsAsTheyAre) {
    InstallShippedDatabase();
    CMatDB& db = MatDB::GetMatDB();
    forms::UiScript ui(runtime);
    ui.Load("select frmMatTableDef.lstColumnsAll Density [kg/m^3]\nclick frmMatTableDef.cmdEditSymbol\n"
            "click frmMatSymbolAdd.cmdOK\nclick frmMatTableDef.cmdOK\n");
    ui.Install();
    MatTableDefinition d{true, "", "", "", "Any", "", "", "EN", ""};
    frmMatTableDef dialog;
    ASSERT_TRUE(dialog.GetTableDef(db, d));
    EXPECT_EQ(ui.Remaining(), 0u);
    const std::string after = ReadDb("Units.mm.lng");
    EXPECT_NE(after.find("Ekv=lb/ft^3\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("kg/mm^3=1E-09\r\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("=0\r\n"), std::string::npos) << after;
    db.Symbols->ReadFromDB();
    double perFt3 = 0;
    ASSERT_TRUE(db.Symbols->ConvertValue(7850, "kg/m^3", "lb/ft^3", perFt3));
    EXPECT_NEAR(perFt3, 490.06, 0.01);
}

TEST_F(EditorTest, RatesOutsideSinglePrecisionAreRefusedAtEntry) {
    struct Case {
        const char* rate;
        const char* box;   // "" when the rate is taken
    };
    const Case cases[] = {
        /* 1 */ {"1e39", "The rate \"1e39\" lies outside the single-precision range (1.2E-38 to 3.4E+38)."},
        /* 2 */ {"1e-50", "The rate \"1e-50\" lies outside the single-precision range (1.2E-38 to 3.4E+38)."},
        /* 3 */ {"1e400", "The rate \"1e400\" lies outside the single-precision range (1.2E-38 to 3.4E+38)."},
        /* 4 */ {"-2", "Give the advanced unit a name and a rate: a positive number of advanced units in one basic unit."},
        /* 5 */ {"0", "Give the advanced unit a name and a rate: a positive number of advanced units in one basic unit."},
        /* 6 */ {"3e38", ""},
        /* 7 */ {"2e-38", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        forms::UiScript ui(runtime);
        std::string script = std::string("set frmMatSymbolAdv.txtAdvName X\nset frmMatSymbolAdv.txtRate ") + c.rate + "\n";
        script += *c.box ? "answer OK\nclick frmMatSymbolAdv.cmdOK\nclick frmMatSymbolAdv.cmdCancel\n" : "click frmMatSymbolAdv.cmdOK\n";
        ui.Load(script);
        ui.Install();
        frmMatSymbolAdv dialog;
        std::string name, rate;
        EXPECT_EQ(dialog.ShowMe(name, rate, {}), !*c.box);
        EXPECT_EQ(ui.Remaining(), 0u);
        const std::vector<std::string> boxes = TakeBoxes();
        if (*c.box) EXPECT_EQ(boxes, std::vector<std::string>{c.box});
        else EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(EditorTest, AFailedSymbolSaveIsToldAndTheDialogStays) {
    InstallShippedDatabase();
    CMatDB& db = MatDB::GetMatDB();
    // Units.in.lng cannot be written: a folder stands in its place.
    ASSERT_TRUE(win::removeFile(DbPath("Units.in.lng")));
    ASSERT_TRUE(CreateDirectoryA(DbPath("Units.in.lng").c_str(), nullptr));
    forms::UiScript ui(runtime);
    ui.Load("answer OK\nclick frmMatTableDef.cmdOK\nexpect frmMatTableDef.Visible True\nclick frmMatTableDef.cmdCancel\n");
    ui.Install();
    MatTableDefinition d{true, "", "", "", "Any", "", "", "EN", ""};
    frmMatTableDef dialog;
    EXPECT_FALSE(dialog.GetTableDef(db, d));
    EXPECT_EQ(ui.Remaining(), 0u);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The symbol definitions cannot be written to " +
                                                    root.native("bin/Mat/Units.in.lng") + ": Is a directory."});
}

TEST_F(EditorTest, SelectionModesSplitterAndTree) {
    // The top-left cell ends in row mode with the header row selected across; the splitter keeps
    // 1000 twips for the tree; hiding the tree hides the splitter and widens the grid.
    Edit("cell frmMatEditor.grdTable 0 0\n"
         "expect frmMatEditor.mnuTableRowInsert.Enabled True\nexpect frmMatEditor.mnuTableColumnInsert.Enabled False\n"
         "expect frmMatEditor.grdTable.Row 0\nexpect frmMatEditor.grdTable.RowSel 0\nexpect frmMatEditor.grdTable.ColSel 3\n"
         "cell frmMatEditor.grdTable 0 2\nexpect frmMatEditor.mnuTableColumnInsert.Enabled True\n"
         "expect frmMatEditor.mnuTableRowInsert.Enabled False\nexpect frmMatEditor.grdTable.RowSel 3\n"
         "mouse frmMatEditor.imgSplitter down 0 100\nmouse frmMatEditor.imgSplitter move -5000 100\n"
         "mouse frmMatEditor.imgSplitter up -5000 100\nexpect frmMatEditor.trvDatabase.Width 1000\n"
         "click frmMatEditor.mnuViewTree\nexpect frmMatEditor.imgSplitter.Visible False\n"
         "expect frmMatEditor.grdTable.Left 15\nclose frmMatEditor\n");
    // A data-creator index outside the list is ignored.
    forms::UiScript ui(runtime);
    ui.Load("expect frmMatEditor.cboFilterDataCreator.ListIndex -1\nclose frmMatEditor\n");
    ui.Install();
    MatDB::GetMatDB().ShowEditor(true, true, true, true, "", 7, "Alloys", 0, 0);
    EXPECT_EQ(ui.Remaining(), 0u);
}

// Confirming a table's definition rebuilds the tree: from the menu and from a double click on the
// table alike, the shown table is redefined and shown again (the sanitizer build catches a node
// read after the rebuild freed it).
TEST_F(EditorTest, AConfirmedDefinitionRebuildsTheTreeSafely) {
    for (const char* open : {"click frmMatEditor.mnuTableEdit", "dblclick frmMatEditor.trvDatabase"}) {
        SCOPED_TRACE(open);
        WriteDb("Alloys.tb", kAlloys);
        MatDB::ResetModule();
        Edit(std::string("node frmMatEditor.trvDatabase P1\n") + open +
             "\nclick frmMatTableDef.cmdOK\nexpect frmMatEditor.grdTable.Rows 4\nclose frmMatEditor\n");
        EXPECT_NE(ReadDb("Alloys.tb").find("EN=\"Titanium\t105000\t4500\""), std::string::npos);
    }
}

TEST(ImportLists, SeparatorsAndBlocks) {
    MatTableImport data;
    int replaced = 0;
    DB_Im::TableLists({"Name", "Rm, min"}, {{std::string("C45"), std::nullopt}, {std::string("a\tb"), std::string("1")}},
                      data, replaced);
    EXPECT_EQ(data.Symbols, "Name,Rm; min");
    EXPECT_EQ(data.VisibleSymbols, "Name\tRm, min");
    EXPECT_EQ(data.Rows(1), "C45\t");
    EXPECT_EQ(data.Rows(2), "a b\t1");
    EXPECT_EQ(replaced, 2);
    DB_Im::KeepBlock(data, {2, 2, 2, 2});
    EXPECT_EQ(data.Symbols, "Rm; min");
    EXPECT_EQ(data.Rows.Count(), 1);
    EXPECT_EQ(data.Rows(1), "1");
    // A block keeps the blanks at the ends of its cells.
    DB_Im::TableLists({"Name", "Rm"}, {{std::string(" C45 "), std::string(" 700")}}, data, replaced);
    DB_Im::KeepBlock(data, {1, 1, 2, 2});
    EXPECT_EQ(data.Rows(1), " 700");
    // Blank records (a sheet read down to a stray cell far below) are no materials.
    std::vector<std::vector<std::optional<std::string>>> sheet(31999, {std::nullopt, std::string()});
    sheet.front() = {std::string("C45"), std::string("700")};
    sheet.back() = {std::nullopt, std::string("stray")};
    sheet[5] = {std::string(" "), std::string("\t")};
    DB_Im::TableLists({"Name", "Rm"}, sheet, data, replaced);
    ASSERT_EQ(data.Rows.Count(), 2);
    EXPECT_EQ(data.Rows(1), "C45\t700");
    EXPECT_EQ(data.Rows(2), "\tstray");
    DB_Im::TableLists({"Name", "Rm"}, {{std::nullopt, std::string(" ")}}, data, replaced);
    EXPECT_EQ(data.Rows.Count(), 0);

    std::vector<std::vector<std::string>> lines;
    std::vector<size_t> numbers;
    DB_Im::SplitDelimited("\xEF\xBB\xBF" "a,\"b,c\",\"d\"\"e\"\r\n1,,\"x\ny\"\n\r\n\r2\n", ',', lines, &numbers);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"a", "b,c", "d\"e"}));
    EXPECT_EQ(lines[1], (std::vector<std::string>{"1", "", "x\ny"}));
    EXPECT_EQ(numbers, (std::vector<size_t>{1, 2, 4, 5, 6}));   // the second record spans two lines
}

// A text past the budget of an import (a file from anywhere) is refused by its size before it
// is read, naming the file and the sizes; the editor goes on.
TEST_F(EditorTest, ATextPastTheBudgetOfAnImportIsRefusedBeforeItIsRead) {
    const std::string path = root.native("src/big.csv");
    root.write("src/big.csv", "Material;Rm\r\nC45;700\r\n");
    std::filesystem::resize_file(path, (uint64_t{64} << 20) + 1);
    Edit("click frmMatEditor.mnuDataImportText\nselect frmMatImportFromTxt.cboItemSep 1\nfile " + path +
         "\nclick frmMatImportFromTxt.cmdImport\nclick frmMatImportFromTxt.cmdCancel\nclose frmMatEditor\n");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The file " + path + " (67108865 bytes; an import reads at most "
                                                    "67108864) is larger than an import may be: it is not read, and "
                                                    "nothing is imported."});
}

// A spreadsheet's "Unicode text" (UTF-16 with its byte-order mark, either byte order) comes in as
// its characters; a file of NUL bytes without the mark is refused saying why, whole; a line of
// more values than the header is named by its line in the file, blank lines counted.
TEST_F(EditorTest, UnicodeTextImportsAndLinesNamedAsInTheFile) {
    const std::u16string text = u"Material;Rm\r\nGu\u00DF\U0001D400;250\r\n";
    std::string little = "\xFF\xFE", big = "\xFE\xFF", bare;
    for (char16_t c : text) {
        little += static_cast<char>(c & 0xFF), little += static_cast<char>(c >> 8);
        big += static_cast<char>(c >> 8), big += static_cast<char>(c & 0xFF);
        bare += static_cast<char>(c & 0xFF), bare += static_cast<char>(c >> 8);
    }
    for (const auto& [file, bytes] : {std::pair<std::string, std::string>{"LE", little}, {"BE", big}}) {
        SCOPED_TRACE(file);
        root.write("src/" + file + ".txt", bytes);
        Edit("click frmMatEditor.mnuDataImportText\nselect frmMatImportFromTxt.cboItemSep 1\nfile " +
             root.native("src/" + file + ".txt") + "\nclick frmMatImportFromTxt.cmdImport\n" + Define("Unicode", file) +
             "close frmMatEditor\n");
        const std::string table = ReadDb(file + ".tb");
        EXPECT_NE(table.find("Material,Rm\r\n"), std::string::npos) << table;
        EXPECT_NE(table.find("EN=\"Gu\xC3\x9F\xF0\x9D\x90\x80\t250\"\r\n"), std::string::npos) << table;
        EXPECT_TRUE(TakeBoxes().empty());
    }
    const struct {
        const char* file;
        std::string bytes;
        std::string box;
    } refused[] = {
        {"bare.txt", bare,
         "The file " + root.native("src/bare.txt") + " holds NUL bytes: it is no text of one byte a character, and "
         "nothing is imported. A UTF-16 text (a spreadsheet's Unicode text) needs its byte-order mark at the start."},
        {"long.csv", "Material;Rm\r\n\r\nC45;700\r\n\r\n\"S\r\n235\";360\r\n\r\nC60;800;x\r\n",
         "Line 8 of the file holds more values than the first line names."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.file);
        root.write(std::string("src/") + r.file, r.bytes);
        Edit(std::string("click frmMatEditor.mnuDataImportText\nselect frmMatImportFromTxt.cboItemSep 1\nfile ") +
             root.native(std::string("src/") + r.file) + "\nclick frmMatImportFromTxt.cmdImport\n"
             "click frmMatImportFromTxt.cmdCancel\nclose frmMatEditor\n");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{r.box});
    }
}

}  // namespace
