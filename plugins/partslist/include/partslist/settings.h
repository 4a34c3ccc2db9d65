// The bill-of-materials settings carried over from the previous product line: the parts-list
// layout and print-set records with their defaults, the converter that owns them for one
// conversion run, and the list-format folder named by the parts program's service.
#pragma once

#include <vector>

#include "cad/ids.h"
#include "mfc/cstring.h"
#include "win/profile.h"

struct ZelkoBomColumn;
struct OldListSettings;

// The layout of a parts-list table as the previous product line kept it.
struct TQPartsListLayout {
  int insertType = 0;             // 0 drawn table, 1 user blocks
  CString headingTextStyle;
  CString rowTextStyle;
  CString partsListBlock;
  double rowTextHeight = 2.5;
  double headingTextHeight = 2.5;
  double rowHeight = 5.0;
  double headingRowHeight = 5.0;
  int headingShown = 1;
  int headingAbove = 0;
  int rowsAscending = 0;
  int boldFrame = 1;
};

// The print settings of a list as the previous product line kept them. Texts are kept whole,
// whatever their length.
struct TQBomPrintSet {
  int borderLineWidth = 4;
  int titleLineWidth = 3;
  int headerLineWidth = 3;
  int horizontalLineWidth = 2;
  int verticalLineWidth = 2;
  int titleShown = 1;
  int titleAbove = 0;
  CString titleText;              // empty when the old settings have none
  int titleHeight = 16;
  CString titleFont = "ARIAL";
  int titleFontHeight = 16;
  int titleFontBold = 1;
  int titleFontItalic = 0;
  int headingShown = 1;
  int headingHeight = 10;
  CString headingFont = "ARIAL";
  int headingFontHeight = 10;
  int headingFontBold = 1;
  int headingFontItalic = 0;
  int rowHeight = 8;
  CString rowFont = "ARIAL";
  int rowFontHeight = 7;
  int rowFontBold = 0;
  int rowFontItalic = 0;
  int centred = 1;
  long margins[4] = {10, 10, 10, 10};   // left, top, right, bottom

  void setMargins(long all);
};

// One conversion run of the previous product line's settings; lives for that run only.
class CTQBomConverter {
 public:
  CTQBomConverter();
  virtual ~CTQBomConverter();
  CTQBomConverter(const CTQBomConverter&) = delete;
  CTQBomConverter& operator=(const CTQBomConverter&) = delete;

  // The print set from [BOMPRINTSET] of the old configuration file: defaults first, then each
  // key present (integers cut from the number, a text that is no number reads 0).
  void readPrintSet();
  // The layout from [PartsList] of the old file; a missing key takes its loaded default (row and
  // heading heights 6.0, heading shown and above, bold frame).
  void readLayout();
  // [BomVariables] of the old file: BOMMASS and BOMCOUNT copied into the active configuration when
  // present; the count variable is the old BOMCOUNT, else the active one, else empty.
  void copyBomVariables();

  // List format files (formatfile.cpp). A format file is built whole in m_format and put in
  // place once by saveFormatFile, so that a failed or killed write leaves the file as it was.
  // The current format is the file found whose ConvertString is this one (exact case), its
  // contents loaded; else the next free BOMDEF.dft or BOMDEF<n>.dft, empty and not yet on disk.
  void findOrCreateFormatFile(const char* convertString);
  // Writes m_format to m_formatPath in one atomic replacement; false with errno at the reason.
  bool saveFormatFile();
  // [General] Identificator, StdName, Title, PartsCount, PartsWeight and Inches (1 for ANSI).
  void writeGeneral(const char* standard);
  // The layout into [DXF], [Heading] and [Columns].
  void writeLayout();
  // The columns of an old list: the first definition always, a null one among the others skipped.
  // No definition at all writes nothing and answers 0.
  int writeListColumns(const std::vector<const ZelkoBomColumn*>& columns);
  // The columns of an old list structure: one key per column in the section of the old file, nine
  // items each; 0 when the section has no key.
  int writeStructureColumns(const char* section);
  // The print set into [Print] and [Title].
  void writePrintSet();

  // The older installation's configuration file (oldconfig.cpp). findOldConfiguration: the
  // path from the current user's registry, 1 when one was named. convertOldConfiguration: its
  // BOM settings merged into the active configuration and one format file per list structure;
  // false when a format file could not be written (said with its reason), so that it is offered
  // again.
  int findOldConfiguration();
  bool convertOldConfiguration();
  void mergeBomAttribs();
  void copyBomKeys();
  void mergeBomAttribsDef();
  void copyPartListBlocks(const char* standard);

  // The old lists and balloon groups of the drawing (oldlists.cpp).
  int findOldLists();
  // Every old list, paper space first; the old dictionaries and groups go only when all converted.
  void convertOldLists();
  int convertOldList(AcDbObjectId oldListId, const char* dictionaryName);
  void collectOldBalloonGroups();
  int findBalloonGroups(AcDbObjectId entity, AcDbObjectIdArray& groups);
  void convertBalloonGroups(AcDbObjectId bomId);
  void eraseOldBalloonGroups();
  // The format file of one old list built and saved before its rows are converted; false (said,
  // with the reason) when it could not be written.
  bool writeOldListFormat(const OldListSettings& old, const CString& convertString, const CString& standard);

  CString m_oldConfigFile;
  CString m_formatFolder;
  AcDbObjectId m_spaceBlock;
  CString m_formatPath;
  CString m_formatName;
  win::IniFile m_format;   // the contents of the current format file, as they will be saved
  AcDbObjectIdArray m_oldPaperLists;
  AcDbObjectIdArray m_oldModelLists;
  AcDbObjectIdArray m_oldBalloonGroups;
  CString m_countVariable;
  TQPartsListLayout m_layout;
  TQBomPrintSet m_printSet;
};

// A setting's text read as a number the plain way: a leading decimal number, 0 when there is none.
double tqBomReadReal(const char* text);
// The same cut to an integer (toward zero), held within the integer's range.
int tqBomReadInt(const char* text);
long tqBomReadLong(const char* text);

// The list-format folder, ending in a path separator: the parts program's service answers it, and
// without an answer the installation's own ([BomVariables] FORMATFOLDER) serves when it exists;
// 0 and an empty folder when neither does.
int tqGetListFormatFolder(CString& folder);
