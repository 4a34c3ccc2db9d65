// Lookups of the changed and linked lists of XavLink for the control state (forms side).
#pragma once

#include <string>

namespace XavLink::detail {

// True when the list holds key (a name with a comma before and after it), as a plain search.
bool InChangedList(const std::string& key);
bool InLinkedList(const std::string& key);

}  // namespace XavLink::detail
