// MultiMsg: the numbered message texts of a calculation program, read once at start-up from
// three language files (the program's own <program>.lng, calc.lng shared by the calculation
// programs, Report\Reports.lng below the database folder) into tables indexed by message
// number; also text references into other files and multi-language values in INI files.
//
// A .lng file: "[n]" opens message n; a line XX="text" gives the text in language XX (the code
// compared without case, the first and last characters after "=" dropped); XX=? marks the
// message as not translated. English is the fallback for a message without the language.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "materials/multi_lng_value.h"
#include "shell/strings_utils.h"

namespace MultiMsg {

// Texts by message number, index 0 to an upper bound that is a multiple of 10.
using MessageTable = std::vector<std::string>;

// Sets the language code, then reads the program, calc and report tables in this order.
void LoadMessages();
// Sets the language code and reads only the calc table: the material database's own tools, which
// are no calculation program, show the shared texts.
void LoadCalcMessages();
// Replaces the table by the texts of one .lng file in the current language. A failure ends the
// reading of that file with a warning; what was read stays.
void ReadMessageFile(MessageTable& table, const std::string& path);
// The reading of ReadMessageFile over a file's text in a language; false (with the message
// number reached) where the reading ends early.
bool ReadMessageText(MessageTable& table, const std::string& language, const std::string& text, int* number);

// Entry n of a table; an empty text outside the table or for an entry never filled.
std::string GetProgramMessage(int n);
std::string GetCalcMessage(int n);
std::string GetReportMessage(int n);
// The user-interface language code set by LoadMessages (empty before).
std::string GetMessageLanguage();

// The text without its first "&".
std::string RemoveAccelerator(const std::string& text);
// "file|n": key language (or the current language) of section n of <application folder>file;
// the reference itself when it cannot be resolved; empty without "|".
std::string GetReferencedText(const std::string& reference, const std::string& language);
// The key names of a section into keys(1..count); the count (k + 1 for k keys, the last entry
// empty; 0 and keys untouched for an empty or missing section).
int ReadSectionKeysToArray(const std::string& file, const std::string& section, TextArray& keys);
// A new value holding, for each key of keys(1..), that key's value in the section.
std::shared_ptr<CMultiLngValue> ReadMultiLngValue(const std::string& file, const std::string& section,
                                                  const TextArray& keys);
// Writes, for each key of keys(1..), the value's text for that key in double quotes.
void WriteMultiLngValue(const std::string& file, const std::string& section, const TextArray& keys,
                        const CMultiLngValue& value);

// Forgets the language and the tables, as before start-up (tests).
void ResetMessages();

}  // namespace MultiMsg
