// Stub (being built): every function records "stub: Name" and answers its failure value.
#include "win/profile.h"
#include "win/recorder.h"

namespace win {

std::string profilePath(std::string_view fileName) {
  win::recordStub("profilePath");
  return {};
}

}  // namespace win

DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  win::recordStub("GetPrivateProfileString");
  return 0;
}

UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  win::recordStub("GetPrivateProfileInt");
  return 0;
}

BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
  win::recordStub("WritePrivateProfileString");
  return FALSE;
}

DWORD GetPrivateProfileSection(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  win::recordStub("GetPrivateProfileSection");
  return 0;
}

BOOL WritePrivateProfileSection(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName) {
  win::recordStub("WritePrivateProfileSection");
  return FALSE;
}

DWORD GetPrivateProfileSectionNames(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
  win::recordStub("GetPrivateProfileSectionNames");
  return 0;
}

DWORD GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString, DWORD nSize) {
  win::recordStub("GetProfileString");
  return 0;
}

UINT GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault) {
  win::recordStub("GetProfileInt");
  return 0;
}

BOOL WriteProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString) {
  win::recordStub("WriteProfileString");
  return FALSE;
}

namespace win {
bool IniFile::load(std::string_view) { recordStub("IniFile::load"); return false; }
bool IniFile::save(std::string_view) const { recordStub("IniFile::save"); return false; }
void IniFile::parse(std::string_view) { recordStub("IniFile::parse"); }
std::string IniFile::text() const { return {}; }
std::vector<std::string> IniFile::sections() const { return {}; }
bool IniFile::hasSection(std::string_view) const { return false; }
std::vector<std::string> IniFile::keys(std::string_view) const { return {}; }
std::optional<std::string> IniFile::get(std::string_view, std::string_view) const { return std::nullopt; }
std::vector<std::string> IniFile::sectionLines(std::string_view) const { return {}; }
void IniFile::set(std::string_view, std::string_view, std::string_view) { recordStub("IniFile::set"); }
bool IniFile::removeKey(std::string_view, std::string_view) { return false; }
bool IniFile::removeSection(std::string_view) { return false; }
void IniFile::setSection(std::string_view, const std::vector<std::string>&) {}
}  // namespace win
