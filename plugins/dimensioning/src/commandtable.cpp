// The dimensioning module's 123 commands in table order, each with its handler (the text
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

// One row of the command table, pairing a command's name with the function that runs it. The table
// serves two readers: tqDimCommandName hands out names by position, and tqRegisterDimCommands
// walks the rows in order and adds the commands to the module. A row without a handler is looked
// up by its name, so that name must be spelled exactly as in the list that supplies the function.
// The array's length is fixed by the count constant: a row too many does not compile, while a row
// too few leaves a last entry with a null name.
struct DimCommand {
  const char* name;
  AcRxFunctionPtr handler;   // null: the handler comes from its own list
};

// clang-format off
constexpr DimCommand kCommands[kTQDimCommandCount] = {
    /*   1 */ {"DIMTest", cmdDimTest},
    /*   2 */ {"DIMLIN", cmdDimlin},
    /*   3 */ {"DIMALI", cmdDimali},
    /*   4 */ {"DIMROT", cmdDimrot},
    /*   5 */ {"DIMRAD1", cmdDimrad1},
    /*   6 */ {"DIMRAD2", cmdDimrad2},
    /*   7 */ {"DIMRAD3", cmdDimrad3},
    /*   8 */ {"DIMRAD4", cmdDimrad4},
    /*   9 */ {"DIMRAD5", cmdDimrad5},
    /*  10 */ {"DIMRAD6", cmdDimrad6},
    /*  11 */ {"DIMDIAM1", cmdDimdiam1},
    /*  12 */ {"DIMDIAM2", cmdDimdiam2},
    /*  13 */ {"DIMDIAM3", cmdDimdiam3},
    /*  14 */ {"DIMDIAM4", cmdDimdiam4},
    /*  15 */ {"DIMDIAM5", cmdDimdiam5},
    /*  16 */ {"DIMDIAM6", cmdDimdiam6},
    /*  17 */ {"DIMANG", cmdDimang},
    /*  18 */ {"DIMLEA", cmdDimlea},
    /*  19 */ {"DIMLEAX", cmdDimleax},
    /*  20 */ {"DIMORD", cmdDimord},
    /*  21 */ {"DIMORDX", cmdDimordx},
    /*  22 */ {"DIMORDY", cmdDimordy},
    /*  23 */ {"DIMORDORG", cmdDimordorg},
    /*  24 */ {"DIMHALF", cmdDimhalf},
    /*  25 */ {"DIMRUNBOTH", cmdDimrunboth},
    /*  26 */ {"DIMRUN", cmdDimrun},
    /*  27 */ {"DIMHOLES", cmdDimholes},
    /*  28 */ {"DIMSMART", cmdDimsmart},
    /*  29 */ {"DIMCHAM", cmdDimcham},
    /*  30 */ {"DIMARCLEN", cmdDimarclen},
    /*  31 */ {"DIMARCSYM", nullptr},
    /*  32 */ {"DIMAUDIT", cmdDimaudit},
    /*  33 */ {"DIMPREFD", nullptr},
    /*  34 */ {"DIMPREFR", nullptr},
    /*  35 */ {"DIMPREFSD", nullptr},
    /*  36 */ {"DIMPREFSR", nullptr},
    /*  37 */ {"DIMPREFM", nullptr},
    /*  38 */ {"DIMPREF4", nullptr},
    /*  39 */ {"DIMPREF6", nullptr},
    /*  40 */ {"DIMPREFU", nullptr},
    /*  41 */ {"DIMPREFU2", nullptr},
    /*  42 */ {"DIMPREFDEL", nullptr},
    /*  43 */ {"DIMSUFFU", nullptr},
    /*  44 */ {"DIMSUFFU2", nullptr},
    /*  45 */ {"DIMSUFFX45", nullptr},
    /*  46 */ {"DIMSUFFANG", nullptr},
    /*  47 */ {"DIMTOLSYMB", nullptr},
    /*  48 */ {"DIMSUFFDEL", nullptr},
    /*  49 */ {"DIMSYMM", nullptr},
    /*  50 */ {"DIMSYML", nullptr},
    /*  51 */ {"DIMSYME", nullptr},
    /*  52 */ {"DIMSYMF", nullptr},
    /*  53 */ {"DIMSYMR", nullptr},
    /*  54 */ {"DIMSYMP", nullptr},
    /*  55 */ {"DIMSYMS", nullptr},
    /*  56 */ {"DIMSYMT", nullptr},
    /*  57 */ {"DIMBRACK", nullptr},
    /*  58 */ {"DIMLIMITSONOFF", nullptr},
    /*  59 */ {"DIMPREC1", nullptr},
    /*  60 */ {"DIMPREC2", nullptr},
    /*  61 */ {"DIMPREC3", nullptr},
    /*  62 */ {"DIMPREC4", nullptr},
    /*  63 */ {"DIMPREC5", nullptr},
    /*  64 */ {"DIMTPREC1", nullptr},
    /*  65 */ {"DIMTPREC2", nullptr},
    /*  66 */ {"DIMTPREC3", nullptr},
    /*  67 */ {"DIMTPREC4", nullptr},
    /*  68 */ {"DIMTPREC5", nullptr},
    /*  69 */ {"DIMJUSTL", nullptr},
    /*  70 */ {"DIMJUSTR", nullptr},
    /*  71 */ {"DIMJUSTC", nullptr},
    /*  72 */ {"DIMTXTANGLE", nullptr},
    /*  73 */ {"DIMTXTMOVE", nullptr},
    /*  74 */ {"DIMTHEOVAL", nullptr},
    /*  75 */ {"DIMVAL", nullptr},
    /*  76 */ {"DIMVALLEA", cmdDimvallea},
    /*  77 */ {"DIMTXTDEF", nullptr},
    /*  78 */ {"DIMTXTHOME", nullptr},
    /*  79 */ {"DIMA1ARROW", nullptr},
    /*  80 */ {"DIMA1DOT", nullptr},
    /*  81 */ {"DIMA1ORIGIN", nullptr},
    /*  82 */ {"DIMA1OBLIQUE", nullptr},
    /*  83 */ {"DIMA1NONE", nullptr},
    /*  84 */ {"DIMA2ARROW", nullptr},
    /*  85 */ {"DIMA2DOT", nullptr},
    /*  86 */ {"DIMA2ORIGIN", nullptr},
    /*  87 */ {"DIMA2OBLIQUE", nullptr},
    /*  88 */ {"DIMA2NONE", nullptr},
    /*  89 */ {"DIMEXTL1", nullptr},
    /*  90 */ {"DIMEXTL2", nullptr},
    /*  91 */ {"DIMOBLIQUE", nullptr},
    /*  92 */ {"DIMDEF", nullptr},
    /*  93 */ {"DIMTOLPOS", nullptr},
    /*  94 */ {"DIMTOLNEG", nullptr},
    /*  95 */ {"DIMTOL", nullptr},
    /*  96 */ {"DIMTOLCOM", nullptr},
    /*  97 */ {"DIMTOLDEL", nullptr},
    /*  98 */ {"TECH_KR", nullptr},
    /*  99 */ {"TECH_4HR", nullptr},
    /* 100 */ {"TECH_PLO", nullptr},
    /* 101 */ {"TECH_6HR", nullptr},
    /* 102 */ {"TECH_3HR", nullptr},
    /* 103 */ {"TECH_SC", nullptr},
    /* 104 */ {"TECH_L", nullptr},
    /* 105 */ {"TECH_T", nullptr},
    /* 106 */ {"TECH_I", nullptr},
    /* 107 */ {"TECH_U", nullptr},
    /* 108 */ {"TECH_Z", nullptr},
    /* 109 */ {"TECH_K", nullptr},
    /* 110 */ {"TECH_BAS", nullptr},
    /* 111 */ {"TECH_BF", nullptr},
    /* 112 */ {"DIMGEOMEDT", cmdDimgeomedt},
    /* 113 */ {"DIMLIMIT", nullptr},
    /* 114 */ {"DIMTFORMAT", nullptr},
    /* 115 */ {"DIMTOLTBL", nullptr},
    /* 116 */ {"DIMTOLREF", nullptr},
    /* 117 */ {"DIMSYMDEL", nullptr},
    /* 118 */ {"DIMCHAM1", cmdDimcham1},
    /* 119 */ {"DIMCHAM2", cmdDimcham2},
    /* 120 */ {"DIMCHAM3", cmdDimcham3},
    /* 121 */ {"DIMQUICK", nullptr},
    /* 122 */ {"DIMBASEEDIT", nullptr},
    /* 123 */ {"DIMCONTEDIT", nullptr},
};
// clang-format on

}  // namespace

// The index counts from 0 while the numbers beside the rows count from 1: index 28 gives
// "DIMCHAM", which is row 29. Callers must be ready for null outside the table.
const char* tqDimCommandName(int index) {
  return index >= 0 && index < kTQDimCommandCount ? kCommands[index].name : nullptr;
}

// Runs through the whole table once and settles a handler for each row before adding it. Rows are
// added in table order, so moving a row changes both the order of registration and the index that
// tqDimCommandName answers to.
void tqRegisterDimCommands(CTQModuleApp& app) {
  for (int i = 0; i < kTQDimCommandCount; ++i) {
    // A function given in the table wins, and the lists are not asked: "DIMCHAM1" goes straight to
    // cmdDimcham1, while "DIMTOL" starts with null and passes down the lookups below.
    AcRxFunctionPtr handler = kCommands[i].handler;
    // The lists are asked in a fixed order: text, symbol, tolerance, quick. The first one that
    // knows the name supplies the handler, so a name put into two lists would run the one from the
    // earlier list.
    if (!handler) handler = tqDimTextCommand(kCommands[i].name);
    if (!handler) handler = tqDimSymbolCommand(kCommands[i].name);
    if (!handler) handler = tqDimToleranceCommand(kCommands[i].name);
    if (!handler) handler = tqDimQuickCommand(kCommands[i].name);
    // A name that no list knows is skipped without a message, and the loop goes on with the next
    // row. Such a command cannot be run, although tqDimCommandName still returns its name, so a
    // misspelled name shows up only as a missing command.
    if (handler) app.addCommand(kCommands[i].name, handler, 0);
  }
}

// Prints one line and leaves the drawing alone; the leading newline sets the text apart from the
// command prompt.
void cmdDimTest() { acutPrintf("\nDim test"); }
