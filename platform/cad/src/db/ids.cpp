// The id registry: every object id is a number handed out once per process; the registry maps it
// to its database, object and handle, so that ids and entity names from outside are checked
// (an unknown number gives the null id) and never dereferenced blindly.
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "cad/dbobject.h"
#include "db/core.h"
#include "db/objectpool.h"

namespace cad {

namespace {
constexpr int32_t kFirstId = StubLookup::kFirstId;
constexpr size_t kChunkBits = StubLookup::kChunkBits;  // stubs per chunk: 16384 (384 kB)
constexpr size_t kChunk = size_t{1} << kChunkBits;

// Chunks of stubs: a stub stays where it is as the registry grows, growing copies nothing, and
// finding one is a shift and a mask. A number is never handed out twice; a chunk whose stubs
// were all released (the objects of a closed drawing) goes back to the system, and its numbers
// then name nothing. Chunks lie side by side in blocks of the object pool's size, and are backed
// a span of 2 048 stubs (48 kB) at a time as ids are handed out (one call, not a page fault per
// 4 kB); a span whose stubs were all released goes back at once, so that the registry holds the
// spans of the ids in use, whichever drawings long gone shared their chunks. A block goes back
// with its last chunk.
static_assert(std::is_trivially_copyable_v<Stub> && std::is_trivially_destructible_v<Stub>,
              "stubs are made as zero bytes");
constexpr size_t kChunkBytes = kChunk * sizeof(Stub);
constexpr size_t kSpanBits = 11;
constexpr size_t kSpan = size_t{1} << kSpanBits;
constexpr size_t kSpanBytes = kSpan * sizeof(Stub);
static_assert(kSpanBits <= kChunkBits && kSpanBytes % 4096 == 0, "spans of whole pages within chunks");
constexpr size_t kChunksPerBlock = kHugeBlockBytes / kChunkBytes;
static_assert(kChunksPerBlock >= 1, "a chunk fits in a block");

struct StubRegistry {
  std::vector<Stub*> chunks;    // null when the chunk went back to the system
  std::vector<uint32_t> used;   // stubs of each chunk handed out and not released
  std::vector<uint16_t> spanUsed;  // the same of each span
  std::vector<char*> blocks;    // the blocks of the chunks, one per kChunksPerBlock chunks
  std::vector<uint8_t> held;    // chunks of each block not given back
  size_t size = 0;

  // Null when the chunk went back to the system.
  Stub* at(size_t k) {
    Stub* chunk = chunks[k >> kChunkBits];
    return chunk ? &chunk[k & (kChunk - 1)] : nullptr;
  }
  // A new chunk of zero stubs (zero pages from the system): all-zero stubs are empty ones.
  void grow() {
    const size_t c = chunks.size(), b = c / kChunksPerBlock;
    if (b == blocks.size()) {
      blocks.push_back(nullptr);
      held.push_back(0);
    }
    // a block whose chunks so far all went back went with them: the next chunk takes a new one
    if (!blocks[b]) {
      blocks[b] = static_cast<char*>(unbackedHugeBlock());
      if (!blocks[b]) throw std::bad_alloc();
    }
    ++held[b];
    chunks.push_back(reinterpret_cast<Stub*>(blocks[b] + (c % kChunksPerBlock) * kChunkBytes));
    gStubLookup.chunks = chunks.data();
    used.push_back(0);
  }
  // The stub of the next number, its span backed when it is the span's first.
  Stub* next() {
    if (chunks.size() <= (size >> kChunkBits)) grow();
    if (spanUsed.size() <= (size >> kSpanBits)) {
      spanUsed.push_back(0);
      backPages(at(size), kSpanBytes);
    }
    ++used[size >> kChunkBits];
    ++spanUsed[size >> kSpanBits];
    return at(size++);
  }
  void release(size_t k) {
    Stub* s = at(k);
    if (!s || !s->db) return;
    *s = Stub();
    // a span whose ids all went goes back (not the one the next id goes into)
    const size_t span = k >> kSpanBits;
    if (--spanUsed[span] == 0 && span != (size >> kSpanBits))
      madvise(at(span << kSpanBits), kSpanBytes, MADV_DONTNEED);
    const size_t c = k >> kChunkBits;
    // the chunk the next id goes into stays: its next stubs are still to be handed out
    if (--used[c] != 0 || c == (size >> kChunkBits)) return;
    chunks[c] = nullptr;
    const size_t b = c / kChunksPerBlock;
    if (--held[b] == 0) {
      freeHugeBlock(blocks[b]);
      blocks[b] = nullptr;
    } else {
      madvise(blocks[b] + (c % kChunksPerBlock) * kChunkBytes, kChunkBytes, MADV_DONTNEED);
    }
  }
};

}  // namespace

StubLookup gStubLookup;

namespace {

StubRegistry& stubs() {
  static StubRegistry* v = new StubRegistry;  // lives for the process: ids outlive static destruction
  return *v;
}
}  // namespace

AcDbObjectId newId(AcDbDatabase* db, AcDbHandle handle) {
  StubRegistry& v = stubs();
  Stub* s = v.next();
  gStubLookup.size = v.size;
  s->db = db;
  s->handle = handle;
  return AcDbObjectId::fromRaw(kFirstId + static_cast<int32_t>(v.size) - 1);
}

void releaseStubs(AcDbDatabase*, const std::vector<AcDbObjectId>& ids) {
  StubRegistry& v = stubs();
  for (auto id : ids) {
    uint64_t k = static_cast<uint64_t>(static_cast<int64_t>(id.asOldId()) - kFirstId);
    if (k < v.size) v.release(k);
  }
}

size_t stubChunksHeld() {
  size_t held = 0;
  for (const auto& chunk : stubs().chunks) held += chunk != nullptr;
  return held;
}

void nameFromId(AcDbObjectId id, long name[2]) {
  Stub* s = stubOf(id);
  name[0] = s ? id.asOldId() : 0;
  name[1] = s ? s->db->serial() : 0;
}

AcDbObjectId idFromName(const long name[2]) {
  if (!name || name[0] == 0) return AcDbObjectId::kNull;
  if (name[0] < INT32_MIN || name[0] > INT32_MAX) return AcDbObjectId::kNull;
  AcDbObjectId id = AcDbObjectId::fromRaw(static_cast<int32_t>(name[0]));
  Stub* s = stubOf(id);
  if (!s || s->db->serial() != name[1]) return AcDbObjectId::kNull;
  return id;
}

}  // namespace cad

const AcDbObjectId AcDbObjectId::kNull;

bool AcDbObjectId::isValid() const { return cad::objectOf(*this) != nullptr; }

bool AcDbObjectId::isErased() const {
  AcDbObject* o = cad::objectOf(*this);
  return o && o->isErased();
}

AcDbDatabase* AcDbObjectId::database() const {
  cad::Stub* s = cad::stubOf(*this);
  return s ? s->db : nullptr;
}

AcDbHandle AcDbObjectId::handle() const {
  cad::Stub* s = cad::stubOf(*this);
  return s ? s->handle : AcDbHandle();
}

AcRxClass* AcDbObjectId::objectClass() const {
  AcDbObject* o = cad::objectOf(*this);
  return o ? o->isA() : nullptr;
}

AcDbObjectId& AcDbObjectId::setFromOldId(int32_t oldId) {
  AcDbObjectId id = fromRaw(oldId);
  *this = cad::stubOf(id) ? id : kNull;
  return *this;
}

AcDbHandle::AcDbHandle(const char* hex) {
  mValue = 0;
  if (!hex) return;
  char* end = nullptr;
  unsigned long long v = std::strtoull(hex, &end, 16);
  if (end && *end == '\0' && end != hex) mValue = v;
}

namespace {
// Upper-case hexadecimal digits of v without leading zeros ("0" for 0) into buf (17 bytes at
// least); answers the count.
size_t handleDigits(uint64_t v, char* buf) {
  static const char kHex[] = "0123456789ABCDEF";
  char tmp[16];
  size_t n = 0;
  do {
    tmp[n++] = kHex[v & 15];
    v >>= 4;
  } while (v);
  for (size_t k = 0; k < n; ++k) buf[k] = tmp[n - 1 - k];
  buf[n] = '\0';
  return n;
}
}  // namespace

bool AcDbHandle::getIntoAsciiBuffer(char* buf, size_t size) const {
  if (!buf || size < 2) return false;
  char digits[20];
  size_t n = handleDigits(mValue, digits);
  if (n >= size) {
    std::memcpy(buf, digits, size - 1);
    buf[size - 1] = '\0';
    return false;
  }
  std::memcpy(buf, digits, n + 1);
  return true;
}

std::string AcDbHandle::ascii() const {
  char buf[20];
  return std::string(buf, handleDigits(mValue, buf));
}
