// The host-communication library as the shell's modules use it after the start-up loaded it, and
// the description of a run-time error for the messages that show one.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "forms/error.h"
#include "vbrt/error.h"

namespace HostLibrary {

// SendModelessMessage2 of the loaded library; 0 when it is not loaded.
int32_t SendModelessMessage2(int32_t code, int32_t flag, const std::string& text);
// Frees the loaded library (the shutdown), which ends the connection to the host.
void FreeLibrary();
// Forgets the library, the cached shared-library folder and the messages received, without
// freeing (a new run, tests).
void Forget();
// QyvSetForegroundWindow of "QyvSFWnd.dll", found by the system's search when first needed.
void SetForegroundWindow(long hwnd);

}  // namespace HostLibrary

// The text a run-time error shows: the runtime's description, else what the exception says.
inline std::string ErrorText(const std::exception& e) {
    if (const auto* f = dynamic_cast<const forms::Error*>(&e)) return f->Description();
    if (const auto* v = dynamic_cast<const vbrt::Error*>(&e)) return v->Description();
    return e.what();
}
