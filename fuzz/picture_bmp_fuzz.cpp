// Toolbar pictures: Windows bitmaps of any bytes decode within their limits and fit their boxes.
#include "pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  picturefuzz::check(picturefuzz::decodeBmp, data, size);
  return 0;
}
