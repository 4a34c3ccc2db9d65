// The kernel's profile lookup: a setting is found in the drawing copy ("$" keys, the standard's
// section first), else in the file (the standard's section, the plain one, then the "$" key in
// both); typed reads convert the text, writes land where the drawing copy holds the key, else in
// the file. The standards of the configuration and the layer-group separator.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <strings.h>

#include "cad/convert.h"
#include "cad/database.h"
#include "common/tqstring.h"
#include "common/utilssrv.h"
#include "core/configcache.h"
#include "core/kernel.h"
#include "core/linesxdata.h"
#include "win/profile.h"

namespace {

// The host's limit of one value read.
constexpr DWORD kValueBuffer = 2048;
// The message readStandard prints; its arguments are the unknown name, the list of standards and
// the standard taken, in that order.
constexpr int kMsgUnknownStandard = 140;

bool haveWorkingDatabase() { return acdbHostApplicationServices()->workingDatabase() != nullptr; }

// The preset comes back both when the utility service is absent and when the variable cannot be
// read.
int hostUnits(const char* variable, int preset) {
  int value = preset;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !utils->getVarInt(variable, &value)) return preset;
  return value;
}

// The text as a number by the host's parser for the unit mode, or as a C number without drawing.
int parseNumber(const CString& text, bool angle, double* value) {
  // The host's parsers are used only with a working database. Without one, text that is no number
  // reads as 0 and still counts as success.
  if (!haveWorkingDatabase()) {
    *value = std::strtod(text, nullptr);
    return 1;
  }
  double parsed = 0;
  const int status = angle ? acdbAngToF(text, hostUnits("AUNITS", 0), &parsed)
                           : acdbDisToF(text, hostUnits("LUNITS", 1), &parsed);
  // On a parse failure the caller's variable stays untouched, so a default set beforehand
  // survives.
  if (status != RTNORM) return 0;
  *value = parsed;
  return 1;
}

}  // namespace

// The value as the host's profile read gives it into a buffer of kValueBuffer characters.
int CTQKernel::readFileValue(const char* file, const char* section, const char* key, CString& value) {
  const std::optional<std::string> found = tqConfigCache().file(file).get(section, key);
  // One character of the buffer is left for the terminating null, so at most 2047 characters are
  // returned.
  value = found ? found->substr(0, kValueBuffer - 1).c_str() : "";
  // An empty entry counts as missing, which lets getProfileString go on to its next place.
  return value.IsEmpty() ? 0 : 1;
}

CString CTQKernel::sectionWithStandard(const char* section) const {
  // With the standard "ISO", section "General" becomes "General.ISO"; with no standard chosen the
  // name stays plain.
  return standardName.IsEmpty() ? CString(section) : CString(section) + "." + standardName;
}

// --- Reads ---------------------------------------------------------------------------------------

int CTQKernel::getProfileString(const char* section, const char* key, CString& value, const char* file) {
  value.Empty();
  // Naming a file bypasses the drawing copy, and so does a cleared dwgInitEnabled.
  if (!file && dwgInitEnabled) {
    CTQLinesXData copy;
    int created = 0;
    if (copy.openForDrawing(created)) {
      if (copyFirstUse) {
        // Only the first successful opening records whether the copy was newly created; later
        // reads leave copyCreated alone.
        copyFirstUse = 0;
        copyCreated = created;
      }
      if (copy.getProfileValue(section, key, value)) return 1;
    }
  }
  const char* path = file ? file : cfgFile.GetString();
  const CString withStandard = sectionWithStandard(section);
  const CString dollarKey = CString("$") + key;
  // Each attempt overwrites value, and the chain stops at the first text that is not empty. An
  // empty key in the standard's section therefore does not hide a filled one in the plain section.
  if (readFileValue(path, withStandard, key, value) || readFileValue(path, section, key, value) ||
      readFileValue(path, withStandard, dollarKey, value) || readFileValue(path, section, dollarKey, value))
    return 1;
  value.Empty();
  return 0;
}

int CTQKernel::getProfileDist(const char* section, const char* key, double* value, const char* file) {
  CString text;
  return getProfileString(section, key, text, file) && parseNumber(text, false, value) ? 1 : 0;
}

int CTQKernel::getProfileInt(const char* section, const char* key, int* value, const char* file) {
  double number = 0;
  // The number goes through the distance parser and is then cut towards zero, so 12.7 gives 12 and
  // -3.9 gives -3.
  if (!getProfileDist(section, key, &number, file)) return 0;
  // A value no int holds (or not a number) is not read.
  number = std::trunc(number);
  // The range test is negated because comparisons with a NaN are false; written the other way
  // round, a NaN would reach the cast.
  if (!(number >= INT_MIN && number <= INT_MAX)) return 0;
  *value = static_cast<int>(number);
  return 1;
}

int CTQKernel::getProfileAngle(const char* section, const char* key, double* value, const char* file) {
  CString text;
  return getProfileString(section, key, text, file) && parseNumber(text, true, value) ? 1 : 0;
}

int CTQKernel::getProfileBool(const char* section, const char* key, int* value, const char* file) {
  CString text;
  if (!getProfileString(section, key, text, file)) return 0;
  // Text outside these forms still counts as read and gives 0: "1.0" and "yes" give 1, "2" and
  // "on" give 0.
  const bool yes = std::strtod(text, nullptr) == 1.0 || text.CompareNoCase("Y") == 0 ||
                   text.CompareNoCase("Yes") == 0 || text.CompareNoCase("T") == 0 ||
                   text.CompareNoCase("True") == 0;
  *value = yes ? 1 : 0;
  return 1;
}

int CTQKernel::getProfilePoint(const char* section, const char* key, AcGePoint3d* value, const char* file) {
  CString text;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !getProfileString(section, key, text, file)) return 0;
  CTQPoint3d point;
  if (!utils->stringToPoint(text, &point)) return 0;
  *value = AcGePoint3d(point.x, point.y, point.z);
  return 1;
}

int CTQKernel::getProfileList(const char* section, const char* key, CStringList* items, const char* file) {
  CString text;
  if (!getProfileString(section, key, text, file)) return 0;
  const int count = CTQString(text).split(*items, ',');
  return count > 0 ? count : 0;
}

int CTQKernel::getSectionKeys(const char* section, CStringList* keys, const char* file) {
  keys->RemoveAll();
  // The names as one list; "$Default" is reported as "Default".
  std::string names;
  for (const std::string& name : tqConfigCache().file(file ? file : cfgFile.GetString()).keys(section ? section : ""))
    names += name + ",";
  // A joined list of 2047 characters or more is cut to 2046, in line with the limit for one value.
  if (names.size() >= kValueBuffer - 1) names.resize(kValueBuffer - 2);
  if (names.empty()) return 0;
  for (char& c : names)
    if (c == '$') c = ' ';
  const int count = CTQString(names.c_str()).split(*keys, ',');
  return count > 0 ? count : 0;
}

int CTQKernel::getSectionValues(const char* section, const char* prefix, CStringList* values, const char* file) {
  int found = 0;
  // Keys are numbered from 0 and the first gap ends the list: with Item0, Item1 and Item3 only two
  // values are added. The caller's list is not emptied first.
  for (int i = 0;; ++i) {
    CString key;
    key.Format("%s%d", prefix, i);
    CString value;
    if (!getProfileString(section, key, value, file)) break;
    values->AddTail(value);
    found = 1;
  }
  return found;
}

// --- Writes --------------------------------------------------------------------------------------

CString CTQKernel::writeRefusal(const char* section, const char* key, const char* value, const char* file) const {
  const CString name(key ? key : "");
  int index = 0;
  // An empty result means the write may go ahead. Only the default standard in [General] is
  // checked, and only when no file is named and the list of standards is filled.
  if (file || !section || standards.IsEmpty() || strcasecmp(section, "General") != 0 ||
      (name.CompareNoCase("Default") != 0 && name.CompareNoCase("$Default") != 0) || findStandardIndex(value, index))
    return CString();
  CString refusal;
  refusal.Format("Drafting standard: \"%s\" is none of the standards (%s).", value ? value : "",
                 standardNames().GetString());
  return refusal;
}

CString CTQKernel::standardNames() const {
  CString names;
  for (POSITION pos = standards.GetHeadPosition(); pos;) names += (names.IsEmpty() ? "" : ", ") + standards.GetNext(pos);
  return names;
}

int CTQKernel::writeProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (!writeRefusal(section, key, value, file).IsEmpty()) return 0;
  if (!file) {
    CTQLinesXData copy;
    int created = 0;
    if (copy.openForDrawing(created)) {
      // The value goes into the section that holds the key, so that the next read finds it.
      CString found;
      const CString withStandard = sectionWithStandard(section);
      // The standard's section is tried before the plain one, as in reading; otherwise the new
      // value could land behind the one that reads find first.
      if (copy.getValue(withStandard, key, found)) {
        copy.setValue(withStandard, key, value);
        return copy.saveToDrawing();
      }
      if (copy.getValue(section, key, found)) {
        copy.setValue(section, key, value);
        return copy.saveToDrawing();
      }
    }
  }
  // A null value is written as empty text, because WritePrivateProfileStringA takes a null as an
  // order to delete the key.
  return WritePrivateProfileStringA(section, key, value ? value : "", file ? file : cfgFile.GetString()) ? 1 : 0;
}

int CTQKernel::writeProfileInt(const char* section, const char* key, int value, const char* file) {
  CString text;
  text.Format("%d", value);
  return writeProfileString(section, key, text, file);
}

int CTQKernel::writeProfileReal(const char* section, const char* key, double value, const char* file) {
  CString text;
  // Sixteen significant digits keep 0.1 as "0.1"; seventeen would write 0.10000000000000001.
  text.Format("%.16g", value);
  return writeProfileString(section, key, text, file);
}

int CTQKernel::writeProfileBool(const char* section, const char* key, int value, const char* file) {
  // Only 1 itself counts as true, so a value of 2 is stored as "0".
  return writeProfileString(section, key, value == 1 ? "1" : "0", file);
}

int CTQKernel::writeProfilePoint(const char* section, const char* key, AcGePoint3d value, const char* file) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return 0;
  const CString text = utils->pointToString(CTQPoint3d(value.x, value.y, value.z));
  return writeProfileString(section, key, text, file);
}

// --- Standards and separator ---------------------------------------------------------------------

int CTQKernel::readStandard() {
  // The output is standardName itself, which getProfileString empties first. The file is therefore
  // searched in plain [General], not in the section of the standard chosen before.
  const int read = getProfileString("General", "Default", standardName);
  int index = 0;
  if (!read || standards.IsEmpty() || findStandardIndex(standardName, index)) return read;
  // The drawing's copy names a standard the configuration lacks (a drawing of another
  // installation, a settings file taken in): the configuration's own standard is taken, said as
  // the menu's refusal says it, and stored into the copy, so that it is said once.
  const CString unknown = standardName;
  CString taken;
  // The file is read directly, since getProfileString could return the drawing copy's unknown name
  // again.
  if (!readFileValue(cfgFile, "General", "Default", taken) && !readFileValue(cfgFile, "General", "$Default", taken)) taken.Empty();
  // The first standard steps in when the file names none or an unknown one. The list cannot be
  // empty here, as that case has already returned.
  if (!findStandardIndex(taken, index)) taken = standards.GetHead();
  acutPrintf(getMessage(kMsgUnknownStandard), unknown.GetString(), standardNames().GetString(), taken.GetString());
  standardName = taken;
  storeStandard(standardName);
  return 1;
}

int CTQKernel::storeStandard(const char* name) {
  const int written = writeProfileString("General", "Default", name);
  int index = 0;
  // USERI1 receives the position even if the write failed: with the standards ISO and DIN, storing
  // "din" sets it to 1. The result reports the write alone.
  if (findStandardIndex(name, index)) {
    if (TQUtilsSrv* utils = tqUtilsSrv()) utils->setVarInt("USERI1", index);
  }
  return written;
}

// Positions count from 0 and case is ignored. A null name is compared as empty text, and index
// keeps its old value when nothing matches.
int CTQKernel::findStandardIndex(const char* name, int& index) const {
  int i = 0;
  for (POSITION pos = standards.GetHeadPosition(); pos; ++i) {
    if (standards.GetNext(pos).CompareNoCase(name ? name : "") == 0) {
      index = i;
      return 1;
    }
  }
  return 0;
}

int CTQKernel::getStandardByIndex(int index, CString& name) const {
  // The range check guarantees that the walk below ends on an existing entry.
  if (index < 0 || index >= standards.GetCount()) return 0;
  POSITION pos = standards.GetHeadPosition();
  for (int i = 0; i < index; ++i) standards.GetNext(pos);
  name = standards.GetAt(pos);
  return 1;
}

int CTQKernel::readLayerSeparator() {
  int underscore = 0;
  // A missing setting leaves the 0 in place and so selects '$'.
  getProfileBool("General", "LTSLayerSeparator", &underscore);
  layerSeparator = underscore == 1 ? '_' : '$';
  return 1;
}

int CTQKernel::isMcad() {
  // The setting is consulted only on a desktop host; elsewhere the answer is 0 whatever the
  // configuration says.
  if (!desktopHost) return 0;
  int value = 0;
  getProfileBool("General", "isMcad", &value);
  return value;
}
