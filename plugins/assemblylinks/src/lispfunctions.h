// The module's AutoLISP functions, defined in every drawing and called by their code (their
// index in the table): SOLIDLINKCFGCHANGED, TQGETAREA, TQEXTENTS, TQISKINDOF.
#pragma once

#include "cad/resbuf.h"

constexpr int kLispFunctionCount = 4;
extern const char* const kLispFunctionNames[kLispFunctionCount];

// Runs the function of the code; false for a code outside the table (nothing runs).
bool runLispFunction(int code);

// Reads the arguments of one call in order: a getter takes the next item when it has the
// wanted type and advances; otherwise it answers false and stays. The arguments are freed
// with the reader.
class CTQLispArgs {
 public:
  CTQLispArgs();
  ~CTQLispArgs();
  CTQLispArgs(const CTQLispArgs&) = delete;
  CTQLispArgs& operator=(const CTQLispArgs&) = delete;

  bool getEntityName(ads_name name);
  // The text is borrowed from the argument list.
  bool getString(const char*& text);

 private:
  resbuf* m_args;
  resbuf* m_next;
};
