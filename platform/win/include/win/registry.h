// The registry: a `RegistryStore` per hive (HKCU, HKLM, HKCR) kept in REGEDIT4 text files under
// <root>/registry/, re-read when the file changed; each change reads the file afresh and replaces
// it atomically under a lock between processes, so that programs running at once lose nothing.
// A change that cannot be stored fails (ERROR_CANTWRITE, errno saying why) and is not kept.
// Key and value names match without case and keep their first spelling. The Reg* functions only
// translate handles and result codes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000004))  // not kept: opens fail

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define REG_OPTION_NON_VOLATILE 0
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

namespace win {

class FolderLock;

struct TQWIN RegValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;   // strings are stored with their terminating NUL
  std::string name;         // first spelling ("" = the default value)

  static RegValue string(std::string_view text, DWORD type = REG_SZ);
  static RegValue dword(DWORD value);
  std::string asString() const;   // text up to the first NUL (REG_SZ, REG_EXPAND_SZ)
  DWORD asDword() const;          // the first four bytes, little-endian (0 when shorter)
};

// One hive: a tree of keys with values, loaded from and saved to a REGEDIT4 text file. Subkeys
// enumerate sorted without case; values in the order they were created. Key paths are relative
// to the hive ("Software\Dulmo\Torqvane").
class TQWIN RegistryStore {
 public:
  // rootName is the hive's name in the file: "HKEY_CURRENT_USER".
  explicit RegistryStore(std::string rootName);
  ~RegistryStore();
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  const std::string& rootName() const { return rootName_; }
  // Binds the store to a file: loads it now, re-reads it when it changed, saves after changes.
  // Without a file the store lives in memory only.
  void bindFile(const std::string& nativeFile);
  const std::string& file() const { return file_; }
  // Text form: REGEDIT4 header, a [ROOT\path] section per key, "name"="value" lines.
  std::string text() const;
  // Replaces the content with a parsed text. Answers false on lines that do not read: they are
  // kept as written (a value's line in its key, a line before the first key before the keys, any
  // other after them), never seen as values, and written back unchanged until the value of that
  // name is set or its key deleted. The store's own text reads back into the same text.
  bool parse(std::string_view text);

  bool keyExists(std::string_view path);
  // Keys nest at most this many levels below the hive (as on Windows): deeper key sections of a
  // text are bad lines, and deeper keys are not created.
  static constexpr size_t kMaxKeyDepth = 512;
  // Creates the key and its parents; `created` tells whether it was new. Answers the path in its
  // stored spelling ("" when it would nest deeper than kMaxKeyDepth).
  std::string createKey(std::string_view path, bool* created = nullptr);
  // Answers the stored spelling of an existing key, or nullopt.
  std::optional<std::string> findKey(std::string_view path);
  // Deletes a key without subkeys (false when missing or when it has subkeys).
  bool deleteKey(std::string_view path);
  std::vector<std::string> subkeys(std::string_view path);
  std::vector<RegValue> values(std::string_view path);
  // The index-th subkey (in the order of subkeys) or value (in the order of values), or nullopt.
  std::optional<std::string> subkeyAt(std::string_view path, size_t index);
  std::optional<RegValue> valueAt(std::string_view path, size_t index);
  std::optional<RegValue> value(std::string_view path, std::string_view name);
  // Whether a key path or value name can be kept in the file: one holding a line break cannot
  // (createKey and setValue refuse it, errno EINVAL).
  static bool writableName(std::string_view name);
  // Sets a value on an existing key (false when the key is missing).
  bool setValue(std::string_view path, std::string_view name, DWORD type, const BYTE* data, size_t size);
  bool deleteValue(std::string_view path, std::string_view name);

 private:
  struct Key;
  void refresh();     // re-reads the bound file when it changed on disk
  // A change holds the lock of the bound file's folder (between processes) from reading the file
  // afresh (beginChange) to replacing it (store), so that no other process's change is lost.
  std::string folderForChange() const;   // made when missing; "" in memory
  bool beginChange(const FolderLock& lock);
  // Writes the bound file atomically; when it cannot, the change is dropped from the tree (which
  // stays as the file is) and errno says why.
  bool store();
  Key* find(std::string_view path);

  std::string rootName_;
  std::string file_;
  std::unique_ptr<Key> top_;
  // Lines outside any key that reads, as written: before the first key's section, and after.
  std::vector<std::string> leading_, unread_;
  struct Stamp { int64_t mtimeNs = -1; int64_t size = -1; uint64_t inode = 0; } stamp_;
};

// The store of a predefined root key (HKCU, HKLM, HKCR), bound to <root>/registry/<hive>.reg.
// Null for any other handle.
TQWIN RegistryStore* registryHive(HKEY predefined);
// Forgets the loaded hives (after the root changed); they are re-bound on next use.
TQWIN void resetRegistry();
// Hears of each change of a hive that its file could not take (the file, native, and errno's
// reason), for a program that says so; none by default (the Reg* call's result tells the caller).
TQWIN void setRegistryStoreFailure(std::function<void(const std::string& file, int error)> heard);

// C++ conveniences over the same stores (path relative to the root key).
TQWIN std::optional<std::string> regGetString(HKEY root, std::string_view path, std::string_view name);
TQWIN std::optional<DWORD> regGetDword(HKEY root, std::string_view path, std::string_view name);
TQWIN bool regSetString(HKEY root, std::string_view path, std::string_view name, std::string_view value);
TQWIN bool regSetDword(HKEY root, std::string_view path, std::string_view name, DWORD value);

}  // namespace win

TQWIN LSTATUS RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
TQWIN LSTATUS RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
TQWIN LSTATUS RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                             REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                             PHKEY phkResult, LPDWORD lpdwDisposition);
TQWIN LSTATUS RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
TQWIN LSTATUS RegCloseKey(HKEY hKey);
// Null or "" names the default value. With lpData null and lpcbData set, answers the size; with
// a buffer too small, ERROR_MORE_DATA and the size needed in *lpcbData.
TQWIN LSTATUS RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                              LPBYTE lpData, LPDWORD lpcbData);
TQWIN LSTATUS RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                            const BYTE* lpData, DWORD cbData);
TQWIN LSTATUS RegDeleteValue(HKEY hKey, LPCSTR lpValueName);
TQWIN LSTATUS RegDeleteKey(HKEY hKey, LPCSTR lpSubKey);   // only a key without subkeys
// Names in characters; *lpcchName holds the buffer size on input and the length on output.
TQWIN LSTATUS RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                           LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
TQWIN LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                           LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
TQWIN LSTATUS RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                              LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                              LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                              LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime);

inline LSTATUS RegOpenKeyExA(HKEY k, LPCSTR s, DWORD o, REGSAM m, PHKEY r) { return RegOpenKeyEx(k, s, o, m, r); }
inline LSTATUS RegOpenKeyA(HKEY k, LPCSTR s, PHKEY r) { return RegOpenKey(k, s, r); }
inline LSTATUS RegCreateKeyExA(HKEY k, LPCSTR s, DWORD r, LPSTR c, DWORD o, REGSAM m, LPSECURITY_ATTRIBUTES sa,
                               PHKEY res, LPDWORD d) {
  return RegCreateKeyEx(k, s, r, c, o, m, sa, res, d);
}
inline LSTATUS RegCreateKeyA(HKEY k, LPCSTR s, PHKEY r) { return RegCreateKey(k, s, r); }
inline LSTATUS RegQueryValueExA(HKEY k, LPCSTR n, LPDWORD r, LPDWORD t, LPBYTE d, LPDWORD c) {
  return RegQueryValueEx(k, n, r, t, d, c);
}
inline LSTATUS RegSetValueExA(HKEY k, LPCSTR n, DWORD r, DWORD t, const BYTE* d, DWORD c) {
  return RegSetValueEx(k, n, r, t, d, c);
}
inline LSTATUS RegDeleteValueA(HKEY k, LPCSTR n) { return RegDeleteValue(k, n); }
inline LSTATUS RegDeleteKeyA(HKEY k, LPCSTR s) { return RegDeleteKey(k, s); }
inline LSTATUS RegEnumKeyExA(HKEY k, DWORD i, LPSTR n, LPDWORD c, LPDWORD r, LPSTR cl, LPDWORD cc, PFILETIME t) {
  return RegEnumKeyEx(k, i, n, c, r, cl, cc, t);
}
inline LSTATUS RegEnumValueA(HKEY k, DWORD i, LPSTR n, LPDWORD c, LPDWORD r, LPDWORD t, LPBYTE d, LPDWORD cb) {
  return RegEnumValue(k, i, n, c, r, t, d, cb);
}
inline LSTATUS RegQueryInfoKeyA(HKEY k, LPSTR c, LPDWORD cc, LPDWORD r, LPDWORD sk, LPDWORD msk, LPDWORD mc,
                                LPDWORD v, LPDWORD mvn, LPDWORD mv, LPDWORD sd, PFILETIME t) {
  return RegQueryInfoKey(k, c, cc, r, sk, msk, mc, v, mvn, mv, sd, t);
}
