// Private profile (INI) files: the `IniFile` model and the Windows profile functions over it.
// Names match without case; keys and values are trimmed; one pair of surrounding quotes is removed
// from values; the first "=" splits; ";" starts a comment line; CR LF and LF are read, and a UTF-8
// byte order mark at the start is skipped (and written back). A change
// rewrites only the lines it touches (comments, order and blank lines stay) and saves atomically;
// the profile write functions hold the file's folder locked between processes from their read to
// the replacement, so that programs writing one file at once lose no key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "win/types.h"

namespace win {

class TQWIN IniFile {
 public:
  IniFile() = default;

  // Reads a file (Windows or native path). A missing file gives an empty model and false.
  bool load(std::string_view path);
  // Writes the text atomically. The folder must exist.
  bool save(std::string_view path) const;
  void parse(std::string_view text);
  std::string text() const;   // the file as it would be written

  // Section names in file order (first spelling; a repeated section is listed once).
  std::vector<std::string> sections() const;
  bool hasSection(std::string_view section) const;
  // Key names of a section in file order (a line without "=" is a key with an empty value).
  std::vector<std::string> keys(std::string_view section) const;
  // The value (trimmed, one pair of quotes removed); nullopt when section or key is missing.
  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  // The raw entries of a section ("key=value" with key and value trimmed), comments left out.
  std::vector<std::string> sectionLines(std::string_view section) const;

  // Creates the section and key when missing; an existing key keeps its spelling and place.
  void set(std::string_view section, std::string_view key, std::string_view value);
  bool removeKey(std::string_view section, std::string_view key);
  bool removeSection(std::string_view section);
  // Replaces every entry of a section with `lines` ("key=value"), creating the section.
  void setSection(std::string_view section, const std::vector<std::string>& lines);

 private:
  struct Line {
    enum Kind { kOther, kSection, kEntry } kind = kOther;
    std::string raw;    // the line as read, without its line end
    std::string name;   // section name or key, trimmed
    std::string value;  // entry value as read (trimmed, quotes kept)
    std::string eol;    // the line's own end: "\r\n", "\n"; "\r" or "" only on the last line
  };
  // Where names are, without case: the first header of each section, and the first entry of
  // each key below every header. Made again after every change of the lines.
  struct Index {
    std::unordered_map<std::string, size_t> sections;
    std::unordered_map<size_t, std::unordered_map<std::string, size_t>> keys;   // by header
  };
  void changed();

  // Index of the first header of `section`, or npos; the section runs to the next header.
  size_t findSection(std::string_view section) const;
  size_t sectionEnd(size_t header) const;
  size_t findKey(size_t header, std::string_view key) const;
  size_t insertionPoint(size_t header) const;
  void closeLastLine();

  std::vector<Line> lines_;
  Index index_;
  std::string eol_ = "\r\n";      // line end of new lines (the file's first one when read)
  bool mark_ = false;             // the file begins with a UTF-8 byte order mark (kept)
};

// Where a profile function looks for a file name without a folder: the Windows folder.
TQWIN std::string profilePath(std::string_view fileName);

// How many profile writes (WritePrivateProfileString, WritePrivateProfileSection, IniFile::save)
// this process made: a reader that keeps a file's contents reads it again when the count moved.
TQWIN unsigned long profileWriteCount();

}  // namespace win

// Thin adapters with the Windows buffer rules: a value that does not fit is cut and the answer is
// nSize-1; a list (null section or key: NUL-separated names ending with two NULs) that does not fit
// is cut, ends with two NULs and the answer is nSize-2.
TQWIN DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                    LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
TQWIN UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
TQWIN BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                     LPCSTR lpFileName);
TQWIN DWORD GetPrivateProfileSection(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                                     LPCSTR lpFileName);
TQWIN BOOL WritePrivateProfileSection(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName);
TQWIN DWORD GetPrivateProfileSectionNames(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName);
// The same on WIN.INI in the Windows folder.
TQWIN DWORD GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                             LPSTR lpReturnedString, DWORD nSize);
TQWIN UINT GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault);
TQWIN BOOL WriteProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString);

inline DWORD GetPrivateProfileStringA(LPCSTR a, LPCSTR k, LPCSTR d, LPSTR r, DWORD n, LPCSTR f) {
  return GetPrivateProfileString(a, k, d, r, n, f);
}
inline UINT GetPrivateProfileIntA(LPCSTR a, LPCSTR k, INT d, LPCSTR f) { return GetPrivateProfileInt(a, k, d, f); }
inline BOOL WritePrivateProfileStringA(LPCSTR a, LPCSTR k, LPCSTR s, LPCSTR f) {
  return WritePrivateProfileString(a, k, s, f);
}
inline DWORD GetPrivateProfileSectionA(LPCSTR a, LPSTR r, DWORD n, LPCSTR f) {
  return GetPrivateProfileSection(a, r, n, f);
}
inline BOOL WritePrivateProfileSectionA(LPCSTR a, LPCSTR s, LPCSTR f) { return WritePrivateProfileSection(a, s, f); }
inline DWORD GetPrivateProfileSectionNamesA(LPSTR r, DWORD n, LPCSTR f) {
  return GetPrivateProfileSectionNames(r, n, f);
}
inline DWORD GetProfileStringA(LPCSTR a, LPCSTR k, LPCSTR d, LPSTR r, DWORD n) {
  return GetProfileString(a, k, d, r, n);
}
inline UINT GetProfileIntA(LPCSTR a, LPCSTR k, INT d) { return GetProfileInt(a, k, d); }
inline BOOL WriteProfileStringA(LPCSTR a, LPCSTR k, LPCSTR s) { return WriteProfileString(a, k, s); }
