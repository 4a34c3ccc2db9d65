// A list format file (".dft") read whole and checked: every value the parts lists and the module's
// own answers take from it, each in its range. What is missing, cut short or out of range is
// refused naming the file, the section and key and the reason; a height of 0 or less takes the
// default and says so.
#pragma once

#include <vector>

#include "mfc/cstring.h"

struct TQListFormatColumn {
  CString name;             // [Heading] ColumnNames
  CString heading;          // [Heading] Text
  int headingJustify = 0;   // [Heading] TextJustify: 0 left, 1 right, 2 centred
  double width = 0;         // [Columns] Width
  int cellJustify = 0;      // [Columns] TextJustify
  int format = 0;           // [Columns] Format: 1 a number
  int decimals = 0;         // [Columns] DecNumber
  int sourceType = 0;       // [Columns] SourceType: 1 variable, 2 tag, 3 position, 4 count; 0 none
  CString source;           // [Columns] Source
};

struct TQListFormat {
  int inches = 0;             // [General] Inches
  int boldFrame = 1;          // [DXF] BoldFrame
  int title = 0;              // [DXF] Title
  int rowsAscending = 0;      // [DXF] RowsAscending
  int headingPlacement = 2;   // [DXF] HeadLocated: 0 none, 1 top, 2 bottom
  int insertType = 0;         // [DXF] InsertType: 0 a drawn table, 1 user blocks
  CString partListName;       // [DXF] PartListName
  CString headingStyleName;   // [DXF] HeadingTextStyle
  CString rowsStyleName;      // [DXF] RowsTextStyle
  CString titleText;          // [Title] Text
  double headingTextHeight = 2.5;
  double headingRowHeight = 5.0;
  double dataTextHeight = 2.5;
  double dataRowHeight = 5.0;
  bool hasSourceTypes = false;   // [Columns] SourceType is given
  std::vector<TQListFormatColumn> columns;
};

// Lengths a list format may give (drawing units), and the most columns.
inline constexpr double kListFormatMinLength = 0.01;
inline constexpr double kListFormatMaxLength = 10000;
inline constexpr int kListFormatMaxColumns = 100;

// Why the file is no list format that can be read, in words ("it is a folder", "it is empty",
// "it has no [General] StdName", ...); empty when it reads as one. A FIFO or device is not opened.
CString tqListFormatFault(const char* path);
// Reads and checks the list format file. 0 when it is refused: each fault said (message 152)
// with the file, the key and the reason. A height of 0 or less takes the default, said (message
// 153) when `sayDefaults`.
int tqReadListFormat(const char* path, TQListFormat& format, bool sayDefaults);
