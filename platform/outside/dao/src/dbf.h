// The dBase driver: a folder of dBase III/IV (and FoxPro 2.x) .dbf files, one table each.
#pragma once

#include <memory>
#include <string>

#include "dao/dao.h"

namespace dao {

// folder: a native folder path (with or without a final "/"). Raises kCannotOpen when it is missing.
std::unique_ptr<Database> OpenDbfFolder(const std::string& folder);

}  // namespace dao
