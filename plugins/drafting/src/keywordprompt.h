// Keyword prompts shown as the host shows its own: the module keeps each keyword list in its
// message file in the host's list syntax ("<Full>/Complement": keywords separated by "/", the
// default in angle brackets, each keyword's capitals its shortest form) and shows it as
// "[Full/Complement] <Full>".
#pragma once

#include "mfc/cstring.h"

// The list as the prompt shows it: the keywords in brackets, then the default in angle
// brackets when the list has one.
CString tqShownKeywords(const char* list);
// The prompt format with the shown list in place of its "%s".
CString tqKeywordPrompt(const char* format, const char* list);
