// The toolbar's action text language: ';' is Enter, ^C cancels, ^E stops and closes the toolbar,
// '~' and '#' insert the value and the chosen position of the acting item, $(NAME) and $(#NAME)
// those of a set combo box. Doubled '~', '#' stand for themselves.
#pragma once

#include <string>
#include <vector>

#include "layoutfile.h"

struct OptbarExpansion {
  enum Result { kWhole = 1, kStoppedAtE = 2 };
  std::string text;       // what goes to the command line
  int result = kWhole;
};

// Expands an action text of the toolbar whose items are given; `item` is the acting item whose
// value '~' and '#' insert (-1: none, they insert nothing).
OptbarExpansion tqExpandOptionMacro(const std::vector<OptbarItem>& items, const std::string& action, int item);
