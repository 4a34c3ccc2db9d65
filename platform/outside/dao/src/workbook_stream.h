// The workbook stream of an Excel 5.0 or later file.
#pragma once

#include <string>

#include "compound_document.h"

namespace dao {

// The compound document's "Workbook" or "Book" stream; raises kDamagedDatabase naming what is
// wrong with the file.
CompoundDocument::Stream ReadWorkbookStream(const std::string& bytes);

}  // namespace dao
