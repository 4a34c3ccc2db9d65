// The exchange protocol object over the bound Com_ functions of the protocol store.
#include "partslist/exchangeprotocol.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/xavlink.h"
#include "requestrecord.h"
#include "win/files.h"
#include "win/root.h"
#include "win/windows.h"

namespace {

// Wraps one named protocol of the store behind an object: open sets the name, the get and put
// methods pass it to the bound functions, and close or erase gives it up. A bound function may be
// absent, so each is tested before it is called. Reads go through growingRead and writes mostly
// through storeCall, which keeps an error number. Requests and their parts are also noted in the
// session's record, from which they are erased later. openFromText takes in a whole exchange text,
// and the list and cell functions convert between texts and lists.
constexpr int kReadStep = 1024;
// The least room open gives the store for a name, since the store may write a longer one back into
// the same buffer.
constexpr int kNameRoom = 260;
constexpr const char* kOrderSection = "SuperProtocolOrder";
constexpr const char* kOrderKey = "Order";

CTQXavFunctions& com() { return tqXavFunctions(); }

// A read into a blank-filled buffer that grows while the value may have been cut. The store
// learns its room from the blanks; a value shorter than room - 1 is whole.
template <typename Read>
int growingRead(CString& out, Read read) {
  int size = kReadStep;
  int result = 0;
  for (;;) {
    out = CString(' ', size);
    char* buffer = out.GetBuffer(size + 1);
    result = read(buffer);
    out.ReleaseBuffer(-1);
    // A value that fills the room may have been cut, so it is read again with more. With 1024
    // blanks, a value of 1022 characters is accepted, while one of 1023 leads to a second read
    // with 2048. A result of 0 ends the loop at once, and the text is then worthless; the callers
    // discard it.
    if (out.GetLength() < size - 1 || result == 0) break;
    size += kReadStep;
  }
  return result;
}

// The texts before each element-end marker after the list-start marker, as the store's buffer
// layout: each text ended by a NUL, the list by an empty text.
bool exchangeList(const char* text, const char* listStart, const char* elementEnd, std::string& items) {
  // With the standard markers, R7<@PID>a<@EL>b<@EL> gives a, NUL, b, NUL and a last NUL. Text
  // after the last end marker is dropped.
  const char* at = std::strstr(text, listStart);
  if (!at) return false;
  at += std::strlen(listStart);
  const std::size_t endLength = std::strlen(elementEnd);
  while (const char* end = std::strstr(at, elementEnd)) {
    items.append(at, static_cast<std::size_t>(end - at));
    items.push_back('\0');
    at = end + endLength;
  }
  items.push_back('\0');
  return true;
}

void markers(int alternative, const char*& listStart, const char*& elementEnd) {
  listStart = alternative ? "<@GMHPID>" : "<@PID>";
  elementEnd = alternative ? "<@GMHEL>" : "<@EL>";
}

}  // namespace

HWND tqWindowFromText(const char* text) {
  // The first character must be a digit, because strtoull would also accept blanks and signs.
  if (!text || *text < '0' || *text > '9') return nullptr;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // Refuses overflow, trailing characters as in 12ab, zero, and values too large for a pointer.
  // IsWindow then drops handles whose window is gone.
  if (errno != 0 || *end != '\0' || value == 0 || value > UINTPTR_MAX) return nullptr;
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
  return IsWindow(window) ? window : nullptr;
}

CTQExchangeProtocol::~CTQExchangeProtocol() { close(); }

// Only 1 counts as success. errno is cleared first so that an old value is not taken for this
// failure, and EIO stands in when the call sets none. After a success, error keeps what an earlier
// failure left there.
template <typename Call>
int CTQExchangeProtocol::storeCall(Call call) {
  errno = 0;
  const int result = call();
  if (result != 1) error = errno ? errno : EIO;
  return result;
}

// The argument works both ways: the store may replace the text, and the name it leaves there is
// the one kept for later calls. After a failure the former name remains.
int CTQExchangeProtocol::open(CString& protocolName) {
  const int result = storeCall([&]() -> int {
    if (!com().Com_OpenProtocol) return 0;
    const int length = protocolName.GetLength();
    char* buffer = protocolName.GetBuffer(length < kNameRoom ? kNameRoom : length);
    const int opened = com().Com_OpenProtocol(buffer);
    protocolName.ReleaseBuffer(-1);
    return opened;
  });
  if (result == 1) name = protocolName;
  openState = result;
  order.Empty();
  return result == 1 ? 1 : 0;
}

int CTQExchangeProtocol::createNew() {
  close();
  CString fresh(' ', 25);
  if (!open(fresh)) return 0;
  CString again = name;
  return open(again);
}

int CTQExchangeProtocol::close() {
  if (openState == 0) return 0;
  // The order has to be written before the store closes the protocol, as putKeyWord still needs it
  // open.
  if (!order.IsEmpty()) putKeyWord(kOrderSection, kOrderKey, order);
  // With keepOpen the protocol stays open in the store, and just the name is forgotten here.
  if (keepOpen) {
    name.Empty();
    return 1;
  }
  if (!storeCall([&] { return com().Com_CloseProtocol ? com().Com_CloseProtocol(name) : 0; })) return 0;
  name.Empty();
  return 1;
}

int CTQExchangeProtocol::erase() {
  const int result = com().Com_EraseProtocol ? com().Com_EraseProtocol(name) : 0;
  name.Empty();
  openState = 0;
  return result;
}

// A failed read empties the value, so the blanks of the buffer do not reach the caller.
int CTQExchangeProtocol::getKeyWord(const char* section, const char* key, CString& value) {
  value.Empty();
  if (openState == 0 || !com().Com_GetKeyWord) return 0;
  const int result =
      growingRead(value, [&](char* buffer) { return com().Com_GetKeyWord(name, section, key, buffer); });
  if (result == 0) value.Empty();
  return result;
}

int CTQExchangeProtocol::putKeyWord(const char* section, const char* key, const char* value) {
  if (openState == 0) return 0;
  return storeCall([&] { return com().Com_PutKeyWord ? com().Com_PutKeyWord(name, section, key, value) : 0; });
}

// Keys are added to the list without clearing it first, unlike in getSubProtocolList.
int CTQExchangeProtocol::getKeyList(const char* section, CStringList& list) {
  if (openState == 0 || !com().Com_GetKeyList) return 0;
  CString text;
  const int result =
      growingRead(text, [&](char* buffer) { return com().Com_GetKeyList(name, section, buffer); });
  if (result == 0) text.Empty();
  splitList(text, list);
  return result;
}

int CTQExchangeProtocol::getGlobalData(const char* item, CString& value) {
  value.Empty();
  if (openState == 0 || !com().Com_GetGlobalData) return 0;
  const int result =
      growingRead(value, [&](char* buffer) { return com().Com_GetGlobalData(name, item, buffer); });
  if (result == 0) value.Empty();
  return result;
}

int CTQExchangeProtocol::putGlobalData(const char* item, const char* value) {
  if (openState == 0) return 0;
  return storeCall([&] { return com().Com_PutGlobalData ? com().Com_PutGlobalData(name, item, value) : 0; });
}

void CTQExchangeProtocol::beginChanges() {
  if (openState != 0 && com().Com_BeginChanges) com().Com_BeginChanges(name);
}

int CTQExchangeProtocol::endChanges() {
  // Without an open protocol or without the function there is nothing to end, which counts as
  // success.
  if (openState == 0 || !com().Com_EndChanges) return 1;
  return storeCall([&] { return com().Com_EndChanges(name); }) ? 1 : 0;
}

int CTQExchangeProtocol::putSubProtocol(const char* subProtocol, const char* identifier) {
  if (openState == 0) return 0;
  const int result =
      storeCall([&] { return com().Com_PutProtocol ? com().Com_PutProtocol(name, subProtocol, identifier) : 0; });
  // Collects the names in the order they were put, A and then B as A;B, for close to write.
  if (!order.IsEmpty()) order += ";";
  order += subProtocol;
  return result;
}

int CTQExchangeProtocol::getSubProtocolList(CStringList& list) {
  list.RemoveAll();
  if (openState == 0 || !com().Com_GetProtocolList) return 0;
  CString text;
  const int result = growingRead(text, [&](char* buffer) { return com().Com_GetProtocolList(name, buffer); });
  if (result == 0) return 0;
  CString written;
  if (getKeyWord(kOrderSection, kOrderKey, written) == 1) {
    written += ";";
    // The recorded order replaces the store's own only if both texts are equally long, a cheap
    // check that they hold the same names: B;A with the added semicolon fits A;B; but not A;B;C;.
    if (written.GetLength() == text.GetLength()) text = written;
  }
  splitList(text, list);
  return result;
}

int CTQExchangeProtocol::getSubProtocolKey(const char* subProtocol, CString& identifier) {
  if (openState == 0 || !com().Com_GetProtocol) return 0;
  // A failed read leaves the identifier as it was rather than the blank buffer.
  CString read;
  const int result =
      growingRead(read, [&](char* buffer) { return com().Com_GetProtocol(name, subProtocol, buffer); });
  if (result != 0) identifier = read;
  return result;
}

int CTQExchangeProtocol::createPart(CTQExchangeProtocol& part) {
  // The part is named after the request and recorded before it is made, so that no part is ever
  // in the store without its name in the session's record.
  CString partName;
  // Parts of request R7 are called R7-1, R7-2 and so on. The counter also rises when a later step
  // fails, so this object does not give a number twice.
  partName.Format("%s-%d", name.GetString(), ++parts_);
  errno = 0;
  if (!itemroll::recordLine("part", partName.GetString())) {
    error = errno ? errno : EIO;
    return 0;
  }
  part.close();
  if (!part.open(partName)) {
    error = part.error;
    return 0;
  }
  return 1;
}

namespace {

// Removes a request and its parts from the store; the store removes only the user's own.
int removeRequest(const std::string& request, const std::vector<std::string>& parts) {
  // Parts go first; the result is that of the request alone.
  for (const std::string& part : parts)
    if (com().Com_EraseProtocol) com().Com_EraseProtocol(part.c_str());
  return com().Com_EraseProtocol ? com().Com_EraseProtocol(request.c_str()) : 0;
}

}  // namespace

int CTQExchangeProtocol::eraseRequest(const char* protocolName) {
  if (!protocolName || !*protocolName) return 0;
  // Only the parts this session made for the request go, as its record names them: never a
  // protocol that the request's text (which other members may write) names.
  const int erased = removeRequest(protocolName, itemroll::recordedParts(protocolName));
  itemroll::recordDone(protocolName);
  return erased;
}

// errno is cleared so that after a 0 the caller does not see an older error.
int CTQExchangeProtocol::noteRequest(const char* protocolName) {
  if (!protocolName || !*protocolName) return 0;
  errno = 0;
  return itemroll::recordLine("request", protocolName) ? 1 : 0;
}

void CTQExchangeProtocol::eraseRequestsOfEndedSessions() {
  itemroll::takeEndedRecords([](const itemroll::LeftRequest& left) { removeRequest(left.name, left.parts); });
}

CString CTQExchangeProtocol::editorHandle(const char* protocolName) {
  CString handle;
  if (!protocolName || !*protocolName) return handle;
  CTQExchangeProtocol protocol;
  // open may write into its argument, so it gets a copy.
  CString name = protocolName;
  if (!protocol.open(name)) return handle;
  if (!protocol.getGlobalData("hwnd", handle)) handle.Empty();
  protocol.close();
  return handle;
}

HWND CTQExchangeProtocol::editorWindow(const char* protocolName) {
  const CString handle = editorHandle(protocolName);
  return handle.IsEmpty() ? nullptr : tqWindowFromText(handle);
}

int CTQExchangeProtocol::tqProtocolExists(const char* protocolName) {
  return com().Com_IsProtocolExists ? com().Com_IsProtocolExists(protocolName) : 0;
}

// For R7<@PID>a<@EL> the name is R7. Without the list-start marker the result is 0 and the name
// stays unchanged.
int CTQExchangeProtocol::tqSplitExchangeName(const char* text, CString& protocolName, int alternativeMarkers) {
  const char* listStart = nullptr;
  const char* elementEnd = nullptr;
  markers(alternativeMarkers, listStart, elementEnd);
  const char* at = text ? std::strstr(text, listStart) : nullptr;
  if (!at) return 0;
  protocolName = CString(text, static_cast<int>(at - text));
  return 1;
}

void CTQExchangeProtocol::splitList(const char* text, CStringList& list) {
  // One pass: a piece ends at each ";" until an empty piece, which keeps the rest whole.
  const char* rest = text ? text : "";
  // The text a;b; gives a and b; a;b;;c;d gives a, b and the unsplit rest ;c;d.
  for (const char* at = std::strchr(rest, ';'); at && at > rest; at = std::strchr(rest, ';')) {
    list.AddTail(CString(rest, static_cast<int>(at - rest)));
    rest = at + 1;
  }
  if (*rest) list.AddTail(rest);
}

CString CTQExchangeProtocol::joinCells(const CStringArray& cells) {
  std::string text;
  for (int i = 0; i < cells.GetSize(); ++i) {
    if (i > 0) text += '#';
    const std::string value = cells[i].GetString();
    for (size_t k = 0; k < value.size(); ++k) {
      const char c = value[k];
      const char next = k + 1 < value.size() ? value[k + 1] : '#';
      if (c == '#' || (c == '\\' && (next == '#' || next == '\\'))) text += '\\';
      text += c;
    }
  }
  return CString(text.c_str());
}

// Undoes joinCells. The last cell is added after the loop, so an empty or null text gives one
// empty cell, not none.
void CTQExchangeProtocol::splitCells(const char* text, CStringArray& cells) {
  cells.RemoveAll();
  std::string cell;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\\' && (p[1] == '#' || p[1] == '\\')) {
      cell += *++p;
    } else if (*p == '#') {
      cells.Add(cell.c_str());
      cell.clear();
    } else {
      cell += *p;
    }
  }
  cells.Add(cell.c_str());
}

int CTQExchangeProtocol::storeList(const char* text, int alternativeMarkers) {
  const char* listStart = nullptr;
  const char* elementEnd = nullptr;
  markers(alternativeMarkers, listStart, elementEnd);
  std::string items;
  if (!exchangeList(text, listStart, elementEnd, items)) return 0;
  if (openState == 0 || !com().Com_PutBuffer) return 0;
  return com().Com_PutBuffer(name, items.data());
}

// If the window that owns the protocol still exists, nothing is stored: the result is 1, or, when
// asked to bring it forward, 0 with broughtToFront set, which tells this case from a failure. If
// the owner is gone, the old protocol is erased and a new one is opened under the same name and
// filled from the text.
int CTQExchangeProtocol::openFromText(const char* text, int bringToFront, int alternativeMarkers) {
  CString protocolName;
  if (!tqSplitExchangeName(text, protocolName, alternativeMarkers)) return 0;
  HWND owner = nullptr;
  const int exists = tqProtocolExists(protocolName);
  if (exists == 3) {
    // The store offers no owner-window query, so the owner counts as gone; the window the
    // protocol names as its former owner is read from that protocol.
    CString oldOwner;
    if (com().Com_GetGlobalData &&
        growingRead(oldOwner, [&](char* buffer) {
          return com().Com_GetGlobalData(protocolName, "OldOwnerHWND", buffer);
        }) != 0)
      owner = tqWindowFromText(oldOwner);
    if (!owner) {
      name = protocolName;
      erase();
    }
  } else if (exists != 0) {
    CString opened = protocolName;
    if (!open(opened)) return 0;
    CString ownerText;
    if (getGlobalData("OwnerHWND", ownerText)) owner = tqWindowFromText(ownerText);
    if (!owner) erase();
  }
  if (owner) {
    // Only the value 1 asks for the window to come forward.
    if (bringToFront != 1) return 1;
    SetForegroundWindow(owner);
    broughtToFront = 1;
    return 0;
  }
  CString created = protocolName;
  if (!open(created)) return 0;
  // The version is set before the list; if that fails, no list is stored.
  if (!com().Com_SetVersion || com().Com_SetVersion(name, 1, 0) == 0) return 0;
  return storeList(text, alternativeMarkers) ? 1 : 0;
}
