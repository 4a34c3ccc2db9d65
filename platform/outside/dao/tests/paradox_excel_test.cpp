// Paradox tables written through pxlib and Excel workbooks written by the tests' own BIFF5
// writer (records in a compound document, as Excel 5.0 saves them) are opened
// through their connect texts and read back with the dBase import's mapping of values.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dao/dao.h"
#include "outside_writers.h"
#include "win/testing.h"

namespace {

using namespace daotest;

class ParadoxExcelTest : public win::test::RootTest {
protected:
    int Error(const std::function<void()>& work) {
        try {
            work();
        } catch (const dao::Error& e) {
            return e.Number();
        }
        return 0;
    }
};

TEST_F(ParadoxExcelTest, ParadoxTablesOfAFolder) {
    root.write("px/.keep", "");
    const std::vector<std::pair<std::string, std::pair<char, int>>> fields = {
        {"Grade", {pxfAlpha, 12}}, {"E", {pxfNumber, 8}}, {"Tested", {pxfDate, 4}}, {"Pieces", {pxfShort, 2}},
        {"Hard", {pxfLogical, 1}}};
    ASSERT_TRUE(WriteParadox(root.native("px/STEEL.DB"), fields,
                             {{Alpha("S235JR"), Real(210000), Date(2024, 3, 5), Short(-7), Logical(true)},
                              {Alpha("C45"), Real(0.3), nullptr, nullptr, Logical(false)},
                              {nullptr, Real(7.85e-6), Date(1999, 12, 31), Short(0), nullptr}}));
    ASSERT_TRUE(WriteParadox(root.native("px/empty.db"), fields, {}));
    root.write("px/notes.txt", "not a table");
    for (const char* connect : {"Paradox 3.X;", "Paradox 4.X;"}) {
        SCOPED_TRACE(connect);
        auto db = dao::OpenDatabase(root.native("px"), false, false, connect);
        const std::vector<dao::TableDef> defs = db->TableDefs();
        ASSERT_EQ(defs.size(), 2u);
        EXPECT_EQ(defs[0].Name, "STEEL");
        EXPECT_EQ(defs[1].Name, "empty");
        const dao::Recordset rs = db->OpenRecordset("steel");   // found without regard to case
        EXPECT_EQ(rs.Fields, (std::vector<std::string>{"Grade", "E", "Tested", "Pieces", "Hard"}));
        ASSERT_EQ(rs.RecordCount(), 3);
        using V = std::vector<dao::Value>;
        EXPECT_EQ(rs.Records[0], (V{"S235JR", "210000", "2024-03-05", "-7", "True"}));
        EXPECT_EQ(rs.Records[1], (V{"C45", "0.3", std::nullopt, std::nullopt, "False"}));
        EXPECT_EQ(rs.Records[2], (V{std::nullopt, "7.85E-06", "1999-12-31", "0", std::nullopt}));
        EXPECT_EQ(db->OpenRecordset("EMPTY").RecordCount(), 0);
        EXPECT_EQ(Error([&] { db->OpenRecordset("notes"); }), dao::kNoSuchTable);
    }
    // A file with a table's name that is no Paradox table is damaged, and stays as it was.
    root.write("px/broken.db", "not a Paradox table at all, just text of some length.............");
    auto db = dao::OpenDatabase(root.native("px"), false, false, "Paradox 4.X;");
    EXPECT_EQ(Error([&] { db->OpenRecordset("broken"); }), dao::kDamagedDatabase);
    EXPECT_EQ(root.read("px/broken.db"), "not a Paradox table at all, just text of some length.............");
}

TEST_F(ParadoxExcelTest, ExcelWorkbooksAndFoldersOfThem) {
    const std::string book = CompoundFile(Biff5({
        {"Steels", {Text(0, 0, "Grade"), Text(0, 1, "E"), Text(0, 2, "Density"), Text(1, 0, "S235JR"),
                    Number(1, 1, 210000), Number(1, 2, 7850), Text(2, 0, "C45"), Number(2, 2, 0.3),
                    Number(3, 1, 7.85e-6)}},
        {"Notes", {Text(0, 1, "Remark"), Text(1, 0, "a"), Text(1, 1, "b")}},
    }));
    root.write("xl/materials.xls", book);
    root.write("xl/single.xls", CompoundFile(Biff5({{"Only", {Text(0, 0, "Name"), Text(1, 0, "Brass")}}})));
    root.write("xl/broken.xls", std::string(5000, 'x'));
    using V = std::vector<dao::Value>;

    // Excel 5.0: the workbook's sheets are the tables; the first row names the fields (an empty
    // name becomes F and the column's number), empty cells are Null.
    auto db = dao::OpenDatabase(root.native("xl/materials.xls"), false, false, "Excel 5.0");
    const std::vector<dao::TableDef> defs = db->TableDefs();
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[0].Name, "Steels");
    EXPECT_EQ(defs[0].Attributes, 0);
    EXPECT_EQ(defs[1].Name, "Notes");
    const dao::Recordset steels = db->OpenRecordset("Steels");
    EXPECT_EQ(steels.Fields, (std::vector<std::string>{"Grade", "E", "Density"}));
    ASSERT_EQ(steels.RecordCount(), 3);
    EXPECT_EQ(steels.Records[0], (V{"S235JR", "210000", "7850"}));
    EXPECT_EQ(steels.Records[1], (V{"C45", std::nullopt, "0.3"}));
    EXPECT_EQ(steels.Records[2], (V{std::nullopt, "7.85E-06", std::nullopt}));
    const dao::Recordset notes = db->OpenRecordset("Notes");
    EXPECT_EQ(notes.Fields, (std::vector<std::string>{"F1", "Remark"}));
    EXPECT_EQ(Error([&] { db->OpenRecordset("Missing"); }), dao::kNoSuchTable);

    // Excel 3.0 and 4.0: the folder's workbooks are the tables, each its first sheet.
    for (const char* connect : {"Excel 3.0;", "Excel 4.0;"}) {
        SCOPED_TRACE(connect);
        auto folder = dao::OpenDatabase(root.native("xl"), false, false, connect);
        ASSERT_EQ(folder->TableDefs().size(), 3u);
        EXPECT_EQ(folder->OpenRecordset("MATERIALS").Records[0], (V{"S235JR", "210000", "7850"}));
        EXPECT_EQ(folder->OpenRecordset("single").Records, (std::vector<V>{{"Brass"}}));
        EXPECT_EQ(Error([&] { folder->OpenRecordset("broken"); }), dao::kDamagedDatabase);
    }

    // A file that is no workbook, a missing file.
    EXPECT_EQ(Error([&] { dao::OpenDatabase(root.native("xl/broken.xls"), false, false, "Excel 5.0"); }),
              dao::kDamagedDatabase);
    EXPECT_EQ(Error([&] { dao::OpenDatabase(root.native("xl/none.xls"), false, false, "Excel 5.0"); }),
              dao::kCannotOpen);
}

}  // namespace
