// File version listings, the content search, and the text and INI file listings.
#include "diagnostics/listings.h"

#include <algorithm>
#include <cctype>
#include <optional>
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
    tree.InsertItem(maskSecrets(line), node);
  }
  return true;
}

bool namesSecret(const CString& name) {
  const std::string text = name.str();
  std::string lower = text;
  for (char& c : lower) c = foldCase(c);
  for (const char* part : {"password", "passwd", "passphrase", "secret", "token", "credential"})
    if (lower.find(part) != std::string::npos) return true;
  // The words of the name: runs of letters and digits, parted also where a capital follows a
  // small letter.
  std::string word;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\0';
    const bool alnum = std::isalnum(static_cast<unsigned char>(c)) != 0;
    const bool capitalAfterSmall = i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                                   std::islower(static_cast<unsigned char>(text[i - 1]));
    if (!alnum || capitalAfterSmall) {
      for (const char* secret : {"pwd", "pw", "pass", "key", "auth"})
        if (word == secret) return true;
      word.clear();
    }
    if (alnum) word += foldCase(c);
  }
  return false;
}

CString maskSecrets(const CString& text) {
  std::string t = text.str();
  // The password of a user in an address: scheme://user:password@host.
  for (size_t scheme = t.find("://"); scheme != std::string::npos; scheme = t.find("://", scheme + 3)) {
    const size_t start = scheme + 3;
    const size_t end = t.find_first_of("/?# \t", start);
    const size_t at = t.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at == std::string::npos || at < start) continue;
    const size_t colon = t.find(':', start);
    if (colon == std::string::npos || colon > at || colon + 1 == at) continue;
    t.replace(colon + 1, at - colon - 1, kMaskedValue);
  }
  // A value after a name that says it is a secret.
  std::string out;
  size_t copied = 0;
  for (size_t p = 0; p < t.size(); ++p) {
    if (t[p] != '=' && t[p] != ':') continue;
    size_t nameEnd = p;
    while (nameEnd > 0 && (t[nameEnd - 1] == ' ' || t[nameEnd - 1] == '\t')) --nameEnd;
    size_t nameStart = nameEnd;
    while (nameStart > 0 && (std::isalnum(static_cast<unsigned char>(t[nameStart - 1])) || t[nameStart - 1] == '_' ||
                             t[nameStart - 1] == '-' || t[nameStart - 1] == '.'))
      --nameStart;
    if (nameStart == nameEnd || nameStart < copied || !namesSecret(CString(t.substr(nameStart, nameEnd - nameStart)))) continue;
    size_t value = p + 1;
    while (value < t.size() && (t[value] == ' ' || t[value] == '\t')) ++value;
    if (value >= t.size()) continue;
    size_t end;
    const char open = t[value];
    if (open == '{' || open == '"' || open == '\'') {
      const size_t close = t.find(open == '{' ? '}' : open, value + 1);
      end = close == std::string::npos ? t.size() : close + 1;
    } else {
      end = t.find_first_of("; \t&", value);
      if (end == std::string::npos) end = t.size();
    }
    if (end == value) continue;
    out += t.substr(copied, value - copied) + kMaskedValue;
    copied = end;
    p = end - 1;
  }
  out += t.substr(copied);
  return CString(out);
}

CString shownValue(const CString& name, const CString& value) {
  return namesSecret(name) && !value.IsEmpty() ? CString(kMaskedValue) : maskSecrets(value);
}

CString shownCut(const CString& text) {
  const std::string t = text.str();
  if (t.size() <= static_cast<size_t>(kLongestShownValue)) return text;
  size_t cut = static_cast<size_t>(kLongestShownValue);
  while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;   // not inside a character
  return CString(t.substr(0, cut) + "... (cut: " + std::to_string(t.size()) + " bytes in all)");
}

bool listFileByName(CTreeCtrl& tree, HTREEITEM parent, const char* path, const char* caption, const char* what,
                    bool reportMissing) {
  const std::optional<win::FileInfo> info = path && !win::isDirectory(path) ? win::fileInfo(path) : std::nullopt;
  if (!info) {
    if (reportMissing) tree.InsertItem(CString(caption) + " NOT FOUND", parent);
    return false;
  }
  tree.InsertItem(CString(caption) + ": " + CString(std::to_string(info->size)) + " bytes, not shown (" + what + ")",
                  parent);
  return true;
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
      tree.InsertItem(maskSecrets(line), section);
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
