// CTQLinesXData: the drawing copy of the configuration's "$" lines on the layer record "0", and
// the kernel's synchronisation of that copy with the configuration file.
#include "core/linesxdata.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "cad/database.h"
#include "cad/input.h"
#include "common/docstatemap.h"
#include "common/records.h"
#include "core/kernel.h"
#include "win/files.h"

namespace {

// The file's lines, each trimmed of blanks at both ends, without empty and ";" lines.
bool readTrimmedLines(const char* file, CStringArray& out) {
  const std::optional<std::string> text = win::readFile(file ? file : "");
  if (!text) return false;
  std::istringstream in(*text);
  std::string raw;
  while (std::getline(in, raw)) {
    // A line is read as the host's line reader gives it: up to its first NUL.
    CString line(raw.substr(0, raw.find('\0')));
    line.Trim(" \t\r\n");
    // Tested after the trim, so an indented ";" line goes too. Callers index line[0] without a
    // check, which holds because no empty line gets through.
    if (line.IsEmpty() || line[0] == ';') continue;
    out.Add(line);
  }
  return true;
}

bool isSectionLine(const CString& line) { return line.GetLength() > 0 && line[0] == '['; }

bool hasWorkingDatabase() { return acdbHostApplicationServices()->workingDatabase() != nullptr; }

// The drawings that were told their copy of the configuration does not fit.
CTQDocStateMap<bool> gOversizeTold;

}  // namespace

// Returns a null name when the layer cannot be opened; the callers test isNull() before they load
// or save.
CTQEname CTQLinesXData::layerZero() {
  CTQLayer layer;
  if (!layer.open("0")) return CTQEname();
  return layer.getEntityName();
}

// The key keeps its "$": "$Scale=5" gives "$Scale", and a line without "=" is a key as a whole.
// False marks a section line, which the searches take as the end of the current section.
bool CTQLinesXData::keyOf(const CString& line, CString& key) {
  if (isSectionLine(line)) return false;
  const int equals = line.Find('=');
  key = equals >= 0 ? line.Left(equals) : line;
  return true;
}

// --- Opening and storing -------------------------------------------------------------------------

int CTQLinesXData::openForDrawing(int& created) {
  created = 0;
  CTQKernel& kernel = tqKernel();
  if (!kernel.dwgInitEnabled || !kernel.initialised || !hasWorkingDatabase()) return 0;
  // A copy already in the drawing wins; the configuration file is read only when none can be
  // loaded. created becomes 1 only after the new copy is also stored.
  if (loadFromDrawing()) return 1;
  if (!createFromCfgFile()) return 0;
  created = 1;
  return 1;
}

// The steps build on each other: load() fetches the layer's data, gotoIdBlock() moves to the block
// of the lines, and readLines() reads from that position. A 0 from here makes openForDrawing() try
// to create a copy.
int CTQLinesXData::loadFromDrawing() {
  if (!tqKernel().initialised || !hasWorkingDatabase()) return 0;
  const CTQEname layer = layerZero();
  if (layer.isNull()) return 0;
  if (!CTQZelkoXData::load(layer)) return 0;
  if (!gotoIdBlock(kTQCfgLinesId)) return 0;
  return readLines();
}

int CTQLinesXData::createFromCfgFile() {
  const CTQEname layer = layerZero();
  if (layer.isNull()) return 0;
  if (!loadFromCfgFile(nullptr)) return 0;
  return saveTo(layer);
}

int CTQLinesXData::saveToDrawing() {
  const CTQEname layer = layerZero();
  return layer.isNull() ? 0 : saveTo(layer);
}

int CTQLinesXData::saveTo(const CTQEname& name) {
  // The object's other "ZELKO" blocks are kept: they are read again and only block 1000 changes.
  release();
  CTQZelkoXData::load(name);
  // The old block goes first, so that saving again replaces the lines instead of adding a second
  // block.
  removeIdBlock(kTQCfgLinesId);
  if (!addIdBlock(kTQCfgLinesId)) return 0;
  if (resbuf* chain = linesToResbufs()) insert(chain);
  // The layer record has no next object to continue on: what does not fit is refused whole.
  if (getXDataSize() > kTQXDataLimit) {
    release();
    // Every settings read of the drawing tries again; the user is told once per drawing.
    bool& told = gOversizeTold.current();
    if (!told) acutPrintf("%s", tqKernel().getMessage(120));
    told = true;
    return 0;
  }
  return CTQXData::saveTo(name);
}

// Collects the strings (group 1000) from the current position to the block's end and skips other
// item types. A block without strings gives an empty list and still returns 1.
int CTQLinesXData::readLines() {
  lines.RemoveAll();
  for (resbuf* item = getCurrent(); item && !isBlockEnd(); item = getCurrent()) {
    if (item->restype == 1000) lines.Add(item->resval.rstring);
    if (!next()) break;
  }
  return 1;
}

resbuf* CTQLinesXData::linesToResbufs() {
  resbuf* head = nullptr;
  // tail points at the link to fill next, first head itself and then the last item's rbnext, so
  // the chain keeps the order of the lines. Without lines head stays null and saveTo() inserts
  // nothing.
  resbuf** tail = &head;
  for (int i = 0; i < lines.GetSize(); ++i) {
    *tail = acutBuildList(1000, lines[i].GetString(), RTNONE);
    tail = &(*tail)->rbnext;
  }
  return head;
}

// --- Finding and changing ------------------------------------------------------------------------

int CTQLinesXData::findSection(const char* section, int& index) {
  const CString wanted = CString("[") + section + "]";
  for (int i = 0; i < lines.GetSize(); ++i) {
    if (lines[i].CompareNoCase(wanted) == 0) {
      index = i;
      return 1;
    }
  }
  return 0;
}

// key must be passed with its "$", since keyOf() leaves it on. The search starts behind the
// section line and ends at the next one, so an equal key in another section is not found.
int CTQLinesXData::findKey(const char* section, const char* key, int& index) {
  int start = 0;
  if (!findSection(section, start)) return 0;
  CString lineKey;
  for (int i = start + 1; i < lines.GetSize() && keyOf(lines[i], lineKey); ++i) {
    if (lineKey.CompareNoCase(key) == 0) {
      index = i;
      return 1;
    }
  }
  return 0;
}

int CTQLinesXData::getValue(const char* section, const char* key, CString& value) {
  int index = 0;
  if (!findKey(section, CString("$") + key, index)) return 0;
  const CString& line = lines[index];
  value = line.Mid(line.Find('=') + 1);
  return 1;
}

// The section name that sectionWithStandard() returns is tried first; the plain section is asked
// only when that gives no value.
int CTQLinesXData::getProfileValue(const char* section, const char* key, CString& value) {
  return getValue(tqKernel().sectionWithStandard(section), key, value) || getValue(section, key, value) ? 1 : 0;
}

// Replaces the key's line where it stands, or adds it at the end of its section; a missing section
// is appended with it. With "[A]", "$x=1", "[B]", setting y in A meets "[B]" at index 2 and
// inserts there. A null value is stored as an empty one.
int CTQLinesXData::setValue(const char* section, const char* key, const char* value) {
  const CString line = CString("$") + key + "=" + (value ? value : "");
  int index = 0;
  if (!findSection(section, index)) {
    lines.Add(CString("[") + section + "]");
    lines.Add(line);
    return 1;
  }
  const CString wanted = CString("$") + key;
  CString lineKey;
  for (int i = index + 1; i < lines.GetSize(); ++i) {
    if (!keyOf(lines[i], lineKey)) {
      lines.InsertAt(i, line);
      return 1;
    }
    if (lineKey.CompareNoCase(wanted) == 0) {
      lines.SetAt(i, line);
      return 1;
    }
  }
  lines.Add(line);
  return 1;
}

// --- The configuration file ----------------------------------------------------------------------

int CTQLinesXData::loadFromCfgFile(const char* file) {
  CStringArray fileLines;
  if (!readTrimmedLines(file ? file : tqKernel().cfgFile.GetString(), fileLines)) return 0;
  lines.RemoveAll();
  // Before the first section line, an empty line stands in for it.
  CString pending;
  bool pendingAdded = false;
  for (int i = 0; i < fileLines.GetSize(); ++i) {
    const CString& line = fileLines[i];
    if (line[0] == '[') {
      const int close = line.Find(']');
      // At least one character must stand between the brackets. "[Lev] note" has close 4 and is
      // kept as "[Lev]".
      if (close >= 2) {
        pending = line.Left(close + 1);
        pendingAdded = false;
      }
    } else if (line[0] == '$' && line.Find('=') >= 2) {
      // The section line is added together with its first "$" line, so sections without one leave
      // no trace in the copy.
      if (!pendingAdded) {
        lines.Add(pending);
        pendingAdded = true;
      }
      lines.Add(line);
    }
  }
  return 1;
}

int CTQLinesXData::mergeFromCfgFile(const char* file) {
  CStringArray fileLines;
  if (!readTrimmedLines(file ? file : tqKernel().cfgFile.GetString(), fileLines)) return 0;
  CString section;
  for (int i = 0; i < fileLines.GetSize(); ++i) {
    const CString& line = fileLines[i];
    const int close = line.Find(']');
    if (line[0] == '[' && close >= 2) {
      section = line.Mid(1, close - 1);
      continue;
    }
    const int equals = line.Find('=');
    if (equals < 2) continue;
    CString key = line.Left(equals);
    key.Trim();
    const CString value = line.Mid(equals + 1);
    CString existing;
    if (key[0] == '$') {
      const CString plain = key.Mid(1);
      // The drawing's own value has priority; the file only supplies "$" keys that the drawing
      // lacks.
      if (!getValue(section, plain, existing)) setValue(section, plain, value);
    } else if (key.CompareNoCase("ismcad") != 0) {
      // The file now holds the key plainly: the drawing's "$" line of it goes.
      int index = 0;
      if (findKey(section, CString("$") + key, index)) lines.RemoveAt(index);
    }
  }
  return 1;
}

// --- Listing and exchange ------------------------------------------------------------------------

int CTQLinesXData::printLines() {
  for (int i = 0; i < lines.GetSize(); ++i) {
    if (i > 0 && i % 22 == 0) {
      ads_point answer = {0, 0, 0};
      if (acedGetPoint(nullptr, "\nPress any key...", answer) == RTCAN) break;
    }
    acutPrintf("\n%s", lines[i].GetString());
  }
  return 1;
}

CString CTQLinesXData::tempIniPath() { return tqKernel().tempDir + "tmpdwg.ini"; }

int CTQLinesXData::exportToFile(const char* file) {
  const CString path = file ? CString(file) : tempIniPath();
  std::string text;
  for (int i = 0; i < lines.GetSize(); ++i) text.append(lines[i].str()).push_back('\n');
  return win::writeFileAtomic(path.str(), text) ? 1 : 0;
}

int CTQLinesXData::importFromFile(const char* file) {
  const CString path = file ? CString(file) : tempIniPath();
  const std::optional<std::string> text = win::readFile(path.str());
  if (!text) return 0;
  std::istringstream in(*text);
  lines.RemoveAll();
  std::string line;
  while (std::getline(in, line)) {
    // getline() removes the "\n" but leaves the "\r" of a CRLF file. Other blanks are kept here,
    // unlike in readTrimmedLines().
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != ';') lines.Add(CString(line));
  }
  return 1;
}

// --- The kernel's side ---------------------------------------------------------------------------

int CTQKernel::syncDrawingCopy() {
  CTQLinesXData copy;
  int created = 0;
  if (!copy.openForDrawing(created)) return 0;
  // The first successful open after a reset records whether the copy was made just now from the
  // file.
  if (copyFirstUse) {
    copyFirstUse = 0;
    copyCreated = created;
  }
  // A copy made from the file is left alone: this call and later ones return without merging until
  // the state is reset.
  if (copyCreated) return 1;
  if (!copy.mergeFromCfgFile(nullptr)) return 0;
  return copy.saveToDrawing();
}

// Arms the first-use branch of syncDrawingCopy(), whose next successful open overwrites
// copyCreated with the real result.
int CTQKernel::resetDrawingCopyState() {
  copyCreated = 1;
  copyFirstUse = 1;
  layerSeparator = '$';
  return 1;
}
