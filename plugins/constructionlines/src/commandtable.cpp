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

// The body of a command that is not built yet (its handler records the stub).
int notBuilt() { return 0; }

struct AuxCommand {
  const char* name;
  AuxBody body;
};

// clang-format off
constexpr AuxCommand kCommands[kTQAuxCommandCount] = {
    /*  1 */ {"XC2PTS",      notBuilt},
    /*  2 */ {"XCCENDIAM",   notBuilt},
    /*  3 */ {"XLHOR",       tqAuxHorizontal},
    /*  4 */ {"XLHORVER",    tqAuxHorizontalVertical},
    /*  5 */ {"XLVER",       tqAuxVertical},
    /*  6 */ {"XL2PTS",      tqAuxTwoPoints},
    /*  7 */ {"XLSPTS",      tqAuxSuccessivePoints},
    /*  8 */ {"XLTHROUGH",   tqAuxThroughSegment},
    /*  9 */ {"XLPARPOS",    tqAuxParallelThroughPoint},
    /* 10 */ {"XLPERMID",    tqAuxPerpendicularBisector},
    /* 11 */ {"XLMIDANG",    tqAuxAngleBisector},
    /* 12 */ {"XLPERTAN",    notBuilt},
    /* 13 */ {"XL1PERTAN",   notBuilt},
    /* 14 */ {"XLPARTAN",    notBuilt},
    /* 15 */ {"XL1PARTAN",   notBuilt},
    /* 16 */ {"XLTANPOS",    notBuilt},
    /* 17 */ {"XLPERPOS",    tqAuxPerpendicularThroughPoint},
    /* 18 */ {"XLTAN2CIR",   notBuilt},
    /* 19 */ {"XC3PTS",      notBuilt},
    /* 20 */ {"XCTANCEN",    notBuilt},
    /* 21 */ {"XC2TANRAD",   notBuilt},
    /* 22 */ {"XCTANDIAMPT", notBuilt},
    /* 23 */ {"XCCONCEN",    notBuilt},
    /* 24 */ {"XLPARDIST",   tqAuxParallelsBothSides},
    /* 25 */ {"XL1PARDIST",  tqAuxParallelsOneSide},
    /* 26 */ {"XLABSANG",    tqAuxAbsoluteAngle},
    /* 27 */ {"XLRELANG",    tqAuxRelativeAngle},
    /* 28 */ {"XLAUTOM",     tqAuxAutomatic},
    /* 29 */ {"XLSWITCH",    notBuilt},
    /* 30 */ {"XLGRID",      notBuilt},
    /* 31 */ {"XLOUTLPTS",   notBuilt},
    /* 32 */ {"XLERASE",     notBuilt},
    /* 33 */ {"XCCENRAD",    notBuilt},
    /* 34 */ {"XC2TANPT",    notBuilt},
    /* 35 */ {"XCTAN2PTS",   notBuilt},
    /* 36 */ {"XLLOCK",      notBuilt},
    /* 37 */ {"XLLENGTH",    notBuilt},
};
// clang-format on

// The handler of command I: its body (or the stub record), then no value for the host.
template <int I>
void handler() {
  if (kCommands[I].body == notBuilt)
    win::recordStub(std::string("TQ") + kCommands[I].name);
  else
    kCommands[I].body();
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
  return index >= 0 && index < kTQAuxCommandCount && kCommands[index].body != notBuilt ? 1 : 0;
}

void tqRegisterAuxgeomCommands(CTQModuleApp& app) {
  for (int i = 0; i < kTQAuxCommandCount; ++i) app.addCommand(kCommands[i].name, kHandlers[i], 0);
}
