// Code pages: the system's texts are UTF-8; a file that must be written in another charset (an
// HTML page declaring "windows-1250", say) is converted here, as WideCharToMultiByte would.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

namespace win {

// `utf8` in the named charset (HTML names: "windows-1250", "Shift_JIS", "iso-8859-1", ...).
// A character the charset lacks becomes "?", as in Windows' conversion; bytes that are not
// UTF-8 are taken as "?" too. nullopt for a charset this system does not know.
TQWIN std::optional<std::string> encodeText(std::string_view utf8, std::string_view charset);

}  // namespace win
