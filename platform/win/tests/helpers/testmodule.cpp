// Test helper: a small shared library that tests load under Windows file names ("xavcomm.dll").
#include "win/modules.h"

extern "C" __attribute__((visibility("default"))) int tqTestAnswer() { return 42; }

// The module's own handle, found from an address inside it.
extern "C" __attribute__((visibility("default"))) HMODULE tqTestSelf() {
  return win::moduleFromAddress(reinterpret_cast<const void*>(&tqTestAnswer));
}
