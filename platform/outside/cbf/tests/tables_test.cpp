// The shipped standard-part tables, opened as the shaft program opens them: through the table
// names of its data file, for each standard; every column it reads exists, the keys ascend, and
// rows picked by diameter give the values of the standards.
#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "win/testing.h"
#include "xavcbf/xavcbf.h"

namespace {

// Hands the call a buffer of blanks and cuts the answer at its NUL; if the room is filled, the
// string's own terminator ends it. "<failed>" keeps a refused call apart from an empty text.
std::string text(size_t room, const std::function<int16_t(char*)>& call) {
  std::string b(room, ' ');
  return call(b.data()) ? std::string(b.c_str()) : "<failed>";
}

// Reads the number at the start of the text with a decimal point whatever the locale. A text
// without one, "<failed>" included, gives 0.
double number(const std::string& s) {
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// The handle main holds the data file that names the tables; each table is then opened on a handle
// of its own, so moving through its rows does not disturb main.
class TablesTest : public win::test::RootTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.copyFromInstall("data"));
    ASSERT_EQ(Cbf_InitData(&main, 0), 1);
    ASSERT_EQ(Cbf_SetDataFile(main, "rotacalc"), 1);
  }

  // Opens a table the way the shaft program does.
  int32_t open(const char* table, const char* standard) {
    int32_t process = 0, handle = 0;
    Cbf_OpenProcess(&process, "");
    Cbf_InitData(&handle, process);
    // The table name is resolved through main first, and only the file name it gives is opened on
    // the new handle.
    const std::string file = text(500, [&](char* b) { return Cbf_GetTable(main, table, b); });
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this function has
    // to answer a handle.
    EXPECT_EQ(Cbf_SetDataFile(handle, file.c_str()), 1) << table << " -> " << file;
    EXPECT_EQ(Cbf_SetStandard(handle, standard), 1);
    return handle;
  }
  int32_t var(int32_t h, const char* name) {
    // Stays 0 when the name is unknown, which callers can test since variables count from 1.
    int32_t i = 0;
    Cbf_GetVarIndex(h, &i, name);
    return i;
  }
  std::string value(int32_t h, const char* name) {
    const int32_t i = var(h, name);
    return text(200, [&](char* b) { return Cbf_GetVarValue(h, i, b); });
  }
  // The first row whose key reaches the diameter (the last row when none does).
  int fit(int32_t h, const char* key, double diameter) {
    // The search works by moving the current part and leaves it on the row found; value()
    // afterwards reads from that row. Callers therefore often ignore the number returned.
    int32_t n = 0;
    Cbf_GetPartCount(h, &n);
    for (int r = 1; r <= n; ++r) {
      Cbf_SetCurrPartIdx(h, r);
      // Takes the first key that is large enough, which is the nearest size only if the keys
      // ascend: for 23 the row with 24.
      if (number(value(h, key)) >= diameter) return r;
    }
    // No key was large enough. The last row visited is still the current part, though the answer
    // is 0.
    return 0;
  }

  int32_t main = 0;
};

}  // namespace

TEST_F(TablesTest, EveryTableHasTheColumnsTheShaftReads) {
  // The first column of each row is the key whose order is checked below, so it must stay in
  // front.
  const struct {
    const char* table;
    std::vector<const char*> columns;
  } rows[] = {
      {"RETRINGS", {"d", "nmin", "m", "D2"}},
      {"KEYS", {"d", "D", "b", "t1", "L"}},
      {"LOCKWASHERS", {"ds", "f", "M", "B", "s", "tpi", "stoupani zavitu"}},
      {"NECKS1", {"d", "b", "b1", "b2", "h", "R", "p"}},
      {"NECKS2", {"d", "b", "h", "R", "b1", "p"}},
      {"NECKS3", {"d", "b", "b1", "h", "h1", "R", "p"}},
  };
  for (const char* standard : {"CSN", "DIN", "ISO", "ANS"})
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.table) + " " + standard);
      const int32_t h = open(row.table, standard);
      // EXPECT lets one run name every missing column of a table.
      for (const char* column : row.columns) EXPECT_GT(var(h, column), 0) << column;
      int32_t n = 0;
      ASSERT_EQ(Cbf_GetPartCount(h, &n), 1);
      EXPECT_GE(n, 4);
      const char* key = row.columns[0];
      // Below any size, so the first key passes even when it is 0. A later key that cannot be read
      // counts as 0 and fails.
      double previous = -1;
      for (int r = 1; r <= n; ++r) {
        Cbf_SetCurrPartIdx(h, r);
        const double k = number(value(h, key));
        // Strictly greater: two rows with the same key fail as well.
        EXPECT_GT(k, previous) << "row " << r;   // keys ascend
        previous = k;
      }
      const std::string unit = text(10, [&](char* b) { return Cbf_GetVarUnit(h, var(h, key), b); });
      // The unit is mm for ANS too, so one diameter can be looked up under all four standards.
      EXPECT_EQ(unit, "mm");
    }
}

TEST_F(TablesTest, RowsPickedByDiameterGiveTheStandardsValues) {
  const int32_t rings = open("RETRINGS", "ISO");
  // Stops the test if no ring fits, as the values below would then come from the wrong row.
  ASSERT_GT(fit(rings, "d", 24), 0);
  // Values are compared as text, so the way a number is written in the table counts too.
  EXPECT_EQ(value(rings, "D2"), "22.9");
  EXPECT_EQ(value(rings, "m"), "1.3");
  EXPECT_EQ(value(rings, "nmin"), "1.7");
  fit(rings, "d", 23);   // between two sizes: the next larger ring
  EXPECT_EQ(value(rings, "d"), "24");

  const int32_t keys = open("KEYS", "DIN");
  // A range is found by its upper end: the first key of at least 22 closes the range up to 22,
  // while 22.5 below already falls into the next one.
  fit(keys, "d", 22);    // over 17 up to 22: key 6 x 6
  EXPECT_EQ(value(keys, "b"), "6");
  EXPECT_EQ(value(keys, "t1"), "3.5");
  int32_t n = 0;
  ASSERT_EQ(Cbf_GetVarListCount(keys, var(keys, "L"), &n), 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(text(100, [&](char* b) { return Cbf_GetVarListItem(keys, var(keys, "L"), 1, b); }), "14");
  // Items count from 1, so the count itself is the number of the last item.
  EXPECT_EQ(text(100, [&](char* b) { return Cbf_GetVarListItem(keys, var(keys, "L"), n, b); }), "70");
  fit(keys, "D", 22.5);  // over 22 up to 30: key 8 x 7
  EXPECT_EQ(value(keys, "b"), "8");
  EXPECT_EQ(value(keys, "t1"), "4");

  const int32_t nuts = open("LOCKWASHERS", "ISO");
  fit(nuts, "ds", 25);   // KM5 / MB5
  EXPECT_EQ(value(nuts, "f"), "5");
  EXPECT_EQ(value(nuts, "M"), "23");
  EXPECT_EQ(value(nuts, "B"), "7");
  EXPECT_EQ(value(nuts, "stoupani zavitu"), "1.5");
  // Agrees with the column before it: 25.4 / 1.5 = 16.93.
  EXPECT_EQ(value(nuts, "tpi"), "16.93");

  const int32_t necks = open("NECKS2", "DIN");
  fit(necks, "d", 30);   // over 18 up to 80: r 0.6 x t1 0.3
  EXPECT_EQ(value(necks, "R"), "0.6");
  EXPECT_EQ(value(necks, "h"), "0.3");
  EXPECT_EQ(value(necks, "b"), "2.5");
}

TEST_F(TablesTest, TheDataFileOffersViewsAndItsCalculation) {
  int32_t n = 0;
  ASSERT_EQ(Cbf_GetViewCount(main, &n), 1);
  EXPECT_GE(n, 2);
  // Four separate buffers of blanks, because the function fills all of them in one call and
  // refuses a null one.
  std::string key(200, ' '), name(200, ' '), description(500, ' '), picture(500, ' ');
  ASSERT_EQ(Cbf_GetViewEx(main, 1, key.data(), name.data(), description.data(), picture.data(), 0), 1);
  // Compared through c_str(), which ends at the NUL; the string object itself still has its full
  // length of 200.
  EXPECT_STREQ(key.c_str(), "MODEL");
  std::string program(200, ' '), title(200, ' ');
  ASSERT_EQ(Cbf_GetCalc(main, 1, program.data(), title.data()), 1);
  EXPECT_STREQ(program.c_str(), "rotacalc");
}
