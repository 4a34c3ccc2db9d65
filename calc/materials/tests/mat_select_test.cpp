// The material selection window on the shipped database, driven by UI scripts: the preselected
// material, confirming by key, button and double-click, the required values, the closing
// questions, the column filter, and the module's grid helpers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/uiscript.h"
#include "materials/frm_mat_select.h"
#include "materials/matdb_module.h"
#include "matdb_fixture.h"
#include "shell/settings.h"
#include "vbrt/strings.h"
#include "win/recorder.h"

namespace {

class SelectTest : public MatDbTest {
protected:
    struct Outcome {
        bool result = false;
        bool edited = false;
        std::string row;
        std::string id;
    };
    void SetUp() override {
        MatDbTest::SetUp();
        InstallShippedDatabase();
        std::string path = DbPath(), error, language = "EN";
        ASSERT_TRUE(db.OpenDB(path, error, false, language));
        db.Tables->Refresh(db.GetDBPath());
        db.Symbols->ReadFromDB();
    }
    // Shows the SI table with the script as the user; id in: the material to preselect.
    Outcome Run(const std::string& script, std::string id = "", bool enableEdit = false,
                const std::string& showOnly = "", const std::string& required = "Material,E,ro,G") {
        auto table = db.Tables->Table("MatTypes.SI");
        MatSymbolList columns;
        int32_t count = 0;
        table->GetData(columns, rows, count);
        TextArray captions;
        MatDB::GetColumnHeaders(db, columns, captions, language);
        if (!window) window = std::make_unique<frmMatSelect>();
        frmMatSelect& form = *window;
        forms::UiScript ui(runtime);
        ui.Load(script);
        ui.Install();
        ui.AddWaitCondition("placed", [&](const std::string& at) {   // "WIDTH LEFT"
            return form.Width() == std::stod(at) && form.Left() == std::stod(at.substr(at.find(' ') + 1));
        });
        ui.AddWaitCondition("pointer", [&](const std::string& at) {   // "ROW COL": the mouse over a cell's middle
            const int r = std::stoi(at), c = std::stoi(at.substr(at.find(' ') + 1));
            form.grdTable.UserMouse(forms::Control::MouseAction::Move, 0, 0,
                                    form.grdTable.ColPos(c) + form.grdTable.ColWidth(c) / 2,
                                    form.grdTable.RowPos(r) + form.grdTable.RowHeight(r) / 2);
            return true;
        });
        ui.AddWaitCondition("hidden", [&](const std::string& col) { return form.grdTable.ColWidth(std::stoi(col)) == 0; });
        ui.AddWaitCondition("shown", [&](const std::string& col) { return form.grdTable.ColWidth(std::stoi(col)) > 0; });
        Outcome out;
        out.id = id;
        out.result = form.GetSelectedMaterial(db, *db.Symbols, columns, "Materials", enableEdit, captions, rows, language,
                                              out.edited, out.row, out.id, showOnly, required, "", true, 7000, 5000,
                                              true);
        EXPECT_EQ(ui.Remaining(), 0u);
        return out;
    }
    // The English text of the first cell of a row text.
    static std::string Material(const std::string& row) { return row.substr(0, row.find('\t')); }

    CMatDB db;
    MatRowList rows;
    std::string language = "EN";
    std::unique_ptr<frmMatSelect> window;   // made by Run (the database's own window has the same name)
};

TEST_F(SelectTest, ThePreselectedMaterialIsConfirmedWithEnter) {
    Outcome first = Run("key frmMatSelect.grdTable {ENTER}\n");
    ASSERT_TRUE(first.result);
    EXPECT_EQ(Material(first.row), "S235JR");   // no preselection: the first row
    const std::string id = rows(11)->value("ID");
    Outcome out = Run("expect frmMatSelect.grdTable.Row 11\nexpect frmMatSelect.grdTable.TopRow 11\n"
                      "key frmMatSelect.grdTable {ENTER}\n", id);
    ASSERT_TRUE(out.result);
    EXPECT_FALSE(out.edited);
    EXPECT_EQ(out.row, "42CrMo4\t1.7225\tEN ISO 683-2\t+QT\t210000\t81000\t7850\t900\t1100\tAlloy quenching and tempering steel");
    EXPECT_EQ(out.id, id);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(SelectTest, ConfirmingByButtonAndDoubleClick) {
    struct Case {
        const char* name;
        const char* script;
        bool enableEdit;
        const char* material;   // "" for no choice
    } cases[] = {
        /* 1 */ {"button", "cell frmMatSelect.grdTable 3 2\nbutton frmMatSelect.Toolbar1 Confirm\n", false, "S355J2"},
        /* 2 */ {"double-click, no editing", "mouse frmMatSelect.grdTable dblclick 3000 1500\n", false, ""},
        /* 3 */ {"double-click on the row number", "cell frmMatSelect.grdTable 4 0\nmouse frmMatSelect.grdTable dblclick 100 1000\n",
                 true, ""},
        /* 4 */ {"Esc", "keys {ESC}\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out = Run(c.script, "", c.enableEdit);
        if (*c.material) {
            EXPECT_TRUE(out.result);
            EXPECT_EQ(Material(out.row), c.material);
        }
    }
    // A double-click in a data row confirms it when the table cannot be edited.
    Outcome out = Run("cell frmMatSelect.grdTable 5 1\nmouse frmMatSelect.grdTable dblclick 100 1500\n");
    EXPECT_TRUE(out.result);
}

TEST_F(SelectTest, EditingCellsAndRows) {
    MatSymbolList columns;
    int32_t count = 0;
    db.Tables->Table("MatTypes.SI")->GetData(columns, rows, count);
    const std::string cs5 = rows(5)->value("CS");
    // A double-clicked cell takes the typed text with Enter, in the shown language only.
    Outcome out = Run("dblcell frmMatSelect.grdTable 5 8\nset frmMatSelect.txtCellEdit 920\nkey frmMatSelect.txtCellEdit {ENTER}\n"
                      "answer Yes\nkey frmMatSelect.grdTable {ENTER}\n",
                      "", true);
    ASSERT_TRUE(out.result);
    EXPECT_TRUE(out.edited);
    EXPECT_EQ(out.row, "E335\t1.0060\tEN 10025-2\t+AR\t210000\t81000\t7850\t920\t570\tEngineering steel");
    EXPECT_EQ(rows(5)->value("EN"), out.row);
    EXPECT_EQ(rows(5)->value("CS"), cs5);
    MatRowList own;
    db.Tables->Table("MatTypes.SI")->GetData(columns, own, count);
    EXPECT_NE(own(5).get(), rows(5).get());   // the window worked on copies
    // Esc drops the typed text; an unchanged table is no edit.
    out = Run("dblcell frmMatSelect.grdTable 2 8\ntype frmMatSelect.txtCellEdit 77\nkey frmMatSelect.txtCellEdit {ESC}\nanswer No\n"
              "keys {ESC}\n",
              "", true);
    EXPECT_FALSE(out.edited);
    EXPECT_FALSE(out.result);

    // Insert at row 3: rows 1, 2, new, 3...; the new row has its own identifier.
    const std::string id3 = rows(3)->value("ID");
    out = Run("cell frmMatSelect.grdTable 3 1\nbutton frmMatSelect.Toolbar1 InsMat\nexpect frmMatSelect.grdTable.Row 3\n"
              "expect frmMatSelect.grdTable.Rows 22\nanswer Yes\nkeys {ESC}\n");
    EXPECT_TRUE(out.edited);
    ASSERT_EQ(rows.UBound(), 21);
    EXPECT_EQ(rows(4)->value("ID"), id3);
    EXPECT_EQ(rows(3)->value("ID").size(), 32u);
    EXPECT_NE(rows(3)->value("ID"), id3);
    EXPECT_EQ(rows(3)->value("EN"), "");
    // Delete row 3 (S355J2) with the Delete key; move row 2 up; row 1 cannot move up.
    out = Run("cell frmMatSelect.grdTable 3 1\nkey frmMatSelect.grdTable {DELETE}\nexpect frmMatSelect.grdTable.Rows 20\n"
              "cell frmMatSelect.grdTable 2 1\nbutton frmMatSelect.Toolbar1 RowUp\nexpect frmMatSelect.grdTable.Row 1\n"
              "button frmMatSelect.Toolbar1 RowUp\nexpect frmMatSelect.grdTable.Row 1\nanswer Yes\nkey frmMatSelect.grdTable {ENTER}\n");
    ASSERT_TRUE(out.result);
    EXPECT_EQ(Material(out.row), "S275JR");
    ASSERT_EQ(rows.UBound(), 19);
    EXPECT_EQ(Material(rows(2)->value("EN")), "S235JR");
    EXPECT_EQ(Material(rows(3)->value("EN")), "E295");
    // Answering No to keeping the edits hands nothing back.
    out = Run("cell frmMatSelect.grdTable 4 1\nbutton frmMatSelect.Toolbar1 RowDown\nanswer No\nanswer No\nkeys {ESC}\n");
    EXPECT_FALSE(out.edited);
    EXPECT_EQ(Material(rows(4)->value("EN")), "E295");
}

// A column with a unit takes a number or nothing: other text is refused naming the column, the
// editor staying with it until Esc drops it; the cell keeps its value.
TEST_F(SelectTest, ACellWithAUnitTakesANumberOrNothing) {
    const struct {
        int col;
        const char* typed;
        bool refused;
    } cases[] = {
        /* 1 */ {5, "abc", true},
        /* 2 */ {5, "210000 MPa", true},
        /* 3 */ {9, "1e400", true},
        /* 4 */ {5, "-210000", false},
        /* 5 */ {5, "2,1e5", false},
        /* 6 */ {9, "", false},
        /* 7 */ {4, "as rolled", false},   // Condition: no unit
        /* 8 */ {5, "+-1", true},          // one sign only
        /* 9 */ {9, "--3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<std::string> cells{"S235JR", "1.0038", "EN 10025-2", "+AR", "210000", "81000", "7850", "235", "360", "Structural steel"};
        const std::string header = c.col == 5 ? "E [MPa]" : "Rm [MPa]";
        if (!c.refused) cells[static_cast<size_t>(c.col - 1)] = c.typed;
        std::string row;
        for (size_t i = 0; i < cells.size(); ++i) row += (i ? "\t" : "") + cells[i];
        const std::string edit = "dblcell frmMatSelect.grdTable 1 " + std::to_string(c.col) + "\nset frmMatSelect.txtCellEdit \"" +
                                 c.typed + "\"\nkey frmMatSelect.txtCellEdit {ENTER}\n";
        Outcome out = Run(edit + (c.refused ? "expect frmMatSelect.txtCellEdit.Visible True\nkey frmMatSelect.txtCellEdit {ESC}\n" : "answer Yes\n") +
                              "key frmMatSelect.grdTable {ENTER}\n",
                          "", true);
        ASSERT_TRUE(out.result);
        EXPECT_EQ(out.edited, !c.refused);
        EXPECT_EQ(out.row, row);
        const std::vector<std::string> boxes = TakeBoxes();
        if (c.refused)
            EXPECT_EQ(boxes, std::vector<std::string>{"Table Materials, row 1: column " + header + " holds numbers only: \"" + c.typed +
                                                      "\" is not a number. The cell keeps its value."});
        else
            EXPECT_EQ(boxes, std::vector<std::string>{"The table was changed. Save the changes?"});
    }
}

TEST_F(SelectTest, RequiredValuesAndTheClosingQuestions) {
    rows.Erase();
    auto table = db.Tables->Table("MatTypes.SI");
    MatSymbolList columns;
    MatRowList all;
    int32_t count = 0;
    table->GetData(columns, all, count);
    all(2)->value("EN", "S275JR\t1.0044\tEN 10025-2\t+AR\t210000\t81000\t   \t275\t410\tStructural steel");

    // Enter on a row with a blank density: a warning names the material and the column, the
    // window stays.
    Outcome out = Run("cell frmMatSelect.grdTable 2 1\nkey frmMatSelect.grdTable {ENTER}\nanswer No\nclose frmMatSelect\n");
    EXPECT_FALSE(out.result);
    std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Table Materials, row 2, material \"S275JR\": column ro is empty; the calculation needs its value.");
    EXPECT_EQ(boxes[1], "Take the selected material?");
    // Without density among the required values it is taken; so is a clicked row on closing.
    out = Run("cell frmMatSelect.grdTable 2 1\nkey frmMatSelect.grdTable {ENTER}\n", "", false, "", "Material,E");
    EXPECT_TRUE(out.result);
    out = Run("cell frmMatSelect.grdTable 6 1\nanswer Yes\nclose frmMatSelect\n");
    EXPECT_TRUE(out.result);
    EXPECT_EQ(Material(out.row), "C35");
    // Closing without a click asks nothing and takes nothing.
    TakeBoxes();
    out = Run("close frmMatSelect\n", rows(3)->value("ID"));
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.id, rows(3)->value("ID"));   // unchanged
    EXPECT_TRUE(TakeBoxes().empty());
}

// Taking a clicked row on closing changes the caller's material: a question nobody answers (no
// answer queued, no terminal) takes nothing, and the box says it went as No.
TEST_F(SelectTest, AnUnansweredTakeQuestionTakesNothing) {
    MatSymbolList columns;
    int32_t count = 0;
    db.Tables->Table("MatTypes.SI")->GetData(columns, rows, count);
    const std::string id = rows(3)->value("ID");
    for (const char* close : {"key frmMatSelect.grdTable {ESC}\n", "close frmMatSelect\n"}) {
        SCOPED_TRACE(close);
        win::recorder().clear();
        Outcome out = Run(std::string("cell frmMatSelect.grdTable 16 1\n") + close, id);
        EXPECT_FALSE(out.result);
        EXPECT_EQ(out.id, id);
        const std::vector<win::Event> boxes = win::recorder().events("messagebox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].field("text"), "Take the selected material?");
        EXPECT_EQ(boxes[0].field("answer"), "No");
    }
    // A person's Yes still takes it.
    Outcome out = Run("cell frmMatSelect.grdTable 16 1\nanswer Yes\nkey frmMatSelect.grdTable {ESC}\n", id);
    EXPECT_TRUE(out.result);
    EXPECT_EQ(Material(out.row), "EN AW-6061");
}

// A table imported with columns without units, as the import makes it: the values a calculation
// takes (E, G and ro here) are refused when chosen unless each is a whole number, naming the
// material, the column and the text; an empty or missing one is named too. The window stays for
// another row.
TEST_F(SelectTest, TheValuesACalculationTakesAreNumbersWhenChosen) {
    auto table = [](const std::string& symbols, const std::string& first) {
        return "Torqvane Material Database Table\nImporter\n2.0\nISO\nEN\n" + symbols + "\n" +
               "ND,ND,ND,ND,ND,ND\n\n[0]\nEN=\"" + vbrt::Replace(symbols, ",", "\t") + "\"\n\n[1]\nEN=\"" + first +
               "\"\nID=000000000000000000000000000000A1\n\n"
               "[2]\nEN=\"S275JR\t+AR\t210000\t81000\t7850\t410\"\nID=000000000000000000000000000000A2\n";
    };
    const std::string symbols = "Material,Heat,E,G,ro,Rm";
    const struct {
        const char* symbols;
        const char* first;   // row 1
        const char* box;     // "" when row 1 is taken
    } cases[] = {
        /* 1 */ {"", "S235JR\t+AR\t210 GPa\t81000\t7850\t360",
                 "Table Imported, row 1, material \"S235JR\", column E: \"210 GPa\" is not a number; the calculation takes "
                 "this value as a number."},
        /* 2 */ {"", "S235JR\t+AR\t210000\t81000\t7,85e3 kg\t360",
                 "Table Imported, row 1, material \"S235JR\", column ro: \"7,85e3 kg\" is not a number; the calculation "
                 "takes this value as a number."},
        /* 3 */ {"", "S235JR\t+AR\t210000\t\t7850\t360",
                 "Table Imported, row 1, material \"S235JR\": column G is empty; the calculation needs its value."},
        /* 4 */ {"", "S235JR\t+AR\t210000\t81000\t  \t360",
                 "Table Imported, row 1, material \"S235JR\": column ro is empty; the calculation needs its value."},
        /* 5 */ {"", "S235JR\t\t2,1e5\t81000\t7850\t360 MPa", ""},   // Heat and Rm are not taken
        /* 5a */ {"", "S235JR\t+AR\t210,000\t81000\t7850\t360",
                  "Table Imported, row 1, material \"S235JR\", column E: \"210,000\" is not a number; the calculation takes "
                  "this value as a number. The \",\" may group thousands here: write the number with \".\" as the decimal point."},
        /* 6 */ {"Material,Heat,E,Shear,ro,Rm", "S235JR\t+AR\t210000\t81000\t7850\t360",
                 "Table Imported has no column G; the calculation needs its value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        WriteDb("Imported.tb", table(*c.symbols ? c.symbols : symbols, c.first));
        const bool noColumn = *c.symbols != 0;
        forms::UiScript ui(runtime);
        ui.Load(*c.box ? std::string("key frmMatSelect.grdTable {ENTER}\nkey frmMatSelect.grdTable {DOWN}\n") +
                             (noColumn ? "keys {ESC}\n" : "key frmMatSelect.grdTable {ENTER}\n")
                       : "key frmMatSelect.grdTable {ENTER}\n");
        ui.Install();
        CMatDB fresh;   // reads the table anew
        std::string path = DbPath(), error;
        ASSERT_TRUE(fresh.OpenDB(path, error, false, language));
        CMatDataRow row;
        std::string id;
        const bool chosen = fresh.GetSelectedMaterial(true, "Imported", "", "Material,E,ro,G", row, id, "", "", true, 0, 0);
        EXPECT_EQ(ui.Remaining(), 0u);
        EXPECT_EQ(chosen, !noColumn);
        if (chosen) EXPECT_EQ(row.value("Material"), *c.box ? "S275JR" : "S235JR");
        const std::vector<std::string> boxes = TakeBoxes();
        EXPECT_EQ(boxes.empty() ? "" : boxes.front(), c.box);
        if (!*c.box) EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(SelectTest, TheLanguageChoosesTheGridFontAndTheHeaderTips) {
    ASSERT_TRUE(root.copyFromInstall("bin/MatEditor.ini"));
    // 1 a language of the font table, 2 one that is not: the font of the loaded form stays.
    struct Case {
        const char* language;
        const char* face;
        int charset;
        const char* tip;
    };
    const Case kCases[] = {{"CS", "MS Sans Serif", 238, "Označení materiálu"}, {"XX", "", -1, ""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.language);
        language = c.language;
        window.reset();
        Run("wait pointer 1000 0 1\nkeys {ESC}\n");
        const forms::Font& font = window->grdTable.GetFont();
        if (c.charset >= 0) {
            EXPECT_EQ(font.Name(), c.face);
            EXPECT_EQ(font.Charset(), c.charset);
            EXPECT_FALSE(font.Bold());
        } else {
            EXPECT_EQ(font.Name(), frmMatSelect().grdTable.GetFont().Name());
        }
        EXPECT_EQ(window->txtCellEdit.GetFont().Name(), font.Name());
        EXPECT_EQ(window->txtCellEdit.GetFont().Charset(), font.Charset());
        EXPECT_FALSE(window->cboLang.Visible());
        EXPECT_EQ(window->cboLang.ListCount(), 3);
        EXPECT_EQ(window->grdTable.ToolTipText(), c.tip);
    }
    // The header of a column tells what it holds; a data row clears the tip, column 0 keeps it.
    language = "EN";
    window.reset();
    Run("wait pointer 1000 0 7\nkeys {ESC}\n");
    EXPECT_EQ(window->grdTable.ToolTipText(), "Density of the material");
    Run("wait pointer 1000 0 7\nwait pointer 1000 0 0\nkeys {ESC}\n");
    EXPECT_EQ(window->grdTable.ToolTipText(), "Density of the material");
    Run("wait pointer 1000 0 7\nwait pointer 1000 3 2\nkeys {ESC}\n");
    EXPECT_EQ(window->grdTable.ToolTipText(), "");
}

TEST_F(SelectTest, TheDatabaseSavesEditsTheUserKeeps) {
    const std::string before = ReadDb("MatTypes.SI.tb");
    auto choose = [&](const std::string& script) {
        forms::UiScript ui(runtime);
        ui.Load(script);
        ui.Install();
        CMatDataRow row;
        std::string id;
        bool chosen = db.GetSelectedMaterial(true, "MatTypes.SI", "", "Material,E,ro,G", row, id, "", "", true, 0, 0);
        EXPECT_EQ(ui.Remaining(), 0u);
        return chosen ? row.value("Rm") : std::string("(none)");
    };
    // Edited, then closed: keeping the edits is declined, nothing is written nor kept in memory.
    EXPECT_EQ(choose("dblcell frmMatSelect.grdTable 1 9\nset frmMatSelect.txtCellEdit 365\nkey frmMatSelect.txtCellEdit {ENTER}\n"
                     "answer No\nanswer No\nkeys {ESC}\n"),
              "(none)");
    EXPECT_EQ(ReadDb("MatTypes.SI.tb"), before);
    // Edited and chosen, keeping the edits agreed: the table file is written with the new value.
    EXPECT_EQ(choose("dblcell frmMatSelect.grdTable 1 9\nset frmMatSelect.txtCellEdit 365\nkey frmMatSelect.txtCellEdit {ENTER}\n"
                     "answer Yes\nkey frmMatSelect.grdTable {ENTER}\n"),
              "365");
    const std::string after = ReadDb("MatTypes.SI.tb");
    EXPECT_NE(after.find("EN=\"S235JR\t1.0038\tEN 10025-2\t+AR\t210000\t81000\t7850\t235\t365\tStructural steel\""),
              std::string::npos);
    EXPECT_NE(after.find("CS=\"S235JR\t1.0038\tEN 10025-2\t+AR\t210000\t81000\t7850\t235\t360\t"), std::string::npos);
    EXPECT_EQ(after.size(), before.size());
}

// Edits made in the window reach the table file only after the user agrees, whichever way the
// window is left (a material taken by Enter or the Confirm button, or the window closed): the
// same question each time, a No or no answer at all writing nothing.
TEST_F(SelectTest, EditsAreSavedOnlyWhenTheUserAgreesOnEveryWayOut) {
    const std::string before = ReadDb("MatTypes.SI.tb");
    const struct {
        const char* name;
        const char* edit;
        const char* gone;   // a text the saved table no longer holds, "" when it grows
    } edits[] = {
        /* 1 */ {"delete", "cell frmMatSelect.grdTable 5 1\nkey frmMatSelect.grdTable {DELETE}\n", "EN=\"E335\t"},
        /* 2 */ {"insert", "cell frmMatSelect.grdTable 5 1\nbutton frmMatSelect.Toolbar1 InsMat\n", ""},
        /* 3 */ {"move", "cell frmMatSelect.grdTable 5 1\nbutton frmMatSelect.Toolbar1 RowDown\n", "[5]\r\nCS=\"E335\t"},
        /* 4 */ {"cell", "dblcell frmMatSelect.grdTable 5 9\nset frmMatSelect.txtCellEdit 571\nkey frmMatSelect.txtCellEdit {ENTER}\n",
                 "EN=\"E335\t1.0060\tEN 10025-2\t+AR\t210000\t81000\t7850\t335\t570\tEngineering steel\""},
    };
    const struct {
        const char* name;
        const char* out;   // after the row 1 is clicked; the take question, when asked, is answered No
        bool takes;
    } ways[] = {
        /* 1 */ {"Enter", "key frmMatSelect.grdTable {ENTER}\n", true},
        /* 2 */ {"Confirm", "button frmMatSelect.Toolbar1 Confirm\n", true},
        /* 3 */ {"Esc", "keys {ESC}\n", false},
        /* 4 */ {"close box", "close frmMatSelect\n", false},
    };
    for (const auto& e : edits)
        for (const auto& w : ways)
            for (const char* answer : {"Yes", "No", ""}) {
                SCOPED_TRACE(std::string(e.name) + ", " + w.name + ", answer " + (*answer ? answer : "none"));
                root.write("bin/Mat/MatTypes.SI.tb", before);
                CMatDB fresh;   // the table as written, whatever the last case saved
                std::string path = DbPath(), error, language = "EN";
                ASSERT_TRUE(fresh.OpenDB(path, error, false, language));
                fresh.Tables->Refresh(fresh.GetDBPath());
                std::string script = std::string(e.edit) + "cell frmMatSelect.grdTable 1 1\n";
                if (*answer) script += std::string("answer ") + answer + "\n";
                if (!w.takes) script += "answer No\n";
                forms::UiScript ui(runtime);
                ui.Load(script + w.out);
                ui.Install();
                CMatDataRow row;
                std::string id;
                TakeBoxes();
                const bool chosen = fresh.GetSelectedMaterial(true, "MatTypes.SI", "", "Material,E,ro,G", row, id, "", "", true, 0, 0);
                EXPECT_EQ(ui.Remaining(), 0u);
                EXPECT_EQ(chosen, w.takes);
                if (chosen) EXPECT_EQ(row.value("Material"), "S235JR");
                const std::vector<std::string> boxes = TakeBoxes();
                ASSERT_FALSE(boxes.empty());
                EXPECT_EQ(boxes[0], "The table was changed. Save the changes?");
                const std::string after = ReadDb("MatTypes.SI.tb");
                if (std::string(answer) != "Yes") {
                    EXPECT_EQ(after, before);
                } else if (*e.gone) {
                    EXPECT_EQ(after.find(e.gone), std::string::npos) << after;
                } else {
                    EXPECT_GT(after.size(), before.size());
                }
            }
}

TEST_F(SelectTest, TheColumnFilterHidesColumnsButTheRowKeepsThem) {
    Outcome out = Run(
        "wait hidden 1000 2\nwait hidden 1000 8\nwait shown 1000 5\n"
        "button frmMatSelect.Toolbar1 ColumnFilters\nwait shown 1000 2\nwait shown 1000 8\n"
        "button frmMatSelect.Toolbar1 ColumnFilters\nwait hidden 1000 2\n"
        "key frmMatSelect.grdTable {ENTER}\n",
        "", false, "Material,Heat,E,ro,G,Desc");
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.row, "S235JR\t1.0038\tEN 10025-2\t+AR\t210000\t81000\t7850\t235\t360\tStructural steel");
}

TEST_F(SelectTest, TheFindBarFindsRowsAndRemembersItsTexts) {
    Outcome out = Run("button frmMatSelect.Toolbar1 Find\nexpect frmMatSelect.picFind.Visible True\n"
                      "select frmMatSelect.cboFind Material\nset frmMatSelect.cboLook c45\n"
                      "key frmMatSelect.cboLook {F3}\nexpect frmMatSelect.grdTable.Row 8\n"
                      "key frmMatSelect.cboLook {F3}\nexpect frmMatSelect.grdTable.Row 9\n"
                      "key frmMatSelect.cboLook {F3}\nexpect frmMatSelect.grdTable.Row 9\n"
                      "key frmMatSelect.cboLook {F3}\nexpect frmMatSelect.grdTable.Row 8\n"
                      "key frmMatSelect.grdTable {ENTER}\n");
    ASSERT_TRUE(out.result);
    EXPECT_EQ(Material(out.row), "C45");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The text was not found (again)."});
    EXPECT_EQ(MatDBSettings::GetMatSetting("NumberF", ""), "1");
    EXPECT_EQ(MatDBSettings::GetMatSetting("Find1", ""), "c45");

    // The bar opens as it was left; a remembered text in other case is not stored again; the
    // chosen column is the one of that whole name (E, not the Material or Re that hold an "e").
    out = Run("expect frmMatSelect.picFind.Visible True\nset frmMatSelect.cboLook C45\nkey frmMatSelect.cboLook {F3}\n"
              "select frmMatSelect.cboFind E\nset frmMatSelect.cboLook 200000\nkey frmMatSelect.cboLook {F3}\n"
              "expect frmMatSelect.grdTable.Row 13\nkey frmMatSelect.grdTable {ENTER}\n");
    ASSERT_TRUE(out.result);
    EXPECT_EQ(Material(out.row), "X5CrNi18-10");
    EXPECT_EQ(MatDBSettings::GetMatSetting("NumberF", ""), "2");
    EXPECT_EQ(MatDBSettings::GetMatSetting("Find2", ""), "200000");
}

TEST_F(SelectTest, TheWindowPlacementIsRememberedPerTable) {
    auto stored = [](const char* caption, const char* name) {
        return Settings::GetCommonSetting(std::string(caption) + "\\MAT\\" + name, "");
    };
    // First opening: the window fits its content; closing stores where and how large it was.
    Run("keys {ESC}\n");
    const std::string width = stored("Materials", "SelMatWidth");
    ASSERT_FALSE(width.empty());
    EXPECT_GT(std::stod(width), 3600);
    EXPECT_EQ(stored("Materials", "SelMatLeft"), "0");
    // The next opening takes the stored size and position.
    Settings::SaveCommonSetting("Materials\\MAT\\SelMatLeft", "1200");
    Settings::SaveCommonSetting("Materials\\MAT\\SelMatWidth", "8000");
    Settings::SaveCommonSetting("Materials\\MAT\\SelMatHeight", "5000");
    Run("wait placed 1000 8000 1200\nkeys {ESC}\n");
    EXPECT_EQ(stored("Materials", "SelMatHeight"), "5000");
    EXPECT_EQ(stored("Other", "SelMatWidth"), "");   // another table keeps its own
}

TEST_F(SelectTest, GridHelpers) {
    forms::Form f("frmGrid");
    forms::Grid grid(f, "grd");
    forms::ComboBox combo(f, "cbo");
    TextArray titles, texts;
    StringsUtils::GetArrayFromList("A,B,C", titles, ",");
    StringsUtils::GetArrayFromList("1\t2\t3,4\t5\t6", texts, ",");
    ASSERT_TRUE(MatDB::FillGridFromArrays(titles, texts, grid));
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 0), "2");
    EXPECT_EQ(grid.TextMatrix(2, 3), "6");
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_GT(grid.ColWidth(1), 0);
    TextArray none;
    ASSERT_TRUE(MatDB::FillGridFromArrays(titles, none, grid));
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.FixedRows(), 0);

    struct Case {
        const char* units;
        const char* symbols;
        const char* padded;
    } cases[] = {
        /* 1 */ {"", "E\tro\tMaterial", "ND,ND,ND"},
        /* 2 */ {"MPa", "E\tro", "MPa,ND"},
        /* 3 */ {"MPa,kg/m^3,ND", "E\tro", "MPa,kg/m^3,ND"},
    };
    for (const Case& c : cases) {
        std::string units = c.units;
        EXPECT_EQ(MatDB::PadUnitList(units, c.symbols), c.padded);
        EXPECT_EQ(units, c.padded);
    }
    combo.AddItem("STEEL");
    EXPECT_TRUE(MatDB::ComboContains("steel", combo));
    EXPECT_FALSE(MatDB::ComboContains("stee", combo));
}

}  // namespace
