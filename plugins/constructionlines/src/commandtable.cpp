// The construction geometry module's 37 commands in registration order, each with its body.
#include "commandtable.h"

#include <array>
#include <string>
#include <utility>

#include "auxcircles.h"
#include "auxlayer.h"
#include "auxlines.h"
#include "auxtangents.h"
#include "cad/lisp.h"

namespace {

// A body takes no arguments and reports through its result: kTQAuxNoHostValue tells the handler to
// leave out acedRetVoid, and other values are not told apart.
typedef int (*AuxBody)();

// A row's position ties its name to its handler, so both must stay in one row. The numbers beside
// the rows count from 1 but indexes from 0: row 3, XLHOR, is kCommands[2]. Too many rows fail to
// compile; too few leave null names and bodies at the end, so kTQAuxCommandCount must change with
// the table.
struct AuxCommand {
  // Without the "TQ" typed at the command line: XLHOR runs as TQXLHOR.
  const char* name;
  AuxBody body;
};

// clang-format off
constexpr AuxCommand kCommands[kTQAuxCommandCount] = {
    /*  1 */ {"XC2PTS",      tqAuxCircleTwoPoints},
    /*  2 */ {"XCCENDIAM",   tqAuxCircleCentreDiameter},
    /*  3 */ {"XLHOR",       tqAuxHorizontal},
    /*  4 */ {"XLHORVER",    tqAuxHorizontalVertical},
    /*  5 */ {"XLVER",       tqAuxVertical},
    /*  6 */ {"XL2PTS",      tqAuxTwoPoints},
    /*  7 */ {"XLSPTS",      tqAuxSuccessivePoints},
    /*  8 */ {"XLTHROUGH",   tqAuxThroughSegment},
    /*  9 */ {"XLPARPOS",    tqAuxParallelThroughPoint},
    /* 10 */ {"XLPERMID",    tqAuxPerpendicularBisector},
    /* 11 */ {"XLMIDANG",    tqAuxAngleBisector},
    /* 12 */ {"XLPERTAN",    tqAuxPerpendicularTangents},
    /* 13 */ {"XL1PERTAN",   tqAuxOnePerpendicularTangent},
    /* 14 */ {"XLPARTAN",    tqAuxParallelTangents},
    /* 15 */ {"XL1PARTAN",   tqAuxOneParallelTangent},
    /* 16 */ {"XLTANPOS",    tqAuxTangentsThroughPoint},
    /* 17 */ {"XLPERPOS",    tqAuxPerpendicularThroughPoint},
    /* 18 */ {"XLTAN2CIR",   tqAuxTangentToTwoCircles},
    /* 19 */ {"XC3PTS",      tqAuxCircleThreePoints},
    /* 20 */ {"XCTANCEN",    tqAuxCircleCentreTangent},
    /* 21 */ {"XC2TANRAD",   tqAuxCircleTwoTangentsRadius},
    /* 22 */ {"XCTANDIAMPT", tqAuxCircleTangentDiameterPoint},
    /* 23 */ {"XCCONCEN",    tqAuxConcentricCircles},
    /* 24 */ {"XLPARDIST",   tqAuxParallelsBothSides},
    /* 25 */ {"XL1PARDIST",  tqAuxParallelsOneSide},
    /* 26 */ {"XLABSANG",    tqAuxAbsoluteAngle},
    /* 27 */ {"XLRELANG",    tqAuxRelativeAngle},
    /* 28 */ {"XLAUTOM",     tqAuxAutomatic},
    /* 29 */ {"XLSWITCH",    tqAuxSwitch},
    /* 30 */ {"XLGRID",      tqAuxGrid},
    /* 31 */ {"XLOUTLPTS",   tqAuxOutline},
    /* 32 */ {"XLERASE",     tqAuxErase},
    /* 33 */ {"XCCENRAD",    tqAuxCircleCentreRadius},
    /* 34 */ {"XC2TANPT",    tqAuxCircleTwoTangentsPoint},
    /* 35 */ {"XCTAN2PTS",   tqAuxCircleTangentTwoPoints},
    /* 36 */ {"XLLOCK",      tqAuxLock},
    /* 37 */ {"XLLENGTH",    tqAuxLength},
};
// clang-format on

// The handler of command I: its body, then no value for the host (unless the body says not to).
template <int I>
void handler() {
  // The body runs first, since its result decides whether acedRetVoid is called.
  if (kCommands[I].body() != kTQAuxNoHostValue) acedRetVoid();
}

template <int... I>
constexpr std::array<AcRxFunctionPtr, sizeof...(I)> handlers(std::integer_sequence<int, I...>) {
  // The expansion keeps index order: element 3 is handler<3>, which runs tqAuxHorizontalVertical.
  return {handler<I>...};
}

constexpr auto kHandlers = handlers(std::make_integer_sequence<int, kTQAuxCommandCount>{});

}  // namespace

const char* tqAuxCommandName(int index) {
  // Both bounds are checked before the read: 36 gives "XLLENGTH", -1 and 37 give null.
  return index >= 0 && index < kTQAuxCommandCount ? kCommands[index].name : nullptr;
}

void tqRegisterAuxgeomCommands(CTQModuleApp& app) {
  // One index picks both name and handler, which keeps the pairs matched.
  for (int i = 0; i < kTQAuxCommandCount; ++i) app.addCommand(kCommands[i].name, kHandlers[i], 0);
}
