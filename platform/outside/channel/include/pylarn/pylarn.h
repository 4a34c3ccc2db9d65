// The host-communication library "Pylarn.dll" of the calculation programs.
// LoginToCom2 connects the program to the calculation host over the channel of wire.h and keeps
// the callback for the life of the process. Host messages are queued as they arrive and the
// callback runs on the program's own thread when the program pumps its messages
// (Pylarn_PumpMessages, called by the program's message loop and DoEvents).
#pragma once

#include <cstdint>

#include "win/types.h"

#define PYLARN_API __attribute__((visibility("default")))

extern "C" {

// Host message entry of the program: (code, text) -> 1.
typedef int32_t (*PylarnCallback)(int32_t code, const char* text);

// Connects to the host: non-zero when logged in, 0 when no host listens. The protocol name
// buffer is left as it is (the host names protocols with its messages). A connection that
// Pylarn_Connect made is the one logged in on.
PYLARN_API int32_t LoginToCom2(PylarnCallback callback, int32_t kind, HINSTANCE instance,
                               const char* programFile, HWND window, char* protocolName);
// Connects to the host without logging in, so that a program learns at its start whether a host
// started it: non-zero when a host listens (or the connection is made already), 0 when none does.
PYLARN_API int32_t Pylarn_Connect(void);
// Passes a message with a text to the host (4101 with a request protocol: measure). Non-zero
// when it was sent.
PYLARN_API int32_t SendModelessMessage2(int32_t code, int32_t flag, const char* text);

// Runs the callback for every host message that has arrived, in order; answers how many ran.
// A callback may pump again (the messages after its own then run inside it).
PYLARN_API int32_t Pylarn_PumpMessages(void);
// Waits up to timeoutMs (-1: without end) for a host message: 1 when one is waiting, 0 when
// none came, -1 when not logged in or the host has gone.
PYLARN_API int32_t Pylarn_WaitMessage(int32_t timeoutMs);
// Ends the connection (also done when the library is unloaded).
PYLARN_API void Pylarn_Logout(void);

}  // extern "C"
