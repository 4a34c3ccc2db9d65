// The outside-database stand-in: SQLite files opened read-only with their ordinary tables,
// dBase files of a folder with every field type, Paradox tables and Excel workbooks, damaged
// files refused without a change, and the drivers that are missing (Btrieve, and kinds the
// import does not offer).

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <tuple>
#include <vector>
#include <string>

#include "dao/dao.h"
#include "outside_writers.h"
#include "win/testing.h"

namespace {

using namespace daotest;

class DaoTest : public win::test::RootTest {
protected:
    void Sql(const std::string& file, const std::string& script) {
        root.write(file + ".keep", "");   // makes the folder
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(root.native(file).c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    int Error(const std::function<void()>& work) {
        try {
            work();
        } catch (const dao::Error& e) {
            return e.Number();
        }
        return 0;
    }
};

// A dBase III file: fields (name, type, length, decimals) and records of raw field texts,
// each record starting with its deletion mark.
std::string Dbf(const std::vector<std::tuple<std::string, char, int, int>>& fields,
                const std::vector<std::string>& records, int countOverride = -1) {
    auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    int recordLength = 1;
    for (const auto& f : fields) recordLength += std::get<2>(f);
    const int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1;
    std::string b;
    b += '\x03';
    b += std::string("\x7e\x0c\x0c", 3);
    b += le(countOverride >= 0 ? static_cast<uint32_t>(countOverride) : static_cast<uint32_t>(records.size()), 4);
    b += le(static_cast<uint32_t>(headerLength), 2) + le(static_cast<uint32_t>(recordLength), 2);
    b += std::string(20, '\0');
    for (const auto& [name, type, length, decimals] : fields) {
        std::string d = name.substr(0, 10);
        d.resize(11, '\0');
        d += type;
        d += std::string(4, '\0');
        d += static_cast<char>(length);
        d += static_cast<char>(decimals);
        d += std::string(14, '\0');
        b += d;
    }
    b += '\x0d';
    for (const std::string& r : records) b += r;
    b += '\x1a';
    return b;
}

TEST_F(DaoTest, SqliteTablesAreReadAndTheFileIsLeftAlone) {
    Sql("src/steels.db",
        "CREATE TABLE steel(Grade TEXT, E REAL, Density INTEGER, Note TEXT);"
        "INSERT INTO steel VALUES('C45', 210000.0, 7850, NULL), ('42CrMo4', 210000, 7850, 'QT');"
        "CREATE TABLE empty(a TEXT);"
        "CREATE VIEW v AS SELECT Grade FROM steel;");
    const std::string before = root.read("src/steels.db");
    auto db = dao::OpenDatabase(root.native("src/steels.db"), false, false, "");
    std::vector<std::string> ordinary;
    for (const dao::TableDef& def : db->TableDefs())
        if (def.Attributes == 0) ordinary.push_back(def.Name);
    EXPECT_EQ(ordinary, (std::vector<std::string>{"steel", "empty"}));   // the view is not ordinary
    dao::Recordset rs = db->OpenRecordset("steel");
    EXPECT_EQ(rs.Fields, (std::vector<std::string>{"Grade", "E", "Density", "Note"}));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Records[0][1], "210000");
    EXPECT_FALSE(rs.Records[0][3].has_value());
    EXPECT_EQ(rs.Records[1][3], "QT");
    EXPECT_EQ(db->OpenRecordset("empty").Fields, std::vector<std::string>{"a"});
    EXPECT_EQ(Error([&] { db->OpenRecordset("nosuch"); }), dao::kNoSuchTable);
    db.reset();
    EXPECT_EQ(root.read("src/steels.db"), before);
    EXPECT_FALSE(std::filesystem::exists(root.native("src/steels.db-journal")));

    // A file that is not a database is refused and not repaired.
    root.write("src/broken.db", "This is not a database file at all, just text.");
    EXPECT_EQ(Error([&] { dao::OpenDatabase(root.native("src/broken.db"), false, false, ""); }),
              dao::kDamagedDatabase);
    EXPECT_EQ(root.read("src/broken.db"), "This is not a database file at all, just text.");
}

TEST_F(DaoTest, DbaseFilesOfAFolder) {
    root.write("dbf/STEELS.DBF",
               Dbf({{"GRADE", 'C', 10, 0}, {"RM", 'N', 8, 1}, {"TESTED", 'D', 8, 0}, {"HARD", 'L', 1, 0}},
                   {" C45       " "   650.0" "20240131" "T",
                    "*S355      " "   510.0" "20240131" "F",     // deleted
                    " St\xfchl     " "        " "        " "?"}));   // Windows-1252, blanks
    auto db = dao::OpenDatabase(root.native("dbf") + "/", false, false, "Dbase III;");
    ASSERT_EQ(db->TableDefs().size(), 1u);
    EXPECT_EQ(db->TableDefs()[0].Name, "STEELS");
    dao::Recordset rs = db->OpenRecordset("steels");
    EXPECT_EQ(rs.Fields, (std::vector<std::string>{"GRADE", "RM", "TESTED", "HARD"}));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Records[0], (std::vector<dao::Value>{"C45", "650", "2024-01-31", "True"}));
    EXPECT_EQ(rs.Records[1][0], "St\xc3\xbchl");
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(rs.Records[1][static_cast<size_t>(i)].has_value()) << i;

    // A header counting more records than the file holds, and a file too short for a header.
    root.write("bad/cut.dbf", Dbf({{"A", 'C', 4, 0}}, {" abcd"}, 5));
    root.write("bad/short.dbf", "\x03\x01");
    auto bad = dao::OpenDatabase(root.native("bad"), false, false, "FoxPro 2.6;");
    EXPECT_EQ(Error([&] { bad->OpenRecordset("cut"); }), dao::kDamagedDatabase);
    EXPECT_EQ(Error([&] { bad->OpenRecordset("short"); }), dao::kDamagedDatabase);
}

TEST_F(DaoTest, ValuesReadWhole) {
    // A table WITHOUT ROWID is read in the order of its primary key; REAL values keep every digit.
    Sql("src/keyed.db",
        "CREATE TABLE grade(Name TEXT PRIMARY KEY, Rm REAL, Factor REAL) WITHOUT ROWID;"
        "INSERT INTO grade VALUES('S355', 510.0, 0.1234567890123456789), ('C45', 650.25, 1e300);"
        "CREATE TABLE pair(A INTEGER, B INTEGER, C TEXT, PRIMARY KEY(B, A)) WITHOUT ROWID;"
        "INSERT INTO pair VALUES(2, 1, 'x'), (1, 2, 'y'), (1, 1, 'z');");
    auto db = dao::OpenDatabase(root.native("src/keyed.db"), false, false, "");
    dao::Recordset rs = db->OpenRecordset("grade");
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Records[0], (std::vector<dao::Value>{"C45", "650.25", "1E+300"}));
    EXPECT_EQ(rs.Records[1][2], "0.12345678901234568");   // 15 digits would lose the last two
    EXPECT_EQ(std::strtod(rs.Records[1][2]->c_str(), nullptr), 0.1234567890123456789);
    dao::Recordset pair = db->OpenRecordset("pair");
    ASSERT_EQ(pair.RecordCount(), 3);
    EXPECT_EQ(pair.Records[0][2], "z");   // (B, A) = (1, 1), (1, 2), (2, 1)
    EXPECT_EQ(pair.Records[1][2], "x");
    EXPECT_EQ(pair.Records[2][2], "y");

    // A dBase number beyond the double range keeps its text.
    root.write("big/BIG.DBF", Dbf({{"E", 'N', 8, 0}}, {"    1e999", "   210000"}));
    auto dbf = dao::OpenDatabase(root.native("big"), false, false, "Dbase IV;");
    dao::Recordset big = dbf->OpenRecordset("BIG");
    ASSERT_EQ(big.RecordCount(), 2);
    EXPECT_EQ(big.Records[0][0], "1e999");
    EXPECT_EQ(big.Records[1][0], "210000");
}

TEST_F(DaoTest, MissingDriversAndFolders) {
    for (const char* connect : {"Btrieve;", "Paradox 5.X;", "Excel 97;"})
        EXPECT_EQ(Error([&] { dao::OpenDatabase(root.native("x"), false, false, connect); }), dao::kNoInstallableIsam)
            << connect;
    EXPECT_EQ(Error([&] { dao::OpenDatabase(root.native("nosuch"), false, false, "Dbase IV;"); }), dao::kCannotOpen);
    EXPECT_EQ(dao::NumberText(7850), "7850");
    EXPECT_EQ(dao::NumberText(0.3), "0.3");
    EXPECT_EQ(dao::NumberText(7.85e-6), "7.85E-06");
}

// Paradox tables written through pxlib and Excel workbooks written by the tests' own BIFF5
// writer (records in a compound document, as Excel 5.0 saves them), read back with the dBase
// import's mapping of values.
TEST_F(DaoTest, ParadoxTablesOfAFolder) {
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

TEST_F(DaoTest, ExcelWorkbooksAndFoldersOfThem) {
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
