// "Halvek.dll": protocols pass through unchanged.
#include "outside/halvek.h"

#include "xavcomm/store.h"

// Looks the name up in the protocol store and never writes to the caller's buffer.
extern "C" int32_t Convert(char* protocolName, int32_t) {
  try {
    return protocolName && xavcomm::ProtocolStore::atRoot().exists(protocolName) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
