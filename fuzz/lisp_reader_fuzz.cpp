// AutoLISP text of any bytes, read (not evaluated) through READ and printed back: the reader
// and the printer end with a value or an AutoLISP error, whatever the nesting or the bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "cad/lisp.h"
#include "win/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static win::test::TempRoot* root = [] {
    auto* r = new win::test::TempRoot;
    cad::resetEditorState();
    cad::newDocument("Fuzz.dwg");
    return r;
  }();
  (void)root;
  std::string expr = "(read \"";
  for (size_t k = 0; k < size; ++k) {
    char c = static_cast<char>(data[k]);
    if (c == '"' || c == '\\') expr += '\\';
    expr += c;
  }
  expr += "\")";
  std::string printed;
  cad::evalLisp(expr, &printed);
  cad::commandLine().clearTranscript();
  return 0;
}
