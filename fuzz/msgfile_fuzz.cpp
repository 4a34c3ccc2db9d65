// Message files of any bytes: parsing never reads past the content, and a valid file answers a
// text for every number it was asked about or none, never a text outside its buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/msgfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTQMessageFile file;
  const int valid = file.parse(std::string(reinterpret_cast<const char*>(data), size));
  if (valid != file.isValid()) std::abort();
  for (int number : {-1, 0, 1, 2, 9, 10, 91, 255, 65535, 65536, 65537}) {
    const char* text = file.lookup(number);
    if (text && !valid) std::abort();
    if (text) (void)std::strlen(text);
  }
  return 0;
}
