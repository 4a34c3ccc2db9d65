// The module's AutoLISP functions, defined in every drawing and called by their code (their
// index in the table): SOLIDLINKCFGCHANGED, TQGETAREA, TQEXTENTS, TQISKINDOF.
#pragma once

#include "cad/resbuf.h"

constexpr int kLispFunctionCount = 4;
extern const char* const kLispFunctionNames[kLispFunctionCount];

// Runs the function of the code; false for a code outside the table (nothing runs).
bool runLispFunction(int code);
