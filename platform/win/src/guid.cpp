// CoCreateGuid over the kernel's random bytes, with a replaceable source for tests.

#include "win/guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// Fills a GUID from a replaceable source when one is set, else from sixteen random bytes shaped as
// a version 4 UUID; gMutex guards the stored source, and an empty one selects the random path.
std::mutex gMutex;
std::function<HRESULT(GUID*)> gSource;

HRESULT RandomGuid(GUID* guid) {
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    // An interrupted call is repeated, and a short read continues at got.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return E_FAIL;
    got += static_cast<size_t>(n);
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);   // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);   // RFC 4122 variant
  // The first byte becomes the most significant: 12 34 56 78 gives Data1 = 0x12345678.
  guid->Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
  guid->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
  guid->Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
  std::memcpy(guid->Data4, bytes + 8, 8);
  return S_OK;
}

}  // namespace

HRESULT CoCreateGuid(GUID* pguid) {
  if (!pguid) return E_FAIL;
  std::function<HRESULT(GUID*)> source;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    source = gSource;
  }
  // The copy runs outside the lock, so a source may call setGuidSource itself without deadlock.
  return source ? source(pguid) : RandomGuid(pguid);
}

namespace win {

void setGuidSource(std::function<HRESULT(GUID*)> source) {
  std::lock_guard<std::mutex> lock(gMutex);
  gSource = std::move(source);
}

}  // namespace win
