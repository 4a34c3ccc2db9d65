// File version listings, the content search, and the text and INI file listings.
#include "diagnostics/listings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics/version_info.h"
#include "mfc/window.h"
#include "win/files.h"

namespace {

CString folderOfWildcard(const char* wildcardPath) {
  CString w(wildcardPath ? wildcardPath : "");
  int slash = w.ReverseFind('\\');
  return slash >= 0 ? w.Left(slash + 1) : CString();
}

// Reads a text file's lines (without their line ends). False when it does not open.
bool readLines(const char* path, std::vector<std::string>& lines) {
  if (!path || win::isDirectory(path)) return false;
  std::FILE* f = win::openFile(path, "rb");
  if (!f) return false;
  std::string line;
  int c;
  bool any = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      any = false;
    } else {
      line += static_cast<char>(c);
    }
  }
  if (any) lines.push_back(line);
  std::fclose(f);
  return true;
}

CString trimmed(const std::string& line) {
  CString s(line);
  s.Trim(" \t\r\n");
  return s;
}

char foldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void drainMessages() { mfc::pumpWaitingMessages(); }

void listFileVersions(CTreeCtrl& tree, HTREEITEM parent, const char* wildcardPath, const char* searchText,
                      const char* marker) {
  CString folder = folderOfWildcard(wildcardPath);
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile(wildcardPath, &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    drainMessages();
    CString name(data.cFileName);
    if (name == "." || name == "..") continue;
    CString path = folder + name;
    CString version;
    if (!getFileVersionString(path, version)) version.Empty();
    if (searchText && fileContainsText(path, searchText)) version = version.IsEmpty() ? CString(marker) : version + " " + marker;
    unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    CString line;
    line.Format("%s %llu %s", name.GetString(), size, version.GetString());
    tree.InsertItem(line, parent);
  } while (FindNextFile(find, &data));
  FindClose(find);
}

bool fileContainsText(const char* path, const char* text) {
  const size_t length = text ? std::strlen(text) : 0;
  if (length == 0) return false;
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<char> needle(text, text + length);
  for (char& c : needle) c = foldCase(c);
  // The buffer keeps the last length-1 bytes of the previous chunk in front of the next one.
  std::vector<char> buffer(kContentChunkSize + length);
  size_t kept = 0;
  bool found = false;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, buffer.data() + kept, static_cast<DWORD>(kContentChunkSize), &read, nullptr) || read == 0) break;
    drainMessages();
    size_t filled = kept + read;
    for (size_t i = 0; i + length <= filled && !found; ++i) {
      if (foldCase(buffer[i]) != needle[0]) continue;
      size_t k = 1;
      while (k < length && foldCase(buffer[i + k]) == needle[k]) ++k;
      found = k == length;
    }
    if (found) break;
    kept = std::min(length - 1, filled);
    std::memmove(buffer.data(), buffer.data() + filled - kept, kept);
  }
  CloseHandle(file);
  return found;
}

bool listTextFile(CTreeCtrl& tree, HTREEITEM parent, const char* path, const char* caption, bool reportMissing,
                  const char* commentPrefix) {
  std::vector<std::string> lines;
  if (!readLines(path, lines)) {
    if (reportMissing) tree.InsertItem(CString(caption) + " NOT FOUND", parent);
    return false;
  }
  HTREEITEM node = tree.InsertItem(caption, parent);
  for (const std::string& raw : lines) {
    drainMessages();
    CString line = trimmed(raw);
    if (commentPrefix && *commentPrefix && line.Find(commentPrefix) == 0) continue;
    tree.InsertItem(line, node);
  }
  return true;
}

bool namesSecret(const CString& name) {
  CString lower = name;
  lower.MakeLower();
  for (const char* word : {"password", "passwd", "secret", "token", "key"})
    if (lower.Find(word) >= 0) return true;
  return false;
}

CString shownValue(const CString& name, const CString& value) {
  return namesSecret(name) && !value.IsEmpty() ? CString(kMaskedValue) : value;
}

bool listIniFile(CTreeCtrl& tree, HTREEITEM parent, const char* path, const char* caption) {
  std::vector<std::string> lines;
  if (!readLines(path, lines)) {
    tree.InsertItem(CString(caption) + " NOT FOUND", parent);
    return false;
  }
  HTREEITEM node = tree.InsertItem(caption, parent);
  HTREEITEM section = node;
  for (const std::string& raw : lines) {
    drainMessages();
    CString line = trimmed(raw);
    if (line.IsEmpty() || line[0] == ';') continue;
    const int equals = line.Find('=');
    if (line[0] == '[')
      section = tree.InsertItem(line, node);
    else if (equals > 0)
      tree.InsertItem(line.Left(equals + 1) + shownValue(line.Left(equals), line.Mid(equals + 1)), section);
    else
      tree.InsertItem(line, section);
  }
  return true;
}

void listIniFiles(CTreeCtrl& tree, HTREEITEM parent, const char* wildcardPath) {
  CString folder = folderOfWildcard(wildcardPath);
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile(wildcardPath, &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    CString name(data.cFileName);
    if (name == "." || name == "..") continue;
    listIniFile(tree, parent, folder + name, name);
  } while (FindNextFile(find, &data));
  FindClose(find);
}
