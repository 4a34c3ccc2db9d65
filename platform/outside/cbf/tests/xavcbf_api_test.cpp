// The Cbf_ functions: handles, data files by name, buffers, parts, variables, lists, key
// variables, views, items and values set on a handle.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "testsupport/buffer.h"
#include "win/testing.h"
#include "win/types.h"
#include "xavcbf/xavcbf.h"

namespace {

using testsupport::Buffer;

// The tests lean on exact details: three parts, two of them with h = 100 so that only b tells them
// apart; six variables, of which h and b are keys; mass, which has a formula but no column; and CZ
// sections that cover only some of the entries.
const char* kBeams =
    "[Data]\n"
    "Title = Beams\n"
    "[Keywords]\n"
    "Picture = beam.png, beam-small.png\n"
    "[Keywords.CZ]\n"
    "Picture = nosnik.png\n"
    "[Calcs]\n"
    "1 = beam, Beam calculation\n"
    "[Tables]\n"
    "KEYS = XavData|keys.cbf\n"
    "[Views]\n"
    "MODEL = Model, The beam, model.png\n"
    "CUT_FP = Cut, A cut, with a comma, cut.png\n"
    "[Views.CZ]\n"
    "MODEL = Model CZ, Nosnik, model.png\n"
    "[Alias]\n"
    "size = h\n"
    "[Variables]\n"
    "h = mm, L, K, h, Height\n"
    "b = mm, L, K, b, Width\n"
    "G = kg/m, N, , G, Mass per metre\n"
    "L = mm, L, , L, Length\n"
    "mass = kg, N, , m, Mass\n"
    "grade = , T, M, , Grade\n"
    "[Descriptions.CZ]\n"
    "h = Vyska\n"
    "[Formulas]\n"
    "mass = G * L / 1000\n"
    "[Parts]\n"
    "h     b    G      L     grade\n"
    "80    42   5.94   1000  S235|>S355\n"
    "100   50   8.1    1000  S235\n"
    "100   55   9.0    1000  \"\"\n";

class CbfTest : public win::test::RootTest {
 protected:
  void SetUp() override {
    // Written with capitals in name and extension but opened below as "beams", so the search has
    // to ignore case and supply the extension.
    ASSERT_TRUE(root.write("data/Beams.CBF", kBeams));
    ASSERT_EQ(Cbf_OpenProcess(&process, ""), 1);
    // The handle belongs to the process opened before it, and the data file must be set before
    // parts and variables can be read.
    ASSERT_EQ(Cbf_InitData(&handle, process), 1);
    ASSERT_EQ(Cbf_SetDataFile(handle, "XavData|beams"), 1);
    ASSERT_EQ(Cbf_SetStandard(handle, "ISO"), 1);
  }
  void TearDown() override { Cbf_CloseProcess(process); }

  int32_t index(const char* name) {
    int32_t i = 0;
    return Cbf_GetVarIndex(handle, &i, name) ? i : 0;
  }
  std::string value(const char* name) {
    Buffer b(200);
    return Cbf_GetVarValue(handle, index(name), b.data()) ? b.text() : "<none>";
  }

  int32_t process = 0, handle = 0;
};

}  // namespace

TEST_F(CbfTest, DataFilesAreFoundByNameKeyOrPath) {
  // Row 2 differs in case only. Row 3 names another place before the bar and still finds the file
  // under data. Row 4 names a file that does not exist.
  const struct {
    const char* file;
    int16_t code;
  } rows[] = {
      /* 1 */ {"beams", 1},
      /* 2 */ {"BEAMS.cbf", 1},
      /* 3 */ {"UserData|Beams.cbf", 1},
      /* 4 */ {"XavData|nothing.cbf", 0},
      /* 5 */ {"", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    int32_t h = 0;
    // A fresh handle for each row, so no row starts with the file of the one before.
    ASSERT_EQ(Cbf_InitData(&h, 0), 1);
    EXPECT_EQ(Cbf_SetDataFile(h, row.file), row.code);
    Cbf_CloseData(h);
  }
  int32_t h = 0;
  ASSERT_EQ(Cbf_InitData(&h, 0), 1);
  EXPECT_EQ(Cbf_SetDataFile(h, root.native("data/beams.cbf").c_str()), 1);
  // The section header is not closed, so the file is found but cannot be parsed.
  ASSERT_TRUE(root.write("data/bad.cbf", "[Parts\n"));
  EXPECT_EQ(Cbf_SetDataFile(h, "bad"), 0);
  // Starts at -1 so that the 3 below can only come from the call.
  int32_t count = -1;
  EXPECT_EQ(Cbf_GetPartCount(h, &count), 1);   // the earlier file stays
  EXPECT_EQ(count, 3);
  // A file past the budget of a data file is refused by its size (a sparse 3 GB file: nothing read).
  ASSERT_TRUE(root.write("data/huge.cbf", ""));
  // The 64-bit type is needed: 3 << 30 is 3221225472, more than a 32-bit int holds.
  std::filesystem::resize_file(root.native("data/huge.cbf"), uint64_t{3} << 30);
  // Cleared first, so the code read below was set by this call and not left over from an earlier
  // one.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(Cbf_SetDataFile(h, "XavData|huge"), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  EXPECT_EQ(Cbf_GetPartCount(h, &count), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Cbf_CloseData(h), 1);
  // The first close has ended the handle, so a second one finds nothing to close, and the count
  // below is refused as well.
  EXPECT_EQ(Cbf_CloseData(h), 0);
  EXPECT_EQ(Cbf_GetPartCount(h, &count), 0);
  EXPECT_EQ(Cbf_InitData(&h, 9999), 0);   // no such process
}

TEST_F(CbfTest, TextsEndWithANulInsideTheRoomOrFillIt) {
  const std::string longItem(450, 'x');
  // 450 characters lie between two steps of the loop below, so the text overfills two buffers
  // before it fits. The item "Empty" has a name but no value.
  ASSERT_TRUE(root.write("data/long.cbf", "[Data]\nLong = " + longItem + "\nEmpty =\n"));
  int32_t h = 0;
  ASSERT_EQ(Cbf_InitData(&h, 0), 1);
  ASSERT_EQ(Cbf_SetDataFile(h, "long"), 1);
  // The wrapper of the shell reads with 200, 400, 600 blanks until a NUL comes back.
  int calls = 0;
  std::string got;
  for (size_t room = 200; room <= 32600; room += 200) {
    Buffer b(room);
    ++calls;
    // A text that does not fit still gives 1; the caller learns it only from the missing NUL. The
    // item is also asked for in another case than the file uses.
    ASSERT_EQ(Cbf_GetAnyItem(h, "[Data]", "long", b.data()), 1);
    // Nothing may be written past the room, whether the text fits or not.
    EXPECT_TRUE(b.untouchedAfter());
    if (b.nulInsideRoom()) {
      got = b.text();
      break;
    }
    EXPECT_EQ(b.text().size(), room);   // filled, no NUL
  }
  // 450 characters fill the rooms of 200 and 400; the one of 600 is the first with space for a
  // NUL.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(got, longItem);
  Buffer exact(450);   // exactly the length: no room for the NUL
  EXPECT_EQ(Cbf_GetAnyItem(h, "Data", "Long", exact.data()), 1);
  EXPECT_FALSE(exact.nulInsideRoom());
  // Both items yield no characters, and the code and the buffer tell them apart: the missing one
  // gives 0 and leaves the blanks, the empty one gives 1 and a NUL.
  Buffer missing(200), empty(200);
  EXPECT_EQ(Cbf_GetAnyItem(h, "Data", "Nothing", missing.data()), 0);
  EXPECT_TRUE(missing.blank());
  EXPECT_EQ(Cbf_GetAnyItem(h, "Data", "Empty", empty.data()), 1);
  EXPECT_EQ(empty.text(), "");
}

TEST_F(CbfTest, PartsVariablesAndValues) {
  int32_t n = 0;
  EXPECT_EQ(Cbf_GetPartCount(handle, &n), 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(Cbf_GetVarCount(handle, &n), 1);
  EXPECT_EQ(n, 6);
  // Names ignore case, and the number is the place in [Variables] counted from 1.
  EXPECT_EQ(index("H"), 1);
  EXPECT_EQ(index("size"), 1);   // through the alias
  EXPECT_EQ(index("nothing"), 0);
  Buffer unit(10), type(5), symbol(200), description(200);
  EXPECT_EQ(Cbf_GetVarUnit(handle, index("G"), unit.data()), 1);
  EXPECT_EQ(unit.text(), "kg/m");
  EXPECT_EQ(Cbf_GetVarType(handle, index("L"), type.data()), 1);
  EXPECT_EQ(type.text(), "L");
  EXPECT_EQ(Cbf_GetVarSymbol(handle, index("mass"), symbol.data()), 1);
  // The symbol is the fourth field of the line, "m" for mass; the third is left empty there.
  EXPECT_EQ(symbol.text(), "m");
  ASSERT_EQ(Cbf_SetLanguage(handle, "CZ"), 1);
  // Variable 1 is h, the only one that [Descriptions.CZ] covers.
  EXPECT_EQ(Cbf_GetVarDescript(handle, 1, description.data()), 1);
  EXPECT_EQ(description.text(), "Vyska");

  // No part has been chosen yet: after a data file is set, the first part is current.
  EXPECT_EQ(value("h"), "80");
  // The cell is S235|>S355: the mark picks the second item, and the value comes without the mark.
  EXPECT_EQ(value("grade"), "S355");   // the default item of a list cell
  // Worked out from the current part: 5.94 * 1000 / 1000.
  EXPECT_EQ(value("mass"), "5.94");    // a formula over the part's values
  ASSERT_EQ(Cbf_SetCurrPartIdx(handle, 2), 1);
  int32_t current = 0;
  EXPECT_EQ(Cbf_GetCurrPartIdx(handle, &current), 1);
  EXPECT_EQ(current, 2);
  // Just outside the range 1 to 3 on both sides; both calls are refused.
  EXPECT_EQ(Cbf_SetCurrPartIdx(handle, 4), 0);
  EXPECT_EQ(Cbf_SetCurrPartIdx(handle, 0), 0);
  // Starts at 0, so the 1 expected below must have been written by the call.
  int32_t result = 0;
  const int32_t length = index("L");
  ASSERT_EQ(Cbf_SetVarValue(handle, length, "2500", &result), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(value("L"), "2500");
  // The formula uses the length just set instead of the 1000 in the table: 8.1 * 2500 / 1000.
  EXPECT_EQ(value("mass"), "20.25");   // 8.1 kg/m * 2.5 m
  ASSERT_EQ(Cbf_SetCurrPartIdx(handle, 1), 1);
  EXPECT_EQ(value("L"), "1000");       // set on part 2 only
}

TEST_F(CbfTest, ListsAndKeys) {
  int32_t n = 0;
  const int32_t grade = index("grade");
  // Counts the items in the cell of part 1, so the answer changes with the current part.
  ASSERT_EQ(Cbf_GetVarListCount(handle, grade, &n), 1);
  ASSERT_EQ(n, 2);
  Buffer item(100);
  EXPECT_EQ(Cbf_GetVarListItem(handle, grade, 2, item.data()), 1);
  EXPECT_EQ(item.text(), ">S355");     // the mark comes with the item
  EXPECT_EQ(Cbf_GetVarListItem(handle, grade, 3, item.data()), 0);
  ASSERT_EQ(Cbf_SetCurrPartIdx(handle, 3), 1);
  EXPECT_EQ(Cbf_GetVarListCount(handle, grade, &n), 1);
  // The cell of part 3 is empty: the call succeeds with no items, and n must be overwritten, as it
  // still held 2.
  EXPECT_EQ(n, 0);

  EXPECT_EQ(Cbf_GetKeyVarCount(handle, &n), 1);
  EXPECT_EQ(n, 2);
  Buffer name(200), value(200), key(200);
  // Key variables keep the order of [Variables], h and then b.
  EXPECT_EQ(Cbf_GetKeyVarName(handle, 2, name.data()), 1);
  EXPECT_EQ(name.text(), "b");
  EXPECT_EQ(Cbf_GetKeyVarValue(handle, 2, value.data()), 1);
  EXPECT_EQ(value.text(), "55");
  EXPECT_EQ(Cbf_GetCurrPartKey(handle, key.data()), 1);
  // The values of the key variables in that same order, h first, joined with a semicolon.
  EXPECT_EQ(key.text(), "100;55");
  // h = 100 fits parts 2 and 3, so the match has to use b as well.
  ASSERT_EQ(Cbf_SetCurrPartKey(handle, "100;50"), 1);
  int32_t current = 0;
  Cbf_GetCurrPartIdx(handle, &current);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(Cbf_SetCurrPartKey(handle, "1;2"), 0);
  Cbf_GetCurrPartIdx(handle, &current);
  EXPECT_EQ(current, 2);   // unchanged
}

TEST_F(CbfTest, ViewsCalcsTablesAndKeywords) {
  int32_t n = 0;
  ASSERT_EQ(Cbf_GetViewCount(handle, &n), 1);
  ASSERT_EQ(n, 2);
  Buffer key(200), name(200), text(500), picture(500);
  ASSERT_EQ(Cbf_GetViewEx(handle, 2, key.data(), name.data(), text.data(), picture.data(), 0), 1);
  EXPECT_EQ(key.text(), "CUT_FP");
  EXPECT_EQ(name.text(), "Cut");
  // The line is split from both ends: the first field is the name, the last the picture, and what
  // lies between is the description with its comma.
  EXPECT_EQ(text.text(), "A cut, with a comma");
  EXPECT_EQ(picture.text(), "cut.png");
  ASSERT_EQ(Cbf_SetLanguage(handle, "CZ"), 1);
  // New blank buffers, since the first four already hold texts.
  Buffer czName(200), k2(200), t2(500), p2(500);
  ASSERT_EQ(Cbf_GetViewEx(handle, 1, k2.data(), czName.data(), t2.data(), p2.data(), 0), 1);
  // View 1 keeps its number in the other language; only its texts come from [Views.CZ].
  EXPECT_EQ(czName.text(), "Model CZ");

  Buffer program(200), title(200), table(500), keyword(200);
  ASSERT_EQ(Cbf_GetCalc(handle, 1, program.data(), title.data()), 1);
  EXPECT_EQ(program.text(), "beam");
  EXPECT_EQ(title.text(), "Beam calculation");
  EXPECT_EQ(Cbf_GetCalc(handle, 2, program.data(), title.data()), 0);
  ASSERT_EQ(Cbf_GetTable(handle, "keys", table.data()), 1);
  // The entry comes back as written in the file, with the part before the bar, ready for
  // Cbf_SetDataFile.
  EXPECT_EQ(table.text(), "XavData|keys.cbf");
  EXPECT_EQ(Cbf_GetKeyWord(handle, "Picture", keyword.data(), 0, "0"), 1);
  EXPECT_EQ(keyword.text(), "nosnik.png");   // the language's keyword
  // There is no [Keywords.EN], so the plain section answers again.
  ASSERT_EQ(Cbf_SetLanguage(handle, "EN"), 1);
  Buffer second(200), none(200);
  EXPECT_EQ(Cbf_GetKeyWord(handle, "picture", second.data(), 2, "0"), 1);
  // Index 2 picks the second of the comma-separated entries, counted from 1.
  EXPECT_EQ(second.text(), "beam-small.png");
  // The code is 0 although the buffer is filled: the text below is the caller's default, not a
  // keyword.
  EXPECT_EQ(Cbf_GetKeyWord(handle, "Icon", none.data(), 0, "0"), 0);
  EXPECT_EQ(none.text(), "0");   // the default text
}
