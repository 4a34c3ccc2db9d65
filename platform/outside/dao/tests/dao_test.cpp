// The outside-database stand-in: SQLite files opened read-only with their ordinary tables,
// dBase files of a folder with every field type, Paradox tables, Excel workbooks and Excel 3.0
// and 4.0 files, damaged files refused without a change, and the drivers that are missing
// (Btrieve, and kinds the import does not offer).

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <vector>
#include <string>

#include "dao/dao.h"
#include "outside_writers.h"
#include "testsupport/sanitizer.h"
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

// The memory in MiB (at most 250) that `work` makes resident, measured in a child process with
// little address space (256 MiB more than it has; not under the sanitizer, which reserves its
// shadow memory up front), so that work laying out gigabytes fails at once; -1 when the work
// fails or throws.
int GrowthMiB(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
#if !TESTSUPPORT_ADDRESS_SANITIZED
        std::ifstream statm("/proc/self/statm");
        unsigned long pages = 0;
        statm >> pages;
        const rlim_t most =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
        const rlimit limit{most, most};
        if (!statm || setrlimit(RLIMIT_AS, &limit) != 0) _exit(255);
#endif
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        bool done = false;
        try {
            done = work();
        } catch (...) {   // a failure of the child's: its test carries on in the parent only
        }
        getrusage(RUSAGE_SELF, &after);
        _exit(done ? static_cast<int>(std::min<long>(250, (after.ru_maxrss - before.ru_maxrss) / 1024)) : 255);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
}

uint32_t LittleEndianAt(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// A dBase III file: fields (name, type, length, decimals) and records of raw field texts,
// each record starting with its deletion mark; driver: the language driver (byte 29).
std::string Dbf(const std::vector<std::tuple<std::string, char, int, int>>& fields,
                const std::vector<std::string>& records, int countOverride = -1, unsigned char driver = 0) {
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
    b[29] = static_cast<char>(driver);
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

// A file the import reads whole past the budget of an import (a dBase table, an Excel file) is
// refused by its size before it is read, naming the file and the sizes.
TEST_F(DaoTest, AFilePastTheBudgetOfAnImportIsRefusedBeforeItIsRead) {
    const uint64_t size = (uint64_t{64} << 20) + 1;
    root.write("big/STEELS.DBF", Dbf({{"GRADE", 'C', 10, 0}}, {" C45       "}));
    std::filesystem::resize_file(root.native("big/STEELS.DBF"), size);
    root.write("xl/big.xls", "");
    std::filesystem::resize_file(root.native("xl/big.xls"), size);
    const struct {
        std::function<void()> open;
        std::string file;
    } cases[] = {
        {[&] { dao::OpenDatabase(root.native("big"), false, false, "Dbase III;")->OpenRecordset("steels"); }, "big/STEELS.DBF"},
        {[&] { dao::OpenDatabase(root.native("xl/big.xls"), false, false, "Excel 5.0"); }, "xl/big.xls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string refusal;
        try {
            c.open();
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.Number(), dao::kCannotOpen);
            refusal = e.Description();
        }
        EXPECT_EQ(refusal, "The file '" + root.native(c.file) +
                               "' holds 67108865 bytes, more than an import reads (67108864): it is not read.");
    }
}

// Memo texts as Perl's XBase module writes them (tests/data/memo: dBase III and IV tables with
// their .dbt, a FoxPro table with its .fpt), a text over several blocks and an empty one among
// them, in the table's code page. A memo file that is missing or damaged is refused naming it.
TEST_F(DaoTest, DbaseMemoTextsComeFromTheMemoFile) {
    namespace fs = std::filesystem;
    const fs::path fixtures = fs::path(std::getenv("TORQVANE_SOURCE")) / "platform/outside/dao/tests/data/memo";
    auto copy = [&](const std::string& folder) {
        root.write(folder + "/.keep", "");
        for (const auto& entry : fs::directory_iterator(fixtures))
            fs::copy_file(entry.path(), root.native(folder + "/" + entry.path().filename().string()));
    };
    copy("memo");
    std::string cast = "Grey cast iron: ";
    for (int i = 0; i < 60; ++i) cast += "0123456789";
    cast += " end";
    using V = std::vector<dao::Value>;
    auto db = dao::OpenDatabase(root.native("memo"), false, false, "Dbase IV;");
    for (const char* table : {"NOTES3", "NOTES4", "NOTESFP"}) {
        SCOPED_TRACE(table);
        const dao::Recordset rs = db->OpenRecordset(table);
        EXPECT_EQ(rs.Fields, (std::vector<std::string>{"GRADE", "NOTE", "E"}));
        EXPECT_EQ(rs.Records, (std::vector<V>{{"S235JR", "Structural steel, tested at 20 \xc2\xb0" "C", "210000"},
                                              {"C45", "", "210000"},
                                              {"GJL-250", cast, "110000"}}));
    }

    const struct {
        const char* table;
        const char* memo;
        long keep;   // the bytes of the memo file kept; -1: the file is removed
    } damaged[] = {
        /* 1 */ {"NOTES3", "NOTES3.dbt", -1},
        /* 2 */ {"NOTESFP", "NOTESFP.fpt", -1},
        /* 3 */ {"NOTES3", "NOTES3.dbt", 0x232},   // the first text without its end mark
        /* 4 */ {"NOTES3", "NOTES3.dbt", 0x400},   // the third text's block is gone
        /* 5 */ {"NOTES4", "NOTES4.dbt", 0x210},   // shorter than the length its block states
        /* 6 */ {"NOTESFP", "NOTESFP.fpt", 0x210},
        /* 7 */ {"NOTES4", "NOTES4.dbt", 100},     // shorter than a header
    };
    int n = 0;
    for (const auto& c : damaged) {
        SCOPED_TRACE(std::string(c.memo) + " " + std::to_string(c.keep));
        const std::string folder = "damaged" + std::to_string(++n);
        copy(folder);
        const std::string path = root.native(folder + "/" + c.memo);
        if (c.keep < 0) fs::remove(path);
        else fs::resize_file(path, static_cast<uintmax_t>(c.keep));
        auto bad = dao::OpenDatabase(root.native(folder), false, false, "Dbase IV;");
        try {
            bad->OpenRecordset(c.table);
            ADD_FAILURE() << "read";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.Number(), dao::kDamagedDatabase);
            EXPECT_NE(e.Description().find(std::string("memo file ") + c.memo), std::string::npos) << e.Description();
        }
    }
}

// Texts in the code page the language driver names; Windows-1252 (or UTF-8) when it names none;
// a driver this system does not know, or a code page it cannot read, named when the table is read.
TEST_F(DaoTest, DbaseTextsInTheCodePageOfTheirLanguageDriver) {
    const struct {
        unsigned char driver;
        const char* bytes;    // of a character field of 12
        const char* text;     // as read, "" when refused
        const char* refusal;
    } cases[] = {
        /* 1 */ {0x01, "Stahl \x8E" "1\x94", "Stahl Ä1ö", ""},                     // 437
        /* 2 */ {0x01, "Gl\x81hen \xE1", "Glühen ß", ""},
        /* 3 */ {0x02, "\x9D \x9E \x81", "Ø × ü", ""},                             // 850 (437: "¥ ₧ ü")
        /* 4 */ {0x65, "\x91\xE2\xA0\xAB\xEC", "Сталь", ""},                     // 866
        /* 5 */ {0xC9, "\xD1\xF2\xE0\xEB\xFC", "Сталь", ""},                     // 1251
        /* 6 */ {0x03, "St\xFChl \x80\x81", "Stühl €\uFFFD", ""},                // 1252, 0x81 unassigned
        /* 7 */ {0x00, "St\xFChl \x80", "Stühl €", ""},                            // none: Windows-1252
        /* 8 */ {0x00, "St\xC3\xBChl", "Stühl", ""},                               // none: UTF-8 stays
        /* 9 */ {0x42, "Stahl", "", "The table's language driver 0x42 names no code page this system knows."},
        /* 10 */ {0x68, "Stahl", "", "The table declares code page 895 (language driver 0x68), which this system "
                                     "cannot read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.driver));
        std::string field = c.bytes;
        field.resize(12, ' ');
        root.write("cp/T.DBF", Dbf({{"NAME", 'C', 12, 0}}, {" " + field}, -1, c.driver));
        auto db = dao::OpenDatabase(root.native("cp"), false, false, "Dbase III;");
        std::string refusal;
        try {
            const dao::Recordset rs = db->OpenRecordset("T");
            ASSERT_EQ(rs.RecordCount(), 1);
            EXPECT_EQ(rs.Fields, std::vector<std::string>{"NAME"});
            EXPECT_EQ(rs.Records[0][0], c.text);
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.Number(), dao::kUnreadableCodePage);
            refusal = e.Description();
        }
        EXPECT_EQ(refusal, c.refusal);
    }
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

    // A text stored as a BLOB is its text; other bytes are no text or number and refuse the
    // table naming column and record, never coming in as a made-up text.
    Sql("src/blobs.db",
        "CREATE TABLE t(Name TEXT, Picture BLOB);"
        "INSERT INTO t VALUES('C45', CAST('Gu\xC3\x9F' AS BLOB)), ('S355', X'00FF10');");
    auto blobs = dao::OpenDatabase(root.native("src/blobs.db"), false, false, "");
    try {
        blobs->OpenRecordset("t");
        ADD_FAILURE() << "binary data came in";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.Number(), dao::kDamagedDatabase);
        EXPECT_STREQ(e.what(), "The SQLite table t cannot be imported: its column Picture holds binary data in record 2 "
                               "(3 bytes), which is no text or number.");
    }
    Sql("src/texts.db", "CREATE TABLE t(Name BLOB); INSERT INTO t VALUES(CAST('Gu\xC3\x9F' AS BLOB));");
    EXPECT_EQ(dao::OpenDatabase(root.native("src/texts.db"), false, false, "")->OpenRecordset("t").Records[0][0],
              "Gu\xC3\x9F");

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

// A Paradox table's texts in the code page of its header; Windows-1252 when it gives none; a
// page this system cannot read named when the table is read.
TEST_F(DaoTest, ParadoxTextsInTheCodePageOfTheirHeader) {
    const struct {
        int page;
        const char* bytes;
        const char* text;      // as read, "" when refused
        const char* refusal;
    } cases[] = {
        /* 1 */ {437, "Gl\x81hen \xE1", "Glühen ß", ""},
        /* 2 */ {866, "\x91\xE2\xA0\xAB\xEC", "Сталь", ""},
        /* 3 */ {1250, "\x8Aroub \xE8", "Šroub č", ""},
        /* 4 */ {-1, "St\xFChl", "Stühl", ""},   // pxlib's 1252
        /* 5 */ {0, "St\xFChl", "Stühl", ""},    // none: Windows-1252
        /* 6 */ {895, "Stahl", "", "The table declares code page 895, which this system cannot read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        root.write("pxcp/.keep", "");
        ASSERT_TRUE(WriteParadox(root.native("pxcp/T.db"), {{"Name", {pxfAlpha, 12}}}, {{Alpha(c.bytes)}}, c.page));
        auto db = dao::OpenDatabase(root.native("pxcp"), false, false, "Paradox 4.X;");
        std::string refusal;
        try {
            const dao::Recordset rs = db->OpenRecordset("T");
            ASSERT_EQ(rs.RecordCount(), 1);
            EXPECT_EQ(rs.Records[0][0], c.text);
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.Number(), dao::kUnreadableCodePage);
            refusal = e.Description();
        }
        EXPECT_EQ(refusal, c.refusal);
    }
}

// Every field type of a Paradox table: BCD numbers as their exact decimals, times and timestamps
// as texts, memo texts from the record itself or from the .mb file; a column whose values are no
// texts or numbers refuses the table by its name and type, and so does a memo file that is
// missing.
TEST_F(DaoTest, ParadoxValuesOfEveryType) {
    root.write("pxt/.keep", "");
    const std::string longMemo = std::string(300, 'x') + "END", hugeMemo = std::string(5000, 'z') + "END";
    ASSERT_TRUE(WriteParadox(root.native("pxt/T.db"),
                             {{"Name", {pxfAlpha, 12}}, {"ro", {pxfBCD, 2}}, {"At", {pxfTime, 4}},
                              {"Stamp", {pxfTimestamp, 8}}, {"Note", {pxfMemoBLOb, 20}}},
                             {{Alpha("S235"), Bcd("7850.25"), Time(13, 45, 30), Timestamp(2024, 3, 5, 13, 45, 30),
                               Memo("short note")},
                              {Alpha("C45"), Bcd("-0.5"), nullptr, nullptr, Memo(longMemo)},
                              {Alpha("X"), nullptr, Time(0, 0, 1), nullptr, Memo(hugeMemo)},
                              {Alpha("Y"), Bcd("12"), nullptr, nullptr, nullptr}}));
    auto db = dao::OpenDatabase(root.native("pxt"), false, false, "Paradox 4.X;");
    const dao::Recordset rs = db->OpenRecordset("T");
    using V = std::vector<dao::Value>;
    ASSERT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.Records[0], (V{"S235", "7850.25", "13:45:30", "2024-03-05 13:45:30", "short note"}));
    EXPECT_EQ(rs.Records[1], (V{"C45", "-0.50", std::nullopt, std::nullopt, longMemo}));
    EXPECT_EQ(rs.Records[2], (V{"X", std::nullopt, "00:00:01", std::nullopt, hugeMemo}));
    EXPECT_EQ(rs.Records[3], (V{"Y", "12.00", std::nullopt, std::nullopt, std::nullopt}));

    // The memo file gone: the texts it held cannot be read.
    std::filesystem::remove(root.native("pxt/T.mb"));
    try {
        db->OpenRecordset("T");
        ADD_FAILURE() << "read without its memo file";
    } catch (const dao::Error& e) {
        EXPECT_NE(e.Description().find("the memo file " + root.native("pxt/T.mb") + " of the table"), std::string::npos)
            << e.Description();
    }
    ASSERT_TRUE(WriteParadox(root.native("pxt/B.db"), {{"Name", {pxfAlpha, 12}}, {"Raw", {pxfBytes, 4}}},
                             {{Alpha("S235"), Bytes("\x01\x02\x03\x04")}}));
    try {
        db->OpenRecordset("B");
        ADD_FAILURE() << "a Bytes column imported";
    } catch (const dao::Error& e) {
        EXPECT_NE(e.Description().find("its column Raw is of type Bytes"), std::string::npos) << e.Description();
    }
}

// A Paradox table whose header disagrees with the file is refused naming the file and what is
// wrong, at once: one header word changed in each copy of a sound table.
TEST_F(DaoTest, DamagedParadoxHeadersAreRefusedSayingWhy) {
    root.write("pxd/.keep", "");
    ASSERT_TRUE(WriteParadox(root.native("pxd/sound.db"), {{"Material", {pxfAlpha, 20}}, {"E", {pxfNumber, 8}}},
                             {{Alpha("S235"), Real(210000)}, {Alpha("C45"), Real(205000)}, {Alpha("X"), Real(1)}}));
    const std::string sound = root.read("pxd/sound.db");
    const size_t header = LittleEndianAt(sound, 0) >> 16;   // the header size word
    const struct {
        const char* what;
        size_t at;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"first block names itself next", header, Le(1, 2), "data block 1 is named again in the chain of blocks"},
        {"a next block beyond the file", header, Le(9, 2), "data block 9 lies beyond the end of the file"},
        {"header size 0x10", 2, Le(0x10, 2), "its header size (16 bytes) cannot hold the definitions of its 2 fields"},
        {"header size beyond the file", 2, Le(0xF000, 2), "its header size (61440 bytes) is larger than the file"},
        {"record size 10", 0, Le(10, 2), "its record size (10 bytes) is not the length of its fields (28 bytes)"},
        {"first field 250 long", 0x79, Le(250, 1), "its record size (28 bytes) is not the length of its fields (258 bytes)"},
        {"a number 4 long", 0x7B, Le(4, 1), "field 2 (Number) has length 4, which does not fit its type"},
        {"type 0x7F", 0x78, Le(0x7F, 1), "field 1 has type 127, which Paradox does not have"},
        {"five records counted", 6, Le(5, 4), "its blocks hold 3 records, its header counts 5"},
        {"one record counted", 6, Le(1, 4), "its blocks hold more records than the 1 its header counts"},
        {"encrypted", 0x25, Le(0x80000001, 4), "its header says it is encrypted (protected by a password)"},
        {"encrypted in the extended header", 0x5C, Le(0x73, 4), "its header says it is encrypted (protected by a password)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = sound;
        damaged.replace(c.at, c.bytes.size(), c.bytes);
        root.write("pxd/sound.db", damaged);
        auto db = dao::OpenDatabase(root.native("pxd"), false, false, "Paradox 4.X;");
        try {
            db->OpenRecordset("sound");
            ADD_FAILURE() << "imported";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.Number(), dao::kDamagedDatabase);
            EXPECT_NE(e.Description().find("the Paradox table " + root.native("pxd/sound.db") + ": " + c.reason),
                      std::string::npos)
                << e.Description();
        }
        EXPECT_EQ(root.read("pxd/sound.db"), damaged);
    }
}

// A ZIP archive of stored (uncompressed) entries, as a package of XML parts is made.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    auto le = [](uint32_t value, int size) {
        std::string out;
        for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    auto crc32 = [](const std::string& data) {
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : data) {
            crc ^= c;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    std::string zip, directory;
    for (const auto& [name, data] : entries) {
        const std::string common = le(20, 2) + le(0, 2) + le(0, 2) + le(0, 2) + le(0x21, 2) + le(crc32(data), 4) +
                                   le(static_cast<uint32_t>(data.size()), 4) + le(static_cast<uint32_t>(data.size()), 4) +
                                   le(static_cast<uint32_t>(name.size()), 2) + le(0, 2);
        directory += "PK\x01\x02" + le(20, 2) + common + le(0, 2) + le(0, 2) + le(0, 2) + le(0, 4) +
                     le(static_cast<uint32_t>(zip.size()), 4) + name;
        zip += "PK\x03\x04" + common + name + data;
    }
    const uint32_t at = static_cast<uint32_t>(zip.size());
    return zip + directory + "PK\x05\x06" + le(0, 4) + le(static_cast<uint32_t>(entries.size()), 2) +
           le(static_cast<uint32_t>(entries.size()), 2) + le(static_cast<uint32_t>(directory.size()), 4) + le(at, 4) + le(0, 2);
}

// A workbook of Excel 2007 and later (.xlsx) is a kind the import does not read, said so with
// what to do: it is not called damaged.
TEST_F(DaoTest, AnXlsxWorkbookIsNamedAsAKindNotRead) {
    root.write("xl/new.xlsx", StoredZip({{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
                                         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\"/></sheets></workbook>"}}));
    try {
        dao::OpenDatabase(root.native("xl/new.xlsx"), false, false, "Excel 5.0")->TableDefs();
        ADD_FAILURE() << "read";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.Number(), dao::kUnexpectedFormat);
        EXPECT_EQ(e.Description().find("damaged"), std::string::npos) << e.Description();
        EXPECT_NE(e.Description().find("Excel 2007 and later kind (.xlsx"), std::string::npos) << e.Description();
    }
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

// Excel 3.0 and 4.0 files as those versions save them (BIFF3 and BIFF4 streams on their own,
// which FreeXL does not read): worksheets and the sheets of a workbook in a folder with a later
// version's workbook; damaged streams refused.
TEST_F(DaoTest, Excel3And4FilesOfAFolder) {
    using V = std::vector<dao::Value>;
    // Every kind of cell: labels (Windows-1252), RK numbers (whole, hundredths, a double's upper
    // bits), numbers, Booleans, errors, and formulas with their cached number, text, Boolean,
    // empty text and error.
    const std::string cells3 =
        Label34(0, 0, "Grade") + Label34(0, 1, "E") + Label34(0, 2, "Density") + Label34(0, 3, "Note") +
        Label34(1, 0, "S235JR") + Rk34(1, 1, (210000u << 2) | 2) + Number34(1, 2, 7850) + Bool34(1, 3, 1, false) +
        Label34(2, 0, "Stahl \xE9") + Rk34(2, 1, (30u << 2) | 3) + Formula34(3, 2, 2, Double(7.85e-6)) +
        Formula34(3, 2, 3, TypedResult34(0, 0)) + String34("from a formula") + Rk34(3, 1, 0x3FE00000u) +
        Rk34(3, 2, 0x3FE00001u) + Bool34(3, 3, 7, true) + Formula34(3, 3, 4, TypedResult34(1, 0)) +
        Formula34(3, 1, 4, TypedResult34(3, 0)) + Formula34(3, 2, 4, TypedResult34(2, 7));
    root.write("xl34/alloys.xls", Worksheet34(3, 4, 4, cells3));   // the used range grows to the cells
    root.write("xl34/Brass.XLS", Worksheet34(4, 2, 2, Label34(0, 0, "Name") + Label34(1, 0, "CuZn37") +
                                                           Formula34(4, 1, 1, Double(8440)) + Label34(0, 1, "Density")));
    const std::string steels = Worksheet34(4, 2, 1, Label34(0, 0, "Grade") + Label34(1, 0, "C45"));
    const std::string chart = Bof34(4, 0x0020) + Label34(0, 0, "not a table") + Record(0x000A, "");
    const std::string cast = Worksheet34(4, 3, 1, Label34(0, 0, "Grade") + Label34(1, 0, "EN-GJL-250") +
                                                      Label34(2, 0, "EN-GJS-400-15"));
    root.write("xl34/metals.xlw", Workbook4({{"Steels", steels}, {"Chart1", chart}, {"Cast iron", cast}}));
    root.write("xl34/later.xls", CompoundFile(Biff5({{"Only", {Text(0, 0, "Name"), Text(1, 0, "Bronze")}}})));
    root.write("xl34/notes.txt", "not a table");

    for (const char* connect : {"Excel 3.0;", "Excel 4.0;"}) {
        SCOPED_TRACE(connect);
        auto db = dao::OpenDatabase(root.native("xl34"), false, false, connect);
        std::vector<std::string> names;
        for (const dao::TableDef& def : db->TableDefs()) names.push_back(def.Name);
        EXPECT_EQ(names, (std::vector<std::string>{"Brass", "alloys", "later", "metals!Cast iron", "metals!Steels"}));

        const dao::Recordset alloys = db->OpenRecordset("ALLOYS");
        EXPECT_EQ(alloys.Fields, (std::vector<std::string>{"Grade", "E", "Density", "Note", "F5"}));
        ASSERT_EQ(alloys.RecordCount(), 3);
        EXPECT_EQ(alloys.Records[0], (V{"S235JR", "210000", "7850", "True", ""}));
        EXPECT_EQ(alloys.Records[1], (V{"Stahl \xC3\xA9", "0.3", "7.85E-06", "from a formula", std::nullopt}));
        EXPECT_EQ(alloys.Records[2], (V{std::nullopt, "0.5", "0.005", std::nullopt, "False"}));

        EXPECT_EQ(db->OpenRecordset("brass").Records, (std::vector<V>{{"CuZn37", "8440"}}));
        EXPECT_EQ(db->OpenRecordset("metals!Steels").Records, (std::vector<V>{{"C45"}}));
        EXPECT_EQ(db->OpenRecordset("Metals!cast iron").Records, (std::vector<V>{{"EN-GJL-250"}, {"EN-GJS-400-15"}}));
        EXPECT_EQ(db->OpenRecordset("metals").Records, (std::vector<V>{{"C45"}}));   // the first worksheet
        EXPECT_EQ(db->OpenRecordset("later").Records, (std::vector<V>{{"Bronze"}}));
        EXPECT_EQ(Error([&] { db->OpenRecordset("metals!Chart1"); }), dao::kNoSuchTable);
        EXPECT_EQ(Error([&] { db->OpenRecordset("notes"); }), dao::kNoSuchTable);
    }
    // A negative whole RK number.
    const std::vector<dao::Sheet> negative = dao::ReadBiff34(Worksheet34(3, 2, 2, Rk34(1, 1, static_cast<uint32_t>(-5) << 2 | 2)));
    ASSERT_EQ(negative.size(), 1u);
    EXPECT_EQ(negative[0].Name, "");
    EXPECT_EQ(negative[0].Table.Records, (std::vector<V>{{std::nullopt, "-5"}}));

    // Damaged streams: each is refused naming what is wrong, and a damaged workbook is still
    // listed by its file name, so that opening it says why it cannot be read.
    const std::string good = Worksheet34(4, 2, 1, Label34(0, 0, "A") + Label34(1, 0, "b"));
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } damaged[] = {
        {"cut record", good.substr(0, good.size() - 9), "cut short"},
        {"cut label", Worksheet34(4, 1, 1, Record(0x0204, At34(0, 0) + Le(40, 2) + "short")), "cut short"},
        {"cell beyond the sheet", Worksheet34(4, 1, 1, Label34(16384, 0, "far")), "outside the sheet"},
        {"column beyond the sheet", Worksheet34(4, 1, 1, Number34(0, 256, 1)), "outside the sheet"},
        {"used range beyond the sheet", Worksheet34(4, 60000, 1, ""), "outside the sheet"},
        {"password", Worksheet34(4, 1, 1, Record(0x002F, Le(0, 4))), "password"},
        {"sheet inside a sheet", Worksheet34(4, 1, 1, Bof34(4, 0x0010)), "another sheet"},
        {"workbook without its sheet", Workbook4({}) + Record(0x008F, Le(0, 4) + Le(2, 1) + "S1"), "missing"},
        {"workbook sheet not a BOF", Workbook4({{"S1", Label34(0, 0, "x")}}), "BOF"},
        {"not a BIFF3 or BIFF4 stream", std::string("\x09\x08\x08\x00", 4) + std::string(8, '\0'), "not an Excel"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        try {
            dao::ReadBiff34(c.bytes);
            ADD_FAILURE() << "read";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.Number(), dao::kDamagedDatabase);
            EXPECT_NE(e.Description().find(c.reason), std::string::npos) << e.Description();
        }
    }
    root.write("bad34/book.xlw", Workbook4({{"S1", Label34(0, 0, "x")}}));
    auto bad = dao::OpenDatabase(root.native("bad34"), false, false, "Excel 4.0;");
    ASSERT_EQ(bad->TableDefs().size(), 1u);
    EXPECT_EQ(bad->TableDefs()[0].Name, "book");
    EXPECT_EQ(Error([&] { bad->OpenRecordset("book"); }), dao::kDamagedDatabase);
}

// A used range is a claim: sixteen worksheets that each claim the whole sheet are listed
// without reading their cells, and a sheet's table is made of the cells it holds.
TEST_F(DaoTest, AUsedRangeIsAClaim) {
    using V = std::vector<dao::Value>;
    std::vector<std::pair<std::string, std::string>> sheets;
    for (char name = 'A'; name < 'A' + 16; ++name)
        sheets.push_back({std::string(1, name),
                          Worksheet34(4, 16384, 256, name == 'B' ? Label34(0, 0, "Grade") + Label34(2, 1, "C45") : "")});
    const std::string book = Workbook4(sheets);
    root.write("claims/book.xlw", book);
    auto db = dao::OpenDatabase(root.native("claims"), false, false, "Excel 4.0;");
    const int listing = GrowthMiB([&] { return db->TableDefs().size() == 16; });
    EXPECT_TRUE(listing >= 0 && listing < 32) << listing;
    const int reading = GrowthMiB([&] { return db->OpenRecordset("book!P").Fields.empty(); });
    EXPECT_TRUE(reading >= 0 && reading < 32) << reading;

    const dao::Recordset held = db->OpenRecordset("book!B");
    EXPECT_EQ(held.Fields, (std::vector<std::string>{"Grade", "F2"}));
    EXPECT_EQ(held.Records, (std::vector<V>{{std::nullopt, std::nullopt}, {std::nullopt, "C45"}}));
    const std::vector<dao::Sheet> all = dao::ReadBiff34(book);
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(all[0].Table.RecordCount(), 0);
    EXPECT_EQ(all[1].Table.Records, held.Records);
    EXPECT_EQ(dao::Biff34SheetNames(book).size(), 16u);
}

// A sheet whose cells make more records than the caller takes is refused by the name of its
// table before its table is built; exactly as many are read.
TEST_F(DaoTest, ASheetOfMoreRecordsThanTakenIsRefusedByName) {
    const std::string cells = Label34(0, 0, "Grade") + Label34(1, 0, "a") + Label34(2, 0, "b") + Label34(3, 0, "c");
    root.write("big/steels.xls", Worksheet34(4, 1, 1, cells));
    root.write("big/metals.xlw", Workbook4({{"Cast", Worksheet34(4, 1, 1, cells)}}));
    root.write("big/later.xls", CompoundFile(Biff5({{"Steels", {Text(0, 0, "Grade"), Text(1, 0, "a"), Text(2, 0, "b"),
                                                                 Text(3, 0, "c")}}})));
    const struct {
        const char* connect;
        const char* source;   // of the root
        const char* table;
    } rows[] = {
        /* 1 */ {"Excel 3.0;", "big", "steels"},
        /* 2 */ {"Excel 4.0;", "big", "metals!Cast"},
        /* 3 */ {"Excel 4.0;", "big", "metals"},
        /* 4 */ {"Excel 4.0;", "big", "later"},
        /* 5 */ {"Excel 5.0", "big/later.xls", "Steels"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.table);
        auto db = dao::OpenDatabase(root.native(row.source), false, false, row.connect);
        EXPECT_EQ(db->OpenRecordset(row.table, 3).RecordCount(), 3);
        try {
            db->OpenRecordset(row.table, 2);
            ADD_FAILURE() << "read";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.Number(), dao::kTableTooLarge);
            EXPECT_NE(e.Description().find(std::string("'") + row.table + "' holds 3 records"), std::string::npos)
                << e.Description();
        }
    }
}

// A later version's workbook is read by a library that lays out every cell of every used range
// its sheets claim as it opens the file. What the sheets claim is read first: a sheet that claims
// more rows than the caller takes is refused by its table's name as one that holds them (a
// 6 KB workbook of sixteen sheets claiming 65535 rows of 255 columns each no longer takes
// gigabytes), the sheets of a workbook that claims more cells than one whole sheet has are
// listed by their entries' names and none of them is laid out, and a claim the caller takes
// still reads the cells the sheet holds.
// A logical cell (not a formula's result) comes in as True or False, as a dBase or Paradox logical
// does, from an Excel 5.0 (95) and an Excel 97 workbook and from an Excel 4.0 sheet alike.
TEST_F(DaoTest, LogicalCellsComeInAsTrueOrFalse) {
    using V = std::vector<dao::Value>;
    const Sheets sheets{{"Steels", {Text(0, 0, "Grade"), Text(0, 1, "Tested"), Text(1, 0, "S235JR"), Logical(1, 1, true),
                                    Text(2, 0, "C45"), Logical(2, 1, false)}}};
    for (int version : {5, 8}) {
        SCOPED_TRACE(version);
        root.write("logical/book.xls", CompoundFile(BiffWorkbook(version, sheets), version == 8 ? "Workbook" : "Book"));
        auto db = dao::OpenDatabase(root.native("logical/book.xls"), false, false, "Excel 5.0");
        const dao::Recordset rs = db->OpenRecordset("Steels");
        ASSERT_EQ(rs.RecordCount(), 2);
        EXPECT_EQ(rs.Records[0], (V{"S235JR", "True"}));
        EXPECT_EQ(rs.Records[1], (V{"C45", "False"}));
    }
    std::filesystem::remove_all(root.native("logical"));
    root.write("logical/four.xls", Worksheet34(4, 3, 2, Label34(0, 0, "Grade") + Label34(0, 1, "Tested") + Label34(1, 0, "S235JR") +
                                                        Bool34(1, 1, 1, false) + Label34(2, 0, "C45") + Bool34(2, 1, 0, false)));
    auto folder = dao::OpenDatabase(root.native("logical"), false, false, "Excel 4.0;");
    const dao::Recordset four = folder->OpenRecordset("four");
    ASSERT_EQ(four.RecordCount(), 2);
    EXPECT_EQ(four.Records[0], (V{"S235JR", "True"}));
    EXPECT_EQ(four.Records[1], (V{"C45", "False"}));
}

TEST_F(DaoTest, ALaterWorkbooksClaimsAreReadBeforeItsCells) {
    Sheets sheets;
    std::vector<std::pair<int, int>> huge;
    for (char name = 'A'; name < 'A' + 16; ++name) {
        sheets.push_back({std::string(1, name), name == 'B' ? std::vector<Cell>{Text(0, 0, "Grade"), Text(1, 0, "C45")}
                                                            : std::vector<Cell>{}});
        huge.push_back({65535, 255});
    }
    const std::vector<std::string> letters = {"A", "B", "C", "D", "E", "F", "G", "H",
                                              "I", "J", "K", "L", "M", "N", "O", "P"};
    for (int version : {5, 8}) {
        SCOPED_TRACE(version);
        const std::string book = CompoundFile(BiffWorkbook(version, sheets, huge), version == 8 ? "Workbook" : "Book");
        ASSERT_LT(book.size(), 8000u);
        std::filesystem::remove_all(root.native("huge"));
        root.write("huge/book.xls", book);
        auto refused = [&](const std::function<void()>& read, int number, const std::string& named) {
            try {
                read();
            } catch (const dao::Error& e) {
                return e.Number() == number && e.Description().find(named) != std::string::npos;
            }
            return false;
        };
        // As the material import reads it: open, list, take the chosen sheet up to 32000 records.
        const int taken = GrowthMiB([&] {
            auto db = dao::OpenDatabase(root.native("huge/book.xls"), false, true, "Excel 5.0");
            std::vector<std::string> names;
            for (const dao::TableDef& def : db->TableDefs()) names.push_back(def.Name);
            return names == letters &&
                   refused([&] { db->OpenRecordset("B", 32000); }, dao::kTableTooLarge, "'B' holds 65534 records") &&
                   refused([&] { db->OpenRecordset("Z", 32000); }, dao::kNoSuchTable, "'Z'") &&
                   refused([&] { db->OpenRecordset("B"); }, dao::kResourcesExceeded, "workbook book.xls claim");
        });
        EXPECT_TRUE(taken >= 0 && taken < 32) << taken;
        // The workbook as a file of an Excel 3.0 or 4.0 folder: its first sheet, named by the file.
        const int folder = GrowthMiB([&] {
            auto db = dao::OpenDatabase(root.native("huge"), false, true, "Excel 4.0;");
            return db->TableDefs().size() == 1 &&
                   refused([&] { db->OpenRecordset("book", 32000); }, dao::kTableTooLarge,
                           "'book' holds 65534 records");
        });
        EXPECT_TRUE(folder >= 0 && folder < 32) << folder;

        // One small sheet among the huge ones: refused too, as its cells would be laid out with theirs.
        Sheets mixed = sheets;
        mixed.insert(mixed.begin(), {"Small", {Text(0, 0, "Grade"), Text(1, 0, "C45")}});
        std::vector<std::pair<int, int>> claims = huge;
        claims.insert(claims.begin(), {2, 1});
        root.write("huge/mixed.xls",
                   CompoundFile(BiffWorkbook(version, mixed, claims), version == 8 ? "Workbook" : "Book"));
        const int small = GrowthMiB([&] {
            auto db = dao::OpenDatabase(root.native("huge/mixed.xls"), false, true, "Excel 5.0");
            return db->TableDefs().size() == 17 &&
                   refused([&] { db->OpenRecordset("Small", 32000); }, dao::kResourcesExceeded,
                           "The sheets of the workbook mixed.xls claim 267382802 cells "
                           "('A' 65535 rows of 255 columns)");
        });
        EXPECT_TRUE(small >= 0 && small < 32) << small;

        // A claim of as many rows as a table of 32000 records has is read as the cells it holds;
        // one row more is refused.
        for (const int rows : {32001, 32002}) {
            SCOPED_TRACE(rows);
            root.write("huge/edge.xls", CompoundFile(BiffWorkbook(version, {sheets[1], {"Other", {Number(0, 0, 1)}}},
                                                                  {{rows, 2}, {1, 1}}),
                                                     version == 8 ? "Workbook" : "Book"));
            auto db = dao::OpenDatabase(root.native("huge/edge.xls"), false, true, "Excel 5.0");
            if (rows == 32001) {
                const dao::Recordset rs = db->OpenRecordset("B", 32000);
                EXPECT_EQ(rs.Fields, std::vector<std::string>{"Grade"});
                EXPECT_EQ(rs.Records, (std::vector<std::vector<dao::Value>>{{"C45"}}));
            } else {
                EXPECT_TRUE(refused([&] { db->OpenRecordset("B", 32000); }, dao::kTableTooLarge,
                                    "'B' holds 32001 records, as its used range says; at most 32000 are taken."));
            }
            EXPECT_EQ(db->OpenRecordset("Other", 32000).Fields, std::vector<std::string>{"1"});
        }
    }
}

// The names a later version's workbook gives its sheets are the names its tables are listed
// and refused by: 8-bit names of Excel 5.0, 8-bit and 16-bit names of Excel 97, whether the
// library lays the sheets out or not.
TEST_F(DaoTest, ALaterWorkbooksSheetsAreNamedByTheirEntries) {
    const std::vector<std::string> names = {"St\xC3\xA4hle", "\xD0\xA1\xD1\x82\xD0\xB0\xD0\xBB\xD1\x8C",
                                            "Gu\xC3\x9F \xF0\x9F\x94\xA9"};
    Sheets sheets;
    for (const std::string& name : names) sheets.push_back({name, {Text(0, 0, "Grade"), Text(1, 0, "C45")}});
    for (const bool laidOut : {true, false}) {
        SCOPED_TRACE(laidOut);
        std::vector<std::pair<int, int>> claims;
        if (!laidOut) claims.assign(names.size(), {65536, 256});
        root.write("named/book.xls", CompoundFile(BiffWorkbook(8, sheets, claims), "Workbook"));
        std::vector<std::string> claimed;
        for (const dao::SheetClaim& sheet : dao::ReadWorkbookClaims(root.read("named/book.xls")).Sheets)
            claimed.push_back(sheet.Name);
        EXPECT_EQ(claimed, names);
        auto db = dao::OpenDatabase(root.native("named/book.xls"), false, true, "Excel 5.0");
        std::vector<std::string> listed;
        for (const dao::TableDef& def : db->TableDefs()) listed.push_back(def.Name);
        EXPECT_EQ(listed, names);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            if (laidOut) {
                EXPECT_EQ(db->OpenRecordset(name, 32000).Records, (std::vector<std::vector<dao::Value>>{{"C45"}}));
                continue;
            }
            try {
                db->OpenRecordset(name, 32000);
                ADD_FAILURE() << "read";
            } catch (const dao::Error& e) {
                EXPECT_EQ(e.Number(), dao::kTableTooLarge);
                EXPECT_NE(e.Description().find("'" + name + "' holds 65535 records"), std::string::npos)
                    << e.Description();
            }
        }
    }
    // Excel 5.0's 8-bit names, in its code page.
    root.write("named/five.xls", CompoundFile(BiffWorkbook(5, {{"St\xE4hle", {Text(0, 0, "Grade")}}}, {{40000, 1}})));
    EXPECT_EQ(dao::ReadWorkbookClaims(root.read("named/five.xls")).Sheets.at(0).Name, "St\xC3\xA4hle");
}

// What a later version's workbook claims is read from its compound document, from its mini
// stream too (a small workbook Gnumeric saved, tests/data/formulas); damaged documents and
// streams are refused naming what is wrong, sector chains that leave the file or the mini stream,
// or run in a circle among them.
TEST_F(DaoTest, ALaterWorkbooksClaimsAreReadFromItsCompoundDocument) {
    const std::string stream = BiffWorkbook(8, {{"Steels", {Text(0, 0, "Grade"), Text(1, 0, "C45")}}}, {{3, 2}});
    // A stream of 240 sectors after two sectors of the sector table and the directory's.
    const std::string base = CompoundFile(stream + std::string(240 * 512 - stream.size(), '\0'), "Workbook");
    const uint32_t fats = LittleEndianAt(base, 0x2C), directory = fats, first = fats + 1, last = first + 239;
    auto patched = [&](std::vector<std::pair<size_t, uint32_t>> changes) {
        std::string bytes = base;
        for (const auto& [at, value] : changes) bytes.replace(at, 4, Le(value, 4));
        return bytes;
    };
    auto sector = [](uint32_t id) { return (size_t{id} + 1) * 512; };
    auto fat = [&](uint32_t id) { return sector(id / 128) + 4 * (id % 128); };
    const size_t workbookEntry = sector(directory) + 128;
    auto bof8 = [](int kind) { return Record(0x0809, Le(0x0600, 2) + Le(kind, 2) + std::string(12, '\0')); };
    const std::string eof = Record(0x000A, "");
    // Excel 95's workbook stream in the mini stream: its directory entry and mini sector table.
    std::ifstream in(std::string(std::getenv("TORQVANE_SOURCE")) + "/platform/outside/dao/tests/data/formulas/STEELS95.xls",
                     std::ios::binary);
    const std::string small{std::istreambuf_iterator<char>(in), {}};
    const size_t smallDirectory = sector(LittleEndianAt(small, 0x30)), miniTable = sector(LittleEndianAt(small, 0x3C));
    size_t book = 0;
    for (size_t at = smallDirectory; at < smallDirectory + 512; at += 128)
        if (small.compare(at, 8, std::string("B\0o\0o\0k\0", 8)) == 0) book = at;
    ASSERT_NE(book, 0u);
    const uint32_t miniFirst = LittleEndianAt(small, book + 116);
    ASSERT_LT(LittleEndianAt(small, book + 120), 4096u);
    auto smallPatched = [&](size_t at, uint32_t value) { return std::string(small).replace(at, 4, Le(value, 4)); };
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } damaged[] = {
        {"no compound document", std::string(5000, 'x'), "not an Excel workbook"},
        {"sector size", patched({{0x1C, 0x000AFFFE}}), "sector size is unknown"},
        {"sector table larger than the file", patched({{0x2C, 100000}}), "sector table is larger than the file"},
        {"sector table outside the file", patched({{0x4C, 900}}), "leaves the file"},
        {"sector table chain in a circle", patched({{0x2C, 237}, {0x44, last}, {sector(last) + 508, last}}), "runs in a circle"},
        {"stream in a circle", patched({{fat(first + 1), first}}), "runs in a circle"},
        {"stream leaving the file", patched({{fat(first), 5000}}), "leaves the file"},
        {"directory in a circle", patched({{fat(directory), directory}}), "runs in a circle"},
        {"stream cut short", patched({{workbookEntry + 120, 240 * 512 + 1}}), "a stream is cut short"},
        {"huge stream", patched({{workbookEntry + 120, 0xFFFFFFFF}}), "a stream is cut short"},
        {"workbook in a mini stream the file lacks", patched({{workbookEntry + 120, 4095}}), "leaves the file"},
        {"no workbook stream", CompoundFile(stream, "Workbooks"), "no workbook stream"},
        {"no BOF", CompoundFile(std::string(4096, 'x'), "Workbook"), "does not begin with a BOF record"},
        {"BIFF4 in a compound document", CompoundFile(Record(0x0809, Le(0x0400, 2) + Le(5, 2) + Le(0, 4)), "Workbook"),
         "not an Excel 5.0 or later workbook"},
        {"password", CompoundFile(bof8(5) + Record(0x002F, Le(1, 2) + std::string(52, '\x11')) + eof, "Workbook"), "password"},
        {"sheet entry cut short", CompoundFile(bof8(5) + Record(0x0085, Le(0, 4) + Le(0, 2) + Le(9, 1) + Le(0, 1) + "Steel") + eof,
                                               "Workbook"),
         "a sheet entry is cut short"},
        {"used range cut short",
         CompoundFile(bof8(5) + eof + bof8(0x10) + Record(0x0200, Le(0, 2) + Le(65535, 2) + Le(0, 2) + Le(255, 2) + Le(0, 2)) + eof,
                      "Workbook"),
         "a used range is cut short"},
        {"mini stream: stream beyond it", smallPatched(book + 116, 5000), "leaves the file"},
        {"mini stream: stream in a circle", smallPatched(miniTable + 4 * miniFirst, miniFirst), "runs in a circle"},
        {"mini stream: stream cut short", smallPatched(miniTable + 4 * miniFirst, 0xFFFFFFFE), "a stream is cut short"},
        {"mini stream cut short", smallPatched(smallDirectory + 120, 64), "leaves the file"},
        {"mini sector table outside the file", smallPatched(0x3C, 900), "leaves the file"},
        {"mini sector table larger than the file", smallPatched(0x40, 100000), "mini sector table is larger than the file"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        try {
            dao::ReadWorkbookClaims(c.bytes);
            ADD_FAILURE() << "read";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.Number(), dao::kDamagedDatabase);
            EXPECT_NE(e.Description().find(c.reason), std::string::npos) << e.Description();
        }
    }
    const dao::WorkbookClaims claims = dao::ReadWorkbookClaims(base);
    ASSERT_EQ(claims.Sheets.size(), 1u);
    EXPECT_EQ(claims.Sheets[0].Name, "Steels");
    EXPECT_EQ(claims.Sheets[0].Rows, 3u);
    EXPECT_EQ(claims.Sheets[0].Columns, 2u);
    EXPECT_EQ(claims.Cells, 6u);
    const dao::WorkbookClaims smallClaims = dao::ReadWorkbookClaims(small);
    ASSERT_EQ(smallClaims.Sheets.size(), 1u);
    EXPECT_EQ(smallClaims.Sheets[0].Name, "Steels");
    EXPECT_EQ(smallClaims.Sheets[0].Rows, 13u);
}

// Workbooks as Gnumeric saves them (tests/data/formulas, Excel 97 and Excel 95 of a dozen rows,
// whose workbook streams lie in the compound document's mini stream): formula cells come in with
// their last results (a number, a text, an empty text, True/False), error values (of formulas and
// constants) as Null named in ErrorCells; read as the workbook database and as a file of an Excel 4.0 folder alike.
TEST_F(DaoTest, FormulaCellsComeInWithTheirLastResults) {
    namespace fs = std::filesystem;
    const fs::path fixtures = fs::path(std::getenv("TORQVANE_SOURCE")) / "platform/outside/dao/tests/data/formulas";
    using V = std::vector<dao::Value>;
    const std::vector<std::string> fields{"Material", "E", "G", "Form", "Tested", "Note"};
    const std::vector<std::string> errors{"C3 (#DIV/0!)", "D3 (#N/A)", "F3 (#N/A)"};
    for (const char* file : {"STEELS97.xls", "STEELS95.xls"}) {
        SCOPED_TRACE(file);
        std::filesystem::remove_all(root.native("formulas"));
        root.write("formulas/.keep", "");
        fs::copy_file(fixtures / file, root.native(std::string("formulas/") + file));
        const std::string stem = fs::path(file).stem().string();
        const dao::Recordset book =
            dao::OpenDatabase(root.native(std::string("formulas/") + file), false, true, "Excel 5.0")->OpenRecordset("Steels");
        const dao::Recordset folder = dao::OpenDatabase(root.native("formulas"), false, true, "Excel 4.0;")->OpenRecordset(stem);
        for (const dao::Recordset* rs : {&book, &folder}) {
            EXPECT_EQ(rs->Fields, fields);
            ASSERT_EQ(rs->RecordCount(), 12);
            EXPECT_EQ(rs->Records[0], (V{"S235JR", "210000", "79230.76923076923", "Steel bar", "True", "plain"}));
            EXPECT_EQ(rs->Records[1], (V{"C45", "210000", std::nullopt, std::nullopt, "False", std::nullopt}));
            const V third{rs->Records[2][0], rs->Records[2][1], rs->Records[2][2], rs->Records[2][3], rs->Records[2][5]};
            // An empty text, not Null; the constant TRUE in Tested is the library's reading, no formula's.
            EXPECT_EQ(third, (V{"S355J2", "210000", "81000", "", "x"}));
            EXPECT_EQ(rs->Records[11], (V{"Grade 9", "200000", "80000", std::nullopt, std::nullopt, std::nullopt}));
            EXPECT_EQ(rs->ErrorCells, errors);
        }
    }
    // A text result longer than one record, its rest in CONTINUE records, in 16-bit characters.
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "ab";
    root.write("long/.keep", "");
    fs::copy_file(fixtures / "LONGTEXT97.xls", root.native("long/LONGTEXT97.xls"));
    const dao::Recordset rs =
        dao::OpenDatabase(root.native("long/LONGTEXT97.xls"), false, true, "Excel 5.0")->OpenRecordset("Steels");
    ASSERT_EQ(rs.RecordCount(), 13);
    EXPECT_EQ(rs.Records[12][0], dao::Value("Long"));
    EXPECT_EQ(rs.Records[12][3], dao::Value(text + "\xE2\x82\xAC"));
}

// An Excel 95 workbook a converter made from an Excel 97 one keeps its code page record of 1200
// (UTF-16) though its texts are 8-bit: it is read as the same workbook with its usual 1252.
TEST_F(DaoTest, AnExcel95WorkbookThatDeclaresUtf16IsReadInItsUsualCodePage) {
    namespace fs = std::filesystem;
    const fs::path fixture =
        fs::path(std::getenv("TORQVANE_SOURCE")) / "platform/outside/dao/tests/data/formulas/STEELS95.xls";
    std::ifstream in(fixture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string record("\x42\x00\x02\x00\xE4\x04", 6);   // CODEPAGE 1252
    const size_t at = bytes.find(record);
    ASSERT_NE(at, std::string::npos);
    std::string utf16 = bytes;
    utf16.replace(at + 4, 2, std::string("\xB0\x04", 2));   // 1200
    root.write("plain/STEELS95.xls", bytes);
    root.write("utf16/STEELS95.xls", utf16);
    const dao::Recordset plain =
        dao::OpenDatabase(root.native("plain/STEELS95.xls"), false, true, "Excel 5.0")->OpenRecordset("Steels");
    const dao::Recordset read =
        dao::OpenDatabase(root.native("utf16/STEELS95.xls"), false, true, "Excel 5.0")->OpenRecordset("Steels");
    EXPECT_EQ(read.Fields, plain.Fields);
    EXPECT_EQ(read.Records, plain.Records);
    EXPECT_EQ(read.ErrorCells, plain.ErrorCells);
    ASSERT_EQ(read.RecordCount(), 12);
    EXPECT_EQ(read.Records[0][0], dao::Value("S235JR"));
}

// Each listed table opens the sheet it names: a workbook with a sheet that has no name, or two
// names that differ only in case, is refused naming the file, and listed by its file name
// only (so that opening it says why).
TEST_F(DaoTest, AWorkbookWhoseSheetNamesOpenNoSingleSheetIsRefused) {
    const std::string steels = Worksheet34(4, 2, 1, Label34(0, 0, "Grade") + Label34(1, 0, "C45"));
    const std::string cast = Worksheet34(4, 2, 1, Label34(0, 0, "Grade") + Label34(1, 0, "EN-GJL-250"));
    const struct {
        const char* file;
        std::string bytes;
        const char* reason;
    } rows[] = {
        /* 1 */ {"nameless.xlw", Workbook4({{"Steels", steels}, {"", cast}}), "a sheet without a name"},
        /* 2 */ {"cased.xlw", Workbook4({{"Steels", steels}, {"STEELS", cast}}), "'Steels' and 'STEELS' of the workbook cased.xlw share one name"},
        /* 3 */ {"twice.xlw", Workbook4({{"Steels", steels}, {"Steels", cast}}), "'Steels' and 'Steels' of the workbook twice.xlw share one name"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        std::filesystem::remove_all(root.native("names"));
        root.write(std::string("names/") + row.file, row.bytes);
        auto db = dao::OpenDatabase(root.native("names"), false, false, "Excel 4.0;");
        const std::vector<dao::TableDef> defs = db->TableDefs();
        const std::string stem = std::filesystem::path(row.file).stem().string();
        ASSERT_EQ(defs.size(), 1u);
        EXPECT_EQ(defs[0].Name, stem);
        try {
            db->OpenRecordset(stem);
            ADD_FAILURE() << "read";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.Number(), dao::kDamagedDatabase);
            EXPECT_NE(e.Description().find(row.file), std::string::npos) << e.Description();
            EXPECT_NE(e.Description().find(row.reason), std::string::npos) << e.Description();
        }
    }
    // A later version's workbook opened as the database: the same names are refused with it.
    root.write("names/twice.xls", CompoundFile(Biff5({{"Steels", {Text(0, 0, "Grade"), Text(1, 0, "C45")}},
                                                      {"Steels", {Text(0, 0, "Grade"), Text(1, 0, "EN-GJL-250")}}})));
    auto book = dao::OpenDatabase(root.native("names/twice.xls"), false, false, "Excel 5.0");
    try {
        book->TableDefs();
        ADD_FAILURE() << "listed";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.Number(), dao::kDamagedDatabase);
        EXPECT_NE(e.Description().find("twice.xls"), std::string::npos) << e.Description();
    }
}

}  // namespace
