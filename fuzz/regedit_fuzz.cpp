// REGEDIT4 text of any bytes: what the store writes reads back into the same text, its lines that
// do not read kept as they were and said again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "win/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  win::RegistryStore store("HKEY_CURRENT_USER");
  const bool read = store.parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string written = store.text();
  win::RegistryStore again("HKEY_CURRENT_USER");
  if (again.parse(written) != read || again.text() != written) std::abort();
  return 0;
}
