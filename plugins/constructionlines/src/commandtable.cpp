// The construction geometry module's 37 commands in registration order, each with its body;
// the bodies of the tangent, circle, grid and layer commands are not built yet and record
// "stub: TQ<name>".
#include "commandtable.h"

#include <array>
#include <string>
#include <utility>

#include "auxlines.h"
#include "cad/lisp.h"
#include "win/recorder.h"

namespace {

typedef int (*AuxBody)();

struct AuxCommand {
  const char* name;
  AuxBody body;   // null: not built yet
};

// clang-format off
constexpr AuxCommand kCommands[kTQAuxCommandCount] = {
    /*  1 */ {"XC2PTS",      nullptr},
    /*  2 */ {"XCCENDIAM",   nullptr},
    /*  3 */ {"XLHOR",       tqAuxHorizontal},
    /*  4 */ {"XLHORVER",    tqAuxHorizontalVertical},
    /*  5 */ {"XLVER",       tqAuxVertical},
    /*  6 */ {"XL2PTS",      tqAuxTwoPoints},
    /*  7 */ {"XLSPTS",      tqAuxSuccessivePoints},
    /*  8 */ {"XLTHROUGH",   tqAuxThroughSegment},
    /*  9 */ {"XLPARPOS",    tqAuxParallelThroughPoint},
    /* 10 */ {"XLPERMID",    tqAuxPerpendicularBisector},
    /* 11 */ {"XLMIDANG",    tqAuxAngleBisector},
    /* 12 */ {"XLPERTAN",    nullptr},
    /* 13 */ {"XL1PERTAN",   nullptr},
    /* 14 */ {"XLPARTAN",    nullptr},
    /* 15 */ {"XL1PARTAN",   nullptr},
    /* 16 */ {"XLTANPOS",    nullptr},
    /* 17 */ {"XLPERPOS",    tqAuxPerpendicularThroughPoint},
    /* 18 */ {"XLTAN2CIR",   nullptr},
    /* 19 */ {"XC3PTS",      nullptr},
    /* 20 */ {"XCTANCEN",    nullptr},
    /* 21 */ {"XC2TANRAD",   nullptr},
    /* 22 */ {"XCTANDIAMPT", nullptr},
    /* 23 */ {"XCCONCEN",    nullptr},
    /* 24 */ {"XLPARDIST",   tqAuxParallelsBothSides},
    /* 25 */ {"XL1PARDIST",  tqAuxParallelsOneSide},
    /* 26 */ {"XLABSANG",    tqAuxAbsoluteAngle},
    /* 27 */ {"XLRELANG",    tqAuxRelativeAngle},
    /* 28 */ {"XLAUTOM",     tqAuxAutomatic},
    /* 29 */ {"XLSWITCH",    nullptr},
    /* 30 */ {"XLGRID",      nullptr},
    /* 31 */ {"XLOUTLPTS",   nullptr},
    /* 32 */ {"XLERASE",     nullptr},
    /* 33 */ {"XCCENRAD",    nullptr},
    /* 34 */ {"XC2TANPT",    nullptr},
    /* 35 */ {"XCTAN2PTS",   nullptr},
    /* 36 */ {"XLLOCK",      nullptr},
    /* 37 */ {"XLLENGTH",    nullptr},
};
// clang-format on

// The handler of command I: its body (or the stub record), then no value for the host.
template <int I>
void handler() {
  constexpr AuxBody body = kCommands[I].body;
  if constexpr (body == nullptr)
    win::recordStub(std::string("TQ") + kCommands[I].name);
  else
    body();
  acedRetVoid();
}

template <int... I>
constexpr std::array<AcRxFunctionPtr, sizeof...(I)> handlers(std::integer_sequence<int, I...>) {
  return {handler<I>...};
}

constexpr auto kHandlers = handlers(std::make_integer_sequence<int, kTQAuxCommandCount>{});

}  // namespace

const char* tqAuxCommandName(int index) {
  return index >= 0 && index < kTQAuxCommandCount ? kCommands[index].name : nullptr;
}

int tqAuxCommandBuilt(int index) {
  return index >= 0 && index < kTQAuxCommandCount && kCommands[index].body ? 1 : 0;
}

void tqRegisterAuxgeomCommands(CTQModuleApp& app) {
  for (int i = 0; i < kTQAuxCommandCount; ++i) app.addCommand(kCommands[i].name, kHandlers[i], 0);
}
