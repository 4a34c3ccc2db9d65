// The Paradox driver: a folder of Paradox 3 and 4 tables (.db files), read through pxlib.
#pragma once

#include <memory>
#include <string>

#include "dao/dao.h"

namespace dao {

// folder: a native folder path. Raises kCannotOpen when it is missing.
std::unique_ptr<Database> OpenParadoxFolder(const std::string& folder);

// One Paradox table file read whole; raises kDamagedDatabase when pxlib cannot read it.
Recordset ReadParadox(const std::string& path);

}  // namespace dao
