// ini: the INI-style files of the calculation programs (program INI files, Rundholm.ini,
// REPORTS.INI, the message files read by key) with the rules of the private profile
// functions: names without case, values trimmed and unquoted, the default for anything missing.
#pragma once

#include <string>

namespace ini {

// The value, read whole; an empty text for an empty value. With the message language "TC",
// "SC" or "JP" the value ends before its first "#".
std::string ReadString(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& defaultValue);
// Create the file, section and key as needed; errors are ignored.
void WriteString(const std::string& file, const std::string& section, const std::string& key,
                 const std::string& value);
void DeleteKey(const std::string& file, const std::string& section, const std::string& key);
// Key names of the section in file order, each followed by a NUL; empty when there are none.
std::string ReadSectionKeys(const std::string& section, const std::string& file);
// Section names in file order separated by NUL, no NUL after the last; empty when none.
std::string ReadSectionNames(const std::string& file);

}  // namespace ini
