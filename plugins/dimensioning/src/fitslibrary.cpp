// CDUDezUriLib: the limits-and-fits library loaded by path, its 23 entry points looked up by
// name in the library's order, and the calls the module makes, each with buffers of the room the
// library's answers need.
#include "dudezurilib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "win/modules.h"

namespace {

// The library's entry points in the order they are looked up.
const char* const kNames[23] = {
    "GetValidGrades",       "GetGradeSize",        "GetDeviations",      "GetShaftSymbols",    "GetHoleSymbols",
    "FreeSymbols",          "FreeGrades",          "GetValidAngleGrades", "GetAngleDeviation", "CurrentStandard",
    "SetCurrentStandard",   "ShowFitDialog",       "ShowFitDialog2",     "ShowDevDialog",      "ShowAngleDevDialog",
    "GetUsualFitBaseShaft", "GetUsualFitBaseHole", "GetUsualDeviations", "GetEqFitSymbol",     "GetDimDevUntoler",
    "GetAngDevUntoler",     "GetCurrUnit",         "SetHlpCmdPtr"};

// Each value is an index into kNames and, because load() fills entries_ in that order, into
// entries_ too: kGetDeviations is 2 because "GetDeviations" is the third name. A name inserted in
// or moved within the table shifts these numbers, and a call would then reach the wrong function.
enum Entry {
  kGetDeviations = 2,
  kSetCurrentStandard = 10,
  kShowFitDialog = 11,
  kShowDevDialog = 13,
  kShowAngleDevDialog = 14,
  kGetUsualDeviations = 17,
  kGetEqFitSymbol = 18,
  kSetHlpCmdPtr = 22,
};

// The entries are kept as untyped pointers and cast to these types at the call, so the compiler
// cannot check them. A parameter list changed here must match the library's function exactly.
typedef void (*SetStandardFn)(const char*);
typedef int (*DeviationsFn)(double, const char*, double*, double*);
typedef int (*SymbolDialogFn)(double*, char*, int);
typedef int (*AngleDialogFn)(double, double, int*, double*, double*, int*, int*);
typedef int (*ListFn)(char*);
typedef int (*EqualFn)(double, double, double, char*);
typedef void (*HelpFn)(void (*)(int));

// A buffer of blanks of `room` characters (and its NUL), the text at its start.
std::string blanks(int room, const CString& text = CString()) {
  // For a room of 5 and the text "H7" the result is "H7", three blanks and the NUL at index 5.
  std::string buffer(static_cast<size_t>(room) + 1, ' ');
  buffer.back() = '\0';
  // A longer text is cut to the room. The dialog calls avoid this by asking for the larger of
  // kSymbolRoom and the text's length.
  const size_t n = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(room));
  std::memcpy(buffer.data(), text.GetString(), n);
  return buffer;
}

// The answer in a buffer without its blanks.
CString unpadded(const std::string& buffer) {
  // Reading stops at the first NUL the library wrote. After that every blank goes, also one inside
  // the text, not just the padding at its end.
  CString text(buffer.c_str());
  text.Remove(' ');
  return text;
}

}  // namespace

CDUDezUriLib::~CDUDezUriLib() { unload(); }

// All or nothing: either the 23 entries are found and library_ is set, or nothing stays loaded.
// Each call to the library starts here, which costs nothing once library_ is set. A failure is not
// remembered, so the next call tries again.
int CDUDezUriLib::load() {
  if (library_) return 1;
  HMODULE module = LoadLibraryA(fileName_);
  if (!module) return 0;
  for (int i = 0; i < 23; ++i) {
    entries_[i] = reinterpret_cast<void*>(GetProcAddress(module, kNames[i]));
    if (entries_[i]) continue;
    // The names found before the missing one already point into the module, so they are cleared
    // together with its release.
    FreeLibrary(module);
    std::memset(entries_, 0, sizeof entries_);
    return 0;
  }
  library_ = module;
  return 1;
}

// The entry pointers are dead once the module is freed, hence the clearing. With library_ null
// again, a later call simply reloads.
void CDUDezUriLib::unload() {
  if (!library_) return;
  FreeLibrary(static_cast<HMODULE>(library_));
  library_ = nullptr;
  std::memset(entries_, 0, sizeof entries_);
}

// Needs a loaded library, so the callers run load() first. Each dialog call passes the help
// function again just before it opens.
void CDUDezUriLib::giveHelp() { reinterpret_cast<HelpFn>(entry(kSetHlpCmdPtr))(help_); }

int CDUDezUriLib::setCurrentStandard(const char* name) {
  if (!load()) return kUnavailable;
  reinterpret_cast<SetStandardFn>(entry(kSetCurrentStandard))(name ? name : "");
  return 0;
}

// Lengths are multiplied by unit_ on the way in and divided by it on the way out. With unit_ 25.4,
// a size of 2 is asked as 50.8 and an answer of 0.0254 comes back as 0.001. The caller's values
// change only when the library returns 0.
int CDUDezUriLib::getDeviations(double size, const char* symbol, double& upper, double& lower) {
  if (!load()) return kUnavailable;
  double up = 0, low = 0;
  const int rc = reinterpret_cast<DeviationsFn>(entry(kGetDeviations))(size * unit_, symbol ? symbol : "", &up, &low);
  if (rc == 0) {
    upper = up / unit_;
    lower = low / unit_;
  }
  return rc;
}

int CDUDezUriLib::showDevDialog(double& size, CString& symbol) {
  if (!load()) return kUnavailable;
  giveHelp();
  // The library reads the symbol from this buffer and writes its answer over it, so the buffer
  // must hold both the old text and the longest answer.
  std::string buffer = blanks(std::max(kSymbolRoom, symbol.GetLength()), symbol);
  double at = size * unit_;
  const int rc = reinterpret_cast<SymbolDialogFn>(entry(kShowDevDialog))(&at, buffer.data(), 0);
  if (rc == 0) {
    size = at / unit_;
    symbol = unpadded(buffer);
  }
  return rc;
}

int CDUDezUriLib::showFitDialog(double& size, CString& symbol) {
  if (!load()) return kUnavailable;
  giveHelp();
  std::string buffer = blanks(std::max(kSymbolRoom, symbol.GetLength()), symbol);
  double at = size * unit_;
  const int rc = reinterpret_cast<SymbolDialogFn>(entry(kShowFitDialog))(&at, buffer.data(), 0);
  if (rc == 0) {
    size = at / unit_;
    symbol = unpadded(buffer);
  }
  return rc;
}

// Unlike the other dialogs, nothing is scaled by unit_ here, and the library writes straight into
// the caller's variables, whatever code it returns.
int CDUDezUriLib::showAngleDevDialog(double angle, double length, int& unit, double& upper, double& lower,
                                     int& limits, int& decimals) {
  if (!load()) return kUnavailable;
  giveHelp();
  return reinterpret_cast<AngleDialogFn>(entry(kShowAngleDevDialog))(angle, length, &unit, &upper, &lower, &limits,
                                                                      &decimals);
}

int CDUDezUriLib::getUsualDeviations(CStringList& symbols) {
  if (!load()) return kUnavailable;
  std::string buffer = blanks(kListRoom);
  const int rc = reinterpret_cast<ListFn>(entry(kGetUsualDeviations))(buffer.data());
  if (rc != 0) return rc;
  // The blanks go before the split, so "H7, g6" gives "H7" and "g6". The symbols are appended to
  // whatever the caller's list already holds.
  const CString list = unpadded(buffer);
  for (int start = 0; start < list.GetLength();) {
    // In "H7,,g6" the commas at 2 and 3 give "H7" and an empty piece, which is skipped. No comma
    // follows index 4, so the end of the list closes "g6".
    int comma = list.Find(',', start);
    if (comma < 0) comma = list.GetLength();
    if (comma > start) symbols.AddTail(list.Mid(start, comma - start));
    start = comma + 1;
  }
  return 0;
}

int CDUDezUriLib::getEqFitSymbol(double size, double upper, double lower, CString& symbol) {
  if (!load()) return kUnavailable;
  std::string buffer = blanks(kEqualRoom);
  const int rc = reinterpret_cast<EqualFn>(entry(kGetEqFitSymbol))(size * unit_, upper * unit_,
                                                                             lower * unit_, buffer.data());
  if (rc == 0) symbol = unpadded(buffer);
  return rc;
}

// The fewest decimals that show both deviations, from 0 to 4: 0.025 needs 3 and -0.1 needs 1, so
// the result is 3. A value that does not fit in three decimals gets 4 without a further test.
int CDUDezUriLib::deviationDecimals(double upper, double lower) {
  constexpr int kMost = 4;
  auto needs = [](double value) {
    for (int decimals = 0; decimals < kMost; ++decimals) {
      // Most decimal fractions have no exact binary form, so the scaled value is compared with its
      // nearest integer within 1e-6 instead of for equality.
      const double scaled = value * std::pow(10.0, decimals);
      if (std::fabs(scaled - std::round(scaled)) < 1e-6) return decimals;
    }
    return kMost;
  };
  return std::max(needs(upper), needs(lower));
}
