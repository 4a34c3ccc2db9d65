// Toolbar pictures: placeable Windows metafiles of any bytes decode within their limits and fit their boxes.
#include "pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  picturefuzz::check(tqDecodeWmf, data, size);
  return 0;
}
