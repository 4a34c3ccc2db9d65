// The clipboard, in process: formats with data blocks, CF_TEXT and registered formats, over
// global memory handles (GlobalAlloc/GlobalLock...), plus plain C++ accessors.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Global memory blocks: a handle owns a block of bytes; GlobalLock answers its address.
TQWIN HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
TQWIN LPVOID GlobalLock(HGLOBAL hMem);
TQWIN BOOL GlobalUnlock(HGLOBAL hMem);
TQWIN SIZE_T GlobalSize(HGLOBAL hMem);
TQWIN HGLOBAL GlobalFree(HGLOBAL hMem);   // null on success

TQWIN BOOL OpenClipboard(HWND hWndNewOwner);
TQWIN BOOL CloseClipboard();
TQWIN BOOL EmptyClipboard();
// The clipboard takes ownership of the handle (do not free it).
TQWIN HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The handle stays owned by the clipboard.
TQWIN HANDLE GetClipboardData(UINT uFormat);
TQWIN BOOL IsClipboardFormatAvailable(UINT format);
// The same name (without case) answers the same number, from 0xC000 up.
TQWIN UINT RegisterClipboardFormat(LPCSTR lpszFormat);
inline UINT RegisterClipboardFormatA(LPCSTR f) { return RegisterClipboardFormat(f); }

namespace win {

// Replace the whole clipboard with one format / read a format (text stops at its NUL).
TQWIN void setClipboardText(std::string_view text);
TQWIN std::optional<std::string> clipboardText();
TQWIN void setClipboardData(UINT format, std::string_view bytes);
TQWIN std::optional<std::string> clipboardData(UINT format);
TQWIN void clearClipboard();

}  // namespace win
