// A recording fake of the protocol store's functions, installed in the module's function table:
// protocols as maps in memory, reads that use the room of the caller's blanks and end the value
// with a NUL only when it fits, and the calls that change the store in order.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/xavlink.h"

namespace bomtest {

// One store in memory, answering as the Com_ functions do: reads use the room of the blanks the
// caller left and end the value with a NUL only when it fits.
struct FakeStore {
  // The keys of a protocol's section (empty when there is none).
  static const std::map<std::string, std::string>& section(const std::string& name, const std::string& sectionName) {
    static const std::map<std::string, std::string> none;
    auto s = keys.find(name + "|" + sectionName);
    return s == keys.end() ? none : s->second;
  }
  static void install() {
    reset();
    CTQXavFunctions& f = tqXavFunctions();
    f.Com_OpenProtocol = &openProtocol;
    f.Com_CloseProtocol = &closeProtocol;
    f.Com_EraseProtocol = &eraseProtocol;
    f.Com_IsProtocolExists = &exists;
    f.Com_SetVersion = &setVersion;
    f.Com_GetKeyWord = &getKeyWord;
    f.Com_PutKeyWord = &putKeyWord;
    f.Com_GetGlobalData = &getGlobal;
    f.Com_PutGlobalData = &putGlobal;
    f.Com_GetKeyList = &getKeyList;
    f.Com_PutProtocol = &putProtocol;
    f.Com_GetProtocolList = &getProtocolList;
    f.Com_GetProtocol = &getProtocol;
    f.Com_PutBuffer = &putBuffer;
  }

  static inline std::map<std::string, std::map<std::string, std::string>> keys;   // "name|section" -> key -> value
  static inline std::map<std::string, std::string> subProtocols;                // name -> list text
  static inline std::map<std::string, std::string> identifiers;                 // "name|sub" -> identifier
  static inline std::vector<std::string> calls;
  static inline std::vector<int> rooms;
  static inline int existsAnswer = 0;
  static inline bool refuseClose = false;
  static inline std::string buffer;   // the last list put with Com_PutBuffer
  static inline int created = 0;
  static inline bool refusePuts = false;
  static inline int refuseGlobals = 0;   // the system's reason a global item is refused (0: taken)

  static void reset() {
    keys.clear();
    subProtocols.clear();
    identifiers.clear();
    calls.clear();
    rooms.clear();
    existsAnswer = 0;
    refuseClose = false;
    buffer.clear();
    created = 0;
    refusePuts = false;
    refuseGlobals = 0;
  }
  static int16_t answer(char* out, const std::string& value) {
    const int room = static_cast<int>(std::strlen(out));
    rooms.push_back(room);
    if (static_cast<int>(value.size()) <= room) {
      std::memcpy(out, value.data(), value.size());
      out[value.size()] = '\0';
    } else {
      std::memcpy(out, value.data(), static_cast<std::size_t>(room));
    }
    return 1;
  }
  static int16_t find(const char* name, const char* section, const char* key, char* out) {
    auto s = keys.find(std::string(name) + "|" + section);
    if (s == keys.end()) return 0;
    auto k = s->second.find(key);
    if (k == s->second.end()) return 0;
    return answer(out, k->second);
  }

  static int16_t openProtocol(char* name) {
    calls.push_back(std::string("open ") + name);
    if (std::string(name) == std::string(25, ' ')) std::strcpy(name, ("P" + std::to_string(++created)).c_str());
    return *name ? 1 : 0;
  }
  static int16_t closeProtocol(const char* name) {
    calls.push_back(std::string("close ") + name);
    return refuseClose || !*name ? 0 : 1;
  }
  static int16_t eraseProtocol(const char* name) {
    calls.push_back(std::string("erase ") + name);
    return 1;
  }
  static int16_t exists(const char*) { return static_cast<int16_t>(existsAnswer); }
  static int16_t setVersion(const char* name, int32_t, int32_t) {
    calls.push_back(std::string("version ") + name);
    return 1;
  }
  static int16_t getKeyWord(const char* name, const char* section, const char* key, char* out) {
    return find(name, section, key, out);
  }
  static int16_t putKeyWord(const char* name, const char* section, const char* key, const char* value) {
    if (refusePuts) return 0;
    keys[std::string(name) + "|" + section][key] = value;
    return 1;
  }
  static int16_t getGlobal(const char* name, const char* item, char* out) { return find(name, "Globals", item, out); }
  static int16_t putGlobal(const char* name, const char* item, const char* value) {
    if (refuseGlobals) {
      errno = refuseGlobals;
      return 0;
    }
    return putKeyWord(name, "Globals", item, value);
  }
  static int16_t getKeyList(const char* name, const char* section, char* out) {
    auto s = keys.find(std::string(name) + "|" + section);
    if (s == keys.end()) return 0;
    std::string list;
    for (const auto& [key, value] : s->second) list += key + ";";
    return answer(out, list);
  }
  static int16_t putProtocol(const char* name, const char* sub, const char* identifier) {
    subProtocols[name] += std::string(sub) + ";";
    identifiers[std::string(name) + "|" + sub] = identifier ? identifier : "";
    return 1;
  }
  static int16_t getProtocol(const char* name, const char* sub, char* out) {
    auto i = identifiers.find(std::string(name) + "|" + sub);
    return i == identifiers.end() ? 0 : answer(out, i->second);
  }
  static int16_t getProtocolList(const char* name, char* out) {
    auto s = subProtocols.find(name);
    return s == subProtocols.end() ? 0 : answer(out, s->second);
  }
  static int16_t putBuffer(const char* name, const char* items) {
    calls.push_back(std::string("buffer ") + name);
    const char* end = items;
    while (*end) end += std::strlen(end) + 1;
    buffer.assign(items, static_cast<std::size_t>(end - items + 1));
    return 1;
  }
};

}  // namespace bomtest
