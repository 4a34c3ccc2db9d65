// List format files (".dft") in the list-format folder: the formats offered for the current
// standard, the attributes their columns read, and the files made from the previous product
// line's list layouts (found again by their convert string, else created as BOMDEF*.dft) with the
// writers of their key groups. The writers are members of CTQBomConverter (settings.h).
#pragma once

#include <string>
#include <vector>

#include "mfc/collections.h"
#include "partslist/listformat.h"

// The list-format files (names, in listing order) whose [General] StdName is the current standard
// (exact case); 0 with message 84 printed when there is none or there is no list-format folder.
int tqListFormatsOfStandard(CStringList& fileNames);
// For each [BomAttribs] set whose first tag occurs in the format's [Columns] Source: the tag and
// its prompt ([BomAttribsPrompt], else the tag). 0 with message 71 when [BomAttribs] is unreadable,
// or when the format file is refused (said); `format`: the file read already.
int tqListSourceAttributes(const char* formatFile, CStringArray& tags, CStringArray& prompts,
                           const TQListFormat* format = nullptr);
// The names of the files matching "*.dft" in the folder, in listing order.
std::vector<std::string> tqListFormatFiles(const char* folder);
// Says (message 74) that the format file could not be written, with the system's reason.
void tqSayFormatFileNotWritten(const char* path, int error);

// The source of a column from its variable and attribute tag: 3 and "" for the position, 2 and
// the tag (brackets blanked) for a tag, 4 for the count variable, else 1 and the variable.
void tqColumnSource(const char* variable, const char* tag, const char* countVariable, int& sourceType,
                    CString& source);
// An old format code as the list editor reads it: 1 stays 1, 2 becomes 0, any other 2.
int tqConvertFormatCode(int oldCode);
