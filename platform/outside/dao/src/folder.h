// The folder drivers' common part: a folder whose files of one extension are its tables, each
// named by its file name without the extension and found without regard to case.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dao/dao.h"

namespace dao {

// Reads the file of one table; raises Error.
using TableFileReader = std::function<Recordset(const std::string& path)>;

// folder: a native folder path; extension with its dot, in lower case. Raises kCannotOpen when
// the folder is missing.
std::unique_ptr<Database> OpenTableFolder(const std::string& folder, const std::string& extension,
                                          TableFileReader reader);

// The bytes of a file; raises kCannotOpen when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// A text of the drivers' files as UTF-8 (texts that are not UTF-8 are taken as Windows-1252).
std::string DriverText(const std::string& text);

// Raises kDamagedDatabase with the reason.
[[noreturn]] void Damaged(const std::string& why);

}  // namespace dao
