// The table collection of a database folder, and the table, column and chosen-row objects.

#include <gtest/gtest.h>

#include <filesystem>

#include "materials/mat_db.h"
#include "matdb_fixture.h"
#include "shell/common.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"

namespace {

// Gives a table of two columns and one row. The seven lines before the first blank line are the
// header, in the order signature, author, version, standards, languages, column symbols and units.
// The languages argument changes the header line alone: captions and row text stay in English, so
// a longer list names languages that sections [0] and [1] have no key for.
std::string TableText(const std::string& languages = "EN") {
    return "Torqvane Material Database Table\nTester\n2.0\nISO\n" + languages +
           "\nMaterial,ro\nND,kg/m^3\n\n[0]\nEN=\"Material\tDensity\"\n\n[1]\nEN=\"Steel\t7850\"\nID=\n";
}

// Opens the database before a test writes its files, so a test has to call Refresh before the
// collection knows a file written with WriteDb.
class TablesTest : public MatDbTest {
protected:
    void SetUp() override {
        MatDbTest::SetUp();
        std::string path = DbPath(), error, language = "EN";
        ASSERT_TRUE(db.OpenDB(path, error, false, language));
    }
    // The dialog hooks are static and outlive a test, while the lambdas set in the tests capture
    // local variables by reference. Clearing the hooks here keeps a later test from calling into
    // variables that are gone.
    void TearDown() override {
        CMatTables::SetDefinitionForm({});
        CMatTables::SetFileDialog({});
        CMatTables::SetImportForm({});
        CMatTables::SetTextImportForm({});
        MatDbTest::TearDown();
    }
    // Walks the positions from 1 to count and keeps the collection's order, so comparing with this
    // list checks the order of the tables as well as which ones are there.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (long i = 1; i <= db.Tables->count(); ++i) names.push_back(db.Tables->Table(i)->GetTableFile());
        return names;
    }

    CMatDB db;
};

// A table file that cannot be read (here a link to nothing) is noted with the system's reason,
// never taken for a file that is not there; each refresh notes afresh.
TEST_F(TablesTest, RefreshNotesTheTableFilesItCannotRead) {
    WriteDb("A.tb", TableText());
    const std::string gone = win::nativePath(DbPath("Gone.tb"));
    // The link is a name in the folder whose target does not exist: the file is listed, but
    // opening it fails, which is the case the refresh has to tell from an absent file.
    std::filesystem::create_symlink(win::nativePath(DbPath("nothing")), gone);
    CMatTables& tables = *db.Tables;
    tables.Refresh(db.GetDBPath());
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    const std::vector<std::string> unread{gone + ": No such file or directory"};
    EXPECT_EQ(tables.Unreadable(), unread);
    // The lookup takes the name with its ending and in other letter case, and a table that was
    // read gives an empty list.
    EXPECT_EQ(tables.Unreadable("gone.TB"), unread);
    EXPECT_TRUE(tables.Unreadable("A").empty());
    // This removes the link itself, so the next refresh finds no such name and its list of
    // unreadable files has to come out empty.
    std::filesystem::remove(gone);
    tables.Refresh(db.GetDBPath());
    EXPECT_TRUE(tables.Unreadable().empty());
}

TEST_F(TablesTest, RefreshTakesTableFilesOnceAndKeepsTablesWhoseFilesWent) {
    WriteDb("A.tb", TableText());
    // Three ways to be judged: B has the right ending but not the signature line, C has the
    // signature but the wrong ending, and D has the signature in other letter case with blanks
    // around it, which still counts.
    WriteDb("B.tb", "Another file\n");
    WriteDb("C.txt", TableText());
    WriteDb("D.tb", "  torqvane material database TABLE  \nx\n2.0\n\nEN\nMaterial\nND\n");
    CMatTables& tables = *db.Tables;
    EXPECT_FALSE(tables.Refresh(db.GetDBPath()));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D"}));
    // The name would sort before "A", so finding it last shows that a refresh appends new tables
    // and leaves the positions of the known ones alone.
    WriteDb("0new.tb", TableText());
    tables.Refresh(db.GetDBPath());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D", "0new"}));   // no duplicates; the new one last
    // The file is deleted behind the collection's back. The refresh keeps the table, so the count
    // stays 3 and positions held by callers do not shift.
    ASSERT_TRUE(DeleteFileA(DbPath("D.tb").c_str()));
    tables.Refresh(db.GetDBPath());
    EXPECT_EQ(tables.count(), 3);
    EXPECT_NE(tables.Table("d"), nullptr);

    struct Case {
        const char* name;
        const char* found;   // "" for none
    } cases[] = {
        /* 1 */ {"a.TB", "A"},
        /* 2 */ {"A", "A"},
        /* 3 */ {"0NEW", "0new"},
        /* 4 */ {"1", ""},   // a text is a name, not a position
        /* 5 */ {"A.tb.tb", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The std::string picks the lookup by name, whereas the calls with 0L and 4L below pick
        // the lookup by position.
        auto table = tables.Table(std::string(c.name));
        EXPECT_EQ(table ? table->GetTableFile() : "", c.found);
        EXPECT_EQ(tables.ExistTable(c.name), *c.found != '\0');
    }
    // Positions run from 1 to count. With three tables, 0 and 4 lie just outside and give null.
    EXPECT_EQ(tables.Table(0L), nullptr);
    EXPECT_EQ(tables.Table(4L), nullptr);
    EXPECT_EQ(tables.Table(1L)->GetTableFile(), "A");
}

TEST_F(TablesTest, RemovingDeletesTheFileFirst) {
    for (const char* name : {"A.tb", "B.tb", "C.tb"}) WriteDb(name, TableText());
    CMatTables& tables = *db.Tables;
    tables.Refresh(db.GetDBPath());
    ASSERT_EQ(tables.count(), 3);
    // Found as Table finds it (one lookup for both).
    EXPECT_TRUE(tables.RemoveTable("b.TB"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_FALSE(win::fileExists(DbPath("B.tb")));
    // The table left the collection with the first removal, so a second one finds nothing and
    // reports false.
    EXPECT_FALSE(tables.RemoveTable("B"));
    // A file that cannot be deleted keeps its table.
    SetFileAttributesA(DbPath("C.tb").c_str(), FILE_ATTRIBUTE_READONLY);
    // The read-only attribute makes the deletion fail. Because the file goes first, the collection
    // is still untouched at that point and keeps both its tables.
    EXPECT_FALSE(tables.RemoveTable("C"));
    SetFileAttributesA(DbPath("C.tb").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(tables.count(), 2);
    EXPECT_TRUE(win::fileExists(DbPath("C.tb")));
}

TEST_F(TablesTest, CreateEditAndImportThroughTheDialogs) {
    CMatTables& tables = *db.Tables;
    std::string name, symbols = "Material,E", units = "ND,MPa", description, tip;
    TextArray rows;
    // The comma separates rows and the tab separates cells, so this gives two rows of two cells:
    // Steel with 210000 and Brass with 97000.
    StringsUtils::GetArrayFromList("Steel\t210000,Brass\t97000", rows, ",");
    // Without the editor's dialogs nothing is created.
    EXPECT_FALSE(tables.CreateTable(name, symbols, units, "Material\tE", rows, description, tip));
    EXPECT_EQ(win::recorder().events("stub").size(), 1u);

    int definitions = 0;
    bool confirm = false, addColumn = false;
    // The flags are captured by reference, so this one hook plays a cancelled definition, a
    // confirmed one and one that adds column G, depending on what the test sets before the call.
    CMatTables::SetDefinitionForm([&](CMatDB&, MatTableDefinition& d) {
        ++definitions;
        d.Languages = "EN";
        d.Standards = "ISO";
        d.Author = "Tester";
        d.Description = "Metals";
        if (addColumn) {
            d.Symbols = "Material,E,G";
            d.SymbolsUnits = "ND,MPa,MPa";
        }
        return confirm;
    });
    std::string chosen;
    std::string asked;
    // An empty chosen path stands for a cancelled file dialog. The folder offered is kept so that
    // the test can check it.
    CMatTables::SetFileDialog([&](const std::string& folder, std::string& path) {
        asked = folder;
        path = chosen;
        return !chosen.empty();
    });
    // Cancelled in the definition, then in the file dialog.
    EXPECT_FALSE(tables.CreateTable(name, symbols, units, "Material\tE", rows, description, tip));
    confirm = true;
    // The definition is now confirmed but chosen is still empty, so the call gets as far as the
    // file dialog and stops there, with no table added.
    EXPECT_FALSE(tables.CreateTable(name, symbols, units, "Material\tE", rows, description, tip));
    EXPECT_EQ(asked, db.GetDBPath());
    EXPECT_EQ(tables.count(), 0);

    chosen = DbPath("New.tb");
    ASSERT_TRUE(tables.CreateTable(name, symbols, units, "Material\tE", rows, description, tip));
    // The name comes back through the argument, taken from the chosen file without its ending, and
    // the description comes back from the definition form.
    EXPECT_EQ(name, "New");
    EXPECT_EQ(description, "Metals");
    ASSERT_NE(tables.Table("new"), nullptr);
    const std::string saved = ReadDb("New.tb");
    EXPECT_NE(saved.find("\r\nTester\r\n2.0\r\nISO\r\nEN\r\nMaterial,E\r\nND,MPa\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[Description]\r\nEN=\"Metals\""), std::string::npos);
    EXPECT_NE(saved.find("[2]\r\nEN=\"Brass\t97000\"\r\n"), std::string::npos);

    // Viewing the definition writes nothing, even when confirmed.
    addColumn = true;
    ASSERT_TRUE(tables.EditTable("New", false));
    EXPECT_EQ(ReadDb("New.tb"), saved);
    // Editing it adds a column: the rows keep their cells and get an empty one for it.
    ASSERT_TRUE(tables.EditTable("New", true));
    // Switched off again because the same hook serves the calls below: left on, it would put three
    // columns into the import that must have none.
    addColumn = false;
    const std::string edited = ReadDb("New.tb");
    EXPECT_NE(edited.find("Material,E,G\r\nND,MPa,MPa\r\n"), std::string::npos);
    // The row had two cells, so the added column shows as a trailing tab with nothing after it.
    EXPECT_NE(edited.find("[1]\r\nEN=\"Steel\t210000\t\"\r\n"), std::string::npos);
    EXPECT_FALSE(tables.EditTable("Missing", true));

    // An import of type 1 defines the table in the definition alone.
    chosen = DbPath("Empty.tb");
    confirm = true;
    std::string imported;
    ASSERT_TRUE(tables.ImportTable(imported, 1));
    EXPECT_EQ(imported, "Empty");
    // After the language line EN come two empty lines, the column symbols and the units, which
    // both have no entries.
    EXPECT_NE(ReadDb("Empty.tb").find("\r\nEN\r\n\r\n\r\n"), std::string::npos);   // no columns
    EXPECT_EQ(tables.Table("Empty")->GetDataRowCount(), 0);
    // A file outside the database folder would be gone from the next session: refused, with the
    // folder named, and nothing is written anywhere.
    TakeBoxes();
    // Writing a file makes the folder exist, so the refusals below come from where the folder lies
    // and not from a missing path.
    root.write("bin/Other/.keep", "");
    // The same place as a Windows path and as a native path, then a bare file name. The bare name
    // is refused too: it is not taken as lying in the database folder.
    for (const std::string& outside : {win::windowsPath(root.native("bin/Other")) + "\\Outside.tb",
                                       root.native("bin/Other/Outside.tb"), std::string("Outside.tb")}) {
        SCOPED_TRACE(outside);
        chosen = outside;
        EXPECT_FALSE(tables.ImportTable(imported, 1));
        EXPECT_FALSE(win::fileExists(root.native("bin/Other/Outside.tb")));
        EXPECT_FALSE(win::fileExists(DbPath("Outside.tb")));
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Material tables are kept in the database folder " +
                                                        root.native("bin/Mat") + ": choose a file there."});
    }
    EXPECT_EQ(tables.count(), 2);

    // An existing file is replaced only on Yes; No keeps the old table and its file.
    const std::string old = ReadDb("New.tb");
    // Kept to compare identity: after No the collection must still hold this very table, after Yes
    // a different one under the same name.
    const auto held = tables.Table("New");
    chosen = DbPath("NEW.tb");   // the same file, in other letters
    // The answer has to be queued before the call, since the question is asked and answered inside
    // CreateTable.
    win::answers().push("No");
    EXPECT_FALSE(tables.CreateTable(name, symbols, units, "Material\tE", rows, description, tip));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The file " + ShownDbPath("New.tb") + " exists already. Replace its table?"});
    EXPECT_EQ(ReadDb("New.tb"), old);
    EXPECT_EQ(tables.Table("New"), held);
    win::answers().push("Yes");
    ASSERT_TRUE(tables.CreateTable(name, symbols, units, "Material\tE", rows, description, tip));
    EXPECT_EQ(tables.count(), 2);   // one table of the name, the new one
    EXPECT_NE(tables.Table("New"), held);
    // The old file had the column G added by the edit above, while the new table has Material and
    // E alone, so the texts must differ.
    EXPECT_NE(ReadDb("New.tb"), old);
}

// An import brings numbers into the columns with a unit: a cell that is no number there is
// refused with its column, row and text before a file is asked for or written; numbers (negative
// ones, with a decimal comma, blanks around them), empty cells and any text in a column without
// a unit come in.
TEST_F(TablesTest, AnImportTakesOnlyNumbersIntoColumnsWithAUnit) {
    // In case 3 the number is well formed but beyond the range of a double. A comma is read by
    // what follows it: "9,7e4" and "210000,5" pass as decimal commas, while "210,000" and "7,850"
    // have exactly three digits after it, could mean thousands, and are refused rather than
    // guessed at. The box names a column by its caption, Density, and not by its symbol ro.
    struct Case {
        const char* e;
        const char* ro;
        const char* refused;   // the box, "" when the table comes in
    } cases[] = {
        /* 1 */ {"abc", "7850", "Column E [MPa] holds numbers only: row 2 holds \"abc\", which is not a number. Nothing is imported."},
        /* 2 */ {"210000", "7850 kg", "Column Density [kg/m^3] holds numbers only: row 2 holds \"7850 kg\", which is not a number. Nothing is imported."},
        /* 3 */ {"1e400", "", "Column E [MPa] holds numbers only: row 2 holds \"1e400\", which is not a number. Nothing is imported."},
        /* 4 */ {"nan", "", "Column E [MPa] holds numbers only: row 2 holds \"nan\", which is not a number. Nothing is imported."},
        /* 5 */ {"-97000", "", ""},
        /* 6 */ {"9,7e4", " 8500 ", ""},
        /* 7 */ {"210,000", "", "Column E [MPa] holds numbers only: row 2 holds \"210,000\", which is not a number. Nothing is "
                               "imported. The \",\" may group thousands here: write the number with \".\" as the decimal point."},
        /* 8 */ {"210000", "7,850", "Column Density [kg/m^3] holds numbers only: row 2 holds \"7,850\", which is not a number. "
                                   "Nothing is imported. The \",\" may group thousands here: write the number with \".\" as the "
                                   "decimal point."},
        /* 9 */ {"210000,5", "", ""},
    };
    CMatTables& tables = *db.Tables;
    MatTableImport given{"Material,E,ro", "ND,MPa,kg/m^3", "Material\tE\tDensity", {}};
    // Captures given by reference, so the rows the loop sets later reach the import through this
    // one hook.
    CMatTables::SetTextImportForm([&](CMatDB&, MatTableImport& data) {
        data = given;
        return true;
    });
    CMatTables::SetDefinitionForm([&](CMatDB&, MatTableDefinition& d) {
        d.Languages = "EN";
        return true;
    });
    int asked = 0;
    std::string chosen;
    // Counts the calls: a count of 0 after a refusal shows that the cells are checked before the
    // user is asked for a file.
    CMatTables::SetFileDialog([&](const std::string&, std::string& path) {
        ++asked;
        path = chosen;
        return true;
    });
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i + 1);
        // The name ends in a blank and stands in the column with unit ND, which takes text as it
        // is.
        const std::string brass = std::string("Brass ") + "\t" + c.e + "\t" + c.ro;
        // The bounds are 1 and 2. Row 1 is valid throughout, so the "row 2" in the messages shows
        // that rows are counted from 1 and that the check goes past the first.
        given.Rows.ReDim(1, 2);
        given.Rows(1) = "Steel\t210000\t7850";
        given.Rows(2) = brass;
        asked = 0;
        chosen = DbPath("Import" + std::to_string(i + 1) + ".tb");
        std::string name;
        EXPECT_EQ(tables.ImportTable(name, 1), !*c.refused);
        if (*c.refused) {
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.refused});
            EXPECT_EQ(asked, 0);
            EXPECT_FALSE(win::fileExists(chosen));
        } else {
            EXPECT_TRUE(TakeBoxes().empty());
            // The row is looked for exactly as given: " 8500 " keeps its blanks and "9,7e4" its
            // comma, so the check does not rewrite the cells.
            EXPECT_NE(ReadDb("Import" + std::to_string(i + 1) + ".tb").find("[2]\r\nEN=\"" + brass + "\"\r\n"), std::string::npos);
        }
    }
}

// Columns of one name in an import (from a database or a text) would read as one: the later ones
// are renamed with "_2", "_3"... (a name of any case taken already counts), the import says so,
// and each keeps its own values.
TEST_F(TablesTest, AnImportRenamesColumnsOfOneName) {
    // Names are settled from left to right against those already given out, not against later
    // ones. In case 2, e clashes with E and becomes e_2; the next E finds E_2 taken by e_2 and
    // becomes E_3; the given E_2 then clashes with e_2 and becomes E_2_2. In case 4 the third E
    // takes E_3 although a column of that name follows, which becomes E_3_2. The number in the box
    // is the column's position, with Material as 1.
    const struct {
        const char* symbols;
        const char* visible;
        const char* written;   // the table file's column line
        const char* box;       // "" when nothing was renamed
    } cases[] = {
        /* 1 */ {"Material,E,E,ro", "Material\tE\tE\tro", "Material,E,E_2,ro", "3: E -> E_2"},
        /* 2 */ {"Material,E,e,E,E_2", "Material\tE\te\tE\tE_2", "Material,E,e_2,E_3,E_2_2", "3: e -> e_2, 4: E -> E_3, 5: E_2 -> E_2_2"},
        /* 3 */ {"Material,E,G,ro", "Material\tE\tG\tro", "Material,E,G,ro", ""},
        /* 4 */ {"Material,E,E,E,E_3", "Material\tE\tE\tE\tE_3", "Material,E,E_2,E_3,E_3_2", "3: E -> E_2, 4: E -> E_3, 5: E_3 -> E_3_2"},
    };
    CMatTables& tables = *db.Tables;
    MatTableImport given;
    // The comma operator assigns the data and then returns true, as a confirmed form does. Both
    // import forms hand over the same data, so types 0 and 1 must give the same names and the same
    // box.
    CMatTables::SetImportForm([&](CMatDB&, MatTableImport& data) { return data = given, true; });
    CMatTables::SetTextImportForm([&](CMatDB&, MatTableImport& data) { return data = given, true; });
    CMatTables::SetDefinitionForm([&](CMatDB&, MatTableDefinition& d) { return d.Languages = "EN", true; });
    std::string chosen;
    CMatTables::SetFileDialog([&](const std::string&, std::string& path) { return path = chosen, true; });
    for (int type : {0, 1})
        for (size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(std::to_string(type) + " " + c.symbols);
            // Builds one ND per column by counting commas: three commas give four units. With ND
            // throughout, the check for numbers does not come into play.
            std::string units = "ND";
            for (const char* k = c.symbols; *k; ++k)
                if (*k == ',') units += ",ND";
            given = MatTableImport{c.symbols, units, c.visible, {}};
            given.Rows.ReDim(1, 1);
            // Five cells suit the cases with five columns. Cases 1 and 3 have four, so the check
            // on the written row below compares just the first four cells.
            given.Rows(1) = "Steel\t210000\t999\t7850\t1";
            // A file name of its own for each type and case, such as Dup01.tb, avoids the question
            // about replacing an existing table, which would show up among the boxes.
            const std::string file = "Dup" + std::to_string(type) + std::to_string(i + 1) + ".tb";
            chosen = DbPath(file);
            std::string name;
            ASSERT_TRUE(tables.ImportTable(name, type));
            const std::string written = ReadDb(file);
            // The line ends on both sides make this match the whole column line, so a further or
            // missing column would fail.
            EXPECT_NE(written.find(std::string("\r\n") + c.written + "\r\n"), std::string::npos) << written;
            EXPECT_NE(written.find("EN=\"Steel\t210000\t999\t7850"), std::string::npos) << written;
            const std::vector<std::string> boxes = TakeBoxes();
            if (*c.box) {
                EXPECT_EQ(boxes, std::vector<std::string>{"Columns of the import with the same name were renamed, so that each "
                                                          "column of the table has a name of its own (column: name -> new "
                                                          "name): " + std::string(c.box) + "."});
            } else {
                EXPECT_TRUE(boxes.empty());
            }
        }
}

TEST_F(TablesTest, TableColumnAndRowObjects) {
    WriteDb("L.tb", "Torqvane Material Database Table\nT\n2.0\nISO,DIN\nCS,GR,EN\nMaterial,E,ro\nND,MPa,kg/m^3\n"
                    "\n[0]\nCS=\"a\tb\tc\"\nGR=\"a\tb\tc\"\nEN=\"a\tb\tc\"\n");
    CMatTable table;
    std::string language = "CS";
    ASSERT_TRUE(table.OpenTable(DbPath("L.tb"), true, language));
    EXPECT_TRUE(table.SetCurrLanguage("EN", false));
    // GR is in the file, but the table was opened in CS and shows just CS and EN; a language that
    // is kept but not shown cannot become the current one.
    EXPECT_FALSE(table.SetCurrLanguage("GR", false));
    EXPECT_TRUE(table.SetCurrLanguage("CZ", true));   // the other spelling of the table's CS
    EXPECT_EQ(table.GetCurrLanguage(), "CS");
    std::string languages;
    EXPECT_TRUE(table.GetLanguages(languages, true));
    EXPECT_EQ(languages, "CS,EN,ID");
    EXPECT_TRUE(table.GetLanguages(languages, false));
    EXPECT_EQ(languages, "CS,EN");
    CMatTable empty;
    // The result is false for a table without languages, yet the text is still overwritten: the
    // "CS,EN" from the call before is replaced by "ID".
    EXPECT_FALSE(empty.GetLanguages(languages, true));
    EXPECT_EQ(languages, "ID");
    EXPECT_TRUE(table.IsValidStandard("DIN"));
    EXPECT_FALSE(table.IsValidStandard("din"));

    MatSymbolList columns;
    ASSERT_EQ(table.GetSymbols(columns), 3);
    columns(2)->DataFormat(1);
    // Format 2 is refused with a box naming the column, and the format 1 set just before stays in
    // force.
    columns(2)->DataFormat(2);
    EXPECT_EQ(columns(2)->DataFormat(), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Internal Error: Incorrect Data Format 'E'."});

    CMatDataRow row;
    // The text alternates column names and values, separated by tabs. The results 1 and 2 are
    // codes and not counts: three pairs give 1 here.
    ASSERT_EQ(row.SetData2("Material\tSteel A\tE\t210000\tro\t7850"), 1);
    EXPECT_EQ(row.value("E"), "210000");
    // Column names are matched with their letter case. An unknown one gives an empty value and a
    // box, so a caller cannot tell it from an empty cell by the value alone.
    EXPECT_EQ(row.value("e"), "");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Internal error: Symbol 'e' not exist."});
    row.value("ro", "7800");
    std::string text;
    EXPECT_EQ(row.GetData2(text), 1);
    EXPECT_EQ(text, "Material\tSteel A\tE\t210000\tro\t7800");
    // Three pieces leave E without a value. The call answers 2, and the row still counts its three
    // columns, not the ones this text names.
    EXPECT_EQ(row.SetData2("Material\tSteel A\tE"), 2);
    EXPECT_EQ(row.Count(), 3);
    CMatDataRow none;
    text = "kept";
    // A row without data also answers 1 but leaves the text as it was, so a caller that reuses a
    // variable must clear it first.
    EXPECT_EQ(none.GetData2(text), 1);
    EXPECT_EQ(text, "kept");
    TextArray names, values;
    StringsUtils::GetArrayFromList("Material,E,G", names, ",");
    StringsUtils::GetArrayFromList("Steel", values, ",");
    row.SetData(names, values);   // fewer values than names: the rest are empty
    EXPECT_EQ(row.value("G"), "");
    // Reading G raised no box, which shows that the column exists with an empty value instead of
    // being left out.
    EXPECT_TRUE(TakeBoxes().empty());

    MatRowList rows;
    TextArray texts, back;
    StringsUtils::GetArrayFromList("one,two", texts, ",");
    ASSERT_EQ(MatUtils::MakeRows("", texts, rows), 2);
    // MakeRows put the text under the program's current language, and GetRowTexts below reads it
    // back from there when given the same argument.
    EXPECT_EQ(rows(1)->value(Common::GetLanguage(false)), "one");
    EXPECT_FALSE(rows(1)->Exists("ID"));
    ASSERT_EQ(MatUtils::GetRowTexts("", rows, back), 2);
    EXPECT_EQ(back(2), "two");
}

}  // namespace
