// The protocol store on a file of any bytes in its folder: read, changed, batched, copied and
// listed through the store and the library's functions. A file that does not read as a protocol
// is never changed; one that does keeps reading after every change.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win/files.h"
#include "win/testing.h"
#include "xavcomm/store.h"
#include "xavcomm/xavcomm.h"

namespace {

// A caller buffer of blanks, as the calculation programs pass them.
std::vector<char> blanks(size_t room) {
  std::vector<char> buffer(room + 2, ' ');
  buffer[room] = '\0';
  return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static win::test::TempRoot root;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  xavcomm::ProtocolStore store = xavcomm::ProtocolStore::atRoot();
  root.write("protocols/P1.txt", bytes);
  const bool readable = store.read("P1").has_value();

  std::vector<char> value = blanks(255);
  Com_GetKeyWord("P1", "Main", "DDErrCode", value.data());
  value = blanks(255);
  Com_GetDataParam("P1", "d_1", value.data(), blanks(8).data());
  value = blanks(255);
  Com_GetKeyList("P1", "Data", value.data());
  int32_t count = 0;
  Com_GetDataCount("P1", &count);
  int32_t length = 0;
  Com_GetWholeProtocol("P1", nullptr, &length);
  if (length > 0 && length < (1 << 24)) {
    std::vector<char> whole(static_cast<size_t>(length), ' ');
    Com_GetWholeProtocol("P1", whole.data(), &length);
  }

  const bool changed = Com_BeginChanges("P1") == 1 && Com_PutKeyWord("P1", "Acad", "ReCalc", "1") == 1;
  const bool written = Com_EndChanges("P1") == 1;
  if (!readable && root.read("protocols/P1.txt") != bytes) std::abort();   // an unreadable file stays
  if (readable && changed && written && !store.read("P1")) std::abort();
  store.update("P1", [](xavcomm::Protocol& p) {
    p.put("Main", "DDErrCode", "1");
    return true;
  });
  std::vector<char> copy = blanks(20);
  if (Com_CopyProtocol("P1", copy.data()) == 1) Com_EraseProtocol(copy.data());
  (void)store.list();
  store.erase("P1");
  return 0;
}
