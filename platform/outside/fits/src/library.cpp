// "DuDezUri.Dll": the C entry points over the limits-and-fits model and its dialogs. Nothing is
// written through a pointer unless the call answers 0; text answers go into the callers' blank-
// filled buffers only when they fit.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "dialogs.h"
#include "fits/dudezuri.h"
#include "fits/general.h"
#include "fits/iso286.h"
#include "outside/buffers.h"
#include "win/shell.h"

namespace {

// The exported functions check their pointers, ask the fits model or run a dialog, and pass the
// outcome on as one of these codes. The model works in micrometres and the callers in millimetres,
// so deviations are divided by 1000 on the way out and multiplied by 1000 on the way in. Lists
// leave as one malloc block that the caller gives back through FreeSymbols or FreeGrades. The
// dialog functions work on local copies and write to the caller only after OK and after the text
// has fitted.
constexpr int kFound = 0, kNotFound = 1, kRefused = 2;

// The longest answers: a zone ("ZC11") and a fit ("ZC11/zc11").
constexpr size_t kZoneRoom = 4, kFitRoom = 9;

// Guards the pointer in gStandard, not the text: the text is a string literal, so a pointer handed
// out earlier stays valid after the standard changes.
std::mutex gStandardLock;
const char* gStandard = "ISO";

// A list as one block: the pointers (null after the last), then the texts.
char** makeList(const std::vector<std::string>& items, int* count) {
  // One pointer more than there are items, for the closing null. With 8-byte pointers "H7" and
  // "g6" need 3 * 8 + 3 + 3 = 30 bytes.
  size_t bytes = (items.size() + 1) * sizeof(char*);
  for (const auto& s : items) bytes += s.size() + 1;
  auto** list = static_cast<char**>(std::malloc(bytes));
  if (!list) return nullptr;
  // The texts start right behind the null pointer's slot; chars need no alignment, so no padding
  // is counted.
  char* text = reinterpret_cast<char*>(list + items.size() + 1);
  for (size_t i = 0; i < items.size(); ++i) {
    list[i] = text;
    std::memcpy(text, items[i].c_str(), items[i].size() + 1);
    text += items[i].size() + 1;
  }
  list[items.size()] = nullptr;
  *count = static_cast<int>(items.size());
  return list;
}

// An empty list answers 1 without allocating, and so does a failed malloc; in both cases list and
// count keep their old values.
int answerList(const std::vector<std::string>& items, char*** list, int* count) {
  if (!list || !count) return kRefused;
  if (items.empty()) return kNotFound;
  char** made = makeList(items, count);
  if (!made) return kNotFound;
  *list = made;
  return kFound;
}

// The answer and its NUL when they fit the caller's room and `most`; else nothing is written.
int answerText(char* buffer, const std::string& text, size_t most) {
  if (!buffer) return kRefused;
  // Two separate limits: the longest answer the function may give, and the room found in this very
  // buffer.
  if (text.size() > most || text.size() > outside::roomOf(buffer)) return kNotFound;
  outside::writeNulBehind(buffer, text);
  return kFound;
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : ",") + s;
  return out;
}

// The present symbol of a caller's buffer, without its blanks.
std::string present(const char* buffer) {
  // Reads up to the first NUL, so the caller's buffer must be terminated even when it holds only
  // blanks.
  std::string s(buffer);
  const size_t first = s.find_first_not_of(' ');
  // Without this, substr would throw for an all-blank buffer, which simply means that nothing is
  // chosen yet.
  if (first == std::string::npos) return "";
  // For "  H7 " first is 2 and the last non-blank is 3, so 3 - 2 + 1 = 2 characters are kept.
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Turns one half-width into a pair: 0.2 becomes +0.2 and -0.2. The pointers are tested first, so a
// null one answers 2 even when there is no value.
int answerPair(std::optional<double> symmetric, double* upper, double* lower) {
  if (!upper || !lower) return kRefused;
  if (!symmetric) return kNotFound;
  *upper = *symmetric;
  *lower = -*symmetric;
  return kFound;
}

}  // namespace

extern "C" {

// Null or empty letters list the standard grades that have a tolerance at this size; otherwise the
// grades come from the offered zones carrying exactly these letters.
int GetValidGrades(double size, const char* letters, char*** grades, int* count) {
  std::vector<std::string> out;
  if (!letters || !*letters) {
    for (int g = fits::kIT01; g <= 18; ++g)
      if (fits::standardTolerance(g, size)) out.push_back(fits::gradeName(g));
  } else {
    // The case of the first letter picks the hole or the shaft zones. The full comparison below is
    // case-sensitive too, so "H" and "h" give separate answers.
    const bool holes = letters[0] >= 'A' && letters[0] <= 'Z';
    for (const auto& z : fits::offeredZones(holes, size)) {
      auto zone = fits::parseZone(z);
      if (zone && zone->letters == letters) out.push_back(std::to_string(zone->grade));
    }
  }
  return answerList(out, grades, count);
}

int GetGradeSize(double size, const char* grade, double* tolerance) {
  if (!grade || !tolerance) return kRefused;
  auto g = fits::parseGrade(grade);
  // An unreadable grade and a grade without a value at this size end alike, in an empty optional
  // and answer 1.
  auto it = g ? fits::standardTolerance(*g, size) : std::nullopt;
  if (!it) return kNotFound;
  *tolerance = *it / 1000.0;
  return kFound;
}

int GetDeviations(double size, const char* symbol, double* upper, double* lower) {
  if (!symbol || !upper || !lower) return kRefused;
  auto d = fits::deviations(symbol, size);
  if (!d) return kNotFound;
  *upper = d->upper / 1000.0;
  *lower = d->lower / 1000.0;
  return kFound;
}

int GetShaftSymbols(double size, char*** symbols, int* count) {
  return answerList(fits::offeredZones(false, size), symbols, count);
}

int GetHoleSymbols(double size, char*** symbols, int* count) {
  return answerList(fits::offeredZones(true, size), symbols, count);
}

// Pointers and texts share one block, so a single free releases all of it and the count is not
// needed. The single texts must not be freed.
void FreeSymbols(char** symbols, int) { std::free(symbols); }

void FreeGrades(char** grades, int) { std::free(grades); }

int GetValidAngleGrades(char*** grades, int* count) { return answerList(fits::angularGrades(), grades, count); }

int GetAngleDeviation(const char* grade, double length, double* upper, double* lower) {
  if (!grade) return kRefused;
  auto at = fits::angularTolerance(grade, length);
  // The tolerance is the full width of the zone, so half goes to each side: about 0.01146 degrees
  // for AT6 at 50 mm becomes +0.00573 and -0.00573.
  return answerPair(at ? std::optional<double>(*at / 2) : std::nullopt, upper, lower);
}

const char* CurrentStandard(void) {
  std::lock_guard<std::mutex> lock(gStandardLock);
  return gStandard;
}

void SetCurrentStandard(const char* name) {
  if (!name) return;
  // Stores the library's own literal, not the caller's pointer, so the name may be released after
  // the call. "din" is kept as "DIN"; an unknown name changes nothing.
  for (const char* known : {"ISO", "DIN", "ANSI"})
    if (strcasecmp(name, known) == 0) {
      std::lock_guard<std::mutex> lock(gStandardLock);
      gStandard = known;
    }
}

int ShowDevDialog(double* size, char* symbol, int) {
  if (!size || !symbol) return kRefused;
  double s = *size;
  std::string zone = present(symbol);
  if (fits::runZoneDialog(s, zone) != IDOK) return kNotFound;
  // The symbol goes first because it is the only write that can fail; if it does not fit, the size
  // is still the caller's old one.
  if (answerText(symbol, zone, kFitRoom) != kFound) return kRefused;
  *size = s;
  return kFound;
}

int ShowFitDialog2(double* size, char* symbol, int, double* holeUpper, double* holeLower, double* shaftUpper,
                   double* shaftLower) {
  if (!size || !symbol) return kRefused;
  double s = *size;
  fits::FitAnswer answer;
  if (fits::runFitDialog(s, present(symbol), answer) != IDOK) return kNotFound;
  if (answerText(symbol, answer.fit, kFitRoom) != kFound) return kRefused;
  *size = s;
  // Each deviation pointer may be null, which is how ShowFitDialog asks for the fit alone.
  if (holeUpper) *holeUpper = answer.hole.upper / 1000.0;
  if (holeLower) *holeLower = answer.hole.lower / 1000.0;
  if (shaftUpper) *shaftUpper = answer.shaft.upper / 1000.0;
  if (shaftLower) *shaftLower = answer.shaft.lower / 1000.0;
  return kFound;
}

int ShowFitDialog(double* size, char* symbol, int flags) {
  return ShowFitDialog2(size, symbol, flags, nullptr, nullptr, nullptr, nullptr);
}

int ShowAngleDevDialog(double angle, double length, int* unit, double* upper, double* lower, int* limits,
                       int* decimals) {
  if (!unit || !upper || !lower || !limits || !decimals) return kRefused;
  // The caller's five values are input as well as output: they fill the dialog's answer before it
  // opens, so all must be set beforehand.
  fits::AngleAnswer answer{*unit, *upper, *lower, *limits, *decimals};
  if (fits::runAngleDialog(angle, length, answer) != IDOK) return kNotFound;
  *unit = answer.unit;
  *upper = answer.upper;
  *lower = answer.lower;
  *limits = answer.limits;
  *decimals = answer.decimals;
  return kFound;
}

int GetUsualFitBaseShaft(char* buffer) {
  const std::string text = joined(fits::usualShaftBasisFits());
  // Passing the text's own length as the limit switches that check off; only the room in the
  // buffer decides.
  return answerText(buffer, text, text.size());
}

int GetUsualFitBaseHole(char* buffer) {
  const std::string text = joined(fits::usualHoleBasisFits());
  return answerText(buffer, text, text.size());
}

int GetUsualDeviations(char* buffer) {
  const std::string text = joined(fits::usualZones());
  return answerText(buffer, text, text.size());
}

int GetEqFitSymbol(double size, double upper, double lower, char* buffer) {
  if (!buffer) return kRefused;
  // Back to the model's micrometres: 0.021 and 0 mm at size 25 are asked as 21 and 0, the
  // deviations of H7.
  auto zone = fits::zoneOf(upper * 1000.0, lower * 1000.0, size);
  if (!zone) return kNotFound;
  return answerText(buffer, *zone, kZoneRoom);
}

int GetDimDevUntoler(double size, const char* tolClass, double* upper, double* lower) {
  if (!tolClass) return kRefused;
  // Not halved, unlike the angle grades: the general tolerance is already the plus-minus value, so
  // "m" at 25 mm gives +0.2 and -0.2.
  return answerPair(fits::generalLinear(tolClass, size), upper, lower);
}

int GetAngDevUntoler(double shorterSide, const char* tolClass, double* upper, double* lower) {
  if (!tolClass) return kRefused;
  return answerPair(fits::generalAngular(tolClass, shorterSide), upper, lower);
}

int GetCurrUnit(void) { return 0; }

void SetHlpCmdPtr(DuDezUriHelpProc help) { fits::setHelpCallback(help); }

}  // extern "C"
