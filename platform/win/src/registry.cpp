// Stub (being built): every function records "stub: Name" and answers its failure value.
#include "win/registry.h"
#include "win/recorder.h"

namespace win {

RegistryStore* registryHive(HKEY predefined) {
  win::recordStub("registryHive");
  return {};
}

void resetRegistry() {
  win::recordStub("resetRegistry");
}

std::optional<std::string> regGetString(HKEY root, std::string_view path, std::string_view name) {
  win::recordStub("regGetString");
  return std::nullopt;
}

std::optional<DWORD> regGetDword(HKEY root, std::string_view path, std::string_view name) {
  win::recordStub("regGetDword");
  return std::nullopt;
}

bool regSetString(HKEY root, std::string_view path, std::string_view name, std::string_view value) {
  win::recordStub("regSetString");
  return false;
}

bool regSetDword(HKEY root, std::string_view path, std::string_view name, DWORD value) {
  win::recordStub("regSetDword");
  return false;
}

}  // namespace win

LSTATUS RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  win::recordStub("RegOpenKeyEx");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LSTATUS RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  win::recordStub("RegOpenKey");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LSTATUS RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions, REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition) {
  win::recordStub("RegCreateKeyEx");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LSTATUS RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  win::recordStub("RegCreateKey");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LSTATUS RegCloseKey(HKEY hKey) {
  win::recordStub("RegCloseKey");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LSTATUS RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  win::recordStub("RegQueryValueEx");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LSTATUS RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  win::recordStub("RegSetValueEx");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LSTATUS RegDeleteValue(HKEY hKey, LPCSTR lpValueName) {
  win::recordStub("RegDeleteValue");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LSTATUS RegDeleteKey(HKEY hKey, LPCSTR lpSubKey) {
  win::recordStub("RegDeleteKey");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LSTATUS RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  win::recordStub("RegEnumKeyEx");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  win::recordStub("RegEnumValue");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

LSTATUS RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
  win::recordStub("RegQueryInfoKey");
  return ERROR_CALL_NOT_IMPLEMENTED;
}

namespace win {
struct RegistryStore::Key {};
RegValue RegValue::string(std::string_view, DWORD) { return {}; }
RegValue RegValue::dword(DWORD) { return {}; }
std::string RegValue::asString() const { return {}; }
DWORD RegValue::asDword() const { return 0; }
RegistryStore::RegistryStore(std::string rootName) : rootName_(std::move(rootName)) {}
RegistryStore::~RegistryStore() = default;
void RegistryStore::bindFile(const std::string& f) { file_ = f; }
std::string RegistryStore::text() const { return {}; }
bool RegistryStore::parse(std::string_view) { recordStub("RegistryStore::parse"); return false; }
bool RegistryStore::keyExists(std::string_view) { return false; }
std::string RegistryStore::createKey(std::string_view, bool*) { recordStub("RegistryStore::createKey"); return {}; }
std::optional<std::string> RegistryStore::findKey(std::string_view) { return std::nullopt; }
bool RegistryStore::deleteKey(std::string_view) { return false; }
std::vector<std::string> RegistryStore::subkeys(std::string_view) { return {}; }
std::vector<RegValue> RegistryStore::values(std::string_view) { return {}; }
std::optional<RegValue> RegistryStore::value(std::string_view, std::string_view) { return std::nullopt; }
bool RegistryStore::setValue(std::string_view, std::string_view, DWORD, const BYTE*, size_t) { return false; }
bool RegistryStore::deleteValue(std::string_view, std::string_view) { return false; }
}  // namespace win
