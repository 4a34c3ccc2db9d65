// The table file: byte-exact round trips of the shipped tables, the languages a table shows and
// keeps, the header's edge cases, malformed files (reported by name and line, nothing taken
// half), the rows read on demand, and saves that replace the old file only whole.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>

#include "materials/mat_table.h"
#include "materials/mat_tables.h"
#include "matdb_fixture.h"
#include "win/paths.h"
#include "win/files.h"
#include "win/folderlock.h"

namespace {

// A table in Czech, German and English with the columns Material, ro and E.
const std::string kHeader =
    "Torqvane Material Database Table\nTester\n2.0\nISO,DIN\nCS,GR,EN\nMaterial,ro,E\nND,kg/m^3,MPa\n";
const std::string kTexts =
    "\n[Description]\nCS=\"Oceli\"\nGR=\"St\xC3\xA4hle\"\nEN=\"Steels\"\n"
    "\n[ToolTip]\nCS=\"Tip CS\"\nGR=\"Tip GR\"\nEN=\"Tip EN\"\n"
    "\n[0]\nCS=\"Materi\xC3\xA1l\tHustota\tE\"\nGR=\"Werkstoff\tDichte\tE\"\nEN=\"Material\tDensity\tE\"\n";
const std::string kRow1 =
    "\n[1]\nCS=\"Ocel A\t7850\t210000\"\nGR=\"Stahl A\t7850\t210000\"\nEN=\"Steel A\t7850\t210000\"\n"
    "ID=0A1B2C3D00040005060708090A0B0C0D\n";
const std::string kRow2 =
    "\n[2]\nCS=\"Ocel B\t7.85e3\t2.1e5\"\nGR=\"Stahl B\t7.85e3\t2.1e5\"\nEN=\"Steel B\t7.85e3\t2.1e5\"\n"
    "ID=FFFFFFFF00040005060708090A0B0C0D\n";

class TableFileTest : public MatDbTest {
protected:
    // Opens bin/Mat/<name> in the language; the result of OpenTable.
    bool Open(CMatTable& table, const std::string& name, std::string language, bool readAll = true) {
        return table.OpenTable(DbPath(name), readAll, language);
    }
    std::vector<std::string> Rows(CMatTable& table, const std::string& language) {
        MatSymbolList columns;
        MatRowList rows;
        int32_t count = 0;
        table.GetData(columns, rows, count);
        std::vector<std::string> texts;
        for (long i = 1; i <= count; ++i) texts.push_back(rows(i)->value(language));
        return texts;
    }
};

TEST_F(TableFileTest, ShippedTablesRoundTripByteForByte) {
    InstallShippedDatabase();
    struct Case {
        const char* file;
        const char* language;
    } cases[] = {
        /* 1 */ {"MatTypes.SI.tb", "CS"},
        /* 2 */ {"MatTypes.SI.tb", "EN"},
        /* 3 */ {"MatTypes.tb", "DE"},   // shows English only; Czech is kept all the same
        /* 4 */ {"MatTypes.tb", "CZ"},   // the other spelling of Czech
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.language);
        const std::string before = ReadDb(c.file);
        ASSERT_FALSE(before.empty());
        CMatTable table;
        ASSERT_TRUE(Open(table, c.file, c.language));
        EXPECT_EQ(table.GetDataRowCount(), 20);
        ASSERT_TRUE(table.Save(""));
        EXPECT_EQ(ReadDb(c.file), before);
    }
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(TableFileTest, ShowsTheCurrentLanguageAndEnglishAndKeepsTheOthers) {
    WriteDb("T.tb", kHeader + kTexts + kRow1);
    struct Case {
        const char* language;
        const char* languages;   // what the table shows
        const char* description;
        const char* current;
    } cases[] = {
        /* 1 */ {"CS", "CS,EN", "Oceli", "CS"},
        /* 2 */ {"EN", "EN", "Steels", "EN"},
        /* 3 */ {"GR", "GR,EN", "St\xC3\xA4hle", "GR"},
        /* 4 */ {"DE", "GR,EN", "St\xC3\xA4hle", "GR"},   // the file's spelling of German
        /* 5 */ {"FR", "EN", "Steels", "EN"},             // the file has no French: English stands in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        CMatTable table;
        ASSERT_TRUE(Open(table, "T.tb", c.language));
        std::string languages;
        table.GetLanguages(languages, false);
        EXPECT_EQ(languages, c.languages);
        EXPECT_EQ(table.GetDescription(), c.description);
        EXPECT_EQ(table.GetCurrLanguage(), c.current);
    }
    // A table shown in Czech changes a row and is saved: the German texts stay in the file.
    CMatTable table;
    ASSERT_TRUE(Open(table, "T.tb", "CS"));
    MatSymbolList columns;
    MatRowList rows;
    int32_t count = 0;
    table.GetData(columns, rows, count);
    rows(1)->value("CS", "Ocel C\t7850\t210000");
    ASSERT_TRUE(table.Save(""));
    const std::string saved = ReadDb("T.tb");
    EXPECT_NE(saved.find("CS,GR,EN\r\n"), std::string::npos);
    EXPECT_NE(saved.find("GR=\"Stahl A\t7850\t210000\""), std::string::npos);
    EXPECT_NE(saved.find("CS=\"Ocel C\t7850\t210000\""), std::string::npos);
    EXPECT_NE(saved.find("GR=\"Werkstoff\tDichte\tE\""), std::string::npos);
    // Set to Czech only, the shown English goes while the unseen German stays.
    ASSERT_TRUE(table.SetLanguages("CS"));
    ASSERT_TRUE(table.Save(""));
    EXPECT_NE(ReadDb("T.tb").find("\r\nCS,GR\r\n"), std::string::npos);
}

TEST_F(TableFileTest, HeaderEdgeCases) {
    struct Case {
        const char* name;
        std::string text;
        bool opens;
        const char* boxHas;     // a text the warning holds ("" for no warning)
    } cases[] = {
        /* 1 */ {"three units, two names",
                 "Torqvane Material Database Table\nA\n2.0\n\nEN\nMaterial,ro\nND,kg/m^3,MPa\n\n[0]\nEN=\"a\tb\tc\"\n", false,
                 "Line 6: the table names fewer column symbols than it has units."},
        /* 2 */ {"short English captions",
                 "Torqvane Material Database Table\nA\n2.0\n\nCS,EN\nMaterial,ro,E\nND,kg/m^3,MPa\n\n[0]\nCS=\"a\tb\tc\"\nEN=\"a\tb\"\n",
                 false, "Line 11: the column captions are fewer than the columns. Language: EN"},
        /* 3 */ {"six header lines", "Torqvane Material Database Table\nA\n2.0\n\nEN\nMaterial\n", false,
                 "Line 7: the file ends before its seven header lines."},
        /* 4 */ {"format 2", "Torqvane Material Database Table\nA\n2.0\n\nEN\nMaterial,ro\nND,kg/m^3|2\n\n[0]\nEN=\"a\tb\"\n", true,
                 "Internal Error: Incorrect Data Format 'ro'."},
        /* 5 */ {"empty captions of a language",
                 "Torqvane Material Database Table\nA\n2.0\n\nEN\nMaterial,ro\nND,kg/m^3|1\n\n[0]\nEN=\"\"\n", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDb("H.tb", c.text);
        CMatTable table;
        EXPECT_EQ(Open(table, "H.tb", "EN", false), c.opens);
        std::vector<std::string> boxes = TakeBoxes();
        if (*c.boxHas) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(c.boxHas), std::string::npos) << boxes[0];
            if (!c.opens) {
                EXPECT_NE(boxes[0].find(ShownDbPath("H.tb")), std::string::npos) << boxes[0];
            }
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        MatSymbolList columns;
        table.GetSymbols(columns);
        if (!c.opens) {
            EXPECT_EQ(columns.Count(), 0);   // nothing taken from a file that fails
        }
    }
    // Unit entries: a format after "|", none, and the refused format 2 (case 4) read as 0.
    WriteDb("U.tb", "Torqvane Material Database Table\nA\n2.0\n\nEN\nMaterial,ro,E\nND,kg/m^3|1,MPa|2\n\n[0]\nEN=\"a\tb\tc\"\n");
    CMatTable table;
    ASSERT_TRUE(Open(table, "U.tb", "EN", false));
    MatSymbolList columns;
    ASSERT_EQ(table.GetSymbols(columns), 3);
    EXPECT_EQ(columns(1)->Unit(), "ND");
    EXPECT_EQ(columns(2)->Unit(), "kg/m^3");
    EXPECT_EQ(columns(2)->DataFormat(), 1);
    EXPECT_EQ(columns(3)->Unit(), "MPa");
    EXPECT_EQ(columns(3)->DataFormat(), 0);
    EXPECT_EQ(columns(2)->VisibleName("EN"), "b");
}

TEST_F(TableFileTest, MalformedFilesAreReportedByLineAndTakeNothing) {
    const std::string good = kHeader + kTexts + kRow1;
    struct Case {
        const char* name;
        std::string text;
        const char* where;   // what the warning says
    } cases[] = {
        /* 1 */ {"a row with four values", kHeader + kTexts + "\n[1]\nCS=\"a\tb\tc\td\"\nGR=\"a\"\nEN=\"a\"\nID=\n",
                 "Line 25: a row holds more values than the table has columns. Language: CS"},
        /* 2 */ {"cut inside a value", good + "\n[2]\nCS=\"Ocel B\t78", "Line 31: a quoted text has no closing quote."},
        /* 3 */ {"cut after a row's first language", good + "\n[2]\nCS=\"Ocel B\t7850\t210000\"\n",
                 "Line 30: a section lacks a key the table needs. Language: GR"},
        /* 4 */ {"cut after a section line", good + "\n[2]\n", "Line 30: a section lacks a key the table needs."},
        /* 5 */ {"rows 1, 2 and 4", good + kRow2 + "\n[4]\nCS=\"x\"\nGR=\"x\"\nEN=\"x\"\nID=\n",
                 "Line 36: a row number follows a gap or repeats."},
        /* 6 */ {"row 1 twice", good + kRow1, "Line 30: a row number follows a gap or repeats."},
        /* 7 */ {"a short identifier", kHeader + kTexts + "\n[1]\nCS=\"a\"\nGR=\"a\"\nEN=\"a\"\nID=0A1B2C\n",
                 "Line 28: the material identifier is not 32 hexadecimal digits."},
        /* 8 */ {"a stray line", good + "steel\n", "Line 29: the line is neither a section, a key nor a comment."},
        /* 9 */ {"no captions", kHeader + "\n[1]\nCS=\"a\"\nGR=\"a\"\nEN=\"a\"\nID=\n",
                 "Line 13: section 0 with the column captions is missing."},
        /* 10 */ {"a row beyond the most a table holds", good + "\n[100000]\nCS=\"x\"\nGR=\"x\"\nEN=\"x\"\nID=\n",
                  "Line 30: more rows than a material table holds (32000)."},
        /* 11 */ {"a row numbered beyond a long", good + "\n[2147483647]\nCS=\"x\"\nGR=\"x\"\nEN=\"x\"\nID=\n",
                  "Line 30: more rows than a material table holds (32000)."},
        /* 12 */ {"a row numbered far beyond", good + "\n[99999999999999999999]\nCS=\"x\"\nGR=\"x\"\nEN=\"x\"\nID=\n",
                  "Line 30: more rows than a material table holds (32000)."},
        /* 13 */ {"a row numbered -1", good + "\n[-1]\nCS=\"x\"\nGR=\"x\"\nEN=\"x\"\nID=\n",
                  "Line 30: the section [-1] is no row: rows are the sections [1] to [32000]."},
        /* 14 */ {"a row numbered +2", good + "\n[+2]\nCS=\"x\"\nGR=\"x\"\nEN=\"x\"\nID=\n",
                  "Line 30: the section [+2] is no row: rows are the sections [1] to [32000]."},
        /* 15 */ {"a row numbered 0000000002", good + "\n[0000000002]\nCS=\"x\"\nGR=\"x\"\nEN=\"x\"\nID=\n",
                  "Line 30: the section [0000000002] is no row: rows are the sections [1] to [32000]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDb("Bad.tb", c.text);
        CMatTable fresh;
        EXPECT_FALSE(Open(fresh, "Bad.tb", "CS"));
        std::vector<std::string> boxes = TakeBoxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().find(c.where), std::string::npos) << boxes.back();
        EXPECT_NE(boxes.back().find(ShownDbPath("Bad.tb")), std::string::npos) << boxes.back();
        EXPECT_EQ(fresh.GetDataRowCount(), 0);

        // A table read whole keeps its rows when the file turns bad under it.
        WriteDb("Bad.tb", good + kRow2);
        CMatTable table;
        ASSERT_TRUE(Open(table, "Bad.tb", "CS"));
        ASSERT_EQ(table.GetDataRowCount(), 2);
        WriteDb("Bad.tb", c.text + "\n; changed\n");
        EXPECT_EQ(table.GetDataRowCount(), 2);
        EXPECT_EQ(Rows(table, "CS")[1], "Ocel B\t7.85e3\t2.1e5");
        EXPECT_FALSE(TakeBoxes().empty());
        // A save refuses to write over a file whose rows it never read.
        CMatTable unread;
        std::string language = "CS";
        WriteDb("Bad.tb", c.text);
        unread.OpenTable(DbPath("Bad.tb"), false, language);
        TakeBoxes();
        EXPECT_FALSE(unread.Save(""));
        EXPECT_EQ(ReadDb("Bad.tb"), root.read("bin/Mat/Bad.tb"));
    }
}

TEST_F(TableFileTest, RowsArePaddedAndReadAgainOnlyWhenTheFileChanged) {
    WriteDb("R.tb", kHeader + kTexts + "\n[1]\nCS=\"Ocel A\"\nGR=\"\"\nEN=\"Steel A\t7850\"\nID=\n");
    CMatTable table;
    ASSERT_TRUE(Open(table, "R.tb", "CS"));
    ASSERT_EQ(table.GetDataRowCount(), 1);
    EXPECT_EQ(Rows(table, "CS")[0], "Ocel A\t\t");
    EXPECT_EQ(Rows(table, "GR")[0], "\t\t");
    EXPECT_EQ(Rows(table, "EN")[0], "Steel A\t7850\t");
    // Another program saves the file: the next count reads it.
    WriteDb("R.tb", kHeader + kTexts + kRow1 + kRow2);
    EXPECT_EQ(table.GetDataRowCount(), 2);
    // A save does not make the table read its own file again; rows in memory stay the same objects.
    MatSymbolList columns;
    MatRowList rows;
    int32_t count = 0;
    table.GetData(columns, rows, count);
    ASSERT_TRUE(table.Save(""));
    EXPECT_EQ(table.GetDataRowCount(), 2);
    MatRowList after;
    table.GetData(columns, after, count);
    EXPECT_EQ(after(1).get(), rows(1).get());
}

TEST_F(TableFileTest, SavesAreWholeOrNotAtAll) {
    const std::string original = kHeader + kTexts + kRow1 + kRow2;
    WriteDb("S.tb", original);
    const std::string before = ReadDb("S.tb");

    // Rows never read come from the old file before the save: none is lost.
    {
        CMatTable table;
        std::string language = "EN";
        ASSERT_TRUE(table.OpenTable(DbPath("S.tb"), false, language));
        ASSERT_TRUE(table.Save(""));
        EXPECT_EQ(table.GetDataRowCount(), 2);
        EXPECT_NE(ReadDb("S.tb").find("Stahl B"), std::string::npos);
    }
    WriteDb("S.tb", original);

    struct Case {
        const char* name;
        std::string cell;      // the new English text of row 1
        bool readOnly;
        std::string target;    // "" for the table's own file
        const char* boxHas;
    } cases[] = {
        /* 1 */ {"a line end in a name", "Steel\r\n[9]\t7850\t210000", false, "", "cannot store there"},
        /* 2 */ {"a NUL in a name", std::string("Steel\0A\t7850\t210000", 19), false, "", "cannot store there"},
        /* 3 */ {"a read-only file", "Steel C\t7850\t210000", true, "", "Permission denied."},
        /* 4 */ {"a folder that does not exist", "Steel C\t7850\t210000", false, "missing\\S.tb",
                 "No such file or directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatTable table;
        ASSERT_TRUE(Open(table, "S.tb", "EN"));
        MatSymbolList columns;
        MatRowList rows;
        int32_t count = 0;
        table.GetData(columns, rows, count);
        rows(1)->value("EN", c.cell);
        std::optional<win::FileInfo> info = win::fileInfo(DbPath("S.tb"));
        if (c.readOnly) SetFileAttributesA(DbPath("S.tb").c_str(), FILE_ATTRIBUTE_READONLY);
        const std::string target = c.target.empty() ? "" : DbPath(c.target);
        EXPECT_FALSE(table.Save(target));
        if (c.readOnly) SetFileAttributesA(DbPath("S.tb").c_str(), FILE_ATTRIBUTE_NORMAL);
        std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        const std::string path = win::nativePath(target.empty() ? DbPath("S.tb") : target);
        const std::string cannot = "The material table " + path + " cannot be saved.";
        EXPECT_EQ(boxes[0].substr(0, cannot.size()), cannot);
        if (*c.boxHas) {
            EXPECT_NE(boxes[0].find(c.boxHas), std::string::npos) << boxes[0];
        } else {
            EXPECT_EQ(boxes[0], cannot);   // a path or access error stands alone
        }
        EXPECT_EQ(ReadDb("S.tb"), before);
        EXPECT_FALSE(win::fileExists(DbPath("missing")));
    }
    // A "#" is kept as it stands, read back whole in every language.
    {
        CMatTable table;
        ASSERT_TRUE(Open(table, "S.tb", "EN"));
        MatSymbolList columns;
        MatRowList rows;
        int32_t count = 0;
        table.GetData(columns, rows, count);
        rows(1)->value("EN", "Steel #2\t7850\t210000");
        ASSERT_TRUE(table.Save(""));
        EXPECT_NE(ReadDb("S.tb").find("EN=\"Steel #2\t7850\t210000\""), std::string::npos);
        CMatTable again;
        ASSERT_TRUE(Open(again, "S.tb", "EN"));
        EXPECT_EQ(Rows(again, "EN")[0], "Steel #2\t7850\t210000");
        WriteDb("S.tb", original);
    }
    // A comma in a column's name would shift every later column: refused as well.
    CMatTable table;
    ASSERT_TRUE(Open(table, "S.tb", "EN"));
    MatSymbolList columns;
    table.GetSymbols(columns);
    columns(2)->Name("ro,x");
    EXPECT_FALSE(table.Save(""));
    EXPECT_NE(TakeBoxes().at(0).find("\"ro,x\" holds a character"), std::string::npos);
    EXPECT_EQ(ReadDb("S.tb"), before);
}

// Two editors on one table: the second save finds the file changed since its rows were read and
// is refused naming the table, the first editor's row kept; read again, the table saves.
TEST_F(TableFileTest, ASaveOverAnotherProgramsSaveIsRefused) {
    WriteDb("T.tb", kHeader + kTexts + kRow1 + kRow2);
    CMatTable first, second;
    ASSERT_TRUE(Open(first, "T.tb", "EN"));
    ASSERT_TRUE(Open(second, "T.tb", "EN"));
    auto edit = [&](CMatTable& table, long row, const std::string& text) {
        MatSymbolList columns;
        MatRowList rows;
        int32_t count = 0;
        table.GetData(columns, rows, count);
        rows(row)->value("EN", text);
    };
    edit(first, 1, "Steel A1\t7850\t210000");
    edit(second, 2, "Steel B2\t7850\t210000");
    ASSERT_TRUE(second.Save(""));
    const std::string saved = ReadDb("T.tb");
    EXPECT_FALSE(first.Save(""));
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The material table " + win::nativePath(DbPath("T.tb")) +
                            " cannot be saved. Another program (another editor) saved the table file since this one "
                            "read it: nothing is saved, so that no change is lost. Open the table again and repeat the "
                            "change.");
    EXPECT_EQ(ReadDb("T.tb"), saved);
    // The second editor saves again (its own file as it wrote it), and so does a table read anew.
    edit(second, 2, "Steel B3\t7850\t210000");
    EXPECT_TRUE(second.Save(""));
    CMatTable again;
    ASSERT_TRUE(Open(again, "T.tb", "EN"));
    edit(again, 1, "Steel A1\t7850\t210000");
    EXPECT_TRUE(again.Save(""));
    EXPECT_EQ(Rows(again, "EN"), (std::vector<std::string>{"Steel A1\t7850\t210000", "Steel B3\t7850\t210000"}));
    EXPECT_TRUE(TakeBoxes().empty());
}

// Another keeper deletes the table while this one edits it: the save is refused saying so, and
// the table is not made anew behind the other keeper's back.
TEST_F(TableFileTest, ASaveOfATableAnotherKeeperDeletedIsRefused) {
    WriteDb("T.tb", kHeader + kTexts + kRow1 + kRow2);
    CMatTable table;
    ASSERT_TRUE(Open(table, "T.tb", "EN"));
    MatSymbolList columns;
    MatRowList rows;
    int32_t count = 0;
    table.GetData(columns, rows, count);
    rows(1)->value("EN", "Steel A1\t7850\t210000");
    ASSERT_TRUE(win::removeFile(DbPath("T.tb")));
    EXPECT_FALSE(table.Save(""));
    EXPECT_FALSE(win::fileExists(DbPath("T.tb")));
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The material table " + win::nativePath(DbPath("T.tb")) +
                            " cannot be saved. Another program (another editor) deleted the table file since this one "
                            "read it: the table is not made anew. To keep it, make or import it again and repeat the "
                            "change.");
}

// The check for another editor's save and the write are one step under the folder's lock: a
// save waits while another editor holds it, then finds that editor's file and is refused.
TEST_F(TableFileTest, ASaveWaitsForAnotherEditorHoldingTheFolder) {
    WriteDb("T.tb", kHeader + kTexts + kRow1 + kRow2);
    CMatTable table;
    ASSERT_TRUE(Open(table, "T.tb", "EN"));
    const std::string other = kHeader + kTexts + kRow1;
    std::optional<win::FolderLock> editor(std::in_place, win::nativePath(win::folderOf(DbPath("T.tb"))));
    ASSERT_TRUE(editor->held());
    std::future<bool> saved = std::async(std::launch::async, [&] { return table.Save(""); });
    EXPECT_EQ(saved.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    ASSERT_TRUE(win::writeFileAtomic(DbPath("T.tb"), other));  // the other editor's save
    editor.reset();
    EXPECT_FALSE(saved.get());
    EXPECT_EQ(ReadDb("T.tb"), other);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Another program (another editor) saved the table file"), std::string::npos) << boxes[0];
}

// Files of other programs: a byte-order mark and an 8-bit (Windows-1252) file read as UTF-8, so
// the collection lists them and their texts are whole characters.
TEST_F(TableFileTest, AByteOrderMarkAndEightBitFilesAreRead) {
    const std::string latin = "Torqvane Material Database Table\nM\xFCller\n2.0\nISO\nEN\nMaterial,E\nND,MPa\n"
                              "\n[0]\nEN=\"Werkstoff\tE\"\n\n[1]\nEN=\"Gu\xDF\xE9\t210000\"\nID=\n";
    WriteDb("Bom.tb", "\xEF\xBB\xBF" + kHeader + kTexts + kRow1);
    WriteDb("Latin.tb", latin);
    CMatTables tables;
    tables.Refresh(DbPath());
    ASSERT_NE(tables.Table("Bom"), nullptr);
    ASSERT_NE(tables.Table("Latin"), nullptr);
    CMatTable bom, eight;
    ASSERT_TRUE(Open(bom, "Bom.tb", "EN"));
    EXPECT_EQ(Rows(bom, "EN"), std::vector<std::string>{"Steel A\t7850\t210000"});
    ASSERT_TRUE(Open(eight, "Latin.tb", "EN"));
    EXPECT_EQ(eight.GetAuthor(), "M\xC3\xBCller");
    EXPECT_EQ(Rows(eight, "EN"), std::vector<std::string>{"Gu\xC3\x9F\xC3\xA9\t210000"});
    EXPECT_TRUE(TakeBoxes().empty());
    // A save writes UTF-8 without the mark.
    ASSERT_TRUE(bom.Save(""));
    EXPECT_EQ(ReadDb("Bom.tb").rfind("Torqvane Material Database Table\r\n", 0), 0u);
}

// The writer refuses what the reader would not read back: more rows than a table holds.
TEST_F(TableFileTest, MoreRowsThanATableHoldsAreRefusedBeforeAWrite) {
    WriteDb("S.tb", kHeader + kTexts + kRow1);
    CMatTable table;
    ASSERT_TRUE(Open(table, "S.tb", "EN"));
    const std::string before = ReadDb("S.tb");
    for (const long n : {CMatTable::kMaxRows, CMatTable::kMaxRows + 1}) {
        SCOPED_TRACE(n);
        MatSymbolList columns;
        MatRowList rows;
        int32_t count = 0;
        table.GetData(columns, rows, count);
        TextArray texts;
        texts.ReDim(1, n);
        for (long i = 1; i <= n; ++i) texts(i) = "M" + std::to_string(i) + "\t1\t2";
        MatUtils::MakeRows("EN", texts, rows);
        table.SetData(columns, rows);
        const bool fits = n <= CMatTable::kMaxRows;
        EXPECT_EQ(table.Save(""), fits);
        std::vector<std::string> boxes = TakeBoxes();
        if (fits) {
            EXPECT_TRUE(boxes.empty());
            CMatTable again;
            ASSERT_TRUE(Open(again, "S.tb", "EN"));
            EXPECT_EQ(again.GetDataRowCount(), n);
            EXPECT_TRUE(TakeBoxes().empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("The table has 32001 rows; a material table holds at most 32000. Nothing was written."),
                      std::string::npos) << boxes[0];
            EXPECT_NE(boxes[0].find(ShownDbPath("S.tb")), std::string::npos) << boxes[0];
            EXPECT_EQ(Rows(table, "EN").size(), 32001u);   // the table keeps what it holds
        }
    }
    EXPECT_NE(ReadDb("S.tb"), before);   // the table of 32000 rows
}

}  // namespace

TEST_F(TableFileTest, DamagedHeadersReadSafelyAndAreNeverSavedUnreadable) {
    // A data format no 32-bit number holds reads as no format.
    WriteDb("F.tb", "Torqvane Material Database Table\nTester\n2.0\nISO\nEN\nMaterial,ro\nND,MPa|7850280000\n"
                    "\n[0]\nEN=\"Material\tDensity\"\n");
    {
        CMatTable table;
        ASSERT_TRUE(Open(table, "F.tb", "EN"));
        MatSymbolList columns;
        table.GetSymbols(columns);
        EXPECT_EQ(columns(2)->Unit(), "MPa");
        EXPECT_EQ(columns(2)->DataFormat(), 0);
    }
    // A language code that would be written as a section, a comment or a second key: the save is
    // refused with the code named, and the old file stays as it was.
    for (const char* code : {"[1]", ";x", "A=B"}) {
        SCOPED_TRACE(code);
        WriteDb("L.tb", std::string("Torqvane Material Database Table\nTester\n2.0\nISO\nEN,") + code +
                            "\nMaterial\nND\n\n[0]\nEN=\"Material\"\n");
        const std::string before = ReadDb("L.tb");
        CMatTable table;
        ASSERT_TRUE(Open(table, "L.tb", "EN"));
        EXPECT_FALSE(table.Save(""));
        std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(code), std::string::npos) << boxes[0];
        EXPECT_EQ(ReadDb("L.tb"), before);
        CMatTable again;
        EXPECT_TRUE(Open(again, "L.tb", "EN"));
    }
}
