// The previous product line's layout and print settings read from its configuration file, the
// BOM variables copied from it, and the list-format folder: the parts program's, else the
// installation's own.
#include "partslist/settings.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "common/kernelsrv.h"
#include "common/rhsrv.h"
#include "win/files.h"

namespace {

// The first two sections are looked up in the old configuration file only; the third is also read
// and written with a null file name, which stands here for the installation's own settings.
constexpr char kPrintSetSection[] = "BOMPRINTSET";
constexpr char kLayoutSection[] = "PartsList";
constexpr char kVariablesSection[] = "BomVariables";

// Ties a key to the field it fills through a pointer to member, so that one loop can serve a whole
// table of keys. A new setting needs only a new row, as long as its field has the type the table
// is for.
template <class Record>
struct IntKey {
  const char* key;
  int Record::*field;
};
template <class Record>
struct TextKey {
  const char* key;
  CString Record::*field;
};

// clang-format off
//  key                  field
const IntKey<TQBomPrintSet> kPrintInts[] = {
    {"LINEBORDER",       &TQBomPrintSet::borderLineWidth},
    {"LINETITLE",        &TQBomPrintSet::titleLineWidth},
    {"LINEHEADER",       &TQBomPrintSet::headerLineWidth},
    {"LINEHOR",          &TQBomPrintSet::horizontalLineWidth},
    {"LINEVER",          &TQBomPrintSet::verticalLineWidth},
    {"ISTITLE",          &TQBomPrintSet::titleShown},
    {"TITLEUP",          &TQBomPrintSet::titleAbove},
    {"TITLEHEIGHT",      &TQBomPrintSet::titleHeight},
    {"TITLEFONTHEIGHT",  &TQBomPrintSet::titleFontHeight},
    {"TITLEFONTBOLD",    &TQBomPrintSet::titleFontBold},
    {"TITLEFONTITAL",    &TQBomPrintSet::titleFontItalic},
    {"ISHEADER",         &TQBomPrintSet::headingShown},
    {"HEADERHEIGHT",     &TQBomPrintSet::headingHeight},
    {"HEADERFONTHEIGHT", &TQBomPrintSet::headingFontHeight},
    {"HEADERFONTBOLD",   &TQBomPrintSet::headingFontBold},
    {"HEADERFONTITAL",   &TQBomPrintSet::headingFontItalic},
    {"ROWHEIGHT",        &TQBomPrintSet::rowHeight},
    {"ROWFONTHEIGHT",    &TQBomPrintSet::rowFontHeight},
    {"ROWFONTBOLD",      &TQBomPrintSet::rowFontBold},
    {"ROWFONTITAL",      &TQBomPrintSet::rowFontItalic},
    {"CENTERVER",        &TQBomPrintSet::centred},
};
const TextKey<TQBomPrintSet> kPrintTexts[] = {
    {"TITLETEXT",        &TQBomPrintSet::titleText},
    {"TITLEFONT",        &TQBomPrintSet::titleFont},
    {"HEADERFONT",       &TQBomPrintSet::headingFont},
    {"ROWFONT",          &TQBomPrintSet::rowFont},
};
// The order matters: readPrintSet uses the index here as the index into margins, so 0 is left, 1
// top, 2 right and 3 bottom.
const char* const kMarginKeys[4] = {"MARGLEFT", "MARGTOP", "MARGRIGHT", "MARGBOTTOM"};

// The layout's keys with the value a missing key gives.
struct LayoutInt { const char* key; int TQPartsListLayout::*field; int missing; };
struct LayoutReal { const char* key; double TQPartsListLayout::*field; double missing; };
const LayoutInt kLayoutInts[] = {
    {"userBlock",  &TQPartsListLayout::insertType,    0},
    {"insHead",    &TQPartsListLayout::headingShown,  1},
    {"headUp",     &TQPartsListLayout::headingAbove,  1},
    {"rowUp",      &TQPartsListLayout::rowsAscending, 0},
    {"boltRate",   &TQPartsListLayout::boldFrame,     1},
};
// No value for a missing key is listed here, because readLayout empties the text when its key is
// missing.
const TextKey<TQPartsListLayout> kLayoutTexts[] = {
    {"blockPList",   &TQPartsListLayout::partsListBlock},
    {"headTxtStyle", &TQPartsListLayout::headingTextStyle},
    {"rowTxtStyle",  &TQPartsListLayout::rowTextStyle},
};
const LayoutReal kLayoutReals[] = {
    {"rowText",    &TQPartsListLayout::rowTextHeight,     2.5},
    {"headText",   &TQPartsListLayout::headingTextHeight, 2.5},
    {"rowHeight",  &TQPartsListLayout::rowHeight,         6.0},
    {"headHeight", &TQPartsListLayout::headingRowHeight,  6.0},
};
// clang-format on

// The key's text in the file; false when the key is missing or the kernel cannot answer.
bool readKey(const char* file, const char* section, const char* key, CString& value) {
  // A false return says nothing about what `value` now holds, and callers share one buffer between
  // keys, so they use it only after true.
  TQKernelSrv* kernel = tqKernelSrv();
  return kernel && kernel->getProfileString(section, key, value, file) != 0;
}

}  // namespace

// Reads the number at the start of the text and ignores what follows: "2.5mm" gives 2.5 and "abc"
// gives 0. An infinity, a NaN or an overflow such as "1e999" gives 0 too, so callers can count on
// a finite value.
double tqBomReadReal(const char* text) {
  if (!text) return 0.0;
  const double value = std::strtod(text, nullptr);
  return std::isfinite(value) ? value : 0.0;
}

// Goes through the real reader, so "2.9" gives 2 and "-2.9" gives -2. The limits are tested before
// the cast because converting a double outside the range of int is undefined.
int tqBomReadInt(const char* text) {
  const double value = std::trunc(tqBomReadReal(text));
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

long tqBomReadLong(const char* text) {
  const double value = std::trunc(tqBomReadReal(text));
  // Where long has 64 bits, LONG_MAX becomes 2^63 as a double, one more than a long can hold.
  // Equality must therefore be caught here as well, unlike in tqBomReadInt, where INT_MAX is exact
  // as a double.
  if (value >= static_cast<double>(LONG_MAX)) return LONG_MAX;
  if (value <= static_cast<double>(LONG_MIN)) return LONG_MIN;
  return static_cast<long>(value);
}

void TQBomPrintSet::setMargins(long all) {
  for (long& margin : margins) margin = all;
}

CTQBomConverter::CTQBomConverter() = default;
CTQBomConverter::~CTQBomConverter() = default;

// Starts from a fresh record with margins of 10 and overwrites only what the file names, so a
// missing key keeps its default and nothing is left over from an earlier read.
void CTQBomConverter::readPrintSet() {
  m_printSet = TQBomPrintSet();
  m_printSet.setMargins(10);
  const char* file = m_oldConfigFile;
  CString value;
  for (const auto& row : kPrintInts)
    if (readKey(file, kPrintSetSection, row.key, value)) m_printSet.*row.field = tqBomReadInt(value);
  for (const auto& row : kPrintTexts)
    if (readKey(file, kPrintSetSection, row.key, value)) m_printSet.*row.field = value;
  // Margins are longs in an array, so they are read apart from the int table, through their own
  // reader.
  for (int i = 0; i < 4; ++i)
    if (readKey(file, kPrintSetSection, kMarginKeys[i], value)) m_printSet.margins[i] = tqBomReadLong(value);
}

// Sets each field listed in the three tables whether or not its key exists; other fields of
// m_layout are left as they are. The default applies to a missing key only: without "rowHeight"
// the height is 6.0, but a "rowHeight" whose text is no number gives 0.
void CTQBomConverter::readLayout() {
  const char* file = m_oldConfigFile;
  CString value;
  for (const auto& row : kLayoutInts)
    m_layout.*row.field = readKey(file, kLayoutSection, row.key, value) ? tqBomReadInt(value) : row.missing;
  for (const auto& row : kLayoutTexts)
    m_layout.*row.field = readKey(file, kLayoutSection, row.key, value) ? value : CString();
  for (const auto& row : kLayoutReals)
    m_layout.*row.field = readKey(file, kLayoutSection, row.key, value) ? tqBomReadReal(value) : row.missing;
}

// Carries the two variables over into the installation's settings. Without the kernel service
// nothing changes, m_countVariable included.
void CTQBomConverter::copyBomVariables() {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  const char* file = m_oldConfigFile;
  CString value;
  if (readKey(file, kVariablesSection, "BOMMASS", value))
    kernel->writeProfileString(kVariablesSection, "BOMMASS", value, nullptr);
  // A count variable in the old file wins: it is written to the installation's settings and kept
  // in m_countVariable. The early return skips the lookup below, which is for a file without one.
  if (readKey(file, kVariablesSection, "BOMCOUNT", value)) {
    kernel->writeProfileString(kVariablesSection, "BOMCOUNT", value, nullptr);
    m_countVariable = value;
    return;
  }
  // The old file names none, so the installation's present value is kept in memory, or an empty
  // text when that is missing too.
  m_countVariable = readKey(nullptr, kVariablesSection, "BOMCOUNT", value) ? value : CString();
}

namespace {

// The installation's own list-format folder ([BomVariables] FORMATFOLDER), when it exists.
CString installedFormatFolder() {
  CString folder;
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel || !kernel->getProfileString(kVariablesSection, "FORMATFOLDER", folder, nullptr)) return CString();
  folder.Trim();
  // A value of blanks only counts as no folder, and the file system is not asked about it.
  if (folder.IsEmpty()) return folder;
  const DWORD attributes = GetFileAttributes(folder);
  // The invalid value has all its bits set, the directory bit among them, so it has to be ruled
  // out before that bit means anything.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return CString();
  return folder;
}

}  // namespace

// Gives 1 with a folder that ends in a separator, so a file name can be appended directly, or 0
// with `folder` empty. The service's answer comes first; the installation's folder is looked up
// only when that is empty.
int tqGetListFormatFolder(CString& folder) {
  folder.Empty();
  CString answer;
  if (TQRhSrv* service = tqRhSrv()) service->getFormatFolder(&answer);
  if (answer.IsEmpty()) answer = installedFormatFolder();
  if (answer.IsEmpty()) return 0;
  // The answer is known not to be empty here, so the index is valid. "C:\Formats" gains a
  // backslash, while "C:/Formats/" stays as it is.
  const char last = answer[answer.GetLength() - 1];
  if (last != '\\' && last != '/') answer += "\\";
  folder = answer;
  return 1;
}
