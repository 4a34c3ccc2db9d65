// RegistryKey over the registry functions of the Windows stand-in.
#include "diagnostics/registry_key.h"

#include <vector>

bool RegistryKey::open(HKEY root, const char* path) {
  close();
  if (isOpen()) return false;
  const char* p = path ? path : "";
  if (*p == '\\') ++p;
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, p, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) return false;
  m_key = key;
  m_root = root;
  m_path = p;
  return true;
}

bool RegistryKey::close() {
  if (!m_key) return true;
  if (RegCloseKey(m_key) != ERROR_SUCCESS) return false;
  m_key = nullptr;
  m_root = nullptr;
  m_path.Empty();
  return true;
}

bool RegistryKey::readString(const char* name, CString& target) const {
  target.Empty();
  if (!m_key) return false;
  BYTE buffer[kBufferSize + 1];
  DWORD size = kBufferSize;
  DWORD type = REG_NONE;
  if (RegQueryValueEx(m_key, name ? name : "", nullptr, &type, buffer, &size) != ERROR_SUCCESS) return false;
  buffer[size < kBufferSize ? size : kBufferSize] = 0;   // terminated even when the value is not
  target = reinterpret_cast<const char*>(buffer);
  return type == REG_SZ;
}

bool RegistryKey::readDword(const char* name, DWORD& target) const {
  if (!m_key) return false;
  DWORD value = 0, size = sizeof value, type = REG_NONE;
  if (RegQueryValueEx(m_key, name ? name : "", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return false;
  target = value;
  return true;
}

bool RegistryKey::writeDword(const char* name, DWORD value) const {
  return m_key && RegSetValueEx(m_key, name ? name : "", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                               sizeof value) == ERROR_SUCCESS;
}

bool RegistryKey::deleteValue(const char* name) const {
  return m_key && RegDeleteValue(m_key, name ? name : "") == ERROR_SUCCESS;
}

bool RegistryKey::subkeyName(DWORD index, CString& target) const {
  if (!m_key) return false;
  char buffer[kBufferSize + 1];
  DWORD length = kBufferSize;
  if (RegEnumKeyEx(m_key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return false;
  target = CString(buffer, static_cast<int>(length < kBufferSize ? length : kBufferSize));
  return true;
}

LSTATUS RegistryKey::enumValue(DWORD index, CString& name, DWORD& type, BYTE* data, DWORD& dataSize) const {
  if (!m_key) return ERROR_INVALID_HANDLE;
  char buffer[kBufferSize + 1];
  DWORD length = kBufferSize;
  LSTATUS status = RegEnumValue(m_key, index, buffer, &length, nullptr, &type, data, &dataSize);
  if (status != ERROR_SUCCESS) return status;
  name = CString(buffer, static_cast<int>(length < kBufferSize ? length : kBufferSize));
  return ERROR_SUCCESS;
}
