// Data files: sections, tables, variables per standard, lists, and refused texts.
#include <gtest/gtest.h>

#include "testsupport/refused.h"
#include "xavcbf/datafile.h"
#include "xavcbf/library.h"

using cbf::DataFile;

namespace {

// The text opens with a byte order mark and a comment and mixes both kinds of line end, so reading
// it at all is part of the test. Only ANS has sections of its own; ISO must fall back to the plain
// ones.
const char* kSample =
    "\xEF\xBB\xBF; a sample\n"
    "[Data]\n"
    "Title = Sample parts\r\n"
    "[Variables]\n"
    "d = mm, L, K, d1, Diameter, over all\n"
    "name = , T\n"
    "L = mm, L, M\n"
    "[Variables.ANS]\n"
    "d = in, L, K\n"
    "[Alias]\n"
    "D1 = d\n"
    "[Parts]\n"
    "d    name            L\n"
    "10   \"Ring \"\"A\"\"\"  6|8|>10\n"
    "12   \"\"              \n"
    "[Parts.ANS]\n"
    "d\n"
    "0.5\n"
    "[List.name]\n"
    "Ring A\n"
    "Ring B\n";

}  // namespace

TEST(CbfDataFile, ReadsSectionsTablesAndVariables) {
  std::string error;
  auto file = DataFile::parse(kSample, &error);
  ASSERT_TRUE(file) << error;
  // The section may be asked for with its brackets, and case does not count in section or item
  // names.
  EXPECT_EQ(file->item("[data]", "TITLE"), "Sample parts");
  EXPECT_EQ(file->item("Alias", "d1"), "d");
  EXPECT_FALSE(file->item("Alias", "x"));

  const cbf::Table* table = file->table("ISO");   // no [Parts.ISO]: the plain table
  ASSERT_TRUE(table);
  EXPECT_EQ(table->columns, (std::vector<std::string>{"d", "name", "L"}));
  ASSERT_EQ(table->rows.size(), 2u);
  // Inside quotes a doubled quote stands for one, and the list cell keeps its bars and its mark as
  // raw text.
  EXPECT_EQ(table->rows[0], (std::vector<std::string>{"10", "Ring \"A\"", "6|8|>10"}));
  // The row has only two cells, 12 and a quoted empty one; the missing third is filled up with an
  // empty text.
  EXPECT_EQ(table->rows[1], (std::vector<std::string>{"12", "", ""}));
  // Columns count from 0 here, unlike the variables and parts of the Cbf_ functions.
  EXPECT_EQ(table->column("l"), 2);
  EXPECT_EQ(file->table("ans")->rows.size(), 1u);

  auto vars = file->variables("ISO");
  ASSERT_EQ(vars.size(), 3u);
  EXPECT_EQ(vars[0].description, "Diameter, over all");   // the description is the rest of the line
  EXPECT_TRUE(vars[0].isKey());
  EXPECT_EQ(vars[1].type, "T");
  EXPECT_TRUE(vars[2].hasCellLists());
  auto ans = file->variables("ANS");
  // [Variables.ANS] replaces the plain section and is not merged with it: one variable, not three.
  ASSERT_EQ(ans.size(), 1u);
  EXPECT_EQ(ans[0].unit, "in");
  EXPECT_EQ(file->list("NAME"), (std::vector<std::string>{"Ring A", "Ring B"}));
}

TEST(CbfDataFile, RefusesWhatIsNotADataFile) {
  // Row 3 is a repetition because section names ignore case. Row 4 has three cells under two
  // columns; too few cells, by contrast, are accepted.
  const struct {
    const char* what;
    const char* text;
  } rows[] = {
      /* 1 */ {"text before a section", "x = 1\n"},
      /* 2 */ {"item without =", "[Data]\nTitle\n"},
      /* 3 */ {"section twice", "[Data]\n[data]\n"},
      /* 4 */ {"too many cells", "[Parts]\na b\n1 2 3\n"},
      /* 5 */ {"unclosed quote", "[Parts]\na\n\"x\n"},
      /* 6 */ {"bad header", "[Parts\n"},
  };
  testsupport::expectRefused(
      rows, [](const char* text, std::string* error) { return bool(DataFile::parse(text, error)); });
}

TEST(CbfFormula, Expressions) {
  // Knows two names only; row 6 asks for X and so the whole expression has no value.
  auto lookup = [](std::string_view name) -> std::optional<double> {
    if (name == "G") return 7.85;
    if (name == "L") return 2000;
    return std::nullopt;
  };
  // Row 2 shows that the power binds tighter than the sign: -4 + 9 = 5, where (-2)^2 would give
  // 13. Row 3 groups from the right: 2^9 = 512, not 8^2 = 64.
  const struct {
    const char* expression;
    std::optional<double> value;
  } rows[] = {
      /* 1 */ {"G*L/1000", 15.7},
      /* 2 */ {"-2^2 + (1 + 2) * 3", 5},
      /* 3 */ {"2^3^2", 512},
      /* 4 */ {"1/0", std::nullopt},
      /* 5 */ {"G*", std::nullopt},
      /* 6 */ {"X + 1", std::nullopt},
      /* 7 */ {"(1", std::nullopt},
      /* 8 */ {"-(-(-(1)))", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.expression);
    auto v = cbf::evaluate(row.expression, lookup);
    // Must be an ASSERT: the expected value is dereferenced below and would be empty if the two
    // disagreed.
    ASSERT_EQ(v.has_value(), row.value.has_value());
    if (v) {
      EXPECT_NEAR(*v, *row.value, 1e-12);
    }
  }
}

// Nesting a reader cannot afford is refused by name, at the bound and far beyond it.
TEST(CbfFormula, DeepNestingIsRefused) {
  auto none = [](std::string_view) -> std::optional<double> { return std::nullopt; };
  // Builds n openings, a 1 and n closings: "(" with 2 gives ((1)). Signs and powers nest without a
  // closing text.
  auto nested = [](const std::string& open, int n, const std::string& close) {
    std::string text;
    for (int i = 0; i < n; ++i) text += open;
    text += "1";
    for (int i = 0; i < n; ++i) text += close;
    return text;
  };
  const int bound = cbf::kMaxFormulaNesting;
  // Row 1 is the deepest nesting of parentheses accepted, row 2 one more. The long rows need a
  // refusal that comes before the nesting is followed to its end, for parentheses, signs, powers
  // and a mix of sign and parenthesis.
  const struct {
    std::string expression;
    bool refused;
  } rows[] = {
      /* 1 */ {nested("(", bound - 1, ")"), false},
      /* 2 */ {nested("(", bound, ")"), true},
      /* 3 */ {nested("(", 100000, ")"), true},
      /* 4 */ {nested("-", 100000, ""), true},
      /* 5 */ {nested("2^", 100000, ""), true},
      /* 6 */ {nested("-(", 50000, ")"), true},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    // Traced by row number, because an expression here can be 200001 characters long.
    SCOPED_TRACE("row " + std::to_string(i + 1));
    std::string error;
    auto v = cbf::evaluate(rows[i].expression, none, &error);
    EXPECT_EQ(v.has_value(), !rows[i].refused);
    if (rows[i].refused) {
      EXPECT_EQ(error, "nested deeper than " + std::to_string(bound) + " levels");
    }
  }
}
