// The Com_ entry points of "xavcomm.dll": thin adapters from the C calling conventions (blank
// buffers, NUL-terminated results, 16-bit result codes) to the protocol store of the root.
#include "xavcomm/xavcomm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/buffers.h"
#include "xavcomm/store.h"

using xavcomm::Protocol;
using xavcomm::ProtocolStore;

namespace {

// The store of the current root; looked up at each call (tests change the root).
ProtocolStore store() { return ProtocolStore::atRoot(); }

using outside::roomOf;

// The open batches of this process by stored name: the changes made since the batch began (to
// be applied to the file at its end) and the protocol as this process sees it meanwhile.
struct Batch {
  // Counts nested Com_BeginChanges calls. Only the Com_EndChanges that brings it back to 0 writes
  // the changes and drops the batch.
  int depth = 0;
  // Edits are applied here at once, so reads inside the batch see them before the file does.
  Protocol view;
  std::vector<std::function<bool(Protocol&)>> changes;
};

// Guards gBatches and the batches in it. It is recursive because Com_CopyProtocol,
// Com_SetWholeProtocol and Com_EraseProtocol hold it over several steps, and the first two call
// flushBatch, which locks it again.
std::recursive_mutex gBatchMutex;
std::map<std::string, Batch> gBatches;

// The name must already be normalised and the caller must hold gBatchMutex. The pointer stays good
// while other batches are added, since std::map does not move its nodes; it dies with the erase in
// Com_EndChanges.
Batch* batchOf(const std::string& normal) {
  auto it = gBatches.find(normal);
  return it == gBatches.end() ? nullptr : &it->second;
}

// Writes a batch's pending changes in one replacement; `refresh`: the batch then sees the file
// as it is.
bool flush(const std::string& normal, Batch& batch, bool refresh = true) {
  bool ok = true;
  if (!batch.changes.empty()) {
    // The edits are replayed on the protocol the store hands in, instead of the view being written
    // over the file. What another process put into the file since the batch began is therefore
    // kept.
    ok = store().update(normal, [&](Protocol& p) {
      bool changed = false;
      // The edit stands on the left of the || so that it runs even when an earlier one has already
      // changed something. The other way round, everything after the first effective edit would be
      // skipped.
      for (auto& edit : batch.changes) changed = edit(p) || changed;
      return changed;
    });
    // Emptied whatever the update answered, so a later flush cannot apply the same edits a second
    // time.
    batch.changes.clear();
  }
  // When the file cannot be read the view stays as it was.
  if (refresh)
    if (auto now = store().read(normal)) batch.view = std::move(*now);
  return ok;
}

// Pending changes of a protocol written before an operation on the whole file.
void flushBatch(std::string_view name) {
  std::lock_guard<std::recursive_mutex> lock(gBatchMutex);
  if (auto normal = ProtocolStore::normalName(name))
    if (Batch* batch = batchOf(*normal)) flush(*normal, *batch);
}

// `use` on the protocol as this process sees it (its batch, else the file); 0 when there is none.
template <class Use>
int16_t reading(std::string_view name, Use&& use) {
  // Held while `use` runs, so the batch's view cannot change or go away under the reference passed
  // to it.
  std::lock_guard<std::recursive_mutex> lock(gBatchMutex);
  auto normal = ProtocolStore::normalName(name);
  if (!normal) return 0;
  if (Batch* batch = batchOf(*normal)) return use(static_cast<const Protocol&>(batch->view));
  auto protocol = store().readShared(*normal);
  return protocol ? use(*protocol) : 0;
}

// The protocol as this process sees it (its batch, else the file).
std::optional<Protocol> current(std::string_view name) {
  std::lock_guard<std::recursive_mutex> lock(gBatchMutex);
  auto normal = ProtocolStore::normalName(name);
  if (!normal) return std::nullopt;
  // Handed out as a copy, so the caller can go on using it after the lock is released.
  if (Batch* batch = batchOf(*normal)) return batch->view;
  return store().read(*normal);
}

// A change of a protocol: kept in its batch, else written at once. `edit` answers whether it
// changed anything.
bool change(std::string_view name, const std::function<bool(Protocol&)>& edit) {
  std::lock_guard<std::recursive_mutex> lock(gBatchMutex);
  auto normal = ProtocolStore::normalName(name);
  if (!normal) return false;
  Batch* batch = batchOf(*normal);
  if (!batch) return store().update(*normal, edit);
  // The edit runs on the view first, and its answer there decides: one that changes nothing in the
  // view is not queued for the file.
  if (!edit(batch->view)) return false;
  // A queued edit runs a second time when the batch is flushed. It must therefore own copies of
  // its inputs, since the caller's C strings may be gone by then, and must not use them up on the
  // first run.
  batch->changes.push_back(edit);
  return true;
}

// Also true for an empty string. Only spaces count as blanks; a tab does not.
bool onlyBlanks(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A value into a caller's buffer: with a NUL when it fits the room, else the room full.
void writeOut(char* buffer, std::string_view value) { outside::writeNulBehind(buffer, value); }

// No exception leaves the library: every entry point answers 0 instead.
template <class F>
int16_t guarded(F&& body) {
  // The callers are C code, and an exception must not pass through their frames.
  try {
    return body();
  } catch (...) {
    return 0;
  }
}

// Each name gets a semicolon behind it, the last one too: {"a", "b"} becomes "a;b;", and no names
// give an empty string.
std::string joinList(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += n + ";";
  return out;
}

// Answers 0 and leaves the buffer alone when the protocol or the key is missing. A key that is
// there with an empty value answers 1, so the result code tells the two apart.
int16_t readItem(const char* name, std::string_view section, const char* key, char* out) {
  if (!name || !key || !out) return 0;
  return reading(name, [&](const Protocol& protocol) -> int16_t {
    const std::string* value = protocol.get(section, key);
    if (!value) return 0;
    writeOut(out, *value);
    return 1;
  });
}

int16_t putItem(const char* name, std::string_view section, const char* key, const char* value) {
  if (!name || !key || !value) return 0;
  // The captures are std::string copies because change() may keep the edit until the batch ends.
  // It answers true even when the value is the same as before.
  auto put = [section = std::string(section), key = std::string(key), value = std::string(value)](Protocol& p) {
    p.put(section, key, value);
    return true;
  };
  return change(name, put) ? 1 : 0;
}

int16_t readKeyList(const char* name, std::string_view section, char* out) {
  if (!name || !out) return 0;
  return reading(name, [&](const Protocol& protocol) -> int16_t {
    auto keys = protocol.keys(section);
    // No keys answers 0 with the buffer untouched, whereas readKeyCount answers 1 with a count of
    // 0 for the same protocol.
    if (keys.empty()) return 0;
    writeOut(out, joinList(keys));
    return 1;
  });
}

int16_t readKeyCount(const char* name, std::string_view section, int32_t* count) {
  if (!name || !count) return 0;
  return reading(name, [&](const Protocol& protocol) -> int16_t {
    *count = static_cast<int32_t>(protocol.keys(section).size());
    return 1;
  });
}

// Positions count from 1: with three keys, 1 to 3 are answered, and 0, 4 or a negative index give
// 0. The lower bound is tested first, so the cast to size_t never sees a negative number.
int16_t readKeyAt(const char* name, std::string_view section, int32_t index, char* out) {
  if (!name || !out) return 0;
  return reading(name, [&](const Protocol& protocol) -> int16_t {
    auto keys = protocol.keys(section);
    if (index < 1 || static_cast<size_t>(index) > keys.size()) return 0;
    writeOut(out, keys[static_cast<size_t>(index) - 1]);
    return 1;
  });
}

// A blank buffer asks for a new protocol; answers its name written into the buffer.
int16_t createInto(char* buffer, const Protocol& content) {
  // Checked before the store creates anything; otherwise a protocol would be left behind whose
  // name the caller could not be given.
  if (roomOf(buffer) < 11) return 0;   // new names have 11 characters
  auto name = store().create(content);
  if (!name) return 0;
  writeOut(buffer, *name);
  return 1;
}

// Takes the values in their stored order and ignores the keys, so the order of the entries is the
// order of the items.
std::vector<std::string> bufferItems(const Protocol& p) {
  std::vector<std::string> items;
  if (const auto* s = p.findSection(xavcomm::kBufferSection))
    for (const auto& e : s->entries()) items.push_back(e.second);
  return items;
}

// Replaces the whole list. The section is erased first so that a shorter list leaves no old items
// behind; {"a", "b"} is then stored as 1=a and 2=b, and an empty list leaves an empty section.
void setBufferItems(Protocol& p, const std::vector<std::string>& items) {
  p.eraseSection(xavcomm::kBufferSection);
  auto& section = p.section(xavcomm::kBufferSection);
  for (size_t i = 0; i < items.size(); ++i) section.put(std::to_string(i + 1), items[i]);
}

// What a handle stands for: a reading position and the items collected for writing. The stored
// items are not kept here; Com_GetBuffItem fetches them from the protocol at each call.
struct OpenBuffer {
  std::string protocol;
  size_t next = 0;                   // next item to read
  std::vector<std::string> pending;  // items put, not yet closed
};

// Guards gBuffers and gNextBuffer. Com_GetBuffItem and Com_PutBuffItem hold it while current() or
// change() takes gBatchMutex, so code that already holds gBatchMutex must not lock this one, or
// two threads could block each other.
std::mutex gBufferMutex;
std::map<int32_t, OpenBuffer> gBuffers;
int32_t gNextBuffer = 1;

}  // namespace

extern "C" {

int16_t Com_OpenProtocol(char* name) {
  return guarded([&]() -> int16_t {
    if (!name) return 0;
    // A blank name is a request for a new protocol, and the buffer then receives the name. Any
    // other name is opened as given, and an existing protocol keeps its content.
    if (onlyBlanks(name)) return createInto(name, Protocol{});
    return store().open(name) ? 1 : 0;
  });
}

// Asks the store and not the batches. A file whose text cannot be read as a protocol still exists.
int16_t Com_IsProtocolExists(const char* name) {
  return guarded([&]() -> int16_t { return name && store().exists(name) ? 1 : 0; });
}

int16_t Com_GetReadError(const char* name, char* why) {
  return guarded([&]() -> int16_t {
    if (!name || !why) return 0;
    auto error = store().readError(name);
    // With no error to tell, the answer is 0 and the buffer is not touched.
    if (!error) return 0;
    writeOut(why, *error);
    return 1;
  });
}

int16_t Com_CloseProtocol(const char* name) {
  return guarded([&]() -> int16_t {
    if (!name) return 0;
    // Writes what is pending but leaves the batch open at its depth, so each Com_BeginChanges
    // still needs its Com_EndChanges.
    flushBatch(name);
    return store().exists(name) ? 1 : 0;
  });
}

int16_t Com_EraseProtocol(const char* name) {
  return guarded([&]() -> int16_t {
    if (!name) return 0;
    // Held over both steps, so no other thread can queue a change between the reset of the batch
    // and the erase. The reset batch keeps its depth, which lets the caller's remaining
    // Com_EndChanges calls still match.
    std::lock_guard<std::recursive_mutex> lock(gBatchMutex);
    // The batch's pending changes go with the content.
    if (auto normal = ProtocolStore::normalName(name))
      if (Batch* batch = batchOf(*normal)) *batch = Batch{batch->depth, Protocol{}, {}};
    return store().erase(name) ? 1 : 0;
  });
}

int16_t Com_CopyProtocol(const char* source, char* destination) {
  return guarded([&]() -> int16_t {
    if (!source || !destination) return 0;
    std::lock_guard<std::recursive_mutex> lock(gBatchMutex);
    // The copy is read from the file, so the source's pending changes have to be there first.
    flushBatch(source);
    auto s = store();
    auto content = s.read(source);
    if (!content) return 0;
    if (onlyBlanks(destination)) return createInto(destination, *content);
    // Changes pending for the destination go out before the copy replaces them. Left in the batch,
    // they would be applied on top of the copy at its end.
    flushBatch(destination);
    const bool written = s.write(destination, *content);
    // Nothing is pending any more; this second call only makes an open batch of the destination
    // see the copied content.
    flushBatch(destination);
    return written ? 1 : 0;
  });
}

int16_t Com_GetVersion(const char* name, int32_t* major, int32_t* minor) {
  return guarded([&]() -> int16_t {
    if (!name || !major || !minor) return 0;
    auto protocol = current(name);
    if (!protocol) return 0;
    // The version of a protocol that names none is 1.0. "2.5" gives 2 and 5, "3" gives 3 and 0,
    // and text that does not start with a number falls back to 1 and 0.
    int ma = 1, mi = 0;
    if (const std::string* v = protocol->get(xavcomm::kMainSection, xavcomm::kVersionKey))
      if (std::sscanf(v->c_str(), "%d.%d", &ma, &mi) < 1) ma = 1;
    *major = ma;
    *minor = mi;
    return 1;
  });
}

int16_t Com_SetVersion(const char* name, int32_t major, int32_t minor) {
  return guarded([&]() -> int16_t {
    const std::string v = std::to_string(major) + "." + std::to_string(minor);
    // putItem checks the name for null. The key constant is passed as a C string through data(),
    // so it must be a view that ends at a NUL.
    return putItem(name, xavcomm::kMainSection, xavcomm::kVersionKey.data(), v.c_str());
  });
}

// Major versions up to 1 are accepted whatever the minor one. A protocol without a version counts
// as 1.0 and so is compatible; one that cannot be read answers 0.
int16_t Com_IsCompatible(const char* name) {
  int32_t major = 0, minor = 0;
  if (!Com_GetVersion(name, &major, &minor)) return 0;
  return major <= 1 ? 1 : 0;
}

// `length` goes in as the size of the buffer and comes out as the size needed, the NUL included. A
// null buffer only asks for that size. For a text of 8 characters and a length of 5, 4 characters
// and a NUL are written, the length becomes 9 and the answer is 0.
int16_t Com_GetWholeProtocol(const char* name, char* buffer, int32_t* length) {
  return guarded([&]() -> int16_t {
    if (!name || !length) return 0;
    auto protocol = current(name);
    if (!protocol) return 0;
    const std::string text = protocol->toText();
    const int32_t needed = static_cast<int32_t>(text.size() + 1);
    if (!buffer) {
      *length = needed;
      return 1;
    }
    // Must come before the subtraction below: with a length of 0, *length - 1 would turn into a
    // huge size_t and the copy would run past the buffer.
    if (*length <= 0) {
      *length = needed;
      return 0;
    }
    // One byte is kept back for the NUL.
    const size_t n = std::min(text.size(), static_cast<size_t>(*length - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    *length = needed;
    return n == text.size() ? 1 : 0;
  });
}

int16_t Com_SetWholeProtocol(const char* name, const char* text) {
  return guarded([&]() -> int16_t {
    if (!name || !text) return 0;
    // Parsed before anything is flushed or locked, so a text that is refused leaves both the file
    // and an open batch as they were.
    auto content = Protocol::fromText(text);
    if (!content) return 0;
    std::lock_guard<std::recursive_mutex> lock(gBatchMutex);
    flushBatch(name);
    // update() fails for a protocol that does not exist, so this call does not make one. The edit
    // moves the content out and can serve only once, which is why it goes straight to the store
    // and not through change(), where a batch would run it twice.
    const bool replaced = store().update(name, [&](Protocol& p) {
      p = std::move(*content);
      return true;
    });
    // Lets an open batch see the new content; its own changes were written before the replacement.
    flushBatch(name);
    return replaced ? 1 : 0;
  });
}

int16_t Com_BeginChanges(const char* name) {
  return guarded([&]() -> int16_t {
    auto normal = name ? ProtocolStore::normalName(name) : std::nullopt;
    if (!normal) return 0;
    std::lock_guard<std::recursive_mutex> lock(gBatchMutex);
    // A nested begin only raises the depth. The view is not read again, so it keeps the changes
    // made so far.
    if (Batch* batch = batchOf(*normal)) {
      ++batch->depth;
      return 1;
    }
    // The first begin needs a protocol that can be read, since its content becomes the view;
    // otherwise no batch is opened.
    auto now = store().read(*normal);
    if (!now) return 0;
    gBatches[*normal] = Batch{1, std::move(*now), {}};
    return 1;
  });
}

int16_t Com_EndChanges(const char* name) {
  return guarded([&]() -> int16_t {
    auto normal = name ? ProtocolStore::normalName(name) : std::nullopt;
    if (!normal) return 0;
    std::lock_guard<std::recursive_mutex> lock(gBatchMutex);
    Batch* batch = batchOf(*normal);
    if (!batch) return 0;
    // An inner end writes nothing and answers 1; whether the writing worked is known only at the
    // outermost end.
    if (--batch->depth > 0) return 1;
    bool ok = true;
    // No refresh of the view, as the batch is dropped right after. A batch without changes does
    // not touch the file.
    if (!batch->changes.empty()) ok = flush(*normal, *batch, false);
    gBatches.erase(*normal);
    return ok ? 1 : 0;
  });
}

int16_t Com_GetKeyWord(const char* name, const char* section, const char* key, char* value) {
  // The section is checked here because readItem takes it as a string_view, which must not be made
  // from a null pointer. The other pointers are checked in readItem.
  return guarded([&]() -> int16_t { return section ? readItem(name, section, key, value) : 0; });
}

int16_t Com_PutKeyWord(const char* name, const char* section, const char* key, const char* value) {
  return guarded([&]() -> int16_t {
    if (!name || !section || !key) return 0;
    if (value) return putItem(name, section, key, value);
    // A null value removes the key; an empty string would store an empty value. The result of
    // change() is not used, because removing a key that is not there answers false; the entry
    // point answers whether the protocol exists.
    change(name, [section = std::string(section), key = std::string(key)](Protocol& p) {
      bool removed = p.remove(section, key);
      if (xavcomm::namesEqual(section, xavcomm::kDataSection))
        removed = p.remove(xavcomm::kDataUnitsSection, key) || removed;
      return removed;
    });
    return store().exists(name) ? 1 : 0;
  });
}

int16_t Com_GetKeyList(const char* name, const char* section, char* list) {
  return guarded([&]() -> int16_t { return section ? readKeyList(name, section, list) : 0; });
}

int16_t Com_GetKeyCount(const char* name, const char* section, int32_t* count) {
  return guarded([&]() -> int16_t { return section ? readKeyCount(name, section, count) : 0; });
}

int16_t Com_GetOneKey(const char* name, const char* section, int32_t index, char* key) {
  return guarded([&]() -> int16_t { return section ? readKeyAt(name, section, index, key) : 0; });
}

int16_t Com_EraseSection(const char* name, const char* section) {
  return guarded([&]() -> int16_t {
    if (!name || !section) return 0;
    // As for a single key, erasing the data section takes the units along, and a section that was
    // not there is no failure.
    change(name, [section = std::string(section)](Protocol& p) {
      bool erased = p.eraseSection(section);
      if (xavcomm::namesEqual(section, xavcomm::kDataSection))
        erased = p.eraseSection(xavcomm::kDataUnitsSection) || erased;
      return erased;
    });
    return store().exists(name) ? 1 : 0;
  });
}

int16_t Com_GetGlobalData(const char* name, const char* item, char* value) {
  return guarded([&]() -> int16_t { return readItem(name, xavcomm::kGlobalsSection, item, value); });
}

int16_t Com_PutGlobalData(const char* name, const char* item, const char* value) {
  return guarded([&]() -> int16_t { return putItem(name, xavcomm::kGlobalsSection, item, value); });
}

// Defines a getter and a setter for one fixed key of the main section. KEY is the bare name of a
// constant in namespace xavcomm, whose data() must end at a NUL because readItem and putItem take
// the key as a C string.
#define XAVCOMM_MAIN_ITEM(Get, Put, KEY)                                                     \
  int16_t Get(const char* name, char* value) {                                               \
    return guarded([&]() -> int16_t {                                                        \
      return readItem(name, xavcomm::kMainSection, xavcomm::KEY.data(), value);             \
    });                                                                                      \
  }                                                                                          \
  int16_t Put(const char* name, const char* value) {                                         \
    return guarded([&]() -> int16_t {                                                        \
      return putItem(name, xavcomm::kMainSection, xavcomm::KEY.data(), value);              \
    });                                                                                      \
  }

XAVCOMM_MAIN_ITEM(Com_GetDataFile, Com_PutDataFile, kDataFileKey)
XAVCOMM_MAIN_ITEM(Com_GetViewKey, Com_PutViewKey, kViewKeyKey)
XAVCOMM_MAIN_ITEM(Com_GetViewName, Com_PutViewName, kViewNameKey)
XAVCOMM_MAIN_ITEM(Com_GetModelID, Com_PutModelID, kModelIdKey)
XAVCOMM_MAIN_ITEM(Com_GetPartKey, Com_PutPartKey, kPartKeyKey)
XAVCOMM_MAIN_ITEM(Com_GetStandard, Com_PutStandard, kStandardKey)
XAVCOMM_MAIN_ITEM(Com_GetMainBuffer, Com_PutMainBuffer, kMainBufferKey)
#undef XAVCOMM_MAIN_ITEM

int16_t Com_GetMainData(const char* name, const char* key, char* value) {
  return guarded([&]() -> int16_t { return readItem(name, xavcomm::kMainSection, key, value); });
}

int16_t Com_PutMainData(const char* name, const char* key, const char* value) {
  return guarded([&]() -> int16_t { return putItem(name, xavcomm::kMainSection, key, value); });
}

int16_t Com_PutDDErrCode(const char* name, int32_t code) {
  return guarded([&]() -> int16_t {
    const std::string text = std::to_string(code);
    return putItem(name, xavcomm::kMainSection, xavcomm::kDDErrCodeKey.data(), text.c_str());
  });
}

int16_t Com_GetDataParam(const char* name, const char* parameter, char* value, char* unit) {
  return guarded([&]() -> int16_t {
    if (!name || !parameter || !value) return 0;
    return reading(name, [&](const Protocol& protocol) -> int16_t {
      const std::string* v = protocol.get(xavcomm::kDataSection, parameter);
      if (!v) return 0;
      writeOut(value, *v);
      // The unit is optional: it is written only into a buffer that has room and is blank, so text
      // the caller left there stays. A parameter without a stored unit still answers 1, with the
      // unit buffer unchanged.
      if (unit && roomOf(unit) > 0 && onlyBlanks(unit))
        if (const std::string* u = protocol.get(xavcomm::kDataUnitsSection, parameter)) writeOut(unit, *u);
      return 1;
    });
  });
}

int16_t Com_PutDataParam(const char* name, const char* parameter, const char* value, const char* unit) {
  return guarded([&]() -> int16_t {
    if (!name || !parameter || !value) return 0;
    std::optional<std::string> unitText;
    // A null or blank unit means none. The edit then removes the stored unit, so that a new value
    // does not keep the unit of the old one.
    if (unit && !onlyBlanks(unit)) unitText = unit;
    return change(name, [parameter = std::string(parameter), value = std::string(value), unitText](Protocol& p) {
      p.put(xavcomm::kDataSection, parameter, value);
      if (unitText)
        p.put(xavcomm::kDataUnitsSection, parameter, *unitText);
      else
        p.remove(xavcomm::kDataUnitsSection, parameter);
      return true;
    }) ? 1 : 0;
  });
}

int16_t Com_GetDataList(const char* name, char* list) {
  return guarded([&]() -> int16_t { return readKeyList(name, xavcomm::kDataSection, list); });
}

int16_t Com_GetDataCount(const char* name, int32_t* count) {
  return guarded([&]() -> int16_t { return readKeyCount(name, xavcomm::kDataSection, count); });
}

// The index counts from 1, in the order of Com_GetDataList.
int16_t Com_GetDataItem(const char* name, int32_t index, char* parameter) {
  return guarded([&]() -> int16_t { return readKeyAt(name, xavcomm::kDataSection, index, parameter); });
}

int16_t Com_GetKeyVariable(const char* name, const char* variable, char* value) {
  return guarded([&]() -> int16_t { return readItem(name, xavcomm::kKeyVariablesSection, variable, value); });
}

int16_t Com_PutKeyVariable(const char* name, const char* variable, const char* value) {
  return guarded([&]() -> int16_t { return putItem(name, xavcomm::kKeyVariablesSection, variable, value); });
}

int16_t Com_GetKeyVarList(const char* name, char* list) {
  return guarded([&]() -> int16_t { return readKeyList(name, xavcomm::kKeyVariablesSection, list); });
}

int16_t Com_GetKeyVarCount(const char* name, int32_t* count) {
  return guarded([&]() -> int16_t { return readKeyCount(name, xavcomm::kKeyVariablesSection, count); });
}

int16_t Com_PutProtocol(const char* name, const char* subProtocol, const char* identifier) {
  return guarded([&]() -> int16_t {
    if (!name || !subProtocol || !identifier) return 0;
    auto sub = ProtocolStore::normalName(subProtocol);
    // Only a protocol that is in the store can be entered. Its normalised name becomes the key and
    // the identifier the value.
    if (!sub || !store().exists(*sub)) return 0;
    return change(name, [sub = *sub, identifier = std::string(identifier)](Protocol& p) {
      p.put(xavcomm::kSubProtocolsSection, sub, identifier);
      return true;
    }) ? 1 : 0;
  });
}

int16_t Com_GetProtocol(const char* name, const char* subProtocol, char* identifier) {
  return guarded([&]() -> int16_t {
    if (!subProtocol) return 0;
    // Normalised as in Com_PutProtocol, so that any spelling of the name finds the entry.
    auto sub = ProtocolStore::normalName(subProtocol);
    return sub ? readItem(name, xavcomm::kSubProtocolsSection, sub->c_str(), identifier) : 0;
  });
}

int16_t Com_GetProtocolList(const char* name, char* list) {
  return guarded([&]() -> int16_t { return readKeyList(name, xavcomm::kSubProtocolsSection, list); });
}

int16_t Com_GetProtocolCount(const char* name, int32_t* count) {
  return guarded([&]() -> int16_t { return readKeyCount(name, xavcomm::kSubProtocolsSection, count); });
}

int16_t Com_RemoveProtocol(const char* name, const char* subProtocol) {
  return guarded([&]() -> int16_t {
    if (!name || !subProtocol) return 0;
    auto sub = ProtocolStore::normalName(subProtocol);
    if (!sub) return 0;
    // Removes the entry from this protocol; the sub-protocol itself stays in the store. Answers 0
    // when it was not entered.
    return change(name, [sub = *sub](Protocol& p) { return p.remove(xavcomm::kSubProtocolsSection, sub); })
               ? 1 : 0;
  });
}

// True with at least one sub-protocol entered; a protocol that cannot be read answers 0.
int16_t Com_IsSuperProtocol(const char* name) {
  int32_t count = 0;
  return Com_GetProtocolCount(name, &count) && count > 0 ? 1 : 0;
}

int16_t Com_PutBuffer(const char* name, const char* items) {
  return guarded([&]() -> int16_t {
    if (!name || !items) return 0;
    std::vector<std::string> list;
    // The items lie one behind the other, each with its NUL, and an empty one ends the list: "a",
    // NUL, "b", NUL, NUL gives {"a", "b"}. The caller must supply that last NUL, and an empty item
    // cannot be passed this way.
    for (const char* p = items; *p; p += std::strlen(p) + 1) list.emplace_back(p);
    return change(name, [list](Protocol& p) {
      setBufferItems(p, list);
      return true;
    }) ? 1 : 0;
  });
}

int16_t Com_GetBuffer(const char* name, int32_t* handle) {
  return guarded([&]() -> int16_t {
    if (!name || !handle) return 0;
    auto normal = ProtocolStore::normalName(name);
    if (!normal || !store().exists(*normal)) return 0;
    std::lock_guard<std::mutex> lock(gBufferMutex);
    *handle = gNextBuffer++;
    // Keeps the normalised name and starts at the first item; the items themselves are not copied.
    gBuffers[*handle] = OpenBuffer{*normal, 0, {}};
    return 1;
  });
}

// Items put but not yet closed with a non-zero flag are dropped with the handle.
int16_t Com_DeleteBuffer(int32_t handle) {
  std::lock_guard<std::mutex> lock(gBufferMutex);
  return gBuffers.erase(handle) ? 1 : 0;
}

int16_t Com_GetBuffItem(int32_t handle, char* text, int16_t* last) {
  return guarded([&]() -> int16_t {
    if (!text || !last) return 0;
    std::lock_guard<std::mutex> lock(gBufferMutex);
    auto it = gBuffers.find(handle);
    *last = 1;
    if (it == gBuffers.end()) return 0;
    // Read anew at each call, so a list changed between two calls is continued at the same
    // position.
    auto protocol = current(it->second.protocol);
    if (!protocol) return 0;
    const auto items = bufferItems(*protocol);
    // Past the end the answer is 0 with `last` still 1, which ends a caller's loop. With two
    // items, the first call sets `last` to 0 and the second to 1; an empty list gives 0 at once.
    if (it->second.next >= items.size()) return 0;
    writeOut(text, items[it->second.next]);
    ++it->second.next;
    *last = it->second.next >= items.size() ? 1 : 0;
    return 1;
  });
}

int16_t Com_PutBuffItem(int32_t handle, const char* text, int16_t flag) {
  return guarded([&]() -> int16_t {
    std::lock_guard<std::mutex> lock(gBufferMutex);
    auto it = gBuffers.find(handle);
    if (it == gBuffers.end()) return 0;
    OpenBuffer& buffer = it->second;
    // Flag 0 collects one item in the handle and leaves the protocol alone. Any other flag stores
    // the collected items as the whole list and ignores the text; with none collected, the list
    // becomes empty.
    if (flag == 0) {
      if (!text) return 0;
      buffer.pending.emplace_back(text);
      return 1;
    }
    // The items are copied into the edit, as the pending list is cleared below while a batch may
    // still hold the edit.
    const bool ok = change(buffer.protocol, [items = buffer.pending](Protocol& p) {
      setBufferItems(p, items);
      return true;
    });
    buffer.pending.clear();
    // Reading starts again at the first item, since the old position belonged to the replaced
    // list.
    buffer.next = 0;
    return ok ? 1 : 0;
  });
}

}  // extern "C"
