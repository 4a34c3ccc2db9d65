// FileVersionInfo over the version-resource functions of the Windows stand-in.
#include "diagnostics/version_info.h"

#include <cstring>

void FileVersionInfo::reset() {
  std::memset(&m_fixed, 0, sizeof m_fixed);
  for (CString& t : m_texts) t.Empty();
}

int FileVersionInfo::chooseTranslation(const std::vector<std::pair<WORD, WORD>>& table, WORD userLanguage) {
  if (table.empty()) return -1;
  auto find = [&](auto match) {
    for (size_t i = 0; i < table.size(); ++i)
      if (match(table[i].first)) return static_cast<int>(i);
    return -1;
  };
  const WORD primary = userLanguage & 0xFF;
  int i;
  if ((i = find([&](WORD l) { return l == userLanguage; })) >= 0) return i;
  if ((i = find([&](WORD l) { return (l & 0xFF) == primary; })) >= 0) return i;
  if ((i = find([](WORD l) { return l == 0; })) >= 0) return i;
  if ((i = find([](WORD l) { return (l & 0xFF) == 0; })) >= 0) return i;
  if ((i = find([](WORD l) { return l == 9; })) >= 0) return i;
  if ((i = find([](WORD l) { return (l & 0xFF) == 9; })) >= 0) return i;
  return 0;
}

bool FileVersionInfo::read(const char* path, WORD userLanguage) {
  reset();
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSize(path, &handle);
  if (size == 0) return false;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfo(path, handle, size, block.data())) return false;
  void* value = nullptr;
  UINT length = 0;
  if (VerQueryValue(block.data(), "\\", &value, &length) && length == sizeof(VS_FIXEDFILEINFO))
    std::memcpy(&m_fixed, value, sizeof m_fixed);
  std::vector<std::pair<WORD, WORD>> table;
  if (VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length)) {
    const BYTE* p = static_cast<const BYTE*>(value);
    for (UINT off = 0; off + 4 <= length; off += 4) {
      WORD language, codePage;
      std::memcpy(&language, p + off, 2);
      std::memcpy(&codePage, p + off + 2, 2);
      table.emplace_back(language, codePage);
    }
  }
  int chosen = chooseTranslation(table, userLanguage);
  if (chosen < 0) return true;
  CString prefix;
  prefix.Format("\\StringFileInfo\\%04X%04X\\", table[static_cast<size_t>(chosen)].first,
                table[static_cast<size_t>(chosen)].second);
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (VerQueryValue(block.data(), prefix + kNames[i], &value, &length) && value)
      m_texts[i] = CString(static_cast<const char*>(value), static_cast<int>(strnlen(static_cast<const char*>(value), length)));
  }
  return true;
}

CString FileVersionInfo::text(const char* name) const {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (std::strcmp(kNames[i], name) == 0) return m_texts[i];
  return CString();
}

bool getFileVersionString(const char* path, CString& target) {
  FileVersionInfo info;
  if (!info.read(path)) return false;
  const VS_FIXEDFILEINFO& f = info.fixed();
  static const VS_FIXEDFILEINFO empty{};
  if (std::memcmp(&f, &empty, sizeof f) == 0) return false;
  target.Format("%d.%d.%d.%d", static_cast<int>(HIWORD(f.dwFileVersionMS)), static_cast<int>(LOWORD(f.dwFileVersionMS)),
                static_cast<int>(HIWORD(f.dwFileVersionLS)), static_cast<int>(LOWORD(f.dwFileVersionLS)));
  return true;
}
