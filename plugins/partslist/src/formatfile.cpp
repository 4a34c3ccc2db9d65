// List format files: listing the folder, the formats of the current standard and their source
// attributes, and the writers that turn an old list layout into a format file.
#include "partslist/formatfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cad/input.h"
#include "common/kernelsrv.h"
#include "filing.h"
#include "mfc/app.h"
#include "partslist/legacy.h"
#include "partslist/listformat.h"
#include "partslist/settings.h"
#include "win/files.h"
#include "win/shell.h"

namespace {

// Lists the format files of a folder, picks those of the current standard, offers the attribute
// sets a format draws on, and turns an old list layout into the keys of a format file. On the
// converter side the keys gather in m_format, which findOrCreateFormatFile must load or empty
// before the writers run, since it replaces the whole object. The writers change only that object
// in memory; saveFormatFile puts it on disk under the path chosen at the start. Both column
// writers gather their columns in ColumnLists and take each column's source from tqColumnSource.
constexpr int kMsgFormatPositionVariable = 57;
constexpr int kMsgFormatNoAttributeSets = 71;
constexpr int kMsgFormatNoListFormat = 84;
constexpr int kMsgFormatNoneReadable = 142;
constexpr int kMsgFormatFault = 154;
constexpr int kMsgFormatNoFolder = 134;
constexpr int kMsgFormatNotWritten = 74;

// The eleven lists of the column writers, one item per column.
struct ColumnLists {
  // Parallel lists: item k of each describes column k, so they must keep equal lengths, and count
  // equals that length.
  std::vector<std::string> names, headings, headingJustify, widths, cellJustify, formats, decimals, sizes,
      sourceTypes, sources, visible;
  int count = 0;

  // Appends exactly one item to every list, empty texts included, which keeps the columns aligned.
  // Numbers arrive as text except the format code, which the caller has already converted.
  void add(const CString& name, const CString& heading, const CString& headJust, const CString& width,
           const CString& cellJust, int format, const CString& decimal, const CString& size, const char* variable,
           const char* tag, const char* countVariable) {
    names.push_back(name.str());
    headings.push_back(heading.str());
    headingJustify.push_back(headJust.str());
    widths.push_back(width.str());
    cellJustify.push_back(cellJust.str());
    formats.push_back(std::to_string(format));
    decimals.push_back(decimal.str());
    sizes.push_back(size.str());
    int type = 1;
    CString source;
    tqColumnSource(variable, tag, countVariable, type, source);
    sourceTypes.push_back(std::to_string(type));
    sources.push_back(source.str());
    visible.push_back("1");
    ++count;
  }
};

// Empty items keep their place between the commas: "a", "" and "b" give "a,,b", so later columns
// do not shift. No items give an empty text.
std::string join(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i];
  return text;
}

CString integer(long value) {
  CString text;
  text.Format("%li", value);
  return text;
}

// Six decimals are written: 2.5 becomes "2.500000".
CString real(double value) {
  CString text;
  text.Format("%f", value);
  return text;
}

// Puts keys in order into the format file being built.
class FormatWriter {
 public:
  // Keeps a reference, so the format file must outlive the writer; here writers are temporaries
  // that last for one chain of puts.
  explicit FormatWriter(win::IniFile& format) : format_(format) {}
  FormatWriter& put(const char* section, const char* key, const char* value) {
    // A null value is stored as an empty text, so the key is still set.
    format_.set(section, key, value ? value : "");
    return *this;
  }
  FormatWriter& put(const char* section, const char* key, long value) { return put(section, key, integer(value)); }

 private:
  win::IniFile& format_;
};

void writeColumns(const ColumnLists& lists, win::IniFile& format) {
  // The joined texts are temporaries that live until the whole chain ends, so their c_str()
  // pointers stay valid during each put. The column count goes to General, apart from the lists it
  // describes.
  FormatWriter(format)
      .put("Heading", "ColumnNames", join(lists.names).c_str())
      .put("Heading", "Text", join(lists.headings).c_str())
      .put("Heading", "TextJustify", join(lists.headingJustify).c_str())
      .put("Columns", "Width", join(lists.widths).c_str())
      .put("Columns", "TextJustify", join(lists.cellJustify).c_str())
      .put("Columns", "Format", join(lists.formats).c_str())
      .put("Columns", "DecNumber", join(lists.decimals).c_str())
      .put("Columns", "Size", join(lists.sizes).c_str())
      .put("Columns", "SourceType", join(lists.sourceTypes).c_str())
      .put("Columns", "Source", join(lists.sources).c_str())
      .put("Columns", "Visible", join(lists.visible).c_str())
      .put("General", "Columns", lists.count);
}

// Gives face, height, bold and italic in that order, for example "Face,12,1,0".
CString fontList(const CString& face, int height, int bold, int italic) {
  CString text;
  text.Format("%s,%i,%i,%i", face.GetString(), height, bold, italic);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Listing and reading

std::vector<std::string> tqListFormatFiles(const char* folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATA data;
  // The folder is joined to the pattern as it stands, so it must end with a separator. A null
  // folder leaves "*.dft", which searches the current directory.
  const std::string pattern = std::string(folder ? folder : "") + "*.dft";
  HANDLE find = FindFirstFile(pattern.c_str(), &data);
  // No match and a folder that cannot be searched both end here, with an empty list.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    // A directory whose name ends in .dft also matches the pattern and is left out. Bare names are
    // kept, without the folder.
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
  } while (FindNextFile(find, &data));
  FindClose(find);
  return names;
}

// The error is an errno value, such as the one saveFormatFile leaves behind.
void tqSayFormatFileNotWritten(const char* path, int error) {
  CString said;
  said.Format(tqBomMessage(kMsgFormatNotWritten), path ? path : "", std::strerror(error));
  // The finished text goes through "%s", so a percent sign in the path is not taken as a format.
  acutPrintf("%s", said.GetString());
}

// Answers 1 when at least one format of the current standard was appended to fileNames, else 0
// after a message. The list is not emptied first, and it receives bare names, not paths.
int tqListFormatsOfStandard(CStringList& fileNames) {
  CString folder;
  TQKernelSrv* kernel = tqKernelSrv();
  int found = 0;
  CString unreadable;
  std::vector<std::pair<std::string, CString>> faults;
  if (!tqGetListFormatFolder(folder)) {
    acutPrintf("%s", tqBomMessage(kMsgFormatNoFolder));
    return 0;
  }
  // Without the kernel service nothing is examined, and the call ends with the message that there
  // is no list format.
  if (kernel) {
    const CString standard = kernel->getStandardName();
    // Folders and links that name nothing are listed too: a file that is no list format is named
    // with its reason, not taken for a format of another standard.
    for (const std::string& name : win::listFiles((folder + "*.dft").str(), true)) {
      const CString path = folder + name.c_str();
      const CString fault = tqListFormatFault(path);
      if (!fault.IsEmpty()) {
        if (!unreadable.IsEmpty()) unreadable += ", ";
        unreadable += name.c_str();
        faults.emplace_back(name, fault);
        continue;
      }
      CString formatStandard;
      // A readable format with another standard, or with no StdName to read, is passed over
      // without a message.
      if (!kernel->getProfileString("General", "StdName", formatStandard, path) || formatStandard != standard)
        continue;
      fileNames.AddTail(name.c_str());
      ++found;
    }
  }
  // Faults are told only when no format matched. With one match and two unreadable files the
  // answer is 1 and nothing is printed.
  if (!found && !unreadable.IsEmpty()) {
    acutPrintf(tqBomMessage(kMsgFormatNoneReadable), unreadable.GetString(), folder.GetString());
    for (const auto& [name, fault] : faults) acutPrintf(tqBomMessage(kMsgFormatFault), name.c_str(), fault.GetString());
    return 0;
  }
  if (!found) {
    acutPrintf("%s", tqBomMessage(kMsgFormatNoListFormat));
    return 0;
  }
  return 1;
}

// Appends to tags and prompts in step, so equal indexes belong together as long as both arrays
// came in with equal lengths. A format passed in is used as it is, and formatFile is then not
// read.
int tqListSourceAttributes(const char* formatFile, CStringArray& tags, CStringArray& prompts,
                           const TQListFormat* format) {
  TQKernelSrv* kernel = tqKernelSrv();
  CStringList sets;
  if (!kernel || !kernel->getSectionKeys("BomAttribs", &sets, nullptr)) {
    AfxMessageBox(tqBomMessage(kMsgFormatNoAttributeSets), MB_OK);
    return 0;
  }
  TQListFormat read;
  if (!format) {
    if (!tqReadListFormat(formatFile, read, false)) return 0;
    format = &read;
  }
  CString sources;
  // The sources of all columns form one text, with a comma closing each.
  for (const TQListFormatColumn& column : format->columns) sources += column.source + ",";
  for (POSITION pos = sets.GetHeadPosition(); pos;) {
    const CString& set = sets.GetNext(pos);
    CStringList setTags;
    if (!kernel->getProfileList("BomAttribs", set, &setTags, nullptr) || setTags.IsEmpty()) continue;
    const CString first = setTags.GetHead();
    // Only the first tag of a set decides whether it is offered: it must occur in the joined
    // sources.
    if (first.IsEmpty() || sources.Find(first) < 0) continue;
    CString prompt;
    // A set without a prompt of its own shows its first tag instead.
    if (!kernel->getProfileString("BomAttribsPrompt", set, prompt, nullptr) || prompt.IsEmpty()) prompt = first;
    tags.Add(first);
    prompts.Add(prompt);
  }
  return 1;
}

// The order of the tests decides when several apply: position first, then tag, then count
// variable, then the plain variable. BOMPOSITION with the tag "POS" thus gives type 3 and an empty
// source. Both outputs are set on every path.
void tqColumnSource(const char* variable, const char* tag, const char* countVariable, int& sourceType,
                    CString& source) {
  const CString name(variable ? variable : "");
  const CString attribute(tag ? tag : "");
  if (name == "BOMPOSITION" || name == "BOMPOZICE" || name == tqBomMessage(kMsgFormatPositionVariable)) {
    sourceType = 3;
    source.Empty();
  } else if (!attribute.IsEmpty()) {
    sourceType = 2;
    source = attribute;
    // Each parenthesis becomes a space, so the length stays the same: "A(1)" gives "A 1 ".
    source.Replace('(', ' ');
    source.Replace(')', ' ');
  } else if (countVariable && name == countVariable) {
    sourceType = 4;
    source = name;
  } else {
    sourceType = 1;
    source = name;
  }
}

// Old code 1 stays 1, 2 becomes 0, and every other value, 0 included, becomes 2.
int tqConvertFormatCode(int oldCode) { return oldCode == 1 ? 1 : oldCode == 2 ? 0 : 2; }

// ---------------------------------------------------------------------------------------------
// Finding or creating a format file

void CTQBomConverter::findOrCreateFormatFile(const char* convertString) {
  const CString wanted(convertString ? convertString : "");
  const std::vector<std::string> names = tqListFormatFiles(m_formatFolder);
  TQKernelSrv* kernel = tqKernelSrv();
  for (const std::string& name : names) {
    CString stored;
    // A file whose ConvertString cannot be read is no match, even when the wanted text is empty.
    // Without the kernel service no file matches and a new name is chosen.
    if (!kernel || !kernel->getProfileString("General", "ConvertString", stored, m_formatFolder + name.c_str()))
      continue;
    if (stored.Compare(wanted) != 0) continue;
    m_formatName = name.c_str();
    m_formatPath = m_formatFolder + m_formatName;
    // The first match is loaded whole, so the writers work on top of the keys it already holds.
    m_format.load(m_formatPath.str());
    return;
  }
  CString name = "BOMDEF.dft";
  // Takes the first unused name: with BOMDEF.dft and BOMDEF1.dft present, the result is
  // BOMDEF2.dft.
  for (int i = 1; std::find(names.begin(), names.end(), name.str()) != names.end(); ++i) name.Format("BOMDEF%i.dft", i);
  m_formatName = name;
  m_formatPath = m_formatFolder + name;
  // Starts empty, so no keys of a previously built format carry over.
  m_format = win::IniFile();
}

bool CTQBomConverter::saveFormatFile() {
  // Cleared first, so that a value left by an earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  if (m_format.save(m_formatPath.str())) return true;
  // A save that fails without setting errno is given EIO, so the caller always has a nonzero
  // reason to show.
  if (errno == 0) errno = EIO;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Writers (into the format file being built)

void CTQBomConverter::writeGeneral(const char* standard) {
  const CString std(standard ? standard : "");
  FormatWriter(m_format)
      .put("General", "Identificator", "BOM")
      .put("General", "StdName", std)
      .put("General", "Title", "0")
      .put("General", "PartsCount", "7")
      .put("General", "PartsWeight", "0")
      .put("General", "Inches", std == "ANSI" ? "1" : "0");
}

void CTQBomConverter::writeLayout() {
  const TQPartsListLayout& l = m_layout;
  // A hidden heading gives 0 whatever headingAbove says; a shown one gives 1 above and 2
  // otherwise.
  const long headLocated = !l.headingShown ? 0 : l.headingAbove ? 1 : 2;
  FormatWriter(m_format)
      .put("DXF", "Title", "0")
      .put("DXF", "VerticalLines", "1")
      .put("DXF", "HorizontalLines", "1")
      .put("DXF", "HeadLocated", headLocated)
      .put("DXF", "InsertType", l.insertType)
      .put("DXF", "PartListName", l.partsListBlock)
      .put("DXF", "HeadingTextStyle", l.headingTextStyle)
      .put("DXF", "RowsTextStyle", l.rowTextStyle)
      .put("DXF", "CellsTextStyle", l.rowTextStyle)
      .put("DXF", "RowsAscending", l.rowsAscending)
      .put("DXF", "BoldFrame", l.boldFrame)
      .put("Heading", "RowHeight", real(l.headingRowHeight))
      .put("Heading", "TextHeight", real(l.headingTextHeight))
      .put("Columns", "RowHeight", real(l.rowHeight))
      .put("Columns", "TextHeight", real(l.rowTextHeight));
}

// Null entries are skipped. The answer is 0 when no column remains, and 1 once the columns are
// written.
int CTQBomConverter::writeListColumns(const std::vector<const ZelkoBomColumn*>& columns) {
  ColumnLists lists;
  for (const ZelkoBomColumn* c : columns) {
    if (!c) continue;
    lists.add(c->columnName.c_str(), c->heading.c_str(), integer(c->headingJustify), real(c->width),
              integer(c->cellJustify), tqConvertFormatCode(c->format), integer(c->decimals), integer(c->size),
              c->variable.c_str(), c->tag.c_str(), m_countVariable);
  }
  // Leaves before writing, so column keys already in the format stay as they were.
  if (lists.count == 0) return 0;
  writeColumns(lists, m_format);
  return 1;
}

// Each key of the section names a column, and its value lists that column's properties. Answers 0
// only when the section's keys cannot be obtained.
int CTQBomConverter::writeStructureColumns(const char* section) {
  TQKernelSrv* kernel = tqKernelSrv();
  CStringList keys;
  if (!kernel || !kernel->getSectionKeys(section, &keys, m_oldConfigFile)) return 0;
  ColumnLists lists;
  for (POSITION pos = keys.GetHeadPosition(); pos;) {
    const CString& column = keys.GetNext(pos);
    CStringList items;
    if (!kernel->getProfileList(section, column, &items, m_oldConfigFile)) continue;
    // Missing items are taken as empty, so that every list keeps one item per column.
    CString item[9];
    POSITION at = items.GetHeadPosition();
    // Items past the ninth are ignored. Their order is variable, tag, heading, format, size,
    // width, decimals, heading justification, cell justification, which differs from the order
    // add() takes.
    for (int i = 0; i < 9 && at; ++i) item[i] = items.GetNext(at);
    lists.add(column, item[2], item[7], item[5], item[8], tqConvertFormatCode(tqBomReadInt(item[3])), item[6],
              item[4], item[0], item[1], m_countVariable);
  }
  writeColumns(lists, m_format);
  return 1;
}

void CTQBomConverter::writePrintSet() {
  const TQBomPrintSet& p = m_printSet;
  CString margins, widths;
  margins.Format("%li,%li,%li,%li", p.margins[0], p.margins[1], p.margins[2], p.margins[3]);
  widths.Format("%i,%i,%i,%i,%i", p.borderLineWidth, p.titleLineWidth, p.headerLineWidth, p.horizontalLineWidth,
                p.verticalLineWidth);
  // Both line widths are written twice: widths 2,1,1,0,3 give that LineWidth list, VerticalLines 3
  // and HorizontalLines 0. HeadLocated turns titleAbove round: 0 is written as 1, anything else as
  // 0.
  FormatWriter(m_format)
      .put("Print", "Title", p.titleShown)
      .put("Print", "FrameTitle", p.titleShown)
      .put("Print", "HeadingAll", p.headingShown)
      .put("Print", "HeadLocated", p.titleAbove == 0 ? 1 : 0)
      .put("Print", "VerticalLines", p.verticalLineWidth)
      .put("Print", "HorizontalLines", p.horizontalLineWidth)
      .put("Print", "Margins", margins)
      .put("Print", "LineWidth", widths)
      .put("Print", "TitleFont", fontList(p.titleFont, p.titleFontHeight, p.titleFontBold, p.titleFontItalic))
      .put("Print", "HeadFont", fontList(p.headingFont, p.headingFontHeight, p.headingFontBold, p.headingFontItalic))
      .put("Print", "RowsFont", fontList(p.rowFont, p.rowFontHeight, p.rowFontBold, p.rowFontItalic))
      .put("Print", "CenterHor", p.centred)
      .put("Print", "TitleHeight", p.titleHeight)
      .put("Print", "HeadingHeight", p.headingHeight)
      .put("Print", "RowsHeight", p.rowHeight)
      .put("Title", "Text", p.titleText);
}
