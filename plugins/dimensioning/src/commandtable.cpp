// The dimensioning module's 122 commands in table order, each with its handler (the text
// editing, symbol, tolerance and quick dimensioning commands' handlers come from their own lists).
#include "commandtable.h"


#include "cad/input.h"
#include "arclength.h"
#include "audit.h"
#include "chamfer.h"
#include "halfholes.h"
#include "creation.h"
#include "geomedit.h"
#include "leaders.h"
#include "quickdim.h"
#include "runs.h"
#include "smart.h"
#include "symbols.h"
#include "textcommands.h"
#include "tolerances.h"

namespace {

struct DimCommand {
  const char* name;
  AcRxFunctionPtr handler;   // null: the handler comes from its own list
};

// clang-format off
constexpr DimCommand kCommands[kTQDimCommandCount] = {
    /*   1 */ {"DIMLIN", cmdDimlin},
    /*   2 */ {"DIMALI", cmdDimali},
    /*   3 */ {"DIMROT", cmdDimrot},
    /*   4 */ {"DIMRAD1", cmdDimrad1},
    /*   5 */ {"DIMRAD2", cmdDimrad2},
    /*   6 */ {"DIMRAD3", cmdDimrad3},
    /*   7 */ {"DIMRAD4", cmdDimrad4},
    /*   8 */ {"DIMRAD5", cmdDimrad5},
    /*   9 */ {"DIMRAD6", cmdDimrad6},
    /*  10 */ {"DIMDIAM1", cmdDimdiam1},
    /*  11 */ {"DIMDIAM2", cmdDimdiam2},
    /*  12 */ {"DIMDIAM3", cmdDimdiam3},
    /*  13 */ {"DIMDIAM4", cmdDimdiam4},
    /*  14 */ {"DIMDIAM5", cmdDimdiam5},
    /*  15 */ {"DIMDIAM6", cmdDimdiam6},
    /*  16 */ {"DIMANG", cmdDimang},
    /*  17 */ {"DIMLEA", cmdDimlea},
    /*  18 */ {"DIMLEAX", cmdDimleax},
    /*  19 */ {"DIMORD", cmdDimord},
    /*  20 */ {"DIMORDX", cmdDimordx},
    /*  21 */ {"DIMORDY", cmdDimordy},
    /*  22 */ {"DIMORDORG", cmdDimordorg},
    /*  23 */ {"DIMHALF", cmdDimhalf},
    /*  24 */ {"DIMRUNBOTH", cmdDimrunboth},
    /*  25 */ {"DIMRUN", cmdDimrun},
    /*  26 */ {"DIMHOLES", cmdDimholes},
    /*  27 */ {"DIMSMART", cmdDimsmart},
    /*  28 */ {"DIMCHAM", cmdDimcham},
    /*  29 */ {"DIMARCLEN", cmdDimarclen},
    /*  30 */ {"DIMARCSYM", nullptr},
    /*  31 */ {"DIMAUDIT", cmdDimaudit},
    /*  32 */ {"DIMPREFD", nullptr},
    /*  33 */ {"DIMPREFR", nullptr},
    /*  34 */ {"DIMPREFSD", nullptr},
    /*  35 */ {"DIMPREFSR", nullptr},
    /*  36 */ {"DIMPREFM", nullptr},
    /*  37 */ {"DIMPREF4", nullptr},
    /*  38 */ {"DIMPREF6", nullptr},
    /*  39 */ {"DIMPREFU", nullptr},
    /*  40 */ {"DIMPREFU2", nullptr},
    /*  41 */ {"DIMPREFDEL", nullptr},
    /*  42 */ {"DIMSUFFU", nullptr},
    /*  43 */ {"DIMSUFFU2", nullptr},
    /*  44 */ {"DIMSUFFX45", nullptr},
    /*  45 */ {"DIMSUFFANG", nullptr},
    /*  46 */ {"DIMTOLSYMB", nullptr},
    /*  47 */ {"DIMSUFFDEL", nullptr},
    /*  48 */ {"DIMSYMM", nullptr},
    /*  49 */ {"DIMSYML", nullptr},
    /*  50 */ {"DIMSYME", nullptr},
    /*  51 */ {"DIMSYMF", nullptr},
    /*  52 */ {"DIMSYMR", nullptr},
    /*  53 */ {"DIMSYMP", nullptr},
    /*  54 */ {"DIMSYMS", nullptr},
    /*  55 */ {"DIMSYMT", nullptr},
    /*  56 */ {"DIMBRACK", nullptr},
    /*  57 */ {"DIMLIMITSONOFF", nullptr},
    /*  58 */ {"DIMPREC1", nullptr},
    /*  59 */ {"DIMPREC2", nullptr},
    /*  60 */ {"DIMPREC3", nullptr},
    /*  61 */ {"DIMPREC4", nullptr},
    /*  62 */ {"DIMPREC5", nullptr},
    /*  63 */ {"DIMTPREC1", nullptr},
    /*  64 */ {"DIMTPREC2", nullptr},
    /*  65 */ {"DIMTPREC3", nullptr},
    /*  66 */ {"DIMTPREC4", nullptr},
    /*  67 */ {"DIMTPREC5", nullptr},
    /*  68 */ {"DIMJUSTL", nullptr},
    /*  69 */ {"DIMJUSTR", nullptr},
    /*  70 */ {"DIMJUSTC", nullptr},
    /*  71 */ {"DIMTXTANGLE", nullptr},
    /*  72 */ {"DIMTXTMOVE", nullptr},
    /*  73 */ {"DIMTHEOVAL", nullptr},
    /*  74 */ {"DIMVAL", nullptr},
    /*  75 */ {"DIMVALLEA", cmdDimvallea},
    /*  76 */ {"DIMTXTDEF", nullptr},
    /*  77 */ {"DIMTXTHOME", nullptr},
    /*  78 */ {"DIMA1ARROW", nullptr},
    /*  79 */ {"DIMA1DOT", nullptr},
    /*  80 */ {"DIMA1ORIGIN", nullptr},
    /*  81 */ {"DIMA1OBLIQUE", nullptr},
    /*  82 */ {"DIMA1NONE", nullptr},
    /*  83 */ {"DIMA2ARROW", nullptr},
    /*  84 */ {"DIMA2DOT", nullptr},
    /*  85 */ {"DIMA2ORIGIN", nullptr},
    /*  86 */ {"DIMA2OBLIQUE", nullptr},
    /*  87 */ {"DIMA2NONE", nullptr},
    /*  88 */ {"DIMEXTL1", nullptr},
    /*  89 */ {"DIMEXTL2", nullptr},
    /*  90 */ {"DIMOBLIQUE", nullptr},
    /*  91 */ {"DIMDEF", nullptr},
    /*  92 */ {"DIMTOLPOS", nullptr},
    /*  93 */ {"DIMTOLNEG", nullptr},
    /*  94 */ {"DIMTOL", nullptr},
    /*  95 */ {"DIMTOLCOM", nullptr},
    /*  96 */ {"DIMTOLDEL", nullptr},
    /*  97 */ {"TECH_KR", nullptr},
    /*  98 */ {"TECH_4HR", nullptr},
    /*  99 */ {"TECH_PLO", nullptr},
    /* 100 */ {"TECH_6HR", nullptr},
    /* 101 */ {"TECH_3HR", nullptr},
    /* 102 */ {"TECH_SC", nullptr},
    /* 103 */ {"TECH_L", nullptr},
    /* 104 */ {"TECH_T", nullptr},
    /* 105 */ {"TECH_I", nullptr},
    /* 106 */ {"TECH_U", nullptr},
    /* 107 */ {"TECH_Z", nullptr},
    /* 108 */ {"TECH_K", nullptr},
    /* 109 */ {"TECH_BAS", nullptr},
    /* 110 */ {"TECH_BF", nullptr},
    /* 111 */ {"DIMGEOMEDT", cmdDimgeomedt},
    /* 112 */ {"DIMLIMIT", nullptr},
    /* 113 */ {"DIMTFORMAT", nullptr},
    /* 114 */ {"DIMTOLTBL", nullptr},
    /* 115 */ {"DIMTOLREF", nullptr},
    /* 116 */ {"DIMSYMDEL", nullptr},
    /* 117 */ {"DIMCHAM1", cmdDimcham1},
    /* 118 */ {"DIMCHAM2", cmdDimcham2},
    /* 119 */ {"DIMCHAM3", cmdDimcham3},
    /* 120 */ {"DIMQUICK", nullptr},
    /* 121 */ {"DIMBASEEDIT", nullptr},
    /* 122 */ {"DIMCONTEDIT", nullptr},
};
// clang-format on

}  // namespace

const char* tqDimCommandName(int index) {
  return index >= 0 && index < kTQDimCommandCount ? kCommands[index].name : nullptr;
}

void tqRegisterDimCommands(CTQModuleApp& app) {
  for (int i = 0; i < kTQDimCommandCount; ++i) {
    AcRxFunctionPtr handler = kCommands[i].handler;
    if (!handler) handler = tqDimTextCommand(kCommands[i].name);
    if (!handler) handler = tqDimSymbolCommand(kCommands[i].name);
    if (!handler) handler = tqDimToleranceCommand(kCommands[i].name);
    if (!handler) handler = tqDimQuickCommand(kCommands[i].name);
    if (handler) app.addCommand(kCommands[i].name, handler, 0);
  }
}
