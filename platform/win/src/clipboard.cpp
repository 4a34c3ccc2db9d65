// The clipboard in process: global memory blocks behind HGLOBAL handles, the open/empty/set/get
// protocol with CF_TEXT and registered formats, and plain C++ accessors over the same store.
#include "win/clipboard.h"

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "internal.h"
#include "win/paths.h"

namespace {

// An HGLOBAL given to callers is the address of this struct, not of its bytes, which is why the
// data has to be reached through GlobalLock.
struct Block {
  std::vector<char> bytes;
  int locks = 0;
};

struct ClipboardState {
  std::recursive_mutex mutex;
  // Holds each block from newBlock until freeBlock, including those the clipboard owns. blockOf
  // relies on it to tell a live handle from a stale one.
  std::set<Block*> blocks;            // live global memory blocks
  std::map<UINT, Block*> formats;     // owned by the clipboard
  // The position in this list is the format number less 0xC000, so entries must not be removed or
  // reordered.
  std::vector<std::string> registered;
  bool open = false;
};

// Created on first use and not deleted, so the store still exists while other static objects are
// destroyed at exit. The helpers below do not lock; their callers hold the mutex.
ClipboardState& clipboardState() {
  static auto* s = new ClipboardState;
  return *s;
}

// Compares the address only and does not read through it, so a null or already freed handle yields
// nullptr instead of a bad access.
Block* blockOf(HGLOBAL handle) {
  auto* block = static_cast<Block*>(handle);
  return clipboardState().blocks.count(block) ? block : nullptr;
}

// Leaves the formats map alone, so a caller freeing a block listed there must also drop or
// overwrite its entry.
void freeBlock(Block* block) {
  clipboardState().blocks.erase(block);
  delete block;
}

void clearFormats() {
  for (auto& [format, block] : clipboardState().formats) freeBlock(block);
  clipboardState().formats.clear();
}

Block* newBlock(std::string_view bytes) {
  auto* block = new Block;
  block->bytes.assign(bytes.begin(), bytes.end());
  clipboardState().blocks.insert(block);
  return block;
}

}  // namespace

// The flags are ignored. A size of zero still gives a valid, non-null handle.
HGLOBAL GlobalAlloc(UINT, SIZE_T dwBytes) {
  std::lock_guard lock(clipboardState().mutex);
  Block* block = newBlock({});
  block->bytes.assign(dwBytes, '\0');   // always zeroed: no uninitialised reads
  return block;
}

LPVOID GlobalLock(HGLOBAL hMem) {
  std::lock_guard lock(clipboardState().mutex);
  Block* block = blockOf(hMem);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++block->locks;
  // data() of an empty vector may be null, which a caller would take for failure, so an empty
  // block answers the address of one shared byte.
  static char empty = '\0';
  return block->bytes.empty() ? static_cast<void*>(&empty) : block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  std::lock_guard lock(clipboardState().mutex);
  Block* block = blockOf(hMem);
  if (!block) return win::detail::fail(ERROR_INVALID_HANDLE);
  if (block->locks > 0) --block->locks;
  // FALSE means either a bad handle or a lock count that reached zero; the cleared last error
  // tells them apart. After two locks, the first unlock answers TRUE and the second FALSE with
  // ERROR_SUCCESS.
  SetLastError(ERROR_SUCCESS);
  return block->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
  std::lock_guard lock(clipboardState().mutex);
  Block* block = blockOf(hMem);
  return block ? block->bytes.size() : 0;
}

// The result is inverted compared with most calls here: null is success, and the handle itself
// comes back when nothing was freed.
HGLOBAL GlobalFree(HGLOBAL hMem) {
  std::lock_guard lock(clipboardState().mutex);
  Block* block = blockOf(hMem);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return hMem;
  }
  for (auto& [format, owned] : clipboardState().formats)
    if (owned == block) return hMem;   // the clipboard owns it
  freeBlock(block);
  return nullptr;
}

// The window is ignored and no owner is recorded, so a second open fails, even from the same
// thread, until CloseClipboard.
BOOL OpenClipboard(HWND) {
  std::lock_guard lock(clipboardState().mutex);
  if (clipboardState().open) return win::detail::fail(ERROR_ACCESS_DENIED);
  clipboardState().open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  std::lock_guard lock(clipboardState().mutex);
  if (!clipboardState().open) return win::detail::fail(ERROR_CLIPBOARD_NOT_OPEN);
  clipboardState().open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  std::lock_guard lock(clipboardState().mutex);
  if (!clipboardState().open) return win::detail::fail(ERROR_CLIPBOARD_NOT_OPEN);
  clearFormats();
  return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
  std::lock_guard lock(clipboardState().mutex);
  if (!clipboardState().open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  Block* block = blockOf(hMem);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto& formats = clipboardState().formats;
  // The block being replaced is freed, unless the same handle is set again: freeing it then would
  // leave the entry pointing at deleted memory.
  if (auto it = formats.find(uFormat); it != formats.end() && it->second != block) freeBlock(it->second);
  // From here on the clipboard owns the block, and GlobalFree refuses it.
  formats[uFormat] = block;
  return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
  std::lock_guard lock(clipboardState().mutex);
  if (!clipboardState().open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  auto it = clipboardState().formats.find(uFormat);
  // The handle stays the clipboard's and goes stale once the format is replaced or the clipboard
  // emptied.
  return it == clipboardState().formats.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  std::lock_guard lock(clipboardState().mutex);
  return clipboardState().formats.count(format) ? TRUE : FALSE;
}

UINT RegisterClipboardFormat(LPCSTR lpszFormat) {
  if (!lpszFormat || !*lpszFormat) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard lock(clipboardState().mutex);
  auto& names = clipboardState().registered;
  // Names match without regard to case, so registering one again gives its first number: the first
  // name gets 0xC000, the second 0xC001.
  for (size_t i = 0; i < names.size(); ++i)
    if (win::equalsNoCase(names[i], lpszFormat)) return static_cast<UINT>(0xC000 + i);
  names.emplace_back(lpszFormat);
  return static_cast<UINT>(0xC000 + names.size() - 1);
}

namespace win {

// Takes no lock itself, as setClipboardData does. The NUL is added because CF_TEXT readers expect
// terminated text.
void setClipboardText(std::string_view text) {
  std::string bytes(text);
  bytes += '\0';
  setClipboardData(CF_TEXT, bytes);
}

std::optional<std::string> clipboardText() {
  auto bytes = clipboardData(CF_TEXT);
  if (!bytes) return std::nullopt;
  // Cuts at the first NUL, which drops the terminator and whatever follows it in a larger block.
  return std::string(bytes->c_str());
}

// Works without OpenClipboard and replaces the contents in all formats, not just the given one.
void setClipboardData(UINT format, std::string_view bytes) {
  std::lock_guard lock(clipboardState().mutex);
  clearFormats();
  clipboardState().formats[format] = newBlock(bytes);
}

std::optional<std::string> clipboardData(UINT format) {
  std::lock_guard lock(clipboardState().mutex);
  auto it = clipboardState().formats.find(format);
  if (it == clipboardState().formats.end()) return std::nullopt;
  return std::string(it->second->bytes.begin(), it->second->bytes.end());
}

void clearClipboard() {
  std::lock_guard lock(clipboardState().mutex);
  clearFormats();
}

namespace detail {
// Registered format names and blocks the clipboard does not own survive the reset.
void resetClipboard() {
  std::lock_guard lock(clipboardState().mutex);
  clearFormats();
  clipboardState().open = false;
}
}  // namespace detail

}  // namespace win
