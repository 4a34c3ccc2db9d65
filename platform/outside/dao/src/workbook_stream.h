// The workbook stream of an Excel 5.0 or later file, and what its records say beyond the cells
// FreeXL reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compound_document.h"
#include "folder.h"

namespace dao {

// The compound document's "Workbook" or "Book" stream; raises kDamagedDatabase naming what is
// wrong with the file.
CompoundDocument::Stream ReadWorkbookStream(const std::string& bytes);

// Of the sheet of that index (in the order of the sheet entries, as FreeXL counts them): the last
// results of its formulas (numbers in their shortest text, texts, True/False, "" for an empty
// text), its logical cells (True/False) and its cells that hold error values (formulas' and constants'), as Null in Cells and
// named with their value in Errors ("C3 (#DIV/0!)"). Raises kDamagedDatabase for a formula or its text cut
// short, kUnreadableCodePage for an Excel 5.0 workbook's code page this system cannot read.
struct SheetResults {
    SheetCells Cells;
    std::vector<std::string> Errors;
};
SheetResults ReadSheetResults(std::string_view stream, size_t sheet);

// An Excel 5.0 workbook stream whose code page record says 1200 (UTF-16, carried over by a
// converter from an Excel 97 file) while its texts are 8-bit, as the reading library cannot open
// it: the stream with the workbook's usual code page, 1252, in the record. Nothing for any
// other stream.
std::optional<std::string> WithEightBitCodePage(std::string_view stream);

}  // namespace dao
