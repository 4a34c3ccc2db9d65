// The rules of the ISO system of limits and fits over its tables: the range of a nominal size,
// hole deviations from the shaft values (A..H mirrored, the delta rule of K..ZC, the special case
// of M6), the symmetric JS/js, and the zones offered, usual and found by their deviations.
#include <cctype>
#include <cmath>
#include <utility>

#include "fits/iso286.h"
#include "iso286_tables.h"

namespace fits {

namespace {

using tables::kNone;

bool validSize(double nominal) { return std::isfinite(nominal) && nominal > 0 && nominal <= kMaxNominal; }

// Index of the main range holding the size (a size on a boundary belongs to the lower range).
int mainRange(double nominal) {
  for (int i = 0; i < 21; ++i)
    if (nominal <= tables::kMainRanges[i]) return i;
  // standardTolerance checks the size before it calls this, so it uses the result as an index
  // without a test for -1.
  return -1;
}

std::optional<double> lookup(const std::vector<tables::Step>& steps, double nominal) {
  // The steps must stand in rising order, because the first one that reaches the size decides.
  // kNone marks a range without a value and ends the search with no result.
  for (const auto& step : steps)
    if (nominal <= step.upTo) return step.value == kNone ? std::nullopt : std::optional<double>(step.value);
  return std::nullopt;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const tables::LetterSteps* shaftRow(std::string_view letters) {
  for (const auto& row : tables::kShaftDeviations)
    if (row.letters == letters) return &row;
  return nullptr;
}

// The letters of both systems in the standard's order; "j" and "js" have no row of their own.
const std::vector<std::string>& shaftLetters() {
  static const std::vector<std::string> letters = {"a", "b",  "c", "cd", "d", "e", "ef", "f", "fg", "g",
                                                   "h", "js", "j", "k",  "m", "n", "p",  "r", "s",  "t",
                                                   "u", "v",  "x", "y",  "z", "za", "zb", "zc"};
  return letters;
}

// The grades of each letter in the standard's tables of zones (the same for holes and shafts
// but where noted).
std::pair<int, int> offeredGrades(const std::string& letters) {
  // Lower and upper case are separate entries because the ranges differ in places: c goes from 8
  // to 12, C from 8 to 13.
  static const std::vector<std::pair<std::string, std::pair<int, int>>> ranges = {
      {"a", {9, 13}},  {"b", {8, 13}},  {"c", {8, 12}},  {"cd", {5, 10}}, {"d", {5, 13}},  {"e", {5, 10}},
      {"ef", {3, 10}}, {"f", {3, 10}},  {"fg", {3, 10}}, {"g", {3, 10}},  {"h", {1, 18}},  {"js", {1, 18}},
      {"j", {5, 8}},   {"k", {3, 13}},  {"m", {3, 9}},   {"n", {3, 9}},   {"p", {3, 10}},  {"r", {3, 10}},
      {"s", {3, 10}},  {"t", {5, 8}},   {"u", {5, 9}},   {"v", {5, 8}},   {"x", {5, 10}},  {"y", {6, 10}},
      {"z", {6, 11}},  {"za", {6, 11}}, {"zb", {7, 11}}, {"zc", {7, 11}},
      {"A", {9, 13}},  {"B", {8, 13}},  {"C", {8, 13}},  {"CD", {6, 10}}, {"D", {6, 13}},  {"E", {5, 10}},
      {"EF", {3, 10}}, {"F", {3, 10}},  {"FG", {3, 10}}, {"G", {3, 10}},  {"H", {1, 18}},  {"JS", {1, 18}},
      {"J", {6, 8}},   {"K", {3, 10}},  {"M", {3, 10}},  {"N", {3, 11}},  {"P", {3, 10}},  {"R", {3, 10}},
      {"S", {3, 10}},  {"T", {5, 8}},   {"U", {5, 10}},  {"V", {5, 8}},   {"X", {5, 10}},  {"Y", {6, 10}},
      {"Z", {6, 11}},  {"ZA", {6, 11}}, {"ZB", {7, 11}}, {"ZC", {7, 11}}};
  for (const auto& [name, range] : ranges)
    if (name == letters) return range;
  // An empty range: the loop in offeredZones from 0 to -1 does not run.
  return {0, -1};
}

// Delta of the hole rule: IT(grade) - IT(grade - 1) for grades 3 to 8 above 3 mm up to 500 mm.
double delta(int grade, double nominal) {
  if (grade < 3 || grade > 8 || nominal <= 3 || nominal > 500) return 0;
  // The conditions above leave grades 2 to 8 at a valid size, for which standardTolerance has a
  // value, so both can be dereferenced. At 25 mm and grade 7 this is 21 - 13 = 8 um.
  return *standardTolerance(grade, nominal) - *standardTolerance(grade - 1, nominal);
}

// The tables give one limit of the zone and the other follows from the tolerance it: a to h start
// from the upper limit, j and k to zc from the lower, and js is centred on zero.
std::optional<Deviations> shaft(const std::string& letters, int grade, double nominal, double it) {
  if (letters == "js") return Deviations{it / 2, -it / 2};
  if (letters == "j") {
    const std::vector<tables::Step>* row = grade == 5 || grade == 6 ? &tables::kShaftJ56
                                           : grade == 7             ? &tables::kShaftJ7
                                           : grade == 8             ? &tables::kShaftJ8
                                                                    : nullptr;
    if (!row) return std::nullopt;
    auto ei = lookup(*row, nominal);
    if (!ei) return std::nullopt;
    return Deviations{*ei + it, *ei};
  }
  const tables::LetterSteps* row = shaftRow(letters);
  if (!row) return std::nullopt;
  // hole takes A and B from here, so the limit at 1 mm holds for them too.
  if ((letters == "a" || letters == "b") && nominal <= 1) return std::nullopt;
  auto value = lookup(row->steps, nominal);
  if (!value) return std::nullopt;
  // Compared as text, cd, ef and fg also sort before h and take this branch. g6 at 25 mm has es =
  // -7 and it = 13, which gives -7 / -20.
  if (letters <= "h" && letters != "js") return Deviations{*value, *value - it};   // a..h: es
  double ei = *value;
  // The row's value for k applies to grades 4 to 7; outside them the zone starts at zero.
  if (letters == "k" && (grade < 4 || grade > 7)) ei = 0;
  return Deviations{ei + it, ei};
}

std::optional<Deviations> hole(const std::string& letters, int grade, double nominal, double it) {
  if (letters == "JS") return Deviations{it / 2, -it / 2};
  if (letters == "J") {
    // Unlike the tables for shaft j, which hold the lower limit, these hold the upper one, so the
    // tolerance is subtracted.
    const std::vector<tables::Step>* row = grade == 6   ? &tables::kHoleJ6
                                           : grade == 7 ? &tables::kHoleJ7
                                           : grade == 8 ? &tables::kHoleJ8
                                                        : nullptr;
    if (!row) return std::nullopt;
    auto es = lookup(*row, nominal);
    if (!es) return std::nullopt;
    return Deviations{*es, *es - it};
  }
  const std::string own = lower(letters);
  if (own <= "h") {   // A..H: EI = -es
    auto s = shaft(own, grade, nominal, it);
    if (!s) return std::nullopt;
    // The mirrored shaft value is the lower limit: G7 at 25 mm takes es = -7 from g and, with it =
    // 21, gives 28 / 7.
    return Deviations{-s->upper + it, -s->upper};
  }
  const tables::LetterSteps* row = shaftRow(own);
  if (!row) return std::nullopt;
  // Read from the row directly and not through shaft, because the grade rule for k there must not
  // apply to K, which has its own below.
  auto value = lookup(row->steps, nominal);
  if (!value) return std::nullopt;
  const double ei = *value;
  double es;
  if (letters == "K" || letters == "M" || letters == "N") {
    if (nominal > 500 && grade > 8) return std::nullopt;
    // K7 at 25 mm: ei = 2 and delta = 8 give es = 6, so the zone is 6 / -15. From grade 9 on, K
    // and N start at zero above 3 mm, so N9 at 25 mm is 0 / -52, while M keeps -ei.
    if (grade <= 8)
      es = -ei + delta(grade, nominal);
    else
      es = letters == "M" || nominal <= 3 ? -ei : 0;
    // The rule alone would give -20 + 9 = -11 here, so this line must come after it.
    if (letters == "M" && grade == 6 && nominal > 250 && nominal <= 315) es = -9;   // the standard's special case
  } else {   // P..ZC
    // Here delta counts up to grade 7 and not 8: the upper limit of P7 at 25 mm is -22 + 8 = -14,
    // that of P8 is -22.
    es = -ei + (grade <= 7 ? delta(grade, nominal) : 0);
  }
  return Deviations{es, es - it};
}

bool same(double a, double b) { return std::fabs(a - b) < 0.01; }

}  // namespace

std::optional<double> standardTolerance(int grade, double nominal) {
  if (!validSize(nominal) || grade < kIT01 || grade > 18) return std::nullopt;
  const int range = mainRange(nominal);
  if (grade <= 0) {
    // Index 13 is the first range above 500 mm, where IT01 and IT0 have no values.
    if (range >= 13) return std::nullopt;
    return grade == kIT01 ? tables::kIT01[range] : tables::kIT0[range];
  }
  if (grade >= 14 && nominal <= 1) return std::nullopt;
  return tables::kIT[grade - 1][range];
}

std::optional<int> parseGrade(std::string_view text) {
  if (text.size() > 2 && (text[0] == 'I' || text[0] == 'i') && (text[1] == 'T' || text[1] == 't')) text.remove_prefix(2);
  // This must stand before the next test, which refuses a leading zero as in "07". A single "0"
  // passes both and means IT0.
  if (text == "01") return kIT01;
  if (text.empty() || text.size() > 2 || (text.size() == 2 && text[0] == '0')) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 18) return std::nullopt;
  return value;
}

std::string gradeName(int grade) { return grade == kIT01 ? "01" : std::to_string(grade); }

std::optional<Zone> parseZone(std::string_view symbol) {
  while (!symbol.empty() && symbol.front() == ' ') symbol.remove_prefix(1);
  while (!symbol.empty() && symbol.back() == ' ') symbol.remove_suffix(1);
  size_t n = 0;
  while (n < symbol.size() && std::isalpha(static_cast<unsigned char>(symbol[n]))) ++n;
  // The letters run up to the first other character, so "H7/g6" leaves "7/g6" as the grade, which
  // parseGrade refuses.
  if (n == 0 || n > 2) return std::nullopt;
  const std::string letters(symbol.substr(0, n));
  const bool upper = std::isupper(static_cast<unsigned char>(letters[0]));
  for (char c : letters)
    if (static_cast<bool>(std::isupper(static_cast<unsigned char>(c))) != upper) return std::nullopt;
  bool known = false;
  for (const auto& l : shaftLetters()) known = known || l == lower(letters);
  if (!known) return std::nullopt;
  auto grade = parseGrade(symbol.substr(n));
  // parseGrade also knows 01 and 0, but a zone needs a grade from 1 up, so "H0" and "H01" are
  // refused.
  if (!grade || *grade < 1 || symbol.substr(n).size() != std::to_string(*grade).size()) return std::nullopt;
  return Zone{letters, *grade};
}

std::optional<Deviations> deviations(const Zone& zone, double nominal) {
  auto it = standardTolerance(zone.grade, nominal);
  // A Zone that did not come from parseZone can hold grade 0 or -1; these have a tolerance but
  // form no zone.
  if (!it || zone.grade < 1) return std::nullopt;
  return zone.hole() ? hole(zone.letters, zone.grade, nominal, *it) : shaft(zone.letters, zone.grade, nominal, *it);
}

std::optional<Deviations> deviations(std::string_view symbol, double nominal) {
  auto zone = parseZone(symbol);
  if (!zone) return std::nullopt;
  return deviations(*zone, nominal);
}

std::vector<std::string> offeredZones(bool holes, double nominal) {
  std::vector<std::string> out;
  if (!validSize(nominal)) return out;
  for (const auto& l : shaftLetters()) {
    std::string letters = l;
    if (holes)
      for (char& c : letters) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto [first, last] = offeredGrades(letters);
    for (int g = first; g <= last; ++g)
      if (deviations(Zone{letters, g}, nominal)) out.push_back(letters + std::to_string(g));
  }
  return out;
}

// The preferred zones and fits of ISO 286-1 / ANSI B4.2 (first choice).
const std::vector<std::string>& usualZones() {
  static const std::vector<std::string> zones = {"C11", "D9", "F8", "G7", "H7", "H8", "H9", "H11", "K7",
                                                 "N7",  "P7", "S7", "U7", "c11", "d9", "f7", "g6", "h6",
                                                 "h7",  "h9", "h11", "k6", "n6", "p6", "s6", "u6"};
  return zones;
}

const std::vector<std::string>& usualHoleBasisFits() {
  static const std::vector<std::string> fits = {"H11/c11", "H9/d9", "H8/f7", "H7/g6", "H7/h6",
                                                "H7/k6",   "H7/n6", "H7/p6", "H7/s6", "H7/u6"};
  return fits;
}

const std::vector<std::string>& usualShaftBasisFits() {
  static const std::vector<std::string> fits = {"C11/h11", "D9/h9", "F8/h7", "G7/h6", "H7/h6",
                                                "K7/h6",   "N7/h6", "P7/h6", "S7/h6", "U7/h6"};
  return fits;
}

std::optional<std::string> zoneOf(double upper, double lower, double nominal) {
  if (!std::isfinite(upper) || !std::isfinite(lower)) return std::nullopt;
  auto matches = [&](const std::string& symbol) {
    auto d = deviations(symbol, nominal);
    return d && same(d->upper, upper) && same(d->lower, lower);
  };
  // H and h are tried through grades 1 to 18 before the others: 21 / 0 at 25 mm gives "H7". 28 / 7
  // matches neither letter and is found as "G7" among the usual zones.
  for (const char* base : {"H", "h"})
    for (int g = 1; g <= 18; ++g)
      if (matches(base + std::to_string(g))) return base + std::to_string(g);
  for (const auto& z : usualZones())
    if (matches(z)) return z;
  // Holes go first, so 10.5 / -10.5 at 25 mm, which fits JS7 and js7 alike, is reported as "JS7".
  for (bool holes : {true, false})
    for (const auto& z : offeredZones(holes, nominal))
      if (matches(z)) return z;
  return std::nullopt;
}

}  // namespace fits
