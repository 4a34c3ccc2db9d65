// The conversion library "Halvek.dll": Convert(protocol name buffer, mode) brings a protocol to
// the form the calculation programs read. Every protocol of this store already has that form, so
// the protocol and its name are passed through unchanged. 1 when the protocol exists, else 0.
#pragma once

#include <cstdint>

extern "C" {
__attribute__((visibility("default"))) int32_t Convert(char* protocolName, int32_t mode);
}
