// A list format file read once and checked key by key: the file itself (a folder, a stream, an
// empty, binary or UTF-16 file is no list format), the column lists against the column count,
// and every number against its range.
#include "partslist/listformat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "cad/documents.h"
#include "cad/input.h"
#include "filing.h"
#include "win/files.h"
#include "win/profile.h"

namespace {

constexpr int kMsgFormatRefused = 152;
constexpr int kMsgFormatDefault = 153;
constexpr int kMsgKeyMissing = 155;
constexpr int kMsgKeyItemCount = 156;
constexpr int kMsgKeyNoNumber = 157;
constexpr int kMsgKeyNoWholeNumber = 158;
constexpr int kMsgKeyNoHeight = 159;
constexpr int kMsgKeyItem = 160;
constexpr int kMsgKeyLongValue = 174;

// A value as a message shows it: a long one cut short after its first characters, with its length.
std::string shownValue(const std::string& value) {
  constexpr size_t kShown = 40;
  if (value.size() <= kShown + 16) return value;
  CString cut;
  cut.Format(tqBomMessage(kMsgKeyLongValue), value.substr(0, kShown).c_str(), static_cast<unsigned long>(value.size()));
  return cut.GetString();
}
constexpr int kMsgFileMissing = 161;
constexpr int kMsgFileFolder = 162;
constexpr int kMsgFileNotRegular = 163;
constexpr int kMsgFileNotRead = 164;
constexpr int kMsgFileEmpty = 165;
constexpr int kMsgFileUtf16 = 166;
constexpr int kMsgFileNoText = 167;
constexpr int kMsgFileNoStandard = 168;

// The message's text filled in.
CString text(int number, const char* a = "", const char* b = "", const char* c = "") {
  CString out;
  out.Format(tqBomMessage(number), a, b, c);
  return out;
}

// UTF-16 text: a byte order mark, or a NUL in every other one of the first four bytes.
bool looksUtf16(const std::string& bytes) {
  if (bytes.size() >= 2 && ((bytes[0] == '\xff' && bytes[1] == '\xfe') || (bytes[0] == '\xfe' && bytes[1] == '\xff')))
    return true;
  if (bytes.size() < 4) return false;
  const bool evenNul = bytes[1] == '\0' && bytes[3] == '\0' && bytes[0] != '\0';
  const bool oddNul = bytes[0] == '\0' && bytes[2] == '\0' && bytes[1] != '\0';
  return evenNul || oddNul;
}

// Binary: a NUL byte.
bool isText(const std::string& bytes) { return bytes.find('\0') == std::string::npos; }

// The file's text; nullopt with the reason when it is no list format text.
std::optional<std::string> formatText(const char* path, CString& fault) {
  const std::optional<win::FileInfo> info = win::fileInfo(path);
  std::string bytes;
  if (info && info->isDirectory) {
    fault = text(kMsgFileFolder);
    return std::nullopt;
  }
  if (info && !info->isRegular) {
    fault = text(kMsgFileNotRegular);
    return std::nullopt;
  }
  errno = 0;
  if (!win::readFile(path, bytes)) {
    const int error = errno;
    // A file that is there but cannot be read (another member's link in the group's folder, one
    // the user may not read) is named with the reason as the file roads give it, and fails the run.
    if (error != 0 && error != ENOENT) cad::noteFailedRead();
    fault = error ? text(kMsgFileNotRead, win::fileFailure(error).c_str()) : text(kMsgFileMissing);
    return std::nullopt;
  }
  if (bytes.empty()) fault = text(kMsgFileEmpty);
  else if (looksUtf16(bytes)) fault = text(kMsgFileUtf16);
  else if (!isText(bytes)) fault = text(kMsgFileNoText);
  if (!fault.IsEmpty()) return std::nullopt;
  return bytes;
}

// The items of a list value split at every ",", blanks around each trimmed (empty items kept).
std::vector<std::string> items(const std::string& value) {
  std::vector<std::string> out;
  size_t begin = 0;
  for (;;) {
    const size_t end = value.find(',', begin);
    std::string item = value.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    const size_t first = item.find_first_not_of(" \t");
    item = first == std::string::npos ? std::string() : item.substr(first, item.find_last_not_of(" \t") - first + 1);
    out.push_back(item);
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return out;
}

std::optional<double> realOf(const std::string& item) {
  if (item.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(item.c_str(), &end);
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long> wholeOf(const std::string& item) {
  size_t at = item[0] == '-' || item[0] == '+' ? 1 : 0;
  if (item.size() <= at || item.size() > at + 9) return std::nullopt;
  for (size_t i = at; i < item.size(); ++i)
    if (item[i] < '0' || item[i] > '9') return std::nullopt;
  return std::strtol(item.c_str(), nullptr, 10);
}

// Reads the keys of one file, collecting its faults.
class Checker {
 public:
  Checker(const char* path, const win::IniFile& file, bool sayDefaults)
      : path_(path), file_(file), sayDefaults_(sayDefaults) {}

  std::optional<std::string> value(const char* section, const char* key) const { return file_.get(section, key); }

  CString label(const char* section, const char* key, int item = 0) const {
    CString name;
    name.Format("[%s] %s", section, key);
    if (item > 0) {
      CString numbered;
      numbered.Format(tqBomMessage(kMsgKeyItem), name.GetString(), item);
      return numbered;
    }
    return name;
  }

  void refuse(const CString& reason) {
    CString line;
    line.Format(tqBomMessage(kMsgFormatRefused), path_, reason.GetString());
    acutPrintf("%s", line.GetString());
    ++faults_;
  }

  void missing(const char* section, const char* key) {
    CString reason;
    reason.Format(tqBomMessage(kMsgKeyMissing), label(section, key).GetString());
    refuse(reason);
  }

  // A whole number from low to high; the default when the key is not there.
  void whole(const char* section, const char* key, int low, int high, int& out) {
    if (const std::optional<std::string> v = value(section, key)) wholeItem(section, key, 0, *v, low, high, out);
  }
  bool wholeItem(const char* section, const char* key, int item, const std::string& v, int low, int high, int& out) {
    const std::optional<long> number = v.empty() ? std::nullopt : wholeOf(v);
    if (!number || *number < low || *number > high) {
      CString reason;
      reason.Format(tqBomMessage(kMsgKeyNoWholeNumber), label(section, key, item).GetString(), shownValue(v).c_str(),
                    low, high);
      refuse(reason);
      return false;
    }
    out = static_cast<int>(*number);
    return true;
  }

  bool length(const char* section, const char* key, int item, const std::string& v, double& out) {
    const std::optional<double> number = realOf(v);
    if (!number || *number < kListFormatMinLength || *number > kListFormatMaxLength) {
      CString reason;
      reason.Format(tqBomMessage(kMsgKeyNoNumber), label(section, key, item).GetString(), shownValue(v).c_str(),
                    kListFormatMinLength, kListFormatMaxLength);
      refuse(reason);
      return false;
    }
    out = *number;
    return true;
  }

  // A text or row height: 0 or less (or blank) takes the default, said.
  void height(const char* section, const char* key, double fallback, double& out) {
    const std::optional<std::string> v = value(section, key);
    if (!v) {
      out = fallback;
      return;
    }
    const std::optional<double> number = realOf(*v);
    if (v->empty() || (number && *number <= 0)) {
      out = fallback;
      if (!sayDefaults_) return;
      CString reason, line;
      reason.Format(tqBomMessage(kMsgKeyNoHeight), label(section, key).GetString(), v->empty() ? "\"\"" : shownValue(*v).c_str(),
                    fallback);
      line.Format(tqBomMessage(kMsgFormatDefault), path_, reason.GetString());
      acutPrintf("%s", line.GetString());
      return;
    }
    length(section, key, 0, *v, out);
  }

  // The items of a column list, one per column; none when the key is not there.
  std::optional<std::vector<std::string>> list(const char* section, const char* key, size_t columns) {
    const std::optional<std::string> v = value(section, key);
    if (!v) return std::nullopt;
    std::vector<std::string> out = items(*v);
    if (out.size() != columns) {
      CString reason;
      reason.Format(tqBomMessage(kMsgKeyItemCount), label(section, key).GetString(), static_cast<int>(out.size()),
                    static_cast<int>(columns));
      refuse(reason);
      return std::nullopt;
    }
    return out;
  }

  int faults() const { return faults_; }

 private:
  const char* path_;
  const win::IniFile& file_;
  bool sayDefaults_;
  int faults_ = 0;
};

CString textOf(const std::optional<std::string>& value) { return value ? CString(value->c_str()) : CString(); }

}  // namespace

CString tqListFormatFault(const char* path) {
  CString fault;
  const std::optional<std::string> bytes = formatText(path, fault);
  if (!bytes) return fault;
  win::IniFile file;
  file.parse(*bytes);
  const std::optional<std::string> standard = file.get("General", "StdName");
  if (!standard || standard->empty()) return text(kMsgFileNoStandard);
  return CString();
}

int tqReadListFormat(const char* path, TQListFormat& format, bool sayDefaults) {
  CString fault;
  const std::optional<std::string> bytes = formatText(path, fault);
  win::IniFile file;
  if (!bytes) {
    Checker(path, file, sayDefaults).refuse(fault);
    return 0;
  }
  file.parse(*bytes);
  Checker keys(path, file, sayDefaults);
  format = TQListFormat();

  keys.whole("General", "Inches", 0, 1, format.inches);
  keys.whole("DXF", "BoldFrame", 0, 1, format.boldFrame);
  keys.whole("DXF", "Title", 0, 1, format.title);
  keys.whole("DXF", "RowsAscending", 0, 1, format.rowsAscending);
  keys.whole("DXF", "HeadLocated", 0, 2, format.headingPlacement);
  keys.whole("DXF", "InsertType", 0, 1, format.insertType);
  format.partListName = textOf(keys.value("DXF", "PartListName"));
  format.headingStyleName = textOf(keys.value("DXF", "HeadingTextStyle"));
  format.rowsStyleName = textOf(keys.value("DXF", "RowsTextStyle"));
  format.titleText = textOf(keys.value("Title", "Text"));
  // Defaults in the format's unit.
  const double unit = format.inches ? 25.4 : 1.0;
  keys.height("Heading", "TextHeight", 2.5 / unit, format.headingTextHeight);
  keys.height("Heading", "RowHeight", 5.0 / unit, format.headingRowHeight);
  keys.height("Columns", "TextHeight", 2.5 / unit, format.dataTextHeight);
  keys.height("Columns", "RowHeight", 5.0 / unit, format.dataRowHeight);

  // The column count: [General] Columns, else the widths, else the source types.
  const std::optional<std::string> widths = keys.value("Columns", "Width");
  const std::optional<std::string> types = keys.value("Columns", "SourceType");
  int count = 0;
  if (keys.value("General", "Columns")) {
    keys.whole("General", "Columns", 1, kListFormatMaxColumns, count);
  } else if (widths || types) {
    count = static_cast<int>(items(widths ? *widths : *types).size());
    if (count > kListFormatMaxColumns) {
      CString number;
      number.Format("%d", count);
      keys.wholeItem("General", "Columns", 0, number.str(), 1, kListFormatMaxColumns, count);
      count = 0;
    }
  }
  // A drawn table needs its widths.
  if (!widths && format.insertType == 0) keys.missing("Columns", "Width");
  const size_t n = static_cast<size_t>(count);
  format.columns.assign(n, TQListFormatColumn());
  if (const auto list = keys.list("Columns", "Width", n))
    for (size_t i = 0; i < n; ++i) keys.length("Columns", "Width", static_cast<int>(i + 1), (*list)[i], format.columns[i].width);
  if (const auto list = keys.list("Heading", "ColumnNames", n))
    for (size_t i = 0; i < n; ++i) format.columns[i].name = (*list)[i].c_str();
  if (const auto list = keys.list("Heading", "Text", n))
    for (size_t i = 0; i < n; ++i) format.columns[i].heading = (*list)[i].c_str();
  if (const auto list = keys.list("Columns", "Source", n))
    for (size_t i = 0; i < n; ++i) format.columns[i].source = (*list)[i].c_str();
  struct WholeList {
    const char* section;
    const char* key;
    int low, high;
    int TQListFormatColumn::*member;
  };
  static constexpr WholeList kWholeLists[] = {
      //  section    key            low high member
      {"Heading", "TextJustify", 0, 2, &TQListFormatColumn::headingJustify},
      {"Columns", "TextJustify", 0, 2, &TQListFormatColumn::cellJustify},
      {"Columns", "Format", 0, 2, &TQListFormatColumn::format},
      {"Columns", "DecNumber", 0, 15, &TQListFormatColumn::decimals},
      {"Columns", "SourceType", 1, 4, &TQListFormatColumn::sourceType},
  };
  for (const WholeList& w : kWholeLists)
    if (const auto list = keys.list(w.section, w.key, n))
      for (size_t i = 0; i < n; ++i)
        keys.wholeItem(w.section, w.key, static_cast<int>(i + 1), (*list)[i], w.low, w.high, format.columns[i].*w.member);
  format.hasSourceTypes = types.has_value();
  return keys.faults() == 0 ? 1 : 0;
}
