// Object storage: slots by size, aligned as their size needs, reused once given back, pieces past
// the largest slot from the heap, pieces going back where they came from whatever the switch
// says now; and drawings kept in slots (the storage of optimised builds, which builds with the
// address sanitizer only use when switched on) read, saved and closed as on the heap; and the
// index of handles, a table for the handles handed out in order and a map for far ones.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../../../bench/dxfgen.h"
#include "cad/dxf.h"
#include "db/handleindex.h"
#include "db/objectpool.h"
#include "dxf/tags.h"
#include "support.h"

namespace {

// Slots on while it lives.
class SlotStorage {
 public:
  explicit SlotStorage(bool on = true) : mWas(cad::poolUsesSlots()) { cad::poolUseSlots(on); }
  ~SlotStorage() { cad::poolUseSlots(mWas); }
  SlotStorage(const SlotStorage&) = delete;
  SlotStorage& operator=(const SlotStorage&) = delete;

 private:
  bool mWas;
};

bool slotAligned(const void* p, size_t to) { return reinterpret_cast<uintptr_t>(p) % to == 0; }

// A drawing read and saved again (its text, empty when either failed).
std::string openAndSave(const std::string& text) {
  AcDbDatabase db(false, true);
  std::string out;
  if (cad::readDxfText(&db, text) != Acad::eOk || cad::writeDxfText(&db, out) != Acad::eOk) out.clear();
  return out;
}

}  // namespace

TEST(ObjectSlots, SizesAreAlignedAndReusedOnceGivenBack) {
  SlotStorage on;
  struct Row {
    size_t bytes, align;
  };
  const Row rows[] = {
      //  bytes  alignment
      {1, 8},      // 0: the smallest slot
      {8, 8},      // 1
      {16, 16},    // 2: a multiple of 16 starts on 16
      {24, 8},     // 3
      {40, 8},     // 4
      {48, 16},    // 5
      {1000, 8},   // 6
      {1024, 16},  // 7: the largest slot
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("slot of " + std::to_string(r.bytes) + " bytes");
    std::vector<void*> live;
    for (int k = 0; k < 40; ++k) {  // past the block's first pieces of each size
      void* p = cad::poolAllocate(r.bytes);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(slotAligned(p, r.align)) << p;
      std::memset(p, 0xA5, r.bytes);  // the whole slot is usable (the sanitizer checks it)
      live.push_back(p);
    }
    for (size_t a = 0; a < live.size(); ++a)
      for (size_t b = a + 1; b < live.size(); ++b) {
        const char* pa = static_cast<const char*>(live[a]);
        const char* pb = static_cast<const char*>(live[b]);
        EXPECT_TRUE(pa + r.bytes <= pb || pb + r.bytes <= pa) << "slots " << a << " and " << b << " overlap";
      }
    void* given = live.back();
    live.pop_back();
    cad::poolFree(given, r.bytes);
    void* again = cad::poolAllocate(r.bytes);
    EXPECT_EQ(again, given) << "a slot given back serves the next piece of its size";
    live.push_back(again);
    for (void* p : live) cad::poolFree(p, r.bytes);
  }
}

TEST(ObjectSlots, PiecesGoBackWhereTheyCameFrom) {
  const size_t size = 96;
  void* slot = nullptr;
  void* heap = nullptr;
  {
    SlotStorage on(true);
    slot = cad::poolAllocate(size);
  }
  {
    SlotStorage off(false);
    heap = cad::poolAllocate(size);
    cad::poolFree(slot, size);  // given back while slots are off: still a slot
  }
  SlotStorage on(true);
  cad::poolFree(heap, size);  // given back while slots are on: to the heap, never a slot
  void* next = cad::poolAllocate(size);
  EXPECT_EQ(next, slot);
  void* after = cad::poolAllocate(size);
  EXPECT_NE(after, heap);
  cad::poolFree(next, size);
  cad::poolFree(after, size);
  // past the largest slot: the heap whatever the switch
  void* big = cad::poolAllocate(4096);
  std::memset(big, 0, 4096);
  cad::poolFree(big, 4096);
}

#if defined(__SANITIZE_ADDRESS__)
// A slot given back is out of bounds until it is handed out again.
TEST(ObjectSlotsDeathTest, WritingToASlotGivenBackIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        SlotStorage on;
        auto* p = static_cast<char*>(cad::poolAllocate(64));
        cad::poolFree(p, 64);
        p[8] = 1;
      },
      "use-after-poison");
}
#endif

// A drawing of every kind the generator writes (lines with extended data, polylines, arcs,
// circles, texts, references with attributes, dimensions with their blocks, hatches) kept in
// slots: saved as the same text as from the heap, and the same again after a second round.
TEST(ObjectSlots, DrawingInSlotsSavesAsFromTheHeap) {
  const std::string text = dxfgen::drawing(size_t{256} << 10);
  std::string fromHeap, once, twice;
  {
    SlotStorage off(false);
    fromHeap = openAndSave(text);
  }
  {
    SlotStorage on(true);
    once = openAndSave(text);
    twice = openAndSave(once);
  }
  ASSERT_FALSE(fromHeap.empty());
  EXPECT_TRUE(once == fromHeap) << "the text saved from slots differs from the text saved from the heap";
  EXPECT_TRUE(twice == once) << "a second round changed the text";
}

// Blocks made ready by the pool's thread while a large drawing is read: each fresh (all zero, as
// the id registry needs), aligned to its size and given out once, inside the scope and after it.
TEST(ObjectSlots, BlocksMadeReadyAheadAreFreshAndGivenOnce) {
  std::vector<void*> blocks;
  {
    cad::MemoryAhead ahead;
    cad::MemoryAhead nested;  // scopes nest
    for (int k = 0; k < 6; ++k) blocks.push_back(cad::hugeBlock());
  }
  for (int k = 0; k < 3; ++k) blocks.push_back(cad::hugeBlock());  // what was left ready
  for (size_t a = 0; a < blocks.size(); ++a) {
    SCOPED_TRACE("block " + std::to_string(a));
    const auto* p = static_cast<const unsigned char*>(blocks[a]);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(slotAligned(p, cad::kHugeBlockBytes));
    EXPECT_TRUE(std::all_of(p, p + cad::kHugeBlockBytes, [](unsigned char c) { return c == 0; }));
    for (size_t b = a + 1; b < blocks.size(); ++b) EXPECT_NE(blocks[a], blocks[b]);
  }
  for (void* b : blocks) cad::freeHugeBlock(b);
}

// The threads beside a large drawing's reader take no signal: one sent while the main thread holds
// it blocked waits for the main thread (as the waits that a terminating signal ends expect).
TEST(ObjectSlots, SignalsReachTheMainThreadOnlyWhileThreadsWorkBesideIt) {
  static std::atomic<int> handled{0};
  static std::atomic<pthread_t> handler{};
  struct sigaction action {}, before {};
  action.sa_handler = [](int) {
    handler = pthread_self();
    ++handled;
  };
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR2, &action, &before), 0);
  const std::string text(size_t{9} << 20, '\n');
  {
    cad::MemoryAhead ahead;                  // the pool's thread
    cad::TagReader tags(text + "  0\nEOF\n", true);  // a reader's thread
    sigset_t usr2, was;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &usr2, &was);
    kill(getpid(), SIGUSR2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(handled, 0) << "a thread beside the main one took the signal";
    pthread_sigmask(SIG_SETMASK, &was, nullptr);  // pending: taken here
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(pthread_equal(handler.load(), pthread_self()));
  }
  sigaction(SIGUSR2, &before, nullptr);
}

// A drawing large enough to be read with its tags and storage made ready beside the reader reads
// and saves whole: the saved text is the text a second round saves, and holds every object of
// the first.
TEST(ObjectSlots, ALargeDrawingReadWithThreadsBesideItSavesWhole) {
  SlotStorage on;
  const std::string text = dxfgen::drawing(size_t{9} << 20);
  const std::string once = openAndSave(text);
  ASSERT_FALSE(once.empty());
  EXPECT_TRUE(openAndSave(once) == once) << "a second round changed the text";
  auto count = [](const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  for (const char* type : {"\nLINE\n", "\nLWPOLYLINE\n", "\nINSERT\n", "\nDIMENSION\n", "\nHATCH\n", "\nMTEXT\n"}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(count(once, type), count(text, type));
  }
}

// Far handles (a file's own numbering) go to the map and move into the table once it reaches
// them; every handle is found where it went, and each counts once.
TEST(HandleIndexTest, NearAndFarHandlesFoundWhereverTheyAre) {
  cad::HandleIndex index;
  auto id = [](int raw) { return AcDbObjectId::fromRaw(raw); };
  index.set(0xFFFFFFFFFFull, id(1));
  index.set(200000, id(2));
  index.set(5, id(3));
  EXPECT_EQ(index.size(), 3u);
  index.reserve(300000);  // the table now covers the second
  for (uint64_t h = 6; h < 150000; ++h) index.set(h, id(static_cast<int>(h)));
  index.set(5, id(4));  // replaced, not counted again
  EXPECT_EQ(index.find(0xFFFFFFFFFFull), id(1));
  EXPECT_EQ(index.find(200000), id(2));
  EXPECT_EQ(index.find(5), id(4));
  EXPECT_EQ(index.find(149999), id(149999));
  EXPECT_TRUE(index.find(4).isNull());
  EXPECT_TRUE(index.find(0xFFFFFFFFFEull).isNull());
  EXPECT_FALSE(index.contains(150000));
  size_t seen = 0;
  index.forEach([&](uint64_t, AcDbObjectId) { ++seen; });
  EXPECT_EQ(seen, index.size());
  EXPECT_EQ(index.size(), 3u + (150000 - 6));
}
