// cadhost script input of any bytes: commands, points, numbers, keywords, picks, selections and
// "%" lines run through the command line against a fresh drawing until the input is used up.
// AutoLISP lines are left out (their reader has a harness of its own, and a script may loop),
// and files the commands write go to a temporary root.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "win/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static win::test::TempRoot* root = new win::test::TempRoot;
  (void)root;
  std::string script;
  for (size_t k = 0; k < size; ++k)
    if (data[k] != '(') script += static_cast<char>(data[k]);
  cad::resetEditorState();
  cad::newDocument("Fuzz.dwg");
  cad::commandLine().addScript(script);
  cad::runCommandLoop();
  cad::closeAllDocuments();
  cad::commandLine().clearTranscript();
  return 0;
}
