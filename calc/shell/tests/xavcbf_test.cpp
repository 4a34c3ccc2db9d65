// Tests of the data-library wrappers: alias look-up, items read whole, the text routines, the
// reporting wrapper and the material list CMatLib.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "shell/cmatlib.h"
#include "shell/common.h"
#include "shell/xavcbf.h"
#include "shell_fixture.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace {

// Writes small data files into a test root, opens the parts file on one library handle and drives
// the wrappers through it. Results come back through reference parameters, so the tests compare
// those, the last result code and the texts of the recorded message boxes. A parameter is often
// preset to a value such as "stale", which tells a call that empties it from one that leaves it
// alone. Parts, views and list items are counted from 1 in the order of the file.
const char* const kPartsFile =
    "[Data]\n"
    "Title = Test parts\n"
    "[Alias]\n"
    "d = D1\n"
    "[Variables]\n"
    "D1 = mm, L, K, D1, Diameter\n"
    "b  = mm, L,  , b,  Width\n"
    "n  =   , I, M, n,  Count\n"
    "[Parts]\n"
    "D1   b    n\n"
    "10   2    1|>2|3\n"
    "20   4    5\n"
    "[Views]\n"
    "MODEL = Model, Whole part, model.png\n"
    "CUT1 = Cut, Section, cut.png\n"
    "[Calcs]\n"
    "1 = rotacalc, Shaft\n"
    "[Tables]\n"
    "KEYS = keys.cbf\n"
    "[Keywords]\n"
    "Picture = shaft.png\n";

// The first name is quoted because it holds blanks, which otherwise separate the columns; it reads
// back as Steel 11 373 without the quotes.
const char* const kMaterialFile =
    "[Variables]\n"
    "Material = , T, K, , Name\n"
    "E = MPa, N, , E, Modulus\n"
    "[Parts]\n"
    "Material   E\n"
    "\"Steel 11 373\"   210000\n"
    "Bronze   110000\n";

class XavCbfTest : public win::test::RootTest {
protected:
    // The order matters: the files must exist before SetDataFile opens one, and the recorder is
    // cleared last so that Boxes() counts only what the test body shows.
    void SetUp() override {
        NewRunWithLibraries(root);
        Common::GlobalQuiet = false;
        ASSERT_TRUE(root.write("data/parts.cbf", kPartsFile));
        ASSERT_TRUE(root.write("data/mat.cbf", kMaterialFile));
        ASSERT_EQ(XavCBF::InitData(handle, 0), 1);
        ASSERT_EQ(XavCBF::SetDataFile(handle, "XavData|parts.cbf"), 1);
        win::recorder().clear();
    }
    // GlobalQuiet is shared state that some tests leave true, so it is put back here as well as in
    // SetUp.
    void TearDown() override {
        XavCBF::CloseData(handle);
        Common::GlobalQuiet = false;
    }
    // Texts of the message boxes recorded since the last clear. Tests use the size as a running
    // count, so a call that must stay silent leaves it unchanged.
    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const win::Event& e : win::recorder().events("messagebox")) texts.push_back(e.field("text"));
        return texts;
    }
    // Filled by InitData in SetUp and closed in TearDown.
    int16_t handle = 0;
};

}  // namespace

// "d" reaches D1 through the [Alias] section, and "B" finds b, so names are compared without case.
TEST_F(XavCbfTest, VariablesByNameOrAlias) {
    struct Row {
        const char* name;
        const char* value;  // of part 2, "" for an unknown name
    } rows[] = {{"d", "20"}, {"D1", "20"}, {"b", "4"}, {"B", "4"}, {"x", ""}};
    ASSERT_EQ(XavCBF::SetCurrPartIdx(handle, 2), 1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Preset to 99 so that an unknown name has to set it to 0; reading the value at index 0
        // then empties the text.
        int16_t index = 99;
        XavCBF::GetVarIndex(handle, index, r.name);
        std::string value = "stale";
        XavCBF::GetVarValue(handle, index, value);
        EXPECT_EQ(value, r.value);
        if (!*r.value) {
            EXPECT_EQ(index, 0);
        }
    }
    int16_t d = 0, d1 = 0;
    XavCBF::GetVarIndex(handle, d, "d");
    XavCBF::GetVarIndex(handle, d1, "D1");
    EXPECT_EQ(d, d1);

    std::string unit;
    XavCBF::GetVarUnit(handle, d, unit);
    EXPECT_EQ(unit, "mm");
    int16_t count = 0, n = 0;
    XavCBF::GetPartCount(handle, count);
    EXPECT_EQ(count, 2);
    XavCBF::GetVarIndex(handle, n, "n");
    // The loop above left part 2 current, whose n is the single value 5. Part 1 holds 1|>2|3,
    // which splits at the bars into three items, the second keeping its ">".
    XavCBF::SetCurrPartIdx(handle, 1);
    XavCBF::GetVarListCount(handle, n, count);
    EXPECT_EQ(count, 3);
    std::string item;
    XavCBF::GetVarListItem(handle, n, 2, item);
    EXPECT_EQ(item, ">2");
    EXPECT_EQ(XavCBF::GetVarListItem(handle, n, 9, item), 0);  // a failed call: empty text
    EXPECT_EQ(item, "");
    EXPECT_EQ(XavCBF::GetLastResult(), 0);
    int16_t kept = 7;
    XavCBF::GetPartCount(999, kept);  // an unknown handle leaves the count as it was
    EXPECT_EQ(kept, 7);
}

// A data file a protocol names is read from the installation's data folder or from beside the
// protocols; a path leading anywhere else (also through "..", or a link to another folder) and a
// file past the budget of a data file are refused naming them, read not at all, and the handle
// keeps the file it had.
TEST_F(XavCbfTest, DataFilesAreTakenOnlyFromTheirFolders) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(root.write("protocols/beside.cbf", kPartsFile));
    // Carries its own title, so the title check below would show it if a refused file had been
    // read after all.
    ASSERT_TRUE(root.write("tmp/elsewhere.cbf", std::string("[Data]\nTitle = Elsewhere\n") + kMaterialFile));
    ASSERT_TRUE(root.write("protocols/huge.cbf", ""));
    // 3 << 30 is 3221225472, the byte count the refusal must quote; the 64-bit operand is needed
    // because the result does not fit a 32-bit int.
    fs::resize_file(root.native("protocols/huge.cbf"), uint64_t{3} << 30);  // sparse: refused by its size
    // Gives row 9 a path that looks as if it lies beside the protocols but resolves into tmp.
    fs::create_directory_symlink(root.native("tmp"), root.native("protocols/link"));
    const std::string budget = "holds 3221225472 bytes, more than a data file may (4194304): it is not read.";
    const struct {
        std::string file;
        int16_t code;
        // Row 6 also has an empty text although its code is 0: the name is just not found, so the
        // code and the text are checked separately.
        std::string refusal;  // "" when taken
    } rows[] = {
        /* 1 */ {"XavData|mat.cbf", 1, ""},
        /* 2 */ {"mat", 1, ""},
        /* 3 */ {root.native("data/mat.cbf"), 1, ""},
        /* 4 */ {root.native("protocols/beside.cbf"), 1, ""},
        /* 5 */ {root.native("protocols/../data/mat.cbf"), 1, ""},
        /* 6 */ {"XavData|../tmp/elsewhere.cbf", 0, ""},  // a name, found in the data folder only
        /* 7 */ {root.native("tmp/elsewhere.cbf"), 0, "is neither in the installation's data folder"},
        /* 8 */ {root.native("protocols/../tmp/elsewhere.cbf"), 0, "is neither in the installation's data folder"},
        /* 9 */ {root.native("protocols/link/elsewhere.cbf"), 0, "is neither in the installation's data folder"},
        /* 10 */ {"/etc/passwd", 0, "The data file '/etc/passwd' is neither in the installation's data folder"},
        /* 11 */ {root.native("protocols/huge.cbf"), 0, budget},
    };
    int line = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE("row " + std::to_string(++line) + ": " + row.file);
        // Each row starts again from the parts file. Without this, row 6 would still hold the
        // mat.cbf of row 5, which has no title, and the check of the kept file would fail.
        ASSERT_EQ(XavCBF::SetDataFile(handle, "XavData|parts.cbf"), 1);
        const std::string refusal = XavCBF::AttachDataFile(handle, row.file);
        EXPECT_EQ(XavCBF::GetLastResult(), row.code);
        if (row.refusal.empty())
            EXPECT_EQ(refusal, "");
        else
            EXPECT_NE(refusal.find(row.refusal), std::string::npos) << refusal;
        // The refusal quotes the path as it was passed in, with any ".." left unresolved.
        if (!refusal.empty()) EXPECT_NE(refusal.find("'" + row.file + "'"), std::string::npos) << refusal;
        if (row.code == 0) {
            std::string title;
            XavCBF::GetAnyItem(handle, "Data", "Title", title);
            EXPECT_EQ(title, "Test parts");
        }
    }
}

TEST_F(XavCbfTest, ItemsAreReadWhole) {
    struct Row {
        int line;
        // The lengths step across 200 (199, 200, 201), and 40000 is beyond 32767, the largest
        // int16_t, so a fixed buffer or a 16-bit length would show up as a shortened value.
        size_t length;  // of the item's value
    } rows[] = {{1, 5}, {2, 199}, {3, 200}, {4, 201}, {5, 450}, {6, 40000}};
    std::string file = kPartsFile;
    for (const Row& r : rows) file += "[Long" + std::to_string(r.line) + "]\nv = " + std::string(r.length, 'x') + "\n";
    ASSERT_TRUE(root.write("data/parts.cbf", file));
    // SetUp opened the file before the long sections were added, so it is set again to read the
    // new content.
    ASSERT_EQ(XavCBF::SetDataFile(handle, "XavData|parts.cbf"), 1);
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        std::string value;
        XavCBF::GetAnyItem(handle, "Long" + std::to_string(r.line), "v", value);
        EXPECT_EQ(value, std::string(r.length, 'x'));
    }
    std::string value = "stale";
    XavCBF::GetAnyItem(handle, "Data", "Missing", value);
    EXPECT_EQ(value, "");
    // The section is found with its brackets too, and "title" matches Title without case.
    XavCBF::GetAnyItem(handle, "[Data]", "title", value);
    EXPECT_EQ(value, "Test parts");
}

TEST_F(XavCbfTest, ViewsCalcsTablesAndKeywords) {
    int16_t views = 0;
    XavCBF::GetViewCount(handle, views);
    ASSERT_EQ(views, 2);
    std::string key, name, text, picture;
    XavCBF::GetViewEx(handle, 2, key, name, text, picture, 0);
    EXPECT_EQ(key, "CUT1");
    EXPECT_EQ(name, "Cut");
    EXPECT_EQ(text, "Section");
    EXPECT_EQ(picture, "cut.png");
    std::string program, second;
    // The entry "1 = rotacalc, Shaft" is split at the comma into the two texts.
    XavCBF::GetCalc(handle, 1, program, second);
    EXPECT_EQ(program, "rotacalc");
    EXPECT_EQ(second, "Shaft");
    std::string table;
    XavCBF::GetTable(handle, "keys", table);
    EXPECT_EQ(table, "keys.cbf");
    std::string keyword;
    XavCBF::GetKeyWord(handle, "Picture", keyword, 0);
    EXPECT_EQ(keyword, "shaft.png");
}

TEST_F(XavCbfTest, TextRoutines) {
    // The NUL is appended as a char because a literal would end there. TrimAtNul cuts at it and
    // strips the blanks, while STR_TrimSZString only cuts, so its leading blanks stay.
    std::string buffer = std::string("  ab") + '\0' + "xyz   ";
    std::string cut = buffer, sz = buffer;
    XavCBF::TrimAtNul(cut);
    CMatLib::STR_TrimSZString(sz);
    EXPECT_EQ(cut, "ab");
    EXPECT_EQ(sz, "  ab");

    struct Row {
        const char* text;
        const char* separator;
        const char* result;
    } rows[] = {
        {"  a.b.c  ", ".", "a.b"},
        {"  abc ", ".", "abc"},
        {"x~y~", "~", "x~y"},
        {"one", "", "one"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        std::string t = r.text;
        // Outer blanks go first, then everything from the last separator on: "  a.b.c  " becomes
        // "a.b.c", then "a.b". A text without the separator, or an empty separator, loses nothing
        // more.
        XavCBF::CutAtLast(t, r.separator);
        EXPECT_EQ(t, r.result);
    }
}

TEST_F(XavCbfTest, InitDataReportsAFailure) {
    int16_t h = 5;
    EXPECT_NE(XavCBF::InitData(h, 987654), 1);  // no such process
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Error in reading data file");
    // From here the same failure must add no box, so the count stays at the 1 reached above.
    Common::GlobalQuiet = true;
    XavCBF::InitData(h, 987654);
    EXPECT_EQ(Boxes().size(), 1u);  // nothing shown in quiet mode
}

TEST_F(XavCbfTest, MaterialList) {
    {
        CMatLib lib;
        ASSERT_TRUE(lib.Init("XavData|mat.cbf", "EN", "MM"));
        EXPECT_EQ(lib.GetMatCount(), 2);
        std::string value = "stale";
        EXPECT_TRUE(lib.GetMatProperty(1, "Material", value));
        EXPECT_EQ(value, "Steel 11 373");
        EXPECT_TRUE(lib.GetMatProperty(2, "E", value));
        EXPECT_EQ(value, "110000");
        EXPECT_TRUE(lib.GetMatProperty(2, "Nu", value));  // no such property: true, empty
        EXPECT_EQ(value, "");
        value = "kept";
        // An index past the two materials returns false and leaves the text alone, unlike an
        // unknown property, which returns true and empties it.
        EXPECT_FALSE(lib.GetMatProperty(3, "E", value));
        EXPECT_EQ(value, "kept");
        EXPECT_TRUE(lib.GetMatProperty(0, "E", value));  // index 0 goes to the library
        EXPECT_TRUE(Boxes().empty());
    }
    CMatLib missing;
    // A file that cannot be set makes Init return false, and the box names the library call that
    // failed with its result.
    EXPECT_FALSE(missing.Init("XavData|nothing.cbf", "EN", "mm"));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "(CMatLib) Error in calling: Cbf_SetDataFile (return 0)");
    Common::GlobalQuiet = true;
    CMatLib quiet;
    EXPECT_FALSE(quiet.Init("XavData|nothing.cbf", "EN", "mm"));
    EXPECT_EQ(Boxes().size(), 1u);
}
