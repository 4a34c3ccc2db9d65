// FileVersionInfo: the version resource of a file (the fixed block and twelve texts), and
// getFileVersionString, the "a.b.c.d" of a file's version. Files of this installation carry the
// project's version; other files have none.
#pragma once

#include <array>
#include <vector>

#include "mfc/cstring.h"
#include "win/version.h"

class FileVersionInfo {
public:
  // The texts, in this order.
  static constexpr std::array<const char*, 12> kNames = {
      "CompanyName",  "FileDescription", "FileVersion", "InternalName",    "LegalCopyright", "OriginalFileName",
      "ProductName",  "ProductVersion",  "Comments",    "LegalTrademarks", "PrivateBuild",   "SpecialBuild"};

  FileVersionInfo() { reset(); }
  virtual ~FileVersionInfo() = default;
  // Clears the fixed block and the texts.
  virtual void reset();

  // Reads a file's version resource; the texts come from the translation chosen for the user's
  // default language (chooseTranslation).
  bool read(const char* path) { return read(path, GetUserDefaultLangID()); }
  bool read(const char* path, WORD userLanguage);

  const VS_FIXEDFILEINFO& fixed() const { return m_fixed; }
  // A text by name ("" when absent or unknown).
  CString text(const char* name) const;

  // Index of the translation to use among (language, code page) pairs: the exact language, then
  // the same primary language (low byte), neutral (0, then low byte 0), English (9, then low
  // byte 9), else the first. -1 for an empty table.
  static int chooseTranslation(const std::vector<std::pair<WORD, WORD>>& table, WORD userLanguage);

private:
  VS_FIXEDFILEINFO m_fixed;
  std::array<CString, 12> m_texts;
};

// "%d.%d.%d.%d" of the file version when the fixed block is present and not empty; otherwise
// false and target untouched.
bool getFileVersionString(const char* path, CString& target);
