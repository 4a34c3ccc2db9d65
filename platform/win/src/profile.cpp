// Private profile (INI) files: the `IniFile` model (lines kept as read, so a change touches only
// its own lines) and the Windows profile functions as thin adapters with the Windows buffer rules.
// Every call reads the file afresh and every change is saved atomically, under the lock of the
// file's folder from its read on. A reading call reuses the model it parsed last from the same
// path while the file's bytes are the same.
#include "win/profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "internal.h"
#include "win/files.h"
#include "win/folderlock.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/settingsfiles.h"

using win::detail::trim;

namespace {

// A name as the index keeps it: each byte as equalsNoCase compares it.
std::string folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string unquote(const std::string& value) {
  if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                            (value.front() == '\'' && value.back() == '\'')))
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

namespace win {

namespace {
unsigned long g_profileWrites = 0;
}  // namespace

void IniFile::parse(std::string_view text) {
  lines_.clear();
  mark_ = detail::takeByteOrderMark(text);
  eol_ = "\r\n";
  size_t firstBreak = text.find('\n');
  if (firstBreak != std::string_view::npos) eol_ = (firstBreak > 0 && text[firstBreak - 1] == '\r') ? "\r\n" : "\n";
  bool inSection = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string_view raw = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    Line line;
    line.raw = std::string(raw);
    if (!line.raw.empty() && line.raw.back() == '\r') {
      // CR LF, or a lone CR that ends the last line: kept as it is.
      line.raw.pop_back();
      line.eol = end == std::string_view::npos ? "\r" : "\r\n";
    } else {
      line.eol = end == std::string_view::npos ? "" : "\n";
    }
    std::string t = trim(line.raw);
    if (t.empty() || t[0] == ';') {
      line.kind = Line::kOther;
    } else if (t[0] == '[') {
      size_t close = t.find(']');
      line.kind = Line::kSection;
      line.name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      inSection = true;
    } else if (inSection) {
      line.kind = Line::kEntry;
      size_t eq = t.find('=');
      line.name = trim(t.substr(0, eq));
      line.value = eq == std::string::npos ? std::string() : trim(t.substr(eq + 1));
    }
    lines_.push_back(std::move(line));
  }
  changed();
}

std::string IniFile::text() const {
  std::string out = mark_ ? std::string(detail::kByteOrderMark) : std::string();
  for (const Line& line : lines_) {
    out += line.raw;
    out += line.eol;
  }
  return out;
}

bool IniFile::load(std::string_view path) {
  std::string contents;
  bool ok = readFile(path, contents);
  parse(ok ? contents : std::string());
  return ok;
}

bool IniFile::save(std::string_view path) const {
  ++g_profileWrites;   // a file written whole is a profile write for the readers that keep one
  const std::optional<std::string> before = settingsFileBeforeWrite(path);
  const std::string after = text();
  if (!writeFileAtomic(path, after)) return false;
  settingsFileWritten(path, before, after);
  return true;
}

void IniFile::changed() {
  index_ = {};
  std::unordered_map<std::string, size_t>* keys = nullptr;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Line::kSection) {
      index_.sections.emplace(folded(line.name), i);
      keys = &index_.keys[i];
    } else if (line.kind == Line::kEntry && keys) {
      keys->emplace(folded(line.name), i);
    }
  }
}

size_t IniFile::findSection(std::string_view section) const {
  const auto& sections = index_.sections;
  const auto at = sections.find(folded(trim(section)));
  return at == sections.end() ? std::string::npos : at->second;
}

size_t IniFile::sectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Line::kSection) ++i;
  return i;
}

size_t IniFile::findKey(size_t header, std::string_view key) const {
  const auto section = index_.keys.find(header);
  if (section == index_.keys.end()) return std::string::npos;
  const auto at = section->second.find(folded(trim(key)));
  return at == section->second.end() ? std::string::npos : at->second;
}

size_t IniFile::insertionPoint(size_t header) const {
  size_t end = sectionEnd(header);
  size_t at = header + 1;
  for (size_t i = header + 1; i < end; ++i)
    if (!trim(lines_[i].raw).empty()) at = i + 1;
  return at;
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> out;
  const auto& first = index_.sections;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::kSection && first.at(folded(lines_[i].name)) == i) out.push_back(lines_[i].name);
  return out;
}

bool IniFile::hasSection(std::string_view section) const { return findSection(section) != std::string::npos; }

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> out;
  size_t header = findSection(section);
  if (header == std::string::npos) return out;
  size_t end = sectionEnd(header);
  for (size_t i = header + 1; i < end; ++i)
    if (lines_[i].kind == Line::kEntry) out.push_back(lines_[i].name);
  return out;
}

std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
  size_t header = findSection(section);
  if (header == std::string::npos) return std::nullopt;
  size_t line = findKey(header, key);
  if (line == std::string::npos) return std::nullopt;
  return unquote(lines_[line].value);
}

std::vector<std::string> IniFile::sectionLines(std::string_view section) const {
  std::vector<std::string> out;
  size_t header = findSection(section);
  if (header == std::string::npos) return out;
  size_t end = sectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    const Line& line = lines_[i];
    if (line.kind != Line::kEntry) continue;
    out.push_back(line.raw.find('=') == std::string::npos ? line.name : line.name + "=" + line.value);
  }
  return out;
}

void IniFile::closeLastLine() {
  // A last line without a line end (or with a lone CR, which this reader does not split at)
  // gets the file's line end before a line is added after it.
  if (!lines_.empty() && (lines_.back().eol.empty() || lines_.back().eol == "\r")) lines_.back().eol = eol_;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
  std::string name = trim(key);
  Line entry;
  entry.kind = Line::kEntry;
  entry.name = name;
  entry.value = trim(value);
  entry.raw = name + "=" + std::string(value);
  entry.eol = eol_;
  size_t header = findSection(section);
  if (header == std::string::npos) {
    closeLastLine();
    Line head;
    head.kind = Line::kSection;
    head.name = trim(section);
    head.raw = "[" + head.name + "]";
    head.eol = eol_;
    lines_.push_back(head);
    lines_.push_back(entry);
    changed();
    return;
  }
  size_t line = findKey(header, name);
  if (line != std::string::npos) {
    // Keep the key's spelling and the line's own line end.
    entry.name = lines_[line].name;
    entry.raw = entry.name + "=" + std::string(value);
    entry.eol = lines_[line].eol.empty() ? std::string() : lines_[line].eol;
    lines_[line] = entry;   // the same name in the same place: the index holds
    return;
  }
  size_t at = insertionPoint(header);
  if (at == lines_.size()) closeLastLine();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), entry);
  changed();
}

bool IniFile::removeKey(std::string_view section, std::string_view key) {
  size_t header = findSection(section);
  if (header == std::string::npos) return false;
  bool removed = false;
  for (size_t line; (line = findKey(header, key)) != std::string::npos;) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
    changed();
    removed = true;
  }
  return removed;
}

bool IniFile::removeSection(std::string_view section) {
  bool removed = false;
  for (size_t header; (header = findSection(section)) != std::string::npos;) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(header)));
    changed();
    removed = true;
  }
  return removed;
}

void IniFile::setSection(std::string_view section, const std::vector<std::string>& entries) {
  size_t header = findSection(section);
  if (header == std::string::npos) {
    closeLastLine();
    Line head;
    head.kind = Line::kSection;
    head.name = trim(section);
    head.raw = "[" + head.name + "]";
    head.eol = eol_;
    lines_.push_back(head);
    header = lines_.size() - 1;
  } else {
    size_t end = sectionEnd(header);
    for (size_t i = end; i-- > header + 1;)
      if (lines_[i].kind == Line::kEntry) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  size_t at = header + 1;
  if (at == lines_.size() && lines_[header].eol.empty()) lines_[header].eol = eol_;
  for (const std::string& text : entries) {
    Line entry;
    entry.kind = Line::kEntry;
    std::string t = trim(text);
    size_t eq = t.find('=');
    entry.name = trim(t.substr(0, eq));
    entry.value = eq == std::string::npos ? std::string() : trim(t.substr(eq + 1));
    entry.raw = text;
    entry.eol = eol_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at++), entry);
  }
  changed();
}

std::string profilePath(std::string_view fileName) {
  bool bare = fileName.find_first_of("\\/") == std::string_view::npos &&
              !(fileName.size() >= 2 && fileName[1] == ':');
  if (bare) return rootPath("windows/" + std::string(fileName));
  return nativePath(fileName);
}

unsigned long profileWriteCount() { return g_profileWrites; }

void detail::countProfileWrite() { ++g_profileWrites; }

}  // namespace win

namespace {

// A single value: cut to size-1 characters; answers the characters copied.
DWORD copyValue(const std::string& value, LPSTR buffer, DWORD size) {
  return win::detail::copyTruncated(value, buffer, size);
}

// A NUL-separated list ending with two NULs; cut lists end with two NULs and answer size-2.
DWORD copyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
  std::string all;
  for (const std::string& item : items) {
    all += item;
    all += '\0';
  }
  if (all.size() + 1 <= size) {
    std::memcpy(buffer, all.data(), all.size());
    buffer[all.size()] = '\0';
    if (all.empty() && size > 1) buffer[1] = '\0';
    return static_cast<DWORD>(all.size());
  }
  if (size < 2) {
    if (size == 1) buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, all.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

// The model of a profile file as it is now (empty when it cannot be read), valid until the next
// call on this thread. The file is read every time; only its parse is reused while its bytes are
// unchanged, since the host reads the same files key by key.
const win::IniFile& currentProfile(LPCSTR fileName) {
  struct Parsed {
    std::string path, text;
    win::IniFile ini;
  };
  constexpr size_t kKept = 8;
  thread_local std::vector<Parsed> kept;   // most recently used last
  static const win::IniFile empty;
  if (!fileName) return empty;
  std::string path = win::profilePath(fileName);
  std::string text;
  if (!win::readFile(path, text)) text.clear();
  for (size_t i = kept.size(); i-- > 0;) {
    if (kept[i].path != path) continue;
    if (kept[i].text != text) {
      kept[i].ini.parse(text);
      kept[i].text = std::move(text);
    }
    std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                kept.end());
    return kept.back().ini;
  }
  if (kept.size() == kKept) kept.erase(kept.begin());
  kept.push_back({std::move(path), std::move(text), {}});
  kept.back().ini.parse(kept.back().text);
  return kept.back().ini;
}

std::string folderOf(const std::string& nativeFile) {
  size_t slash = nativeFile.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : nativeFile.substr(0, slash);
}

bool folderExists(const std::string& folder) {
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reads the profile file, changes it and replaces it, holding the folder's lock throughout so
// that what another process wrote in between is kept. `change` answers false when it found
// nothing to change: then nothing is written. A lock that cannot be taken fails the write (errno
// and the last error say why), as a write the folder refuses does.
BOOL changeProfile(const std::string& path, const std::function<bool(win::IniFile&)>& change) {
  const std::string folder = folderOf(path);
  win::FolderLock lock(folder);
  if (!lock.held() && lock.error() != ENOENT) {
    errno = lock.error();
    return win::detail::failErrno();
  }
  win::IniFile ini;
  const bool existed = ini.load(path);
  if (!change(ini)) return TRUE;
  if (!existed && !folderExists(folder)) return win::detail::fail(ERROR_PATH_NOT_FOUND);
  return ini.save(path) ? TRUE : FALSE;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                              DWORD nSize, LPCSTR lpFileName) {
  if (!lpReturnedString || nSize == 0) return 0;
  const win::IniFile& ini = currentProfile(lpFileName);
  if (!lpAppName) return copyList(ini.sections(), lpReturnedString, nSize);
  if (!lpKeyName) return copyList(ini.keys(lpAppName), lpReturnedString, nSize);
  std::optional<std::string> value = ini.get(lpAppName, lpKeyName);
  if (!value) {
    std::string fallback = lpDefault ? lpDefault : "";
    while (!fallback.empty() && fallback.back() == ' ') fallback.pop_back();
    SetLastError(ERROR_FILE_NOT_FOUND);
    return copyValue(fallback, lpReturnedString, nSize);
  }
  SetLastError(ERROR_SUCCESS);
  return copyValue(*value, lpReturnedString, nSize);
}

UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  if (!lpAppName || !lpKeyName || !lpFileName) return static_cast<UINT>(nDefault);
  const win::IniFile& ini = currentProfile(lpFileName);
  std::optional<std::string> value = ini.get(lpAppName, lpKeyName);
  if (!value || value->empty()) return static_cast<UINT>(nDefault);
  // A leading decimal number ("12abc" -> 12, "abc" -> 0), with an optional sign.
  const std::string& text = *value;
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t number = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && number <= 0xFFFFFFFFLL)
    number = number * 10 + (text[i++] - '0');
  return static_cast<UINT>(negative ? -number : number);
}

BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
  if (!lpFileName) return win::detail::fail(ERROR_INVALID_PARAMETER);
  ++win::g_profileWrites;
  if (!lpAppName) return lpKeyName || lpString ? win::detail::fail(ERROR_INVALID_PARAMETER) : TRUE;
  return changeProfile(win::profilePath(lpFileName), [&](win::IniFile& ini) {
    if (!lpKeyName) return ini.removeSection(lpAppName);
    if (!lpString) return ini.removeKey(lpAppName, lpKeyName);
    ini.set(lpAppName, lpKeyName, lpString);
    return true;
  });
}

DWORD GetPrivateProfileSection(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  if (!lpReturnedString || nSize == 0) return 0;
  const win::IniFile& ini = currentProfile(lpFileName);
  return copyList(lpAppName ? ini.sectionLines(lpAppName) : std::vector<std::string>(), lpReturnedString, nSize);
}

BOOL WritePrivateProfileSection(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName) {
  if (!lpAppName || !lpFileName) return win::detail::fail(ERROR_INVALID_PARAMETER);
  ++win::g_profileWrites;
  return changeProfile(win::profilePath(lpFileName), [&](win::IniFile& ini) {
    if (!lpString) return ini.removeSection(lpAppName);
    std::vector<std::string> entries;
    for (const char* p = lpString; *p; p += std::strlen(p) + 1) entries.emplace_back(p);
    ini.setSection(lpAppName, entries);
    return true;
  });
}

DWORD GetPrivateProfileSectionNames(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
  return GetPrivateProfileString(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

DWORD GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString, DWORD nSize) {
  return GetPrivateProfileString(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, "win.ini");
}

UINT GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault) {
  return GetPrivateProfileInt(lpAppName, lpKeyName, nDefault, "win.ini");
}

BOOL WriteProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString) {
  return WritePrivateProfileString(lpAppName, lpKeyName, lpString, "win.ini");
}
