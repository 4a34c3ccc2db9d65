// CTQExchangeProtocol: the module's handle on one protocol of the outside protocol store, the
// channel to the list editor. Every call goes through the bound Com_ functions (tqXavFunctions);
// every failure is told by the result alone.
#pragma once

#include <cstdio>

#include "mfc/collections.h"
#include "mfc/cstring.h"
#include "win/types.h"

// The window a decimal handle text names: null unless the text is a whole positive decimal
// number naming a live window.
HWND tqWindowFromText(const char* text);

class CTQExchangeProtocol {
 public:
  CTQExchangeProtocol() = default;
  virtual ~CTQExchangeProtocol();
  CTQExchangeProtocol(const CTQExchangeProtocol&) = delete;
  CTQExchangeProtocol& operator=(const CTQExchangeProtocol&) = delete;

  // Opens the named protocol (25 blanks make a new one, whose name the store writes back into
  // the text); 1 when opened. Empties the order list.
  int open(CString& protocolName);
  // Closes the current protocol, then opens a new one with a name chosen by the store.
  virtual int createNew();
  // Writes the order list when there is one and closes (keepOpen: only forgets the name).
  // 0, the name kept, when the store refuses.
  int close();
  // Removes the protocol from the store; name emptied, no longer open.
  int erase();

  int getKeyWord(const char* section, const char* key, CString& value);
  int putKeyWord(const char* section, const char* key, const char* value);
  // The key names of a section appended to the list.
  int getKeyList(const char* section, CStringList& list);
  int getGlobalData(const char* item, CString& value);
  int putGlobalData(const char* item, const char* value);
  // A batch of changes written together at its end (nothing happens when the store has none);
  // the end answers 0 when the changes could not be written (they are dropped).
  void beginChanges();
  int endChanges();
  // Attaches another protocol under an identifier and remembers its name in the order list.
  int putSubProtocol(const char* subProtocol, const char* identifier);
  // The attached protocols, in writing order when the stored order record fits the store's list.
  int getSubProtocolList(CStringList& list);
  int getSubProtocolKey(const char* subProtocol, CString& identifier);
  // Opens or creates the protocol named in an exchange text "name<@PID>a<@EL>b<@EL>" and stores
  // its list; 0 when the protocol's owner window is alive (brought to front when asked).
  virtual int openFromText(const char* text, int bringToFront, int alternativeMarkers);

  // A new protocol for a part of this request ("<request>-<n>"): its name added to the session's
  // record of requests (requestrecord.h) before it is made, so that the parts of a request cut
  // off while it is written are found again (eraseRequest). 0 with `error` at the system's reason
  // when either fails.
  int createPart(CTQExchangeProtocol& part);
  // Removes a request this session made from the store with the parts its record names, and
  // notes it done; 1 when the request itself went. The store removes only the user's own.
  static int eraseRequest(const char* protocolName);
  // Notes a request this session made in its record (a file of the user's own), so that a later
  // session removes it when this one ended without doing so; 0 with errno when it cannot.
  static int noteRequest(const char* protocolName);
  // Removes the requests that this user's sessions killed outright left, with their parts, as
  // their own records name them.
  static void eraseRequestsOfEndedSessions();
  // The live window the protocol names as its editor ("hwnd"); null when there is none.
  static HWND editorWindow(const char* protocolName);
  // The text of that window's handle as the request holds it; empty when it holds none.
  static CString editorHandle(const char* protocolName);

  static int tqProtocolExists(const char* protocolName);
  // The text before the list-start marker; 0 when there is none.
  static int tqSplitExchangeName(const char* text, CString& protocolName, int alternativeMarkers);
  // The pieces of a ";" list appended (a trailing ";" gives no empty piece).
  static void splitList(const char* text, CStringList& list);
  // A row's cells as one "ColumnValues" text, each cell after the first behind a "#": a "#" in a
  // value is written "\#", and a "\" is doubled where a "#" or "\" follows it or it ends the
  // value; every other character as it is.
  static CString joinCells(const CStringArray& cells);
  // The cells of a "ColumnValues" text: split at every "#" that is no "\#", with "\#" read as
  // "#" and "\\" as "\" (any other "\" as it is).
  static void splitCells(const char* text, CStringArray& cells);

  int openState = 0;
  // Why the last open, change, put or close failed: the system's error number (EIO when none was set).
  int error = 0;
  int broughtToFront = 0;
  CString name;
  int keepOpen = 0;
  CString order;

 private:
  int storeList(const char* text, int alternativeMarkers);
  int parts_ = 0;
  // The answer of one store call (1: done); any other answer keeps the system's reason in error.
  template <typename Call>
  int storeCall(Call call);
};
