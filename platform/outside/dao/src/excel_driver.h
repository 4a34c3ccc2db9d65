// The Excel drivers: a workbook whose sheets are its tables (Excel 5.0), and a folder whose
// .xls and .xlw files are its tables (Excel 3.0 and 4.0): a worksheet file is one table (the
// first sheet of a later version's workbook), an Excel 4.0 workbook gives one per worksheet.
#pragma once

#include <memory>
#include <string>

#include "dao/dao.h"

namespace dao {

// path: a native file path. Raises kCannotOpen for a missing file, kDamagedDatabase for one
// that is no workbook FreeXL reads.
std::unique_ptr<Database> OpenExcelWorkbook(const std::string& path);

// folder: a native folder path. Raises kCannotOpen when it is missing.
std::unique_ptr<Database> OpenExcelFolder(const std::string& folder);

}  // namespace dao
