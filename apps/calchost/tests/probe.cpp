// A small calculation program for the host's tests. Started as "probe /C_BASE NAME" it loads
// "Pylarn.dll" and "xavcomm.dll" by name, logs in, asks for one measurement, and records every
// host message in its protocol ([Probe] Messages, Measured, Reloaded). Asked to exit (1003) it
// ends one second later, as the calculation programs do, handing back with DDErrCode 1.
// Without a host it hands back at once.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "pylarn/pylarn.h"
#include "win/modules.h"
#include "xavcomm/xavcomm.h"

namespace {

using Clock = std::chrono::steady_clock;

// Filled by bind in main, which returns before any call through these pointers unless every one
// was found; later code therefore calls them without a null check.
struct Api {
  decltype(&LoginToCom2) login = nullptr;
  decltype(&SendModelessMessage2) send = nullptr;
  decltype(&Pylarn_PumpMessages) pump = nullptr;
  decltype(&Pylarn_WaitMessage) wait = nullptr;
  decltype(&Com_OpenProtocol) open = nullptr;
  decltype(&Com_CloseProtocol) close = nullptr;
  decltype(&Com_EraseProtocol) erase = nullptr;
  decltype(&Com_GetKeyWord) getKey = nullptr;
  decltype(&Com_PutKeyWord) putKey = nullptr;
  decltype(&Com_PutGlobalData) putGlobal = nullptr;
  decltype(&Com_PutDDErrCode) putCode = nullptr;
} api;

// Set in main before the login hands out onHostMessage, which writes to this protocol on every
// message.
std::string gProtocol;
std::string gMessages;
bool gExitRequested = false;
// Holds a meaningful time only once gExitRequested is true, so the loop in main tests the flag
// first.
Clock::time_point gExitAt;

template <class F>
bool bind(HMODULE module, const char* name, F& pointer) {
  pointer = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return pointer != nullptr;
}

// A result of zero or less comes back as "", so a missing key and an empty value look alike. Going
// through c_str() cuts the text at its terminator; otherwise the blanks that pad the buffer would
// stay in the value.
std::string read(const std::string& protocol, const char* section, const char* key) {
  std::string buffer(255, ' ');
  if (api.getKey(protocol.c_str(), section, key, buffer.data()) <= 0) return "";
  return std::string(buffer.c_str());
}

int32_t onHostMessage(int32_t code, const char* text) {
  // The whole list is written again each time: 4102 followed by 1003 leaves "4102,1003".
  gMessages += (gMessages.empty() ? "" : ",") + std::to_string(code);
  api.putKey(gProtocol.c_str(), "Probe", "Messages", gMessages.c_str());
  if (code == 4102) {
    // Here text names the protocol with the answer, so the value has to be read before that
    // protocol is closed and erased.
    api.putKey(gProtocol.c_str(), "Probe", "Measured", read(text, "PylarnCallParam", "MeasuredValue").c_str());
    api.close(text);
    api.erase(text);
  } else if (code == 1005 || code == 1010) {
    api.putKey(gProtocol.c_str(), "Probe", "Reloaded", text);
  } else if (code == 1003 && !gExitRequested) {
    // Only the first request sets the deadline; a repeated 1003 is recorded but does not postpone
    // the end.
    gExitRequested = true;
    gExitAt = Clock::now() + std::chrono::seconds(1);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "/C_BASE") != 0) {
    std::fprintf(stderr, "usage: probe /C_BASE NAME\n");
    return 2;
  }
  HMODULE comm = LoadLibrary("xavcomm.dll");
  HMODULE pylarn = LoadLibrary("Pylarn.dll");
  if (!comm || !pylarn) {
    std::fprintf(stderr, "probe: libraries not found\n");
    return 3;
  }
  bool ok = bind(pylarn, "LoginToCom2", api.login) && bind(pylarn, "SendModelessMessage2", api.send) &&
            bind(pylarn, "Pylarn_PumpMessages", api.pump) && bind(pylarn, "Pylarn_WaitMessage", api.wait) &&
            bind(comm, "Com_OpenProtocol", api.open) && bind(comm, "Com_CloseProtocol", api.close) &&
            bind(comm, "Com_EraseProtocol", api.erase) && bind(comm, "Com_GetKeyWord", api.getKey) &&
            bind(comm, "Com_PutKeyWord", api.putKey) && bind(comm, "Com_PutGlobalData", api.putGlobal) &&
            bind(comm, "Com_PutDDErrCode", api.putCode);
  if (!ok) return 4;

  std::string name = argv[2];
  api.open(name.data());
  // Copied after the open, which gets a writable buffer, so that later calls use the name as the
  // open left it.
  gProtocol = name;
  char loginName[26] = "";
  const bool loggedIn = api.login(onHostMessage, 5, nullptr, "PROBE.EXE", nullptr, loginName) != 0;
  api.putKey(gProtocol.c_str(), "Probe", "LoggedIn", loggedIn ? "1" : "0");

  if (loggedIn) {
    // Blank on entry; after the open the same buffer serves as the request's protocol name.
    char request[26] = "                         ";
    api.open(request);
    api.putKey(request, "PylarnCallParam", "Unit", "mm");
    api.putKey(request, "PylarnCallParam", "MeasureType", "0");
    api.putKey(request, "Calc", "CalcName", "probe");
    api.close(request);
    api.send(4101, 1, request);
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    // The 30 seconds bound the whole wait, even a pending exit: a 1003 at 29.5 seconds sets
    // gExitAt to 30.5, yet the loop ends at 30.
    while (!(gExitRequested && Clock::now() >= gExitAt) && Clock::now() < giveUp) {
      if (api.wait(50) < 0 && !gExitRequested) break;   // the host has gone
      api.pump();
    }
  }
  // Reached after a failed login, a lost host or a timeout as well, so the code is 1 on each of
  // these paths.
  api.putCode(gProtocol.c_str(), 1);
  api.putGlobal(gProtocol.c_str(), "OwnerHWND", "");
  api.close(gProtocol.c_str());
  return 0;
}
