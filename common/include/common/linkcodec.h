// Link data of drawing objects in its three forms: the link text ("<@PID>" prefix, elements each
// ended by "<@EL>"), the link items stored in extended data (1000 strings of at most 250
// characters, "+" pieces of long elements, 1005 handles of "-HND:" references) and the items of
// a protocol buffer of the protocol library.
#pragma once

#include <cstdint>

#include "cad/resbuf.h"
#include "mfc/cstring.h"

// A protocol buffer of the calling module: whether it is open, and the protocol library's
// buffer handle (Com_GetBuffer).
class CTQProtocolBuffer {
 public:
  virtual ~CTQProtocolBuffer() = default;
  virtual int isOpen() const = 0;
  virtual int32_t getHandle() const = 0;
};

// The most items a buffer read takes, so that a library that never marks its last item cannot
// keep the reader going.
inline constexpr int kMaxLinkBufferItems = 32767;

// The link text split into link items, elements in order; null when it has no element.
resbuf* tqLinkStringToList(const char* text);
// The link text of the items from `first` up to the first 1002 item or the end; 0 (and the empty
// text) when it is empty.
int tqLinkListToString(const resbuf* first, CString& text);
// Writes the elements of the items into the buffer (long elements joined from their pieces) and
// closes the sequence when the last write succeeded; answers the library's last result, 0 when
// there is no item or the library is not bound.
int tqPutLinkItems(const CTQProtocolBuffer& buffer, const resbuf* first);
// Reads the buffer's items into link items; null when none was delivered. The reading ends with
// the item marked last, a call that fails, or after kMaxLinkBufferItems items.
resbuf* tqGetLinkItems(const CTQProtocolBuffer& buffer);
