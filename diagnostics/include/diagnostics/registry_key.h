// RegistryKey: the registry key wrapper of the report (open, close, typed reads and writes,
// subkey and value enumeration with buffers of 2,047 characters). Closes on destruction.
#pragma once

#include "mfc/cstring.h"
#include "win/registry.h"

class RegistryKey {
public:
  static constexpr DWORD kBufferSize = 2047;

  RegistryKey() = default;
  ~RegistryKey() { close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Closes a key still open, skips one leading backslash of the path and opens the key. On
  // failure the wrapper stays closed.
  bool open(HKEY root, const char* path);
  // Nothing to do when closed; a failed close keeps the handle.
  bool close();
  bool isOpen() const { return m_key != nullptr; }
  HKEY handle() const { return m_key; }
  HKEY root() const { return m_root; }
  const CString& path() const { return m_path; }

  // Empties target, then reads the value: target gets the bytes read up to the first zero byte
  // (or all of them: the buffer is always terminated). Succeeds only for REG_SZ; a value of
  // another type that fits still leaves its bytes in target. An empty name reads the default.
  bool readString(const char* name, CString& target) const;
  bool readDword(const char* name, DWORD& target) const;
  bool writeDword(const char* name, DWORD value) const;
  bool deleteValue(const char* name) const;
  bool subkeyName(DWORD index, CString& target) const;
  // The index-th value; the caller sets dataSize to its buffer's size before each call.
  bool valueAt(DWORD index, CString& name, DWORD& type, BYTE* data, DWORD& dataSize) const {
    return enumValue(index, name, type, data, dataSize) == ERROR_SUCCESS;
  }
  // The same with the registry's answer: ERROR_MORE_DATA for a name or data longer than the
  // buffers, ERROR_NO_MORE_ITEMS past the last value.
  LSTATUS enumValue(DWORD index, CString& name, DWORD& type, BYTE* data, DWORD& dataSize) const;

private:
  HKEY m_key = nullptr;
  HKEY m_root = nullptr;
  CString m_path;
};
