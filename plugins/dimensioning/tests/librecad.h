// LibreCAD as the second reader of the drawings the tests save: whether it is installed, and
// whether it prints a drawing of a folder to a PDF beside it.
#pragma once

#include <cstdlib>
#include <string>

#include "testsupport/process.h"
#include "testsupport/probe.h"

namespace dimtest {

inline bool haveLibreCad() { return testsupport::haveProgram("librecad"); }

// `librecad dxf2pdf` on folder/NAME.dxf; true when folder/NAME.pdf is a PDF afterwards.
inline bool libreCadPrints(const std::string& folder, const std::string& name) {
  const std::string command = "cd " + folder + " && QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a " +
                              name + ".dxf >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  return testsupport::readText(folder + "/" + name + ".pdf").rfind("%PDF", 0) == 0;
}

}  // namespace dimtest
