// A test module loaded into cadhost in place of an outside program: one line printed per case,
// numbers with a fixed count of decimals, how the host's service dictionary holds a service, and
// the module's commands registered under its group. Modules include this header only (they do
// not link `testsupport`, which would add the test programs' environment to them).
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "cad/commands.h"
#include "cad/geometry.h"
#include "cad/input.h"
#include "cad/services.h"

namespace testsupport {

// Prints a line of its own on the command line.
__attribute__((format(printf, 1, 2))) inline void say(const char* format, ...) {
  char text[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  acutPrintf("\n%s", text);
}

// A number with `decimals` places; a value closer to 0 than 5e-7 is written as 0.
inline std::string fixedText(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(v) < 5e-7 ? 0.0 : v);
  return text;
}
inline std::string pointText(const AcGePoint3d& p, int decimals) {
  return fixedText(p.x, decimals) + "," + fixedText(p.y, decimals) + "," + fixedText(p.z, decimals);
}
inline std::string vectorText(const AcGeVector3d& v, int decimals) {
  return fixedText(v.x, decimals) + "," + fixedText(v.y, decimals) + "," + fixedText(v.z, decimals);
}

// "NAME: registered R found F class C accepted A": whether the host has the service registered,
// finds it in its dictionary, the class it has there, and whether the module took it (`accepted`).
inline void sayServiceLookup(const char* name, bool accepted) {
  AcRxDictionary* dict = acrxServiceDictionary;
  AcRxObject* found = dict ? dict->at(name) : nullptr;
  AcRxClass* kind = found ? found->isA() : nullptr;
  say("%s: registered %d found %d class %s accepted %d", name, acrxServiceIsRegistered(name) ? 1 : 0, found ? 1 : 0,
      kind ? kind->name() : "null", accepted ? 1 : 0);
}

struct ClientCommand {
  const char* name;
  AcRxFunctionPtr handler;
};

// The commands, modal, under their own names in the group.
template <size_t N>
void registerClientCommands(const char* group, const ClientCommand (&commands)[N]) {
  AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
  if (!stack) return;
  for (const ClientCommand& c : commands)
    stack->addCommand(group, c.name, c.name, ACRX_CMD_MODAL, c.handler, nullptr, -1, nullptr, nullptr);
}

}  // namespace testsupport
